// The high-score screen and the two-player result at the end of a game and
// from the menu's score buttons: the table they show, the entry of a score,
// the winner, and how each closes.
#include "FileBytes.h"
#include "GamesScreen.h"
#include "Language.h"
#include "games/Form_jeux.h"
#include "games/Form_score.h"
#include "games/Form_score2.h"
#include "games/HighScoreList.h"
#include "startup/Form_nouveau_joueur.h"
#include "texts/Texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace cad::forms;
using cad::games::Transcode;
using cad::testing::readBytes;

namespace {

using Row = std::pair<QString, QString>;

// Name (without its blanks) and score of a row.
Row rowEntry(const QString& row)
{
    const QString entry = row.mid(row.indexOf(QLatin1String(". ")) + 2);
    const auto at = entry.indexOf(QLatin1String("\t\t\t"));
    return {entry.left(at).trimmed(), entry.mid(at + 3)};
}

class ScoreScreensTest : public cad::testing::GamesScreen {
protected:
    void SetUp() override
    {
        GamesScreen::SetUp();
        ASSERT_TRUE(folder.isValid());
        record["balancino"] = "0";  // no mascot: the scores stay as set
        Form_jeux::links().gameEnded = cad::games::showEndOfGame;
        Form_score::links().launchKey = [this] { return key; };
        setModalObserver([this](Form& shown) {
            modal.push_back(shown.objectName());
            if (auto* s = dynamic_cast<Form_score*>(&shown)) {
                for (int i = 0; i < s->lstScores->ListCount(); ++i)
                    rowsAtModal.push_back(s->lstScores->List(i));
                s->Image_cacher_options->Click();
            }
            if (auto* s = dynamic_cast<Form_score2*>(&shown)) {
                result = {s->J1->Caption(),           s->J2->Caption(),       s->Label_score->Caption(),
                          s->Label_scoreB->Caption(), s->Label_vainqueur->Caption(), s->vainqueur->Caption()};
                s->Image_cacher_options->Click();
            }
        });
    }
    void TearDown() override
    {
        Form_score::links() = {};
        Form_score2::links() = {};
        GamesScreen::TearDown();
    }

    std::vector<QString> fileRows(const char* name) const
    {
        std::vector<QString> out;
        for (const QByteArray& l : QByteArray::fromStdString(readBytes(folder.filePath(name).toStdString())).split('\n'))
            if (!l.isEmpty())
                out.push_back(Transcode(QString::fromLatin1(l.chopped(1))));
        return out;
    }

    // Plays a one-player game of the key to its end with the final score.
    void endOneGame(const QString& score)
    {
        Form_jeux& f = launch(false, key);
        start();
        f.Label_score->setCaption(score);
        seconds(300);
        flushDeletes();
    }
    // Plays a two-player game of one second with the final scores.
    void endTwoPlayerGame(const char* s1, const char* s2)
    {
        Form_jeux& f = launch(true, QStringLiteral("2"));
        f.Text_chrono->setText(QStringLiteral("1"));
        start();
        f.Label_score->setCaption(QString::fromLatin1(s1));
        f.Label_scoreB->setCaption(QString::fromLatin1(s2));
        seconds(1);
        flushDeletes();
    }

