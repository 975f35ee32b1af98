// The level result: 800 x 599 pixels without border. The exercise clock shows
// it modally when an exercise ends. Its load judges the level from the launch
// key and the exercise screen's score, writes one of four messages, takes the
// progress step of a passed ordinary level (the series' progress value moves to
// the next level and the record is saved), refreshes the menu's level buttons
// and brings the menu to the front. Only its back arrow closes it (unload).
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

class Form_resultat : public cad::forms::Form {
public:
    Form_resultat();

    void Form_Load() override;
    void Image_cacher_options_Click();

    cad::forms::Shape* Shape1 = nullptr;
    cad::forms::Label* Label_resultat = nullptr;
    cad::forms::Image* Image_cacher_options = nullptr;

private:
    void progressStep(const QString& key);
};
