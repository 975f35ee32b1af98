// Renders the start-up screens to PNG files the way a player sees them: the
// width warning (on a screen too narrow for the game), the message box, the
// player choice in French and in English with a player picked and a password
// typed, the new-player screen with a password, and the backdrop behind the
// menu, and the options panel open on the exercise screen and on the games
// screen in its one-player and two-player layouts, themed "espace", in French. Runs in a temporary game folder, with two players made on the way, so
// no player file of the game is touched.
//   cad_screenshots <output folder>
#include "exercise/Form_resultat.h"
#include "exercise/Form_rythme.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "games/Form_jeux.h"
#include "games/Form_score.h"
#include "games/Form_score2.h"
#include "forms/Runtime.h"
#include "listen/Form_ecouter.h"
#include "menu/Form_choix_rythme.h"
#include "options/OptionsPanel.h"
#include "shell/Screen.h"
#include "startup/Form_accueil.h"
#include "startup/Form_joueurs.h"
#include "startup/Form_nouveau_joueur.h"
#include "startup/Form_password.h"
#include "startup/Form_resolution.h"
#include "startup/Form_traduction.h"
#include "startup/PasswordHash.h"
#include "startup/ProgramFile.h"
#include "startup/ResPicture.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>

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
    Form_password::setMessage(cad::texts::text("passe_incorret"));
    get<Form_password>().Show();
    ok &= save(shoot(get<Form_password>()), out + "/Form_password.png");
    get<Form_password>().Unload();

    Form_password::setMessage(cad::texts::text("choisir_utilisateur"));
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

// A player picked on the player screen, then "Suivant".
void enterAs(const QString& name)
{
    Form_joueurs& j = get<Form_joueurs>();
    for (int i = 0; i < j.DBCombo1->ListCount(); ++i)
        if (j.DBCombo1->List(i) == name)
            j.DBCombo1->setListIndex(i);
    j.Label_jouer_Click();
}

// The menu over its backdrop, in French and in English, for a fresh player and
// for one far into the course (most levels open, another theme).
bool menuScreens(const QString& out)
{
    bool ok = true;
    struct Shot {
        const char* file;
        int language;  // flag index: 0 French, 1 English, 2 Spanish, 3 Portuguese, 5 German
        const char* quarter;
        const char* half;
        const char* ternary;
        const char* theme;
    };
    const Shot shots[] = {
        {"Form_choix_rythme_francais_debut.png", 0, "1a", "1", "1", "jaune"},
        {"Form_choix_rythme_anglais_debut.png", 1, "1a", "1", "1", "jaune"},
        {"Form_choix_rythme_francais_avance.png", 0, "37", "9", "6", "espace"},
        {"Form_choix_rythme_anglais_avance.png", 1, "37", "9", "6", "espace"},
        {"Form_choix_rythme_espagnol.png", 2, "12", "4", "4", "cowboy"},
        {"Form_choix_rythme_portugais.png", 3, "12", "4", "4", "train"},
        {"Form_choix_rythme_allemand.png", 5, "12", "4", "4", "jaune"},
    };
    for (const Shot& s : shots) {
        Form_joueurs& j = get<Form_joueurs>();
        j.languageFlag_Click(s.language);
        for (int i = 0; i < j.DBCombo1->ListCount(); ++i)
            if (j.DBCombo1->List(i) == "Max")
                j.DBCombo1->setListIndex(i);
        Form_nouveau_joueur& h = get<Form_nouveau_joueur>();
        h.Label_binaire1->setCaption(s.quarter);
        h.Label_binaire2->setCaption(s.half);
        h.Label_ternaire->setCaption(s.ternary);
        h.Label_fond->setCaption(s.theme);
        j.Label_jouer_Click();
        if (!isLoaded<Form_choix_rythme>()) {
            std::printf("FAILED the menu did not load\n");
            ok = false;
            continue;
        }
        Form_choix_rythme& menu = get<Form_choix_rythme>();
        ok &= save(shoot(menu), out + "/" + s.file);
        menu.Image_retour_Click();
        flushDeletes();
    }
    get<Form_joueurs>().languageFlag_Click(0);
    return ok;
}

