// Interface texts read by key, in the current language.
#pragma once

#include <QString>

namespace cad::startup {

// The text of a key ("recommencer" -> "Recommencer"); an unknown key reads as itself.
QString text(const char* key);

} // namespace cad::startup
