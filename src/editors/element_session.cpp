#include "editors/element_session.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "editors/dyn_prop_dialog.h"
#include "editors/editor_state.h"
#include "editors/group_session.h"
#include "editors/renumbering.h"
#include "engine/device_preprocess.h"
#include "model/angles.h"
#include "model/model_ops.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/value_limits.h"
#include "ui/host.h"

namespace qv {

ElementSession ElemEdit;

namespace {

using B = ElemBox;

// A float in a format picture, from its shortest decimal.
std::string P(float v, const char* picture) { return FormatPicture(v, picture); }

// The boxes that show no field of a new element: the coupling boxes, which
// show the shown coupling's field or ratio once the element has couplings.
const std::pair<B, const char*> kCouplingStartTexts[] = {
    {B::UpperField, "0.0"},
    {B::GMRUpper, "100.0"},
};

// The form of a new element: the values of `e` (ElementStartValues()), each
// box in the short format a new element shows ("1000.0", "90"), fields in
// the units of the session.
ElementForm StartForm(const ElemRec& e, int16_t units) {
  ElementForm f;
  f[B::Length] = P(e.Length, "######0.0#");
  f[B::GWidth] = P(e.Width, "######0.0#");
  f[B::Thickness] = P(e.Thickness, "######0.0#");
  f[B::x] = P(e.RelX, "#0.0#");
  f[B::y] = P(e.RelY, "#0.0#");
  f[B::z] = P(e.RelZ, "#0.0#");
  f[B::Magnetization] = P(e.Ms, "#0.0#");
  f[B::Resistivity] = P(e.Resistivity, "#0.0#");
  f[B::UOrientation] = P(e.AnisAzim, "#0.0#");
  f[B::AzimuthalCoord] = P(e.AnisPolar, "#0.0#");
  f[B::UMagnitude] = P(OeToDisplay(e.AnisField, units), "#0.0#");
  f[B::POrientation] = P(e.PinAzim, "#0.0#");
  f[B::txtPinPolar] = NumberText(e.PinPolar);
  f[B::PMagnitude] = P(OeToDisplay(e.PinField, units), "#0.0#");
  f[B::CurrentField] = P(e.Current, "#0.0#");
  f[B::txtPerm] = NumberText(e.Permeability);
  f[B::txtAmrRatio] = P(e.AmrRatio, "#0.0#");
  f[B::txtMagAzim] = NumberText(e.MagAzim);
  f[B::txtMagPolar] = NumberText(e.MagPolar);
  for (const auto& [box, text] : kCouplingStartTexts) f[box] = std::string_view(text);
  f.material = e.Material.Trimmed();
  f.gmrEnabled = e.GmrEnabled == -1;
  f.independent = e.CurIndependent != 0;
  f.curAxis = e.CurAxis;
  f.permOption = PermModeOf(e.PermMode);
  return f;
}

float Lenient(B b) { return LenientReadingFloat(ElemEdit.form[b]); }
float Strict(B b) { return StrictReadingFloat(ElemEdit.form[b]).value_or(0.0f); }

// Whether box b's text reads, by the box's reading, as the text the load
// of the element put there.
bool ReadsAsLoaded(B b, bool strict) {
  const std::string& now = ElemEdit.form[b];
  const std::string& then = ElemEdit.loaded[b];
  if (now == then) return true;
  if (strict) {
    const std::optional<float> a = StrictReadingFloat(now), c = StrictReadingFloat(then);
    return a && c && *a == *c;
  }
  return LenientReadingFloat(now) == LenientReadingFloat(then);
}

// Display factor f and entry factor K of the session's unit system.
float ShowOe(float oe) { return OeToDisplay(oe, ElemEdit.units); }
float StoreOe(float shown) { return DisplayToOe(shown, ElemEdit.units); }

template <class Rec>
struct Kind {
  std::vector<Rec>* list;
  int16_t* count;
  CouplingFrame* frame;
  B valueBox;
};

Kind<XCouplingRec> XKind() {
  return {&EditXCouplings, &ElemEdit.pnumECE, &ElemEdit.x, B::UpperField};
}
Kind<GCouplingRec> GKind() {
  return {&EditGCouplings, &ElemEdit.pnumGCE, &ElemEdit.g, B::GMRUpper};
}

std::string ValueText(const XCouplingRec& c) { return NumberText(ShowOe(c.Field)); }
std::string ValueText(const GCouplingRec& c) { return NumberText(c.Ratio); }

template <class Rec>
bool HotValid(const Kind<Rec>& k) {
  return k.frame->hot >= 1 && k.frame->hot <= *k.count && k.frame->hot <= OneBasedCount(*k.list);
}

template <class Rec>
void Show(const Kind<Rec>& k, int n) {
  if (n < 1 || n > *k.count || n > OneBasedCount(*k.list)) return;
  k.frame->hot = n;
  const Rec& c = (*k.list)[static_cast<std::size_t>(n)];
  k.frame->plane = CouplingPlaneOf(c.Plane);
  ElemEdit.form[k.valueBox] = ValueText(c);
  ElemEdit.taken[static_cast<std::size_t>(k.valueBox)] = ElemEdit.form[k.valueBox];
}

// The element's couplings into the working list and the frame.
template <class Rec>
void LoadCouplings(const Kind<Rec>& k, const std::vector<Rec>& src, int16_t srcCount) {
  const int16_t n = static_cast<int16_t>(OneBasedHeld(srcCount, src));
  *k.count = n;
  k.frame->names.clear();
  k.frame->enabled = false;
  k.frame->hot = 0;
  if (n <= 0) return;
  k.frame->enabled = true;
  k.list->assign(src.begin(), src.begin() + n + 1);
  for (int i = 1; i <= n; ++i)
    k.frame->names.push_back(
        CouplingPartnerName(EditGroup, (*k.list)[static_cast<std::size_t>(i)].PartnerElem));
  Show(k, 1);
}

template <class Rec>
void Define(const Kind<Rec>& k, int16_t picked, Rec rec) {
  if (picked < 0) return;
  const int n = *k.count + 1;
  OneBasedResize(*k.list, n);
  (*k.list)[static_cast<std::size_t>(n)] = rec;
  k.frame->names.push_back(CouplingPartnerName(EditGroup, picked));
  *k.count = static_cast<int16_t>(n);
  Show(k, n);
  k.frame->enabled = true;
}

template <class Rec>
void Delete(const Kind<Rec>& k) {
  if (k.frame->names.empty()) {
    host().MsgBox("No group element to delete!", "", MsgIcon::Exclamation, MsgButtons::Ok);
    return;
  }
  if (!host().AskYesNo("Proceed with deletion?", "Warning!")) return;
  const int p = *k.count;
  const int i = std::clamp(k.frame->hot - 1, 0, p - 1);
  const int b = i > 0 ? i : 1;
  if (i + 1 < static_cast<int>(k.list->size())) k.list->erase(k.list->begin() + i + 1);
  *k.count = static_cast<int16_t>(p - 1);
  if (p == 1) {
    k.frame->names.clear();
    k.frame->enabled = false;
    k.frame->hot = 0;
    return;
  }
  OneBasedResize(*k.list, p - 1);
  if (i < static_cast<int>(k.frame->names.size())) k.frame->names.erase(k.frame->names.begin() + i);
  Show(k, b);
}

template <class Rec>
void StoreCouplings(const Kind<Rec>& k, std::vector<Rec>& dst, int16_t& dstCount) {
  dstCount = *k.count;
  if (*k.count > 0) dst.assign(k.list->begin(), k.list->begin() + *k.count + 1);
}

void CloseSession() {
  ElemEdit.open = false;
  ElementEditorOpen = 0;
  LayerBox_GotFocus();  // the group editor's list takes the focus
}

std::string& Taken(B b) { return ElemEdit.taken[static_cast<std::size_t>(b)]; }

// A refused text: its message, a beep unless `quiet`, and the box back at
// the text it took.
LeaveOutcome Refuse(B box, const std::string& said, bool quiet = false) {
  ShowEntryRefusal(said);
  if (!quiet) host().Beep();
  std::string& text = ElemEdit.form[box];
  text = Taken(box);
  return LeaveOutcome{text, !quiet, true};
}

// Whether a stored element equals the element before the store in every
// field but the field-projection direction, which the store resets for the
// engine to compute again.
bool SameButFieldProjection(const ElemRec& after, const ElemRec& before) {
  ElemRec probe = after;
  probe.HDir1 = before.HDir1;
  probe.HDir2 = before.HDir2;
  probe.HDir3 = before.HDir3;
  probe.PrevHDir1 = before.PrevHDir1;
  probe.PrevHDir2 = before.PrevHDir2;
  probe.PrevHDir3 = before.PrevHDir3;
  return probe == before;
}

}  // namespace

ElemMode CurrentElemMode() {
  if (AddingElement == -1) return ElemMode::Add;
  if (InsertingElement == -1) return ElemMode::Insert;
  if (EditingElement == -1) return ElemMode::Edit;
  return ElemMode::None;
}

CouplingFrame& Frame(char kind) { return kind == 'x' ? ElemEdit.x : ElemEdit.g; }

void OpenElementSession() {
  ElementSession s;
  const ElemRec start = ElementStartValues();
  s.open = true;
  s.units = CGSUnits;
  s.form = StartForm(start, s.units);
  s.partnerGroup = GroupEdit.target;
  s.dynamicPropsEnabled = DynamicPropertiesEnabled();
  ElemEdit = s;
  OverlapCancelled = 0;
  ElementEditorOpen = 1;
  SelectMagnetType(start.MagnetType);
  OneBasedResize(EditXCouplings, 1);
  OneBasedResize(EditGCouplings, 1);
  LoadInfo();
}

void LoadInfo() {
  // Every mode starts from a new element's values; edit and clone then
  // show the element's own.
  const ElemRec start = ElementStartValues();
  ElemEdit.pnumECE = ElemEdit.pnumGCE = 0;
  ElemEdit.hemisphere = start.Hemisphere;
  ElemEdit.pbkLen = start.PrevLength;
  ElemEdit.pbkWidth = start.PrevWidth;
  ElemEdit.pbkThick = start.PrevThickness;
  ArrowColor = start.ArrowColor;
  ArrowDensity = start.ArrowDensity;
  ElemEdit.newElemNumber = static_cast<int16_t>(EditGroup.NumElems + 1);
  ElemEdit.recordToEdit = static_cast<int16_t>(GroupEdit.selected);
  const int count = static_cast<int>(GroupEdit.layerBox.size());
  const int sel = GroupEdit.selected;
  if (EditingElement == -1 && count >= 2) {
    if (sel + 1 <= count - 1) ElemEdit.nextEnabled = true;
    if (sel > 0) ElemEdit.prevEnabled = true;
  }
  if (AddingElement != -1 && InsertingElement != -1) {
    FillElemForm();
    ElemEdit.loaded = ElemEdit.form;
    ElemEdit.taken = ElemEdit.form.box;
    return;
  }
  // Add and insert (a clone too) take the next outline colour, once per
  // element the editor opens.
  const ElemRec fresh = NewElement(EditGroup);
  ElemEdit.form[B::LayerName] = fresh.Name.Trimmed();
  OutlineColor = fresh.OutlineColor;
  ElemEdit.form.curAxis = fresh.CurAxis;
  ElemEdit.gyroRatio = fresh.GyroRatio;
  ElemEdit.damping = fresh.Damping;
  if (CloneElementPending != 0) {
    FillElemForm();
    CloneElementPending = 0;
    if (const ElemRec* src = ElemAt(EditGroup, ElemEdit.recordToEdit))
      ElemEdit.form[B::LayerName] = "Copy of " + src->Name.Trimmed();
  }
  ElemEdit.taken = ElemEdit.form.box;
}

void FillElemForm() {
  ElemRec* shown = ElemAt(EditGroup, ElemEdit.recordToEdit);
  if (!shown) return;
  ElemRec& e = *shown;
  ElementForm& f = ElemEdit.form;
  // The name and the material are shown without the blanks that pad them
  // to their fixed lengths (the store pads them again), so the boxes show
  // the text and typing at its end adds to it.
  f[B::LayerName] = e.Name.Trimmed();
  f[B::Length] = P(e.Length, "######0.0#");
  f[B::GWidth] = P(e.Width, "######0.0#");
  f[B::Thickness] = P(e.Thickness, "######0.0#");
  f[B::UpperField] = P(e.UpperField, "#0.0#");
  f[B::x] = P(e.RelX, "#0.0#");
  f[B::y] = P(e.RelY, "#0.0#");
  f[B::z] = P(e.RelZ, "#0.0#");
  f[B::Magnetization] = P(e.Ms, "##0.00#");
  f[B::Resistivity] = P(e.Resistivity, "#0.0#");
  f[B::UOrientation] = P(e.AnisAzim, "#0.0#");
  f[B::AzimuthalCoord] = P(e.AnisPolar, "#0.0#");
  f[B::UMagnitude] = P(ShowOe(e.AnisField), "#0.00#");
  f[B::POrientation] = P(e.PinAzim, "#0.0#");
  f[B::PMagnitude] = P(ShowOe(e.PinField), "#0.00#");
  f.gmrEnabled = e.GmrEnabled == -1;
  f.material = e.Material.Trimmed();
  OutlineColor = e.OutlineColor;
  ArrowColor = e.ArrowColor;
  ArrowDensity = e.ArrowDensity;
  f.independent = e.CurIndependent != 0;
  f.curAxis = e.CurAxis;
  f[B::CurrentField] = P(e.Current, "#0.0#");
  f[B::GMRUpper] = P(e.GmrRatioOld, "#0.0#");
  ElemEdit.damping = e.Damping;
  ElemEdit.gyroRatio = e.GyroRatio;
  f[B::txtAmrRatio] = NumberText(e.AmrRatio);
  ElemEdit.pbkLen = e.PrevLength;
  ElemEdit.pbkWidth = e.PrevWidth;
  ElemEdit.pbkThick = e.PrevThickness;
  float magnitude = 0;
  MagToAngles(e.Mx, e.My, e.Mz, e.MagAzim, e.MagPolar, magnitude);
  f[B::txtMagAzim] = P(e.MagAzim, "#0.0#");
  f[B::txtMagPolar] = P(e.MagPolar, "#0.0#");
  f[B::txtPinPolar] = P(e.PinPolar, "#0.0#");
  SelectMagnetType(e.MagnetType);
  ElemEdit.hemisphere = e.Hemisphere;
  LoadCouplings(XKind(), e.XCouplings, e.NumXC);
  LoadCouplings(GKind(), e.GCouplings, e.NumGC);
  f[B::txtPerm] = NumberText(e.Permeability);
  SelectPermOption(PermModeOf(e.PermMode));
}

void SelectMaterial(const std::string& material) {
  ElemEdit.form.material = material;
  if (auto p = PresetOf(material)) {
    ElemEdit.form[B::Magnetization] = Taken(B::Magnetization) = p->magnetization;
    ElemEdit.form[B::Resistivity] = Taken(B::Resistivity) = p->resistivity;
    SelectMagnetType(p->magnetType);
    ElemEdit.form.gmrEnabled = p->gmrEnabled;
  }
}

void SelectMagnetType(int16_t type) {
  ElemEdit.form.magnetType = std::clamp<int16_t>(type, 0, 3);
  const MagControls c = MagnetTypeReaction(ElemEdit.form.magnetType);
  ElemEdit.form.magOn = c.magnetic;
  ElemEdit.form.permValueOn = c.permValue;
}

void SelectPermOption(int16_t option) {
  ElemEdit.form.permOption = std::clamp<int16_t>(option, 0, 2);
  ElemEdit.form.permValueOn = PermValueEnabled(ElemEdit.form.permOption);
}

void SelectCurrentMode(bool independent) { ElemEdit.form.independent = independent; }

LeaveOutcome LeaveElemBox(ElemBox box) {
  std::string& text = ElemEdit.form[box];
  // The text it took before (the element's own value from a design file
  // too, which a typed one may not match) stands as it is.
  if (text == Taken(box)) return LeaveOutcome{text, false, false};
  // A lone "-" is left without a beep, as a box holds it.
  if (const auto refusal = ElemBoxRefusal(box, text, ElemEdit.units))
    return Refuse(box, *refusal, text == "-");
  if (box == B::UpperField || box == B::GMRUpper) {
    // The shown coupling's field or ratio; a text that reads as the
    // coupling's value shown keeps the value (an exchange field shown in
    // kA/m is not rounded through the unit factor).
    const bool isX = box == B::UpperField;
    CouplingFrame& fr = isX ? ElemEdit.x : ElemEdit.g;
    const int16_t count = isX ? ElemEdit.pnumECE : ElemEdit.pnumGCE;
    const std::optional<float> v = StrictReadingFloat(text);
    if (fr.enabled && fr.hot >= 1 && fr.hot <= count && v) {
      if (isX && fr.hot <= OneBasedCount(EditXCouplings)) {
        XCouplingRec& c = EditXCouplings[static_cast<std::size_t>(fr.hot)];
        if (StrictReadingFloat(ValueText(c)) != v) c.Field = StoreOe(*v);
      }
      if (!isX && fr.hot <= OneBasedCount(EditGCouplings)) {
        GCouplingRec& c = EditGCouplings[static_cast<std::size_t>(fr.hot)];
        if (StrictReadingFloat(ValueText(c)) != v) c.Ratio = *v;
      }
    }
    Taken(box) = text;
    return LeaveOutcome{text, false, false};
  }
  const LeaveOutcome out = LeaveBox(box, text);
  text = Taken(box) = out.text;
  return out;
}

std::optional<ElemBox> FirstBadBox() {
  const ElementForm& f = ElemEdit.form;
  static const B kOrder[] = {B::txtAmrRatio, B::Magnetization, B::Resistivity, B::txtPerm,
                             B::Length, B::GWidth, B::Thickness, B::x, B::y, B::z, B::txtMagAzim,
                             B::txtMagPolar, B::UOrientation, B::AzimuthalCoord, B::UMagnitude,
                             B::POrientation, B::txtPinPolar, B::PMagnitude, B::CurrentField,
                             // The shown coupling's field and ratio are
                             // committed on leaving their box; a text left
                             // there that is not a number would be lost.
                             B::UpperField, B::GMRUpper};
  for (B b : kOrder) {
    if ((b == B::UpperField && !ElemEdit.x.enabled) || (b == B::GMRUpper && !ElemEdit.g.enabled))
      continue;
    if (f[b] != Taken(b) && ElemBoxRefusal(b, f[b], ElemEdit.units)) return b;
  }
  return std::nullopt;
}

std::optional<ElemBox> AcceptInfo() {
  if (auto bad = FirstBadBox()) {
    if (auto refusal = ElemBoxRefusal(*bad, ElemEdit.form[*bad], ElemEdit.units))
      Refuse(*bad, *refusal);
    return bad;
  }
  const ElementForm& f = ElemEdit.form;
  GroupEdit.okEnabled = true;
  const std::string name = f[B::LayerName];
  float prevMs = 0;
  bool placedNew = false, editing = false;
  switch (CurrentElemMode()) {
    case ElemMode::Add: {
      ElemEdit.recordToEdit = static_cast<int16_t>(ElemEdit.newElemNumber - 1);
      const auto idx = static_cast<std::size_t>(ElemEdit.recordToEdit);
      EditGroup.Elements.resize(std::max(EditGroup.Elements.size(), idx + 1));
      EditGroup.Elements[idx] = ElemRec{};
      GroupEdit.layerBox.push_back(name);
      GroupEdit.heldBefore.resize(idx, -1);
      GroupEdit.heldBefore.push_back(-1);
      EditGroup.Elements[idx].IsNew = -1;
      EditGroup.NumElems = static_cast<int16_t>(EditGroup.NumElems + 1);
      GroupEdit.selected = ElemEdit.recordToEdit;
      AddingElement = 0;
      placedNew = true;
      break;
    }
    case ElemMode::Insert: {
      const int at = std::clamp(GroupEdit.selected, 0, std::max<int>(EditGroup.NumElems, 0));
      const ElemRec* here = ElemAt(EditGroup, at);
      const ElemRec copy = here ? *here : ElemRec{};
      EditGroup.Elements.resize(static_cast<std::size_t>(std::max<int>(EditGroup.NumElems, 0)));
      EditGroup.Elements.insert(EditGroup.Elements.begin() + at, copy);
      ElemEdit.recordToEdit = static_cast<int16_t>(at);
      GroupEdit.layerBox.insert(GroupEdit.layerBox.begin() +
                                    std::min<int>(at, static_cast<int>(GroupEdit.layerBox.size())),
                                name);
      GroupEdit.heldBefore.insert(
          GroupEdit.heldBefore.begin() + std::min<int>(at, static_cast<int>(GroupEdit.heldBefore.size())),
          -1);
      EditGroup.Elements[static_cast<std::size_t>(at)].IsNew = -1;
      EditGroup.NumElems = static_cast<int16_t>(EditGroup.NumElems + 1);
      GroupEdit.selected = at;
      InsertingElement = 0;
      ProcGCAdjust(EditGroup, at);
      ProcXCAdjust(EditGroup, at);
      // The new element's own couplings were picked among the elements
      // before the insertion: those at or past it moved up one place.
      ShiftPartnersFrom(EditXCouplings, ElemEdit.pnumECE, at);
      ShiftPartnersFrom(EditGCouplings, ElemEdit.pnumGCE, at);
      prevMs = EditGroup.Elements[static_cast<std::size_t>(at)].Ms;
      placedNew = true;
      break;
    }
    case ElemMode::Edit:
      if (ElemEdit.recordToEdit >= 0 &&
          ElemEdit.recordToEdit < static_cast<int>(GroupEdit.layerBox.size()))
        GroupEdit.layerBox[static_cast<std::size_t>(ElemEdit.recordToEdit)] = name;
      GroupEdit.selected = ElemEdit.recordToEdit;
      EditingElement = 0;
      editing = true;
      break;
    case ElemMode::None:
      return std::nullopt;
  }
  ElemRec* stored = ElemAt(EditGroup, ElemEdit.recordToEdit);
  if (!stored) return std::nullopt;
  ElemRec& e = *stored;
  const ElemRec before = e;
  // A box the user left reading as loaded keeps the element's value.
  const auto lenient = [&](B b, float kept) { return editing && ReadsAsLoaded(b, false) ? kept : Lenient(b); };
  const auto strict = [&](B b, float kept) { return editing && ReadsAsLoaded(b, true) ? kept : Strict(b); };
  const auto oe = [&](B b, float kept) {
    return editing && ReadsAsLoaded(b, false) ? kept : StoreOe(Lenient(b));
  };
  if (placedNew) e.PrevSoftMs = prevMs;
  e.Name = name;
  e.Length = lenient(B::Length, e.Length);
  e.Width = lenient(B::GWidth, e.Width);
  e.Thickness = lenient(B::Thickness, e.Thickness);
  e.UpperField = lenient(B::UpperField, e.UpperField);
  e.LowerField = 0;
  e.RelX = lenient(B::x, e.RelX);
  e.RelY = lenient(B::y, e.RelY);
  e.RelZ = lenient(B::z, e.RelZ);
  e.Ms = lenient(B::Magnetization, e.Ms);
  e.Resistivity = lenient(B::Resistivity, e.Resistivity);
  e.AnisPolar = lenient(B::AzimuthalCoord, e.AnisPolar);
  e.AnisAzim = lenient(B::UOrientation, e.AnisAzim);
  e.AnisField = oe(B::UMagnitude, e.AnisField);
  e.PinAzim = lenient(B::POrientation, e.PinAzim);
  e.PinPolar = strict(B::txtPinPolar, e.PinPolar);
  e.PinField = oe(B::PMagnitude, e.PinField);
  e.GmrEnabled = f.gmrEnabled ? -1 : 0;
  e.Material = f.material;
  e.OutlineColor = OutlineColor;
  e.ArrowColor = ArrowColor;
  e.ArrowDensity = ArrowDensity;
  // The options show "Independent" for any CurIndependent other than 0: a
  // stored pair they cannot show (both flags 0, or both -1) stays while
  // the user left the option shown at the load, so that an edit of
  // another value does not make the element take the group's current.
  if (!editing || f.independent != (e.CurIndependent != 0)) {
    e.CurIndependent = f.independent ? -1 : 0;
    e.CurCommon = f.independent ? 0 : -1;
  }
  e.CurAxis = f.curAxis;
  e.Current = lenient(B::CurrentField, e.Current);
  e.AmrRatio = strict(B::txtAmrRatio, e.AmrRatio);
  e.Damping = ElemEdit.damping;
  e.GyroRatio = ElemEdit.gyroRatio;
  e.PrevLength = ElemEdit.pbkLen;
  e.PrevWidth = ElemEdit.pbkWidth;
  e.PrevThickness = ElemEdit.pbkThick;
  e.MagAzim = strict(B::txtMagAzim, e.MagAzim);
  e.MagPolar = strict(B::txtMagPolar, e.MagPolar);
  e.MagnetType = f.magnetType;
  e.Hemisphere = ElemEdit.hemisphere;
  // A new element, and a magnetic one without a direction, take the
  // direction of the angle boxes; a nonmagnetic one has none.  An element
  // edited with both angle boxes as the load filled them from its direction
  // keeps that direction (not one rounded through the shown angles).
  const bool noDirection = e.Mx == 0 && e.My == 0 && e.Mz == 0;
  const bool anglesAsLoaded =
      editing && ReadsAsLoaded(B::txtMagAzim, true) && ReadsAsLoaded(B::txtMagPolar, true);
  if ((e.IsNew == -1 && !anglesAsLoaded) || (noDirection && e.MagnetType != kNonmagnetic)) {
    const int16_t isNew = e.IsNew;
    e.IsNew = -1;
    ApplyInitialDirection(e);
    e.IsNew = isNew;
  }
  if (e.MagnetType == kNonmagnetic) e.Mx = e.My = e.Mz = 0;
  e.HDir1 = 1.0f;
  e.HDir2 = e.HDir3 = e.PrevHDir1 = e.PrevHDir2 = e.PrevHDir3 = 0;
  StoreCouplings(XKind(), e.XCouplings, e.NumXC);
  StoreCouplings(GKind(), e.GCouplings, e.NumGC);
  e.Permeability = strict(B::txtPerm, e.Permeability);
  // A stored mode the options cannot show stays while the user left the
  // option it showed.
  e.PermMode = KeptUnlessChanged(e.PermMode, PermModeOf(e.PermMode), f.permOption);
  if (editing && SameButFieldProjection(e, before)) {
    // Nothing differs: the element keeps its field projection too, and the
    // group is as it was.
    e = before;
    return std::nullopt;
  }
  EditGroup.Modified = -1;
  GroupEdit.elementsChanged = true;
  GroupStructureChanged = -1;
  return std::nullopt;
}

std::optional<ElemBox> ElementOK() {
  if (auto bad = AcceptInfo()) return bad;
  EditorHooks.SetSaveMenus(false, false);
  CloseSession();
  return std::nullopt;
}

void ElementCancel() {
  AddingElement = InsertingElement = EditingElement = 0;
  CloneElementPending = 0;
  CloseSession();
}

namespace {

std::optional<ElemBox> Step(int delta) {
  const bool next = ElemEdit.nextEnabled, prev = ElemEdit.prevEnabled;
  ElemEdit.nextEnabled = ElemEdit.prevEnabled = false;
  if (auto bad = AcceptInfo()) {
    ElemEdit.nextEnabled = next;
    ElemEdit.prevEnabled = prev;
    return bad;
  }
  SelectLayer(GroupEdit.selected + delta);
  EditingElement = -1;
  LoadInfo();
  return std::nullopt;
}

}  // namespace

std::optional<ElemBox> ElementNext() { return Step(1); }
std::optional<ElemBox> ElementPrevious() { return Step(-1); }

bool DefineCouplingBegin(char) {
  if (EditGroup.NumElems <= 0) {
    host().MsgBox("No group element to couple with!", "", MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
  }
  PickedXPartner = PickedGPartner = -1;
  return true;
}

std::vector<std::string> PickList() {
  std::vector<std::string> names;
  for (const ElemRec& e : Elements(EditGroup)) names.push_back(e.Name.str());
  return names;
}

int16_t PickedEntry(const std::vector<std::string>& names, int selected, const std::string& text) {
  const int n = static_cast<int>(names.size());
  if (selected >= 0 && selected < n && names[static_cast<std::size_t>(selected)] == text)
    return static_cast<int16_t>(selected);
  for (int i = 0; i < n; ++i)
    if (names[static_cast<std::size_t>(i)] == text) return static_cast<int16_t>(i);
  return -1;
}

void DefineCouplingFinish(char kind, int16_t picked) {
  if (kind == 'x') {
    PickedXPartner = picked;
    Define(XKind(), picked, NewXCoupling(picked, ElemEdit.partnerGroup));
  } else {
    PickedGPartner = picked;
    Define(GKind(), picked, NewGCoupling(picked, ElemEdit.partnerGroup));
  }
}

void ShowCoupling(char kind, int n) {
  if (kind == 'x')
    Show(XKind(), n);
  else
    Show(GKind(), n);
}

void CouplingComboClick(char kind, int index) { ShowCoupling(kind, index + 1); }

void CouplingPlaneClick(char kind, int16_t plane) {
  CouplingFrame& fr = Frame(kind);
  fr.plane = plane;
  if (kind == 'x') {
    if (HotValid(XKind())) EditXCouplings[static_cast<std::size_t>(fr.hot)].Plane = plane;
  } else if (HotValid(GKind())) {
    EditGCouplings[static_cast<std::size_t>(fr.hot)].Plane = plane;
  }
}

void DeleteCoupling(char kind) {
  if (kind == 'x')
    Delete(XKind());
  else
    Delete(GKind());
}

}  // namespace qv
