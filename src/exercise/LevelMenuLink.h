// What the exercise screens read and change on the menu: its hidden labels (the
// launch key Label_NN, the instrument demo gate Label_instruments) and its level
// buttons, unlocked by RefreshLevelMenu. Controls the menu does not have read as
// the given fallback and are left alone.
#pragma once

#include <QString>

namespace cad::exercise {

// The caption of a label of the menu (loading the menu when it is not loaded).
QString menuCaption(const char* name, const QString& fallback);
// Whether a level button of the menu is enabled; false for a button it does not have.
bool levelButtonEnabled(const QString& name);
// Enables the menu's level buttons up to the record holder's three progress
// values (Label_binaire1, Label_binaire2, Label_ternaire); never disables one.
void RefreshLevelMenu();

} // namespace cad::exercise
