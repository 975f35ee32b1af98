// Module files opened by name, module handles, lookups by type and name or
// number, and the running program's own resources (this test program carries
// the fixture archive).
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "res/ArchiveFormat.h"
#include "res/Resources.h"
#include "forms/Runtime.h"
#include "ResTestSupport.h"

using namespace cad::res;
using namespace cad::res::test;

namespace {

// Both paths come from preprocessor definitions: the packed fixture archive and the folder of
// source files it was packed from.
const QString kFixtureArchive = QStringLiteral(CAD_FIXTURE_ARCHIVE);
const QString kFixtureRoot = QStringLiteral(CAD_FIXTURE_ROOT);

std::shared_ptr<Module> openFixture()
{
    // Starting at -1 shows in a failure message whether open set the code at all.
    int error = -1;
    auto module = Module::open(kFixtureArchive, error);
    EXPECT_TRUE(module) << "error " << error;
    return module;
}

// --- Opening ------------------------------------------------------------------

struct OpenFailure {
    // Label for the case; make turns the temporary folder into the path to open, creating files
    // there when the case needs them; error is the code open must report.
    const char* what;
    QString (*make)(const QString& dir);
    int error;
};

// Paths that do not exist give ENOENT, a folder gives EISDIR, and files that can be read but hold
// no archive give kErrNoArchive.
const OpenFailure kOpenFailures[] = {
    {"missing file", [](const QString& d) { return d + "/absent"; }, ENOENT},
    {"missing folder", [](const QString& d) { return d + "/no/such/file"; }, ENOENT},
    {"empty name", [](const QString&) { return QString(); }, ENOENT},
    {"a folder", [](const QString& d) { return d; }, EISDIR},
    {"empty file", [](const QString& d) {
         writeBytes(d + "/empty", {});
         return d + "/empty";
     }, kErrNoArchive},
    {"text file", [](const QString& d) {
         writeBytes(d + "/notes.txt", "nothing to see here, just some words in a file\n");
         return d + "/notes.txt";
     }, kErrNoArchive},
    {"trailer without archive", [](const QString& d) {
         // 64 filler bytes plus the 16 trailer bytes make an 80-byte file. A 40-byte archive would
         // then start at 80 - 16 - 40 = 24, where there are only 'x' bytes, so the size fits but
         // no archive is there.
         const auto t = format::buildTrailer(40);
         writeBytes(d + "/fake", QByteArray(64, 'x') + QByteArray(reinterpret_cast<const char*>(t.data()), 16));
         return d + "/fake";
     }, kErrNoArchive},
};

TEST(ModuleOpen, FailsWithThePlatformsCode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const OpenFailure& c : kOpenFailures) {
        int error = 0;
        const QString path = c.make(dir.path());
        EXPECT_EQ(Module::open(path, error), nullptr) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        int handleError = 0;
        // The handle form gives 0 on failure and must set the same error code as Module::open.
        EXPECT_EQ(loadModule(path, &handleError), 0) << c.what;
        EXPECT_EQ(handleError, c.error) << c.what;
    }
}

// --- Lookups -----------------------------------------------------------------

struct LookupCase {
    // ResName is built here from text and from numbers of several integer types, so each row also
    // checks one way of naming a resource.
    ResName type;
    ResName name;
    const char* file;  // fixture file that must come back, or nullptr: not found
};

// Text matches without regard to case. For number names, " 105 ", "+105", "0105", 105 as int,
// int64_t and uint16_t all find resource 105. The rows with nullptr must come back NotFound.
const LookupCase kLookups[] = {
    {"fond", "ESPACE1680", "FOND/espace1680.png"},
    {"FOND", "espace1680", "FOND/espace1680.png"},
    {"Fond", "EsPaCe1680", "FOND/espace1680.png"},
    {"fond", "jaune", "FOND/Jaune.jpg"},
    {"fond", "JAUNE", "FOND/Jaune.jpg"},
    {"images", 105, "IMAGES/105.gif"},
    {"images", "105", "IMAGES/105.gif"},
    {"IMAGES", " 105 ", "IMAGES/105.gif"},
    {"images", "+105", "IMAGES/105.gif"},
    {"images", "0105", "IMAGES/105.gif"},
    {"images", int64_t{100}, "IMAGES/100.jpg"},
    {"images", uint16_t{100}, "IMAGES/100.jpg"},
    {"dmseg", "prof_vrai", "DMSEG/PROF_VRAI.wav"},
    {"DMSEG", "PROF_VRAI", "DMSEG/PROF_VRAI.wav"},
    {"images", 106, nullptr},
    {"images", "106", nullptr},
    {"images", "105a", nullptr},
    {"fond", "105", nullptr},          // right number, wrong type
    {"fond", "espace", nullptr},       // a prefix is not the name
    {"fond", "espace1680.png", nullptr},
    {"images", 0, nullptr},
    {"images", -105, nullptr},
    {"images", 65641, nullptr},         // 105 + 65536: ids are not cut to 16 bits
    {"images", "", nullptr},
    {"", "105", nullptr},
    {"nothing", "espace1680", nullptr},
};

