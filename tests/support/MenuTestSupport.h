// A player picked on the player screen and the menu loaded for them, in a
// game folder of the test's own.
#pragma once

#include "JourneySupport.h"

#include "levels/LevelTable.h"
#include "menu/Form_choix_rythme.h"

#include <set>

namespace cad::testing {

struct Progress {
    QString quarter, half, ternary;
};

class MenuTest : public JourneyTest {
protected:
    // Creates "Léa", picks her and sets her theme and progress on the record
    // holder, as her row would give them.
    void pickPlayer(const Progress& p = {"1a", "1", "1"}, const QString& theme = "jaune")
    {
        start();
        Form_joueurs& j = create("Léa");
        j.DBCombo1->setListIndex(0);
        holder().Label_binaire1->setCaption(p.quarter);
        holder().Label_binaire2->setCaption(p.half);
        holder().Label_ternaire->setCaption(p.ternary);
        holder().Label_fond->setCaption(theme);
    }

    // The player picked, then the menu loaded (not shown).
    Form_choix_rythme& menuFor(const Progress& p = {"1a", "1", "1"}, const QString& theme = "jaune")
    {
        pickPlayer(p, theme);
        return forms::get<Form_choix_rythme>();
    }

    // The names of the level buttons that are enabled.
    static std::set<QString> enabledLevels(const Form_choix_rythme& menu)
    {
        std::set<QString> out;
        for (const levels::LevelRow& row : levels::levelRows())
            if (menu.control<forms::Label>(row.button).Enabled())
                out.insert(row.button);
        return out;
    }
};

} // namespace cad::testing
