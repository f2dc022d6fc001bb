// The three-element spin valve of the benchmarks (bench/made_designs.h) as
// the window tests open it: written as a design file in a folder of the
// test's own and opened through File > Open, on a dynamic Single with the
// plots asked for; its run shortened to `maxTimeNs` (its 0.001 ns steps).
#pragma once

#include <QTemporaryDir>
#include <QtTest>
#include <string>

#include "../../bench/made_designs.h"
#include "main_window_fixture.h"
#include "model/program_state.h"
#include "support/clean_program.h"

namespace qv::test {

struct SpinValveFile {
  QTemporaryDir dir;
  std::string path;
  // resultPlots: M vs H, M vs azimuth, GMR vs H, M vs time, Mx vs time
  // wanted; motionSteps > 0: moving, with four distance plots.
  explicit SpinValveFile(bool resultPlots = true, int motionSteps = 0) {
    path = dir.filePath("spin_valve.zel").toStdString();
    if (bench::MakeSpinValve(path, false, motionSteps, resultPlots) != 0) path.clear();
    ResetProgram();  // the maker left its design in the program
  }
};

// File > Open of the file in the window, then the run shortened.
template <class App>
void OpenSpinValve(App& app, const SpinValveFile& file, float maxTimeNs = 0.3f) {
  QVERIFY(!file.path.empty());
  app.host.openNames.push_back(file.path);
  app.w.action("mnuopen")->trigger();
  QCoreApplication::processEvents();
  QCOMPARE(ProbDef.NumGroups, int16_t{1});
  ProbDef.MaxTimeNs = maxTimeNs;
}

}  // namespace qv::test
