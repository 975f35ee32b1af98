// The player table: creation of a missing file, the data control's moves,
// edit buffer, add-new, update and cancel, bound carriers, and the refusal of
// files that are not a usable player table (which stay byte-for-byte unchanged).
#include "db/DataControl.h"
#include "db/PlayerTable.h"

#include "FileBytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <thread>
#include <random>
#include <set>

namespace fs = std::filesystem;
using cad::db::Bookmark;
using cad::db::DataControl;
using cad::db::DbError;
using cad::testing::readBytes;
using cad::testing::writeBytes;

namespace {

// Runs SQL on a file through a connection of its own (not the data control's).
void rawExec(const fs::path& p, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

std::vector<std::string> rawColumns(const fs::path& p)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info('Cadencello')", -1, &st,
                       nullptr);
    std::vector<std::string> names;
    while (sqlite3_step(st) == SQLITE_ROW) {
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        if (names.back() != "id")
            EXPECT_EQ(type, "TEXT") << names.back();
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return names;
}

std::vector<std::string> names(const DataControl& dc)
{
    std::vector<std::string> out;
    for (const auto& e : dc.list())
        out.push_back(e.text);
    return out;
}

class PlayerTableTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    fs::path file() const { return fs::path(dir.path().toStdString()) / cad::db::kFileName; }

    // Adds a stored row with the given name and returns its bookmark.
    Bookmark addPlayer(DataControl& dc, const std::string& name, const std::string& volume = "100")
    {
        dc.addNew();
        dc.setField("Nom", name);
        dc.setField("volume", volume);
        dc.update();
        return *dc.bookmark();
    }

    QTemporaryDir dir;
};

