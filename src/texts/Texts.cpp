/*
 * Keeps the current text lookup and language source in function-local statics that setCurrentTexts
 * replaces together. text() and currentLanguage() fall back to French when those sources are empty
 * or answer nothing usable.
 */
#include "texts/Texts.h"

#include "texts/TextTable.h"

namespace cad::texts {

namespace {

CurrentTexts& current()
{
    static CurrentTexts lookup;
    return lookup;
}

CurrentLanguage& currentLanguageSource()
{
    static CurrentLanguage language;
    return language;
}

} // namespace

void setCurrentTexts(CurrentTexts lookup, CurrentLanguage language)
{
    current() = std::move(lookup);
    currentLanguageSource() = std::move(language);
}

int currentLanguage()
{
    if (const CurrentLanguage& language = currentLanguageSource()) {
        const int chosen = language();
        // A source answering 0, as before any choice, or a number above six, falls back to French.
        if (chosen >= 1 && chosen <= static_cast<int>(kLanguageWords.size()))
            return chosen;
    }
    return kFrenchLanguage;
}

QString text(const char* key)
{
    if (!TextTable::hasKey(key))
        return QString::fromUtf8(key);
    if (const CurrentTexts& lookup = current())
        if (auto t = lookup(key))
            return *t;
    return TextTable::textIn(kFrenchLanguage, key);
}

} // namespace cad::texts
