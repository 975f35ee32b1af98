/*
 * Implements the player-table data control over one SQLite connection held in Impl. open() checks
 * the file through tableProblem (read-only first for an existing file), then moveFirst loads the
 * lowest rowid into the edit buffer and writes it to the bound carriers. Moves, refresh and
 * cancelUpdate reload the buffer by rowid and call showInCarriers. addNew fills the buffer with
 * column defaults and marks it pending. update reads the carriers back, then writes the whole
 * buffer as one INSERT or UPDATE between BEGIN IMMEDIATE and COMMIT, rolling back on any throw.
 */
#include "db/DataControl.h"

#include <sqlite3.h>

#include <set>
#include <system_error>

namespace cad::db {

namespace {

// Owns one prepared statement and finalizes it when the scope ends, so every early return or throw
// below releases it; finalizing a null statement does nothing.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

std::string quoted(std::string_view name)
{
    // Only names from the fixed column table are ever quoted here.
    std::string s = "\"";
    s += name;
    s += "\"";
    return s;
}

// Every column name, quoted and comma-separated in columns() order; load and update depend on this
// order matching the buffer indices.
std::string allColumnsList()
{
    std::string s;
    for (const auto& c : columns()) {
        if (!s.empty())
            s += ", ";
        s += quoted(c.name);
    }
    return s;
}

// A null handle means sqlite3_open_v2 could not even allocate a connection, which SQLite only does
// when out of memory.
std::string sqliteMessage(sqlite3* db)
{
    return db ? std::string(sqlite3_errmsg(db)) : std::string("out of memory");
}

// The last failure's extended code, noted before any clean-up can change it.
thread_local int lastFailure = SQLITE_OK;

// Records the extended code, so openExisting can still test for SQLITE_READONLY_ROLLBACK after the
// read-only connection is closed.
std::string failure(sqlite3* db)
{
    lastFailure = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    return sqliteMessage(db);
}

// Why the open connection does not hold a usable player table, or "" when it does.
std::string tableProblem(sqlite3* db)
{
    // Reset so a code left by an earlier call is never taken for this check's; a content problem
    // (damage, missing columns) returns with lastFailure still OK.
    lastFailure = SQLITE_OK;
    {
        Statement check;
        // The first read of the file, so lock waits and journal failures surface here as failure
        // codes, not as content problems.
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check.stmt, nullptr) != SQLITE_OK)
            return failure(db);
        int rc = sqlite3_step(check.stmt);
        if (rc != SQLITE_ROW)
            return failure(db);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
        // A sound file gives one row reading "ok"; otherwise the first row describes a problem and
        // is quoted into the reason.
        if (!text || std::string_view(text) != "ok")
            return std::string("the file is damaged (") + (text ? text : "") + ")";
    }
    std::set<std::size_t> present;
    {
        Statement info;
        if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &info.stmt,
                               nullptr) != SQLITE_OK)
            return failure(db);
        sqlite3_bind_text(info.stmt, 1, kTableName, -1, SQLITE_STATIC);
        int rc;
        while ((rc = sqlite3_step(info.stmt)) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.stmt, 0));
            std::size_t i = name ? columnIndex(name) : npos;
            if (i != npos)
                present.insert(i);
        }
        if (rc != SQLITE_DONE)
            return failure(db);
    }
    // Empty when the table is absent or has none of the known columns.
    if (present.empty())
        return std::string("it has no table \"") + kTableName + "\"";
    // For example, a table without only "tempo" and "bonus" gives "the table "Cadencello" lacks
    // the columns tempo, bonus".
    std::string missing;
    for (std::size_t i = 0; i < columns().size(); ++i) {
        if (!present.count(i)) {
            if (!missing.empty())
                missing += ", ";
            missing += columns()[i].name;
        }
    }
    if (!missing.empty())
        return std::string("the table \"") + kTableName + "\" lacks the columns " + missing;
    {
        // Bookmarks are rowids, so a table whose rowid cannot be selected cannot be used.
        Statement rowid;
        std::string sql = "SELECT rowid FROM " + quoted(kTableName) + " LIMIT 1";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &rowid.stmt, nullptr) != SQLITE_OK)
            return std::string("the table \"") + kTableName + "\" has no row identity";
    }
    return {};
}

