// The resource picture loader: FileName and hInstance, LoadResPicture over a
// module file and over the program's own resources, its errors, and the
// picture stream it serves to the picture loader.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include "res/ArchiveFormat.h"
#include "res/Resources.h"
#include "ResTestSupport.h"
#include "startup/ResPicture.h"

using cad::ResPicture;
using cad::forms::RuntimeError;
using cad::res::ResName;
using namespace cad::res::test;

namespace {

// Module file whose pictures the tests compare with the files of the same names under
// kFixtureRoot.
const QString kFixtureArchive = QStringLiteral(CAD_FIXTURE_ARCHIVE);
const QString kFixtureRoot = QStringLiteral(CAD_FIXTURE_ROOT);
// Numbers ResPicture raises: the first when a module file cannot be opened, the second for a
// resource that is missing, cannot be loaded or sits behind an unknown handle.
constexpr int32_t kCannotOpen = static_cast<int32_t>(0x80040000u);
constexpr int32_t kResourceError = static_cast<int32_t>(0x80040001u);

// Runs fn, expecting a run-time error; returns it (number 0 when none was raised).
RuntimeError raised(const std::function<void()>& fn)
{
    // Only RuntimeError is caught; any other exception leaves raised and fails the test through
    // gtest.
    try {
        fn();
    } catch (const RuntimeError& e) {
        return e;
    }
    // Number 0 lets callers compare e.number() with the expected number directly, so a call that
    // raised nothing fails that comparison.
    return RuntimeError(0, QStringLiteral("no error"));
}

// --- FileName and hInstance --------------------------------------------------

TEST(ResPictureModule, FileNameOpensTheFileAndReleaseFreesIt)
{
    // Counts are checked against the value at the start, so modules opened elsewhere do not
    // matter.
    const std::size_t before = cad::res::openModuleCount();
    {
        ResPicture loader;
        // A new loader holds no module and no file name.
        EXPECT_EQ(loader.hInstance(), 0);
        EXPECT_TRUE(loader.FileName().isEmpty());
        loader.setFileName(kFixtureArchive);
        EXPECT_EQ(loader.FileName(), kFixtureArchive);
        EXPECT_NE(loader.hInstance(), 0);
        // The handle must name an open module, not merely be non-zero.
        EXPECT_TRUE(cad::res::moduleFromHandle(loader.hInstance()));
        EXPECT_EQ(cad::res::openModuleCount(), before + 1);

        // Opening again frees the module opened before.
        const int32_t first = loader.hInstance();
        loader.setFileName(kFixtureArchive);
        // The old handle no longer names a module and the count is still one above the start, so
        // the loader holds exactly one.
        EXPECT_EQ(cad::res::moduleFromHandle(first), nullptr);
        EXPECT_EQ(cad::res::openModuleCount(), before + 1);
    }
    // Destroying the loader at the end of the scope frees the module it opened.
    EXPECT_EQ(cad::res::openModuleCount(), before);
}

struct OpenFailureCase {
    const char* what;
    // A function of the temporary folder, whose path is only known at run time.
    QString (*path)(const QString& dir);
    // Number expected at the end of the error text, after "GetLastError returns:".
    int lastError;
};

TEST(ResPictureModule, AFileThatCannotBeOpenedRaisesCannotOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file that exists but holds no archive.
    writeBytes(dir.path() + "/plain.txt", "no archive in here, only text");
    const OpenFailureCase cases[] = {
        {"missing file", [](const QString& d) { return d + "/cadencello"; }, 2},
        {"file without archive", [](const QString& d) { return d + "/plain.txt"; },
         cad::res::kErrNoArchive},
        {"a folder", [](const QString& d) { return d; }, 21},
    };
    const std::size_t before = cad::res::openModuleCount();
    for (const OpenFailureCase& c : cases) {
        const QString path = c.path(dir.path());
        {
            ResPicture loader;
            // setFileName itself raises, before any picture is asked for.
            const RuntimeError e = raised([&] { loader.setFileName(path); });
            EXPECT_EQ(e.number(), kCannotOpen) << c.what;
            EXPECT_EQ(e.description().toStdString(), "Cannot open " + path.toStdString()
                                         + ". GetLastError returns: " + std::to_string(c.lastError))
                << c.what;
            EXPECT_EQ(loader.FileName(), path) << c.what;  // the name stays stored
            EXPECT_EQ(loader.hInstance(), 0) << c.what;
        }
        // Checked after the loader is gone: a failed open must leave no module open and free none
        // it did not open.
        EXPECT_EQ(cad::res::openModuleCount(), before) << c.what;  // nothing opened, nothing freed
    }
}

TEST(ResPictureModule, AFailedOpenFreesTheModuleOpenedBefore)
{
    const std::size_t before = cad::res::openModuleCount();
    ResPicture loader;
    loader.setFileName(kFixtureArchive);
    const int32_t first = loader.hInstance();
    EXPECT_EQ(raised([&] { loader.setFileName("/no/such/cadencello"); }).number(), kCannotOpen);
    // The earlier module is freed even though the new file never opened, so the loader is left
    // with none.
    EXPECT_EQ(cad::res::moduleFromHandle(first), nullptr);
    EXPECT_EQ(cad::res::openModuleCount(), before);
}

TEST(ResPictureModule, AGivenHandleStaysTheGivers)
{
    // A module opened outside any loader; the test owns it and frees it at the end.
    const int32_t given = cad::res::loadModule(kFixtureArchive, nullptr);
    ASSERT_GT(given, 0);
    {
        ResPicture loader;
        loader.setHInstance(given);
        EXPECT_EQ(loader.hInstance(), given);
        // Setting a handle sets no file name.
        EXPECT_TRUE(loader.FileName().isEmpty());
        const QImage picture = loader.LoadResPicture("images", 105);
        // A picture arrives through the given handle, so the handle is used and not only stored.
        EXPECT_EQ(picture, QImage(kFixtureRoot + "/IMAGES/105.gif"));
    }
    EXPECT_TRUE(cad::res::moduleFromHandle(given));  // the release did not free it
    {
        // Setting a file afterwards does not free the giver's module either.
        ResPicture loader;
        loader.setHInstance(given);
        loader.setFileName(kFixtureArchive);
        EXPECT_TRUE(cad::res::moduleFromHandle(given));
    }
    // freeModule succeeding shows the module was still open after both loaders were destroyed.
    EXPECT_TRUE(cad::res::freeModule(given));
}

TEST(ResPictureModule, ASuppliedHandleFreesTheModuleTheLoaderOpened)
{
    const std::size_t before = cad::res::openModuleCount();
    ResPicture loader;
    loader.setFileName(kFixtureArchive);
    const int32_t own = loader.hInstance();
    // Handle 0 empties the loader: the module it opened is freed and its file name cleared.
    loader.setHInstance(0);
    EXPECT_TRUE(loader.FileName().isEmpty());
    EXPECT_EQ(loader.hInstance(), 0);
    EXPECT_EQ(cad::res::moduleFromHandle(own), nullptr);
    EXPECT_EQ(cad::res::openModuleCount(), before);
}

// --- LoadResPicture ------------------------------------------------------------

enum class Source { ModuleFile, OwnResources };

// Lets gtest print the parameter by name in failure messages.
void PrintTo(Source s, std::ostream* os)
{
    *os << (s == Source::ModuleFile ? "module file" : "own resources");
}

struct PictureCase {
    // ResName takes text or a number, so the rows below can give a type or id either way.
    ResName type;
    ResName id;
    const char* file;          // the fixture whose picture comes back, or nullptr
    int32_t moduleError;       // error number through a module file
    const char* moduleText;    // its description
    int32_t ownError;          // error number through the program's own resources
};

// Description expected for a missing resource when reading through a module file.
const char* const kNotFound = "The resource was not found. GetLastError: 2";

// The rows show that type and name match regardless of case, that 105 and "105" name the same
// picture, that a number existing under images is not found under fond, and which error each
// source raises for missing ids and for bytes that are no picture, a sound among them.
const PictureCase kPictures[] = {
    {"fond", "ESPACE1680", "FOND/espace1680.png", 0, nullptr, 0},
    {"FOND", "espace1680", "FOND/espace1680.png", 0, nullptr, 0},
    {"fond", "jaune", "FOND/Jaune.jpg", 0, nullptr, 0},
    {"images", "105", "IMAGES/105.gif", 0, nullptr, 0},
    {"images", 105, "IMAGES/105.gif", 0, nullptr, 0},
    {"Images", "100", "IMAGES/100.jpg", 0, nullptr, 0},
    {"fond", "nulle", nullptr, kResourceError, kNotFound, 326},
    {"images", 106, nullptr, kResourceError, kNotFound, 326},
    {"fond", 105, nullptr, kResourceError, kNotFound, 326},
    {"images", 107, nullptr, 481, "Invalid picture", 481},   // bytes that are no picture
    {"fond", "trois", nullptr, 481, "Invalid picture", 481},
    {"dmseg", "prof_vrai", nullptr, 481, "Invalid picture", 481},
};

// Runs every row of kPictures once for each Source.
class LoadResPictureCases : public ::testing::TestWithParam<Source> {};

TEST_P(LoadResPictureCases, GivesThePictureOrTheError)
{
    for (const PictureCase& c : kPictures) {
        // display() renders text and numeric ids alike for failure messages.
        const std::string label = c.type.display() + " / " + c.id.display();
        // A fresh loader for each row, so no module or stream carries over from the row before.
        ResPicture loader;
        // With no file name the loader reads the test program's own resources, which must hold the
        // same fixtures.
        if (GetParam() == Source::ModuleFile)
            loader.setFileName(kFixtureArchive);
        if (c.file != nullptr) {
            const QImage picture = loader.LoadResPicture(c.type, c.id);
            const QImage expected(kFixtureRoot + "/" + c.file);
            // Guards against a missing fixture: two null images would compare equal and let the
            // row pass.
            ASSERT_FALSE(expected.isNull()) << label;
            // Comparing sizes first makes a mismatch report its dimensions before the pixel
            // comparison.
            EXPECT_EQ(picture.size(), expected.size()) << label;
            EXPECT_EQ(picture, expected) << label;
            continue;
        }
        const RuntimeError e = raised([&] { loader.LoadResPicture(c.type, c.id); });
        // The two sources raise different numbers for a missing resource; for bytes that are no
        // picture both raise 481.
        if (GetParam() == Source::ModuleFile) {
            EXPECT_EQ(e.number(), c.moduleError) << label;
            EXPECT_EQ(e.description().toStdString(), c.moduleText) << label;
        } else {
            EXPECT_EQ(e.number(), c.ownError) << label;
            // Only the own-resources not-found error has a fixed text here; 481 is checked by
            // number alone.
            if (c.ownError == 326)
                EXPECT_EQ(e.description().toStdString(), "Resource with identifier '" + c.id.display() + "' not found");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, LoadResPictureCases,
                         ::testing::Values(Source::ModuleFile, Source::OwnResources),
                         [](const auto& info) {
                             // Each parameter's name becomes the suffix of the generated test's
                             // name.
                             return std::string(info.param == Source::ModuleFile ? "ModuleFile" : "OwnResources");
                         });

TEST(LoadResPicture, TheProgramsOwnFileOpenedByNameServesPictures)
{
    ResPicture loader;
    // The test program's own executable, opened as a module file, serves the fixture pictures as
    // well.
    loader.setFileName(QCoreApplication::applicationFilePath());
    EXPECT_EQ(loader.LoadResPicture("fond", "Espace1680"), QImage(kFixtureRoot + "/FOND/espace1680.png"));
}

TEST(LoadResPicture, AnUnknownHandleFindsNothing)
{
    ResPicture loader;
    // setHInstance does not raise for a handle no module was opened with; the failure only comes
    // at load time.
    loader.setHInstance(0x7ffffff0);
    const RuntimeError e = raised([&] { loader.LoadResPicture("images", 105); });
    EXPECT_EQ(e.number(), kResourceError);
    // The text ends with kErrBadHandle, telling this case apart from a resource that is simply
    // missing.
    EXPECT_EQ(e.description().toStdString(), "The resource was not found. GetLastError: "
                                 + std::to_string(cad::res::kErrBadHandle));
}

TEST(LoadResPicture, ADamagedResourceCannotBeLoaded)
{
    // An archive whose only entry claims more bytes than the archive holds.
    std::vector<cad::res::format::Input> inputs;
    inputs.push_back({cad::res::format::Key::ofText("FOND"), cad::res::format::Key::ofText("coq"),
                      {1, 2, 3, 4}});
    // buildArchive lays out the entries; the trailer is built separately from the archive's final
    // length.
    auto archive = cad::res::format::buildArchive(inputs);
    // Patched before the trailer is appended, so the offset counts back from the archive's own
    // end.
    archive[archive.size() - 4 - 8] = 0x7F;  // the size field's low byte
    // Built from the patched archive's length, then appended after it.
    const auto trailer = cad::res::format::buildTrailer(archive.size());
    archive.insert(archive.end(), trailer.begin(), trailer.end());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeBytes(dir.path() + "/cadencello",
               QByteArray(reinterpret_cast<const char*>(archive.data()), qsizetype(archive.size())));

    ResPicture loader;
    loader.setFileName(dir.path() + "/cadencello");
    // Found under "COQ" though stored as "coq", so the failure comes from loading, not from the
    // lookup.
    const RuntimeError e = raised([&] { loader.LoadResPicture("FOND", "COQ"); });
    EXPECT_EQ(e.number(), kResourceError);
    // kErrDamaged in the text tells this case apart from the not-found case.
    EXPECT_EQ(e.description().toStdString(), "The resource cannot be loaded. GetLastError: "
                                 + std::to_string(cad::res::kErrDamaged));
}

// --- The picture stream -----------------------------------------------------------

// A loader whose picture load is a script run against the stream, in place
// of the standard decoder (which it may still call).
class ScriptedLoader : public ResPicture {
public:
    // When empty, LoadPicture falls back to the standard decoder.
    std::function<QImage(ResPicture&)> script;

protected:
    QImage LoadPicture(cad::res::Stream& stream) override
    {
        // The stream handed to the decoder is the loader itself, which is why scripts take a
        // ResPicture& and call its IStream_ methods.
        EXPECT_EQ(&stream, static_cast<cad::res::Stream*>(this));
        return script ? script(*this) : ResPicture::LoadPicture(stream);
    }
};

uint64_t positionOf(ResPicture& s)
{
    // Preset to a value no test position takes, so a Seek that does not write through the pointer
    // is caught.
    uint64_t pos = 0xDEAD;
    // Origin 1 moves from the current position; a move of 0 only reports it.
    EXPECT_EQ(s.IStream_Seek(0, 1, &pos), cad::res::kSOk);
    return pos;
}

uint64_t endOf(ResPicture& s)
{
    const uint64_t here = positionOf(s);
    uint64_t end = 0;
    // Origin 2 counts from the end, so a zero move reports the stream's length.
    s.IStream_Seek(0, 2, &end);
    // Origin 0 counts from the start; seeking back to the saved position leaves no trace of endOf.
    s.IStream_Seek(static_cast<int64_t>(here), 0, nullptr);
    return end;
}

TEST(PictureStream, ThreeBytesMakeAnElevenByteStreamReadToItsEnd)
{
    // The fixture is the three bytes ABC.
    const QByteArray abc = readBytes(kFixtureRoot + "/FOND/trois.bin");
    ASSERT_EQ(abc, QByteArray("ABC"));
    // pictureStream wraps raw bytes the way the loader serves them: eight header bytes, then the
    // data, so 8 + 3 = 11.
    const QByteArray expected = pictureStream(abc);
    ASSERT_EQ(expected, QByteArray("\x6C\x74\x00\x00\x03\x00\x00\x00" "ABC", 11));

    // Both sources must serve this same eleven-byte stream.
    for (const Source source : {Source::ModuleFile, Source::OwnResources}) {
        ScriptedLoader loader;
        if (source == Source::ModuleFile)
            loader.setFileName(kFixtureArchive);
        bool ran = false;
        loader.script = [&](ResPicture& s) {
            ran = true;
            // The decoder receives the stream at position 0.
            EXPECT_EQ(positionOf(s), 0u);
            EXPECT_EQ(endOf(s), 11u);
            char out[100];
            std::memset(out, '#', sizeof out);
            // Preset so the test sees that Read wrote the count.
            uint32_t count = 0xFFFF;
            // Asking for 100 bytes of an 11-byte stream succeeds and copies only the 11 that
            // exist.
            EXPECT_EQ(s.IStream_Read(out, 100, &count), cad::res::kSOk);
            EXPECT_EQ(count, 11u);
            EXPECT_EQ(QByteArray(out, 11), expected);
            EXPECT_EQ(out[11], '#');  // nothing copied past the end
            count = 0xFFFF;
            // At the end a read still succeeds, with a count of 0.
            EXPECT_EQ(s.IStream_Read(out, 100, &count), cad::res::kSOk);
            EXPECT_EQ(count, 0u);
            // Any non-null image counts as a successful load.
            return QImage(1, 1, QImage::Format_RGB32);
        };
        const QImage picture = loader.LoadResPicture("FOND", "TROIS");
        EXPECT_TRUE(ran);
        EXPECT_EQ(picture.size(), QSize(1, 1));
        // Afterwards the stream is gone and the position stays where the reads left it.
        EXPECT_EQ(positionOf(loader), 11u);
        uint64_t end = 0xDEAD;
        loader.IStream_Seek(0, 2, &end);
        EXPECT_EQ(end, 0u);
    }
}

TEST(PictureStream, BothSourcesServeTheSameStream)
{
    QByteArray seen[2];
    for (const Source source : {Source::ModuleFile, Source::OwnResources}) {
        ScriptedLoader loader;
        if (source == Source::ModuleFile)
            loader.setFileName(kFixtureArchive);
        loader.script = [&](ResPicture& s) {
            // Sized from endOf, so the whole stream is read in one call.
            QByteArray all(static_cast<qsizetype>(endOf(s)), '\0');
            uint32_t count = 0;
            s.IStream_Read(all.data(), static_cast<uint32_t>(all.size()), &count);
            seen[source == Source::ModuleFile ? 0 : 1] = all.left(count);
            // Rewound so the standard decoder starts at the header, as if nothing had been read.
            s.IStream_Seek(0, 0, nullptr);
            return cad::res::loadPictureFromStream(s);  // carries on with the standard decoder
        };
        loader.LoadResPicture("fond", "espace1680");
    }
    // The module file serves exactly the wrapped fixture bytes, and the own-resources copy must
    // match them.
    EXPECT_EQ(seen[0], pictureStream(readBytes(kFixtureRoot + "/FOND/espace1680.png")));
    EXPECT_EQ(seen[0], seen[1]);
}

TEST(PictureStream, ReadWithoutACountAddressAndSeeks)
{
    ScriptedLoader loader;
    loader.setFileName(kFixtureArchive);
    loader.script = [](ResPicture& s) {
        char out[4] = {};
        // A null count address is allowed; the bytes are still copied.
        EXPECT_EQ(s.IStream_Read(out, 4, nullptr), cad::res::kSOk);
        // The first four bytes are the start of the header in the eleven-byte stream shown above.
        EXPECT_EQ(QByteArray(out, 4), QByteArray("\x6C\x74\x00\x00", 4));
        EXPECT_EQ(positionOf(s), 4u);

        struct SeekCase {
            int64_t from;
            int64_t move;
            uint32_t origin;
            uint64_t expected;
        };
        // Each row first seeks to from with origin 0, then moves by move from origin: 0 counts
        // from the start, 1 from the current position, 2 from the end at 11, and any other origin
        // leaves the position alone; for example from 8, a move of -4 with origin 1 ends at 4.
        const SeekCase seeks[] = {
            {0, 0, 2, 11},   // to the end
            {0, -3, 2, 8},   // from the end
            {8, -4, 1, 4},   // back from the current position
            {2, 5, 1, 7},
            {9, 3, 0, 3},    // from the start
            {6, 100, 3, 6},  // unknown origin: stays
            {6, -1, 77, 6},
        };
        for (const SeekCase& c : seeks) {
            s.IStream_Seek(c.from, 0, nullptr);
            uint64_t pos = 0xDEAD;
            // The new position comes back through pos and is also what a later read of the
            // position reports.
            EXPECT_EQ(s.IStream_Seek(c.move, c.origin, &pos), cad::res::kSOk);
            EXPECT_EQ(pos, c.expected) << c.from << " " << c.move << " " << c.origin;
            EXPECT_EQ(positionOf(s), c.expected);
        }
        // Without a position address the seek still moves.
        EXPECT_EQ(s.IStream_Seek(9, 0, nullptr), cad::res::kSOk);
        char c = 0;
        uint32_t count = 0;
        s.IStream_Read(&c, 1, &count);
        EXPECT_EQ(count, 1u);
        // Position 9 holds B, the second of the data bytes A, B and C at 8, 9 and 10.
        EXPECT_EQ(c, 'B');
        return QImage(1, 1, QImage::Format_RGB32);
    };
    loader.LoadResPicture("fond", "trois");
}

TEST(PictureStream, ReadingOutsideTheStreamRaisesAndTheLoadFails)
{
    ScriptedLoader loader;
    loader.setFileName(kFixtureArchive);
    loader.script = [](ResPicture& s) {
        char out[8];
        uint32_t count = 0xAB;
        const auto end = static_cast<int64_t>(endOf(s));
        // One past the end, before the start, and far past the end; reading exactly at the end
        // succeeds, as shown above.
        for (const int64_t at : {end + 1, int64_t{-1}, end + 1000}) {
            s.IStream_Seek(at, 0, nullptr);
            EXPECT_NE(raised([&] { s.IStream_Read(out, 1, &count); }).number(), 0) << at;
            // A failed read leaves the count untouched.
            EXPECT_EQ(count, 0xABu);
        }
        // The standard decoder sees the failure of a read past the end.
        s.IStream_Seek(end + 1, 0, nullptr);
        return cad::res::loadPictureFromStream(s);
    };
    const RuntimeError e = raised([&] { loader.LoadResPicture("images", 105); });
    // The decoder's failure is reported as 481, the same number as for bytes that are no picture.
    EXPECT_EQ(e.number(), 481);
    // The stream is gone after a failed load too.
    uint64_t end = 0xDEAD;
    loader.IStream_Seek(0, 2, &end);
    EXPECT_EQ(end, 0u);
}

TEST(PictureStream, APositionOutside32BitsIsAnOverflow)
{
    ResPicture loader;
    // Positions must fit in a signed 32-bit value: 2^31 from the start is one too high, -(2^31)-1
    // one too low, and INT64_MAX from the current position overflows straight away.
    for (const auto& [move, origin] : {std::pair<int64_t, uint32_t>{int64_t{1} << 31, 0},
                                       {-(int64_t{1} << 31) - 1, 0},
                                       {INT64_MAX, 1}}) {
        // Each seek raises error number 6.
        EXPECT_EQ(raised([&] { loader.IStream_Seek(move, origin, nullptr); }).number(), 6);
    }
    // Seeks that raise leave the position at 0; this loader has loaded no stream, yet Seek still
    // runs.
    EXPECT_EQ(positionOf(loader), 0u);
}

TEST(PictureStream, TheOtherOperationsDoNothingAndSucceed)
{
    ScriptedLoader loader;
    loader.setFileName(kFixtureArchive);
    loader.script = [](ResPicture& s) {
        s.IStream_Seek(2, 0, nullptr);
        const char junk[] = "XYZW";
        uint32_t written = 0x5555;
        EXPECT_EQ(s.IStream_Write(junk, 4, &written), cad::res::kSOk);
        // Write reports success without writing the count.
        EXPECT_EQ(written, 0x5555u);
        EXPECT_EQ(s.IStream_Write(junk, 4, nullptr), cad::res::kSOk);
        EXPECT_EQ(s.IStream_SetSize(1), cad::res::kSOk);
        uint64_t r = 77, w = 88;
        // CopyTo leaves both counts as the caller set them.
        EXPECT_EQ(s.IStream_CopyTo(&s, 5, &r, &w), cad::res::kSOk);
        EXPECT_EQ(r, 77u);
        EXPECT_EQ(w, 88u);
        EXPECT_EQ(s.IStream_Commit(0), cad::res::kSOk);
        EXPECT_EQ(s.IStream_Revert(), cad::res::kSOk);
        EXPECT_EQ(s.IStream_LockRegion(0, 11, 1), cad::res::kSOk);
        EXPECT_EQ(s.IStream_UnlockRegion(0, 11, 1), cad::res::kSOk);
        // Fields preset so the test can see that Stat leaves every one untouched.
        cad::res::StatStg stat;
        stat.name = u"caller's";
        stat.type = 9;
        stat.size = 12345;
        stat.mode = 3;
        stat.locksSupported = 4;
        EXPECT_EQ(s.IStream_Stat(&stat, 0), cad::res::kSOk);
        EXPECT_EQ(stat.name, u"caller's");
        EXPECT_EQ(stat.type, 9u);
        EXPECT_EQ(stat.size, 12345u);
        EXPECT_EQ(stat.mode, 3u);
        EXPECT_EQ(stat.locksSupported, 4u);
        // Clone gives no copy of the stream.
        EXPECT_EQ(s.IStream_Clone(), nullptr);
        // None of them moved the position, resized or changed the stream.
        EXPECT_EQ(positionOf(s), 2u);
        EXPECT_EQ(endOf(s), 11u);
        s.IStream_Seek(0, 0, nullptr);
        char all[11];
        uint32_t count = 0;
        s.IStream_Read(all, 11, &count);
        // The bytes are still the wrapped ABC, so neither Write nor SetSize changed them.
        EXPECT_EQ(QByteArray(all, int(count)), pictureStream("ABC"));
        return QImage(1, 1, QImage::Format_RGB32);
    };
    loader.LoadResPicture("fond", "trois");
}

}  // namespace
