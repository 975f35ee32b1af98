// The program's own archive, packed from resources/ and carried by this test
// program exactly as the game carries it: every source file is in it, byte
// for byte, and the names and numbers the screens ask for are found.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QImage>
#include <QStringList>

#include "res/Resources.h"
#include "ResTestSupport.h"

using namespace cad::res;
using namespace cad::res::test;

namespace {

// Folder with one subfolder per resource type in kTypes; the archive's entries are checked against
// the files in those subfolders.
const QString kRoot = QStringLiteral(CAD_RESOURCES_ROOT);
const char* const kTypes[] = {"FOND", "IMAGES", "DMSEG"};
// Each theme has two backgrounds to find: its plain name and its name followed by 1680.
const char* const kThemes[] = {"espace", "jaune", "cowboy", "voiture",
                               "ordinateur", "cheval", "train", "coq"};
const char* const kSoundSets[] = {"prof", "espace", "cowboy", "voiture",
                                  "ordinateur", "cheval", "train", "coq"};

TEST(ProgramArchive, HoldsEverySourceFileByteForByte)
{
    std::size_t files = 0;
    for (const char* type : kTypes) {
        for (const QString& path : filesIn(kRoot + "/" + type)) {
            // Names that start with a dot are neither counted nor looked up, so the entry count
            // checked at the end leaves them out.
            if (resourceNameOf(path).startsWith('.'))
                continue;
            ++files;
            // The lookup uses the folder name as the type and the resource name taken from the
            // file's path.
            const auto bytes = find(type, resourceNameOf(path));
            ASSERT_TRUE(bytes.has_value()) << path.toStdString();
            // Compared by size and digest: a stale archive shows up without a byte dump.
            const QByteArray source = readBytes(path);
            EXPECT_EQ(bytes->size(), source.size()) << path.toStdString();
            EXPECT_EQ(QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex(),
                      QCryptographicHash::hash(source, QCryptographicHash::Sha256).toHex())
                << path.toStdString();
        }
    }
    // Every file was found above, so equal counts mean the archive holds no entry without a source
    // file.
    EXPECT_EQ(ownModule().entries().size(), files);
}

TEST(ProgramArchive, EveryFigurePictureIsFoundAndDecodes)
{
    // While the folder is empty the test is skipped, not failed, so a tree without pictures still
    // passes.
    if (filesIn(kRoot + "/IMAGES").isEmpty())
        GTEST_SKIP() << "resources/IMAGES holds no pictures yet";
    // The numbers 100 to 660 must all be present, with no gaps.
    for (int number = 100; number <= 660; ++number) {
        const auto bytes = find("images", number);
        ASSERT_TRUE(bytes.has_value()) << "IMAGES " << number;
        // A numeric id and its decimal text find the same entry, whatever the case of the type
        // name.
        EXPECT_EQ(find("IMAGES", QString::number(number)), bytes) << number;
        EXPECT_FALSE(QImage::fromData(*bytes).isNull()) << "IMAGES " << number;
    }
}

TEST(ProgramArchive, EveryThemeBackgroundIsFoundAndDecodes)
{
    if (filesIn(kRoot + "/FOND").isEmpty())
        GTEST_SKIP() << "resources/FOND holds no backgrounds yet";
    for (const char* theme : kThemes) {
        for (const QString& name : {QString(theme), QString(theme) + "1680"}) {
            const auto bytes = find("fond", name);
            ASSERT_TRUE(bytes.has_value()) << name.toStdString();
            // Type and name match regardless of case, so both spellings give the same bytes.
            EXPECT_EQ(find("FOND", name.toUpper()), bytes);
            EXPECT_FALSE(QImage::fromData(*bytes).isNull()) << name.toStdString();
        }
    }
}

TEST(ProgramArchive, EveryAnswerSoundIsAWaveFile)
{
    if (filesIn(kRoot + "/DMSEG").isEmpty())
        GTEST_SKIP() << "resources/DMSEG holds no sounds yet";
    for (const char* set : kSoundSets) {
        for (const char* suffix : {"_vrai", "_faux"}) {
            const QString name = QString(set) + suffix;
            const auto bytes = find("dmseg", name);
            ASSERT_TRUE(bytes.has_value()) << name.toStdString();
            EXPECT_EQ(find("DMSEG", name.toUpper()), bytes);
            // A WAVE file is a RIFF file whose bytes 8 to 11 read WAVE; bytes 4 to 7 in between
            // are not checked.
            EXPECT_TRUE(bytes->startsWith("RIFF")) << name.toStdString();
            EXPECT_EQ(bytes->mid(8, 4), QByteArray("WAVE")) << name.toStdString();
        }
    }
}

}  // namespace
