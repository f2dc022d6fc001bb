// Where the program's printer prints.  Print Setup is the page set-up
// dialog of the program's printer (paper, orientation, margins).  The
// printer is the system's default one; on a machine without an installed
// printer the program prints to a PDF file, which every print asks for.
#pragma once

#include <QPrinter>

class QWidget;

namespace qv::gui {

bool PrinterInstalled();

// The page set-up dialog on the program's printer; a cancel keeps the
// previous set-up.  Returns whether the user accepted it.
bool ShowPrintSetup(QWidget* parent);

// One print on the program's printer: ready() is false when the user
// cancelled the choice of the PDF file (nothing is printed then, and
// nothing is said).  A file asked for here is forgotten again afterwards.
class PrintJob {
 public:
  PrintJob();
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;
  bool ready() const { return ready_; }
  QPrinter& printer() { return printer_; }

 private:
  QPrinter& printer_;
  bool ready_ = true;
  bool askedFile_ = false;
};

}  // namespace qv::gui
