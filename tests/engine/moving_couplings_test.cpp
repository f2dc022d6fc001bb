#include "engine/moving_couplings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/device_preprocess.h"
#include "engine/dynamic_solver.h"
#include "engine/effective_field.h"
#include "engine/elements.h"
#include "engine/llg_integrator.h"
#include "engine/table_update.h"
#include "engine_fixture.h"
#include "mixed_device.h"
#include "model/design.h"
#include "model/run_settings.h"

namespace qv {
namespace {

using test::AddElem;
using test::AddGroup;
using test::AddRelative;
using test::El;

void Dynamic(ElemRec& e, float damping = 0.02f) {
  e.Damping = damping;
  e.GyroRatio = 2;
}

// Every element of the mixed device (all magnet types, currents along
// every axis, an inert element): the Magnetic ones moving but one, two
// couplings between moving elements, one to a Soft Magnet, one to a
// partner outside the design and an inactive one; ignored and scaled
// components.
void MixedMoving() {
  test::MixedDevice();
  ForEachElement([](ElemRec& e) { Dynamic(e); });
  Dynamic(El(1, 3), 0);
  El(1, 3).GyroRatio = 0;  // a Magnetic element that does not move
  ElemRec& a = El(1, 0);
  a.XCouplings.resize(5);
  a.XCouplings[1] = NewXCoupling(1, 1);
  a.XCouplings[2] = NewXCoupling(1, 0);  // the Soft Magnet
  a.XCouplings[3] = NewXCoupling(0, 7);  // outside the design
  a.XCouplings[4] = NewXCoupling(2, 1);
  a.NumXC = 4;
  El(1, 1).XCouplings.resize(2);
  El(1, 1).XCouplings[1] = NewXCoupling(0, 1);
  El(1, 1).NumXC = 1;
  RecalcGroupData();
  for (int c = 1; c <= 4; ++c) a.XCouplings[static_cast<std::size_t>(c)].Field = 40.0f * c;
  a.XCouplings[1].Overlap = 0.7f;
  a.XCouplings[2].Overlap = 0.25f;
  a.XCouplings[4].Overlap = 0;  // inactive
  El(1, 1).XCouplings[1].Field = -25;
  El(1, 1).XCouplings[1].Overlap = 0.7f;
  El(1, 0).CondX = 1;
  El(1, 2).CondZ = 2;  // factor -1
  El(2, 1).CondY = 1;
}

// Films of 60 x 30 x 5 nm, 20 nm apart, rows x cols, with a Fixed Magnet
// and a Soft Magnet among them and an exchange chain along the first row.
void FilmArray(int rows, int cols) {
  AddGroup();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const int k = AddElem(0, 60, 30, 5, kMagnetic, 80.0f * c, 50.0f * r, 0);
      Dynamic(El(0, k));
    }
  }
  El(0, 3).MagnetType = kFixedMagnet;
  El(0, cols + 2).MagnetType = kSoftMagnet;
  for (int c = 0; c + 1 < cols; ++c) {
    ElemRec& e = El(0, c);
    e.XCouplings.resize(2);
    e.XCouplings[1] = NewXCoupling(static_cast<int16_t>(c + 1), 0);
    e.XCouplings[1].Field = 15;
    e.XCouplings[1].Overlap = 0.5f;
    e.NumXC = 1;
  }
}

// Elements stacked at one place.
void Stack(int count) {
  AddGroup();
  for (int k = 0; k < count; ++k) {
    AddElem(0, 40, 40 + static_cast<float>(k), 4, kMagnetic, 0, 0, 0);
    Dynamic(El(0, k));
  }
}

struct Device {
  std::string name;
  std::function<void()> make;
  // Changes the lists once they are built (a list as a file may hold it).
  std::function<void()> afterTables;
};

const std::vector<Device>& Devices() {
  static const std::vector<Device> devices = {
      {"mixed", MixedMoving, {}},
      {"array of 35", [] { FilmArray(5, 7); }, {}},
      {"stack of 20", [] { Stack(20); }, {}},
      {"lists with a source outside the design and a source twice", [] { FilmArray(3, 6); },
       [] {
         El(0, 0).Interactions[2].SrcGroup = 9;
         El(0, 5).Interactions[4] = El(0, 5).Interactions[1];
       }},
  };
  return devices;
}

std::mt19937 rng(7);

void Turn(ElemRec& e) {
  std::normal_distribution<float> n;
  const float x = n(rng), y = n(rng), z = n(rng);
  const float l = std::sqrt(x * x + y * y + z * z);
  e.Mx = x / l, e.My = y / l, e.Mz = z / l;
}

