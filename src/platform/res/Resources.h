// Resource modules: files that carry a resource archive (see ArchiveFormat.h),
// opened by name or, for the running program, from its own executable.
// Resources are found by type and name or number, without regard to case.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

#include "res/ArchiveFormat.h"

namespace cad::res {

// Error codes reported as "last error" in the loaders' messages: the
// platform's errno values, or these for the archive's own conditions.
inline constexpr int kErrNoArchive = 8;      // ENOEXEC: the file holds no resource archive
inline constexpr int kErrNotFound = 2;       // ENOENT: no resource of that type and name
inline constexpr int kErrBadHandle = 9;      // EBADF: no module open under that handle
inline constexpr int kErrDamaged = 5;        // EIO: the resource's bytes lie outside the archive

// A resource type or name as a caller gives it: a number or a text. A number,
// or a text that reads as a decimal number (blanks around it and a sign
// allowed), stands for an integer id; any other text is a name.
class ResName {
public:
    template <std::integral T>
    ResName(T number) : isNumber_(true), number_(static_cast<int64_t>(number)) {}
    ResName(const char* text) : text_(text ? text : "") {}
    ResName(std::string text) : text_(std::move(text)) {}
    ResName(const QString& text) : text_(text.toStdString()) {}

    // The integer id when the value is a number or numeric text (possibly
    // outside 32 bits: a text is read in full); std::nullopt for a name.
    std::optional<int64_t> numberValue() const;
    // The value as the caller gave it, for messages.
    std::string display() const;
    // The key this value looks up. Raises RuntimeError 6 "Overflow" when a number
    // does not fit in 32 bits. Numbers outside 1..65535 give std::nullopt:
    // such an id never names a resource.
    std::optional<format::Key> key() const;

private:
    bool isNumber_ = false;
    int64_t number_ = 0;
    std::string text_;
};

enum class LookupStatus { Found, NotFound, CannotLoad };

struct Lookup {
    LookupStatus status = LookupStatus::NotFound;
    const uint8_t* data = nullptr;  // valid while the module is open
    std::size_t size = 0;
    int error = 0;  // last error code when not found or not loadable
};

// An opened module file: the file is memory-mapped read-only; nothing of it
// runs. Moves and copies are not allowed; share it through std::shared_ptr.
class Module {
public:
    // Opens a file and finds its archive. On failure returns null and sets
    // error to the platform's code (kErrNoArchive when the file holds none).
    static std::shared_ptr<Module> open(const QString& path, int& error);
    // A module with no file and no resources.
    static std::shared_ptr<Module> empty();
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    Lookup lookup(const ResName& type, const ResName& name) const;
    // A copy of the resource's bytes; std::nullopt when missing or damaged.
    std::optional<QByteArray> find(const ResName& type, const ResName& name) const;
    // Gives back the file's pages read so far, once what was read is copied.
    void letGoOf() const;
    const std::vector<format::Entry>& entries() const { return entries_; }

private:
    Module() = default;

    void* map_ = nullptr;
    std::size_t mapSize_ = 0;
    const uint8_t* archive_ = nullptr;
    std::size_t archiveSize_ = 0;
    std::vector<format::Entry> entries_;
    std::map<std::string, std::size_t> index_;  // type and name match keys -> entry
};

// Module handles, as the picture loader keeps them: a handle is a positive
// number, 0 meaning none. loadModule returns 0 and sets lastError on failure.
int32_t loadModule(const QString& path, int* lastError);
// Closes a module opened by loadModule; false for 0 or an unknown handle.
bool freeModule(int32_t handle);
// The module under a handle; null for 0 or an unknown handle.
std::shared_ptr<const Module> moduleFromHandle(int32_t handle);
// How many modules opened by loadModule are still open.
std::size_t openModuleCount();

// The running program's own resources: the archive at the end of its own
// executable, opened once on first use and kept. Empty when the executable
// carries none.
const Module& ownModule();
// A copy of one of the running program's own resources.
std::optional<QByteArray> find(const ResName& type, const ResName& name);
// The same, for callers that treat a missing resource as a run-time error:
// raises RuntimeError 326 "Resource with identifier '<name>' not found".
QByteArray loadOwnResource(const ResName& type, const ResName& name);

}  // namespace cad::res
