// The interface text table: a screen that is loaded but never shown, with one
// label per text key (the label's name is the key, its caption the text in the
// current language) and the button Command_langue, whose press fills every key
// for the language word in the record holder's Label_langue.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"
#include "texts/TextTable.h"

class Form_traduction : public cad::forms::Form {
public:
    // While the screen exists the program's texts (texts::text) read its labels
    // once a language has been chosen, and the messages beyond the interface texts
    // (texts::message) take its language.
    Form_traduction();
    ~Form_traduction() override;

    void Command_langue_Click();

    // The current text of a key; std::out_of_range for an unknown key.
    QString text(std::string_view key) const;
    // The language (1..6) of the last fill that matched a language word, 0 before.
    int language() const { return table_.language(); }

    cad::forms::CommandButton* Command_langue = nullptr;

private:
    cad::texts::TextTable table_;
};
