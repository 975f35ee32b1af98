// The high-score tables and their files, in a game folder of the test's own:
// the scrambling of entry lines, reading short, long and damaged files, the
// ranks at which scores enter, and writes that fail.
#include "FileBytes.h"
#include "FormsTestSupport.h"
#include "GameFolder.h"
#include "ListScreen.h"
#include "forms/Controls.h"
#include "forms/Layout.h"
#include "games/HighScoreList.h"
#include "shell/GameFolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace cad::forms;
using cad::games::HighScoreList;
using cad::games::Transcode;
using cad::testing::readBytes;
using cad::testing::writeBytes;

namespace {

const QString kTabs = QStringLiteral("\t\t\t");

// One entry line of a file, scrambled, with its line end.
std::string line(const QString& name, const QString& score, const char* end = "\r\n")
{
    return Transcode(name + kTabs + score).toLatin1().toStdString() + end;
}

std::string placeholders(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += line(QStringLiteral("*****************"), "-100");
    return s;
}

// The file's lines, unscrambled, without their line ends.
std::vector<QString> fileLines(const std::string& bytes)
{
    std::vector<QString> out;
    for (const QByteArray& l : QByteArray::fromStdString(bytes).split('\n'))
        if (!l.isEmpty())
            out.push_back(Transcode(QString::fromLatin1(l.endsWith('\r') ? l.chopped(1) : l)));
    return out;
}

using Row = std::pair<QString, QString>;

// Name and score of a row, without its number and the name's blanks.
Row rowEntry(const QString& row)
{
    const QString entry = row.mid(row.indexOf(QLatin1String(". ")) + 2);
    const auto at = entry.indexOf(kTabs);
    return {entry.left(at).trimmed(), entry.mid(at + 3)};
}

class TableTest : public cad::testing::ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        unload<Form_liste>();
        ScreensTest::TearDown();
    }

    ListBox& list() { return get<Form_liste>().list(); }

    // A table of 30 for the key "score3", filled into a fresh list.
    HighScoreList& fill()
    {
        table.setLaunchKey([] { return QStringLiteral("score3"); });
        table.SetListCount(30);
        table.FileName(table.DefaultFileName());
        list().Clear();
        table.FillScoreList(list());
        return table;
    }
    std::vector<QString> rows()
    {
        std::vector<QString> out;
        for (int i = 0; i < list().ListCount(); ++i)
            out.push_back(list().List(i));
        return out;
    }
    // The table filled with one entry, 700 points of "Before"; its rows.
    std::vector<QString> withOneEntry()
    {
        fill();
        EXPECT_TRUE(table.AddHighScore(list(), QStringLiteral("Before"), 700));
        return rows();
    }
    // The rows a new table of the same key reads from the file into a new list.
    std::vector<QString> readAgain()
    {
        HighScoreList again;
        again.setLaunchKey([] { return QStringLiteral("score3"); });
        again.SetListCount(30);
        again.FileName(again.DefaultFileName());
        unload<Form_liste>();
        flushDeletes();
        again.FillScoreList(list());
        return rows();
    }
    std::string file() const { return readBytes(path()); }
    std::filesystem::path path() const { return folder.filePath("Score3.bln").toStdString(); }

    cad::testing::GameFolder folder;
    HighScoreList table;
};

