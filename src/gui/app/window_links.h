// The windows that one part of the GUI opens in another without holding
// it: the main window's "&Save Calculation results..." opens the report
// dialog frmSaveCalcData and its "&Calculation Preferences..." the dialog
// frmCalcPreferences; the group editor's data-output button opens frmGOut;
// frmResults shows a text.  The results windows bind theirs when the main
// window creates them, the main window binds the calculation preferences;
// each clears its entries when it goes.  An unbound entry does nothing.
//
// Closing and refreshing windows for New and Open is not here: the windows
// bind the core's FileHooks (app/design_commands.h) themselves.
#pragma once

#include <string>

#include "ui/hook.h"

namespace qv::gui {

struct WindowLinks {
  // frmCalcPreferences and frmSaveCalcData, modal.
  Hook<void()> ShowCalcPreferences;
  Hook<void()> ShowSaveCalcData;
  // frmGOut, modal: the wanted plot outputs of EditGroup.
  Hook<void()> ShowGroupOutput;
  // frmResults: caption and whole text (loaded when needed, shown in
  // front).
  Hook<void(const std::string& caption, const std::string& text)> ShowResultsText;
};

WindowLinks& Links();

}  // namespace qv::gui
