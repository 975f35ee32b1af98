#include "games/Form_jeux.h"

Form_jeux::Form_jeux() : Form("Form_jeux", 12000, 9000, cad::forms::BorderStyle::None)
{
    setCaption("Cadencello");
}

void Form_jeux::Form_Load() { centreOnScreen(); }
