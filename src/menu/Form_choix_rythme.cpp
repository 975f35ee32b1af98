#include "menu/Form_choix_rythme.h"

Form_choix_rythme::Form_choix_rythme()
    : Form("Form_choix_rythme", 12000, 9000, cad::forms::BorderStyle::None)
{
    setCaption("Cadencello");
}

void Form_choix_rythme::Form_Load() { centreOnScreen(); }