TEST(ModuleLookup, FindsByTypeAndNameOrNumberWithoutRegardToCase)
{
    const auto module = openFixture();
    ASSERT_TRUE(module);
    for (const LookupCase& c : kLookups) {
        const std::string label = c.type.display() + " / " + c.name.display();
        // lookup hands back a pointer and size into the module's data, while find returns an owned
        // copy; the loop checks that both agree with the fixture file.
        const Lookup found = module->lookup(c.type, c.name);
        const std::optional<QByteArray> copy = module->find(c.type, c.name);
        if (c.file == nullptr) {
            EXPECT_EQ(found.status, LookupStatus::NotFound) << label;
            EXPECT_EQ(found.error, kErrNotFound) << label;
            EXPECT_FALSE(copy.has_value()) << label;
            continue;
        }
        const QByteArray expected = readBytes(kFixtureRoot + "/" + c.file);
        ASSERT_EQ(found.status, LookupStatus::Found) << label;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(found.data), qsizetype(found.size)), expected)
            << label;
        ASSERT_TRUE(copy.has_value()) << label;
        EXPECT_EQ(*copy, expected) << label;
    }
}

// A number outside the 32-bit range throws RuntimeError 6 "Overflow" instead of giving NotFound.
// 65641 in kLookups fits in 32 bits, so it is merely not found.
TEST(ModuleLookup, NumbersBeyond32BitsAreAnOverflow)
{
    const auto module = openFixture();
    ASSERT_TRUE(module);
    for (const ResName& id : {ResName(int64_t{5000000000}), ResName("99999999999"),
                              ResName(int64_t{-3000000000})}) {
        try {
            module->lookup("images", id);
            ADD_FAILURE() << id.display() << " was accepted";
        } catch (const cad::forms::RuntimeError& e) {
            EXPECT_EQ(e.number(), 6) << id.display();
            EXPECT_EQ(e.description().toStdString(), "Overflow");
        }
    }
}

TEST(ModuleLookup, DataOutsideTheArchiveCannotBeLoaded)
{
    // One good resource and one whose size runs past the end of the archive.
    std::vector<format::Input> inputs;
    inputs.push_back({format::Key::ofText("FOND"), format::Key::ofText("bon"), {1, 2, 3}});
    inputs.push_back({format::Key::ofText("FOND"), format::Key::ofText("abime"), {4, 5, 6}});
    auto archive = format::buildArchive(inputs);
    const auto entries = format::parseTable(archive.data(), archive.size());
    ASSERT_TRUE(entries && entries->size() == 2);
    // The second entry's size field is the last 8 bytes of the table.
    const std::size_t tableEnd = format::kHeaderSize + (archive.size() - format::kHeaderSize - 6);
    // Assuming the low-byte-first layout that putU32 writes, the size 3 (03 00 ...) becomes FF FF
    // 00 ..., which is 65535, far past the end of the archive.
    archive[tableEnd - 8] = 0xFF;
    archive[tableEnd - 7] = 0xFF;
    const auto trailer = format::buildTrailer(archive.size());
    archive.insert(archive.end(), trailer.begin(), trailer.end());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/damaged";
    writeBytes(path, QByteArray(reinterpret_cast<const char*>(archive.data()), qsizetype(archive.size())));
    int error = 0;
    // Opening still succeeds. The bad range shows only when that entry is looked up, and the other
    // entry stays readable.
    const auto module = Module::open(path, error);
    ASSERT_TRUE(module) << error;
    EXPECT_EQ(module->lookup("fond", "bon").status, LookupStatus::Found);
    const Lookup bad = module->lookup("fond", "ABIME");
    EXPECT_EQ(bad.status, LookupStatus::CannotLoad);
    EXPECT_EQ(bad.error, kErrDamaged);
    EXPECT_FALSE(module->find("fond", "abime").has_value());
}

// --- Handles -------------------------------------------------------------------

TEST(ModuleHandles, OpenFreeAndLookUpByHandle)
{
    // Counting from the number already open keeps the check true whatever other tests left open.
    const std::size_t before = openModuleCount();
    int error = -1;
    const int32_t a = loadModule(kFixtureArchive, &error);
    // Loading one file twice gives two distinct handles, and each one must be freed on its own.
    const int32_t b = loadModule(kFixtureArchive, &error);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(openModuleCount(), before + 2);
    ASSERT_TRUE(moduleFromHandle(a));
    EXPECT_TRUE(moduleFromHandle(a)->find("images", 105).has_value());

    EXPECT_TRUE(freeModule(a));
    EXPECT_EQ(moduleFromHandle(a), nullptr);
    EXPECT_FALSE(freeModule(a));  // twice is harmless
    EXPECT_TRUE(moduleFromHandle(b));  // the other stays open
    EXPECT_TRUE(freeModule(b));
    // Handle 0 is the failure value of loadModule, so it never names a module.
    EXPECT_FALSE(freeModule(0));
    EXPECT_EQ(moduleFromHandle(0), nullptr);
    EXPECT_EQ(openModuleCount(), before);
}

