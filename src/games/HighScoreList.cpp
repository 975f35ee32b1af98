#include "games/HighScoreList.h"

#include "engine/Numbers.h"
#include "forms/Controls.h"
#include "forms/Runtime.h"
#include "shell/AtomicFile.h"
#include "shell/GameFolder.h"
#include "texts/MessageTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <utility>

namespace cad::games {

namespace {

constexpr std::array<const char*, kScoreTableCount> kFiles = {
    "Score1.bln", "Score2.bln",  "Score3.bln",  "Score4.bln",  "Score5.bln",  "Score6.bln",  "Score7.bln",
    "Score8.bln", "Score9.bln", "Score10.bln", "Score11.bln", "Score12.bln", "Score13.bln", "Score14.bln"};

// The 111 characters of the substitution: printable ASCII without ` ~ ^ | \ { } [ ],
// then the accented letters of the six languages. Position p stands for the
// character at p ^ 1 (pairs swapped); the last one, alone, stands for itself.
// Every table file written before names could hold other letters uses it alone,
// so it must never change.
QString makeAlphabet()
{
    QString a;
    for (char c = ' '; c <= '~'; ++c)
        if (std::string_view("`~^|\\{}[]").find(c) == std::string_view::npos)
            a += QLatin1Char(c);
    a += QString::fromUtf8("àáâãäçèéêëìíîïñòóôõöùúûüß");
    return a;
}

// The other letters of the single-byte character set (the capital accented
// letters above all), swapped in pairs the same way.
const QString& moreLetters()
{
    static const QString letters = QString::fromUtf8("ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞåæðøýþÿ");
    return letters;
}

// Substitutes within one alphabet; false when the character is not in it.
bool swapIn(const QString& alphabet, QChar c, QString& out)
{
    const qsizetype p = alphabet.indexOf(c);
    if (p < 0)
        return false;
    const qsizetype q = p ^ 1;
    out += alphabet[q < alphabet.size() ? q : p];
    return true;
}

// A file whose lines hold characters beyond the single-byte set is written as
// UTF-8 and starts with this mark; files without it are single-byte, as every
// older table is. No older file can start with it: the byte 0xBB is none of the
// alphabet's.
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

const QString kSeparator = QStringLiteral("\t\t\t");

// A file is read up to this size: 30 entries of names of 32767 characters in
// UTF-8 are about 3 MB.
constexpr qint64 kReadLimit = qint64(16) << 20;

} // namespace

std::optional<QString> scoreFileOfKey(const QString& key)
{
    for (int i = 0; i < kScoreTableCount; ++i)
        if (key == QStringLiteral("score%1").arg(i + 1))
            return QLatin1String(kFiles[size_t(i)]);
    return std::nullopt;
}

const QString& transcodeAlphabet()
{
    static const QString alphabet = makeAlphabet() + moreLetters() + QLatin1Char('\t');
    return alphabet;
}

QString Transcode(const QString& text)
{
    static const QString from = makeAlphabet();
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!swapIn(from, c, out) && !swapIn(moreLetters(), c, out))
            out += c;  // TAB and every other character stand for themselves
    return out;
}

QString cleanName(const QString& name)
{
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.category() == QChar::Other_Control)
            continue;
        // A surrogate without its other half is no character a file can hold.
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            out += c;
            out += name[++i];
            continue;
        }
        if (c.isSurrogate())
            continue;
        out += c;
    }
    return out;
}

QByteArray encodeTableFile(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return QByteArray(kUtf8Mark) + text.toUtf8();
    // Single-byte text that would itself begin with the mark is written as UTF-8
    // too, so that it is never read as what it is not.
    const QByteArray bytes = text.toLatin1();
    return bytes.startsWith(kUtf8Mark) ? QByteArray(kUtf8Mark) + text.toUtf8() : bytes;
}

QString decodeTableFile(const QByteArray& bytes)
{
    if (bytes.startsWith(kUtf8Mark))
        return QString::fromUtf8(bytes.mid(3));
    return QString::fromLatin1(bytes);
}

bool decodesWhole(const QByteArray& bytes)
{
    return !bytes.startsWith(kUtf8Mark) || QByteArrayView(bytes).sliced(3).isValidUtf8();
}

