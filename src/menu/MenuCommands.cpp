// The menu's commands and the two procedures that set the exercise screen up
// for a level.
#include "menu/Form_choix_rythme.h"

#include "exercise/Form_resultat.h"
#include "exercise/Form_rythme.h"
#include "forms/Controls.h"
#include "games/Form_jeux.h"
#include "games/Form_score.h"
#include "games/GameLauncher.h"
#include "levels/ExerciseSetUp.h"
#include "levels/LevelLauncher.h"
#include "listen/Form_ecouter.h"
#include "shell/Documents.h"
#include "startup/Form_accueil.h"
#include "startup/Form_joueurs.h"
#include "startup/Form_nouveau_joueur.h"
#include "startup/Form_password.h"
#include "startup/Form_traduction.h"
#include "shell/GameFolder.h"
#include "texts/MessageTexts.h"

#include <QDir>
#include <QFileInfo>

using namespace cad::forms;

namespace {

const char* const kNoBrowser = "Le navigateur ne peut pas être trouvé. Veuillez le lancer depuis le menu Démarrer!";
const char* const kHelpFile = "aide.pdf";

// Stores the player record. A save that fails has said so itself; the
// command goes on, so leaving the menu never depends on it.
void saveRecord()
{
    try {
        get<Form_nouveau_joueur>().Command_UpdateRecord->setValue(true);
    } catch (const std::exception&) {
    }
}

// An options panel left open on the exercise or games screen is closed as its
// own closing does (its settings stored, the record saved) before the screens go.
void closeOpenPanels()
{
    if (cad::forms::isLoaded<Form_rythme>())
        get<Form_rythme>().optionsPanel().closeIfOpen();
    if (cad::forms::isLoaded<Form_jeux>())
        get<Form_jeux>().optionsPanel().closeIfOpen();
}

} // namespace

void Form_choix_rythme::Images_jeux()
{
    Label_instruments->setCaption(QStringLiteral("ok"));
    Form_rythme& exercise = get<Form_rythme>();
    // The blank picture stands in for one that cannot be read; the player is told once.
    QStringList unreadable;
    for (int k = 0; k < 8; ++k)
        exercise.control<Image>(QStringLiteral("Image%1").arg(k + 1))
            .setPicture(cad::levels::figurePicture(Label_image_jeu[k]->Caption(), &unreadable));
    if (!unreadable.isEmpty())
        MsgBox(cad::games::unreadablePicturesMessage(unreadable));
}

void Form_choix_rythme::Un_joueur_tous_rythmes()
{
    Form_rythme& exercise = get<Form_rythme>();
    cad::levels::applyGridLayout(exercise, cad::levels::GridLayout::Full);
    cad::levels::startCountdownAndTempo(exercise);
}

void Form_choix_rythme::levelButton_Click(const cad::levels::LevelRow& level) { cad::levels::launchLevel(level); }

void Form_choix_rythme::gameButton_Click(const cad::games::GameButton& game)
{
    // A launch takes the screens over: whatever runs there stops first.
    if (cad::forms::isLoaded<Form_rythme>())
        cad::levels::stopRun(get<Form_rythme>());
    if (cad::forms::isLoaded<Form_jeux>())
        cad::levels::stopRun(get<Form_jeux>());
    cad::games::launchGame(game, cad::games::GameMenu::of(*this));
}

void Form_choix_rythme::wireGamesScreen()
{
    // Read while the menu is loaded; a menu that is gone has no key ("0", its design caption).
    auto menuCaption = [](Label* Form_choix_rythme::*label, const char* none) {
        return [label, none] {
            return cad::forms::isLoaded<Form_choix_rythme>() ? (get<Form_choix_rythme>().*label)->Caption()
                                                 : QString::fromLatin1(none);
        };
    };
    Form_jeux::Links& links = Form_jeux::links();
    links.launchKey = menuCaption(&Form_choix_rythme::Label_NN, "0");
    links.demoGate = menuCaption(&Form_choix_rythme::Label_instruments, "Label1");
    if (!links.gameEnded)
        links.gameEnded = cad::games::showEndOfGame;
}

void Form_choix_rythme::Label_score_Click(int n)
{
    Label_NN->setCaption(QStringLiteral("score%1").arg(n));
    // The screen reads the key when it loads; one already open only comes to
    // the front, with the table it shows.
    get<Form_score>().Show();
}

void Form_choix_rythme::Image_ecoute_Click()
{
    // Over the menu, which stays loaded and shown underneath.
    get<Form_ecouter>().Show();
}

void Form_choix_rythme::Image_web_Click()
{
    // The opener gets the address as its one argument: no command line is
    // built from text.
    if (browserCommand_.isEmpty() || !cad::shell::startProgram(browserCommand_, {webAddress()}))
        MsgBox(QString::fromUtf8(kNoBrowser), vbExclamation, QStringLiteral("Erreur!"));
}

void Form_choix_rythme::Label_aide_Click()
{
    const QString path = cad::shell::gameFilePath(QString::fromLatin1(kHelpFile));
    if (!QFileInfo(path).isFile()) {
        MsgBox(cad::texts::message("aide_introuvable").arg(path));
        return;
    }
    cad::shell::openDocument(path);
}

void Form_choix_rythme::Image_retour_Click()
{
    closeOpenPanels();
    // An open listening screen's volume and tempo go into the record first.
    Form_ecouter::storeIfLoaded();
    saveRecord();
    unload<Form_rythme>();
    unload<Form_jeux>();
    unload<Form_ecouter>();
    Unload();
    unload<Form_accueil>();
    get<Form_joueurs>().comeBack();
}

void Form_choix_rythme::Image_quitter_Click()
{
    closeOpenPanels();
    // An open listening screen's values are stored with this player's record,
    // and the screen goes before the record holder does.
    Form_ecouter::storeIfLoaded();
    saveRecord();
    unload<Form_ecouter>();
    unload<Form_rythme>();
    unload<Form_traduction>();
    unload<Form_password>();
    unload<Form_resultat>();
    unload<Form_accueil>();
    unload<Form_nouveau_joueur>();
    unload<Form_jeux>();
    unload<Form_joueurs>();
    Unload();
    // Screens that close themselves (listening, score tables) may still be
    // open: quit ends the program all the same.
    if (!loadedForms().empty())
        End();
}
