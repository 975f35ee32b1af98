// The message box of the player screens: a message and a button that closes it.
// Callers write the message (which loads the box when needed) and show it modally.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

class Form_password : public cad::forms::Form {
public:
    Form_password();

    // Writes the message into Label_password, loading the box first when needed.
    static void setMessage(const QString& text);

    void Form_Load() override;
    void Label_quitter_Click();

    cad::forms::Shape* Shape1 = nullptr;
    cad::forms::Label* Label_password = nullptr;
    cad::forms::Label* Label_quitter = nullptr;
};
