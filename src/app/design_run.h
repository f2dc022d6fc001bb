// The headless run of a design file, as a user runs it in the windows:
// File > Open, then the device window's Apply.  The bench's run_design and
// the tests that compare it with a run in the windows use it.
#pragma once

#include <functional>
#include <string>

#include "app/design_commands.h"
#include "run/run_state.h"

namespace qv {

struct DesignRunResult {
  OpenResult opened;  // a refused file runs nothing
  bool ran = false;
  RunEnd end = RunEnd::Completed;
};

// Installs the run control, opens the design file at path as the Open
// command does once the file is chosen (OpenDesignAt: the stored
// calculation method, run method and run settings, the stored run method's
// values made the working ones as the settings dialog's OK makes them, the
// problem accepted), calls started (when set) with the design installed,
// then presses Apply: the stored run method runs as it ran when the design
// was saved, a parametric scan through the parametric driver.
DesignRunResult RunDesignFile(const std::string& path, const std::function<void()>& started = {});

}  // namespace qv
