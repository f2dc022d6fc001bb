#include "support/design_mutations.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/sim_time.h"
#include "engine/solver_hooks.h"
#include "model/design_file.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "run/run_commands.h"
#include "run/run_hooks.h"
#include "support/clean_program.h"
#include "support/fake_host.h"
#include "support/stored_design.h"

namespace qv::test {
namespace {

// Static and dynamic designs, Single, Loop and parametric runs.
constexpr const char* kFixtures[] = {"small_v10.zel", "parametric_v10.zel", "small_v3.zel",
                                     "spin_valve_editors.zel", "accepted_values_v10.zel"};

// Values a changed number becomes: out of the float range, at its edges,
// integer limits, signs, zero, and texts no reader should take as numbers.
constexpr const char* kValues[] = {
    "1e30",        "-1e30",  "3e38",    "-3e38", "3.5e38", "1e300", "1e-30",
    "1e-45",       "0",      "-1",      "1",     "NaN",    "nan",   "inf",
    "-inf",        "1.#INF", "1.#QNAN", "32767", "-32768", "32768", "2147483647",
    "-2147483649", "65535",  "1e5",     "-1e5",  "1e10",   "abc",   ""};

struct Line {
  std::size_t begin, end;  // the text of the line without its end
};

std::vector<Line> SplitLines(const std::string& text) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    std::size_t end = nl;
    if (end > at && text[end - 1] == '\r') --end;
    lines.push_back({at, end});
    at = nl + 1;
  }
  return lines;
}

bool IsNumber(std::string_view s, double& value) {
  const std::string t(s);
  const char* p = t.c_str();
  while (*p == ' ') ++p;
  if (*p == '\0') return false;
  char* end = nullptr;
  value = std::strtod(p, &end);
  if (end == p) return false;
  while (*end == ' ') ++end;
  return *end == '\0';
}

// The lines worth changing: the numbers near a text line (the header, and
// the settings of a group or an element follow their names) and the
// trailing part (after the last "-20" line); elsewhere mostly the stored
// tables, which a run computes afresh.
std::vector<std::size_t> SettingLines(const std::string& text, const std::vector<Line>& lines,
                                      std::vector<std::size_t>& all) {
  std::vector<std::size_t> settings;
  std::size_t lastText = 0, trailing = lines.size();
  bool anyText = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view s(text.data() + lines[i].begin, lines[i].end - lines[i].begin);
    double v = 0;
    if (!IsNumber(s, v)) continue;
    if (s.find_first_not_of(' ') != std::string_view::npos && v == -20) trailing = i;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view s(text.data() + lines[i].begin, lines[i].end - lines[i].begin);
    double v = 0;
    if (!IsNumber(s, v)) {
      lastText = i;
      anyText = true;
      continue;
    }
    all.push_back(i);
    if (i < 140 || i > trailing || (anyText && i - lastText <= 70)) settings.push_back(i);
  }
  return settings;
}

std::string Scaled(double v, double factor) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.7g", v * factor);
  return buf;
}

// The design as File Save writes it after the run, read again: "" when
// the reader takes it whole, else why not.  A design the writer refuses
// (a count past the file's 16-bit counts) writes no file.
std::string ReopenFault() {
  const DesignWriteResult written = WriteDesignFile(CaptureDesignFileData());
  if (!written.ok) return "";
  DesignFileData data = CaptureDesignFileData();
  const DesignReadResult read = ReadDesignFile(written.bytes, data);
  if (read.outcome == DesignReadOutcome::kRead) return "";
  return "the design saved after the run does not open: " + read.error;
}

}  // namespace

DesignMutation MutateDesign(uint32_t seed) {
  std::mt19937 rng(seed);
  DesignMutation m;
  m.fixture = kFixtures[seed % std::size(kFixtures)];
  m.text = FixtureDesignText(m.fixture);
  m.description = m.fixture + ":";
  const int changes = 1 + static_cast<int>(rng() % 3);
  for (int c = 0; c < changes; ++c) {
    const std::vector<Line> lines = SplitLines(m.text);
    std::vector<std::size_t> all;
    const std::vector<std::size_t> settings = SettingLines(m.text, lines, all);
    const std::vector<std::size_t>& from = (rng() % 5 != 0 && !settings.empty()) ? settings : all;
    if (from.empty()) break;
    const std::size_t i = from[rng() % from.size()];
    const Line line = lines[i];
    const std::string old = m.text.substr(line.begin, line.end - line.begin);
    double v = 0;
    IsNumber(old, v);
    // Scaled (when there is something to scale) or one of the values.
    const uint32_t kind = rng() % 6;
    std::string value = kValues[rng() % std::size(kValues)];
    if (v != 0 && kind < 3) value = Scaled(v, kind == 0 ? 1e5 : (kind == 1 ? 1e-5 : -1));
    const std::string text = (value.starts_with('-') ? "" : " ") + value + " ";
    m.text.replace(line.begin, line.end - line.begin, text);
    m.description += " line " + std::to_string(i + 1) + " '" + old + "' -> '" + text + "'";
  }
  return m;
}

MutationRun RunMutation(const DesignMutation& m, long budget) {
  ResetProgram();
  ResetRunUi();
  ResetRunCommands();
  ResetSolverHooks();
  CloseAllSurfaceWindows();
  SimTime = 0;
  InstallRunControl();
  MutationRun r;
  FakeHost host;
  try {
    r.read = OpenDesignText(m.text);
    if (!r.read) return r;
    AcceptRunSettings();
    RunUi.DrawDevice = [&r] {
      if (r.fault.empty()) r.fault = DirectionFault(false);
    };
    host.EveryPump([&host, budget] {
      if (host.pumps < budget) return;
      if (host.pumps > 2 * budget) throw std::runtime_error("no end after Stop");
      if (RunState == kRunning || RunState == kNextScanRequested) RunState = kStopRequested;
    });
    ApplyButton_Click();
    if (r.fault.empty()) r.fault = DirectionFault(false);
    if (r.fault.empty()) r.fault = TableFault();
    if (r.fault.empty() && RunState != kIdle)
      r.fault = "run state left at " + std::to_string(RunState);
    if (r.fault.empty()) r.fault = ReopenFault();
  } catch (const std::exception& e) {
    r.fault = std::string("exception: ") + e.what();
  }
  r.pumps = host.pumps;
  r.status = host.Status();
  RunState = kIdle;
  PauseFlag = 0;
  CloseAllSurfaceWindows();
  return r;
}

}  // namespace qv::test
