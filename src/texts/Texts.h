// Interface texts read by key, in the program's current language.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string_view>

namespace cad::texts {

// The text of a key ("recommencer" -> "Recommencer"); an unknown key reads as itself.
// Until a language is chosen the texts are the French ones, the language of a first start.
QString text(const char* key);

// The language (1..6) of the program's texts: the one chosen, French
// (kFrenchLanguage) until then. The messages beyond the interface texts (MessageTexts.h)
// are read in it.
int currentLanguage();

// Where the current language's texts come from: the screen that holds the
// text table sets a lookup while it exists, one that answers nothing until a
// language has been chosen, and the language it holds (0 until one is
// chosen). An empty lookup clears it.
using CurrentTexts = std::function<std::optional<QString>(std::string_view key)>;
using CurrentLanguage = std::function<int()>;
void setCurrentTexts(CurrentTexts lookup, CurrentLanguage language = {});

} // namespace cad::texts
