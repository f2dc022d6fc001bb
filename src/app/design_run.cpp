/*
 * Opens a design file as the Open command does, then runs it through Apply, reporting the open
 * result, whether it ran, and how the run ended.
 */
#include "app/design_run.h"

#include "run/run_commands.h"

namespace qv {

DesignRunResult RunDesignFile(const std::string& path, const std::function<void()>& started) {
  DesignRunResult r;
  InstallRunControl();
  r.opened = OpenDesignAt(path);
  // A refused file returns here with ran false and end left at its default, Completed.
  if (!r.opened.MainPartRead()) return r;
  if (started) started();
  r.ran = true;
  r.end = ApplyButton_Click();
  return r;
}

}  // namespace qv
