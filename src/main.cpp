// Cadencello: the program starts at the screen-width check.
#include "forms/Form.h"
#include "forms/Runtime.h"
#include "shell/GameFolder.h"
#include "startup/Form_resolution.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Cadencello");
    // The program ends when its last screen is unloaded, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    // The player's files and the style are in the game folder, whatever the current folder.
    cad::shell::useProgramGameFolder();
    return cad::forms::run([] { cad::forms::get<Form_resolution>(); });
}
