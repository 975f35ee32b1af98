// One high-score table: its entries shown as rows of a list box and kept in a
// small text file of the game folder (shell::gameFolder(), whatever the current
// folder), one scrambled line per entry, best first.
//
// The 14 tables live in "Score1.bln".."Score14.bln"; a table is named by a
// score-table key "score1".."score14" and the file name always comes from the
// fixed table below, never from text handed in. An entry line is the name (as
// widened for the list), the separator (three TABs) and the score as decimal
// text, passed through Transcode, and ended by CR LF. Transcode swaps the
// letters of two fixed alphabets in pairs (the first one is the one every older
// file was written with), so the same call scrambles and unscrambles; every
// other character stands for itself, so no character of a name is lost. A file
// whose text is all single-byte characters is written as before; one holding
// any other character is written as UTF-8 behind a UTF-8 mark, which no older
// file can start with.
//
// Reading keeps every entry it can: a line without the separator or without a
// whole number after it, and every missing line, count as an empty place (the
// placeholder entry); a file of the UTF-8 form with bytes that are no UTF-8
// keeps its entries, those bytes read as U+FFFD. Before such a file is first
// rewritten, its original is kept beside it as "ScoreN.bln.bak". Every write
// replaces the file whole through the shell's atomic write; a write that fails
// leaves the file and the rows as they were and shows one message. A fill that
// could not make the missing file has shown the message of the entry added
// next to the same file (one save at the end of a game, one message).
#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cad::forms { class ListBox; }

namespace cad::games {

inline constexpr int kScoreTableCount = 14;

// The file of a score-table key ("score3" -> "Score3.bln"), exact and
// case-sensitive; nothing for any other key.
std::optional<QString> scoreFileOfKey(const QString& key);

// The substitution of entry lines: its own inverse; the letters of its
// alphabets are swapped in pairs, every other character stands for itself.
QString Transcode(const QString& text);
// The characters that Transcode swaps, and TAB.
const QString& transcodeAlphabet();
// A table file's bytes from its text, and back: single-byte when every
// character is one, otherwise the UTF-8 mark and UTF-8.
QByteArray encodeTableFile(const QString& text);
QString decodeTableFile(const QByteArray& bytes);
// False when a file of the UTF-8 form holds bytes that are no UTF-8 (a byte
// that is none, a sequence cut short): decoded, each reads as U+FFFD, so the
// file is damaged. Single-byte files always decode whole.
bool decodesWhole(const QByteArray& bytes);

// A name as it may go into a table: without TAB, CR, LF or other control
// characters, and without surrogates that lack their other half.
QString cleanName(const QString& name);

// Score text as a whole number of a table: an optional minus sign and decimal
// digits within 32 bits; nothing otherwise.
std::optional<int32_t> tableScore(const QString& text);

// A score caption as a 64-bit whole number: its leading number, rounded
// (halves to even) and kept within 64 bits; 0 when it starts with none.
int64_t wholeScore(const QString& text);

inline const QString kPlaceholderName = QStringLiteral("*****************");
inline constexpr int32_t kPlaceholderScore = -100;

class HighScoreList {
public:
    // Replaces a file whole; the shell's atomic write unless a test puts another.
    using Writer = std::function<bool(const std::filesystem::path&, std::string_view, std::string* error)>;

    HighScoreList();

    // Where the launch key comes from (the menu's Label_NN).
    void setLaunchKey(std::function<QString()> launchKey) { launchKey_ = std::move(launchKey); }
    // An empty writer puts the shell's atomic write back.
    void setWriter(Writer writer);

    void FillScoreList(cad::forms::ListBox& list);
    void SetSeparator(const QString& s) { Separator = s; }
    void SetListCount(int16_t n) { ListCount = n; }
    void SetNameLength(int16_t n) { NameLength = n; }
    int16_t GetNameLength() const { return NameLength ? NameLength : int16_t(10); }
    // True when the score entered the table and its file was written.
    bool AddHighScore(cad::forms::ListBox& list, const QString& name, int32_t score);
    // Takes one of the fixed table file names (as DefaultFileName gives them),
    // or none (empty); any other text is refused and changes nothing.
    bool FileName(const QString& name);
    QString DefaultFileName();

    QString filePath() const { return FilePath; }

private:
    struct Entry {
        QString name;   // as shown, widened
        QString score;  // as read or written
        int32_t value;
    };

    int FindRank(int32_t score) const;
    QString PadName(const QString& name, const cad::forms::ListBox& list);
    QString rowText(int index) const;
    QByteArray fileContent(const std::vector<Entry>& entries) const;
    bool write(const QString& path, const QByteArray& bytes);
    // The table's file; a failure already reported for it (`reported`) is not
    // reported again.
    bool writeTable(const QByteArray& bytes, const QString& reported);
    bool keepDamagedOriginal();
    void ensurePath();
    // The table's file in the game folder, whatever the current folder.
    QString inGameFolder() const;

    int16_t ListCount = 0;
    int16_t NameLength = 0;
    QString Separator;
    QString FilePath;

    std::vector<Entry> entries_;
    bool damaged_ = false;  // the file read did not hold exactly the table
    QString reportedFile_;  // the file the fill could not make, its failure shown
    std::function<QString()> launchKey_;
    Writer writer_;
};

} // namespace cad::games
