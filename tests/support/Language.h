// The interface language chosen as the player screen's flags choose it, for
// tests that do not go through the player screen: the record holder's
// language word, then the text table's fill.
#pragma once

#include "forms/Form.h"
#include "startup/Form_nouveau_joueur.h"
#include "startup/Form_traduction.h"

namespace cad::testing {

inline void chooseLanguage(const char* word)
{
    forms::get<Form_nouveau_joueur>().Label_langue->setCaption(QString::fromLatin1(word));
    forms::get<Form_traduction>().Command_langue->setValue(true);
}

} // namespace cad::testing
