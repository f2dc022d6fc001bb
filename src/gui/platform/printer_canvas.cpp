#include "gui/platform/printer_canvas.h"

#include <QPrinterInfo>

namespace qv::gui {

PrinterCanvas::PrinterCanvas(QPrinter& printer) : printer_(printer) {}

PrinterCanvas::~PrinterCanvas() {
  if (painter_) painter_->end();
}

bool PrinterCanvas::BeginDoc() {
  if (painter_) return true;
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(&printer_)) {
    painter_.reset();
    return false;
  }
  return true;
}

void PrinterCanvas::EndDoc() {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

void PrinterCanvas::AbortDoc() {
  if (painter_) {
    printer_.abort();
    painter_->end();
    painter_.reset();
  }
}

double PrinterCanvas::DeviceWidth() const { return printer_.pageLayout().paintRectPixels(printer_.resolution()).width(); }

double PrinterCanvas::DeviceHeight() const {
  return printer_.pageLayout().paintRectPixels(printer_.resolution()).height();
}

QPainter* PrinterCanvas::Begin() {
  if (!painter_ && !BeginDoc()) throw CanvasError("The printer cannot start a document");
  return painter_.get();
}

QPrinter& ProgramPrinter() {
  static QPrinter printer(QPrinter::HighResolution);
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
