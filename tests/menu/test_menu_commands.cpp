// The menu's commands: the web site and help with their messages, the score
// buttons, and the orders of change of player and quit, the record first.
#include "MenuTestSupport.h"

#include "games/Form_score.h"
#include "games/Form_score2.h"
#include "games/HighScoreList.h"
#include "shell/Documents.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

using namespace cad::forms;
using namespace cad::testing;
using cad::games::Transcode;

namespace {

// The French text of the error box shown both when no opener is found and when it fails to start.
// It is compared exactly with the first message.
const QString kNoBrowser = QString::fromUtf8(
    "Le navigateur ne peut pas être trouvé. Veuillez le lancer depuis le menu Démarrer!");

// One recorded launch: the program path and its argument list, as the starter hook received them.
struct Started {
    QString program;
    QStringList args;
};

class MenuCommands : public MenuTest {
protected:
    // Every launch the fixture's starter hook receives, in call order. Tests clear it between
    // rounds.
    std::vector<Started> started;
    // Returned by the hook to the code that starts the process, so a failed start can be simulated
    // without a real process.
    bool startSucceeds = true;
    // PATH as it was at SetUp. Several tests overwrite it, and TearDown puts it back.
    QByteArray savedPath;
    // Filled by watchSaveAndUnloads and compared as a whole against the expected order.
    std::vector<QString> log;  // "save", then the screens in unload order

    void SetUp() override
    {
        MenuTest::SetUp();
        savedPath = qgetenv("PATH");
        // Replaces process launching for the whole test, so the web and help clicks only record
        // what would run.
        cad::shell::setProcessStarter([this](const QString& program, const QStringList& args) {
            started.push_back({program, args});
            return startSucceeds;
        });
    }
    void TearDown() override
    {
        // The hook is cleared before the base teardown, so nothing calls a lambda whose captured
        // fixture is gone.
        cad::shell::setProcessStarter({});
        qputenv("PATH", savedPath);
        // setWebAddress is static, so an address set by one test would otherwise carry into the
        // next.
        Form_choix_rythme::setWebAddress("https://cadencello.example.org/");
        MenuTest::TearDown();
    }

    // A folder on the PATH with an executable "xdg-open" in it, or none.
    void pathWithOpener(bool withOpener)
    {
        // The folder is created even without an opener, so PATH points at a folder that exists but
        // holds no xdg-open.
        const QString bin = path("bin");
        QDir().mkpath(bin);
        if (withOpener) {
            QFile f(bin + "/xdg-open");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\nexit 0\n");
            f.close();
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        }
        // PATH is replaced, not extended, so this folder is the only place searched.
        qputenv("PATH", bin.toLocal8Bit());
    }

    // Records the record save and every screen's unload, in order.
    void watchSaveAndUnloads()
    {
        // The record button's Click is wrapped so that "save" enters the log before the real
        // handler runs. The record is still written.
        Form_nouveau_joueur& h = holder();
        h.Command_UpdateRecord->Click = [this, &h] {
            log.push_back("save");
            h.Command_UpdateRecord_Click();
        };
        // Only screens loaded at this moment are watched. The find check keeps a screen from being
        // logged twice when it is hidden and then unloaded.
        for (Form* f : loadedForms())
            QObject::connect(f, &Form::hiddenOrUnloaded, [this, f] {
                // Hidden, then unloaded: each screen is named once, when it goes.
                if (!f->isLoaded() && std::find(log.begin(), log.end(), f->Name()) == log.end())
                    log.push_back(f->Name());
            });
    }

    // The lines of a table's file.
    QList<QByteArray> scoreFile(int n) const
    {
        // Empty pieces, including the one after a trailing newline, are dropped so that the count
        // is of records only.
        QList<QByteArray> lines = bytes(QString("Score%1.bln").arg(n)).split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }

    // The menu shown as "Suivant" shows it, with all its screens loaded.
    Form_choix_rythme& playing(const Progress& p = {"1a", "1", "1"})
    {
        // The default progress is level 1a with the two other values at 1, enough to reach the
        // menu with every screen loaded.
        pickPlayer(p);
        mouseClick(get<Form_joueurs>().Label_jouer);
        EXPECT_TRUE(isLoaded<Form_choix_rythme>());
        return get<Form_choix_rythme>();
    }
};

} // namespace

// The address holds a space, a semicolon and an ampersand. Getting it back as a single argument
// shows that it is passed whole and not split by a shell.
TEST_F(MenuCommands, WebStartsTheOpenerWithTheAddressAsItsOneArgument)
{
    pathWithOpener(true);
    Form_choix_rythme& menu = menuFor();
    ASSERT_EQ(menu.browserCommand(), path("bin/xdg-open"));
    Form_choix_rythme::setWebAddress("https://example.org/a b;c&d");
    mouseClick(menu.Image_web->widget());
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, path("bin/xdg-open"));
    EXPECT_EQ(started[0].args, QStringList{"https://example.org/a b;c&d"});
    EXPECT_TRUE(messages.empty());
}

TEST_F(MenuCommands, WebWithoutAnOpenerOrWhenItFailsShowsTheMessage)
{
    // Both cases run in one test. Each round ends the program, flushes deletes, and removes the
    // player database and the bin folder, so the next round starts from scratch.
    for (bool opener : {false, true}) {
        SCOPED_TRACE(opener ? "opener fails to start" : "no opener");
        pathWithOpener(opener);
        startSucceeds = false;
        Form_choix_rythme& menu = menuFor();
        messages.clear();
        messageTitles.clear();
        messageStyles.clear();
        // Clicked twice to show that the message is not held back after the first time.
        menu.Image_web_Click();
        menu.Image_web_Click();
        ASSERT_EQ(messages.size(), 2u) << "each click says so";
        EXPECT_EQ(messages[0], kNoBrowser);
        EXPECT_EQ(messageTitles[0], "Erreur!");
        EXPECT_EQ(messageStyles, (std::vector<int>{48, 48})) << "OK and the exclamation icon";
        // With an opener, a start is attempted on each click even though it fails, which gives
        // two. Without an opener, none is attempted.
        EXPECT_EQ(started.size(), opener ? 2u : 0u);
        started.clear();
        End();
        flushDeletes();
        QFile::remove(path("JOUEURS.MDB"));
        QDir(path("bin")).removeRecursively();
    }
}

TEST_F(MenuCommands, HelpOpensTheManualByItsFullPathOrSaysItIsMissing)
{
    Form_choix_rythme& menu = menuFor();
    // The message must carry the absolute path, so the expected text is built from the test folder
    // rather than a bare file name.
    const QString manual = QDir(folder.path()).absoluteFilePath("aide.pdf");

    mouseClick(menu.Label_aide);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(manual)) << messages[0].toStdString();
    EXPECT_TRUE(started.empty());

    // Once the file exists, the next click launches the desktop opener with the full path and
    // shows no new message, so the count stays at one.
    write("aide.pdf", "%PDF-1.4\n");
    mouseClick(menu.Label_aide);
    EXPECT_EQ(messages.size(), 1u);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, cad::shell::desktopOpener());
    EXPECT_EQ(started[0].args, QStringList{manual});
}

// The missing help is said in the player's language, with its full path.
TEST_F(MenuCommands, TheMissingHelpIsSaidInThePlayersLanguage)
{
    const struct {
        int flag;  // the player screen's flag: 1 English, 3 Portuguese, 5 German
        const char* text;
    } cases[] = {
        {1, "The help file cannot be found: %1"},
        {3, "O ficheiro de ajuda não foi encontrado: %1"},
        {5, "Die Hilfedatei wurde nicht gefunden: %1"},
    };
    Form_choix_rythme& menu = menuFor();
    const QString manual = QDir(folder.path()).absoluteFilePath("aide.pdf");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        // The language is switched on the player screen while the menu stays loaded, and the
        // menu's help message follows it.
        get<Form_joueurs>().languageFlag_Click(c.flag);
        messages.clear();
        mouseClick(menu.Label_aide);
        // The whole message list is compared, so any extra message would also fail the test.
        EXPECT_EQ(messages, std::vector<QString>{QString::fromUtf8(c.text).arg(manual)});
    }
    EXPECT_TRUE(started.empty());
}

