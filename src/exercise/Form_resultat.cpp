#include "exercise/Form_resultat.h"

#include "design/Design.h"
#include "exercise/ExerciseRules.h"
#include "exercise/Form_rythme.h"
#include "exercise/LevelMenuLink.h"
#include "forms/Layout.h"
#include "menu/Form_choix_rythme.h"
#include "menu/RefreshLevelMenu.h"
#include "startup/Form_nouveau_joueur.h"
#include "startup/ProgramFile.h"
#include "startup/ResPicture.h"
#include "startup/SharedPicture.h"
#include "texts/Texts.h"

#include <algorithm>
#include <iterator>

using namespace cad::forms;

namespace {

// From back to front.
const ControlRow kLayout[] = {
    {.kind = Kind::Shape, .name = "Shape1", .left = 3960, .top = 2880, .width = 4395, .height = 1935,
     .foreColor = kWindowText, .backColor = kWindowBackground, .flags = FillSolid,
     .value = int(ShapeKind::RoundedRectangle)},
    {.kind = Kind::Label, .name = "Label_resultat", .left = 4200, .top = 3360, .width = 3855, .height = 1215,
     .caption = "Label1", .font = VbFont{"MS Sans Serif", 12, true}, .foreColor = 0x000000,
     .flags = Center | Transparent | WordWrap},
    {.kind = Kind::Image, .name = "Image_cacher_options", .left = 60, .top = 8460, .width = 600, .height = 480},
};

const char* const kThemes[] = {"espace", "jaune", "cowboy", "voiture", "ordinateur", "cheval", "train", "coq"};

} // namespace

Form_resultat::Form_resultat() : Form("Form_resultat", 12000, 8985, BorderStyle::None)
{
    setCaption("Cadencello");
    setBackColor(0xFFFFFF);
    build(*this, kLayout);
    Shape1 = &control<Shape>("Shape1");
    Label_resultat = &control<Label>("Label_resultat");
    Image_cacher_options = &control<Image>("Image_cacher_options");
    Image_cacher_options->setPicture(cad::design::picture("retour.png"));
    Image_cacher_options->setMousePointer(cad::design::handCursor());
    Image_cacher_options->Click = [this] { Image_cacher_options_Click(); };
    setWayOut([this] { Image_cacher_options_Click(); });
}

void Form_resultat::Form_Load()
{
    centreOnScreen();
    {
        const QString theme = get<Form_nouveau_joueur>().Label_fond->Caption();
        cad::ResPicture loader;
        loader.setFileName(cad::startup::programFile());
        if (std::any_of(std::begin(kThemes), std::end(kThemes),
                        [&](const char* t) { return theme == QLatin1String(t); }))
            setPicture(cad::startup::sharedResPicture(loader.FileName(), "fond", theme.toStdString()));
    }
    const QString key = Form_rythme::launchKey();
    const auto cls = cad::exercise::levelClass(key);
    if (cls != cad::exercise::LevelClass::None) {
        // Any score too low to read, however far below zero, fails.
        const int64_t score =
            cad::exercise::captionNumber(get<Form_rythme>().Label_score->Caption()).value_or(INT64_MIN);
        Label_resultat->setCaption(cad::texts::text(*cad::exercise::resultMessageKey(cls, score)));
        if (cls != cad::exercise::LevelClass::LastOfSeries && score >= cad::exercise::kPassScore)
            progressStep(key);
    }
    RefreshLevelMenu();
    // The menu comes to the front; the finished exercise, which it covers, is
    // hidden (it stays loaded): on a desktop the window manager keeps a screen
    // above the one that opened it, and could bring it back over the menu.
    if (cad::forms::isLoaded<Form_rythme>())
        get<Form_rythme>().Hide();
    get<Form_choix_rythme>().Show();
}

void Form_resultat::progressStep(const QString& key)
{
    const auto step = cad::exercise::progressStep(key);
    if (!step || cad::exercise::levelButtonEnabled(step->nextButton))
        return;
    Form_nouveau_joueur& holder = get<Form_nouveau_joueur>();
    holder.control<Label>(QString::fromLatin1(step->progressLabel)).setCaption(step->value);
    // A save that fails is reported by the record holder; the progress stays in
    // memory and goes with the next save.
    holder.Command_UpdateRecord->setValue(true);
}

void Form_resultat::Image_cacher_options_Click() { Unload(); }
