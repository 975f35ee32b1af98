// The screens' design pictures: the list in resources/design/INDEX.md, the files, the
// copies compiled into the program, and the hand pointer's hot spot.
#include "ContentPaths.h"
#include "design/Design.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>
#include <map>

using namespace cad::arttest;

namespace {

// One table row of INDEX.md, holding the listed pixel size and the use and hot-spot columns, the
// last two trimmed.
struct IndexRow {
    QSize size;
    QString uses;
    QString hotSpot;
};

// The rows of INDEX.md's table, by file name.
std::map<QString, IndexRow> readIndex()
{
    std::map<QString, IndexRow> rows;
    QFile f(sourcePath("resources/design/INDEX.md"));
    // A missing or unreadable index gives an empty map, which the tests assert against.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    // Matches rows such as | name.png | 32x32 | use | hot spot |; header and separator lines have
    // no .png name or WxH size, so they are skipped. A file listed twice keeps its last row.
    static const QRegularExpression row(R"(^\|\s*([\w.]+\.png)\s*\|\s*(\d+)x(\d+)\s*\|([^|]*)\|([^|]*)\|\s*$)");
    QTextStream in(&f);
    while (!in.atEnd()) {
        const auto m = row.match(in.readLine());
        if (m.hasMatch())
            rows[m.captured(1)] = {QSize(m.captured(2).toInt(), m.captured(3).toInt()), m.captured(4).trimmed(),
                                   m.captured(5).trimmed()};
    }
    return rows;
}

// The pictures the screens' layouts call for, with the sizes their controls are laid out at.
std::map<QString, QSize> requiredPictures()
{
    // Names are unique keys, so the map holds 13 fixed pictures, 6 flags, 8 theme thumbnails and
    // 44 instruments, 71 in all.
    std::map<QString, QSize> need = {
        {"cursor_hand.png", {32, 32}},      {"ecoute.png", {32, 32}},        {"retour.png", {40, 32}},
        {"menu_noire.png", {36, 35}},       {"menu_blanche.png", {36, 35}},  {"menu_noire_pointee.png", {36, 35}},
        {"menu_web.png", {37, 38}},         {"menu_quitter.png", {37, 37}},  {"menu_score.png", {34, 80}},
        {"metronome_stop.png", {53, 80}},   {"metronome_gauche.png", {53, 80}}, {"metronome_droite.png", {53, 80}},
        {"options_son.png", {87, 18}},
    };
    for (const char* flag : {"francais", "anglais", "espagnol", "portugais", "italien", "allemand"})
        need[QString("flag_%1.png").arg(flag)] = {36, 25};
    for (const QString& theme : themeWords())
        need["theme_" + theme + ".png"] = {110, 83};
    for (int n = 0; n < 44; ++n)
        need[QString("instrument_%1.png").arg(n)] = {45, 45};
    return need;
}

QImage designFile(const QString& file) { return QImage(sourcePath("resources/design/" + file)); }

} // namespace

TEST(DesignIndex, ListsEveryPictureTheScreensNeedAtItsSize)
{
    const auto index = readIndex();
    ASSERT_FALSE(index.empty()) << "INDEX.md is missing or has no table";
    // ASSERT stops the test at the first picture missing from INDEX.md, because its row is needed
    // for the size and use checks that follow.
    for (const auto& [file, size] : requiredPictures()) {
        const auto it = index.find(file);
        ASSERT_NE(it, index.end()) << file.toStdString() << " is not in INDEX.md";
        EXPECT_EQ(it->second.size, size) << file.toStdString();
        EXPECT_FALSE(it->second.uses.isEmpty()) << file.toStdString() << " has no use";
    }
}

TEST(DesignIndex, EveryListedFileExistsAtItsSizeAndIsBuiltIn)
{
    const auto index = readIndex();
    ASSERT_FALSE(index.empty());
    // Each listed file is checked twice: the copy in the source tree and the one
    // cad::design::picture returns, both at the size the index gives.
    for (const auto& [file, row] : index) {
        const QImage onDisk = designFile(file);
        ASSERT_FALSE(onDisk.isNull()) << file.toStdString() << " is missing";
        EXPECT_EQ(onDisk.size(), row.size) << file.toStdString();
        const QPixmap built = cad::design::picture(file);
        ASSERT_FALSE(built.isNull()) << file.toStdString() << " is not compiled into the program";
        EXPECT_EQ(built.size(), row.size) << file.toStdString();
    }
}

