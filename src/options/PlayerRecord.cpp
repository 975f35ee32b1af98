/*
 * Gives the options panel a PlayerRecord whose read, write and save all act on
 * Form_nouveau_joueur, looked up at each call.
 */
#include "options/PlayerRecord.h"

#include "forms/Form.h"
#include "startup/Form_nouveau_joueur.h"

namespace cad::options {

PlayerRecord recordHolder()
{
    // Its address serves only as the shared non-null identity, so all holder records compare
    // equal.
    static const char holder = 0;
    return {
        [](const char* field) { return forms::get<Form_nouveau_joueur>().field(field); },
        [](const char* field, const QString& value) { forms::get<Form_nouveau_joueur>().setField(field, value); },
        [] { forms::get<Form_nouveau_joueur>().Command_UpdateRecord->setValue(true); },
        &holder,
    };
}

} // namespace cad::options
