// Renders the start-up screens to PNG files the way a player sees them: the
// width warning (on a screen too narrow for the game), the message box, the
// player choice in French and in English with a player picked and a password
// typed, the new-player screen with a password, and the backdrop behind the
// menu. Runs in a temporary game folder, with two players made on the way, so
// no player file of the game is touched.
//   cad_screenshots <output folder>
#include "forms/Form.h"
#include "forms/Runtime.h"
#include "menu/Form_choix_rythme.h"
#include "shell/Screen.h"
#include "startup/Form_accueil.h"
#include "startup/Form_joueurs.h"
#include "startup/Form_nouveau_joueur.h"
#include "startup/Form_password.h"
#include "startup/Form_resolution.h"
#include "startup/PasswordHash.h"
#include "startup/Texts.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

using namespace cad::forms;

namespace {

// The screen's own pixels, with a title bar drawn above them for titled dialogs.
QImage shoot(Form& f)
{
    QCoreApplication::processEvents();
    const QImage body = f.grab().toImage();
    if (f.borderStyle() != BorderStyle::FixedDialog)
        return body;
    const int bar = 24, edge = 3;
    QImage img(body.width() + 2 * edge, body.height() + bar + edge, QImage::Format_RGB32);
    img.fill(QColor(0xB4, 0xB4, 0xB4));
    QPainter p(&img);
    p.fillRect(QRect(edge, edge, body.width(), bar - edge), QColor(0x0A, 0x24, 0x6A));
    f.windowIcon().paint(&p, QRect(edge + 3, edge + 2, 16, 16));
    p.setPen(Qt::white);
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(edge + 24, edge, body.width() - 48, bar - edge), Qt::AlignVCenter, f.Caption());
    p.drawText(QRect(edge + body.width() - 20, edge, 16, bar - edge), Qt::AlignCenter, "x");
    p.drawImage(edge, bar, body);
    return img;
}

bool save(const QImage& img, const QString& path)
{
    const bool ok = img.save(path);
    std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", qPrintable(path), img.width(), img.height());
    return ok;
}

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The width warning on a 640 x 480 screen, then the message box with a short
// and a long message.
bool warningAndMessageBox(const QString& out)
{
    bool ok = true;
    cad::shell::setScreenSize(640, 480);
    Form_resolution& warning = get<Form_resolution>();
    ok &= save(shoot(warning), out + "/Form_resolution.png");
    warning.Timer1->setEnabled(false);
    End();

    cad::shell::setScreenSize(1024, 768);
    Form_password::setMessage(cad::startup::text("passe_incorret"));
    get<Form_password>().Show();
    ok &= save(shoot(get<Form_password>()), out + "/Form_password.png");
    get<Form_password>().Unload();

    Form_password::setMessage(cad::startup::text("choisir_utilisateur"));
    get<Form_password>().Show();
    ok &= save(shoot(get<Form_password>()), out + "/Form_password_long.png");
    End();
    flushDeletes();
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
    flushDeletes();
}

// The player screens on a 1024 x 768 screen, and "Suivant" to the backdrop.
bool playerScreens(const QString& out)
{
    bool ok = true;
    cad::startup::setPasswordIterations(1000);
    Form_accueil::setLockBackendFactory([] { return std::make_unique<cad::shell::NoKeyboardLocks>(); });
    cad::shell::setScreenSize(1024, 768);

    get<Form_joueurs>().Show();
    newPlayer("Pia", "do-ré-mi");
    newPlayer("Max", "");

    // The new-player screen while a name and a password are typed.
    get<Form_joueurs>().Command_nouveau_Click();
    flushDeletes();
    Form_nouveau_joueur& h = get<Form_nouveau_joueur>();
    h.Text_nom->setText("Léa");
    h.Option1->setValue(true);
    h.Text_password->setText("soleil");
    ok &= save(shoot(h), out + "/Form_nouveau_joueur.png");
    h.Label_cancel_Click();
    flushDeletes();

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
    return ok;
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
    bool ok = warningAndMessageBox(out);
    ok &= playerScreens(out);
    return ok ? 0 : 1;
}
