// Crash safety of the game's saves: the save driver (the game's own code
// saving a player record, the language and a high-score table, over and over)
// is killed with SIGKILL at random moments, a few hundred times over one game
// folder. After each kill the folder must hold, for every file, the last
// state a finished save left or the one the interrupted save was writing:
// never a damaged or half-written file.
#include "SaveSteps.h"

#include "db/DataControl.h"
#include "games/HighScoreList.h"
#include "startup/LanguageFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace cad;
using namespace cad::safety;

namespace {

int killCount()
{
    const char* n = std::getenv("CAD_CRASH_KILLS");
    return n ? std::atoi(n) : 300;
}

// What the driver reported as finished, over all its runs.
struct Progress {
    long db = 0;     // generation of the last finished record save (0: none yet)
    long lang = 0;   // generation of the last finished language change
    std::array<long, 15> score{};  // per table 1..14
    long next = 0;   // the generation the driver was working on when killed
    std::string lastStep = "ready";
    // Generations whose write may have finished without being reported (the
    // kill came between the write and its line), until a later one is reported.
    std::set<long> maybeLang;
    std::array<std::set<long>, 15> maybeScore;

    // After a kill: the generation in progress may have reached any file it
    // had not reported yet.
    void killed()
    {
        if (lang < next)
            maybeLang.insert(next);
        if (score[size_t(tableOf(next))] < next)
            maybeScore[size_t(tableOf(next))].insert(next);
    }