// The menu's web command on a desktop without a URL opener: the message box
// with its exclamation icon, as the dialog shows it.
bool webMessage(const QString& out)
{
    bool ok = false;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray());  // no opener is found at the menu's load
    enterAs("Max");
    qputenv("PATH", path);
    if (!isLoaded<Form_choix_rythme>()) {
        std::printf("FAILED the menu did not load\n");
        return false;
    }
    setMsgBoxHandlerWithStyle([&](const QString& text, const QString& title, int style) {
        auto box = makeMessageBox(text, style, title);
        box->show();
        QCoreApplication::processEvents();
        const QImage body = box->grab().toImage();
        box->hide();
        // With a title bar, as the desktop frames it.
        const int bar = 24, edge = 3;
        QImage img(body.width() + 2 * edge, body.height() + bar + edge, QImage::Format_RGB32);
        img.fill(QColor(0xB4, 0xB4, 0xB4));
        QPainter p(&img);
        p.fillRect(QRect(edge, edge, body.width(), bar - edge), QColor(0x0A, 0x24, 0x6A));
        p.setPen(Qt::white);
        QFont font("Liberation Sans");
        font.setPixelSize(12);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(edge + 6, edge, body.width() - 30, bar - edge), Qt::AlignVCenter, title);
        p.drawText(QRect(edge + body.width() - 20, edge, 16, bar - edge), Qt::AlignCenter, "x");
        p.drawImage(edge, bar, body);
        p.end();
        ok = save(img, out + "/MsgBox_navigateur.png");
    });
    get<Form_choix_rythme>().Image_web_Click();
    setMsgBoxHandler({});
    get<Form_choix_rythme>().Image_retour_Click();
    flushDeletes();
    return ok;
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
    if (isLoaded<Form_choix_rythme>()) {
        get<Form_choix_rythme>().Image_retour_Click();
        flushDeletes();
    }
    ok &= menuScreens(out);
    ok &= webMessage(out);
    End();
    return ok;
}

// A menu label the exercise reads; made here while the menu does not carry it.
Label& menuLabel(const QString& name, const QString& design)
{
    Form& menu = get<Form_choix_rythme>();
    if (auto* label = dynamic_cast<Label*>(menu.findControl(name)))
        return *label;
    auto* label = new Label(&menu, name);
    label->setVisible(false);
    label->setCaption(design);
    return *label;
}

// Level 1a set up as its launcher does it: the top row gone, the figures 6, 7
// and 8 in the bottom row, the blank picture elsewhere.
void showLevel1a(Form_rythme& f)
{
    menuLabel("Label_NN", "0").setCaption("1a");
    f.Shape11->Move(240, 1240, 11415, 2475);
    for (int k = 1; k <= 3; ++k) {
        f.Image[k]->setVisible(false);
        f.Shape[k]->setVisible(false);
    }
    for (int k = 1; k <= 8; ++k) {
        cad::ResPicture loader;
        loader.setFileName(cad::startup::programFile());
        f.Image[k]->setPicture(loader.LoadResPicture("images", QString::number(k >= 6 ? 100 + k : 100)));
    }
    for (int k = 6; k <= 8; ++k)
        f.NB[k]->setCaption(QString::number(k));
    f.centreCursor();
    f.Label_score->setCaption("0");
    f.Label_niveau->setCaption(cad::texts::text("niveau") + "1");
    f.Label_timer->setCaption(f.Text_chrono->Text());
    f.Command_tempo->setValue(true);
    f.Show();
}

// The exercise screen of level 1a during a question, with a right answer
// shown, and the level result after a passed level.
bool exerciseScreens(const QString& out)
{
    bool ok = true;
    cad::shell::setScreenSize(1024, 768);
    get<Form_joueurs>().Show();
    newPlayer("Noé", "");
    enterAs("Noé");
    if (!isLoaded<Form_rythme>()) {
        std::printf("FAILED the exercise screen did not load\n");
        return false;
    }
    Form_rythme& f = get<Form_rythme>();
    showLevel1a(f);
    f.question_Click();
    f.MoveCursorDown();
    f.Label_score->setCaption("300");
    f.Label_timer->setCaption("254");
    ok &= save(shoot(f), out + "/Form_rythme.png");
    f.Label_question->setCaption("7");
    f.ValidateAnswer();
    ok &= save(shoot(f), out + "/Form_rythme_vrai.png");
    f.Label_arret_Click();

    // The mascot takes a point at the last tick.
    f.Label_score->setCaption("1001");
    setModalObserver([&](Form& shown) {
        if (auto* r = dynamic_cast<Form_resultat*>(&shown)) {
            ok &= save(shoot(*r), out + "/Form_resultat.png");
            r->Image_cacher_options_Click();
        }
    });
    f.Timer2->setEnabled(true);
    f.Label_timer->setCaption("1");
    f.Timer2_Timer();
    setModalObserver({});
    End();
    return ok;
}

