// Renders the player screens to PNG files as a player sees them: the player
// choice in French and in English with a player picked and a password typed,
// the new-player screen with a password, and the backdrop behind the menu.
// Runs in a temporary game folder with two players made on the way.
//   cad_screenshots_profiles <output folder>
#include "forms/Form.h"
#include "forms/Runtime.h"
#include "menu/Form_choix_rythme.h"
#include "shell/Screen.h"
#include "startup/Form_accueil.h"
#include "startup/Form_joueurs.h"
#include "startup/Form_nouveau_joueur.h"
#include "startup/PasswordHash.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

using namespace cad::forms;

namespace {

// The window as it is on the screen, with the screens it covers around it
// left out: its own pixels only.
QImage shoot(Form& f)
{
    QCoreApplication::processEvents();
    return f.grab().toImage();
}

bool save(const QImage& img, const QString& path)
{
    const bool ok = img.save(path);
    std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", qPrintable(path), img.width(), img.height());
    return ok;
}

void newPlayer(const QString& name, const QString& password)
{
    get<Form_joueurs>().Command_nouveau_Click();
    Form_nouveau_joueur& h = get<Form_nouveau_joueur>();
    h.Text_nom->setText(name);
    h.Option1->setValue(!password.isEmpty());
    h.Option2->setValue(password.isEmpty());
    h.Text_password->setText(password);
    h.Command_save_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Cadencello");
    const QString out = QDir(argc > 1 ? QString::fromLocal8Bit(argv[argc - 1]) : QStringLiteral("screenshots"))
                            .absolutePath();
    QDir().mkpath(out);
    QTemporaryDir game;
    if (!game.isValid() || !QDir::setCurrent(game.path()))
        return 1;
    setEndAction([] {});
    cad::startup::setPasswordIterations(1000);
    Form_accueil::setLockBackendFactory([] { return std::make_unique<cad::shell::NoKeyboardLocks>(); });
    cad::shell::setScreenSize(1024, 768);
    bool ok = true;

    get<Form_joueurs>().Show();
    newPlayer("Pia", "do-ré-mi");
    newPlayer("Max", "");

    // The new-player screen while a name and a password are typed.
    get<Form_joueurs>().Command_nouveau_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Form_nouveau_joueur& h = get<Form_nouveau_joueur>();
    h.Text_nom->setText("Léa");
    h.Option1->setValue(true);
    h.Text_password->setText("soleil");
    ok &= save(shoot(h), out + "/Form_nouveau_joueur.png");
    h.Label_cancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The player screen, a protected player picked and the password typed.
    Form_joueurs& j = get<Form_joueurs>();
    j.DBCombo1->setListIndex(0);
    j.Text_password_test->setText("do-ré-mi");
    ok &= save(shoot(j), out + "/Form_joueurs_francais.png");
    j.languageFlag_Click(1);
    ok &= save(shoot(j), out + "/Form_joueurs_anglais.png");
    j.languageFlag_Click(0);

    // "Suivant": the backdrop of the player's theme behind the (empty) menu.
    get<Form_nouveau_joueur>().Label_fond->setCaption("espace");
    j.Label_jouer_Click();
    if (isLoaded<Form_accueil>()) {
        Form_accueil& b = get<Form_accueil>();
        QImage whole = shoot(b);
        QPainter p(&whole);
        Form& menu = get<Form_choix_rythme>();
        p.drawImage(menu.geometry().topLeft(), shoot(menu));
        p.end();
        ok &= save(whole, out + "/Form_accueil.png");
    } else {
        std::printf("FAILED the backdrop did not load\n");
        ok = false;
    }
    End();
    return ok ? 0 : 1;
}
