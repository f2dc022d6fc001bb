// The design file (extension "zel"): a text file with one value per line,
// read back in exactly the order it was written.  The writer always writes
// version -10 followed by the trailing sections -20, -21 and -22 and the
// window layouts; the reader also accepts the older versions -3, -4, -11,
// -20, -21 and -22.
//
// The file code works on a DesignFileData: a snapshot of everything a file
// carries (the design record and the program-wide settings it stores).
// CaptureDesignFileData() takes it from the program, the reader fills a
// copy of it, and ApplyDesignFileData() puts it back into the program, so a
// file that fails to read leaves the program untouched.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/design.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "model/text_io.h"

namespace qv {

// Version markers.
constexpr int16_t kDesignVersionWritten = -10;
constexpr int16_t kTrailingMarker20 = -20;
constexpr int16_t kTrailingMarker21 = -21;
constexpr int16_t kTrailingMarker22 = -22;
bool IsAcceptedDesignVersion(int16_t marker);

// The surface block of one plot: the window texts and its surface data.
struct SurfaceBlock {
  std::string Caption;
  std::string xLabel, yLabel, zLabel;
  SurfaceData Surface;
};

struct DesignFileData {
  ProbDefRec Design;

  // Header settings.
  double XScale = 1, ZScale = 1;
  double ProjAngle = 0;  // radians
  int16_t TopShieldOn = 0, BottomShieldOn = 0;
  std::optional<double> TopShieldDist, BottomShieldDist;  // nm
  int16_t GeometryChanged = 0;
  int16_t ShowArrows = 0, ShowCircuits = 0, ShowPinning = 0, ShowAniso = 0, ShowAxes = 0;

  // Recording counters.
  int32_t ReplayFrame = 0, FrameFirst = 0, FrameLast = 0, FrameCount = 0;

  // Unit system.
  int16_t CGSUnits = 0;

  // Trailing sections: the run settings (only those the file carries are
  // written and read) and, in parametric-scan mode, the surface blocks of
  // the wanted plots.
  RunSettings Run;
  // Writing: the surface window of each plot is looked up through
  // PlotDesc.SurfWin.  Reading: the blocks read, by (group, plot kind).
  std::map<std::pair<int, int>, SurfaceBlock> Surfaces;
};

// The program's present values of everything a file carries.
DesignFileData CaptureDesignFileData();
// What opening a design reads into: the program's present values, except
// the run settings a file may leave out (the trailing sections: the
// iteration settings, the sweep, pulse and scan settings), which are what
// a freshly started program has, so that what a file leaves out never
// comes from the design open before.  The trace type last chosen in a
// surface window, which no file carries, stays.
DesignFileData OpeningBase();

// Puts the values read back into the program: the design record and every
// setting of the main part; the trailing settings only when
// `trailingRead` (the -20 marker was found).  Surface windows are created
// for the surface blocks read (and stored in PlotDesc.SurfWin).  The unit
// system sets PrevCGSUnits and HToOe to match.
void ApplyDesignFileData(DesignFileData& data, bool trailingRead);

// ---- Writing ----------------------------------------------------------------

struct DesignWriteResult {
  bool ok = false;
  std::string bytes;        // what was written (all of it when ok)
  std::string error;        // description of the failure
  bool mainPartDone = false;  // the unit flag was written
  // The values that were not numbers (written as 0), named with their
  // places: the save tells the user of them.
  std::vector<NonFiniteNumber> nonFinite;
};

// The whole file as bytes.  Fails only on a point count that does not fit
// the file's 16-bit counts (the bytes then hold what was written before).
DesignWriteResult WriteDesignFile(const DesignFileData& data);
// The same in the layout of an older accepted version (for test fixtures of
// the versions the reader accepts; the program itself always writes -10).
DesignWriteResult WriteDesignFileAsVersion(const DesignFileData& data, int16_t version);

// ---- Reading ----------------------------------------------------------------

enum class DesignReadOutcome {
  kRead,             // main part and every trailing section read
  // Main part read; no trailing sections: a complete older file, or one cut
  // on the line where the -20 marker stands (then with `notice`).
  kOlderLayout,
  kWrongFormat,      // the version marker is not accepted: nothing changed
  kMainPartFailed,   // the main part could not be read: nothing changed
  // Main part read; the file ends at a section boundary of its trailing
  // part, or inside a part of it (then with `notice`).
  kTrailingStopped,
};
// A value past its limit (value_limits.h), wherever it stands, is a
// failure of the whole reading (kMainPartFailed): nothing changes, and the
// error names the value, its limit and its line.

// A file ends, as a file of an older version does, at the boundary before
// one of its trailing sections (after its unit flag, before the -21 or -22
// marker, before the window layouts): it is read quietly with what it
// holds.  A file that ends inside a part of them is read with what it
// holds too, and the reading tells where it stopped (`notice`).  Past the
// place where the reading stops there is nothing but blanks and line ends:
// a file holding more there is refused, naming the first line it cannot
// place.
struct DesignReadResult {
  DesignReadOutcome outcome = DesignReadOutcome::kMainPartFailed;
  int16_t version = 0;
  std::string error;  // description of the failure
  // Where a reading that did not reach the last window layout stopped
  // (kOlderLayout, kTrailingStopped): the line its next value would stand
  // on; 0 for a file read whole.
  std::size_t stopLine = 0;
  // A file that ends inside a part of its trailing sections: "ends early,
  // at line 3403, inside the window layouts: the values from there on keep
  // their start values.", and the values read after the last section
  // marker, which a line lost among them would have shifted ("The values
  // read from line 3272 on (...) cannot be trusted: ..."); empty when it
  // was read whole or ends at a boundary.
  std::string notice;
  // The main part was read (data holds a usable design).
  bool MainPartRead() const {
    return outcome == DesignReadOutcome::kRead || outcome == DesignReadOutcome::kOlderLayout ||
           outcome == DesignReadOutcome::kTrailingStopped;
  }
  bool TrailingRead() const {
    return outcome == DesignReadOutcome::kRead || outcome == DesignReadOutcome::kTrailingStopped;
  }
};

// Reads a whole file into `data`, which must hold the values to keep for
// whatever the file does not carry (CaptureDesignFileData()).  On
// kWrongFormat and kMainPartFailed `data` may be partly overwritten and must
// be dropped.
DesignReadResult ReadDesignFile(std::string_view bytes, DesignFileData& data);

}  // namespace qv
