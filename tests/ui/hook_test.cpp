#include "ui/hook.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qv {
namespace {

// An unbound hook, whatever left it unbound, is called without effect.
TEST(Hook, UnboundCallsDoNothing) {
  Hook<void(int)> unset;
  unset(1);
  EXPECT_FALSE(unset);
  Hook<void(int)> fromEmptyFunction = std::function<void(int)>{};
  fromEmptyFunction(2);  // would throw bad_function_call if it counted as bound
  EXPECT_FALSE(fromEmptyFunction);
  void (*none)(int) = nullptr;
  Hook<void(int)> fromNullPointer = none;
  fromNullPointer(3);
  EXPECT_FALSE(fromNullPointer);

  int got = 0;
  Hook<void(int)> bound = [&got](int v) { got = v; };
  bound(7);
  EXPECT_EQ(got, 7);
  bound = nullptr;
  bound(8);
  EXPECT_EQ(got, 7);
}

struct Table {
  Hook<void(const std::string&)> Show;
  std::function<bool()> Asked;
  Hook<void()> Other;
};

// What an owner bound is cleared when it goes; what it did not bind stays.
TEST(HookBindings, ClearWhatTheyBoundWhenTheyGo) {
  Table table;
  int others = 0;
  table.Other = [&others] { ++others; };
  std::string shown;
  {
    HookBindings hooks;
    hooks.Bind(table.Show, [&shown](const std::string& s) { shown = s; });
    hooks.Bind(table.Asked, [] { return true; });
    table.Show("frmResults");
    EXPECT_EQ(shown, "frmResults");
    EXPECT_TRUE(table.Asked());
  }
  EXPECT_FALSE(table.Show);
  EXPECT_FALSE(table.Asked);
  table.Show("gone");
  EXPECT_EQ(shown, "frmResults");
  table.Other();
  EXPECT_EQ(others, 1);
}

}  // namespace
}  // namespace qv
