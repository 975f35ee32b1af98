// The menu screen: 800 x 600 pixels without border, centred over the backdrop.
// Its levels, games and buttons come with the level menu; for now it is the
// empty screen that the player choice shows after "Suivant".
#pragma once

#include "forms/Form.h"

class Form_choix_rythme : public cad::forms::Form {
public:
    Form_choix_rythme();

    void Form_Load() override;
};