std::optional<int32_t> tableScore(const QString& text)
{
    const qsizetype digits = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (text.size() == digits || text.size() - digits > 10)
        return std::nullopt;
    for (qsizetype i = digits; i < text.size(); ++i)
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return std::nullopt;
    const qlonglong v = text.toLongLong();
    if (v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return int32_t(v);
}

int64_t wholeScore(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral(R"(^\s*([-+]?\d+)\s*$)"));
    if (const auto m = whole.match(text); m.hasMatch()) {
        bool ok = false;
        const qlonglong v = m.captured(1).toLongLong(&ok);
        if (ok)
            return v;
        return m.captured(1).startsWith(QLatin1Char('-')) ? INT64_MIN : INT64_MAX;
    }
    static const QRegularExpression leading(QStringLiteral(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)"));
    const auto m = leading.match(text);
    const double v = m.hasMatch() ? engine::readNumber(m.captured(0)).value_or(0.0) : 0.0;
    const double r = engine::roundHalfEven(v);
    if (r <= -9.2233720368547758e18)
        return INT64_MIN;
    if (r >= 9.2233720368547758e18)
        return INT64_MAX;
    return int64_t(r);
}

HighScoreList::HighScoreList() { setWriter({}); }

void HighScoreList::setWriter(Writer writer)
{
    if (!writer)
        writer = [](const std::filesystem::path& p, std::string_view bytes, std::string* error) {
            return shell::writeFileAtomically(p, bytes, error);
        };
    writer_ = std::move(writer);
}

QString HighScoreList::DefaultFileName()
{
    const auto name = scoreFileOfKey(launchKey_ ? launchKey_() : QString());
    if (!name)
        return {};
    FilePath = *name;
    return FilePath;
}

bool HighScoreList::FileName(const QString& name)
{
    if (name.isEmpty()) {
        FilePath.clear();
        return true;
    }
    for (const char* f : kFiles)
        if (name == QLatin1String(f)) {
            FilePath = name;
            return true;
        }
    return false;
}

QString HighScoreList::inGameFolder() const { return shell::gameFilePath(FilePath); }

void HighScoreList::ensurePath()
{
    if (FilePath.isEmpty())
        DefaultFileName();
}

QString HighScoreList::PadName(const QString& name, const forms::ListBox& list)
{
    if (NameLength == 0)
        NameLength = 10;
    const QString reference(NameLength, QLatin1Char('N'));
    QFont screenFont = list.window()->font();
    if (QFontMetricsF(screenFont).horizontalAdvance(name) >= QFontMetricsF(screenFont).horizontalAdvance(reference))
        return name;
    // The list's face and size with the screen's weight and style.
    QFont font = screenFont;
    font.setFamily(list.font().family());
    if (list.font().pointSizeF() > 0)
        font.setPointSizeF(list.font().pointSizeF());
    else
        font.setPixelSize(list.font().pixelSize());
    const QFontMetricsF metrics(font);
    const qreal target = metrics.horizontalAdvance(reference);
    // Text measures only up to a U+009C (which a single-byte file can hold):
    // Qt takes it for the mark between a text's length variants. A name whose
    // width a space does not change is kept as it is, so that reading back
    // the table it was written to shows it the same.
    const qreal width = metrics.horizontalAdvance(name);
    if (metrics.horizontalAdvance(name + QLatin1Char(' ')) <= width)
        return name;
    // The spaces the width lacks, counted from one space's width, then made
    // exact by measuring: a long name in a script the font lacks is slow to
    // measure, so it is measured a few times, not once per space.
    const qreal space = metrics.horizontalAdvance(QLatin1Char(' '));
    const qreal lacking = target - width;
    const qsizetype estimate = space > 0 && lacking > 0 ? qsizetype(lacking / space) - 1 : 0;
    QString padded = name + QString(std::max<qsizetype>(estimate, 0), QLatin1Char(' '));
    for (qreal now = metrics.horizontalAdvance(padded); now < target;) {
        padded += QLatin1Char(' ');
        const qreal wider = metrics.horizontalAdvance(padded);
        if (wider <= now)
            break;  // a space that widens nothing would never reach the target
        now = wider;
    }
    return padded;
}

QString HighScoreList::rowText(int index) const
{
    const Entry& e = entries_[size_t(index)];
    return QStringLiteral("%1. ").arg(index + 1) + e.name + Separator + e.score;
}

void HighScoreList::FillScoreList(forms::ListBox& list)
{
    if (Separator.isEmpty())
        Separator = kSeparator;
    if (ListCount <= 0)
        ListCount = 100;
    ensurePath();

    std::vector<QString> lines;
    bool exists = false;
    bool wholeText = true;  // no bytes of the file read as U+FFFD
    if (!FilePath.isEmpty()) {
        QFile file(inGameFolder());
        exists = QFileInfo(file.fileName()).isFile() && file.open(QIODevice::ReadOnly);
        if (exists) {
            const QByteArray bytes = file.read(kReadLimit);
            wholeText = decodesWhole(bytes);
            const QString text = decodeTableFile(bytes);
            for (const QString& line : text.split(QLatin1Char('\n')))
                lines.push_back(line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line);
            if (text.endsWith(QLatin1Char('\n')) || text.isEmpty())
                lines.pop_back();
        }
    }

    entries_.clear();
    damaged_ = exists && (lines.size() != size_t(ListCount) || !wholeText);
    const QString placeholder = PadName(kPlaceholderName, list);
    for (int i = 0; i < ListCount; ++i) {
        std::optional<Entry> read;
        if (size_t(i) < lines.size()) {
            const QString text = Transcode(lines[size_t(i)]);
            const qsizetype at = text.indexOf(Separator);
            const QString score = at < 0 ? QString() : text.mid(at + Separator.size());
            if (auto value = tableScore(score))
                read = Entry{PadName(text.left(at), list), score, *value};
            else
                damaged_ = true;
        }
        entries_.push_back(read.value_or(Entry{placeholder, QString::number(kPlaceholderScore), kPlaceholderScore}));
        list.AddItem(rowText(i));
    }

    reportedFile_.clear();
    if (!exists && !FilePath.isEmpty()) {
        std::vector<Entry> fresh(size_t(ListCount), Entry{kPlaceholderName, QString::number(kPlaceholderScore),
                                                         kPlaceholderScore});
        if (!write(inGameFolder(), fileContent(fresh)))
            reportedFile_ = inGameFolder();
    }
}

int HighScoreList::FindRank(int32_t score) const
{
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].value < score)
            return int(i);
    return -1;
}