    QString key = QStringLiteral("score4");
    std::vector<QString> modal;
    std::vector<QString> rowsAtModal;
    std::vector<QString> result;
};

TEST_F(ScoreScreensTest, TheMenuOpensATableThatDoesNotExistYetAsThirtyPlaceholders)
{
    Form_score& s = get<Form_score>();
    s.Show();
    EXPECT_EQ(s.Label_score->Caption(), cad::texts::text("Label_scores"));
    ASSERT_EQ(s.lstScores->ListCount(), 30);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(rowEntry(s.lstScores->List(i)), Row("*****************", "-100")) << i;
    EXPECT_EQ(fileRows("Score4.bln").size(), 30u);
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(modal.empty());
    s.Image_cacher_options->Click();
    flushDeletes();
    EXPECT_FALSE(isLoaded<Form_score>());
}

TEST_F(ScoreScreensTest, AWindowManagerCloseRunsTheReturnArrowOfBothScreens)
{
    // From the menu, shown modelessly: Alt+F4 (the window's close) leaves it.
    Form_score& s = get<Form_score>();
    s.Show();
    ASSERT_TRUE(s.isVisible());
    s.close();
    flushDeletes();
    EXPECT_FALSE(isLoaded<Form_score>());

    // At the end of a game, shown modally: the close ends the modal show.
    // A screen the close leaves shown is left by its arrow, so the game goes on.
    std::vector<QString> leftOpen;
    setModalObserver([&](Form& shown) {
        modal.push_back(shown.objectName());
        QPointer<Form> screen(&shown);
        shown.close();
        if (screen && screen->isLoaded() && screen->isVisible()) {
            leftOpen.push_back(shown.objectName());
            shown.control<Image>("Image_cacher_options").Click();
        }
    });
    endOneGame(QStringLiteral("120"));
    EXPECT_EQ(modal, std::vector<QString>{"Form_score"});
    EXPECT_FALSE(isLoaded<Form_score>());
    modal.clear();
    endTwoPlayerGame("10", "20");
    EXPECT_EQ(modal, std::vector<QString>{"Form_score2"});
    EXPECT_FALSE(isLoaded<Form_score2>());
    EXPECT_TRUE(leftOpen.empty()) << leftOpen.front().toStdString() << " ignored the close";
}

TEST_F(ScoreScreensTest, AOnePlayerEndOpensTheTableWithTheEntryInPlace)
{
    const struct {
        const char* what;
        const char* score;
        int rank;  // -1: the table stays as it was
    } cases[] = {
        {"a first score", "250", 0},
        {"a better one", "900", 0},
        {"a tie goes below", "250", 2},
        {"one that does not rank", "-300", -1},
        {"a placeholder's score does not rank", "-100", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = readBytes(folder.filePath("Score4.bln").toStdString());
        modal.clear();
        rowsAtModal.clear();
        endOneGame(QString::fromLatin1(c.score));
        ASSERT_EQ(modal, std::vector<QString>{"Form_score"});
        ASSERT_EQ(rowsAtModal.size(), 30u);
        if (c.rank >= 0) {
            EXPECT_EQ(rowEntry(rowsAtModal[size_t(c.rank)]), Row("Alice :", c.score));
            const auto file = fileRows("Score4.bln");
            ASSERT_EQ(file.size(), 30u);
            for (int i = 0; i < 30; ++i)
                EXPECT_EQ(QStringLiteral("%1. ").arg(i + 1) + file[size_t(i)], rowsAtModal[size_t(i)]) << i;
        } else {
            EXPECT_EQ(readBytes(folder.filePath("Score4.bln").toStdString()), before);
        }
        EXPECT_FALSE(isLoaded<Form_score>()) << "the back arrow unloads it";
    }
}

// The menu's key still names table 7 when the game of key "score2" ends: the
// screen open on table 7 is closed and the score goes into the game's table.
TEST_F(ScoreScreensTest, AScreenAlreadyOpenOnAnotherTableIsClosedFirst)
{
    key = QStringLiteral("score7");
    Form_score& open = get<Form_score>();
    open.Show();
    Form_jeux& f = launch(false, QStringLiteral("score2"));
    start();
    f.Label_score->setCaption(QStringLiteral("120"));
    seconds(300);
    flushDeletes();
    EXPECT_EQ(modal, std::vector<QString>{"Form_score"});
    EXPECT_EQ(rowEntry(rowsAtModal.at(0)), Row("Alice :", "120"));
    EXPECT_EQ(rowEntry(fileRows("Score2.bln").at(0).prepend("1. ")), Row("Alice :", "120"));
    EXPECT_EQ(rowEntry(fileRows("Score7.bln").at(0).prepend("1. ")), Row("*****************", "-100"));
}

// A table that cannot be written at the end of a game: one message, the
// screen shows the table as it was, the file is untouched, and the games
// screen is there to play again.
TEST_F(ScoreScreensTest, AFailedWriteAtTheEndOfAGameSaysSoOnceAndTheGameGoesOn)
{
    endOneGame(QStringLiteral("400"));
    const std::string before = readBytes(folder.filePath("Score4.bln").toStdString());
    const std::vector<QString> rowsBefore = rowsAtModal;
    Form_score::links().writer = [](const std::filesystem::path&, std::string_view, std::string* error) {
        *error = "disk full";
        return false;
    };
    modal.clear();
    rowsAtModal.clear();
    messages.clear();
    endOneGame(QStringLiteral("900"));
    EXPECT_EQ(modal, std::vector<QString>{"Form_score"});
    EXPECT_EQ(rowsAtModal, rowsBefore);
    EXPECT_EQ(readBytes(folder.filePath("Score4.bln").toStdString()), before);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("disk full"));
    Form_jeux& f = screen();
    EXPECT_TRUE(f.isVisible());
    start();
    EXPECT_TRUE(f.Timer2->Enabled()) << "another game starts";
}

// A folder in the place of the table's file: the fill cannot make the file
// and the entry cannot save it. One end of a game is one failed save: one
// message; the next end of a game says so again, once.
TEST_F(ScoreScreensTest, AFailedSaveAtTheEndOfAGameIsOneMessageEachTime)
{
    const std::filesystem::path place = folder.filePath("Score4.bln").toStdString();
    std::filesystem::create_directory(place);
    std::filesystem::create_directory(place / "inside");
    const struct {
        const char* what;
        const char* score;
    } cases[] = {{"a score that ranks", "400"}, {"the next game's", "900"}, {"one that does not rank", "-300"}};
    size_t before = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        modal.clear();
        endOneGame(QString::fromLatin1(c.score));
        EXPECT_EQ(modal, std::vector<QString>{"Form_score"});
        ASSERT_EQ(messages.size(), before + 1);
        EXPECT_TRUE(messages.back().contains(QStringLiteral("Score4.bln")));
        before = messages.size();
        EXPECT_TRUE(std::filesystem::is_directory(place / "inside"));
        EXPECT_TRUE(screen().isVisible()) << "the game goes on";
    }
}

