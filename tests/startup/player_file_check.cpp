// A helper of the desktop journeys, which drive the real program and then look
// at its player file from outside:
//   player_file_check <file> [name=password ...]
//       exits 0 when the table holds exactly these players, in this order, each
//       with its own password (an empty password: none stored); prints the rows.
//   player_file_check --hold-lock <file> <seconds>
//       holds the file's write lock like another program saving, then lets go.
#include "startup/PasswordHash.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

int holdLock(const char* file, int seconds)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot lock %s: %s\n", file, sqlite3_errmsg(db));
        sqlite3_close(db);
        return 2;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

int check(const char* file, const std::vector<std::pair<std::string, std::string>>& expected)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", file);
        sqlite3_close(db);
        return 2;
    }
    sqlite3_stmt* st = nullptr;
    std::vector<std::pair<std::string, std::string>> rows;
    if (sqlite3_prepare_v2(db, "SELECT Nom, password FROM Cadencello ORDER BY rowid", -1, &st, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto text = [st](int i) {
                const auto* t = sqlite3_column_text(st, i);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
            };
            rows.emplace_back(text(0), text(1));
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    bool ok = rows.size() == expected.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool match = i < expected.size() && rows[i].first == expected[i].first &&
                           cad::startup::passwordMatches(expected[i].second, rows[i].second);
        ok = ok && match;
        std::printf("row %zu: %s (%s)%s\n", i + 1, rows[i].first.c_str(),
                    rows[i].second.empty() ? "no password" : "password stored",
                    match ? "" : "  <- not as expected");
    }
    if (rows.size() != expected.size())
        std::printf("%zu rows, %zu expected\n", rows.size(), expected.size());
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--hold-lock")
        return holdLock(argv[2], std::stoi(argv[3]));
    if (argc < 2) {
        std::fprintf(stderr, "usage: player_file_check <file> [name=password ...]\n");
        return 2;
    }
    std::vector<std::pair<std::string, std::string>> expected;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const auto eq = a.find('=');
        expected.emplace_back(a.substr(0, eq), eq == std::string::npos ? std::string() : a.substr(eq + 1));
    }
    return check(argv[1], expected);
}
