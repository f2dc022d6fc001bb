// The printer as a drawing surface (also a PDF file through QPrinter's PDF
// output).  BeginDoc opens the page, EndDoc sends the document, AbortDoc
// drops it.  The page's printable area is the device; text is measured for
// the printer's resolution.
#pragma once

#include <QPainter>
#include <QPrinter>
#include <memory>
#include <optional>

#include "gui/platform/painter_canvas.h"

namespace qv::gui {

class PrinterCanvas : public PainterCanvas {
 public:
  explicit PrinterCanvas(QPrinter& printer);
  ~PrinterCanvas() override;

  bool BeginDoc() override;
  void EndDoc() override;
  void AbortDoc() override;
  double DeviceWidth() const override;
  double DeviceHeight() const override;

 protected:
  // Drawing outside a document starts one (as the old printer object did).
  void Emit(PaintOp&& op) override;
  QPaintDevice* MeasureDevice() const override { return &printer_; }

 private:
  void Close();
  QPrinter& printer_;
  std::unique_ptr<QPainter> painter_;
  std::optional<OpPainter> ops_;  // on painter_, for the document
};

// The program's printer: colour mode, set up by Print Setup; a PDF file
// where no printer is installed.
QPrinter& ProgramPrinter();

}  // namespace qv::gui