// The options panel open on the real screens, themed "espace", in French: the
// exercise screen's over level 1a, the games screen's in a one-player and in a
// two-player game.
bool optionsPanels(const QString& out)
{
    bool ok = true;
    get<Form_nouveau_joueur>().Label_langue->setCaption("francais");
    get<Form_traduction>().Command_langue->setValue(true);
    get<Form_joueurs>().Show();
    newPlayer("Léa", "");
    enterAs("Léa");
    if (!isLoaded<Form_rythme>()) {
        std::printf("FAILED the exercise screen did not load\n");
        return false;
    }
    auto open = [](Form& screen, cad::options::OptionsPanel& panel) {
        panel.Label_option_Click();
        auto& list = screen.control<ListBox>("lstJoySticks");
        if (list.ListCount() == 0)
            list.AddItem("Manette USB (2 axes, 12 boutons)");
    };
    Form_rythme& f = get<Form_rythme>();
    showLevel1a(f);
    open(f, f.optionsPanel());
    f.optionsPanel().themePicture_Click(1);  // "espace", on every screen
    ok &= save(shoot(f), out + "/Picture_option_rythme.png");
    f.optionsPanel().Image_cacher_options_Click();
    f.Image_retour_Click();

    Form_jeux& g = get<Form_jeux>();
    Form_choix_rythme& menu = get<Form_choix_rythme>();
    menu.Text_nom3->setText("Max");
    menu.control<Label>("LabelB1").Click();  // a half-note game for one player
    open(g, g.optionsPanel());
    ok &= save(shoot(g), out + "/Picture_option_jeux_1joueur.png");
    g.optionsPanel().Image_cacher_options_Click();
    menu.control<Label>("LabelB4").Click();  // and for two
    open(g, g.optionsPanel());
    g.control<ListBox>("lstJoySticksB").AddItem("Manette USB (2 axes, 12 boutons)");
    ok &= save(shoot(g), out + "/Picture_option_jeux_2joueurs.png");
    g.optionsPanel().Image_cacher_options_Click();
    End();
    flushDeletes();
    Form_jeux::links() = {};
    return ok;
}

// The end-of-game screens over the games screen: a high-score table with a few
// games in it and the new entry in place, then a two-player result.
bool scoreScreens(const QString& out)
{
    bool ok = true;
    bool keep = false;
    setModalObserver([&](Form& shown) {
        if (auto* s = dynamic_cast<Form_score*>(&shown)) {
            if (keep)
                ok &= save(shoot(*s), out + "/Form_score.png");
            s->Image_cacher_options_Click();
        }
        if (auto* s = dynamic_cast<Form_score2*>(&shown)) {
            if (keep)
                ok &= save(shoot(*s), out + "/Form_score2.png");
            s->Image_cacher_options_Click();
        }
    });
    Form_score::links().launchKey = [] { return QStringLiteral("score2"); };
    const std::pair<const char*, const char*> earlier[] = {
        {"Pia :", "2400"}, {"Max :", "1800"}, {"L\u00e9a :", "1300"}, {"Tom :", "900"}, {"Zo\u00e9 :", "300"}};
    for (const auto& [name, score] : earlier) {
        GameEnd e;
        e.launchKey = QStringLiteral("score2");
        e.name1 = QString::fromUtf8(name);
        e.score1 = QString::fromLatin1(score);
        cad::games::showEndOfGame(e);
        flushDeletes();
    }
    keep = true;
    GameEnd one;
    one.launchKey = QStringLiteral("score2");
    one.name1 = QStringLiteral("No\u00e9 :");
    one.score1 = QStringLiteral("1500");
    cad::games::showEndOfGame(one);
    flushDeletes();
    Form_jeux& f = get<Form_jeux>();
    f.Label_score->setCaption("2300");
    f.Label_scoreB->setCaption("1900");
    // The players' names as typed in the menu.
    Form_score2::links().name1 = [] { return QStringLiteral("Pia"); };
    Form_score2::links().name2 = [] { return QStringLiteral("Max"); };
    GameEnd two;
    two.twoPlayers = true;
    cad::games::showEndOfGame(two);
    flushDeletes();
    setModalObserver({});
    Form_score::links() = {};
    Form_score2::links() = {};
    return ok;
}

