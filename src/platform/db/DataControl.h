// A data control over the player table: it stands on one row (the current
// row), moves by bookmark, keeps an edit buffer of the current row's fields,
// adds a pending new row, and writes the buffer back in one transaction.
//
// Screens bind their carriers (labels, text boxes) to fields by name: after
// every move, add-new, cancel or refresh the control writes each bound field
// into its carrier, and before an update it reads every carrier back into
// the edit buffer. Nothing reaches the file before update().
#pragma once

#include "PlayerTable.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cad::db {

// A stable identity of a row (its SQLite rowid).
using Bookmark = std::int64_t;

// One entry of a list of a field's values, in table order.
struct ListEntry {
    std::string text;
    Bookmark bookmark;
};

// A carrier bound to a field: `read` gives the carrier's text, `write` shows a
// value in it. Either may be empty for a one-way binding.
struct FieldBinding {
    std::string field;
    std::function<std::string()> read;
    std::function<void(const std::string&)> write;
};

// How long an open or a save waits for another program's write lock on the
// file before it fails (milliseconds). Tests shorten it.
inline constexpr int kDefaultBusyTimeoutMs = 3000;
void setBusyTimeout(int milliseconds);
int busyTimeout();

class DataControl {
public:
    DataControl();
    ~DataControl();
    DataControl(const DataControl&) = delete;
    DataControl& operator=(const DataControl&) = delete;

    // Opens the player table in `file`. A missing or empty file is created
    // with the table (kept when another program made it meanwhile); no file is
    // ever deleted. An existing file is first checked through a read-only connection;
    // when it is not a usable player table a DbError naming the file is thrown
    // and the file is left untouched. On success the control stands on the
    // first row (or on no row when the table is empty).
    void open(const std::filesystem::path& file);
    void close();
    bool isOpen() const;
    const std::filesystem::path& file() const;

    // Every row's value of `field` with its bookmark, in table order.
    std::vector<ListEntry> list(std::string_view field = "Nom") const;

    // Moves drop any unsaved change of the edit buffer.
    void moveFirst();
    void moveTo(Bookmark bookmark);  // DbError when no row has this bookmark
    void refresh();                  // reads the current row again

    bool hasCurrent() const;  // a stored row or a pending new row
    bool isNewRow() const;
    std::optional<Bookmark> bookmark() const;  // empty for a pending new row or none

    // The edit buffer. DbError for an unknown field or when there is no current row.
    std::string field(std::string_view name) const;
    void setField(std::string_view name, std::string value);

    void addNew();        // a pending row holding the column defaults
    void update();        // carriers -> buffer -> row (insert or update), one transaction
    void cancelUpdate();  // the buffer (and the carriers) show the stored row again

    void bind(FieldBinding binding);  // DbError for an unknown field
    void clearBindings();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace cad::db
