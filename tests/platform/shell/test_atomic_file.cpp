// Writing a file whole: the new bytes replace the old ones in one step, the
// file keeps its permissions, and a failed write leaves the old file and no
// stray temporary file behind.
#include "shell/AtomicFile.h"

#include "FileBytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

using cad::shell::writeFileAtomically;
using cad::testing::readBytes;
using cad::testing::writeBytes;
namespace fs = std::filesystem;

namespace {

// Lists every entry in the folder, so a temporary file left next to the target shows up as an
// extra name.
std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

mode_t modeOf(const fs::path& p)
{
    struct stat st {};
    stat(p.c_str(), &st);
    // Keeps the permission bits, setuid, setgid and sticky included, and drops the file-type bits.
    return st.st_mode & 07777;
}

mode_t plainCreateMode()
{
    // umask can only be read by setting it: setting 0 returns the current mask, which the next
    // line puts back.
    const mode_t mask = umask(0);
    umask(mask);
    // Mode a plain new file gets; a mask of 022, for example, gives 0644.
    return 0666 & ~mask;
}

} // namespace

TEST(AtomicFile, WritesTheWholeContentAndKeepsTheReplacedFilesPermissions)
{
    struct Case {
        const char* what;
        const char* old;  // nullptr: no file before
        mode_t oldMode;
        std::vector<std::string> parts;
        std::string expected;
    };
    // Each case runs in a fresh temporary folder; oldMode is applied only when an old file exists.
    const Case cases[] = {
        {"new file", nullptr, 0, {"2\r\n"}, "2\r\n"},
        {"replaces a longer file", "a much longer old content", 0640, {"new"}, "new"},
        {"keeps an executable's mode", "old program", 0755, {"program", std::string("\0\1", 2), "archive"},
         std::string("program\0\1archive", 16)},
        {"empty content", "old", 0600, {""}, ""},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        const fs::path file = folder / "target.bin";
        if (c.old) {
            writeBytes(file, c.old);
            fs::permissions(file, fs::perms(c.oldMode));
        }
        std::string error;
        bool ok = false;
        // One part goes to the single-buffer overload; three parts go to the list overload, which
        // writes them one after another, the embedded zero byte included.
        if (c.parts.size() == 1)
            ok = writeFileAtomically(file, c.parts[0], &error);
        else
            ok = writeFileAtomically(file, {c.parts[0], c.parts[1], c.parts[2]}, &error);
        ASSERT_TRUE(ok) << c.what << ": " << error;
        EXPECT_EQ(readBytes(file), c.expected) << c.what;
        // A replaced file keeps its old mode, and a new file gets what a plain create would give
        // it.
        EXPECT_EQ(modeOf(file), c.old ? c.oldMode : plainCreateMode()) << c.what;
        EXPECT_EQ(namesIn(folder), std::set<std::string>{"target.bin"}) << c.what << ": a temporary file stayed";
    }
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();

    // A folder in the target's place cannot be replaced by a file.
    const fs::path taken = folder / "taken";
    fs::create_directory(taken);
    writeBytes(taken / "inside", "kept");
    std::string error;
    // A folder cannot be replaced by a file; the error text must name the target path.
    EXPECT_FALSE(writeFileAtomically(taken, "new", &error));
    EXPECT_NE(error.find(taken.string()), std::string::npos) << error;
    EXPECT_EQ(readBytes(taken / "inside"), "kept");
    // The folder, its contents and the parent's listing are unchanged, with no temporary file left
    // behind.
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"taken"});

    // A missing folder: nothing is created.
    error.clear();
    EXPECT_FALSE(writeFileAtomically(folder / "missing" / "file", "new", &error));
    EXPECT_FALSE(error.empty());
    // The missing parent folder is not created along the way.
    EXPECT_FALSE(fs::exists(folder / "missing"));
}