// Each button writes its key and opens its table over the menu, which stays
// usable behind it; a table that does not exist yet is made.
TEST_F(MenuCommands, ScoreButtonsOpenTheirTableAndTurnRaisedAndWhiteWhilePressed)
{
    Form_choix_rythme& menu = playing();
    // No table file exists beforehand, so each of the 14 buttons creates a file of 30 placeholder
    // lines. Its 30th entry starts with "30. " and asterisks.
    for (int n = 1; n <= 14; ++n) {
        SCOPED_TRACE(n);
        Label& b = menu.control<Label>(QString("Label_score%1").arg(n));
        // While the mouse is down the button is raised (Appearance 1) and white. After release it
        // is flat again and stays white.
        mouseDown(b.widget());
        EXPECT_EQ(b.Appearance(), 1);
        EXPECT_EQ(b.BackColor(), 0xFFFFFFu);
        mouseUp(b.widget());
        EXPECT_EQ(b.Appearance(), 0);
        EXPECT_EQ(b.BackColor(), 0xFFFFFFu) << "it stays white";
        // The launch key is "score" followed by the button number, for example "score12" for
        // Label_score12.
        EXPECT_EQ(menu.Label_NN->Caption(), QString("score%1").arg(n));

        ASSERT_TRUE(isLoaded<Form_score>());
        Form_score& s = get<Form_score>();
        EXPECT_TRUE(s.isVisible());
        EXPECT_FALSE(s.isModal());
        EXPECT_TRUE(menu.isVisible() && menu.isEnabled());
        ASSERT_EQ(s.lstScores->ListCount(), 30);
        EXPECT_TRUE(s.lstScores->List(29).startsWith("30. *****************"));
        EXPECT_EQ(scoreFile(n).size(), 30u) << "the table's file is made";
        // Closing the table and flushing deletes unloads it, so the next round loads a new screen.
        mouseClick(s.Image_cacher_options->widget());
        flushDeletes();
        EXPECT_FALSE(isLoaded<Form_score>());
    }
    // No message box came up for any of the fourteen tables.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MenuCommands, ASecondScoreButtonWhileATableIsOpenOnlyRaisesIt)
{
    // Score12.bln is written beforehand in Latin-1 with a CRLF ending. The table must show it as
    // entry 1 with its tab-separated score intact.
    write("Score12.bln", Transcode("Ana :\t\t\t1200").toLatin1() + "\r\n");
    Form_choix_rythme& menu = playing();
    mouseClick(menu.control<Label>("Label_score12").widget());
    Form_score& s = get<Form_score>();
    ASSERT_TRUE(s.isVisible());
    EXPECT_TRUE(s.lstScores->List(0).startsWith("1. Ana :"));
    EXPECT_TRUE(s.lstScores->List(0).endsWith("\t\t\t1200"));

    // Raising the menu lets the second click reach it while the first table is still open.
    menu.raise();  // the player brings the menu to the front
    mouseClick(menu.control<Label>("Label_score3").widget());
    EXPECT_EQ(menu.Label_NN->Caption(), "score3");
    // Only Label_NN changes. Score3.bln is made only once the table is closed and the button is
    // pressed again.
    EXPECT_EQ(&get<Form_score>(), &s) << "the same screen, not loaded again";
    EXPECT_TRUE(s.lstScores->List(0).startsWith("1. Ana :")) << "it still shows the first table";
    EXPECT_FALSE(QFile::exists(path("Score3.bln")));

    mouseClick(s.Image_cacher_options->widget());
    flushDeletes();
    mouseClick(menu.control<Label>("Label_score3").widget());
    EXPECT_TRUE(get<Form_score>().lstScores->List(0).startsWith("1. *****************"));
    EXPECT_EQ(scoreFile(3).size(), 30u);
}

// A two-player result names the players as typed in the menu.
TEST_F(MenuCommands, TheTwoPlayerResultReadsTheNamesOfTheMenu)
{
    Form_choix_rythme& menu = playing();
    // The names are typed before Form_score2 is fetched, and its captions must match them exactly,
    // the accented one included.
    menu.Text_nom2->setText(QString::fromUtf8("Zoé"));
    menu.Text_nom3->setText("Max");
    Form_score2& r = get<Form_score2>();
    EXPECT_EQ(r.J1->Caption(), QString::fromUtf8("Zoé"));
    EXPECT_EQ(r.J2->Caption(), "Max");
    r.Unload();
}

TEST_F(MenuCommands, ChangeOfPlayerSavesThenUnloadsInOrderAndBringsThePlayerScreenBack)
{
    Form_choix_rythme& menu = playing();
    // A value changed on screen but not yet stored. Finding it in the database afterwards proves
    // the save ran before the screens went.
    holder().Label_binaire1->setCaption("7");  // progress not yet stored
    // Typed into the password box so the test can show that going back clears it.
    get<Form_joueurs>().Text_password_test->setText("typed");
    watchSaveAndUnloads();

    mouseClick(menu.Image_retour->widget());
    flushDeletes();

    // The save comes first, then the exercise, games, menu and backdrop screens. The two
    // player-side screens checked below stay loaded.
    const std::vector<QString> order = {"save", "Form_rythme", "Form_jeux", "Form_choix_rythme", "Form_accueil"};
    EXPECT_EQ(log, order);
    EXPECT_EQ(rows().at(0).at("jeu_binaire"), "7") << "the record is stored";
    Form_joueurs& j = get<Form_joueurs>();
    EXPECT_TRUE(j.isVisible() && j.isEnabled());
    EXPECT_TRUE(j.Text_password_test->Text().isEmpty()) << "every login is checked anew";
    EXPECT_TRUE(isLoaded<Form_nouveau_joueur>() && isLoaded<Form_traduction>());
    // ends counts calls that end the program. It stays at 0 because changing player does not end
    // the program.
    EXPECT_EQ(ends, 0);
}

TEST_F(MenuCommands, QuitSavesOnceUnloadsInOrderAndEndsTheProgram)
{
    Form_choix_rythme& menu = playing();
    holder().Label_binaire2->setCaption("4");
    watchSaveAndUnloads();

    mouseClick(menu.Image_quitter->widget());
    flushDeletes();

    // Quit unloads every screen, the player-side ones included, in this order after a single save.
    const std::vector<QString> order = {"save",          "Form_rythme", "Form_traduction",
                                        "Form_accueil",  "Form_nouveau_joueur", "Form_jeux",
                                        "Form_joueurs",  "Form_choix_rythme"};
    EXPECT_EQ(log, order);
    EXPECT_EQ(rows().at(0).at("jeu_binaire2"), "4");
    EXPECT_TRUE(loadedForms().empty());
    EXPECT_EQ(ends, 1);
}

TEST_F(MenuCommands, QuitEndsTheProgramEvenWithAnotherScreenStillOpen)
{
    // A screen known only to this test, to show that quit still unloads it and ends the program
    // once.
    class Form_autre : public Form {
    public:
        Form_autre() : Form("Form_autre", 3000, 2000) {}
    };
    Form_choix_rythme& menu = playing();
    get<Form_autre>().Show();
    watchSaveAndUnloads();

    menu.Image_quitter_Click();
    flushDeletes();

    // Even with an extra screen to unload, the record is saved exactly once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "save"), 1);
    EXPECT_TRUE(loadedForms().empty());
    EXPECT_EQ(ends, 1);
}