TEST(ScoreTableText, TranscodeIsItsOwnInverseAndKeepsEveryCharacter)
{
    const QString& alphabet = cad::games::transcodeAlphabet();
    EXPECT_EQ(alphabet.size(), 149);
    EXPECT_EQ(Transcode(QStringLiteral("\t")), QStringLiteral("\t"));
    EXPECT_NE(Transcode(QStringLiteral("Anna")), QStringLiteral("Anna"));  // it does scramble
    EXPECT_NE(Transcode(QString::fromUtf8("ÉÑÇÖ")), QString::fromUtf8("ÉÑÇÖ"));
    for (int b = 0; b < 256; ++b) {
        const QString c{QChar(char16_t(b))};
        EXPECT_EQ(Transcode(c).size(), 1) << b;
        EXPECT_EQ(Transcode(Transcode(c)), c) << b;
        // Single-byte characters stay single-byte, so such files keep their form.
        EXPECT_LE(Transcode(c)[0].unicode(), 0xFF) << b;
    }
    for (const char* needed : {"0123456789", "-*: ", "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                               "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ"})
        for (QChar c : QString::fromUtf8(needed))
            EXPECT_TRUE(alphabet.contains(c)) << int(c.unicode());
    const QString others = QString::fromUtf8("Łżść Ωλέ 山田 🎵");
    EXPECT_EQ(Transcode(Transcode(others)), others);
    // A file's text comes back from its bytes, whichever form they take.
    for (const QString& text : {QString::fromUtf8("Zoé\t\t\t5\r\n"), others, QString::fromUtf8("ï»¿ab\r\n"),
                                QString()})
        EXPECT_EQ(cad::games::decodeTableFile(cad::games::encodeTableFile(text)), text) << text.toStdString();
}

// The program names its game folder at its start; the current folder may be
// any other, as when the program is started from elsewhere.
TEST_F(TableTest, TheTablesAreInTheGameFolderWhateverTheCurrentFolder)
{
    writeBytes(path(), "_p\xe8!;\t\t\t0411\r\n");  // "Zoé :" with 1500, one line of 30
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    struct Named {
        explicit Named(const QString& f) { cad::shell::setGameFolder(f); }
        ~Named() { cad::shell::setGameFolder({}); }
    } named(folder.path());
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    fill();
    EXPECT_EQ(rowEntry(list().List(0)), Row(QString::fromUtf8("Zoé :"), QStringLiteral("1500")));
    EXPECT_TRUE(table.AddHighScore(list(), QStringLiteral("Max :"), 2000));
    const std::vector<QString> shown = rows();
    EXPECT_EQ(fileLines(file()).size(), 30u) << "the table of the game folder was written";
    EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::Files).isEmpty()) << "nothing in the current folder";
    EXPECT_EQ(readAgain(), shown);
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
}

// Lines written before names could hold every character read as they always did.
TEST_F(TableTest, FilesOfTheEarlierFormReadTheSame)
{
    std::string bytes = "_p\xe8!Evoq\xe8!;\t\t\t0411\r\n";
    for (int i = 1; i < 30; ++i)
        bytes += "+++++++++++++++++\t\t\t,011\r\n";
    writeBytes(path(), bytes);
    fill();
    EXPECT_EQ(rowEntry(list().List(0)), Row(QString::fromUtf8("Zoé Dupré :"), QStringLiteral("1500")));
    EXPECT_EQ(rowEntry(list().List(29)), Row(QStringLiteral("*****************"), QStringLiteral("-100")));
    EXPECT_EQ(file(), bytes) << "reading rewrites nothing";
    // A name of single-byte characters keeps the file single-byte, in the same form.
    ASSERT_TRUE(table.AddHighScore(list(), QString::fromUtf8("Zoé Dupré :"), 1400));
    EXPECT_EQ(file().substr(0, 11), "_p\xe8!Evoq\xe8!;") << "the name first, then its blanks";
    EXPECT_EQ(rowEntry(readAgain()[1]), Row(QString::fromUtf8("Zoé Dupré :"), QStringLiteral("1400")));
    EXPECT_EQ(file().find("\xEF\xBB\xBF"), std::string::npos);
}

// Every name the player screen takes comes back from the file as entered.
TEST_F(TableTest, EveryNameComesBackFromTheFileAsEntered)
{
    // The player screen's name box takes up to 32767 characters.
    QString longest;
    const QString pattern = QString::fromUtf8("Élodie Ñoño-Çelik ");
    while (longest.size() < 32767)
        longest += pattern[longest.size() % pattern.size()];
    const struct {
        const char* what;
        QString name;
        bool singleByte;  // the file keeps the earlier single-byte form
    } cases[] = {
        {"French", QString::fromUtf8("Élodie Ève-Françoise Œuvray"), false},
        {"French, single-byte", QString::fromUtf8("Élodie Ève Ârnaud Çelik"), true},
        {"Spanish", QString::fromUtf8("Íñigo Ñoño Úrsula Álvarez"), true},
        {"German", QString::fromUtf8("Jürgen Özil Äbel-Straße Ü"), true},
        {"Polish", QString::fromUtf8("Łukasz Żółć-Ślęzak Ćwik"), false},
        {"Greek", QString::fromUtf8("Αλέξανδρος Παπαδόπουλος"), false},
        {"Japanese", QString::fromUtf8("山田 太郎"), false},
        {"emoji", QString::fromUtf8("Zoé 🎵🥁"), false},
        // U+0100, the first character past the single-byte range, is its only such letter.
        {"U+0100 alone", QString::fromUtf8("Ādams"), false},
        {"the longest", longest, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path());
        table = HighScoreList{};
        fill();
        ASSERT_TRUE(table.AddHighScore(list(), c.name + QStringLiteral(" :"), 2500));
        ASSERT_TRUE(table.AddHighScore(list(), QStringLiteral("Anna :"), 1200));
        const std::vector<QString> again = readAgain();
        ASSERT_EQ(again.size(), 30u);
        EXPECT_EQ(rowEntry(again[0]), Row(c.name + QStringLiteral(" :"), QStringLiteral("2500")));
        EXPECT_EQ(rowEntry(again[1]), Row(QStringLiteral("Anna :"), QStringLiteral("1200")));
        EXPECT_EQ(rowEntry(again[2]), Row(QStringLiteral("*****************"), QStringLiteral("-100")));
        EXPECT_EQ(file().rfind("\xEF\xBB\xBF", 0) == 0, !c.singleByte);
        EXPECT_TRUE(messages.empty());
    }
}

