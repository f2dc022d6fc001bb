// A canvas that records every primitive with the drawing state in force,
// for golden primitive lists in tests.  Text is measured as 8 device pixels
// per character and 16 pixels per line on an 800 x 600 pixel surface unless
// set otherwise.
#pragma once

#include <string>
#include <vector>

#include "ui/canvas.h"

namespace qv::test {

struct Primitive {
  enum Kind { Line, Point, Box, FilledBox, Arc, Text, Clear };
  Kind kind = Line;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends, box corners, point or text position
  double radius = 0, start = 0, end = 0;  // arcs: centre in (x1, y1)
  std::string text;
  int32_t fore = 0, back = 0;
  DrawMode mode = DrawMode::Copy;
  int width = 1;
};

class RecordingCanvas final : public Canvas {
 public:
  RecordingCanvas(double deviceWidth = 800, double deviceHeight = 600)
      : devW_(deviceWidth), devH_(deviceHeight) {}

  std::vector<Primitive> prims;
  int refreshes = 0, endDocs = 0;

  std::vector<Primitive> OfKind(Primitive::Kind k) const;
  void Forget() { prims.clear(); }

  double TextWidth(std::string_view text) const override;
  double TextHeight(std::string_view text) const override;
  void Refresh() override { ++refreshes; }
  void EndDoc() override { ++endDocs; }
  double DeviceWidth() const override { return devW_; }
  double DeviceHeight() const override { return devH_; }
  void SetDeviceSize(double w, double h) { devW_ = w; devH_ = h; }

 protected:
  void DoLine(double x1, double y1, double x2, double y2) override;
  void DoPoint(double x, double y) override;
  void DoBox(double x1, double y1, double x2, double y2, bool filled) override;
  void DoArc(double cx, double cy, double radius, double start, double end) override;
  void DoText(double x, double y, std::string_view text) override;
  void DoClear() override;

 private:
  Primitive Stamp(Primitive::Kind k) const;
  double devW_, devH_;
};

}  // namespace qv::test
