/*
 * Checks whether any printer is installed, shows the page set-up dialog on the program's printer,
 * and wraps one print. A PrintJob on a PDF printer that has no file name asks for one first, and
 * its destructor clears that name again, so the next print asks anew.
 */
#include "gui/platform/print_target.h"

#include <QPageSetupDialog>
#include <QPrinterInfo>

#include "gui/platform/printer_canvas.h"
#include "ui/host.h"

namespace qv::gui {

bool PrinterInstalled() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

bool ShowPrintSetup(QWidget* parent) {
  // The page set-up dialog (paper, orientation, margins) with OK and
  // Cancel: setting up, not printing.
  QPageSetupDialog dialog(&ProgramPrinter(), parent);
  dialog.setWindowTitle("Print Setup");
  return dialog.exec() == QDialog::Accepted;
}

PrintJob::PrintJob() : printer_(ProgramPrinter()) {
  // Only a PDF printer with no file set asks; a real printer or a file already named leaves ready_
  // true.
  if (printer_.outputFormat() != QPrinter::PdfFormat || !printer_.outputFileName().isEmpty())
    return;
  FileRequest request;
  request.title = "Print to PDF File";
  request.filter = "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*";
  request.defaultExt = "pdf";
  const std::optional<std::string> name = host().SaveFileName(request);
  if (!name || name->empty()) {
    ready_ = false;
    return;
  }
  printer_.setOutputFileName(QString::fromStdString(*name));
  askedFile_ = true;
}

PrintJob::~PrintJob() {
  if (askedFile_) printer_.setOutputFileName(QString());
}

}  // namespace qv::gui
