/*
 * Reads the player's three progress captions from the record holder, asks levelsToEnable which
 * level rows they open, and enables the menu button named by each of those rows.
 */
#include "menu/RefreshLevelMenu.h"

#include "levels/LevelTable.h"
#include "menu/Form_choix_rythme.h"
#include "startup/Form_nouveau_joueur.h"

using namespace cad::forms;

void RefreshLevelMenu()
{
    const Form_nouveau_joueur& holder = get<Form_nouveau_joueur>();
    const QString quarter = holder.Label_binaire1->Caption();
    const QString half = holder.Label_binaire2->Caption();
    const QString ternary = holder.Label_ternaire->Caption();
    const Form_choix_rythme& menu = get<Form_choix_rythme>();
    for (const cad::levels::LevelRow* level : cad::levels::levelsToEnable(quarter, half, ternary))
        menu.control<Label>(level->button).setEnabled(true);
}
