#include "exercise/Form_rythme.h"

#include "games/Form_jeux.h"

Form_rythme::Form_rythme() : Form("Form_rythme", 12000, 8985, cad::forms::BorderStyle::None)
{
    setCaption("Cadencello");
}

void Form_rythme::Form_Load()
{
    centreOnScreen();
    cad::forms::get<Form_jeux>();
}
