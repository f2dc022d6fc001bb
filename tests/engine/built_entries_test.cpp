// The notes of what the table entries were built from: an entry or kernel
// is kept only where a rebuild would store its very bits.
#include "engine/built_entries.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "engine/current_field.h"
#include "engine/design_access.h"
#include "engine/device_preprocess.h"
#include "engine/parallel_tables.h"
#include "engine/table_update.h"
#include "engine_fixture.h"
#include "support/table_bits.h"

namespace qv {
namespace {

using test::AddElem;
using test::AddGroup;
using test::El;

bool SameBits(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i])) return false;
  }
  return true;
}

std::array<float, 3> Kernel(const KernelInputs& k) {
  return CurrentFieldPerMa(k.observer, k.source, k.axis, k.overlap, nullptr);
}

// Whenever SameCellDifferences lets a kernel's inputs stand for another's,
// the two kernels have the same bits; pairs moved on and off the nm grid.
TEST(SameCellDifferencesTest, HoldsOnlyWhereTheKernelKeepsItsBits) {
  std::mt19937 rng(45);
  std::uniform_real_distribution<float> place(-200, 200), size(5, 60), fine(-3, 3);
  std::uniform_int_distribution<int> axis(0, 2), whole(-50, 50), kind(0, 3);
  int held = 0, refused = 0;
  for (int i = 0; i < 400; ++i) {
    KernelInputs was;
    for (std::size_t a = 0; a < 3; ++a) {
      was.observer.origin[a] = kind(rng) == 0 ? place(rng) : static_cast<float>(whole(rng));
      was.source.origin[a] = kind(rng) == 0 ? place(rng) : static_cast<float>(whole(rng));
      was.observer.size[a] = kind(rng) == 0 ? size(rng) : 3.0f * static_cast<float>(kind(rng) + 2);
      was.source.size[a] = kind(rng) == 0 ? size(rng) : 3.0f * static_cast<float>(kind(rng) + 2);
    }
    was.axis = axis(rng);
    was.overlap = 0.5f;
    // The same move of both boxes (whole or fractional nm), or of one only.
    KernelInputs now = was;
    const int k = kind(rng);
    for (std::size_t a = 0; a < 3; ++a) {
      const float d = k == 0 ? fine(rng) : static_cast<float>(whole(rng));
      now.observer.origin[a] += d;
      if (k != 3) now.source.origin[a] += d;
    }
    if (SameCellDifferences(was, now)) {
      ++held;
      EXPECT_TRUE(SameBits(Kernel(was), Kernel(now))) << "case " << i;
    } else {
      ++refused;
    }
  }
  EXPECT_GT(held, 50);
  EXPECT_GT(refused, 50);

  // Anything but the origins differing is never the same kernel.
  KernelInputs a;
  a.observer = {{0, 0, 0}, {40, 20, 5}};
  a.source = {{0, 30, 0}, {40, 20, 5}};
  a.overlap = 1;
  ASSERT_TRUE(SameCellDifferences(a, a));
  KernelInputs b = a;
  b.axis = 1;
  EXPECT_FALSE(SameCellDifferences(a, b));
  b = a;
  b.overlap = 0.75f;
  EXPECT_FALSE(SameCellDifferences(a, b));
  b = a;
  b.source.size[2] = 6;
  EXPECT_FALSE(SameCellDifferences(a, b));
}

// Three magnetic elements in one group; the next update's rebuilt entries.
class BuiltEntriesTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    AddGroup();
    AddElem(0, 6, 3, 3, kMagnetic, 0, 0, 0);
    AddElem(0, 3, 3, 3, kMagnetic, 10, 0, 0);
    AddElem(0, 3, 3, 3, kFixedMagnet, 0, 8, 0);
    GeometryChanged = -1;
    UpdateTables();
  }
  static long Rebuild() {
    const long before = TableCounts.interactionEntries;
    GeometryChanged = -1;
    UpdateTables();
    return TableCounts.interactionEntries - before;
  }
  // The tables of the design as it stands, built from scratch.
  static test::TableSnapshot FromScratch() {
    const ProbDefRec design = ProbDef;
    ForgetBuiltEntries();
    for (GroupRec& g : ProbDef.Groups) {
      for (ElemRec& e : g.Elements) e.Interactions.clear(), e.NumInteractions = 0;
    }
    GeometryChanged = -1;
    UpdateTables();
    const test::TableSnapshot s = test::TakeTableSnapshot();
    ProbDef = design;
    return s;
  }
};

TEST_F(BuiltEntriesTest, AListChangedBehindTheEngineIsNeverTrusted) {
  EXPECT_EQ(Rebuild(), 0);  // nothing moved: every entry kept
  // One coefficient changed (as by a file read or an edited copy): that
  // entry alone is computed again.
  El(0, 0).Interactions[2].Coef[5] += 1;
  EXPECT_EQ(Rebuild(), 1);
  EXPECT_EQ(test::TakeTableSnapshot(), FromScratch());

  // An element inserted in front: every list is made again.
  auto& elements = ProbDef.Groups[0].Elements;
  ElemRec front = elements[1];
  front.AbsY = -9;
  elements.insert(elements.begin(), front);
  ProbDef.Groups[0].NumElems = 4;
  RecalcGroupData();
  EXPECT_EQ(Rebuild(), 3 * 3);  // three Magnetic targets, three sources each
  EXPECT_EQ(test::TakeTableSnapshot(), FromScratch());
}

TEST_F(BuiltEntriesTest, EntriesOfTheOtherFaceKernelAreComputedAgain) {
  TableSpeed.kernel = FaceKernel::Scalar;
  EXPECT_EQ(Rebuild(), 2 * 2);
  EXPECT_EQ(Rebuild(), 0);
  TableSpeed = TableSpeedSettings{};
  EXPECT_EQ(Rebuild(), 2 * 2);
}

}  // namespace
}  // namespace qv