// Shared by every connection in the process and read only when a connection is configured, so a
// change affects later opens only.
int g_busyTimeoutMs = kDefaultBusyTimeoutMs;

// Extended codes make values like SQLITE_READONLY_ROLLBACK visible to failure(); the busy timeout
// makes a locked file wait before failing.
void configure(sqlite3* db)
{
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, g_busyTimeoutMs);
    // A rollback journal with full syncs: a crash in the middle of a save leaves
    // a journal from which the next open restores the last committed state.
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
}

}  // namespace

// Buffer indices match columns(). While pendingNew is true, current still holds the row stood on
// before addNew, but bookmark() hides it.
struct DataControl::Impl {
    sqlite3* db = nullptr;
    std::filesystem::path file;
    std::vector<std::string> buffer;              // one value per column
    std::optional<Bookmark> current;              // stored row we stand on
    bool pendingNew = false;
    std::optional<Bookmark> beforeNew;            // where AddNew left from
    // Each column index is resolved once in bind(), so carriers address the buffer by position.
    std::vector<std::pair<std::size_t, FieldBinding>> bindings;

    ~Impl() { closeDb(); }

    void closeDb()
    {
        if (db)
            sqlite3_close_v2(db);
        db = nullptr;
    }

    // Every file failure ends here, so the DbError carries the path.
    [[noreturn]] void fail(const std::string& what) const
    {
        throw DbError(file, what);
    }

    void requireOpen() const
    {
        if (!db)
            throw DbError("The player database is not open");
    }

    std::size_t requireColumn(std::string_view name) const
    {
        std::size_t i = columnIndex(name);
        if (i == npos)
            throw DbError("The player table has no field \"" + std::string(name) + "\"");
        return i;
    }

