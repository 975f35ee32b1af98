// The exercise screen: 800 x 599 pixels without border, centred over the
// backdrop. Its load also loads the games screen (the theme it applies paints
// that screen too). The exercise itself comes with the exercise subsystem.
#pragma once

#include "forms/Form.h"

class Form_rythme : public cad::forms::Form {
public:
    Form_rythme();

    void Form_Load() override;
};