TEST_F(PlayerTableTest, MissingFileIsCreatedWithTheTableAndItsDefaults)
{
    ASSERT_FALSE(fs::exists(file()));
    DataControl dc;
    dc.open(file());
    ASSERT_TRUE(fs::exists(file()));
    EXPECT_FALSE(dc.hasCurrent());
    EXPECT_TRUE(dc.list().empty());

    // The row identity and the 46 fields, each TEXT; columns are reached by name.
    std::vector<std::string> expected{
        "id",           "Nom",           "password",     "jeu_binaire",   "jeu_binaire2", "jeu_ternaire",
        "volume",       "tempo",         "instruments",  "chrono",        "fond",         "balancino",
        "compteur",     "reponse",       "bonus",        "prof_v",        "prof_f",       "prof_v2",
        "prof_f2",      "espace_v",      "espace_f",     "espace_v2",     "espace_f2",    "cowboy_v",
        "cowboy_f",     "cowboy_v2",     "cowboy_f2",    "voiture_v",     "voiture_f",    "voiture_v2",
        "voiture_f2",   "ordinateur_v",  "ordinateur_f", "ordinateur_v2", "ordinateur_f2", "cheval_v",
        "cheval_f",     "cheval_v2",     "cheval_f2",    "train_v",       "train_f",      "train_v2",
        "train_f2",     "coq_v",         "coq_f",        "cog_v2",        "coq_f2"};
    std::vector<std::string> actual = rawColumns(file());
    std::sort(actual.begin(), actual.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(actual, expected);

    // A new row holds the column defaults: empty texts, and "1"/"0" for every
    // player-2 switch (prof on, the other sets off).
    dc.addNew();
    const std::set<std::string> sets{"prof", "espace", "cowboy", "voiture",
                                     "ordinateur", "cheval", "train", "coq"};
    for (const std::string& set : sets) {
        std::string right2 = (set == "coq") ? "cog_v2" : set + "_v2";
        std::string expect = (set == "prof") ? "1" : "0";
        EXPECT_EQ(dc.field(right2), expect) << set;
        EXPECT_EQ(dc.field(set + "_f2"), expect) << set;
        EXPECT_EQ(dc.field(set + "_v"), "") << set;
    }
    EXPECT_EQ(dc.field("Nom"), "");
    EXPECT_EQ(dc.field("password"), "");

    // The defaults are the file's own: a row inserted by plain SQL gets them too.
    rawExec(file(), "INSERT INTO Cadencello (Nom) VALUES ('raw')");
    dc.cancelUpdate();
    ASSERT_EQ(dc.list().size(), 1u);
    dc.moveTo(dc.list()[0].bookmark);
    EXPECT_EQ(dc.field("prof_v2"), "1");
    EXPECT_EQ(dc.field("cog_v2"), "0");
}

TEST_F(PlayerTableTest, AddNewUpdateAndCancelReachTheFileOnlyOnUpdate)
{
    DataControl holder;
    holder.open(file());
    Bookmark anna = addPlayer(holder, "Anna", "80");

    // Add-new then cancel: nothing stored, the control is back on Anna.
    holder.addNew();
    holder.setField("Nom", "Ghost");
    EXPECT_TRUE(holder.isNewRow());
    EXPECT_FALSE(holder.bookmark().has_value());
    holder.cancelUpdate();
    EXPECT_FALSE(holder.isNewRow());
    EXPECT_EQ(holder.bookmark(), anna);
    EXPECT_EQ(holder.field("Nom"), "Anna");
    EXPECT_EQ(names(holder), std::vector<std::string>{"Anna"});

    // An edit is only in the buffer until update(); cancel restores the row.
    holder.setField("volume", "10");
    holder.cancelUpdate();
    EXPECT_EQ(holder.field("volume"), "80");

    // A second control on the same file (as the player screen has) sees saves.
    DataControl chooser;
    chooser.open(file());
    EXPECT_EQ(chooser.bookmark(), anna);
    holder.setField("volume", "55");
    EXPECT_EQ(chooser.field("volume"), "80");
    holder.update();
    chooser.refresh();
    EXPECT_EQ(chooser.field("volume"), "55");

    // A move drops unsaved edits.
    Bookmark ben = addPlayer(holder, "Ben");
    holder.moveTo(anna);
    holder.setField("volume", "1");
    holder.moveTo(ben);
    holder.moveTo(anna);
    EXPECT_EQ(holder.field("volume"), "55");

    // Everything survives closing and reopening.
    holder.close();
    chooser.close();
    DataControl again;
    again.open(file());
    EXPECT_EQ(names(again), (std::vector<std::string>{"Anna", "Ben"}));
    EXPECT_EQ(again.bookmark(), anna);  // first row
    EXPECT_EQ(again.field("volume"), "55");
}

// Cancelling a new row goes back to the row the control stood on before it, whichever
// that was, even when the new row was started twice.
TEST_F(PlayerTableTest, CancellingANewRowReturnsToTheRowItWasStartedFrom)
{
    DataControl dc;
    dc.open(file());
    const Bookmark marks[] = {addPlayer(dc, "Anna", "10"), addPlayer(dc, "Ben", "20"), addPlayer(dc, "Cleo", "30")};
    const struct {
        int from;
        int addNews;
        const char* name;
        const char* volume;
    } cases[] = {{1, 1, "Ben", "20"}, {2, 1, "Cleo", "30"}, {0, 1, "Anna", "10"}, {2, 2, "Cleo", "30"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("from ") + c.name + ", new row started " + std::to_string(c.addNews) + "x");
        dc.moveTo(marks[c.from]);
        for (int i = 0; i < c.addNews; ++i) {
            dc.addNew();
            dc.setField("Nom", "Ghost");
        }
        dc.cancelUpdate();
        EXPECT_FALSE(dc.isNewRow());
        EXPECT_EQ(dc.bookmark(), marks[c.from]);
        EXPECT_EQ(dc.field("Nom"), c.name);
        EXPECT_EQ(dc.field("volume"), c.volume);
    }
    EXPECT_EQ(names(dc), (std::vector<std::string>{"Anna", "Ben", "Cleo"}));
}

TEST_F(PlayerTableTest, BookmarksAndDuplicateNamesInTableOrder)
{
    DataControl dc;
    dc.open(file());
    const std::vector<std::pair<std::string, std::string>> rows{
        {"Zoé", "1"}, {"Max", "2"}, {"Zoé", "3"}, {"Alice", "4"}, {"Max", "5"}};
    std::vector<Bookmark> marks;
    for (const auto& [name, vol] : rows)
        marks.push_back(addPlayer(dc, name, vol));

    auto list = dc.list();
    ASSERT_EQ(list.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(list[i].text, rows[i].first) << i;  // table order, not sorted
        EXPECT_EQ(list[i].bookmark, marks[i]) << i;
    }
    std::set<Bookmark> distinct(marks.begin(), marks.end());
    EXPECT_EQ(distinct.size(), marks.size());

    // Each bookmark leads to its own row, duplicates included, in any order.
    for (std::size_t i : {4u, 0u, 2u, 1u, 3u}) {
        dc.moveTo(list[i].bookmark);
        EXPECT_EQ(dc.field("Nom"), rows[i].first);
        EXPECT_EQ(dc.field("volume"), rows[i].second);
    }
    // Another field can be listed too.
    auto volumes = dc.list("volume");
    EXPECT_EQ(volumes[2].text, "3");

    // A bookmark with no row is an error, and the control stays where it was.
    dc.moveTo(marks[1]);
    EXPECT_THROW(dc.moveTo(marks.back() + 100), DbError);
    EXPECT_EQ(dc.bookmark(), marks[1]);
}

TEST_F(PlayerTableTest, ValuesAreStoredVerbatim)
{
    const std::vector<std::string> values{
        "O'Brien",
        "\"quoted\"",
        "x'); DROP TABLE Cadencello; --",
        "Robert\"; DELETE FROM Cadencello WHERE 1=1; --",
        "?1 ?2 :name @p $v",
        "100%_*[]",
        "  spaced  ",
        "line1\r\nline2\ttab",
        "Zoë ÄÖÜ ß 日本語 🎵",
        "",
        std::string("nul\0byte", 8),
    };
    DataControl dc;
    dc.open(file());
    std::vector<Bookmark> marks;
    for (const auto& v : values) {
        dc.addNew();
        dc.setField("Nom", v);
        dc.setField("password", v);
        dc.setField("fond", v);
        dc.update();
        marks.push_back(*dc.bookmark());
    }
    dc.close();
    DataControl again;
    again.open(file());
    auto list = again.list();
    ASSERT_EQ(list.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(list[i].text, values[i]) << i;
        again.moveTo(marks[i]);
        EXPECT_EQ(again.field("password"), values[i]) << i;
        EXPECT_EQ(again.field("fond"), values[i]) << i;
    }
    // An update with metacharacters touches only its own row.
    again.moveTo(marks[0]);
    again.setField("Nom", "' OR 1=1 --");
    again.update();
    auto after = again.list();
    EXPECT_EQ(after[0].text, "' OR 1=1 --");
    for (std::size_t i = 1; i < values.size(); ++i)
        EXPECT_EQ(after[i].text, values[i]) << i;
}

TEST_F(PlayerTableTest, BoundCarriersFollowTheCurrentRow)
{
    std::map<std::string, std::string> carriers;  // carrier name -> shown text
    DataControl dc;
    for (const auto& c : cad::db::columns()) {
        std::string carrier = c.carrier;
        dc.bind({c.name, [&carriers, carrier] { return carriers[carrier]; },
                 [&carriers, carrier](const std::string& v) { carriers[carrier] = v; }});
    }
    EXPECT_THROW(dc.bind({"no_such_field", {}, {}}), DbError);
    dc.open(file());

    dc.addNew();
    EXPECT_EQ(carriers.at("Label_prof_V2"), "1");
    EXPECT_EQ(carriers.at("Label_coq_v2"), "0");  // the carrier of field cog_v2
    carriers["Text_nom"] = "Carla";
    carriers["Label_fond"] = "coq";
    carriers["Label_coq_v2"] = "1";
    dc.update();  // reads every carrier into the row
    Bookmark carla = *dc.bookmark();
    EXPECT_EQ(dc.field("cog_v2"), "1");

    dc.addNew();
    EXPECT_EQ(carriers.at("Text_nom"), "");
    carriers["Text_nom"] = "Dan";
    carriers["Label_fond"] = "train";
    dc.update();

    dc.moveTo(carla);  // carriers show the moved-to row
    EXPECT_EQ(carriers.at("Text_nom"), "Carla");
    EXPECT_EQ(carriers.at("Label_fond"), "coq");
    EXPECT_EQ(carriers.at("Label_coq_v2"), "1");

    carriers["Label_fond"] = "espace";
    dc.cancelUpdate();  // carriers show the stored row again
    EXPECT_EQ(carriers.at("Label_fond"), "coq");
}

TEST_F(PlayerTableTest, FailedSavesAndMisuseAreReported)
{
    DataControl dc;
    EXPECT_THROW(dc.list(), DbError);  // not open
    dc.open(file());
    EXPECT_THROW(dc.field("Nom"), DbError);  // empty table: no current row
    EXPECT_THROW(dc.update(), DbError);
    Bookmark eve = addPlayer(dc, "Eve");
    EXPECT_THROW(dc.field("nope"), DbError);
    EXPECT_THROW(dc.setField("nope", "x"), DbError);
    EXPECT_EQ(dc.field("NOM"), "Eve");  // field names are not case-sensitive

    // The row vanished behind the control's back: the save fails loudly and
    // the other rows are untouched.
    addPlayer(dc, "Fay");
    dc.moveTo(eve);
    rawExec(file(), "DELETE FROM Cadencello WHERE Nom = 'Eve'");
    dc.setField("volume", "3");
    EXPECT_THROW(dc.update(), DbError);
    EXPECT_EQ(names(dc), std::vector<std::string>{"Fay"});

    // A constraint the file adds makes the insert fail; the error says so and
    // nothing is half-written.
    rawExec(file(), "CREATE TRIGGER no_zed BEFORE INSERT ON Cadencello WHEN NEW.Nom = 'Zed' "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    dc.addNew();
    dc.setField("Nom", "Zed");
    try {
        dc.update();
        FAIL() << "update succeeded";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("JOUEURS.MDB"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(dc.isNewRow());  // still pending: the player may try again
    EXPECT_EQ(names(dc), std::vector<std::string>{"Fay"});
    // The connection is usable after the failed transaction.
    dc.setField("Nom", "Zoe");
    dc.update();
    EXPECT_EQ(names(dc), (std::vector<std::string>{"Fay", "Zoe"}));
}

// Files that are not a usable player table: each is refused with a message
// naming the file, and no byte of it changes (nor does a journal appear).
struct BadFile {
    const char* what;
    std::function<void(const fs::path&)> make;
};

void PrintTo(const BadFile& b, std::ostream* os) { *os << b.what; }

class UnusableFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(UnusableFileTest, IsRefusedAndLeftUnchanged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    fs::path f = fs::path(dir.path().toStdString()) / cad::db::kFileName;
    GetParam().make(f);
    ASSERT_TRUE(fs::exists(f));
    const std::string before = readBytes(f);
    auto stamp = fs::last_write_time(f);

    DataControl dc;
    try {
        dc.open(f);
        FAIL() << "opened " << GetParam().what;
    } catch (const DbError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find(f.string()), std::string::npos) << msg;
        EXPECT_NE(msg.find("JOUEURS.MDB"), std::string::npos) << msg;
        // The file and the reason apart, for the screens to word in the player's language.
        EXPECT_TRUE(e.isFileError());
        EXPECT_EQ(e.file(), f);
        EXPECT_FALSE(e.reason().empty());
        EXPECT_EQ(msg, "The player database \"" + f.string() + "\" cannot be used: " + e.reason());
    }
    EXPECT_FALSE(dc.isOpen());
    EXPECT_EQ(readBytes(f), before);
    EXPECT_EQ(fs::last_write_time(f), stamp);
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(f.parent_path()))
        entries.push_back(e.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"JOUEURS.MDB"});
}

std::string allColumnsExcept(const std::string& skip)
{
    std::string sql;
    for (const auto& c : cad::db::columns()) {
        if (skip == c.name)
            continue;
        sql += sql.empty() ? "" : ", ";
        sql += std::string("\"") + c.name + "\" TEXT";
    }
    return sql;
}

INSTANTIATE_TEST_SUITE_P(
    PlayerTable, UnusableFileTest,
    ::testing::Values(
        BadFile{"random bytes",
                [](const fs::path& p) {
                    std::mt19937 rng(1234);
                    std::string bytes(8192, '\0');
                    for (auto& b : bytes)
                        b = static_cast<char>(rng() & 0xFF);
                    writeBytes(p, bytes);
                }},
        BadFile{"a text file", [](const fs::path& p) { writeBytes(p, "Nom;password\nAnna;\n"); }},
        BadFile{"a database without the table",
                [](const fs::path& p) { rawExec(p, "CREATE TABLE Other (Nom TEXT); "
                                                   "INSERT INTO Other VALUES ('x')"); }},
        BadFile{"a table missing a column",
                [](const fs::path& p) {
                    rawExec(p, "CREATE TABLE Cadencello (" + allColumnsExcept("cog_v2") + ")");
                }},
        BadFile{"a table missing many columns",
                [](const fs::path& p) { rawExec(p, "CREATE TABLE Cadencello (Nom TEXT, password TEXT)"); }},
        BadFile{"a table without row identity",
                [](const fs::path& p) {
                    rawExec(p, "CREATE TABLE Cadencello (" + allColumnsExcept("") +
                                   ", PRIMARY KEY (Nom)) WITHOUT ROWID");
                }},
        BadFile{"a damaged database",
                [](const fs::path& p) {
                    rawExec(p, "PRAGMA page_size=1024; CREATE TABLE Cadencello (" +
                                   allColumnsExcept("") + ")");
                    for (int i = 0; i < 50; ++i)
                        rawExec(p, "INSERT INTO Cadencello (Nom) VALUES (hex(randomblob(200)))");
                    std::string bytes = readBytes(p);
                    // Scribble over the table's pages, keeping the header and schema.
                    for (std::size_t i = 2048; i < bytes.size(); i += 7)
                        bytes[i] = static_cast<char>(0xA5);
                    writeBytes(p, bytes);
                }}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (auto& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

TEST_F(PlayerTableTest, AFileWithExtraColumnsAndForeignRowsIsUsable)
{
    // A table made elsewhere: no "id" column, one more column, a NULL value.
    rawExec(file(), "CREATE TABLE Cadencello (" + allColumnsExcept("") +
                        ", notes TEXT DEFAULT 'n'); "
                        "INSERT INTO Cadencello (Nom, password, volume) VALUES ('Old', 'secret', NULL)");
    DataControl dc;
    dc.open(file());
    ASSERT_TRUE(dc.hasCurrent());
    EXPECT_EQ(dc.field("Nom"), "Old");
    EXPECT_EQ(dc.field("password"), "secret");
    EXPECT_EQ(dc.field("volume"), "");  // NULL reads as the empty text
    dc.setField("volume", "70");
    dc.update();
    addPlayer(dc, "New");
    EXPECT_EQ(names(dc), (std::vector<std::string>{"Old", "New"}));
}

TEST_F(PlayerTableTest, AnInterruptedSaveIsRolledBackWhenTheFileIsOpened)
{
    {
        DataControl dc;
        dc.open(file());
        for (int i = 0; i < 300; ++i)
            addPlayer(dc, "player" + std::to_string(i), std::string(300, 'a'));
    }
    // Take a picture of the files in the middle of a big save whose pages have
    // already spilled into the database: what a crash at that moment leaves.
    QTemporaryDir crashDir;
    fs::path crashed = fs::path(crashDir.path().toStdString()) / cad::db::kFileName;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA cache_size=2; BEGIN; "
                                   "UPDATE Cadencello SET volume = hex(randomblob(150))",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        fs::path journal = file().string() + "-journal";
        ASSERT_TRUE(fs::exists(journal));
        fs::copy_file(file(), crashed);
        fs::copy_file(journal, crashed.string() + "-journal");
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ASSERT_NE(readBytes(crashed), readBytes(file())) << "the save did not reach the file";

    DataControl dc;
    dc.open(crashed);
    auto list = dc.list("volume");
    ASSERT_EQ(list.size(), 300u);
    for (const auto& e : list)
        ASSERT_EQ(e.text, std::string(300, 'a'));
    EXPECT_FALSE(fs::exists(crashed.string() + "-journal"));
}

}  // namespace

namespace {

// A connection of another program, holding the file's write lock until released.
class OtherProgram {
public:
    explicit OtherProgram(const fs::path& p)
    {
        EXPECT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    }
    ~OtherProgram() { sqlite3_close(db); }
    void run(const std::string& sql) { ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db); }
    // Commits from another thread after `ms` milliseconds.
    std::future<void> commitAfter(int ms)
    {
        return std::async(std::launch::async, [this, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        });
    }
    sqlite3* db = nullptr;
};

class BusyTimeout {
public:
    explicit BusyTimeout(int ms) : saved_(cad::db::busyTimeout()) { cad::db::setBusyTimeout(ms); }
    ~BusyTimeout() { cad::db::setBusyTimeout(saved_); }
private:
    int saved_;
};

} // namespace

TEST_F(PlayerTableTest, TwoProgramsCreatingTheFileAtOnceBothKeepIt)
{
    // The other program has made the file and is still creating the table.
    {
        OtherProgram other(file());
        other.run("BEGIN IMMEDIATE; " + cad::db::createTableSql());
        auto committed = other.commitAfter(300);
        DataControl dc;
        ASSERT_NO_THROW(dc.open(file()));
        committed.get();
        addPlayer(dc, "Ana");
        EXPECT_EQ(names(dc), std::vector<std::string>{"Ana"});
    }
    EXPECT_EQ(rawColumns(file()).size(), cad::db::columns().size() + 1);

    // Two data controls racing on fresh folders: both open, the file stays.
    for (int round = 0; round < 20; ++round) {
        QTemporaryDir fresh;
        const fs::path f = fs::path(fresh.path().toStdString()) / cad::db::kFileName;
        auto openIt = [&f] {
            DataControl dc;
            dc.open(f);
            return dc.list().size();
        };
        auto a = std::async(std::launch::async, openIt);
        auto b = std::async(std::launch::async, openIt);
        EXPECT_NO_THROW(a.get()) << "round " << round;
        EXPECT_NO_THROW(b.get()) << "round " << round;
        EXPECT_TRUE(fs::exists(f)) << "round " << round;
    }
}

TEST_F(PlayerTableTest, AnEmptyFileGetsTheTable)
{
    writeBytes(file(), "");
    DataControl dc;
    dc.open(file());
    addPlayer(dc, "Bo");
    EXPECT_EQ(names(dc), std::vector<std::string>{"Bo"});
}

TEST_F(PlayerTableTest, ASaveWaitsForAnotherProgramsLockThenFailsKeepingTheRow)
{
    DataControl dc;
    dc.open(file());
    addPlayer(dc, "Ana");
    OtherProgram other(file());

    // Released within the timeout: the save goes through.
    {
        BusyTimeout timeout(3000);
        other.run("BEGIN EXCLUSIVE");
        auto released = other.commitAfter(300);
        dc.addNew();
        dc.setField("Nom", "Bo");
        EXPECT_NO_THROW(dc.update());
        released.get();
    }

    // Held past the timeout: the save fails after waiting, and the new row is
    // still pending, so the same save succeeds once the lock is gone.
    BusyTimeout timeout(400);
    other.run("BEGIN EXCLUSIVE");
    dc.addNew();
    dc.setField("Nom", "Cy");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(dc.update(), DbError);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(350));
    EXPECT_TRUE(dc.isNewRow());
    EXPECT_EQ(dc.field("Nom"), "Cy");
    other.run("COMMIT");
    EXPECT_NO_THROW(dc.update());
    EXPECT_EQ(names(dc), (std::vector<std::string>{"Ana", "Bo", "Cy"}));
}
