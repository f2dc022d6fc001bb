#include <gtest/gtest.h>

#include "model/design.h"
#include "model/element.h"

namespace qv {
namespace {

TEST(ResultTable, GrowingTheRowsKeepsEveryValue) {
  ResultTable t(kFieldTableCols, 0);
  EXPECT_EQ(t.Cols(), 7);
  EXPECT_EQ(t.LastRow(), 0);
  for (int32_t row = 1; row <= 40; ++row) {
    t.ResizeRows(row);
    for (int32_t col = 1; col <= 7; ++col) t(col, row) = static_cast<float>(col * 100 + row);
  }
  for (int32_t row = 1; row <= 40; ++row) {
    for (int32_t col = 1; col <= 7; ++col) EXPECT_EQ(t(col, row), col * 100 + row);
  }
  EXPECT_TRUE(t.Has(7, 40));
  EXPECT_FALSE(t.Has(0, 1));
  EXPECT_FALSE(t.Has(8, 1));
  EXPECT_FALSE(t.Has(1, 41));
  EXPECT_THROW(t.at(8, 1), std::out_of_range);
  t.Recreate(kFieldTableCols, 0);
  EXPECT_EQ(t.LastRow(), 0);
  EXPECT_EQ(t(7, 0), 0);
}

TEST(FixedText, CutsAndPads) {
  FixedText<5> t;
  EXPECT_EQ(t.str(), "     ");
  t = "ab";
  EXPECT_EQ(t.str(), "ab   ");
  EXPECT_EQ(t, "ab");
  EXPECT_EQ(t.Trimmed(), "ab");
  t = "abcdefgh";
  EXPECT_EQ(t.str(), "abcde");
}

TEST(FixedText, CountsCharactersNotBytes) {
  // UTF-8 in memory: "é" is two bytes, one character; a cut never splits it.
  FixedText<3> t;
  t = "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";
  EXPECT_EQ(t.str(), "\xc3\xa9\xc3\xa9\xc3\xa9");
  t = "a\xc3\xa9";
  EXPECT_EQ(t.str(), "a\xc3\xa9 ");
  EXPECT_EQ(t.Trimmed(), "a\xc3\xa9");
  t = "ab\xe2\x82\xac!";  // euro sign, three bytes
  EXPECT_EQ(t.str(), "ab\xe2\x82\xac");
  t = "\xc3";  // a stray lead byte counts as one character
  EXPECT_EQ(t.str(), "\xc3  ");
}

TEST(OneBasedList, SlotZeroIsNeverAnEntry) {
  std::vector<XCouplingRec> v;
  EXPECT_EQ(OneBasedCount(v), 0);
  OneBasedResize(v, 3);
  EXPECT_EQ(v.size(), 4u);
  v[3].Field = 5;
  OneBasedResize(v, 5);
  EXPECT_EQ(v[3].Field, 5);
  EXPECT_EQ(OneBasedCount(v), 5);
  OneBasedResize(v, 0);
  EXPECT_TRUE(v.empty());
}

TEST(DirGridTable, NodeLayout) {
  DirGridTable t;
  t(2, 3) = 1;
  EXPECT_EQ(t.v[2 + 19 * 3], 1);
  EXPECT_EQ(DirGridTable::kSize, 703);
}

}  // namespace
}  // namespace qv
