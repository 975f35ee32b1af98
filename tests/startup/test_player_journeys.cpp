// Creating, protecting and picking players; the record save; quitting; a
// player database that cannot be used.
#include "JourneySupport.h"

#include "db/DataControl.h"
#include "db/PlayerTable.h"
#include "texts/TextTable.h"

using namespace cad::forms;
using namespace cad::testing;
using cad::startup::hashPassword;
using cad::startup::isHashForm;
using cad::startup::passwordMatches;

namespace {

// Fixture for these tests; it adds nothing of its own to JourneyTest, so each test begins from
// that base state and drives the player screens through its helpers.
class PlayerJourney : public JourneyTest {};

// The values a new player starts with, field by field.
const std::pair<const char*, const char*> kNewPlayerValues[] = {
    {"jeu_binaire", "1a"}, {"jeu_binaire2", "1"}, {"jeu_ternaire", "1"}, {"volume", "100"},
    {"tempo", "100"},      {"instruments", "23"}, {"chrono", "300"},     {"fond", "jaune"},
    {"balancino", "1"},    {"compteur", "1"},     {"reponse", "1"},      {"bonus", "1"},
    {"prof_v", "1"},       {"prof_f", "1"},       {"espace_v", "0"},     {"espace_f", "0"},
    {"cowboy_v", "0"},     {"cowboy_f", "0"},     {"voiture_v", "0"},    {"voiture_f", "0"},
    {"ordinateur_v", "0"}, {"ordinateur_f", "0"}, {"cheval_v", "0"},     {"cheval_f", "0"},
    {"train_v", "0"},      {"train_f", "0"},      {"coq_v", "0"},        {"coq_f", "0"},
};

// Player 2's switches are not set for a new player: they keep the table's defaults,
// the prof set on and every other set off.
const std::pair<const char*, const char*> kPlayer2Defaults[] = {
    {"prof_v2", "1"},       {"prof_f2", "1"},       {"espace_v2", "0"}, {"espace_f2", "0"},
    {"cowboy_v2", "0"},     {"cowboy_f2", "0"},     {"voiture_v2", "0"}, {"voiture_f2", "0"},
    {"ordinateur_v2", "0"}, {"ordinateur_f2", "0"}, {"cheval_v2", "0"}, {"cheval_f2", "0"},
    {"train_v2", "0"},      {"train_f2", "0"},      {"cog_v2", "0"},    {"coq_f2", "0"},
};

} // namespace

TEST_F(PlayerJourney, ANewPlayerIsStoredWithTheNewPlayerValuesAndListed)
{
    // The player screen has to be up before create() can press its new-player button.
    start();
    EXPECT_FALSE(QFile::exists(path("langue.bln"))) << "a missing language file is not created by reading";
    // create() hands back the player screen as it stands after the save, so the listing checks
    // below apply to the screen the player sees next.
    Form_joueurs& j = create("Alice");

    const auto all = rows();
    ASSERT_EQ(all.size(), 1u);
    const Row& r = all[0];
    EXPECT_EQ(r.at("Nom"), "Alice");
    // A player made without a password is stored with an empty value, which the login later treats
    // as "no password: only an empty box goes on".
    EXPECT_EQ(r.at("password"), "");
    for (auto [field, value] : kNewPlayerValues)
        EXPECT_EQ(r.at(field), value) << field;
    for (auto [field, value] : kPlayer2Defaults) {
        // Checking presence first makes a missing player-2 field fail here under its own name
        // instead of failing inside at().
        ASSERT_TRUE(r.count(field)) << field;
        EXPECT_EQ(r.at(field), value) << field;
    }
    // The two tables above list 28 and 16 fields; adding the name and the password gives the 46
    // counted here.
    EXPECT_EQ(r.size(), 46u + 1u) << "46 fields and the row identity";

    // The player screen came back loaded afresh, with the new name listed and none picked.
    EXPECT_TRUE(j.isVisible());
    EXPECT_EQ(j.DBCombo1->ListCount(), 1);
    EXPECT_EQ(j.DBCombo1->List(0), "Alice");
    // An empty Text with one listed entry means nothing is picked yet, so the next login has to
    // choose a row.
    EXPECT_EQ(j.DBCombo1->Text(), "");
    EXPECT_FALSE(holder().isVisible()) << "the holder is seen only while a new player is created";
    // Hidden is not enough: the holder must also refuse input, or typing could reach the stored
    // row it stands on.
    EXPECT_FALSE(holder().isEnabled());
}

