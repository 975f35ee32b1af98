/*
 * This is the start-up gate on screen width. Form_Load measures the screen: under 800 pixels it
 * shows this warning, and otherwise it shows the player choice screen and unloads itself at once.
 * While the warning is up, Timer1 (2000 ms) measures again and, once the width is enough, sets
 * Command1's value. Command1_Click hands over to the player screen when the width now suffices, or
 * else opens the advice file "Change_res.txt", and unloads the warning in both cases.
 */
#include "startup/Form_resolution.h"

#include "design/Design.h"
#include "forms/Layout.h"
#include "shell/Documents.h"
#include "shell/Screen.h"
#include "startup/Form_joueurs.h"

#include <QIcon>

using namespace cad::forms;

namespace {

const VbFont kTextFont{"MS Sans Serif", 9.75};

const ControlRow kLayout[] = {
    {.kind = Kind::Frame, .name = "Frame1", .left = 120, .top = 0, .width = 3495, .height = 2535},
    {.kind = Kind::Label, .name = "Label1", .container = "Frame1", .left = 120, .top = 240, .width = 3135,
     .height = 975, .caption = "La résolution minimale pour pouvoir jouer avec Balancino doit être de 800 x 600",
     .font = kTextFont, .flags = Center},
    {.kind = Kind::Label, .name = "Label2", .container = "Frame1", .left = 120, .top = 1320, .width = 3135,
     .height = 615, .caption = "Veuillez changer la résolution!", .font = kTextFont, .flags = Center},
    {.kind = Kind::CommandButton, .name = "Command1", .left = 1200, .top = 1920, .width = 1455, .height = 375,
     .caption = "Ok!"},
    {.kind = Kind::Timer, .name = "Timer1", .value = 2000},
};

} // namespace

Form_resolution::Form_resolution() : Form("Form_resolution", 3705, 2655, BorderStyle::FixedDialog)
{
    setCaption("Balancino");
    setIcon(icon());
    build(*this, kLayout);
    Frame1 = &control<Frame>("Frame1");
    Label1 = &control<Label>("Label1");
    Label2 = &control<Label>("Label2");
    Command1 = &control<CommandButton>("Command1");
    Timer1 = &control<Timer>("Timer1");
    Command1->Click = [this] { Command1_Click(); };
    Timer1->Tick = [this] { Timer1_Timer(); };
    setWayOut([this] { Command1_Click(); });
}

int Form_resolution::screenWidth() { return cad::shell::ScreenSize().width; }

QIcon Form_resolution::icon()
{
    return QIcon(cad::design::picture(QStringLiteral("resolution_icone.png")));
}

void Form_resolution::Form_Load()
{
    centreOnScreen();
    // Each test measures the width anew: with 1024 the warning is never shown, and with 640 only
    // this Show runs.
    if (screenWidth() < kMinimumWidth)
        Show();
    if (screenWidth() >= kMinimumWidth)
        get<Form_joueurs>().Show();
    if (screenWidth() >= kMinimumWidth)
        Unload();
}

void Form_resolution::Timer1_Timer()
{
    if (screenWidth() >= kMinimumWidth)
        Command1->setValue(true);
}

void Form_resolution::Command1_Click()
{
    // The width is measured again here because the screen may have been changed after the warning
    // appeared.
    if (screenWidth() >= kMinimumWidth)
        get<Form_joueurs>().Show();
    else
        cad::shell::openDocument(QStringLiteral("Change_res.txt"));
    Unload();
}