QByteArray HighScoreList::fileContent(const std::vector<Entry>& entries) const
{
    QString text;
    for (const Entry& e : entries)
        text += Transcode(e.name + Separator + e.score) + QStringLiteral("\r\n");
    return encodeTableFile(text);
}

bool HighScoreList::write(const QString& path, const QByteArray& bytes)
{
    std::string error;
    if (writer_(std::filesystem::path(path.toStdString()), std::string_view(bytes.constData(), size_t(bytes.size())),
                &error))
        return true;
    forms::MsgBox(texts::message("scores_non_enregistres").arg(path, QString::fromStdString(error)));
    return false;
}

bool HighScoreList::writeTable(const QByteArray& bytes, const QString& reported)
{
    if (reported != inGameFolder())
        return write(inGameFolder(), bytes);
    // The fill has already told the player that this file cannot be saved.
    std::string error;
    return writer_(std::filesystem::path(reported.toStdString()),
                   std::string_view(bytes.constData(), size_t(bytes.size())), &error);
}

bool HighScoreList::keepDamagedOriginal()
{
    QFile file(inGameFolder());
    if (!file.open(QIODevice::ReadOnly))
        return true;  // nothing left to keep
    return write(inGameFolder() + QStringLiteral(".bak"), file.readAll());
}

bool HighScoreList::AddHighScore(forms::ListBox& list, const QString& name, int32_t score)
{
    // A failed write of the fill before covers this entry's save (one save at
    // the end of a game, one message); later entries report their own.
    const QString reported = std::exchange(reportedFile_, QString());
    const int r = FindRank(score);
    if (r < 0)
        return false;
    ensurePath();
    if (FilePath.isEmpty())
        return false;
    // What a file cannot hold (TAB, line ends, other control characters) is left
    // out of the name, and the player is told.
    const QString kept = cleanName(name);
    if (kept != name)
        forms::MsgBox(texts::message("nom_nettoye").arg(name, kept));
    std::vector<Entry> next = entries_;
    next.insert(next.begin() + r, Entry{PadName(kept, list), QString::number(score), score});
    next.pop_back();
    if (damaged_ && !keepDamagedOriginal())
        return false;
    if (!writeTable(fileContent(next), reported))
        return false;
    damaged_ = false;
    entries_ = std::move(next);
    for (int i = r; i < int(entries_.size()); ++i)
        list.setList(i, rowText(i));
    return true;
}

} // namespace cad::games
