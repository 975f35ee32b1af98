// What the exercise screens read on the menu: its hidden labels (the launch key
// Label_NN, the instrument demo gate Label_instruments) and whether a level
// button is enabled. Controls the menu does not have read as the given fallback.
#pragma once

#include <QString>

namespace cad::exercise {

// The caption of a label of the menu (loading the menu when it is not loaded).
QString menuCaption(const char* name, const QString& fallback);
// Whether a level button of the menu is enabled; false for a button it does not have.
bool levelButtonEnabled(const QString& name);

} // namespace cad::exercise
