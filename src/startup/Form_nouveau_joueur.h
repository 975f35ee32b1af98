// The record holder and new-player screen. It keeps the current player's row
// for the whole run: every field of the player table has a carrier here (a
// text box or a label bound to that field), other screens read and change the
// player's settings through these carriers, and the record save writes them
// all back. Its visible upper part is the new-player screen: a name, a yes/no
// password choice, the password box, "Valider" and "Annuler".
#pragma once

#include "db/DataControl.h"
#include "forms/Controls.h"
#include "forms/Form.h"

class Form_nouveau_joueur : public cad::forms::Form {
public:
    Form_nouveau_joueur();

    void Form_Load() override;
    void Command1_Click();
    void Command_UpdateRecord_Click();
    void Command_save_Click();
    void Label_cancel_Click();
    void Option1_Click();
    void Option2_Click();

    // The carrier of a field of the player table ("fond" -> Label_fond).
    QString field(std::string_view name) const;
    void setField(std::string_view name, const QString& value);

    // The data source: the player table of "JOUEURS.MDB" in the current folder.
    cad::db::DataControl Data1;

    cad::forms::Label* Label_nom = nullptr;
    cad::forms::TextBox* Text_nom = nullptr;
    cad::forms::Label* Label_passe = nullptr;
    cad::forms::OptionButton* Option1 = nullptr;
    cad::forms::Label* Label_oui = nullptr;
    cad::forms::OptionButton* Option2 = nullptr;
    cad::forms::Label* Label_Non = nullptr;
    cad::forms::TextBox* Text_password = nullptr;
    cad::forms::Label* Command_save = nullptr;
    cad::forms::Label* Label_cancel = nullptr;
    cad::forms::Label* Label_langue = nullptr;
    cad::forms::Label* Label_fond = nullptr;
    cad::forms::Label* Label_binaire1 = nullptr;
    cad::forms::Label* Label_binaire2 = nullptr;
    cad::forms::Label* Label_ternaire = nullptr;
    cad::forms::CommandButton* Command1 = nullptr;
    cad::forms::CommandButton* Command_UpdateRecord = nullptr;

private:
    void bindCarriers();
    // The record save; false (after one message) when the row could not be written.
    bool saveRecord();
    // Back to the player choice screen; the holder is hidden and takes no input.
    void endCreation();
};
