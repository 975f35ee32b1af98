// The interface text table: one text per key in the current language.
//
// Until the first fill that matches a language every key holds its initial
// text. fill() takes a language word; only an exact, case-sensitive match of
// one of the six words changes anything, and then every key takes that
// language's text. Texts are kept exactly as written (blanks included).
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace cad::texts {

// The language of a first start, and of texts read before any language is chosen.
inline constexpr int kFrenchLanguage = 1;

// Language words in the order of the language numbers 1..6.
inline constexpr std::array<std::string_view, 6> kLanguageWords = {
    "francais", "anglais", "espagnol", "portugais", "italien", "allemand"};

// The language number (1..6) of a language word, exact comparison; empty otherwise.
std::optional<int> languageNumber(std::string_view word);

class TextTable {
public:
    TextTable();  // every key holds its initial text

    // Every key, in the table's fixed order.
    static const std::vector<std::string_view>& keys();
    static bool hasKey(std::string_view key);

    // The text of `key` in language 1..6, or its initial text; throws
    // std::out_of_range for an unknown key or language.
    static QString textIn(int languageNumber, std::string_view key);
    static QString initialText(std::string_view key);

    // Fills every key for `languageWord`; returns false (and changes nothing)
    // when the word is not one of the six.
    bool fill(std::string_view languageWord);

    // The current text of `key`; throws std::out_of_range for an unknown key.
    QString text(std::string_view key) const;

    // The language of the last matching fill, 0 before any.
    int language() const { return language_; }

private:
    int language_ = 0;
};

}  // namespace cad::texts
