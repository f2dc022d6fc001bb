// The surface window frmSurface in the main window: a three-scan sweep of
// one element's Ms fed scan by scan as the parametric driver does, the
// sweep buttons and the close rule, the arrow keys, the cut trace, the
// pop-up menus with the cut-trace file and printing to PDF, and a design
// saved and opened again with its surface.  Screenshots of the window.
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "app/design_commands.h"
#include "gui/app/main_window.h"
#include "gui/platform/printer_canvas.h"
#include "gui/results/surface_form.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "results/plot_kinds.h"
#include "results/scan_surfaces.h"
#include "results/surface_window.h"
#include "scripted_qt_host.h"

using qv::gui::MainWindow;
using qv::gui::SurfaceForm;

namespace {

void CleanProgram() {
  qv::ResetRunSettings();
  qv::ResetProgramState();
  qv::CloseAllSurfaceWindows();
}

QImage ImageOf(qv::gui::CanvasWidget* w) { return w->canvas().image().copy(); }

SurfaceForm* FormOf(MainWindow& main, qv::WinHandle h) {
  for (SurfaceForm* f : main.mdiArea()->findChildren<SurfaceForm*>())
    if (f->handle() == h) return f;
  return nullptr;
}

// The rows of one Loop scan of a single element of magnetization ms (kA/m):
// a square loop from -100 to 100 kA/m and back, switching at +-ms / 10.
void FillLoopScan(qv::GroupRec& g, float ms) {
  const int n = 21;
  g.FieldTable.Recreate(qv::kFieldTableCols, 2 * n);
  g.NumFieldPts = 2 * n;
  for (int i = 1; i <= 2 * n; ++i) {
    const bool up = i <= n;
    const int k = up ? i - 1 : 2 * n - i;
    const float h = -100 + 10.0f * k;  // kA/m
    const float m = up ? (h > ms / 10 ? ms : -ms) : (h < -ms / 10 ? -ms : ms);
    g.FieldTable(2, i) = h * qv::HToOe;
    g.FieldTable(3, i) = m;
  }
}

}  // namespace

class SurfaceWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { CleanProgram(); }
  void cleanup() {
    qv::RunState = qv::kIdle;
    qv::CloseAllSurfaceWindows();
  }

  // One arrow key turns the view one step right after the window is
  // activated by its title bar, and whichever control has the focus (moved
  // there by Tab from control to control, or by a click).
  void oneArrowKeyIsOneViewStep() {
    qv::test::ScriptedQtHost host;
    MainWindow main;
    main.resize(1100, 800);
    main.show();
    QApplication::setActiveWindow(&main);
    QVERIFY(QTest::qWaitForWindowActive(&main));
    const qv::WinHandle h = qv::CreateSurfaceWindow();
    QCoreApplication::processEvents();
    SurfaceForm* f = FormOf(main, h);
    QVERIFY(f != nullptr);
    qv::SurfaceWindowData* w = qv::FindSurfaceWindow(h);
    const float step = w->Form.ViewStep;
    QVERIFY(step > 0);
    auto pressDown = [&](const char* where) {
      QWidget* focused = QApplication::focusWidget();
      QVERIFY2(focused != nullptr, where);
      const float before = w->Form.ViewPolar;
      QTest::keyClick(focused, Qt::Key_Down);
      QVERIFY2(qAbs(w->Form.ViewPolar - before - step) < 1e-6f,
               qPrintable(QString("%1: %2 steps").arg(where).arg((w->Form.ViewPolar - before) / step)));
    };
    // A new window, another one active, then this one activated by its
    // title bar: the keys reach the view at once.
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    QVERIFY(sub != nullptr);
    QMdiSubWindow* other = main.mdiArea()->addSubWindow(new QLineEdit);
    other->show();
    main.mdiArea()->setActiveSubWindow(other);
    QTRY_VERIFY(other->isAncestorOf(QApplication::focusWidget()));
    const int titleY = sub->contentsRect().top() / 2 + 2;
    QTest::mouseClick(sub, Qt::LeftButton, {}, QPoint(sub->width() / 2, qMax(titleY, 4)));
    QCOMPARE(main.mdiArea()->activeSubWindow(), sub);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->TorvSurface1));
    const float azimuth = w->Form.ViewAzimuth;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QVERIFY(qAbs(w->Form.ViewAzimuth - (azimuth - step)) < 1e-6f);
    main.mdiArea()->removeSubWindow(other);
    delete other;

    // Each control given the focus by Tab (by a click where Tab does not
    // reach it), then one press.
    QTest::mouseClick(f->TorvSurface1, Qt::LeftButton);
    for (QWidget* c : std::initializer_list<QWidget*>{f->TorvSurface1, f->optCPlane[0], f->chkCplane, f->Slider1,
                                                       f->txtCutValue, f->chkAxes, f->chkGrid, f->optCurveType[0],
                                                       f->txtParamValue, f->cmdNextScan}) {
      for (int i = 0; i < 30 && QApplication::focusWidget() != c; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      if (QApplication::focusWidget() != c) QTest::mouseClick(c, Qt::LeftButton);
      QCOMPARE(QApplication::focusWidget(), c);
      pressDown(qPrintable(c->objectName()));
    }
  }

  void sweepFillsTheSurfaceAndSteersTheRun() {
    qv::test::ScriptedQtHost host;
    MainWindow main;
    main.resize(1100, 800);
    main.show();
    qv::GroupRec g;
    qv::NewGroup(g);
    qv::AppendGroup(qv::ProbDef, g);
    qv::Run.ParamScanOn = -1;
    qv::Run.ScanCount = 3;
    qv::Run.ParamStart = 200;
    qv::Run.ParamStep = 200;
    qv::Run.ParamName = "Ms (element 0 )";
    qv::Run.ParamUnits = "kA/m";
    qv::Run.ParamAxisLabel = "Ms (kA/m)";

    // The plot set-up's part: the window of M vs H with its texts.
    qv::PlotDesc& d = qv::ProbDef.Groups[0].Plots[0];
    d.CurveOn = 1;
    d.XMin = -120, d.XMax = 120, d.YMin = -1.2f, d.YMax = 1.2f;
    d.SurfWin = qv::CreateSurfaceWindow();
    const qv::WinHandle h = d.SurfWin;
    qv::SurfaceWindowData* w = qv::FindSurfaceWindow(h);
    w->Caption = std::string("Group0: M vs H (kA/m)");
    w->Surface.SetNumScans(3);
    w->TotScansText = std::string("3");
    w->CurrentScanText = std::string("1");
    w->ParamNameText = qv::Run.ParamName;
    w->ParamUnitsText = qv::Run.ParamUnits;
    w->ParamValueText = std::string("200");
    w->xLabel = qv::SurfaceXLabel(0, 0);
    w->zLabel = qv::SurfaceZLabel(0, 0);
    w->yLabel = qv::Run.ParamAxisLabel;
    SurfaceForm* f = FormOf(main, h);
    QVERIFY(f != nullptr);
    QCoreApplication::processEvents();
    QVERIFY(f->isVisible());
    QCOMPARE(f->lblTotScans->text(), QString("3"));

    // The driver's part: each scan's rows become one scan of the surface.
    qv::RunState = qv::kRunning;
    qv::PSEnableNextScan();
    qv::PSEnableCancel();
    for (int s = 1; s <= 3; ++s) {
      if (s == 3) qv::PSDisableNextScan();
      FillLoopScan(qv::ProbDef.Groups[0], qv::ScanParamValue(s));
      qv::PSAddScan(s);
      if (s < 3) {
        QCOMPARE(f->lblCurrentScan->text(), QString::number(s + 1));
        QCOMPARE(f->txtParamValue->text(), QString::number(200 * (s + 1)));
      }
    }
    QCOMPARE(w->Surface.TotalPoints(), 3 * 42);
    QVERIFY(!f->cmdNextScan->isEnabled());
    QVERIFY(f->cmdCancel->isEnabled());

    // While the run is active: Cancel asks to stop; closing is refused.
    QTest::mouseClick(f->cmdCancel, Qt::LeftButton);
    QCOMPARE(qv::RunState, int16_t(qv::kStopRequested));
    qv::RunState = qv::kRunning;
    f->parentWidget()->close();
    QCoreApplication::processEvents();
    QVERIFY(qv::FindSurfaceWindow(h) != nullptr);
    QCOMPARE(host.beeps(), 1);
    qv::PSDisableCancel();
    qv::RunState = qv::kIdle;
    QVERIFY(!f->cmdCancel->isEnabled());

    // Arrow keys turn the view and redraw the surface.
    const QImage before = ImageOf(f->TorvSurface1);
    const float azimuth = w->Form.ViewAzimuth;
    f->TorvSurface1->setFocus();
    for (int i = 0; i < 10; ++i) QTest::keyClick(f->TorvSurface1, Qt::Key_Left);
    QTest::keyClick(f->TorvSurface1, Qt::Key_Up);
    QVERIFY(w->Form.ViewAzimuth < azimuth);
    QVERIFY(ImageOf(f->TorvSurface1) != before);

    // Show cut, axes and grid; the Y - Z cut at x = 0 crosses each loop twice.
    f->chkAxes->click();
    f->chkGrid->click();
    f->optCPlane[1]->click();
    f->chkCplane->click();
    QVERIFY(w->Control.ShowCutTrace);
    QCOMPARE(w->Graph.X.size(), size_t(6));
    QCOMPARE(w->Graph.Heading, std::string("M(kA/M) vs. Ms (kA/m)"));
    QCOMPARE(f->txtCutValue->text(), QString("0"));
    f->txtCutValue->setFocus();
    f->txtCutValue->selectAll();
    QTest::keyClicks(f->txtCutValue, "30");
    QTest::keyClick(f->txtCutValue, Qt::Key_Home);
    QTest::keyClicks(f->txtCutValue, "-");
    QCOMPARE(w->Form.CutValueText, std::string("-30"));
    QCOMPARE(f->Slider1->value(), -3);
    QCoreApplication::processEvents();

    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
      QDir().mkpath(dir);
      QVERIFY(f->parentWidget()->grab().save(dir + "/frmSurface.png"));
    }
    // The X-Y cut plane, whose trace the PSCurve Save below writes.
    f->optCPlane[0]->click();
    QCoreApplication::processEvents();
    if (!dir.isEmpty()) QVERIFY(f->parentWidget()->grab().save(dir + "/frmSurface_xy_cut.png"));

    // Right click on the trace graph: the PSCurve menu; its Save writes
    // the cut-trace file of this window.
    QTemporaryDir tmp;
    QTest::mouseClick(f->SimpleGraph1, Qt::RightButton);
    QCOMPARE(qv::CurSurfaceForm, h);
    QVERIFY(main.menu("PSCurve")->isVisible());
    main.menu("PSCurve")->hide();
    host.saveNames.push_back((tmp.path() + "/trace.dat").toStdString());
    main.action("mnuPSCurveSave")->trigger();
    QFile trace(tmp.path() + "/trace.dat");
    QVERIFY(trace.open(QIODevice::ReadOnly));
    const QByteArray traceText = trace.readAll();
    QVERIFY2(traceText.startsWith("Output for H(kA/M) vs. Ms (kA/m)\r\nX-Ycut value = "), traceText.left(120).constData());

    // Right click on the surface: PSSurface; Save and Print (to PDF).
    QTest::mouseClick(f->TorvSurface1, Qt::RightButton);
    QVERIFY(main.menu("PSSurface")->isVisible());
    main.menu("PSSurface")->hide();
    host.saveNames.push_back((tmp.path() + "/surface.dat").toStdString());
    main.action("munPSSurSave")->trigger();
    QFile surface(tmp.path() + "/surface.dat");
    QVERIFY(surface.open(QIODevice::ReadOnly));
    QVERIFY(surface.readAll().contains("Number of scans = 3\r\nScan 1, N = 42\r\n"));
    QPrinter& printer = qv::gui::ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    for (const char* item : {"mnuPSSurfPrint", "mnuPSCurvePrint"}) {
      const QString pdf = tmp.path() + "/" + item + ".pdf";
      printer.setOutputFileName(pdf);
      main.action(item)->trigger();
      QVERIFY2(QFileInfo(pdf).size() > 1000, item);
    }
    printer.setOutputFileName(QString());
    QVERIFY(host.messages.empty());

    // Saved with the design and opened again: the same surface.
    const std::vector<qv::SurfacePoint> scan2 = w->Surface.Scan(2);
    qv::DesignPath = (tmp.path() + "/sweep.zel").toStdString();
    QVERIFY(qv::SaveFileProc());
    host.openNames.push_back(qv::DesignPath);
    main.files().mnuopen_Click();
    QCoreApplication::processEvents();
    QVERIFY(qv::FindSurfaceWindow(h) == nullptr);  // the old window is gone
    const qv::WinHandle reopened = qv::ProbDef.Groups[0].Plots[0].SurfWin;
    const qv::SurfaceWindowData* r = qv::FindSurfaceWindow(reopened);
    QVERIFY(r != nullptr);
    QVERIFY(r->Surface.Scan(2) == scan2);
    SurfaceForm* rf = FormOf(main, reopened);
    QVERIFY(rf != nullptr);
    QCoreApplication::processEvents();
    QCOMPARE(rf->parentWidget()->windowTitle(), QString("Group0: M vs H (kA/m)"));
    // No run: the buttons leave the run state alone, and the window closes.
    QTest::mouseClick(rf->cmdNextScan, Qt::LeftButton);
    QCOMPARE(qv::RunState, int16_t(qv::kIdle));
    rf->parentWidget()->close();
    QCoreApplication::processEvents();
    QVERIFY(qv::FindSurfaceWindow(reopened) == nullptr);
    QVERIFY(FormOf(main, reopened) == nullptr);
  }
};

QTEST_MAIN(SurfaceWindowTest)
#include "surface_window_test.moc"
