// The messages the program adds beyond the interface texts (a picture that
// cannot be read, a file that cannot be saved or used, a missing help file or
// SoundFont, ...), one text per language, read by key in the
// program's current language.
//
// They are kept apart from the interface text table (TextTable.h), which holds
// exactly the interface's own keys; their languages come in the same order
// (kLanguageWords: French, English, Spanish, Portuguese, Italian, German).
// A text may hold the places %1, %2, ... that QString::arg fills.
#pragma once

#include <QString>

#include <string_view>
#include <vector>

namespace cad::texts {

class MessageTable {
public:
    // Every key, in the table's fixed order.
    static const std::vector<std::string_view>& keys();
    static bool hasKey(std::string_view key);
    // The text of `key` in language 1..6; throws std::out_of_range for an
    // unknown key or language.
    static QString textIn(int languageNumber, std::string_view key);
};

// The message of `key` in the current language (texts::currentLanguage():
// French until a language is chosen); an unknown key reads as itself.
QString message(const char* key);

} // namespace cad::texts
