// The games screen: 800 x 600 pixels without border, centred over the
// backdrop. Loaded once per player choice and only shown and hidden afterwards.
// Its games come with the games subsystem; for now it is an empty screen.
#pragma once

#include "forms/Form.h"

class Form_jeux : public cad::forms::Form {
public:
    Form_jeux();

    void Form_Load() override;
};
