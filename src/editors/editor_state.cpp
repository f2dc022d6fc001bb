/*
 * Defines the editors' program-wide values with their program-start values, and builds a
 * StartValues object from them, excluding EditorHooks, which ResetEditorState uses to put them
 * back.
 */
#include "editors/editor_state.h"

#include "model/palette.h"
#include "model/start_values.h"

namespace qv {

int16_t GroupStructureChanged = 0;
int16_t GroupEditorMayClose = -1;
int16_t AddingElement = 0;
int16_t InsertingElement = 0;
int16_t EditingElement = 0;
int16_t CloneElementPending = 0;
int16_t ElementEditorOpen = 0;
std::vector<XCouplingRec> EditXCouplings;
std::vector<GCouplingRec> EditGCouplings;
int16_t PickedXPartner = -1;
int16_t PickedGPartner = -1;
int16_t OverlapCancelled = 0;
int32_t OutlineColor = 0;
// Computed during dynamic initialization; editorStart is defined later in this file, so it is
// initialized after this line and sees the palette colour rather than zero.
int32_t ArrowColor = PaletteColour(kPaletteLightRed);
int16_t ArrowDensity = 2;

bool GroupTitleTextSet = false;

EditorWindowHooks EditorHooks;

namespace {

// The values above as the program starts (the hooks are not among them).
StartValues editorStart{
    GroupStructureChanged, GroupEditorMayClose, AddingElement,     InsertingElement,
    EditingElement,        CloneElementPending, ElementEditorOpen, EditXCouplings,
    EditGCouplings,        PickedXPartner,      PickedGPartner,    OverlapCancelled,
    OutlineColor,          ArrowColor,          ArrowDensity,      GroupTitleTextSet};

}  // namespace

void ResetEditorState() { editorStart.Restore(); }

}  // namespace qv
