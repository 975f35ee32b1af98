// The player table "Cadencello" in the file "JOUEURS.MDB", stored with SQLite.
//
// Every player is one row of 46 text columns. A hidden INTEGER rowid column
// ("id") gives each row a stable identity that serves as its bookmark.
// Column names are fixed by this table; values only ever reach SQL as bound
// parameters.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cad::db {

inline constexpr const char* kTableName = "Cadencello";
inline constexpr const char* kFileName = "JOUEURS.MDB";

// One column of the player table: its name, the record holder's carrier that
// shows it, and the value a freshly added row starts with.
struct Column {
    const char* name;
    const char* carrier;
    const char* defaultValue;
};

// The 46 columns in table order.
const std::vector<Column>& columns();

// Index of a column by name (case-insensitive, as SQL names are), or npos.
std::size_t columnIndex(std::string_view name);
inline constexpr std::size_t npos = static_cast<std::size_t>(-1);

// The CREATE TABLE IF NOT EXISTS statement used for a new file.
std::string createTableSql();

// Any failure of the player database. A failure of the file (it cannot be
// opened or created, is not a usable player table, or a save to it fails)
// carries the file and the reason, for the screens to word in the player's
// language; what() says the same in plain English. Any other failure (no
// current row, an unknown field) has only its what().
class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    DbError(std::filesystem::path file, std::string reason);

    bool isFileError() const { return !file_.empty(); }
    const std::filesystem::path& file() const { return file_; }  // empty unless a file error
    const std::string& reason() const { return reason_; }        // SQLite's own words, or ours

private:
    std::filesystem::path file_;
    std::string reason_;
};

}  // namespace cad::db