TEST_F(PlayerJourney, APasswordIsStoredOnlyInHashForm)
{
    start();
    // The password goes through the same save path as a typed one.
    create("Bob", QString("Secret7"));
    const auto all = rows();
    ASSERT_EQ(all.size(), 1u);
    const std::string stored = all[0].at("password");
    EXPECT_TRUE(isHashForm(stored)) << stored;
    // The stored form must not contain the typed text anywhere, so a plain copy next to a hash
    // would fail too.
    EXPECT_EQ(stored.find("Secret7"), std::string::npos);
    EXPECT_TRUE(passwordMatches("Secret7", stored));
    EXPECT_FALSE(passwordMatches("secret7", stored));
}

TEST_F(PlayerJourney, NoStoresNoPasswordEvenWhenOneWasTyped)
{
    Form_joueurs& j = start();
    mouseClick(j.Command_nouveau);
    Form_nouveau_joueur& h = holder();
    h.Text_nom->setText("Chloé");
    // The first option asks for a password and shows its box; the second one hides it again.
    h.Option1->setValue(true);
    EXPECT_TRUE(h.Text_password->Visible());
    h.Text_password->setText("typed");
    // The text typed earlier is still in the hidden box; this test shows that switching back to no
    // password drops it at save time.
    h.Option2->setValue(true);
    EXPECT_FALSE(h.Text_password->Visible());
    mouseClick(h.Command_save);
    const auto all = rows();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].at("Nom"), "Chloé");
    EXPECT_EQ(all[0].at("password"), "");
}

TEST_F(PlayerJourney, YesWithAnEmptyPasswordOrAnEmptyNameStoresNothing)
{
    Form_joueurs& j = start();
    mouseClick(j.Command_nouveau);
    // Lets the player screen's pending deletion finish, so isLoaded below sees that it is gone
    // rather than still queued.
    flushDeletes();
    EXPECT_FALSE(isLoaded<Form_joueurs>()) << "the player screen is unloaded while a player is made";
    Form_nouveau_joueur& h = holder();
    EXPECT_TRUE(h.isVisible());

    h.Text_nom->setText("Dan");
    h.Option1->setValue(true);
    // Asking for a password and leaving it empty is refused with one message box whose single
    // button offers to start again.
    mouseClick(h.Command_save);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Mot de passe incorrect");
    EXPECT_EQ(boxButtons[0], "Recommencer");

    h.Option2->setValue(true);
    h.Text_nom->setText("");
    // With no name the save does nothing at all: no box is added, no row is written, and the
    // holder stays up with the player screen still unloaded.
    mouseClick(h.Command_save);
    EXPECT_EQ(boxes.size(), 1u) << "an empty name does nothing";
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(isLoaded<Form_joueurs>());
    EXPECT_TRUE(h.isVisible());
}