TEST(ScoreTableText, KeysNameTheFixedFilesOnly)
{
    const struct {
        const char* key;
        const char* file;
    } cases[] = {{"score1", "Score1.bln"}, {"score9", "Score9.bln"},  {"score10", "Score10.bln"},
                 {"score14", "Score14.bln"}, {"Score1", nullptr},     {"score15", nullptr},
                 {"score0", nullptr},        {"1", nullptr},          {"score01", nullptr},
                 {"../score1", nullptr},     {"score1 ", nullptr},    {"", nullptr}};
    for (const auto& c : cases) {
        const auto file = cad::games::scoreFileOfKey(QString::fromLatin1(c.key));
        if (c.file)
            EXPECT_EQ(file, QString::fromLatin1(c.file)) << c.key;
        else
            EXPECT_FALSE(file) << c.key;
    }
    HighScoreList table;
    EXPECT_FALSE(table.FileName(QStringLiteral("../JOUEURS.MDB")));
    EXPECT_FALSE(table.FileName(QStringLiteral("/tmp/Score1.bln")));
    EXPECT_TRUE(table.filePath().isEmpty());
    EXPECT_TRUE(table.FileName(QStringLiteral("Score12.bln")));
    EXPECT_EQ(table.filePath(), QStringLiteral("Score12.bln"));
}

TEST(ScoreTableText, NamesLoseControlCharacters)
{
    EXPECT_EQ(cad::games::cleanName(QStringLiteral("A\tn\rn\na\x01\x7f :")), QStringLiteral("Anna :"));
    EXPECT_EQ(cad::games::cleanName(QString::fromUtf8("Zoé\u0085")), QString::fromUtf8("Zoé"));
}

TEST_F(TableTest, AMissingFileIsMadeWithThirtyPlaceholders)
{
    fill();
    ASSERT_EQ(list().ListCount(), 30);
    for (int i = 0; i < 30; ++i) {
        EXPECT_TRUE(list().List(i).startsWith(QStringLiteral("%1. *****************").arg(i + 1))) << i;
        EXPECT_EQ(rowEntry(list().List(i)).second, "-100");
    }
    EXPECT_EQ(file(), placeholders(30));
    EXPECT_TRUE(messages.empty());
}

