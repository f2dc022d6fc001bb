#include "editors/editor_state.h"

#include "model/palette.h"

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
int32_t ArrowColor = PaletteColour(kPaletteLightRed);
int16_t ArrowDensity = 2;

bool GroupTitleTextSet = false;

EditorWindowHooks EditorHooks;

void ResetEditorState() {
  GroupStructureChanged = 0;
  GroupEditorMayClose = -1;
  AddingElement = InsertingElement = EditingElement = CloneElementPending = 0;
  ElementEditorOpen = 0;
  EditXCouplings.clear();
  EditGCouplings.clear();
  PickedXPartner = PickedGPartner = -1;
  OverlapCancelled = 0;
  OutlineColor = 0;
  ArrowColor = PaletteColour(kPaletteLightRed);
  ArrowDensity = 2;
  GroupTitleTextSet = false;
}

}  // namespace qv