// "Annuler" stores nothing and the holder shows again the row it stood on: the
// player just made, or the one picked last in the list, whichever row that is.
TEST_F(PlayerJourney, CancelStoresNothingAndBringsBackTheRowShownBefore)
{
    start();
    create("Eve");
    create("Finn", QString("pw"));
    const struct {
        // Each case picks before "Nouveau joueur", so the holder's current row is set by that pick
        // or, without one, by the last save.
        const char* pick;  // picked before "Nouveau joueur"; nullptr: none since Finn was made
        const char* shown;
    } cases[] = {{nullptr, "Finn"}, {"Eve", "Eve"}, {"Finn", "Finn"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.pick ? c.pick : "no pick");
        Form_joueurs& before = get<Form_joueurs>();
        if (c.pick)
            clickItem(before.DBCombo1, indexOf(before, c.pick));
        mouseClick(before.Command_nouveau);
        Form_nouveau_joueur& h = holder();
        EXPECT_EQ(h.Text_nom->Text(), "") << "the new row starts empty";
        h.Text_nom->setText("Ghost");
        mouseClick(h.Label_cancel);
        // The cancel unloads forms, so pending deletions must run before the reloaded player
        // screen is fetched.
        flushDeletes();

        const auto all = rows();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].at("Nom"), "Eve");
        // Still exactly the two earlier rows in their order: the name typed before the cancel
        // never reached the table.
        EXPECT_EQ(all[1].at("Nom"), "Finn");
        Form_joueurs& j = get<Form_joueurs>();
        EXPECT_TRUE(j.isVisible());
        EXPECT_FALSE(h.isVisible());
        EXPECT_EQ(j.DBCombo1->ListCount(), 2);
        EXPECT_EQ(j.DBCombo1->Text(), "");
        EXPECT_EQ(h.Text_nom->Text(), c.shown) << "the holder shows the stored row again";
        // Only the second player made has a password, so a hash shows in the holder's password box
        // exactly when that row is back.
        EXPECT_EQ(isHashForm(h.Text_password->Text().toStdString()), std::string(c.shown) == "Finn");
    }
}

TEST_F(PlayerJourney, TwoPlayersMayShareANameAndEachIsPickedOnItsOwnRow)
{
    start();
    create("Sam");
    create("Sam", QString("pw"));
    Form_joueurs& j = get<Form_joueurs>();
    ASSERT_EQ(j.DBCombo1->ListCount(), 2);
    EXPECT_EQ(j.DBCombo1->List(0), "Sam");
    EXPECT_EQ(j.DBCombo1->List(1), "Sam");
    // Equal names are told apart by the row identity each list entry carries, which is what a pick
    // uses instead of the text.
    EXPECT_NE(j.DBCombo1->ItemData(0), j.DBCombo1->ItemData(1));

    // Picked as a player does, with the mouse and with the keys.
    const struct {
        int index;
        bool protectedRow;
        bool mouse;
    } picks[] = {{1, true, true}, {0, false, true}, {1, true, false}, {0, false, false}};
    for (auto p : picks) {
        SCOPED_TRACE(std::to_string(p.index) + (p.mouse ? " by mouse" : " by keys"));
        if (p.mouse)
            clickItem(j.DBCombo1, p.index);
        else
            keyToItem(j.DBCombo1, p.index);
        ASSERT_EQ(j.DBCombo1->ListIndex(), p.index);
        // The password box and its label are usable only when the picked row has a password.
        EXPECT_EQ(j.Text_password_test->Enabled(), p.protectedRow);
        EXPECT_EQ(j.Label_password->Enabled(), p.protectedRow);
        EXPECT_EQ(isHashForm(holder().Text_password->Text().toStdString()), p.protectedRow)
            << "the holder follows the pick";
        // The holder stands on the row whose identity the picked entry carries, not on the first
        // row bearing the same name.
        EXPECT_EQ(*holder().Data1.bookmark(), j.DBCombo1->ItemData(p.index));
    }
}

