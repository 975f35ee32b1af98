/*
 * Answers text lookups from a fixed table compiled from an included data file, each row a key, its
 * initial text and six language texts. The static lookups scan the rows in order; a TextTable
 * object holds only the language number that fill() sets, and text() uses it to pick a column.
 */
#include "texts/TextTable.h"

#include <stdexcept>
#include <string>

namespace cad::texts {

namespace {

struct TextRow {
    const char* key;
    const char* initial;
    const char* texts[6];
};

const TextRow kRows[] = {
#include "TextTableData.inc"
};

const TextRow& row(std::string_view key)
{
    for (const auto& r : kRows) {
        if (key == r.key)
            return r;
    }
    // Throwing here lets textIn, initialText and text reject an unknown key without a null check.
    throw std::out_of_range("Unknown text key \"" + std::string(key) + "\"");
}

}  // namespace

std::optional<int> languageNumber(std::string_view word)
{
    for (std::size_t i = 0; i < kLanguageWords.size(); ++i) {
        if (word == kLanguageWords[i])
            return static_cast<int>(i) + 1;
    }
    return std::nullopt;
}

TextTable::TextTable() = default;

const std::vector<std::string_view>& TextTable::keys()
{
    static const std::vector<std::string_view> all = [] {
        std::vector<std::string_view> k;
        for (const auto& r : kRows)
            k.emplace_back(r.key);
        return k;
    }();
    return all;
}

bool TextTable::hasKey(std::string_view key)
{
    for (const auto& r : kRows) {
        if (key == r.key)
            return true;
    }
    return false;
}

QString TextTable::textIn(int languageNumber, std::string_view key)
{
    if (languageNumber < 1 || languageNumber > 6)
        throw std::out_of_range("Unknown language number " + std::to_string(languageNumber));
    return QString::fromUtf8(row(key).texts[languageNumber - 1]);
}

QString TextTable::initialText(std::string_view key) { return QString::fromUtf8(row(key).initial); }

bool TextTable::fill(std::string_view languageWord)
{
    auto number = languageNumber(languageWord);
    if (!number)
        return false;
    language_ = *number;
    return true;
}

QString TextTable::text(std::string_view key) const
{
    // Language 0, the state before any matching fill, reads the initial text rather than a
    // language column.
    return language_ == 0 ? initialText(key) : textIn(language_, key);
}

}  // namespace cad::texts