TEST(DesignIndex, NoPictureIsLeftUnlisted)
{
    const auto index = readIndex();
    // Only .png files directly inside resources/design are gathered, and each must have a row; the
    // test above covers the other direction.
    const QStringList files = QDir(sourcePath("resources/design")).entryList({"*.png"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files)
        EXPECT_TRUE(index.count(file)) << file.toStdString() << " is not in INDEX.md";
}

TEST(DesignPictures, UnknownOrOutsideNamesGiveNoPicture)
{
    // Covers an empty name, an unknown name, a relative path leading out of the design folder and
    // an absolute path; each must yield a null pixmap.
    for (const char* name : {"", "no_such_picture.png", "../FOND/coq.png", "/etc/passwd"})
        EXPECT_TRUE(cad::design::picture(name).isNull()) << name;
}

TEST(HandCursor, FingertipIsTheHotSpot)
{
    const QCursor cursor = cad::design::handCursor();
    // The hot spot (11, 6) must agree with the built pixmap, where that pixel is mostly opaque,
    // and with INDEX.md's hot-spot column, compared as the text "11, 6".
    EXPECT_EQ(cursor.hotSpot(), QPoint(11, 6));
    const QImage hand = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(hand.size(), QSize(32, 32));
    // The hot spot lies on the finger, and nothing of the hand reaches above its tip.
    EXPECT_GT(qAlpha(hand.pixel(11, 6)), 200);
    // Only row 1 is checked; it must be fully transparent across all 32 columns.
    for (int x = 0; x < 32; ++x)
        EXPECT_EQ(qAlpha(hand.pixel(x, 1)), 0) << "column " << x;

    const auto index = readIndex();
    ASSERT_TRUE(index.count("cursor_hand.png"));
    EXPECT_EQ(index.at("cursor_hand.png").hotSpot, "11, 6");
}

// Pictures that stand on the themed screens keep a see-through surround.
TEST(DesignPictures, TransparentSurround)
{
    for (const char* file : {"retour.png", "ecoute.png", "cursor_hand.png", "metronome_stop.png",
                             "metronome_gauche.png", "metronome_droite.png"}) {
        const QImage img = designFile(file).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(img.isNull()) << file;
        // Only the four corner pixels are tested, with r and b as the last column and row.
        const int r = img.width() - 1, b = img.height() - 1;
        for (const QPoint& corner : {QPoint(0, 0), QPoint(r, 0), QPoint(0, b), QPoint(r, b)})
            EXPECT_EQ(qAlpha(img.pixel(corner)), 0) << file << " corner " << corner.x() << "," << corner.y();
    }
}

// Families of pictures must not contain copies: each instrument and each flag is its own.
TEST(DesignPictures, FamiliesHaveNoDuplicates)
{
    // An immediately called lambda builds the three families: 44 instruments, 6 flags and the
    // three metronome poses.
    const std::vector<QStringList> families = [] {
        QStringList instruments, flags, mascot;
        for (int n = 0; n < 44; ++n)
            instruments << QString("instrument_%1.png").arg(n);
        for (const char* flag : {"francais", "anglais", "espagnol", "portugais", "italien", "allemand"})
            flags << QString("flag_%1.png").arg(flag);
        mascot << "metronome_stop.png" << "metronome_gauche.png" << "metronome_droite.png";
        return std::vector<QStringList>{instruments, flags, mascot};
    }();
    for (const QStringList& family : families) {
        std::vector<QImage> images;
        for (const QString& f : family)
            images.push_back(designFile(f).convertToFormat(QImage::Format_ARGB32));
        // Pictures are compared only within their own family, each pair once.
        for (size_t i = 0; i < images.size(); ++i)
            for (size_t j = i + 1; j < images.size(); ++j)
                EXPECT_NE(images[i], images[j]) << family[int(i)].toStdString() << " = " << family[int(j)].toStdString();
    }
}
