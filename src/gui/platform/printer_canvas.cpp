/*
 * Draws canvas primitives straight onto a QPrinter, page by page as they come. Emit opens the
 * document on first use, then builds one OpPainter on the document's painter and draws each op at
 * once. Close drops the OpPainter before ending the painter it refers to; EndDoc, AbortDoc and the
 * destructor all end through Close.
 */
#include "gui/platform/printer_canvas.h"

#include <QPrinterInfo>

namespace qv::gui {

PrinterCanvas::PrinterCanvas(QPrinter& printer) : printer_(printer) {}

PrinterCanvas::~PrinterCanvas() { Close(); }

void PrinterCanvas::Close() {
  ops_.reset();
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

bool PrinterCanvas::BeginDoc() {
  // A second BeginDoc while a document is open keeps the same painter and page.
  if (painter_) return true;
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(&printer_)) {
    painter_.reset();
    return false;
  }
  return true;
}

void PrinterCanvas::EndDoc() { Close(); }

void PrinterCanvas::AbortDoc() {
  if (painter_) printer_.abort();
  Close();
}

double PrinterCanvas::DeviceWidth() const { return printer_.pageLayout().paintRectPixels(printer_.resolution()).width(); }

double PrinterCanvas::DeviceHeight() const {
  return printer_.pageLayout().paintRectPixels(printer_.resolution()).height();
}

void PrinterCanvas::Emit(PaintOp&& op) {
  if (!painter_ && !BeginDoc()) throw CanvasError("The printer cannot start a document");
  if (!ops_) ops_.emplace(*painter_, &printer_);
  ops_->Draw(op);
}

QPrinter& ProgramPrinter() {
  static QPrinter printer(QPrinter::HighResolution);
  // The lambda runs only on the first call, so later calls return the same printer with whatever
  // Print Setup changed kept.
  static bool once = [] {
    printer.setColorMode(QPrinter::Color);
    // Without an installed printer the program prints to a PDF file.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) printer.setOutputFormat(QPrinter::PdfFormat);
    return true;
  }();
  (void)once;
  return printer;
}

}  // namespace qv::gui
