#include "texts/Texts.h"

#include "texts/TextTable.h"

namespace cad::texts {

namespace {

CurrentTexts& current()
{
    static CurrentTexts lookup;
    return lookup;
}

} // namespace

void setCurrentTexts(CurrentTexts lookup)
{
    current() = std::move(lookup);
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
