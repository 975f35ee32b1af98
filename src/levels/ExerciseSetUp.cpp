/*
 * Carries out the shared launch steps on a screen reached through its control names: the answer
 * grid's panel size and top row, the countdown and tempo press, figure pictures with a blank
 * fallback, and stopping a run by calling the screen's own click handlers.
 */
#include "levels/ExerciseSetUp.h"

#include "forms/Controls.h"
#include "forms/Form.h"
#include "levels/LevelTable.h"
#include "startup/ProgramFile.h"
#include "startup/ResPicture.h"

using namespace cad::forms;

namespace cad::levels {

namespace {

// Panel top and height in form units, and whether the six top-row controls show.
struct GridGeometry {
    int panelTop;
    int panelHeight;
    bool topRowShown;
};
constexpr GridGeometry geometryOf(GridLayout layout)
{
    // Full gives top 180, height 3495 and a shown top row; any other layout gives top 1240, height
    // 2475 and a hidden row.
    return layout == GridLayout::Full ? GridGeometry{180, 3495, true} : GridGeometry{1240, 2475, false};
}
constexpr int kTopRowTop = 540;
constexpr const char* kTopRow[] = {"Image1", "Image2", "Image3", "Shape1", "Shape2", "Shape3"};

QImage loadPicture(const QString& id)
{
    cad::ResPicture loader;
    loader.setFileName(startup::programFile());
    return loader.LoadResPicture("images", id);
}

} // namespace

void applyGridLayout(Form& exercise, GridLayout layout)
{
    const GridGeometry g = geometryOf(layout);
    Shape& panel = exercise.control<Shape>("Shape11");
    panel.setTop(g.panelTop);
    panel.setHeight(g.panelHeight);
    // The lower rows keep the top row where it stands, only hidden.
    if (g.topRowShown)
        for (const char* name : kTopRow)
            exercise.control<Control>(QString::fromLatin1(name)).setTop(kTopRowTop);
    // Visibility is set for both layouts; only Full also moves the row to top 540.
    for (const char* name : kTopRow)
        exercise.control<Control>(QString::fromLatin1(name)).setVisible(g.topRowShown);
}

void startCountdownAndTempo(Form& exercise)
{
    exercise.control<Label>("Label_timer").setCaption(exercise.control<TextBox>("Text_chrono").Text());
    exercise.control<CommandButton>("Command_tempo").setValue(true);
}

QImage figurePicture(const QString& pictureNumber, QStringList* unreadable)
{
    // A failed load is named in unreadable only here, not when the blank picture fails too.
    try {
        return loadPicture(pictureNumber);
    } catch (const std::exception&) {
        if (unreadable)
            *unreadable << pictureNumber;
    }
    try {
        // Falls back to picture number 100; if that also throws, the result is an empty QImage.
        return loadPicture(QString::number(kBlankPicture));
    } catch (const std::exception&) {
        return {};
    }
}

void stopRun(Form& screen)
{
    // An options panel left open closes as its own closing does: it keeps what
    // it shows and resumes the clock its opening paused, which is then stopped.
    auto* panel = dynamic_cast<Control*>(screen.findControl(QStringLiteral("Picture_option")));
    // Controls are looked up by name and cast, so a missing control or one of another type skips
    // its step.
    auto* close = dynamic_cast<Control*>(screen.findControl(QStringLiteral("Image_cacher_options")));
    if (panel && panel->Visible() && close && close->Click)
        close->Click();
    auto* clock = dynamic_cast<Timer*>(screen.findControl(QStringLiteral("Timer2")));
    auto* stop = dynamic_cast<Label*>(screen.findControl(QStringLiteral("Label_arret")));
    // The stop is pressed only while the clock is enabled and Label_arret has a click handler.
    if (clock && clock->Enabled() && stop && stop->Click)
        stop->Click();
}

} // namespace cad::levels
