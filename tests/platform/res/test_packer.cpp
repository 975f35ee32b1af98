// The build-time packer: what it packs from a resource folder, what it
// refuses, and appending an archive to an executable.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "res/Resources.h"
#include "ResTestSupport.h"

using namespace cad::res;
using namespace cad::res::test;

namespace {

// Returns -1 if the packer runs longer than 60 seconds or does not exit normally, otherwise its
// exit code.
int runPacker(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(CAD_RESPACK), args);
    if (!p.waitForFinished(60000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

int pack(const QString& out, const QString& root)
{
    // Arguments go in this order: the command, the output file, the root folder, then the type
    // folders to pack.
    return runPacker({"pack", out, root, "FOND", "IMAGES", "DMSEG"});
}

std::shared_ptr<Module> openOk(const QString& path)
{
    int error = -1;
    auto m = Module::open(path, error);
    EXPECT_TRUE(m) << path.toStdString() << " error " << error;
    return m;
}

// Four entries are expected, two under FOND and two under IMAGES. Hidden files, files in
// sub-folders and folders not named on the command line are skipped.
TEST(Packer, PacksEachTypeFolderByFileNameAndSkipsTheRest)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path() + "/resources";
    // Zero and 0xFF bytes check that file contents are packed byte for byte.
    const QByteArray binary("\x00\x01\xff\x00zz", 6);
    writeBytes(root + "/FOND/Espace.png", "espace-bytes");
    writeBytes(root + "/FOND/cowboy1680.jpg", binary);
    writeBytes(root + "/IMAGES/101.gif", "gif-101");
    writeBytes(root + "/IMAGES/660.gif", "gif-660");
    writeBytes(root + "/IMAGES/.hidden.gif", "hidden");
    writeBytes(root + "/IMAGES/sub/102.gif", "in a sub-folder");
    writeBytes(root + "/OTHER/x.png", "not a packed type");
    // DMSEG is missing: it counts as empty.

    const QString out = dir.path() + "/out.res";
    ASSERT_EQ(pack(out, root), 0);
    const auto m = openOk(out);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->entries().size(), 4u);
    EXPECT_EQ(m->find("fond", "ESPACE"), QByteArray("espace-bytes"));
    EXPECT_EQ(m->find("FOND", "Cowboy1680"), binary);
    EXPECT_EQ(m->find("images", 101), QByteArray("gif-101"));
    EXPECT_EQ(m->find("images", "660"), QByteArray("gif-660"));
    EXPECT_FALSE(m->find("images", ".hidden").has_value());
    EXPECT_FALSE(m->find("images", 102).has_value());
    EXPECT_FALSE(m->find("other", "x").has_value());
    // Names are stored as given.
    bool sawEspace = false;
    for (const auto& e : m->entries())
        sawEspace = sawEspace || e.name.text == "Espace";
    EXPECT_TRUE(sawEspace);
}

TEST(Packer, NoFoldersGiveAnEmptyArchive)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.path() + "/out.res";
    // A root folder that does not exist is packed as an empty archive, not refused.
    ASSERT_EQ(pack(out, dir.path() + "/nothing-here"), 0);
    const auto m = openOk(out);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->entries().empty());
}

struct Refusal {
    const char* what;
    QStringList files;
};

TEST(Packer, RefusesNamesThatCannotBeResourcesAndWritesNothing)
{
    // Each case gets its own temporary folder, and a refusal must leave no output file behind.
    const Refusal cases[] = {
        {"names equal without regard to case", {"IMAGES/Espace.png", "IMAGES/ESPACE.gif"}},
        {"one number twice", {"IMAGES/105.png", "IMAGES/105.gif"}},
        {"one number written two ways", {"IMAGES/105.png", "IMAGES/0105.png"}},
        {"number zero", {"IMAGES/0.png"}},
        {"number past 65535", {"IMAGES/65536.png"}},
    };
    for (const Refusal& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const QString& f : c.files)
            writeBytes(dir.path() + "/" + f, "x");
        const QString out = dir.path() + "/out.res";
        EXPECT_NE(pack(out, dir.path()), 0) << c.what;
        EXPECT_FALSE(QFile::exists(out)) << c.what;
    }
    // One call gives too few arguments; the other names the same type twice, in different case.
    EXPECT_NE(runPacker({"pack"}), 0);
    EXPECT_NE(runPacker({"pack", "x.res", "root", "FOND", "fond"}), 0);
}

TEST(Packer, AppendsToAnExecutableOnceAndReplacesAnOldArchive)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root1 = dir.path() + "/r1", root2 = dir.path() + "/r2";
    writeBytes(root1 + "/IMAGES/105.gif", "first");
    writeBytes(root2 + "/IMAGES/105.gif", "second, longer");
    writeBytes(root2 + "/DMSEG/prof_vrai.wav", "RIFF");
    const QString a1 = dir.path() + "/a1.res", a2 = dir.path() + "/a2.res";
    ASSERT_EQ(pack(a1, root1), 0);
    ASSERT_EQ(pack(a2, root2), 0);

    const QString program = dir.path() + "/program";
    // A fake program of 4 + 5000 = 5004 bytes with no archive yet.
    const QByteArray code = QByteArray("\x7f" "ELF", 4) + QByteArray(5000, '\x90');
    writeBytes(program, code);
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);

    ASSERT_EQ(runPacker({"append", a1, program}), 0);
    const QByteArray once = readBytes(program);
    // The first append adds the archive bytes exactly as packed, after the unchanged program
    // bytes.
    EXPECT_EQ(once.size(), code.size() + readBytes(a1).size());
    EXPECT_TRUE(once.startsWith(code));
    EXPECT_EQ(openOk(program)->find("images", 105), QByteArray("first"));

    ASSERT_EQ(runPacker({"append", a1, program}), 0);
    EXPECT_EQ(readBytes(program), once);  // appending again changes nothing

    // A different archive replaces the one already appended instead of being stacked after it, so
    // the file is the program bytes plus a2 only.
    ASSERT_EQ(runPacker({"append", a2, program}), 0);
    const QByteArray replaced = readBytes(program);
    EXPECT_EQ(replaced, code + readBytes(a2));
    const auto m = openOk(program);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->find("images", 105), QByteArray("second, longer"));
    EXPECT_EQ(m->entries().size(), 2u);
    // Rewriting the program must keep its executable permission.
    EXPECT_TRUE(QFile::permissions(program) & QFile::ExeOwner);

    // Something that is not a packed archive is never appended.
    writeBytes(dir.path() + "/junk", "junk");
    // Input that is not a packed archive is refused and the program file is left untouched.
    EXPECT_NE(runPacker({"append", dir.path() + "/junk", program}), 0);
    EXPECT_EQ(readBytes(program), replaced);
}

}  // namespace