TEST(ModuleHandles, AModuleInUseOutlivesItsHandle)
{
    const int32_t h = loadModule(kFixtureArchive, nullptr);
    ASSERT_GT(h, 0);
    // The pointer taken before freeing keeps the module usable afterwards; freeing only ends the
    // handle.
    const auto module = moduleFromHandle(h);
    ASSERT_TRUE(freeModule(h));
    const auto bytes = module->find("fond", "espace1680");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, readBytes(kFixtureRoot + "/FOND/espace1680.png"));
}

// --- The running program's own resources ----------------------------------------

// Every fixture file, found under its folder's type and its resource name.
struct FixtureFile {
    QString type;
    QString name;
    QString path;
};

// Only the three type folders are walked. Each file's resource name is its file name without the
// last extension, so "FOND/Jaune.jpg" gives type "FOND" and name "Jaune".
std::vector<FixtureFile> fixtureFiles()
{
    std::vector<FixtureFile> out;
    for (const char* type : {"FOND", "IMAGES", "DMSEG"})
        for (const QString& path : filesIn(kFixtureRoot + "/" + type))
            out.push_back({type, resourceNameOf(path), path});
    return out;
}

TEST(OwnResources, TheExecutableCarriesEveryFixture)
{
    const auto files = fixtureFiles();
    ASSERT_FALSE(files.empty());
    // Equal counts show the built-in archive holds nothing beyond the fixture files.
    EXPECT_EQ(ownModule().entries().size(), files.size());
    for (const FixtureFile& f : files) {
        // Lowercasing the type and uppercasing the name checks that the program's own lookup also
        // ignores case.
        const auto bytes = find(f.type.toLower(), f.name.toUpper());
        ASSERT_TRUE(bytes.has_value()) << f.path.toStdString();
        EXPECT_EQ(*bytes, readBytes(f.path)) << f.path.toStdString();
        EXPECT_EQ(loadOwnResource(f.type, f.name), *bytes);
    }
}

TEST(OwnResources, TheExecutableOpenedByNameIsTheSameModule)
{
    int error = -1;
    // Opening the running program's file by path must find the same archive that the built-in
    // module reads.
    const auto module = Module::open(QCoreApplication::applicationFilePath(), error);
    ASSERT_TRUE(module) << error;
    for (const FixtureFile& f : fixtureFiles())
        EXPECT_EQ(module->find(f.type, f.name), find(f.type, f.name)) << f.path.toStdString();
}

// The resident part (kB) of this process's mappings of a file, from /proc/self/smaps.
long residentKbOfFile(const QString& path)
{
    // If smaps cannot be opened the result is -1, which fails the test's check for 0.
    QFile smaps("/proc/self/smaps");
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray target = QFileInfo(path).canonicalFilePath().toUtf8();
    long kb = 0;
    bool inFile = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        // A mapping header starts with an address range containing '-' and has at least five
        // fields. It counts only when it names the target path as its sixth or later field and
        // starts at file offset 0, which is field 2 read as hex. Each later "Rss:" line adds its
        // kB to the total until the next header resets inFile.
        if (!words.isEmpty() && words.first().contains('-') && words.size() >= 5)
            inFile = words.size() >= 6 && words.last() == target && words[2].toLongLong(nullptr, 16) == 0;
        else if (inFile && line.startsWith("Rss:"))
            kb += words.value(1).toLong();
    }
    return kb;
}

TEST(OwnResources, ReadResourcesLeaveNoPageOfTheFileWithTheProgram)
{
    // Every resource read out of a module opened by name: the file's pages are
    // given back once copied (the program's own file holds its pictures).
    int error = -1;
    const auto module = Module::open(kFixtureArchive, error);
    ASSERT_TRUE(module) << error;
    // Summing the sizes shows that something was actually read before residency is checked.
    size_t bytes = 0;
    for (const FixtureFile& f : fixtureFiles()) {
        const auto read = module->find(f.type, f.name);
        ASSERT_TRUE(read.has_value()) << f.path.toStdString();
        bytes += size_t(read->size());
    }
    ASSERT_GT(bytes, 0u);
    EXPECT_EQ(residentKbOfFile(kFixtureArchive), 0);
}

TEST(OwnResources, AMissingResourceIsTheReadersError)
{
    // find only reports absence, while loadOwnResource throws 326. The message quotes the name as
    // the caller wrote it, and a number name in decimal.
    EXPECT_FALSE(find("fond", "nulle").has_value());
    try {
        loadOwnResource("fond", "nulle");
        ADD_FAILURE() << "no error";
    } catch (const cad::forms::RuntimeError& e) {
        EXPECT_EQ(e.number(), 326);
        EXPECT_EQ(e.description().toStdString(), "Resource with identifier 'nulle' not found");
    }
    try {
        loadOwnResource("images", 106);
        ADD_FAILURE() << "no error";
    } catch (const cad::forms::RuntimeError& e) {
        EXPECT_EQ(e.number(), 326);
        EXPECT_EQ(e.description().toStdString(), "Resource with identifier '106' not found");
    }
}

}  // namespace
