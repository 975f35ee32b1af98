/*
 * Sets a level up from its table row. It stops any run on the exercise and games screens, then
 * writes the row's beat picture, key, pictures, figures, cursor, score, marks and title into the
 * menu and exercise screens, and shows the exercise screen. Introductory and regular levels differ
 * in the grid layout and in how the countdown and tempo start.
 */
#include "levels/LevelLauncher.h"

#include "exercise/Form_rythme.h"
#include "forms/Controls.h"
#include "games/Form_jeux.h"
#include "levels/ExerciseSetUp.h"
#include "levels/LevelTable.h"
#include "menu/Form_choix_rythme.h"
#include "startup/Form_traduction.h"

using namespace cad::forms;

namespace cad::levels {

namespace {

// Border colours are 255 for the centre cell's cursor and white for the other eight cells.
constexpr VbColor kCursorColour = 255;
constexpr VbColor kCellColour = 0xFFFFFF;
constexpr int kCentreCell = 5;

// Quarter, and any value not listed, gives the plain quarter-note picture.
Image& beatPicture(Form_choix_rythme& menu, Series series)
{
    switch (series) {
    case Series::Ternary: return *menu.Image_noire_pointee;
    case Series::Half: return *menu.Image_blanche;
    case Series::Quarter: break;
    }
    return *menu.Image_noire;
}

} // namespace

void launchLevel(const LevelRow& level)
{
    // A launch takes the screens over: whatever runs there stops first.
    if (isLoaded<Form_rythme>())
        stopRun(get<Form_rythme>());
    if (isLoaded<Form_jeux>())
        stopRun(get<Form_jeux>());

    Form_choix_rythme& menu = get<Form_choix_rythme>();
    Form_rythme& exercise = get<Form_rythme>();
    const bool introductory = level.kind == LevelKind::Introductory;

    exercise.control<Image>("Image_note").setPicture(beatPicture(menu, level.series).Picture());
    menu.Label_NN->setCaption(level.key);
    exercise.keepLaunchKey(level.key);
    if (introductory)
        applyGridLayout(exercise, GridLayout::LowerRows);
    for (int k = 0; k < kSlots; ++k)
        menu.Label_image_jeu[k]->setCaption(QString::number(level.pictures[k]));
    menu.Images_jeux();
    // Slots without a figure keep their previous caption: for "1a" only NB6 to NB8 get 6, 7 and 8.
    for (int k = 0; k < kSlots; ++k)
        if (level.figures[k])
            exercise.control<Label>(QStringLiteral("NB%1").arg(k + 1)).setCaption(QString::number(*level.figures[k]));
    // Cells 1 to 9 are Shape1 to Shape9; only Shape5 gets the cursor colour.
    for (int cell = 1; cell <= 9; ++cell)
        exercise.control<Shape>(QStringLiteral("Shape%1").arg(cell))
            .setBorderColor(cell == kCentreCell ? kCursorColour : kCellColour);
    exercise.control<Label>("Label_score").setCaption(QStringLiteral("0"));
    exercise.control<Label>("Label_faux").setVisible(false);
    exercise.control<Label>("Label_vrai").setVisible(false);
    // The translated "niveau" text is followed by the menu number, so menu number 12 appends "12".
    exercise.control<Label>("Label_niveau")
        .setCaption(get<Form_traduction>().text("niveau") + QString::number(level.menuNumber));
    // Regular levels hand the countdown and tempo to the menu's Un_joueur_tous_rythmes.
    if (introductory)
        startCountdownAndTempo(exercise);
    else
        menu.Un_joueur_tous_rythmes();
    exercise.Show();
}

} // namespace cad::levels