// The device built, its tables updated, every element turned, an applied
// field, the Soft Magnets' magnitudes.
void Prepare(const Device& d) {
  d.make();
  SetCalcMethod(kCalcDynamic);
  GeometryChanged = -1;
  UpdateTables();
  if (d.afterTables) d.afterTables();
  ForEachElement([](ElemRec& e) {
    if (e.MagnetType != kNonmagnetic) Turn(e);
    e.HApplX = 30, e.HApplY = -12, e.HApplZ = 5;
    e.AnisField = 50, e.AnisPolar = 80, e.AnisAzim = 10;
    if (e.MagnetType == kSoftMagnet) e.SoftMs = 320;
  });
  El(0, 0).PinField = 20, El(0, 0).PinPolar = 90, El(0, 0).PinAzim = 30;
}

// The bits of every field the assembly writes.
std::vector<uint32_t> Fields(const ElemRec& e) {
  const float v[] = {e.HIntX,  e.HIntY, e.HIntZ,  e.HPinX,  e.HPinY,  e.HPinZ,  e.HCurX,
                     e.HCurY,  e.HCurZ, e.HAnisX, e.HAnisY, e.HAnisZ, e.HExchX, e.HExchY,
                     e.HExchZ, e.HDemX, e.HDemY,  e.HDemZ,  e.HEffX,  e.HEffY,  e.HEffZ,
                     e.HSumX,  e.HSumY, e.HSumZ,  e.HEffAbs};
  std::vector<uint32_t> bits;
  for (float f : v) bits.push_back(std::bit_cast<uint32_t>(f));
  return bits;
}

std::vector<std::vector<uint32_t>> ElementByElement(const std::vector<MovingElement>& moving) {
  std::vector<std::vector<uint32_t>> fields;
  for (const MovingElement& m : moving) {
    AssembleDynamicField(*m.e);
    fields.push_back(Fields(*m.e));
  }
  return fields;
}

std::vector<std::vector<uint32_t>> Flat(MovingCouplings& c,
                                        const std::vector<MovingElement>& moving) {
  for (const MovingElement& m : moving)
    m.e->HIntX = m.e->HEffY = m.e->HExchZ = m.e->HCurX = 1234.5f;
  c.Assemble();
  std::vector<std::vector<uint32_t>> fields;
  for (const MovingElement& m : moving) fields.push_back(Fields(*m.e));
  return fields;
}

class MovingCouplingsTest : public test::EngineTest {};

// The flat assembly gives every bit of the element-by-element one, at the
// directions of the Refresh and at new directions of the moving elements
// (as in the stages of a step), whatever the device.
TEST_F(MovingCouplingsTest, FlatFieldIsTheElementByElementField) {
  for (const Device& d : Devices()) {
    SCOPED_TRACE(d.name);
    SetUp();
    Prepare(d);
    const std::vector<MovingElement> moving = MovingElements();
    ASSERT_GT(moving.size(), 2u);
    MovingCouplings c;
    c.Build(moving);
    c.Refresh();
    ASSERT_EQ(c.Size(), moving.size());
    for (int round = 0; round < 3; ++round) {
      if (round > 0) {
        for (const MovingElement& m : moving) Turn(*m.e);
      }
      const auto expected = ElementByElement(moving);
      const long long before = DynamicCounts.fieldEvaluations;
      const auto flat = Flat(c, moving);
      EXPECT_EQ(DynamicCounts.fieldEvaluations - before, static_cast<long long>(moving.size()));
      for (std::size_t i = 0; i < moving.size(); ++i) {
        EXPECT_EQ(flat[i], expected[i]) << "moving element " << i << ", round " << round;
      }
    }
    // The elements that do not move, changed between time steps, are read
    // again by Refresh.
    ForEachElement([](ElemRec& e) {
      if (e.MagnetType == kSoftMagnet || e.MagnetType == kFixedMagnet) Turn(e);
      if (e.MagnetType == kSoftMagnet) e.SoftMs = -75;
      e.Current = 3;
    });
    c.Refresh();
    const auto expected = ElementByElement(moving);
    EXPECT_EQ(Flat(c, moving), expected);
  }
}

