#include "gui/results/results_windows.h"

#include <QAction>
#include <QMenu>

#include "app/design_commands.h"
#include "gui/app/main_window.h"
#include "gui/app/window_links.h"
#include "gui/editors/editor_windows.h"
#include "gui/editors/problem_window.h"
#include "gui/platform/paint_pacer.h"
#include "gui/platform/print_target.h"
#include "gui/platform/printer_canvas.h"
#include "gui/platform/window_roles.h"
#include "gui/results/plot_window.h"
#include "gui/results/sub_window_table.h"
#include "gui/results/window_placing.h"
#include "gui/results/report_dialogs.h"
#include "gui/results/results_window.h"
#include "gui/view/device_window.h"
#include "model/program_state.h"
#include "results/plot_draw.h"
#include "results/plot_drivers.h"
#include "results/plot_files.h"
#include "results/plot_windows.h"
#include "results/result_tables.h"
#include "ui/host.h"
#include "view/element_report.h"

namespace qv::gui {

namespace {

void ReportCurvePrintFailure(const char* why) {
  host().MsgBox(std::string("The curve could not be printed.\n") + why, "", MsgIcon::Exclamation,
                MsgButtons::Ok);
}

}  // namespace

ResultsWindows::ResultsWindows(MainWindow* main) : QObject(main), main_(main) {
  LayerDisplay* device = main->deviceWindow();
  const ProbDefWindow* problem = main->editors().problem;
  plots_ = new PlotWindowsGui(main->mdiArea(), main->menu("DataPlot"),
                              [device, problem] { return ClearOfResults(*device, *problem); }, this);
  results_ = std::make_unique<ResultsWindowHost>(main->mdiArea());
  // The results windows stay above the device window, save where they
  // would cover its controls.
  SetBaseControls([device] {
    std::vector<QRect> out;
    for (const AreaRect& r : DeviceControlsInArea(*device)) out.push_back(ToQRect(r));
    return out;
  });
  connect(main->action("mnuSaveAs2"), &QAction::triggered, this, &ResultsWindows::mnuSaveAs2_Click);
  connect(main->action("mnuPrint2"), &QAction::triggered, this, &ResultsWindows::mnuPrint2_Click);

  hooks_.Bind(FileHooks.UnloadAllGroupPlots, [] { qv::UnloadAllGroupPlots(); });
  hooks_.Bind(FileHooks.CloseResultsWindow, [this] { results_->Close(); });
  WindowLinks& links = Links();
  hooks_.Bind(links.ShowSaveCalcData, [this] { ShowSaveCalcData(); });
  hooks_.Bind(links.ShowResultsText, [this](const std::string& caption, const std::string& text) {
    results_->Show(caption, text);
  });
  hooks_.Bind(links.ShowGroupOutput, [main] { ShowGroupOutputDialog(main); });
  // The device window's element report shows in the same text window.
  // Beside the device picture, unless that place covers the device
  // window's controls (a narrow window, after Window > Tile) or the problem
  // window's buttons, or leaves the area: then where a new results window
  // goes, clear of them; the area scrolls to it there.
  hooks_.Bind(ViewToResults.ShowReportText, [this, main, device, problem](
                                                const std::string& caption,
                                                const std::string& text, int left, int top) {
    results_->Show(caption, text);
    QRect place(QPoint(left, top), results_->Size());
    const QRect area = main->mdiArea()->viewport()->rect();
    KeptClear clear = ClearOfResults(*device, *problem);
    if (!ClearInArea({place.x(), place.y(), place.width(), place.height()}, area.width(),
                     area.height(), clear.always)) {
      std::vector<AreaRect> open;  // the other results windows shown
      for (QMdiSubWindow* s : main->mdiArea()->subWindowList())
        if (s != results_->subWindow() && s->isVisible() &&
            StackRoleOf(s) == StackRole::AboveBase)
          open.push_back({s->x(), s->y(), s->width(), s->height()});
      place = NewResultsWindowPlace(*main->mdiArea(), std::nullopt, place.size(), Shrinks::No,
                                    std::move(clear), std::move(open));
    }
    results_->Place(place.left(), place.top());
    if (QMdiSubWindow* sub = results_->subWindow()) ScrollIntoView(*sub);
  });

  // Written at every time point of a dynamic run: painted by the frame clock.
  hooks_.Bind(ResultsUi.SetCalcLabel, [device](std::string_view text) {
    device->EnsureLoaded();
    PaintPacer::SetLabelText(device->lblCalc,
                             QString::fromLatin1(text.data(), static_cast<int>(text.size())), true);
  });
  hooks_.Bind(FileHooks.PlotWindowPlace, [](WinHandle h) -> std::optional<PlotWindowRect> {
    const std::optional<PlotWindowPlace> p = GetPlotWindowPlace(h);
    if (!p) return std::nullopt;
    return PlotWindowRect{p->Left, p->Top, p->Width, p->Height};
  });
}

// The hooks bound at creation are cleared by hooks_.
ResultsWindows::~ResultsWindows() { SetBaseControls(nullptr); }

void ResultsWindows::mnuSaveAs2_Click() { SaveCurveData(); }

void ResultsWindows::mnuPrint2_Click() {
  auto selected = [] { return GroupAt(ProbDef, CurPlotGroup) != nullptr; };
  if (!selected()) {
    host().Beep();  // no curve selected, or its group is gone
    return;
  }
  PrintJob job;  // may ask for the PDF file, which pumps events
  if (!job.ready()) return;
  if (!selected()) return;
  PrinterCanvas printer(job.printer());
  if (!printer.BeginDoc()) {
    ReportCurvePrintFailure("The printer could not start a document.");
    return;
  }
  const GroupRec& group = ProbDef.Groups[static_cast<size_t>(CurPlotGroup)];
  const int16_t count = PointCount16(CurPlotCount);
  const bool printed = PrintGroupCurve(group, printer, count, static_cast<int16_t>(CurPlotXCol),
                                       static_cast<int16_t>(CurPlotYCol), CurPlotXMin, CurPlotYMin,
                                       CurPlotXMax, CurPlotYMax, CurPlotTable, CurPlotTitle);
  if (!printed) ReportCurvePrintFailure("The printer stopped before the end of the document.");
}

void ResultsWindows::ShowSaveCalcData() {
  SaveCalcDataDialog dialog(main_);
  dialog.exec();
}

bool ShowGroupOutputDialog(QWidget* parent) {
  GroupOutputDialog dialog(parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace qv::gui