    // Reads a stored row into the buffer; false when no row has that bookmark.
    bool load(Bookmark bm)
    {
        // The buffer and current change only once a row is found, so a missing bookmark leaves the
        // control where it was.
        Statement st;
        std::string sql = "SELECT " + allColumnsList() + " FROM " + quoted(kTableName) +
                          " WHERE rowid = ?1";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st.stmt, nullptr) != SQLITE_OK)
            fail(sqliteMessage(db));
        sqlite3_bind_int64(st.stmt, 1, bm);
        int rc = sqlite3_step(st.stmt);
        if (rc == SQLITE_DONE)
            return false;
        if (rc != SQLITE_ROW)
            fail(sqliteMessage(db));
        // A NULL value gives a null text pointer and stays an empty string. The byte count is read
        // after the text, so the whole value is copied.
        buffer.assign(columns().size(), std::string());
        for (std::size_t i = 0; i < columns().size(); ++i) {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, static_cast<int>(i)));
            if (text)
                buffer[i].assign(text, static_cast<std::size_t>(
                                           sqlite3_column_bytes(st.stmt, static_cast<int>(i))));
        }
        current = bm;
        pendingNew = false;
        return true;
    }

    // The first row is the lowest rowid, the same order list() uses.
    std::optional<Bookmark> firstRow() const
    {
        Statement st;
        std::string sql = "SELECT rowid FROM " + quoted(kTableName) + " ORDER BY rowid LIMIT 1";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st.stmt, nullptr) != SQLITE_OK)
            fail(sqliteMessage(db));
        int rc = sqlite3_step(st.stmt);
        if (rc == SQLITE_ROW)
            return sqlite3_column_int64(st.stmt, 0);
        if (rc != SQLITE_DONE)
            fail(sqliteMessage(db));
        return std::nullopt;
    }

    // The buffer keeps one empty string per column, so indexing stays in range even though field()
    // refuses when there is no row.
    void standNowhere()
    {
        current.reset();
        pendingNew = false;
        buffer.assign(columns().size(), std::string());
    }

    // Bindings with an empty write are skipped, making them one-way.
    void showInCarriers() const
    {
        for (const auto& [index, b] : bindings) {
            if (b.write)
                b.write(buffer[index]);
        }
    }

    // Only bound columns are overwritten; unbound columns keep what load, addNew or setField put
    // there.
    void readCarriers()
    {
        for (const auto& [index, b] : bindings) {
            if (b.read)
                buffer[index] = b.read();
        }
    }

    void exec(const char* sql)
    {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sqliteMessage(db));
    }

    void createNew()
    {
        sqlite3* created = nullptr;
        int rc = sqlite3_open_v2(file.c_str(), &created,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            std::string msg = sqliteMessage(created);
            // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed
            // here as well.
            sqlite3_close_v2(created);
            fail("it cannot be created (" + msg + ")");
        }
        db = created;
        configure(db);
        // Another program may be creating the same file at this moment: the
        // write lock waits for it, and "IF NOT EXISTS" keeps what it made. The
        // file is never deleted, whatever happens.
        std::string sql = "BEGIN IMMEDIATE; " + createTableSql() + "; COMMIT;";
        // BEGIN IMMEDIATE takes the write lock before creating, waiting up to the busy timeout; on
        // failure, ROLLBACK ends any transaction the script left open.
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::string msg = sqliteMessage(db);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            closeDb();
            fail("its table cannot be created (" + msg + ")");
        }
        // Checks the table even when another program created it, so a table with other columns is
        // refused.
        const std::string problem = tableProblem(db);
        if (!problem.empty()) {
            closeDb();
            fail(problem);
        }
    }

    void openExisting()
    {
        // Check through a read-only connection first, so an unusable file is
        // never written to.
        sqlite3* ro = nullptr;
        int rc = sqlite3_open_v2(file.c_str(), &ro, SQLITE_OPEN_READONLY, nullptr);
        std::string problem;
        bool needsRecovery = false;
        if (rc != SQLITE_OK) {
            problem = sqliteMessage(ro);
        } else {
            sqlite3_extended_result_codes(ro, 1);
            // A writer holding the file (another program saving) is waited for.
            sqlite3_busy_timeout(ro, g_busyTimeoutMs);
            problem = tableProblem(ro);
            // A journal left by an interrupted save: only a writer can roll it back.
            needsRecovery = !problem.empty() && lastFailure == SQLITE_READONLY_ROLLBACK;
        }
        // The read-only connection is closed in every case before deciding.
        sqlite3_close_v2(ro);
        // Only the interrupted-save case goes on to a writer; any other problem throws with the
        // file untouched.
        if (!problem.empty() && !needsRecovery)
            fail(problem);

        sqlite3* rw = nullptr;
        rc = sqlite3_open_v2(file.c_str(), &rw, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) {
            std::string msg = sqliteMessage(rw);
            sqlite3_close_v2(rw);
            fail(msg);
        }
        db = rw;
        configure(db);
        // The writer's first read rolls the journal back; the file is checked again to confirm the
        // restored state is usable.
        if (needsRecovery) {
            problem = tableProblem(db);
            if (!problem.empty()) {
                closeDb();
                fail(problem);
            }
        }
    }
};

// Negative values clamp to 0; for example, -5 becomes 0, so a locked file fails at once.
void setBusyTimeout(int milliseconds) { g_busyTimeoutMs = milliseconds < 0 ? 0 : milliseconds; }

int busyTimeout() { return g_busyTimeoutMs; }

DataControl::DataControl() : d(std::make_unique<Impl>()) {}
DataControl::~DataControl() = default;