    void take(const std::string& line)
    {
        std::istringstream in(line);
        std::string step;
        long g = 0;
        in >> step >> g;
        if (step == "ready") {
            next = g;
            db = g - 1;  // the driver carries on from what the record holds
        } else if (step == "db") {
            db = g;
            next = g;
        } else if (step == "lang") {
            lang = g;
            next = g;
            maybeLang.clear();
        } else if (step == "score") {
            int table = 0;
            in >> table;
            score[size_t(table)] = g;
            maybeScore[size_t(table)].clear();
            next = g + 1;
        } else {
            ADD_FAILURE() << "unexpected driver output: " << line;
            return;
        }
        lastStep = step;
    }
};

struct Driver {
    pid_t pid = -1;
    FILE* in = nullptr;   // its commands
    FILE* out = nullptr;  // its report lines
};

Driver startDriver(const QString& folder)
{
    int commands[2], reports[2];
    if (::pipe(commands) != 0 || ::pipe(reports) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(commands[0], STDIN_FILENO);
        ::dup2(reports[1], STDOUT_FILENO);
        for (int fd : {commands[0], commands[1], reports[0], reports[1]})
            ::close(fd);
        const std::string dir = folder.toStdString();
        ::execl(CAD_SAVE_DRIVER, CAD_SAVE_DRIVER, dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(commands[0]);
    ::close(reports[1]);
    return {pid, ::fdopen(commands[1], "w"), ::fdopen(reports[0], "r")};
}

bool readLine(FILE* f, std::string& line)
{
    char buf[256];
    if (!std::fgets(buf, sizeof buf, f))
        return false;
    line = buf;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return true;
}

// The player record: every generation field holds the same number, which is
// the last finished save's or the interrupted one's.
void checkPlayerTable(const QString& folder, const Progress& p)
{
    const std::string file = QDir(folder).filePath(db::kFileName).toStdString();
    {
        db::DataControl data;
        ASSERT_NO_THROW(data.open(file)) << "the game cannot open its player table after the kill";
        bool found = false;
        for (const db::ListEntry& e : data.list("Nom")) {
            if (e.text != kPlayerName)
                continue;
            ASSERT_FALSE(found) << "the player's record is there twice";
            found = true;
            data.moveTo(e.bookmark);
            const std::string first = data.field(kGenerationFields[0]);
            for (const char* field : kGenerationFields)
                ASSERT_EQ(data.field(field), first) << "torn record: field " << field;
            const long g = std::stol(first);
            EXPECT_TRUE(g == p.db || g == p.next)
                << "the record holds generation " << g << ", finished " << p.db << ", in progress " << p.next;
        }
        ASSERT_TRUE(found) << "the player's record is lost";
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// "langue.bln": exactly the number of the last finished change or of the
// interrupted one, and CR LF.
void checkLanguage(const QString& folder, const Progress& p)
{
    QFile file(QDir(folder).filePath(startup::kLanguageFileName));
    if (!file.exists()) {
        EXPECT_EQ(p.lang, 0) << "the language file is lost";
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    std::set<QByteArray> allowed;
    if (p.lang > 0)
        allowed.insert(QByteArray::number(languageOf(p.lang)) + "\r\n");
    for (long g : p.maybeLang)
        allowed.insert(QByteArray::number(languageOf(g)) + "\r\n");
    EXPECT_TRUE(allowed.count(bytes)) << "langue.bln holds \"" << bytes.toStdString() << "\"";
}

// A score table: 100 whole lines; from the top, the driver's entries of that
// table, newest first, then empty places. The newest is the last finished
// write's or the interrupted one's. (A generation killed after its record
// save and before its score write never reaches its table: the next run
// carries on with the following generation.)
void checkScoreTable(const QString& folder, int table, const Progress& p)
{
    QFile file(QDir(folder).filePath(scoreFileOf(table)));
    EXPECT_FALSE(QFile::exists(file.fileName() + ".bak")) << "table " << table << " was once read as damaged";
    const std::set<long>& maybe = p.maybeScore[size_t(table)];
    if (!file.exists()) {
        EXPECT_TRUE(p.score[size_t(table)] == 0) << "score table " << table << " is lost";
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.endsWith("\r\n")) << "table " << table << " ends mid-line";
    const QList<QByteArray> lines = bytes.chopped(2).split('\n');
    ASSERT_EQ(lines.size(), 100) << "table " << table << " is not whole";
    long top = 0, previous = 0;
    bool placeholders = false;
    for (int i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(i == lines.size() - 1 || lines[i].endsWith('\r')) << "table " << table << " line " << i;
        const QString text = games::Transcode(QString::fromLatin1(lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i]));
        const qsizetype at = text.indexOf(QStringLiteral("\t\t\t"));
        ASSERT_GE(at, 0) << "table " << table << " line " << i << " has no separator";
        const QString name = text.left(at).trimmed();
        const auto score = games::tableScore(text.mid(at + 3));
        ASSERT_TRUE(score.has_value()) << "table " << table << " line " << i << " has no score";
        if (name == games::kPlaceholderName) {
            EXPECT_EQ(*score, games::kPlaceholderScore);
            placeholders = true;
            continue;
        }
        ASSERT_FALSE(placeholders) << "table " << table << ": an entry below the empty places";
        const long g = *score;
        EXPECT_EQ(name, scoreName(g)) << "table " << table << " line " << i;
        EXPECT_EQ(tableOf(g), table);
        if (i == 0)
            top = g;
        else
            EXPECT_LT(g, previous) << "table " << table << ": entries out of order";
        previous = g;
    }
    EXPECT_TRUE(top == p.score[size_t(table)] || maybe.count(top))
        << "table " << table << " holds generation " << top << " on top, finished " << p.score[size_t(table)];
}

}  // namespace

TEST(CrashSafety, EverySaveSurvivesSigkillAtRandomMoments)
{
    // A killed process loses nothing the kernel already holds, so the folder
    // may live in memory: that keeps the disk's syncs out of the test's time.
    QTemporaryDir folder(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/cad-crash-XXXXXX")
                                                   : QDir::tempPath() + QStringLiteral("/cad-crash-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    std::random_device seeder;
    const unsigned seed = seeder();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    RecordProperty("seed", std::to_string(seed));

    Progress progress;
    std::map<std::string, int> killedAfter;  // the last finished step at each kill
    const int kills = killCount();
    int survived = 0;
    Driver driver = startDriver(folder.path());
    ASSERT_GT(driver.pid, 0);
    ASSERT_TRUE(driver.in && driver.out);
    for (int k = 0; k < kills; ++k) {
        std::fputs("run\n", driver.in);
        std::fflush(driver.in);
        std::string line;
        ASSERT_TRUE(readLine(driver.out, line)) << "the driver stopped (run " << k << ")";
        ASSERT_EQ(line.rfind("ready ", 0), 0u) << line;
        progress.take(line);
        const pid_t saver = std::stoi(line.substr(line.rfind(' ') + 1));
        // Most kills come at a random moment. Every fourth follows at once the
        // end of one kind of save, in turn, so that each kind is interrupted
        // however fast or slow the machine runs the saves.
        if (k % 4 == 3) {
            static const char* const kAims[] = {"db ", "lang ", "score "};
            const char* aim = kAims[(k / 4) % 3];
            while (line.rfind(aim, 0) != 0) {
                ASSERT_TRUE(readLine(driver.out, line)) << "the driver stopped (run " << k << ")";
                ASSERT_NE(line.rfind("ended ", 0), 0u) << "the saver stopped on its own (run " << k << ")";
                progress.take(line);
            }
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        }
        ::kill(saver, SIGKILL);
        int status = -1;
        while (readLine(driver.out, line)) {
            if (line.rfind("ended ", 0) == 0) {
                status = std::stoi(line.substr(6));
                break;
            }
            progress.take(line);
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saver stopped on its own (run " << k << ", status " << status << ")";
        progress.killed();
        ++killedAfter[progress.lastStep];

        checkPlayerTable(folder.path(), progress);
        checkLanguage(folder.path(), progress);
        for (int t = 1; t <= 14; ++t)
            checkScoreTable(folder.path(), t, progress);
        if (HasFailure()) {
            std::fprintf(stderr, "failed after kill %d (seed %u), last step %s, generation %ld\n", k, seed,
                         progress.lastStep.c_str(), progress.next);
            return;
        }
        ++survived;
    }
    std::fclose(driver.in);
    std::fclose(driver.out);
    int status = 0;
    ::waitpid(driver.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "driver status " << status;

    std::string spread;
    for (const auto& [step, n] : killedAfter)
        spread += " " + step + ":" + std::to_string(n);
    std::printf("kills survived: %d of %d, generations saved: %ld, killed after step:%s (seed %u)\n", survived,
                kills, progress.next, spread.c_str(), seed);
    EXPECT_EQ(survived, kills);
    // Every kind of save was interrupted at least once.
    EXPECT_GT(killedAfter["ready"] + killedAfter["score"], 0);
    EXPECT_GT(killedAfter["db"], 0);
    EXPECT_GT(killedAfter["lang"], 0);
}
