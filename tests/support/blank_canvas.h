// A canvas that draws nothing: a base for test surfaces that only watch
// some calls (a printer that fails, a surface that keeps curves).  Text
// is one unit wide and high; the surface is 100 x 100 pixels.
#pragma once

#include <string_view>

#include "ui/canvas.h"

namespace qv::test {

class BlankCanvas : public Canvas {
 public:
  double TextWidth(std::string_view) const override { return 1; }
  double TextHeight(std::string_view) const override { return 1; }
  double DeviceWidth() const override { return 100; }
  double DeviceHeight() const override { return 100; }

 protected:
  void DoLine(double, double, double, double) override {}
  void DoPoint(double, double) override {}
  void DoBox(double, double, double, double, bool) override {}
  void DoArc(double, double, double, double, double) override {}
  void DoText(double, double, std::string_view) override {}
  void DoClear() override {}
};

}  // namespace qv::test
