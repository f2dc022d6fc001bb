/*
 * Checks the test doubles: a FakeHost stands in as host() while it lives, recording calls and
 * answering questions from a queue, and a RecordingCanvas records primitives and tracks the
 * current drawing position.
 */
#include <gtest/gtest.h>

#include "support/fake_host.h"
#include "support/recording_canvas.h"

namespace qv {
namespace {

TEST(FakeHost, ActionAtNthPumpStopsAPumpingLoop) {
  test::FakeHost fake;
  bool stop = false;
  // Runs on the fifth DoEvents call, so the loop stops after five units; the cap of 1000 stops a
  // hang if the action never runs.
  fake.AtPump(5, [&] { stop = true; });
  int units = 0;
  while (!stop && units < 1000) {
    ++units;
    host().DoEvents();
  }
  EXPECT_EQ(units, 5);
  EXPECT_EQ(fake.pumps, 5);
}

TEST(FakeHost, RecordsAndAnswers) {
  test::FakeHost fake;
  host().SetStatus("Updating tables...");
  host().SetStatus("Ready");
  host().Beep();
  fake.answers.push_back(MsgResult::Yes);
  EXPECT_TRUE(host().AskYesNo("Proceed?", "Attention!"));
  EXPECT_FALSE(host().AskYesNo("Again?", "Attention!"));  // default button No
  ASSERT_EQ(fake.statuses.size(), 2u);
  EXPECT_EQ(host().Status(), "Ready");
  EXPECT_EQ(fake.beeps, 1);
  ASSERT_EQ(fake.messages.size(), 2u);
  EXPECT_EQ(fake.messages[0].title, "Attention!");
  EXPECT_EQ(fake.messages[0].icon, MsgIcon::Question);
  EXPECT_FALSE(host().OpenFileName({"Open", "x", "zel", ""}).has_value());
}

TEST(FakeHost, EndlessWaitThrowsInsteadOfHanging) {
  test::FakeHost fake;
  // Ten WaitEvents calls in a row make the fake throw.
  fake.maxWaitsInARow = 10;
  EXPECT_THROW(
      for (;;) host().WaitEvents(), std::runtime_error);
}

TEST(FakeHost, RestoresThePreviousHost) {
  Host* before = &host();
  {
    test::FakeHost fake;
    EXPECT_EQ(&host(), &fake);
  }
  EXPECT_EQ(&host(), before);
}

TEST(RecordingCanvas, CurrentPositionFollowsPrimitives) {
  test::RecordingCanvas c;
  c.SetScale(-50, 50, 50, -50);  // y up
  c.Line(0, 0, 10, 10);
  c.LineRel(5, -5);
  ASSERT_EQ(c.prims.size(), 2u);
  EXPECT_DOUBLE_EQ(c.prims[1].x1, 10);
  EXPECT_DOUBLE_EQ(c.prims[1].x2, 15);
  EXPECT_DOUBLE_EQ(c.prims[1].y2, 5);
  c.MoveTo(-50, 50);
  c.Print("ab");
  EXPECT_DOUBLE_EQ(c.CurrentX(), -50);
  EXPECT_LT(c.CurrentY(), 50);  // next line is further down, i.e. lower y here
  // 100 scale units span 800 device units.
  EXPECT_DOUBLE_EQ(c.TextWidth("ab"), 100.0 * 16.0 / 800.0);
  // Scale x 0 is midway across the 800-unit device width, and scale top 50 maps to device y 0.
  EXPECT_DOUBLE_EQ(c.ToDeviceX(0), 400);
  EXPECT_DOUBLE_EQ(c.ToDeviceY(50), 0);
}

}  // namespace
}  // namespace qv
