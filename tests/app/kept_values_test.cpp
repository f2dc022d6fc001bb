// The coded values the design reader keeps beyond their usual codes, each
// read one way by every part of the program that uses it: the engine, the
// device drawing, the report, the editors, the dialogs and the replay all
// take it as the code its reading beside the field gives
// (model/design.h, model/element.h), and an unchanged OK of the window
// that shows it writes the stored value back unchanged.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "editors/editor_state.h"
#include "editors/element_session.h"
#include "editors/group_session.h"
#include "engine/device_preprocess.h"
#include "engine/effective_field.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/group_report.h"
#include "run/calc_preferences.h"
#include "run/replay.h"
#include "run/run_hooks.h"
#include "support/clean_program.h"
#include "support/fake_host.h"
#include "support/recording_canvas.h"
#include "view/device_drawing.h"
#include "view/view_state.h"

namespace qv {
namespace {

GroupRec& G() { return ProbDef.Groups[0]; }
ElemRec& E(int i) { return G().Elements[static_cast<std::size_t>(i)]; }

// One group of two elements of different sizes, the second offset in x, y
// and z, each carrying the common current, with an exchange and a GMR
// coupling of the first to the second.
void TwoElementDesign() {
  GroupRec g;
  NewGroup(g);
  g.Title = "G";
  g.CommonCurrent = 2;
  g.Elements.clear();
  for (int i = 0; i < 2; ++i) {
    ElemRec e = NewElement(g);
    e.Name = i == 0 ? "a" : "b";
    e.Length = i == 0 ? 100.0f : 60.0f, e.Width = i == 0 ? 50.0f : 30.0f,
    e.Thickness = i == 0 ? 10.0f : 4.0f;
    e.RelX = 20.0f * i, e.RelY = -10.0f * i, e.RelZ = 3.0f * i;
    e.IsNew = 0;
    e.Mx = 1, e.My = 0, e.Mz = 0;
    e.CurCommon = -1, e.CurIndependent = 0, e.Current = 2;
    e.Resistivity = 10.0f + 5.0f * i;
    g.Elements.push_back(e);
  }
  g.NumElems = 2;
  ElemRec& a = g.Elements[0];
  OneBasedResize(a.XCouplings, 1);
  a.XCouplings[1] = NewXCoupling(1, 0);
  a.XCouplings[1].Field = 50;
  a.NumXC = 1;
  OneBasedResize(a.GCouplings, 1);
  a.GCouplings[1] = NewGCoupling(1, 0);
  a.NumGC = 1;
  a.MagnetType = kSoftMagnet;
  a.Permeability = 50;
  AppendGroup(ProbDef, g);
  PlaceElements();
}

std::string Text(std::initializer_list<double> values) {
  std::ostringstream s;
  for (double v : values) s << v << ' ';
  return s.str();
}

std::string DrawingText() {
  test::RecordingCanvas pic;
  DrawDevice(pic, kViewFront, 0);
  std::ostringstream s;
  for (const test::Primitive& p : pic.prims)
    s << p.kind << ' ' << p.x1 << ' ' << p.y1 << ' ' << p.x2 << ' ' << p.y2 << ';';
  return s.str();
}

// The element editor opened on element 0 of group 0 (Edit mode), as the
// problem window's Edit and the group editor's Edit open it.
void OpenElementEditor() {
  EditGroup = G();
  CurGroup = 0;
  GroupEditMode = kGroupEditEdit;
  OpenGroupSession(kGroupEditEdit, 0, "G", "G");
  SelectLayer(0);
  EditingElement = -1;
  OpenElementSession();
}

// The element editor opened and both editors' OK with nothing changed.
void UnchangedEditorOK() {
  OpenElementEditor();
  ASSERT_FALSE(ElementOK());
  ASSERT_TRUE(GroupOK());
}

// The field's code as each user reads it: by the behaviour it produces,
// compared with that of each usual code, or by what its window shows.
struct User {
  const char* name;
  std::function<int(int16_t)> reads;
};

struct Case {
  const char* field;
  std::function<int16_t&()> value;
  std::vector<int16_t> codes;           // the usual codes
  std::vector<int16_t> odd;             // kept values beyond them
  std::function<int(int16_t)> reading;  // the one reading beside the field
  std::vector<User> users;
  std::function<void()> unchangedOk;  // the OK of the window showing it
};

// The usual code whose `behaviour` equals that of the value (-1: none).
int SameAs(const Case& c, int16_t value, const std::function<std::string()>& behaviour) {
  int16_t& v = c.value();
  const int16_t kept = v;
  v = value;
  const std::string seen = behaviour();
  int found = -1;
  for (int16_t code : c.codes) {
    v = code;
    if (behaviour() == seen) found = found == -1 ? code : -2;  // -2: not told apart
  }
  v = kept;
  return found;
}

class KeptValues : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetProgram();
    ResetEditorState();
    ResetReplay();
    GroupEdit = GroupSession{};
    ElemEdit = ElementSession{};
    EditorHooks = EditorWindowHooks{};
    ResetViewState();
    ViewWin.WinLeft = ViewWin.FullWinLeft = -400, ViewWin.WinRight = ViewWin.FullWinRight = 400;
    ViewWin.WinTop = ViewWin.FullWinTop = 0, ViewWin.WinBottom = ViewWin.FullWinBottom = 600;
    Checks.CurrentFlag = true;
    TwoElementDesign();
  }
  void TearDown() override {
    GroupEdit = GroupSession{};
    ElemEdit = ElementSession{};
    RunUi.DrawDevice = nullptr;
    ResetReplay();
  }
  test::FakeHost host;
};