TEST_F(PlayerJourney, TheLoginChecksThePasswordOfThePickedRow)
{
    start();
    create("Ann", QString("Do-Re-Mi"));
    create("Ben");
    Form_joueurs& j = get<Form_joueurs>();

    const struct {
        const char* name;
        const char* typed;
        bool goesOn;
    } cases[] = {
        {"Ann", "Do-Re-Mi", true},  {"Ann", "do-re-mi", false}, {"Ann", "", false},
        {"Ann", "Do-Re-Mi ", false}, {"Ben", "", true},          {"Ben", "anything", false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.typed);
        boxes.clear();
        login(j, indexOf(j, c.name), c.typed);
        if (c.goesOn) {
            EXPECT_TRUE(boxes.empty());
            ASSERT_TRUE(isLoaded<Form_choix_rythme>());
            EXPECT_TRUE(get<Form_choix_rythme>().isVisible());
            // After a login the holder stands on the row that was logged in, so the menu works on
            // that player's record.
            EXPECT_EQ(holder().Text_nom->Text(), c.name);
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], "Mot de passe incorrect");
            EXPECT_FALSE(isLoaded<Form_choix_rythme>());
        }
        // What the menu's change of player does before the next login.
        unload<Form_choix_rythme>();
        unload<Form_rythme>();
        unload<Form_jeux>();
        unload<Form_accueil>();
        j.comeBack();
        flushDeletes();
    }
}

TEST_F(PlayerJourney, NextWithoutAPickChecksTheFirstRow)
{
    const struct {
        const char* firstPassword;
        const char* message;
    } cases[] = {{nullptr, "Tu dois choisir un nom d'utilisateur"}, {"x", "Mot de passe incorrect"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.message);
        // Removing the database makes each case start with a single row.
        QFile::remove(path("JOUEURS.MDB"));
        boxes.clear();
        start();
        if (c.firstPassword)
            create("First", QString(c.firstPassword));
        else
            create("First");
        Form_joueurs& j = get<Form_joueurs>();
        mouseClick(j.Label_jouer);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], c.message);
        EXPECT_FALSE(isLoaded<Form_choix_rythme>());
        // Ending the program and flushing deletions lets the next start() load every screen
        // afresh.
        End();
        flushDeletes();
    }
}

TEST_F(PlayerJourney, AStoredPasswordNotInHashFormMatchesItselfAndIsHashedAtTheNextSave)
{
    start();
    create("Old");
    // The program is closed before the row is edited behind its back, so the next start reads the
    // changed value.
    End();
    flushDeletes();
    // Writes a plain password straight into the row, as an older file would hold it.
    sql("UPDATE Cadencello SET password = 'Plain' WHERE Nom = 'Old'");

    Form_joueurs& j = start();
    login(j, 0, "plain");
    ASSERT_EQ(boxes.size(), 1u) << "case counts";
    // The exact plain text goes on, and the box count stays at the one left by the wrong case.
    login(j, 0, "Plain");
    EXPECT_EQ(boxes.size(), 1u);
    ASSERT_TRUE(isLoaded<Form_choix_rythme>());

    // Setting this control runs the record save, which turns the plain value into the hash form on
    // the way to the file.
    holder().Command_UpdateRecord->setValue(true);
    const std::string stored = rows().at(0).at("password");
    EXPECT_TRUE(isHashForm(stored));
    EXPECT_TRUE(passwordMatches("Plain", stored));
}

TEST_F(PlayerJourney, AFailedRecordSaveIsReportedAndTheGameGoesOn)
{
    start();
    create("Zoé");
    Form_joueurs& j = get<Form_joueurs>();
    login(j, 0, "");
    ASSERT_TRUE(get<Form_choix_rythme>().isVisible());
    // Dropping the table after the login makes the next record save fail while every screen is
    // still up.
    sql("DROP TABLE Cadencello");

    // A change made just before the failing save, to show that the screen keeps it.
    holder().Label_fond->setCaption("coq");
    holder().Command_UpdateRecord->setValue(true);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("JOUEURS.MDB")) << messages[0].toStdString();
    EXPECT_TRUE(errors.empty());
    // The failure goes to the message list only: nothing is reported as a run-time error and the
    // program does not end.
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(get<Form_choix_rythme>().isVisible());
    EXPECT_EQ(holder().Label_fond->Caption(), "coq");
}