void DataControl::open(const std::filesystem::path& file)
{
    // Closing first means a failed open leaves the control closed rather than still on the old
    // file.
    close();
    d->file = file;
    std::error_code ec;
    // symlink_status counts a dangling link as existing, so it goes to openExisting and fails
    // there instead of creating a file through the link.
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
    // An empty file is a database another program has just made and is still
    // creating the table in: it is completed the same way, never replaced.
    const bool empty = exists && std::filesystem::is_regular_file(file, ec) &&
                       std::filesystem::file_size(file, ec) == 0 && !ec;
    if (exists && !empty)
        d->openExisting();
    else
        d->createNew();
    // Puts the control on the first row and shows it in any carriers already bound.
    moveFirst();
}

void DataControl::close()
{
    d->closeDb();
    d->standNowhere();
    d->beforeNew.reset();
}

bool DataControl::isOpen() const { return d->db != nullptr; }

const std::filesystem::path& DataControl::file() const { return d->file; }

std::vector<ListEntry> DataControl::list(std::string_view field) const
{
    d->requireOpen();
    std::size_t col = d->requireColumn(field);
    Statement st;
    // The canonical name from columns() is used, not the caller's spelling.
    std::string sql = "SELECT rowid, " + quoted(columns()[col].name) + " FROM " +
                      quoted(kTableName) + " ORDER BY rowid";
    if (sqlite3_prepare_v2(d->db, sql.c_str(), -1, &st.stmt, nullptr) != SQLITE_OK)
        d->fail(sqliteMessage(d->db));
    std::vector<ListEntry> out;
    int rc;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        ListEntry e;
        e.bookmark = sqlite3_column_int64(st.stmt, 0);
        if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 1)))
            e.text.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(st.stmt, 1)));
        out.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE)
        d->fail(sqliteMessage(d->db));
    return out;
}

void DataControl::moveFirst()
{
    d->requireOpen();
    // Any pending new row is dropped: load and standNowhere both clear pendingNew.
    d->beforeNew.reset();
    auto first = d->firstRow();
    // load returns false when the row vanished between the two queries.
    if (!first || !d->load(*first))
        d->standNowhere();
    d->showInCarriers();
}

void DataControl::moveTo(Bookmark bookmark)
{
    d->requireOpen();
    // Throws before touching beforeNew, so a failed move keeps a pending new row and its way back.
    if (!d->load(bookmark))
        throw DbError("The player table has no row with bookmark " + std::to_string(bookmark));
    d->beforeNew.reset();
    d->showInCarriers();
}

void DataControl::refresh()
{
    d->requireOpen();
    // On a pending new row, current still names the earlier row, so refresh drops the pending row
    // and reloads that one; a deleted row falls back to moveFirst.
    if (d->current && d->load(*d->current)) {
        d->showInCarriers();
        return;
    }
    moveFirst();
}

bool DataControl::hasCurrent() const { return d->pendingNew || d->current.has_value(); }

bool DataControl::isNewRow() const { return d->pendingNew; }

std::optional<Bookmark> DataControl::bookmark() const
{
    if (d->pendingNew)
        return std::nullopt;
    return d->current;
}

// Reads the buffer only. After close() there is no current row, so it throws.
std::string DataControl::field(std::string_view name) const
{
    std::size_t col = d->requireColumn(name);
    if (!hasCurrent())
        throw DbError("The player table has no current row");
    return d->buffer[col];
}

void DataControl::setField(std::string_view name, std::string value)
{
    std::size_t col = d->requireColumn(name);
    if (!hasCurrent())
        throw DbError("The player table has no current row");
    d->buffer[col] = std::move(value);
}

void DataControl::addNew()
{
    d->requireOpen();
    // beforeNew is captured only on the first addNew, so cancel after repeated addNew calls still
    // returns to the original row.
    if (!d->pendingNew)
        d->beforeNew = d->current;
    d->buffer.clear();
    // For example, "Nom" starts as "", "prof_v2" as "1" and "espace_v2" as "0".
    for (const auto& c : columns())
        d->buffer.emplace_back(c.defaultValue);
    d->pendingNew = true;
    d->showInCarriers();
}

