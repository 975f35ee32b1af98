/*
 * Opens resource modules and finds resources in them. Module::open maps a file read-only, locates
 * and parses its archive, and builds an index from match keys to entries. ResName::key turns a
 * caller's number or text into the archive key that lookup and find use. A mutex-guarded table
 * hands out positive handles for loaded modules and keeps each one alive through a shared_ptr.
 * ownModule opens the running executable once, and find and loadOwnResource go through it.
 */
#include "res/Resources.h"

#include <cerrno>
#include <cctype>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "forms/Runtime.h"

namespace cad::res {

namespace {

// This cap sits far above 32 bits, so a clamped value still counts as out of range in key().
constexpr int64_t kBeyond32Bits = int64_t{1} << 40;

// The value of a text that reads as a decimal number, or std::nullopt.
std::optional<int64_t> parseNumber(const std::string& text)
{
    // Blanks and tabs are skipped at both ends before the optional sign; "  -12\t" gives -12.
    std::size_t i = 0, end = text.size();
    while (i < end && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // A text that is only a sign, or only blanks, is no number.
    if (i == end)
        return std::nullopt;
    int64_t value = 0;
    for (; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Clamping keeps value * 10 from overflowing int64 on long digit strings.
        if (value > kBeyond32Bits)
            value = kBeyond32Bits;  // keeps reading the text; the value is out of range anyway
    }
    return negative ? -value : value;
}

std::string indexKey(const format::Key& type, const format::Key& name)
{
    // Joining both match keys lets a single map lookup match type and name together.
    return type.matchKey() + '\x01' + name.matchKey();
}

}  // namespace

std::optional<int64_t> ResName::numberValue() const
{
    if (isNumber_)
        return number_;
    return parseNumber(text_);
}

std::string ResName::display() const
{
    return isNumber_ ? std::to_string(number_) : text_;
}

std::optional<format::Key> ResName::key() const
{
    if (const auto number = numberValue()) {
        // Numbers outside 32 bits raise Overflow rather than reporting not found.
        if (*number < INT32_MIN || *number > INT32_MAX)
            throw forms::RuntimeError(6, QStringLiteral("Overflow"));
        // 0, negative numbers and 65536..INT32_MAX give no key, so lookup reports not found.
        if (*number < 1 || *number > format::kMaxId)
            return std::nullopt;
        return format::Key::ofId(static_cast<uint16_t>(*number));
    }
    // An empty text names nothing.
    if (text_.empty())
        return std::nullopt;
    return format::Key::ofText(text_);
}

// --- Module ---------------------------------------------------------------

std::shared_ptr<Module> Module::empty()
{
    return std::shared_ptr<Module>(new Module);
}

std::shared_ptr<Module> Module::open(const QString& path, int& error)
{
    // An empty encoded path is reported as a missing file.
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty()) {
        error = ENOENT;
        return nullptr;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errno;
        ::close(fd);
        return nullptr;
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = EISDIR;
        return nullptr;
    }
    // Sockets, devices and empty files cannot be mapped as archives.
    if (!S_ISREG(st.st_mode) || st.st_size <= 0) {
        ::close(fd);
        error = kErrNoArchive;
        return nullptr;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // errno is saved before close, which may overwrite it.
    const int mapError = errno;
    ::close(fd);
    if (map == MAP_FAILED) {
        error = mapError;
        return nullptr;
    }
    // The module owns the mapping from here on, so every later failure path unmaps through its
    // destructor.
    std::shared_ptr<Module> module(new Module);
    module->map_ = map;
    module->mapSize_ = size;

    const auto* bytes = static_cast<const uint8_t*>(map);
    const auto span = format::locateArchive(bytes, size);
    std::optional<std::vector<format::Entry>> table;
    if (span)
        table = format::parseTable(bytes + span->offset, span->size);
    if (!table) {
        error = kErrNoArchive;
        return nullptr;  // the destructor unmaps
    }
    module->archive_ = bytes + span->offset;
    module->archiveSize_ = span->size;
    module->entries_ = std::move(*table);
    // Reading the table touched file pages; the entries are now copied into entries_, so those
    // pages can be dropped.
    module->letGoOf();

    for (std::size_t i = 0; i < module->entries_.size(); ++i) {
        const auto& e = module->entries_[i];
        module->index_.emplace(indexKey(e.type, e.name), i);  // the first of equal keys wins
    }
    return module;
}

Module::~Module()
{
    if (map_ != nullptr)
        ::munmap(map_, mapSize_);
}

Lookup Module::lookup(const ResName& type, const ResName& name) const
{
    Lookup result;
    const auto typeKey = type.key();
    const auto nameKey = name.key();
    // NotFound with kErrNotFound is the default result for both early returns.
    result.error = kErrNotFound;
    if (!typeKey || !nameKey)
        return result;
    const auto it = index_.find(indexKey(*typeKey, *nameKey));
    if (it == index_.end())
        return result;
    const format::Entry& e = entries_[it->second];
    // Written as a subtraction so offset + size cannot overflow; for example, with archiveSize
    // 100, offset 90 and size 20, 20 > 10 gives CannotLoad.
    if (e.offset > archiveSize_ || e.size > archiveSize_ - e.offset) {
        result.status = LookupStatus::CannotLoad;
        result.error = kErrDamaged;
        return result;
    }
    result.status = LookupStatus::Found;
    result.error = 0;
    // The pointer points into the mapping and holds only while this module stays mapped.
    result.data = archive_ + e.offset;
    result.size = static_cast<std::size_t>(e.size);
    return result;
}

std::optional<QByteArray> Module::find(const ResName& type, const ResName& name) const
{
    const Lookup found = lookup(type, name);
    if (found.status != LookupStatus::Found)
        return std::nullopt;
    QByteArray copy(reinterpret_cast<const char*>(found.data), static_cast<qsizetype>(found.size));
    // The bytes are copied first because dropping the pages invalidates nothing: later reads fetch
    // them from the file again.
    letGoOf();
    return copy;
}

void Module::letGoOf() const
{
    // The file's pages that were read stay with the process as long as they are
    // mapped, and the system may have mapped a large block of the file around
    // each byte read. Once what was read is copied out they are given back; a
    // later lookup reads them from the file again.
    if (map_ != nullptr)
        ::madvise(map_, mapSize_, MADV_DONTNEED);
}

// --- Handles ----------------------------------------------------------------

namespace {

struct HandleTable {
    std::mutex mutex;
    // Handle numbers start at 1, since 0 means no module.
    int32_t next = 1;
    std::map<int32_t, std::shared_ptr<const Module>> open;
};

HandleTable& handles()
{
    static HandleTable table;
    return table;
}

}  // namespace

int32_t loadModule(const QString& path, int* lastError)
{
    int error = 0;
    std::shared_ptr<const Module> module = Module::open(path, error);
    if (!module) {
        if (lastError)
            *lastError = error;
        return 0;
    }
    HandleTable& table = handles();
    std::lock_guard lock(table.mutex);
    int32_t handle = table.next;
    // Skips handles still in use and never hands out 0 or a negative handle.
    while (handle <= 0 || table.open.count(handle))
        handle = handle <= 0 ? 1 : handle + 1;
    // After INT32_MAX the counter restarts at 1.
    table.next = handle == INT32_MAX ? 1 : handle + 1;
    table.open.emplace(handle, std::move(module));
    if (lastError)
        *lastError = 0;
    return handle;
}

bool freeModule(int32_t handle)
{
    HandleTable& table = handles();
    // Declared before the lock, so it is destroyed after the lock is released and the unmap
    // happens outside the mutex.
    std::shared_ptr<const Module> closing;  // unmapped outside the lock
    std::lock_guard lock(table.mutex);
    const auto it = table.open.find(handle);
    if (it == table.open.end())
        return false;
    closing = std::move(it->second);
    table.open.erase(it);
    return true;
}

std::shared_ptr<const Module> moduleFromHandle(int32_t handle)
{
    HandleTable& table = handles();
    std::lock_guard lock(table.mutex);
    const auto it = table.open.find(handle);
    // The returned copy keeps the module mapped even if freeModule runs while a caller still holds
    // it.
    return it == table.open.end() ? nullptr : it->second;
}

std::size_t openModuleCount()
{
    HandleTable& table = handles();
    std::lock_guard lock(table.mutex);
    return table.open.size();
}

// --- The running program's own resources -------------------------------------

const Module& ownModule()
{
    // Static initialization runs once, even when several threads call at the same time;
    // /proc/self/exe is the running executable on Linux.
    static const std::shared_ptr<Module> own = [] {
        int error = 0;
        std::shared_ptr<Module> module = Module::open(QStringLiteral("/proc/self/exe"), error);
        // When no archive is found, an empty module makes every lookup report not found instead of
        // failing.
        return module ? module : Module::empty();
    }();
    return *own;
}

std::optional<QByteArray> find(const ResName& type, const ResName& name)
{
    return ownModule().find(type, name);
}

QByteArray loadOwnResource(const ResName& type, const ResName& name)
{
    if (auto bytes = find(type, name))
        return std::move(*bytes);
    // The message shows the name as the caller gave it, for example "105" or "espace1680".
    throw forms::RuntimeError(326, QString::fromStdString("Resource with identifier '" + name.display()
                                                          + "' not found"));
}

}  // namespace cad::res