// The name a game enters is J1's caption, its " :" included, however long:
// the high-score screen's name box takes it whole from the games screen, and
// the table shown and the file read back keep it whole.
TEST_F(ScoreScreensTest, ALongNameEntersTheTableWholeWithItsColon)
{
    auto repeat = [](const char* pattern, qsizetype size) {
        const QString p = QString::fromUtf8(pattern);
        QString out;
        while (out.size() < size)
            out += p;
        return out.left(size);
    };
    const struct {
        const char* what;
        QString name;  // as the menu's name box holds it
    } cases[] = {
        {"32767 É", QString(32767, QChar(0xC9))},
        {"whole with its colon at 32767", repeat("Zoé Dupré ", 32765)},
        {"40000 letters past the single-byte range", repeat("Łukasz Żółć ", 40000)},
        {"20000 emoji of two halves each", repeat("🥁", 40000)},
    };
    int score = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString entered = c.name + QStringLiteral(" :");
        get<cad::testing::Form_menu_hote>().control<TextBox>("Text_nom1").setText(c.name);
        modal.clear();
        rowsAtModal.clear();
        messages.clear();
        endOneGame(QString::number(score += 100));
        ASSERT_EQ(modal, std::vector<QString>{"Form_score"});
        ASSERT_EQ(rowsAtModal.size(), 30u);
        EXPECT_TRUE(rowEntry(rowsAtModal[0]) == Row(entered, QString::number(score)))
            << "shown: " << rowEntry(rowsAtModal[0]).first.size() << " characters of " << entered.size();
        EXPECT_TRUE(messages.empty());

        // The file read back: its text, and the table the menu shows from it.
        const QString text = cad::games::decodeTableFile(
            QByteArray::fromStdString(readBytes(folder.filePath("Score4.bln").toStdString())));
        const QString first = Transcode(text.left(text.indexOf(QLatin1Char('\r'))));
        EXPECT_TRUE(rowEntry(QStringLiteral("1. ") + first) == Row(entered, QString::number(score)))
            << "in the file: " << rowEntry(QStringLiteral("1. ") + first).first.size() << " characters";
        Form_score& shown = get<Form_score>();
        shown.Show();
        ASSERT_EQ(shown.lstScores->ListCount(), 30);
        EXPECT_TRUE(rowEntry(shown.lstScores->List(0)) == Row(entered, QString::number(score)));
        shown.Image_cacher_options->Click();
        flushDeletes();
    }
}

// That message, in the player's language, names the table and says why.
TEST_F(ScoreScreensTest, AFailedWriteAtTheEndOfAGameIsSaidInThePlayersLanguage)
{
    const struct {
        const char* language;
        const char* text;
    } cases[] = {
        {"francais", "Le tableau des meilleurs scores « %1 » n'a pas pu être enregistré : disk full"},
        {"portugais", "Não foi possível guardar a tabela de melhores pontuações «%1»: disk full"},
        {"allemand", "Die Bestenliste „%1“ konnte nicht gespeichert werden: disk full"},
    };
    endOneGame(QStringLiteral("400"));
    Form_score::links().writer = [](const std::filesystem::path&, std::string_view, std::string* error) {
        *error = "disk full";
        return false;
    };
    const QString table = folder.filePath("Score4.bln");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        cad::testing::chooseLanguage(c.language);
        messages.clear();
        endOneGame(QStringLiteral("900"));
        EXPECT_EQ(messages, std::vector<QString>{QString::fromUtf8(c.text).arg(table)});
    }
}