// Files of the wrong length or with damaged lines keep what can be read; the
// other places are empty; the original is kept beside before the first rewrite.
TEST_F(TableTest, ShortLongAndDamagedFilesKeepTheirReadableEntries)
{
    std::string thirty;
    for (int i = 0; i < 30; ++i)
        thirty += line(QStringLiteral("P%1").arg(i), QString::number(3000 - i));
    std::string noFinalEnd = thirty.substr(0, thirty.size() - 2);
    static const char junkBytes[] = "\x00\xff\x13garbage\r\n\x80\x81\x82\n\n\t\t\t12x\r\n";
    const std::string junk(junkBytes, sizeof junkBytes - 1);
    std::vector<Row> firstThirty;
    for (int i = 0; i < 30; ++i)
        firstThirty.push_back({QStringLiteral("P%1").arg(i), QString::number(3000 - i)});
    const std::vector<Row> first29(firstThirty.begin(), firstThirty.end() - 1);
    const Row kEmpty{QStringLiteral("*****************"), QStringLiteral("-100")};
    const struct {
        const char* what;
        std::string bytes;
        std::vector<Row> leading;  // the rows read; the other places are empty
        bool damaged;              // kept as .bak at the rewrite
    } cases[] = {
        {"29 lines", thirty.substr(0, thirty.size() - line("P29", "2971").size()), first29, true},
        {"30 lines", thirty, firstThirty, false},
        {"30 lines without the last line end", noFinalEnd, firstThirty, false},
        {"31 lines", thirty + line("Extra", "1"), firstThirty, true},
        {"binary junk", junk, {}, true},
        {"empty", "", {}, true},
        {"a damaged line among good ones", line("A", "500") + "\t\t\tnope\r\n" + line("C", "300"),
         {{"A", "500"}, kEmpty, {"C", "300"}}, true},
        // Qt measures text only up to a U+009C; padding such a name must still end.
        {"a name holding byte 0x9C", line(QString(3, QChar(0x9c)), "12"),
         {{QString(3, QChar(0x9c)), QStringLiteral("12")}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path(), c.bytes);
        std::filesystem::remove(path().string() + ".bak");
        table = HighScoreList{};
        fill();
        ASSERT_EQ(list().ListCount(), 30);
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(rowEntry(list().List(i)), size_t(i) < c.leading.size() ? c.leading[size_t(i)] : kEmpty) << i;
        EXPECT_EQ(file(), c.bytes) << "reading rewrites nothing";

        ASSERT_TRUE(table.AddHighScore(list(), QStringLiteral("New"), 5000));
        EXPECT_EQ(fileLines(file()).size(), 30u);
        EXPECT_EQ(rowEntry(list().List(0)), Row(QStringLiteral("New"), QStringLiteral("5000")));
        const auto bak = path().string() + ".bak";
        EXPECT_EQ(std::filesystem::exists(bak), c.damaged);
        if (c.damaged)
            EXPECT_EQ(readBytes(bak), c.bytes);
        const std::vector<QString> shown = rows();
        EXPECT_EQ(readAgain(), shown) << "the table written reads back as it was shown";
    }
}

// A file of the multi-byte form with bytes that are no UTF-8 in a name is
// damaged: the name reads with U+FFFD in their place, and before the first
// rewrite (which writes that U+FFFD for good) the original is kept beside it.
TEST_F(TableTest, AMultiByteFileWithBytesThatAreNoUtf8KeepsItsOriginalBeside)
{
    const std::string mark = "\xEF\xBB\xBF";
    const QString name = QString::fromUtf8("Łukasz Żółć");  // begins and ends with a character of two bytes
    const std::string scrambled = Transcode(name).toUtf8().toStdString();
    ASSERT_EQ(scrambled.substr(0, 2), "\xC5\x81") << "Ł stands for itself";
    ASSERT_EQ(scrambled.substr(scrambled.size() - 2), "\xC4\x87") << "ć stands for itself";
    const std::string rest = Transcode(kTabs + QStringLiteral("2500")).toUtf8().toStdString() + "\r\n";
    const QChar replacement(0xFFFD);
    const struct {
        const char* what;
        std::string first;  // the first of 30 lines
        QString read;       // its name as the table shows it
        bool damaged;
    } cases[] = {
        {"whole UTF-8", scrambled + rest, name, false},
        {"a U+FFFD written as UTF-8", Transcode(name + replacement).toUtf8().toStdString() + rest,
         name + replacement, false},
        {"an invalid byte inside a name", scrambled.substr(0, 2) + "\xFF" + scrambled.substr(2) + rest,
         name.left(1) + replacement + name.mid(1), true},
        {"a lone continuation byte inside a name", scrambled.substr(0, 2) + "\x80" + scrambled.substr(2) + rest,
         name.left(1) + replacement + name.mid(1), true},
        {"a sequence cut short at the end of a name", scrambled.substr(0, scrambled.size() - 1) + rest,
         name.chopped(1) + replacement, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = mark + c.first + placeholders(29);
        writeBytes(path(), bytes);
        const auto bak = path().string() + ".bak";
        std::filesystem::remove(bak);
        table = HighScoreList{};
        fill();
        ASSERT_EQ(list().ListCount(), 30);
        EXPECT_EQ(rowEntry(list().List(0)), Row(c.read, QStringLiteral("2500")));
        EXPECT_EQ(rowEntry(list().List(29)), Row(QStringLiteral("*****************"), QStringLiteral("-100")));
        EXPECT_EQ(file(), bytes) << "reading rewrites nothing";

        ASSERT_TRUE(table.AddHighScore(list(), QStringLiteral("New"), 5000));
        EXPECT_EQ(rowEntry(list().List(1)), Row(c.read, QStringLiteral("2500")));
        EXPECT_EQ(std::filesystem::exists(bak), c.damaged);
        if (c.damaged)
            EXPECT_EQ(readBytes(bak), bytes) << "the original, byte for byte";
        const std::vector<QString> shown = rows();
        EXPECT_EQ(readAgain(), shown) << "the table written reads back as it was shown";
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(TableTest, ScoresEnterAtTheirRankAndTiesGoBelow)
{
    const struct {
        const char* what;
        std::vector<int> table;  // leading scores; the rest are placeholders
        int score;
        int rank;  // 0-based; -1: does not enter
    } cases[] = {
        {"-100 against placeholders", {}, -100, -1},
        {"-300 against placeholders", {}, -300, -1},
        {"-99 against placeholders", {}, -99, 0},
        {"a tie goes below", {900, 800, 700, 700, 600}, 700, 4},
        {"better than all", {900, 800, 700}, 901, 0},
        {"between", {900, 800, 700}, 850, 1},
        {"equal to the best", {900}, 900, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes;
        for (int s : c.table)
            bytes += line(QStringLiteral("S%1").arg(s), QString::number(s));
        bytes += placeholders(30 - int(c.table.size()));
        writeBytes(path(), bytes);
        table = HighScoreList{};
        fill();
        std::vector<QString> before;
        for (int i = 0; i < 30; ++i)
            before.push_back(list().List(i));

        const bool entered = table.AddHighScore(list(), QStringLiteral("Moi"), c.score);
        EXPECT_EQ(entered, c.rank >= 0);
        if (c.rank < 0) {
            EXPECT_EQ(file(), bytes);
            for (int i = 0; i < 30; ++i)
                EXPECT_EQ(list().List(i), before[size_t(i)]);
            continue;
        }
        ASSERT_EQ(list().ListCount(), 30);
        for (int i = 0; i < 30; ++i) {
            EXPECT_TRUE(list().List(i).startsWith(QStringLiteral("%1. ").arg(i + 1))) << i;
            const auto entry = rowEntry(list().List(i));
            if (i == c.rank)
                EXPECT_EQ(entry, Row(QStringLiteral("Moi"), QString::number(c.score)));
            else
                EXPECT_EQ(entry, rowEntry(before[size_t(i < c.rank ? i : i - 1)])) << i;
        }
        EXPECT_EQ(fileLines(file()).size(), 30u);
    }
}

TEST_F(TableTest, AWrittenTableReadsBackAsTheSameRows)
{
    fill();
    const QString names[] = {QStringLiteral("Anna :"), QString::fromUtf8("Zoé Dupré :"),
                             QStringLiteral("Wolfgang Amadeus :"), QStringLiteral("X")};
    int score = 100;
    for (const QString& n : names)
        ASSERT_TRUE(table.AddHighScore(list(), n, score += 250));
    ASSERT_TRUE(table.AddHighScore(list(), QStringLiteral("Tab\tCR\rLF\n"), 42));
    const std::vector<QString> shown = rows();
    EXPECT_EQ(rowEntry(shown[4]).first, QStringLiteral("TabCRLF"));
    ASSERT_EQ(messages.size(), 1u) << "what a file cannot hold is left out, and said";
    EXPECT_TRUE(messages[0].contains(QStringLiteral("TabCRLF")));

    EXPECT_EQ(readAgain(), shown);
    // Short names carry the blanks that line the scores up, in the file too.
    EXPECT_TRUE(fileLines(file())[0].startsWith(QStringLiteral("X ")));
    EXPECT_FALSE(std::filesystem::exists(path().string() + ".bak"));
}

// A writer that fails, a folder entry the program cannot replace: the old
// table stays whole, the rows stay, one message says so, no success.
TEST_F(TableTest, AFailedWriteLeavesTheOldTableWholeAndSaysSoOnce)
{
    const std::vector<QString> before = withOneEntry();
    const std::string old = file();

    int calls = 0;
    table.setWriter([&](const std::filesystem::path&, std::string_view, std::string* error) {
        ++calls;
        *error = "disk full";
        return false;
    });
    EXPECT_FALSE(table.AddHighScore(list(), QStringLiteral("After"), 900));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(file(), old);
    EXPECT_EQ(rows(), before);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Score3.bln")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("disk full")));
}

// A real writer, another process, killed with SIGKILL once the new table is
// whole under its temporary name and before the rename: the old table is there
// whole and reads as before, and the next write goes through. The same writer
// let go on replaces the table.
TEST_F(TableTest, AWriterKilledBetweenWriteAndRenameLeavesTheOldTableWhole)
{
    const std::vector<QString> before = withOneEntry();
    const std::string old = file();

    // Starts the writer of a score of 900 and waits until it stops before the rename.
    auto writer = [&](QProcess& child) -> std::filesystem::path {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(CAD_SCORE_WRITER), {folder.path(), QStringLiteral("After"), "900"});
        EXPECT_TRUE(child.waitForStarted(10000));
        QByteArray out;
        while (!out.contains('\n') && child.waitForReadyRead(20000))
            out += child.readAllStandardOutput();
        EXPECT_TRUE(out.startsWith("written ")) << out.toStdString();
        // The writer names it from its own current folder, the game folder.
        const std::filesystem::path named = out.mid(8).trimmed().toStdString();
        return named.empty() ? named : std::filesystem::path(folder.path().toStdString()) / named;
    };

    for (bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "let go on");
        QProcess child;
        struct Reap {
            QProcess& p;
            ~Reap() { p.kill(), p.waitForFinished(); }
        } reap{child};
        const std::filesystem::path temporary = writer(child);
        ASSERT_FALSE(temporary.empty());
        EXPECT_TRUE(std::filesystem::equivalent(temporary.parent_path(), folder.path().toStdString()))
            << "beside the table";
        const auto written = fileLines(readBytes(temporary));
        ASSERT_EQ(written.size(), 30u) << "the new table is whole on the disk";
        EXPECT_TRUE(written[0].startsWith(QStringLiteral("After")));
        EXPECT_EQ(file(), old) << "not replaced yet";
        if (killed) {
            ASSERT_EQ(::kill(pid_t(child.processId()), SIGKILL), 0);
            ASSERT_TRUE(child.waitForFinished(10000));
            EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
            EXPECT_EQ(file(), old);
            EXPECT_EQ(readAgain(), before);
            EXPECT_FALSE(std::filesystem::exists(path().string() + ".bak")) << "the old table is not damaged";
            std::filesystem::remove(temporary);
        } else {
            child.write("go\n");
            ASSERT_TRUE(child.waitForFinished(10000));
            EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
            EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
            EXPECT_FALSE(std::filesystem::exists(temporary)) << "renamed over the table";
            EXPECT_EQ(fileLines(file()), written);
            EXPECT_TRUE(fileLines(file())[1].startsWith(QStringLiteral("Before")));
        }
    }
}

TEST_F(TableTest, AFileThatCannotBeReplacedIsReportedAndNotTouched)
{
    // A folder in the place of the file: nobody, root included, can write it.
    std::filesystem::create_directory(path());
    std::filesystem::create_directory(path() / "inside");
    fill();
    EXPECT_EQ(list().ListCount(), 30);
    ASSERT_EQ(messages.size(), 1u) << "the missing file could not be made";
    // The entry that follows the fill is the same save: its failure was said.
    EXPECT_FALSE(table.AddHighScore(list(), QStringLiteral("Moi"), 50));
    EXPECT_EQ(messages.size(), 1u);
    // A later entry is a save of its own, and says so.
    EXPECT_FALSE(table.AddHighScore(list(), QStringLiteral("Toi"), 60));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[1].contains(QStringLiteral("Score3.bln")));
    EXPECT_TRUE(std::filesystem::is_directory(path() / "inside"));
    EXPECT_EQ(rowEntry(list().List(0)).second, "-100");
}

TEST_F(TableTest, AReadOnlyFolderKeepsItsTable)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind root";
    fill();
    const std::string old = file();
    std::filesystem::permissions(folder.path().toStdString(), std::filesystem::perms::owner_read |
                                                                  std::filesystem::perms::owner_exec);
    EXPECT_FALSE(table.AddHighScore(list(), QStringLiteral("Moi"), 50));
    std::filesystem::permissions(folder.path().toStdString(), std::filesystem::perms::owner_all);
    EXPECT_EQ(file(), old);
    EXPECT_EQ(messages.size(), 1u);
}

} // namespace
