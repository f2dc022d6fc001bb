// Designs opened from their file text and run as the device window runs
// them, for the tests of whole runs: the fixture designs as they are,
// changed in memory, or with numbers of their text changed.
#pragma once

#include <string>
#include <string_view>

namespace qv::test {

// The text of tests/fixtures/design/<name> ("" when it cannot be read).
std::string FixtureDesignText(std::string_view name);

// Reads a design file's text into the program as File Open does once the
// file is read (OpenReadDesign: the design and its settings installed, the
// problem accepted), without a file: DesignPath is left empty.  False when
// the reader refused its main part (nothing changed then).  Unlike
// OpenDesignAt it lets an exception out of the reader escape, so that a
// robustness check sees it.
bool OpenDesignText(std::string_view text);

// The simulation settings dialog opened and closed with OK, as a user
// does before Apply: the entered values of the stored run method become
// the working ones.
void AcceptRunSettings();

// "" when every element's direction is a finite vector and, with unit,
// every Magnetic element's a unit vector (to 1e-4); else what is wrong,
// naming the first such element (group and element index).
std::string DirectionFault(bool unit = true);

// "" when every cell of every group's field, distance and time table is a
// finite number; else the first cell that is not.
std::string TableFault();

}  // namespace qv::test
