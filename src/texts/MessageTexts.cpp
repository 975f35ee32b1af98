/*
 * Looks message texts up in a fixed table of rows, each a key and six texts in language order,
 * filled from an included data file. Every lookup scans the rows in order, so the first row of a
 * repeated key wins; message() returns an unknown key as itself and reads a known one in
 * currentLanguage().
 */
#include "texts/MessageTexts.h"

#include "texts/Texts.h"

#include <stdexcept>
#include <string>

namespace cad::texts {

namespace {

struct MessageRow {
    const char* key;
    // Indexed by language number minus one: language 2 reads texts[1].
    const char* texts[6];
};

const MessageRow kRows[] = {
#include "MessageTextsData.inc"
};

const MessageRow* find(std::string_view key)
{
    for (const auto& r : kRows) {
        if (key == r.key)
            return &r;
    }
    return nullptr;
}

}  // namespace

const std::vector<std::string_view>& MessageTable::keys()
{
    static const std::vector<std::string_view> all = [] {
        std::vector<std::string_view> k;
        for (const auto& r : kRows)
            k.emplace_back(r.key);
        return k;
    }();
    return all;
}

bool MessageTable::hasKey(std::string_view key) { return find(key) != nullptr; }

QString MessageTable::textIn(int languageNumber, std::string_view key)
{
    // Checked before the key, so a bad language throws even for an unknown key.
    if (languageNumber < 1 || languageNumber > 6)
        throw std::out_of_range("Unknown language number " + std::to_string(languageNumber));
    const MessageRow* r = find(key);
    if (!r)
        throw std::out_of_range("Unknown message key \"" + std::string(key) + "\"");
    return QString::fromUtf8(r->texts[languageNumber - 1]);
}

QString message(const char* key)
{
    if (!MessageTable::hasKey(key))
        return QString::fromUtf8(key);
    return MessageTable::textIn(currentLanguage(), key);
}

}  // namespace cad::texts