// That message is in the player's language; it names the file and keeps the
// technical reason as the data control gives it.
TEST_F(PlayerJourney, AFailedRecordSaveIsSaidInThePlayersLanguage)
{
    const struct {
        int flag;  // the player screen's flag: 0 French, 5 German
        const char* text;
    } cases[] = {
        {0, "La base de données des joueurs « %1 » ne peut pas être utilisée : "
            "the row cannot be saved (no such table: Cadencello)"},
        {5, "Die Spielerdatenbank „%1“ kann nicht verwendet werden: "
            "the row cannot be saved (no such table: Cadencello)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        start();
        create("Zoé");
        Form_joueurs& j = get<Form_joueurs>();
        // Clicking a flag chooses the language, so the save message below has to be in it.
        mouseClick(&j.control<Image>(Form_joueurs::flagName(c.flag)));
        login(j, 0, "");
        ASSERT_TRUE(get<Form_choix_rythme>().isVisible());
        sql("DROP TABLE Cadencello");
        messages.clear();
        holder().Command_UpdateRecord->setValue(true);
        // The file path fills the %1 of the translated text, and the reason after the colon stays
        // as the data control words it, untranslated.
        EXPECT_EQ(messages, std::vector<QString>{QString::fromUtf8(c.text).arg(path("JOUEURS.MDB"))});
        EXPECT_TRUE(errors.empty());
        End();
        flushDeletes();
        // Ending, flushing and removing the database gives the next case a fresh start with a
        // single row.
        QFile::remove(path("JOUEURS.MDB"));
    }
}

TEST_F(PlayerJourney, ALockedPlayerFileDuringValiderIsReportedOnceAndKeepsWhatWasTyped)
{
    const int savedTimeout = cad::db::busyTimeout();
    // A short busy timeout makes the blocked write give up quickly instead of waiting on the lock
    // for long.
    cad::db::setBusyTimeout(200);
    start();
    create("Ana", QString("un"));
    mouseClick(get<Form_joueurs>().Command_nouveau);
    Form_nouveau_joueur& h = holder();
    h.Text_nom->setText("Bo");
    h.Option1->setValue(true);
    h.Text_password->setText("deux");

    // Another program holds the file's write lock past the busy timeout.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path("JOUEURS.MDB").toUtf8().constData(), &other), SQLITE_OK);
    // A second connection takes the exclusive lock and keeps it, so the holder's insert can only
    // fail.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    mouseClick(h.Command_save);
    flushDeletes();
    EXPECT_EQ(messages.size(), 1u) << "the failed save is reported once";
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(isLoaded<Form_joueurs>()) << "the new-player screen stays";
    EXPECT_TRUE(h.isVisible());
    EXPECT_TRUE(h.isEnabled());
    EXPECT_EQ(h.Text_nom->Text(), "Bo");
    // The box still holds what was typed, so retrying "Valider" hashes the real password again
    // rather than a hash of it.
    EXPECT_EQ(h.Text_password->Text(), "deux") << "the typed password, not its hash";

    // Once the other program lets go, "Valider" again stores the player.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    mouseClick(h.Command_save);
    flushDeletes();
    // The successful retry adds no message of its own.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(get<Form_joueurs>().isVisible());
    const auto all = rows();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].at("Nom"), "Bo");
    EXPECT_TRUE(passwordMatches("deux", all[1].at("password")));
    // Both rows hold their own hash: the failed attempt did not overwrite the first player's
    // password.
    EXPECT_TRUE(passwordMatches("un", all[0].at("password")));
    cad::db::setBusyTimeout(savedTimeout);
}