// The blocks and the fixed field make the coupled field of the assembly:
// cond (HInt + HExch) = cond fixed + sum of block m_j, up to the 32-bit
// roundings of the assembly; a block is the field's change with its
// source's direction.
TEST_F(MovingCouplingsTest, BlocksAndFixedFieldAreTheLinearCoupledField) {
  for (const Device& d : Devices()) {
    SCOPED_TRACE(d.name);
    SetUp();
    Prepare(d);
    const std::vector<MovingElement> moving = MovingElements();
    MovingCouplings c;
    c.Build(moving);
    c.Refresh();
    c.Assemble();
    for (std::size_t i = 0; i < moving.size(); ++i) {
      const ElemRec& e = *moving[i].e;
      const double cond[3] = {ConditionFactor(e.CondX), ConditionFactor(e.CondY),
                              ConditionFactor(e.CondZ)};
      const double coupled[3] = {static_cast<double>(e.HIntX) + e.HExchX,
                                 static_cast<double>(e.HIntY) + e.HExchY,
                                 static_cast<double>(e.HIntZ) + e.HExchZ};
      double model[3], scale = 1;
      for (int r = 0; r < 3; ++r) model[r] = cond[r] * c.FixedField(i)[static_cast<std::size_t>(r)];
      std::size_t last = 0;
      bool first = true;
      for (const MovingCouplings::Source& s : c.SourcesOf(i)) {
        EXPECT_TRUE(first || s.j > last);
        first = false;
        last = s.j;
        const ElemRec& src = *moving[s.j].e;
        const double m[3] = {src.Mx, src.My, src.Mz};
        for (int r = 0; r < 3; ++r) {
          for (int k = 0; k < 3; ++k) {
            model[r] += s.block[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] * m[k];
            scale += std::fabs(s.block[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)]);
          }
        }
      }
      for (int r = 0; r < 3; ++r) {
        EXPECT_NEAR(model[r], cond[r] * coupled[r], 1e-5 * scale)
            << "element " << i << " row " << r;
      }
    }
    // The block by finite change: turning one source changes the field of
    // its targets by the block times the change.
    const std::size_t j = moving.size() / 2;
    std::vector<std::array<double, 3>> before;
    for (const MovingElement& m : moving) before.push_back({m.e->HEffX, m.e->HEffY, m.e->HEffZ});
    ElemRec& src = *moving[j].e;
    const double dm[3] = {0.1, -0.2, 0.05};
    src.Mx = static_cast<float>(src.Mx + dm[0]);
    src.My = static_cast<float>(src.My + dm[1]);
    src.Mz = static_cast<float>(src.Mz + dm[2]);
    c.Assemble();
    for (std::size_t i = 0; i < moving.size(); ++i) {
      if (i == j) continue;
      double change[3] = {0, 0, 0}, scale = 1;
      for (const MovingCouplings::Source& s : c.SourcesOf(i)) {
        if (s.j != j) continue;
        for (int r = 0; r < 3; ++r) {
          for (int k = 0; k < 3; ++k) {
            change[r] += s.block[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] * dm[k];
          }
        }
      }
      const ElemRec& e = *moving[i].e;
      const double now[3] = {e.HEffX, e.HEffY, e.HEffZ};
      for (int r = 0; r < 3; ++r) {
        scale += std::fabs(before[i][static_cast<std::size_t>(r)]);
        EXPECT_NEAR(now[r] - before[i][static_cast<std::size_t>(r)], change[r], 1e-5 * scale)
            << "element " << i;
      }
    }
  }
}

// The arrays stand for the tables they were built from: a table update
// that changes nothing keeps them; a motion, an edit of a coupling, of Ms,
// of a condition flag or of the moving set asks for a new build, after
// which the flat field is again the element-by-element one.
TEST_F(MovingCouplingsTest, RebuiltAfterTheTablesOrTheMovingElementsChange) {
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"motion of one element",
       [] {
         El(0, 4).AbsX += 7;
         GeometryChanged = -1;
       }},
      {"motion of the whole device",
       [] {
         ForEachElement([](ElemRec& e) { e.AbsY += 3; });
         GeometryChanged = -1;
       }},
      {"a coupling's field", [] { El(0, 1).XCouplings[1].Field = 22; }},
      {"a coupling's overlap", [] { El(0, 1).XCouplings[1].Overlap = 0.9f; }},
      {"Ms of a moving element", [] { El(0, 2).Ms = 500; }},
      {"an ignored component", [] { El(0, 2).CondY = 1; }},
      {"an element that stops moving", [] { El(0, 6).Damping = 0, El(0, 6).GyroRatio = 0; }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    SetUp();
    Prepare(Devices()[1]);
    std::vector<MovingElement> moving = MovingElements();
    MovingCouplings c;
    c.Build(moving);
    EXPECT_TRUE(c.Matches(moving));
    UpdateTables();  // nothing changed
    EXPECT_TRUE(c.Matches(moving));
    change();
    UpdateTables();
    moving = MovingElements();
    EXPECT_FALSE(c.Matches(moving));
    c.Build(moving);
    EXPECT_TRUE(c.Matches(moving));
    c.Refresh();
    const auto expected = ElementByElement(moving);
    EXPECT_EQ(Flat(c, moving), expected);
  }
}

// The integrator's stages assemble from the arrays, built at the first
// Begin and again after a table update that moved an element.
TEST_F(MovingCouplingsTest, IntegratorBuildsTheArraysForItsElements) {
  Prepare(Devices()[1]);
  LlgIntegrator integ;
  integ.Begin(MovingElements());
  EXPECT_EQ(integ.Couplings().Size(), integ.Moving().size());
  EXPECT_TRUE(integ.Couplings().Matches(integ.Moving()));
  El(0, 4).AbsX += 7;
  GeometryChanged = -1;
  UpdateTables();
  EXPECT_FALSE(integ.Couplings().Matches(MovingElements()));
  integ.Begin(MovingElements());
  EXPECT_TRUE(integ.Couplings().Matches(integ.Moving()));
}

}  // namespace
}  // namespace qv
