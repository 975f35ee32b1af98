// The player choice screen: six language flags, the list of players, the
// password box, "Nouveau joueur", "Quitter" and "Suivant", which checks the
// password and the choice and then sets up the menu, the backdrop, the
// exercise and games screens. It keeps the language number in "langue.bln".
#pragma once

#include "db/DataControl.h"
#include "forms/Controls.h"
#include "forms/Form.h"

class Form_joueurs : public cad::forms::Form {
public:
    Form_joueurs();

    void Form_Load() override;
    void DBCombo1_Click();
    void Label_jouer_Click();
    void Command_nouveau_Click();
    void Label_quitter_Click();
    // The click of language flag `index` (0..5: French, English, Spanish,
    // Portuguese, Italian, German).
    void languageFlag_Click(int index);

    // Shows the screen again after a change of player: the name stays picked
    // but the typed password is cleared, so every login is checked anew.
    void comeBack();

    // The names of the six flags, in language order.
    static const char* flagName(int index);

    // This screen's own data source on the player table; it follows the list.
    cad::db::DataControl Data1;

    cad::forms::Label* Label_nom = nullptr;
    cad::forms::ComboBox* DBCombo1 = nullptr;
    cad::forms::Label* Label_password = nullptr;
    cad::forms::TextBox* Text_password_test = nullptr;
    cad::forms::Label* Label_quitter = nullptr;
    cad::forms::Label* Command_nouveau = nullptr;
    cad::forms::Label* Label_jouer = nullptr;
    cad::forms::TextBox* Text_password = nullptr;  // the stored password, bound to Data1

private:
    void copyCaptions();
    void fillList();
};
