// A screen carrying the menu controls a game launch reads and writes, named
// as on the menu, with the beat pictures of the three series, names in the
// name boxes and the menu-loaded flag set. The games screen reads its launch
// key and demo gate while it is loaded.
#pragma once

#include "design/Design.h"
#include "forms/Layout.h"
#include "games/Form_jeux.h"
#include "games/GameLauncher.h"

namespace cad::testing {

class Form_menu_hote : public forms::Form {
public:
    Form_menu_hote() : Form("Form_menu_hote", 12000, 9000)
    {
        using forms::Kind;
        static const forms::ControlRow kControls[] = {
            {.kind = Kind::Label, .name = "Label_NN", .caption = "0"},
            {.kind = Kind::Label, .name = "Label_jeux"},
            {.kind = Kind::Label, .name = "Label_instruments", .caption = "Label1"},
            {.kind = Kind::TextBox, .name = "Text_nom1", .caption = "Alice"},
            {.kind = Kind::TextBox, .name = "Text_nom2", .caption = "Alice"},
            {.kind = Kind::TextBox, .name = "Text_nom3", .caption = "Bruno"},
            {.kind = Kind::Image, .name = "Image_noire"},
            {.kind = Kind::Image, .name = "Image_blanche"},
            {.kind = Kind::Image, .name = "Image_noire_pointee"},
        };
        forms::build(*this, kControls);
        for (const char* name : {"Image_noire", "Image_blanche", "Image_noire_pointee"})
            control<forms::Image>(QString::fromLatin1(name))
                .setPicture(design::picture(QStringLiteral("menu_%1.png").arg(QLatin1String(name + 6))));
    }

    games::GameMenu menu() { return games::GameMenu::of(*this); }

    // The games screen reads the key and the gate from this screen.
    static void wire()
    {
        auto& l = Form_jeux::links();
        l.launchKey = [] { return forms::get<Form_menu_hote>().control<forms::Label>("Label_NN").Caption(); };
        l.demoGate = [] { return forms::get<Form_menu_hote>().control<forms::Label>("Label_instruments").Caption(); };
    }
};

// Draws that give figures first, first + 1, ... of a pool of `count` figures.
inline std::function<double()> drawsInOrder(int count)
{
    return [count, k = 0]() mutable { return (k++ + 0.5) / count; };
}

} // namespace cad::testing
