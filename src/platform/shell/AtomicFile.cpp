/*
 * Replaces a file by writing its parts to a hidden temporary file made with mkstemp in the
 * target's folder, giving it the target's permission bits, flushing it with fsync and renaming it
 * over the target. Once the temporary file exists, each failure closes and unlinks it and keeps
 * the errno of the step that failed for the message. A process-wide hook, empty unless set, runs
 * between the flush and the rename. After the rename the folder is fsynced too, but the result
 * does not depend on that step.
 */
#include "shell/AtomicFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cad::shell {

namespace {

bool fail(std::string* error, const std::string& what)
{
    if (error)
        *error = what + ": " + std::strerror(errno);
    return false;
}

// Loops because write may take fewer bytes than asked, and each pass drops only the bytes written.
// EINTR repeats the same slice; any other error returns false with errno left from write.
bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Permissions for the new file: the replaced file's, or those a plain create would give.
mode_t newFileMode(const std::filesystem::path& path)
{
    struct stat st {};
    // Only the low twelve mode bits are kept: the permissions plus setuid, setgid and sticky. stat
    // follows a symlink, so a linked target gives the bits of the file it points to.
    if (::stat(path.c_str(), &st) == 0)
        return st.st_mode & 07777;
    // umask can only be read by setting it, so it is set to 0 and restored at once. With a mask of
    // 022 the result is 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

BeforeReplaceHook& beforeReplace()
{
    static BeforeReplaceHook hook;
    return hook;
}

} // namespace

void setBeforeReplaceHook(BeforeReplaceHook hook) { beforeReplace() = std::move(hook); }

bool writeFileAtomically(const std::filesystem::path& path, std::initializer_list<std::string_view> parts,
                         std::string* error)
{
    // A bare file name has no parent path, so the current folder is used. Keeping the temporary
    // file in the target's folder keeps the rename within one file system.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    // For a target named scores.txt this gives ./.scores.txt.XXXXXX. mkstemp replaces the six X in
    // this buffer, so tmp must be mutable, and afterwards it holds the real name.
    std::string tmp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return fail(error, "cannot create a temporary file beside " + path.string());
    // Saves errno across close and unlink, so the message names the error of the step that failed
    // and not one from the cleanup.
    const auto discard = [&](const std::string& what) {
        const int saved = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = saved;
        return fail(error, what);
    };
    if (::fchmod(fd, newFileMode(path)) != 0)
        return discard("cannot set the permissions of " + tmp);
    for (std::string_view part : parts)
        if (!writeAll(fd, part))
            return discard("cannot write " + tmp);
    if (::fsync(fd) != 0)
        return discard("cannot flush " + tmp);
    // close has its own branch because the descriptor is already closed here, and calling discard
    // would close it a second time.
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return fail(error, "cannot write " + tmp);
    }
    // The hook sees the finished temporary file and the untouched target, so a test that stops
    // here can check that the old content is still whole.
    if (beforeReplace())
        beforeReplace()(tmp, path);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return fail(error, "cannot replace " + path.string());
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // If the folder cannot be opened, the write still counts as done, because the new content is
    // already in place.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace cad::shell
