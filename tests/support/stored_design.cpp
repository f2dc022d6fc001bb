/*
 * Opens design text into the program's global state and inspects the result. Fixture text comes
 * from the fixtures directory, and OpenDesignText installs a reading only when its main part was
 * read. AcceptRunSettings replays the settings dialog's open-and-OK sequence. DirectionFault and
 * TableFault walk every held group and report the first bad element or cell as text, or "" when
 * there is none.
 */
#include "support/stored_design.h"

#include <cmath>
#include <string>
#include <utility>

#include "app/design_commands.h"
#include "model/design.h"
#include "model/design_file.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "run/param_setup.h"
#include "run/sim_dialog.h"
#include "support/file_bytes.h"

namespace qv::test {

std::string FixtureDesignText(std::string_view name) {
  return ReadFileBytes(std::string(QV_FIXTURES_DIR) + "/design/" + std::string(name));
}

bool OpenDesignText(std::string_view text) {
  // The reader fills a copy of the opening base; a refusal returns before OpenReadDesign runs, so
  // the program's state is not touched.
  DesignFileData data = OpeningBase();
  const DesignReadResult read = ReadDesignFile(text, data);
  if (!read.MainPartRead()) return false;
  OpenReadDesign("", data, read);
  return true;
}

void AcceptRunSettings() {
  OpenSimDialog();
  OpenParamFrame();
  SaveToBackups();
  AcceptSimDialog();
}

std::string DirectionFault(bool unit) {
  for (int g = 0; g < GroupsHeld(ProbDef); ++g) {
    const GroupRec& group = ProbDef.Groups[static_cast<std::size_t>(g)];
    int i = 0;
    for (const ElemRec& e : Elements(group)) {
      const std::string where = "group " + std::to_string(g) + " element " + std::to_string(i++);
      if (!std::isfinite(e.Mx) || !std::isfinite(e.My) || !std::isfinite(e.Mz)) {
        return where + ": direction not finite";
      }
      // The length is computed in double from the float components: (0.8, 0.6, 0) gives 1 and
      // passes, while (0.8, 0.6, 0.1) gives about 1.005 and fails for a Magnetic element.
      const double n =
          std::sqrt(static_cast<double>(e.Mx) * e.Mx + static_cast<double>(e.My) * e.My +
                    static_cast<double>(e.Mz) * e.Mz);
      // Elements of other types are checked only for finite components.
      if (unit && e.MagnetType == kMagnetic && std::fabs(n - 1) > 1e-4) {
        return where + ": Magnetic direction of length " + std::to_string(n);
      }
    }
  }
  return {};
}

std::string TableFault() {
  for (int g = 0; g < GroupsHeld(ProbDef); ++g) {
    const GroupRec& group = ProbDef.Groups[static_cast<std::size_t>(g)];
    const std::pair<const char*, const ResultTable*> tables[] = {
        {"field", &group.FieldTable}, {"distance", &group.PosTable}, {"time", &group.TimeTable}};
    for (const auto& [name, t] : tables) {
      // Rows start from 0 and columns from 1, so row 0 is checked too; the tables are scanned as
      // field, then distance, then time.
      for (int32_t r = 0; r <= t->LastRow(); ++r) {
        for (int32_t c = 1; c <= t->Cols(); ++c) {
          if (std::isfinite((*t)(c, r))) continue;
          return "group " + std::to_string(g) + " " + name + " table: cell (" + std::to_string(c) +
                 ", " + std::to_string(r) + ") not finite";
        }
      }
    }
  }
  return {};
}

}  // namespace qv::test