TEST_F(KeptValues, EachIsReadOneWayByEveryUserAndKeptByAnUnchangedOK) {
  std::vector<Case> cases;
  cases.reserve(8);  // the users below refer to their case: no reallocation
  // Element editor readings, by the option or plane it shows.
  auto shownPerm = [](int16_t) {
    OpenElementEditor();
    const int shown = ElemEdit.form.permOption;
    ElementCancel();
    GroupCancel();
    return shown;
  };
  auto shownPlane = [](CouplingFrame ElementSession::*frame) {
    return [frame](int16_t) {
      OpenElementEditor();
      const int shown = (ElemEdit.*frame).plane;
      ElementCancel();
      GroupCancel();
      return shown;
    };
  };
  cases.push_back({"permeability mode",
                   []() -> int16_t& { return E(0).PermMode; },
                   {0, 1, 2},
                   {5, -1, 3},
                   [](int16_t v) { return static_cast<int>(PermModeOf(v)); },
                   {},
                   UnchangedEditorOK});
  cases.back().users = {{"soft-magnet response",
                         [&c = cases.back()](int16_t v) {
                           return SameAs(c, v, [] {
                             ElemRec e = E(0);
                             UpdatePermMag(10.0f, 0.0f, 5.0f, e);
                             return Text({e.Mx, e.My, e.Mz, e.SoftMs});
                           });
                         }},
                        {"element editor", shownPerm}};

  for (bool exchange : {true, false}) {
    cases.push_back({exchange ? "exchange plane" : "GMR plane",
                     [exchange]() -> int16_t& {
                       return exchange ? E(0).XCouplings[1].Plane : E(0).GCouplings[1].Plane;
                     },
                     {0, 1, 2},
                     {-1, 3, 7},
                     [](int16_t v) { return static_cast<int>(CouplingPlaneOf(v)); },
                     {},
                     UnchangedEditorOK});
    Case& c = cases.back();
    c.users = {
        {"coupling factor",
         [&c, exchange](int16_t v) {
           return SameAs(c, v, [exchange] {
             // Overlaps 0.6, 0.5 and 0.3 of the first element's x, y
             // and z edges: a different cover in each plane.
             E(0).AbsX = E(0).AbsY = E(0).AbsZ = 0;
             E(1).AbsX = 20, E(1).Width = 25, E(1).AbsY = 10, E(1).Thickness = 3, E(1).AbsZ = 2;
             if (exchange) {
               XCouplingRec x = E(0).XCouplings[1];
               CalcXCOverlap(E(0), x);
               return Text({x.Overlap});
             }
             GCouplingRec gc = E(0).GCouplings[1];
             CalcGCFactor(E(0), gc);
             return Text({gc.Factor});
           });
         }},
        {"group report",
         [&c](int16_t v) {
           return SameAs(c, v, [] { return CalcReportText(G(), kReportField, CGSUnits, false); });
         }},
        {"element editor", shownPlane(exchange ? &ElementSession::x : &ElementSession::g)}};
  }

  cases.push_back({"circuit type",
                   []() -> int16_t& { return G().CircuitType; },
                   {0, 1},
                   {2, -1},
                   [](int16_t v) { return IsSerialCircuit(v) ? 1 : 0; },
                   {},
                   [] { ASSERT_TRUE(GroupOK()); }});
  {
    Case& c = cases.back();
    c.users = {{"current shares",
                [&c](int16_t v) {
                  return SameAs(c, v, [] {
                    GroupRec g = G();
                    CalcGrpCurrentShares(g);
                    return Text({g.Elements[0].CurShare, g.Elements[1].CurShare});
                  });
                }},
               {"circuit drawing", [&c](int16_t v) { return SameAs(c, v, DrawingText); }}};
    // The group editor's OK, opened on the group and left unchanged.
    c.unchangedOk = [] {
      EditGroup = G();
      CurGroup = 0;
      GroupEditMode = kGroupEditEdit;
      OpenGroupSession(kGroupEditEdit, 0, "G", "G");
      ASSERT_TRUE(GroupOK());
    };
  }

  // The ignore flag: read as ignored (1) or not (0); a flag beyond them
  // scales the component, which is not ignoring it.
  cases.push_back({"ignore flag",
                   []() -> int16_t& { return E(0).CondX; },
                   {0, 1},
                   {2, -1},
                   [](int16_t v) { return ComponentIgnored(v) ? 1 : 0; },
                   {},
                   nullptr});
  {
    Case& c = cases.back();
    c.users = {{"summed field",
                [](int16_t v) {
                  ElemRec e = E(0);
                  e.CondX = v;
                  e.HApplX = 40;
                  CalcEffectiveField(e);
                  return e.HSumX == 0.0f ? 1 : 0;
                }},
               {"calculation preferences", [](int16_t v) {
                  E(0).CondX = v;
                  CalcPrefsForm f = LoadCalcPreferences();
                  CalcPrefsGroup_Click(f, 0);
                  return f.IgnoreX ? 1 : 0;
                }}};
    c.unchangedOk = [] {
      CalcPrefsForm f = LoadCalcPreferences();
      CalcPrefsGroup_Click(f, 0);
      ASSERT_FALSE(AcceptCalcPreferences(f));
    };
  }

  // The replay mode: a forward press of a three-frame recording shows one
  // frame (Manual), two (Auto) or goes on to and fro (AutoRepeat, ended
  // after five frames); the mode button's caption and its cycle.
  cases.push_back({"replay mode",
                   []() -> int16_t& { return ProbDef.AutoManMode; },
                   {0, 1, 2},
                   {7, -3},
                   [](int16_t v) { return static_cast<int>(ReplayModeOf(v)); },
                   {},
                   nullptr});
  {
    Case& c = cases.back();
    auto play = [] {
      OneBasedResize(ProbDef.FrameFields, 3);
      FrameFirst = ReplayFrame = 1, FrameLast = FrameCount = 3;
      ReplayInit = 0, ReplayMode = 0;
      ResetReplay();
      int shown = 0;
      RunUi.DrawDevice = [&shown] {
        if (++shown == 5) ReplayCancel = 1;
      };
      frmMain::SScmdFowardPlay_Click();
      RunUi.DrawDevice = nullptr;
      return Text({static_cast<double>(shown)});
    };
    c.users = {{"replay", [&c, play](int16_t v) { return SameAs(c, v, play); }},
               {"mode caption",
                [&c](int16_t v) {
                  return SameAs(c, v,
                                [] { return std::string(AutoManCaption(ProbDef.AutoManMode)); });
                }},
               {"mode cycle", [&c](int16_t v) {
                  return SameAs(c, v, [] {
                    const int16_t before = ProbDef.AutoManMode;
                    frmMain::SScmdAutoMan_Click();
                    const int16_t after = ProbDef.AutoManMode;
                    ProbDef.AutoManMode = before;
                    return Text({static_cast<double>(after)});
                  });
                }}};
    c.unchangedOk = [play] { play(); };  // playing leaves the mode as it is
  }

  for (const Case& c : cases) {
    std::vector<int16_t> values = c.codes;
    values.insert(values.end(), c.odd.begin(), c.odd.end());
    for (int16_t v : values) {
      for (const User& u : c.users) {
        c.value() = v;  // stored, as a design read from a file holds it
        EXPECT_EQ(u.reads(v), c.reading(v)) << c.field << " " << v << ": " << u.name;
      }
    }
    for (int16_t v : c.odd) {
      c.value() = v;
      if (c.unchangedOk) c.unchangedOk();
      EXPECT_EQ(c.value(), v) << c.field << ": unchanged OK";
      c.value() = c.codes[0];
    }
  }
}

}  // namespace
}  // namespace qv