// The games screen launched from the menu's game buttons: a half-note game
// for one player as its button leaves it, a 6/8 game for two just started,
// then game 2 of the quarter-note series for one player and game 1 for two
// during play (cursors, marks, the bonus on offer, the scores and the
// countdown). The figures are drawn as in play; starts and bonuses are
// scripted.
bool gamesScreens(const QString& out)
{
    bool ok = true;
    const std::map<std::string_view, QString> settings = {
        {"volume", "60"}, {"tempo", "100"}, {"instruments", "23"}, {"chrono", "180"}, {"balancino", "1"},
        {"compteur", "1"}, {"reponse", "1"}, {"bonus", "1"}, {"prof_v", "1"}, {"prof_f", "1"}};
    auto& links = Form_jeux::links();
    links.record = [settings](std::string_view field) {
        const auto it = settings.find(field);
        return it == settings.end() ? QStringLiteral("0") : it->second;
    };
    std::vector<double> draws;
    links.draw = [&draws] {
        const double r = draws.empty() ? 0.0 : draws.front();
        if (!draws.empty())
            draws.erase(draws.begin());
        return r;
    };
    auto cursorTo = [](int player, int cell) {
        Form_jeux& f = get<Form_jeux>();
        for (int c = 0; c < cad::games::kCellCount; ++c)
            f.frame(player, c).setBorderColor(c == cell ? (player == 1 ? Form_jeux::kCursor1 : Form_jeux::kCursor2) : Form_jeux::kWhite);
    };
    get<Form_joueurs>().Show();
    enterAs("Noé");
    if (!isLoaded<Form_choix_rythme>()) {
        std::printf("FAILED the menu did not load\n");
        return false;
    }
    Form_choix_rythme& menu = get<Form_choix_rythme>();
    auto click = [&menu](const char* button) { menu.control<Label>(QString::fromLatin1(button)).Click(); };

    // A half-note game for one player as its button leaves it, then a 6/8
    // game for two in play.
    menu.Text_nom3->setText("Max");
    click("LabelB2");
    Form_jeux& f = get<Form_jeux>();
    ok &= save(shoot(f), out + "/Form_jeux_blanches.png");
    click("LabelT5");
    draws = {0.1, 0.97};  // +150 on offer
    f.question_Click();
    cursorTo(1, 2);
    cursorTo(2, 13);
    f.Label_timer->setCaption("211");
    ok &= save(shoot(f), out + "/Form_jeux_six_huit.png");
    f.Label_arret_Click();

    click("Label12a");
    draws = {0.3, 0.96};  // a bonus of +100 on the first question
    f.question_Click();
    const int asked = f.Label_question->Caption().toInt();
    cursorTo(1, asked == 1 ? 2 : 1);
    f.ValidateAnswer(1);  // a wrong answer: "FAUX" and -100
    f.Label_timer->setCaption("143");
    f.Label_score->setCaption("1150");
    cursorTo(1, asked);
    ok &= save(shoot(f), out + "/Form_jeux_un_joueur.png");

    click("Label15b");
    draws = {0.6, 0.999};  // +200 on offer
    f.question_Click();
    const int cell = f.Label_question->Caption().toInt();
    cursorTo(1, cell == 4 ? 5 : 4);
    cursorTo(2, cell);
    f.Label_score->setCaption("600");
    f.Label_scoreB->setCaption("400");
    f.ValidateAnswer(2);  // player 2 right: "VRAI", 400 + 100 + 200
    f.Label_timer->setCaption("87");
    ok &= save(shoot(f), out + "/Form_jeux_deux_joueurs.png");

    ok &= scoreScreens(out);
    End();
    flushDeletes();
    links = {};
    return ok;
}

// The listening catalogue opened from the menu, themed "cheval": one page of
// each series, the last pages short, a figure held down on the first.
bool listeningScreens(const QString& out)
{
    bool ok = true;
    cad::shell::setScreenSize(1024, 768);
    get<Form_joueurs>().Show();
    newPlayer("Lou", "");
    Form_joueurs& j = get<Form_joueurs>();
    for (int i = 0; i < j.DBCombo1->ListCount(); ++i)
        if (j.DBCombo1->List(i) == "Lou")
            j.DBCombo1->setListIndex(i);
    get<Form_nouveau_joueur>().Label_fond->setCaption("cheval");
    j.Label_jouer_Click();
    if (!isLoaded<Form_choix_rythme>()) {
        std::printf("FAILED the menu did not load\n");
        return false;
    }
    get<Form_choix_rythme>().Image_ecoute_Click();
    Form_ecouter& f = get<Form_ecouter>();
    f.Image_MouseDown(5);
    ok &= save(shoot(f), out + "/Form_ecouter_noires.png");
    f.Image_MouseUp(5);
    struct Shot {
        int button;
        const char* file;
    };
    for (const Shot& s : {Shot{14, "Form_ecouter_noires_14.png"}, Shot{16, "Form_ecouter_ternaires.png"},
                          Shot{22, "Form_ecouter_blanches_4.png"}, Shot{20, "Form_ecouter_blanches.png"}}) {
        f.Label_Click(s.button);
        ok &= save(shoot(f), out + "/" + s.file);
    }
    f.Timer1->setEnabled(false);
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
    // The style the music screens load from the game folder.
    QFile::copy(QStringLiteral(CAD_SOURCE_DIR "/resources/rythme.sty"), game.filePath("rythme.sty"));
    setEndAction([] {});
    bool ok = warningAndMessageBox(out);
    ok &= playerScreens(out);
    ok &= exerciseScreens(out);
    ok &= gamesScreens(out);
    ok &= optionsPanels(out);
    ok &= listeningScreens(out);
    return ok ? 0 : 1;
}