TEST_F(PlayerJourney, TheRecordHolderTakesInputOnlyWhileANewPlayerIsCreated)
{
    start();
    create("Ana", QString("secret"));
    Form_joueurs& j = get<Form_joueurs>();
    Form_nouveau_joueur& h = holder();
    // Behind the player screen the holder stands on a stored row: out of sight
    // and out of reach, and "Valider" there changes nothing.
    j.DBCombo1->setListIndex(0);
    EXPECT_FALSE(h.isVisible());
    EXPECT_FALSE(h.isEnabled());
    h.close();
    EXPECT_TRUE(j.isVisible()) << "a close request on the hidden holder did nothing";
    h.Text_nom->setText("Mallory");
    h.Option1->setValue(true);
    h.Text_password->setText("taken");
    // The handlers are called directly because the disabled holder ignores real clicks; even so
    // they neither store nor cancel anything.
    h.Command_save_Click();
    h.Label_cancel_Click();
    flushDeletes();
    auto all = rows();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].at("Nom"), "Ana");
    EXPECT_TRUE(passwordMatches("secret", all[0].at("password")));

    // From "Nouveau joueur" to "Annuler" (or the desktop's close, which is the
    // same way out) it is the visible, usable creation screen.
    mouseClick(get<Form_joueurs>().Command_nouveau);
    EXPECT_TRUE(h.isVisible());
    EXPECT_TRUE(h.isEnabled());
    EXPECT_EQ(h.Text_nom->Text(), "");
    h.Text_nom->setText("Bo");
    // close() reports false, yet the holder hides and nothing is stored: the close request runs
    // the same path as "Annuler".
    EXPECT_FALSE(h.close());
    flushDeletes();
    EXPECT_FALSE(h.isVisible());
    EXPECT_FALSE(h.isEnabled());
    EXPECT_TRUE(get<Form_joueurs>().isVisible());
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(PlayerJourney, QuitUnloadsThePlayerScreensAndEndsTheProgram)
{
    start();
    create("Quinn");
    Form_joueurs& j = get<Form_joueurs>();
    ASSERT_TRUE(isLoaded<Form_nouveau_joueur>());
    ASSERT_TRUE(isLoaded<Form_traduction>());
    // The quit button ends the program through the same path a player takes.
    mouseClick(j.Label_quitter);
    flushDeletes();
    EXPECT_TRUE(loadedForms().empty());
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(errors.empty());
    // Quitting keeps the stored player; only the screens go away.
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(PlayerJourney, LabelsUsedAsButtonsHaveThePressedLook)
{
    Form_joueurs& j = start();
    std::vector<Label*> buttons = {j.Label_jouer, j.Label_quitter, j.Command_nouveau};
    // The holder's buttons, while it creates a new player (it takes input only then).
    Form_nouveau_joueur& h = holder();
    // Switches the holder into new-player creation, so its buttons react to the mouse.
    h.Command1->setValue(true);
    buttons.insert(buttons.end(), {h.Command_save, h.Label_cancel});
    for (Label* b : buttons) {
        SCOPED_TRACE(b->Name().toStdString());
        // A distinct color first, so the check after the press shows that the press itself set the
        // window background.
        b->setBackColor(0x00FF00);
        // The pressed look follows any mouse button, not only the left one.
        mouseDown(b, {2, 2}, Qt::RightButton);
        EXPECT_EQ(b->Appearance(), 1) << "whatever the button";
        EXPECT_EQ(b->BackColor(), kWindowBackground);
        mouseUp(b, {2, 2}, Qt::RightButton);
        EXPECT_EQ(b->Appearance(), 0);
        b->setBackColor(0x00FF00);
        mouseDown(b);
        EXPECT_EQ(b->Appearance(), 1);
        EXPECT_EQ(b->BackColor(), kWindowBackground);
        // Releasing outside the label still clears the pressed look, so dragging off a button
        // cannot leave it stuck down.
        sendMouse(b, QEvent::MouseButtonRelease, {-50, -50}, Qt::LeftButton);
        EXPECT_EQ(b->Appearance(), 0);
    }
}

TEST_F(PlayerJourney, PasswordBoxesShowOneStarPerCharacter)
{
    Form_joueurs& j = start();
    Form_nouveau_joueur& h = holder();
    for (cad::forms::TextBox* box : {j.Text_password_test, h.Text_password}) {
        EXPECT_EQ(box->PasswordChar(), QChar('*'));
        // The star is also set as a Qt password echo, so the typed text never shows in either box.
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    }
}

// A file that is not a usable player table: the message names it, the
// program ends, and the file is left byte for byte.
TEST_F(PlayerJourney, AnUnusablePlayerFileIsReportedAndLeftUnchanged)
{
    QByteArray random(4096, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 2654435761u) >> 13);
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"random bytes", [&] { write("JOUEURS.MDB", random); }},
        {"a database without the table",
         [&] {
             QFile::remove(path("JOUEURS.MDB"));
             sql("CREATE TABLE Autre (x TEXT); INSERT INTO Autre VALUES ('y')");
         }},
        {"a table missing columns",
         [&] {
             QFile::remove(path("JOUEURS.MDB"));
             sql("CREATE TABLE Cadencello (Nom TEXT, password TEXT); INSERT INTO Cadencello VALUES ('a','')");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // Snapshot taken after the case builds its file and before the program touches it.
        const QByteArray before = bytes("JOUEURS.MDB");
        errors.clear();
        ends = 0;
        // As the program starts: an error of the first screens takes the standard path.
        try {
            start();
        } catch (const std::exception& e) {
            // Passes the exception to the same reporter a start error normally reaches, which
            // records the message and ends the program once.
            reportError(e);
        }
        flushDeletes();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].contains("JOUEURS.MDB")) << errors[0].toStdString();
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(isLoaded<Form_joueurs>());
        EXPECT_EQ(bytes("JOUEURS.MDB"), before);
        // No SQLite rollback journal is left beside the file, so the program never began writing
        // to it.
        EXPECT_FALSE(QFile::exists(path("JOUEURS.MDB-journal")));
    }
}

