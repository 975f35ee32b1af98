// The sixteen answer sounds: each decodes as PCM WAV, is short, is heard, does not clip,
// and all sit at about the same loudness.
#include "ContentPaths.h"
#include "WavFile.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <ostream>
#include <gtest/gtest.h>

using namespace cad::arttest;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString soundPath(const QString& name) { return sourcePath("resources/DMSEG/" + name + ".wav"); }

QStringList allSoundNames()
{
    QStringList names;
    for (const QString& set : soundSets())
        names << set + "_vrai" << set + "_faux";
    return names;
}

struct SoundCase {
    QString name;
    bool right;
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name.toStdString(); }

std::vector<SoundCase> soundCases()
{
    std::vector<SoundCase> cases;
    for (const QString& set : soundSets()) {
        cases.push_back({set + "_vrai", true});
        cases.push_back({set + "_faux", false});
    }
    return cases;
}

} // namespace

class AnswerSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(AnswerSound, DecodesShortAudibleAndUnclipped)
{
    const SoundCase& c = GetParam();
    const QByteArray bytes = readAll(soundPath(c.name));
    ASSERT_FALSE(bytes.isEmpty()) << c.name.toStdString() << " is missing";
    QString why;
    const auto wav = parseWav(bytes, &why);
    ASSERT_TRUE(wav) << c.name.toStdString() << ": " << why.toStdString();

    EXPECT_EQ(wav->sampleRate, 44100);
    EXPECT_EQ(wav->bitsPerSample, 16);
    // Right answers come often and must not hold up the next question; wrong ones may linger a little.
    EXPECT_LT(wav->seconds(), c.right ? 1.0 : 1.5) << c.name.toStdString();
    EXPECT_GT(wav->seconds(), 0.2) << c.name.toStdString();
    // No sample at full scale, and some headroom left for the mixer.
    EXPECT_LT(wav->peakRaw, 32767) << c.name.toStdString();
    EXPECT_LE(wav->peakDb(), -2.9) << c.name.toStdString();
    EXPECT_GT(wav->rmsDb(), -30.0) << c.name.toStdString() << " is nearly silent";
}

INSTANTIATE_TEST_SUITE_P(AllSets, AnswerSound, ::testing::ValuesIn(soundCases()),
                         [](const auto& info) { return info.param.name.toStdString(); });

TEST(AnswerSounds, AllAboutEquallyLoud)
{
    std::vector<std::pair<double, QString>> levels;
    for (const QString& name : allSoundNames()) {
        const auto wav = parseWav(readAll(soundPath(name)));
        ASSERT_TRUE(wav) << name.toStdString();
        levels.emplace_back(wav->rmsDb(), name);
    }
    std::sort(levels.begin(), levels.end());
    const double median = levels[levels.size() / 2].first;
    for (const auto& [db, name] : levels)
        EXPECT_NEAR(db, median, 8.0) << name.toStdString() << " stands out in loudness";
}

TEST(AnswerSounds, EverySoundIsItsOwn)
{
    // A copied file would make two sets (or right and wrong) sound the same.
    const QStringList names = allSoundNames();
    for (int i = 0; i < names.size(); ++i)
        for (int j = i + 1; j < names.size(); ++j)
            EXPECT_NE(readAll(soundPath(names[i])), readAll(soundPath(names[j])))
                << names[i].toStdString() << " and " << names[j].toStdString() << " are the same file";
}

// The checks above rely on the reader refusing damaged files; these are damaged on purpose.
TEST(WavReader, RefusesDamagedFiles)
{
    const QByteArray good = readAll(soundPath("prof_vrai"));
    ASSERT_TRUE(parseWav(good));

    auto withU16 = [&](qsizetype at, quint16 v) {
        QByteArray b = good;
        qToLittleEndian<quint16>(v, b.data() + at);
        return b;
    };
    QByteArray wrongMagic = good;
    wrongMagic.replace(8, 4, "AVI ");
    QByteArray noData = good.left(36);  // RIFF header and the format chunk only
    qToLittleEndian<quint32>(quint32(noData.size() - 8), noData.data() + 4);
    QByteArray shortData = good.left(good.size() - 1001);  // data chunk claims more than is there

    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"header only", good.left(11)},
        {"not WAVE", wrongMagic},
        {"compressed format tag", withU16(20, 2)},
        {"24-bit samples", withU16(34, 24)},
        {"no data chunk", noData},
        {"truncated data", shortData},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(parseWav(c.bytes)) << c.what;
}
