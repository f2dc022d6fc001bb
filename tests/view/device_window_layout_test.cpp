#include "view/device_window_layout.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

TEST(FieldFrameLayout, KeepsTheDesignWhereTextsFitAndWidensWhereTheyDoNot) {
  // Short texts: the design places of the frame.
  const FieldFrameLayout design = LayoutFieldFrame({300, 400, 500});
  EXPECT_EQ(design.apply.width, 588);
  EXPECT_EQ(design.modify.left, 1932);
  EXPECT_EQ(design.readoutWidth, 900);
  EXPECT_EQ(design.frameWidth, 2730);

  // "Cancel" wider than the Apply button, a read-out text wider than its
  // box: both widen, Modify moves right of Apply, the box and the frame
  // grow to hold them and keep their margins.
  FieldFrameMetrics m;
  m.applyText = 700;
  m.modifyText = 650;
  m.readoutText = 1000;
  const FieldFrameLayout l = LayoutFieldFrame(m);
  EXPECT_EQ(l.apply.width, 700 + m.buttonPadding);
  EXPECT_EQ(l.modify.left, l.apply.left + l.apply.width);
  EXPECT_EQ(l.modify.width, 650 + m.buttonPadding);
  EXPECT_EQ(l.readoutWidth, 1000 + m.readoutPadding);
  EXPECT_EQ(l.dataBox.width - (l.readoutLeft + l.readoutWidth), 2670 - (1635 + 900));
  EXPECT_GE(l.frameWidth, l.modify.left + l.modify.width);
  EXPECT_GE(l.frameWidth, l.dataBox.left + l.dataBox.width);
  EXPECT_EQ(l.apply.top, design.apply.top);  // the rows stay where they were
  EXPECT_EQ(l.modify.top, design.modify.top);
}

}  // namespace
}  // namespace qv::test