// The message of an unusable file is in the language of the moment: French at
// the program's start, when the record holder opens the file before any
// language is read; the chosen one when the player screen opens it again.
TEST_F(PlayerJourney, AnUnusablePlayerFileIsSaidInTheLanguageOfTheMoment)
{
    const struct {
        int flag;  // -1: at the start; else the flag chosen before the player screen loads again
        const char* text;
    } cases[] = {
        {-1, "Run-time error:\n\nLa base de données des joueurs « %1 » ne peut pas être utilisée : "
             "file is not a database"},
        {5, "Run-time error:\n\nDie Spielerdatenbank „%1“ kann nicht verwendet werden: file is not a database"},
        {4, "Run-time error:\n\nImpossibile usare il database dei giocatori «%1»: file is not a database"},
    };
    const QByteArray junk(4096, 'x');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        errors.clear();
        ends = 0;
        try {
            if (c.flag < 0) {
                // Junk goes in before start, so the record holder's first open fails before any
                // language file has been read.
                write("JOUEURS.MDB", junk);
                start();
            } else {
                Form_joueurs& j = start();
                // Choose the language, corrupt the file, then reload the player screen so that it
                // reopens the file in the chosen language.
                mouseClick(&j.control<Image>(Form_joueurs::flagName(c.flag)));
                write("JOUEURS.MDB", junk);
                unload<Form_joueurs>();
                flushDeletes();
                start();
            }
        } catch (const std::exception& e) {
            reportError(e);
        }
        flushDeletes();
        EXPECT_EQ(errors, std::vector<QString>{QString::fromUtf8(c.text).arg(path("JOUEURS.MDB"))});
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(bytes("JOUEURS.MDB"), junk);
        QFile::remove(path("JOUEURS.MDB"));
        // Removing the language file as well keeps one case's chosen language from leaking into
        // the next one.
        QFile::remove(path("langue.bln"));
    }
}
