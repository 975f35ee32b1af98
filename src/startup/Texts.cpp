#include "startup/Texts.h"

#include "forms/Form.h"
#include "startup/Form_traduction.h"
#include "startup/LanguageFile.h"
#include "startup/TextTable.h"

namespace cad::startup {

QString text(const char* key)
{
    if (!TextTable::hasKey(key))
        return QString::fromUtf8(key);
    // The text table in its current language; before the player screen has
    // filled it the texts are the French ones, the language of a first start.
    if (forms::isLoaded<Form_traduction>()) {
        const Form_traduction& table = forms::get<Form_traduction>();
        if (table.language() != 0)
            return table.text(key);
    }
    return TextTable::textIn(kFrenchLanguage, key);
}

} // namespace cad::startup
