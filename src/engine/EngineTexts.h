// Texts the engine procedures show, and the end of a screen's load when its
// music or sound set-up fails.
#pragma once

#include <QString>

#include <functional>

namespace cad::engine {

// The interface text of a key in the current language.
using TextSource = std::function<QString(const char* key)>;
// The program's text table, and beside it the messages beyond the interface texts
// (texts/MessageTexts.h).
TextSource programTexts();

// A screen's load failed after its music objects were made: shows the text of
// "Label_directx" and ends the program. The load returns right after.
void failLoad(const TextSource& texts = programTexts());

} // namespace cad::engine