// A name that holds what a table cannot keep (a tab) is entered without it,
// and the player is told so in their language.
TEST_F(ScoreScreensTest, ANameThatLosesCharactersIsSaidInThePlayersLanguage)
{
    const struct {
        const char* language;
        const char* text;
    } cases[] = {
        {"francais", "Le nom « Ali\tce : » contient des caractères que le tableau des meilleurs scores ne peut pas "
                     "garder ; il est inscrit sous la forme « Alice : »."},
        {"espagnol", "El nombre «Ali\tce :» contiene caracteres que la tabla de mejores puntuaciones no puede "
                     "guardar; se anota como «Alice :»."},
        {"allemand", "Der Name „Ali\tce :“ enthält Zeichen, die die Bestenliste nicht speichern kann; er wird als "
                     "„Alice :“ eingetragen."},
    };
    load();
    get<cad::testing::Form_menu_hote>().control<TextBox>("Text_nom1").setText(QStringLiteral("Ali\tce"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        cad::testing::chooseLanguage(c.language);
        messages.clear();
        rowsAtModal.clear();
        endOneGame(QStringLiteral("900"));
        EXPECT_EQ(messages, std::vector<QString>{QString::fromUtf8(c.text)});
        ASSERT_FALSE(rowsAtModal.empty());
        EXPECT_EQ(rowEntry(rowsAtModal.at(0)), Row("Alice :", "900"));
    }
}

// Both screens put the player's theme picture behind them; a word outside the
// eight themes (exact and case-sensitive) leaves the white background.
TEST_F(ScoreScreensTest, TheThemeWordChoosesTheBackground)
{
    launch(true, QStringLiteral("2"));
    const struct {
        const char* theme;
        bool picture;
    } cases[] = {{"jaune", true}, {"coq", true}, {"espace", true}, {"Jaune", false}, {"", false}, {"bleu", false}};
    std::map<QString, QImage> seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        get<Form_nouveau_joueur>().Label_fond->setCaption(QString::fromLatin1(c.theme));
        for (Form* screen : std::initializer_list<Form*>{&get<Form_score>(), &get<Form_score2>()}) {
            SCOPED_TRACE(screen->Name().toStdString());
            const QPixmap& background = screen->Picture();
            EXPECT_EQ(!background.isNull(), c.picture);
            if (c.picture) {
                EXPECT_EQ(background.size(), QSize(800, 600));
                const QImage image = background.toImage();
                for (const auto& [theme, other] : seen)
                    if (theme != QLatin1String(c.theme))
                        EXPECT_NE(image, other) << "the same picture as " << theme.toStdString();
                seen[QString::fromLatin1(c.theme)] = image;
            }
            screen->Unload();
            flushDeletes();
        }
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ScoreScreensTest, TypedScoresReadAsTheirLeadingNumber)
{
    const struct {
        const char* text;
        int32_t score;
    } cases[] = {{"250", 250},        {"-40", -40},        {" 12abc", 12},         {"abc", 0},
                 {"", 0},             {"12.5", 12},        {"13.5", 14},           {"-2.5", -2},
                 {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(cad::games::enteredScore(QString::fromLatin1(c.text)), c.score) << c.text;
}

TEST(ScoreComparison, ScoresCompareAsWholeNumbersOf64Bits)
{
    const struct {
        const char* a;
        const char* b;
        int winner;
    } cases[] = {{"-50", "20", 2},       {"9", "10", 2},         {"-3", "-5", 1},
                 {"0", "0", 0},          {"120", "120", 0},      {"40000", "32767", 1},
                 {"-40000", "-32768", 2}, {"5000000000", "4999999999", 1},
                 {"9223372036854775807", "9223372036854775806", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(cad::games::winnerOf(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.winner)
            << c.a << " vs " << c.b;
}

TEST_F(ScoreScreensTest, ATwoPlayerEndNamesTheWinnerOrTheDraw)
{
    const struct {
        const char* s1;
        const char* s2;
        const char* winner;  // nullptr: a draw
    } cases[] = {{"-50", "20", "Bruno"}, {"40000", "32767", "Alice"}, {"300", "300", nullptr}, {"0", "0", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.s1) + " / " + c.s2);
        modal.clear();
        endTwoPlayerGame(c.s1, c.s2);
        ASSERT_EQ(modal, std::vector<QString>{"Form_score2"});
        const std::vector<QString> expected{
            "Alice", "Bruno", c.s1, c.s2,
            cad::texts::text(c.winner ? "Label_vainqueur" : "Label_scores_identiques"),
            c.winner ? QString::fromLatin1(c.winner) : QString()};
        EXPECT_EQ(result, expected);
        EXPECT_FALSE(isLoaded<Form_score2>());
        EXPECT_FALSE(std::filesystem::exists(folder.filePath("Score4.bln").toStdString())) << "nothing is stored";
    }
    // The menu's names win over the games screen's labels.
    Form_score2::links().name1 = [] { return QStringLiteral("Alice B."); };
    Form_score2::links().name2 = [] { return QString(); };
    endTwoPlayerGame("1", "7");
    EXPECT_EQ(result.at(0), "Alice B.");
    EXPECT_EQ(result.at(5), "") << "the winner has an empty name";
}

} // namespace