void DataControl::update()
{
    d->requireOpen();
    if (!hasCurrent())
        throw DbError("The player table has no current row to save");
    // Carriers are read before the transaction starts; a bound carrier's text overrides an earlier
    // setField on that field.
    d->readCarriers();

    // Kept outside the try block: if BEGIN fails there is no transaction to roll back.
    d->exec("BEGIN IMMEDIATE");
    Bookmark saved = 0;
    try {
        Statement st;
        std::string sql;
        const std::size_t n = columns().size();
        if (d->pendingNew) {
            // With 46 columns this gives VALUES (?1, ..., ?46); the UPDATE branch instead binds
            // the rowid as ?47.
            sql = "INSERT INTO " + quoted(kTableName) + " (" + allColumnsList() + ") VALUES (";
            for (std::size_t i = 0; i < n; ++i)
                sql += (i ? ", ?" : "?") + std::to_string(i + 1);
            sql += ")";
        } else {
            sql = "UPDATE " + quoted(kTableName) + " SET ";
            for (std::size_t i = 0; i < n; ++i) {
                if (i)
                    sql += ", ";
                sql += quoted(columns()[i].name) + " = ?" + std::to_string(i + 1);
            }
            sql += " WHERE rowid = ?" + std::to_string(n + 1);
        }
        if (sqlite3_prepare_v2(d->db, sql.c_str(), -1, &st.stmt, nullptr) != SQLITE_OK)
            d->fail(sqliteMessage(d->db));
        for (std::size_t i = 0; i < n; ++i) {
            // SQLITE_TRANSIENT makes SQLite copy the bytes; the explicit length keeps the whole
            // string.
            sqlite3_bind_text(st.stmt, static_cast<int>(i + 1), d->buffer[i].data(),
                              static_cast<int>(d->buffer[i].size()), SQLITE_TRANSIENT);
        }
        if (!d->pendingNew)
            sqlite3_bind_int64(st.stmt, static_cast<int>(n + 1), *d->current);
        if (sqlite3_step(st.stmt) != SQLITE_DONE)
            d->fail("the row cannot be saved (" + sqliteMessage(d->db) + ")");
        // No changed row means another program deleted it; the throw rolls the transaction back.
        if (!d->pendingNew && sqlite3_changes(d->db) != 1)
            d->fail("the row to save no longer exists");
        // The insert rowid is read before COMMIT, while it still refers to this statement.
        saved = d->pendingNew ? sqlite3_last_insert_rowid(d->db) : *d->current;
        if (sqlite3_exec(d->db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            d->fail("the save cannot be committed (" + sqliteMessage(d->db) + ")");
    } catch (...) {
        // State is left as before the call, so the same edit can be saved again after the error.
        sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // current and pendingNew change only after a successful commit.
    d->current = saved;
    d->pendingNew = false;
    d->beforeNew.reset();
}

void DataControl::cancelUpdate()
{
    d->requireOpen();
    // A pending row goes back to where addNew left from; otherwise the stored row is reloaded,
    // dropping edits. With neither, or when the row is gone, it goes to the first row.
    std::optional<Bookmark> back = d->pendingNew ? d->beforeNew : d->current;
    d->beforeNew.reset();
    if (back && d->load(*back)) {
        d->showInCarriers();
        return;
    }
    moveFirst();
}

// A new binding is not filled now; it is written at the next move, addNew, cancel or refresh.
void DataControl::bind(FieldBinding binding)
{
    std::size_t col = d->requireColumn(binding.field);
    d->bindings.emplace_back(col, std::move(binding));
}

void DataControl::clearBindings() { d->bindings.clear(); }

}  // namespace cad::db
