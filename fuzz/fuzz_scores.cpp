// The high-score table reader: a table file of any bytes reads as a whole
// table (every place an entry or the placeholder), takes a new score, and the
// file it then writes reads back as that same table.
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Layout.h"
#include "games/HighScoreList.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include <QApplication>
#include <QDir>

using cad::games::HighScoreList;

namespace {

// A screen holding the list of a high-score table, as the score screen does.
class ScoreScreen : public cad::forms::Form {
public:
    ScoreScreen() : Form("Form_liste", 12000, 9000)
    {
        cad::forms::build(*this, cad::forms::ControlRow{.kind = cad::forms::Kind::ListBox, .name = "lstScores",
                                                        .left = 713, .top = 652, .width = 10575, .height = 7680});
    }
    cad::forms::ListBox& list() const { return control<cad::forms::ListBox>("lstScores"); }
};

ScoreScreen* g_screen = nullptr;

void writeFile(const char* name, const std::string& bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::abort();
}

QStringList rows(const std::string& fileBytes, std::string* written, int32_t score)
{
    writeFile("Score1.bln", fileBytes);
    cad::forms::ListBox& list = g_screen->list();
    list.Clear();
    HighScoreList table;
    table.setWriter([written](const std::filesystem::path&, std::string_view bytes, std::string*) {
        if (written)
            *written = std::string(bytes);
        return true;
    });
    if (!table.FileName(QStringLiteral("Score1.bln")))
        std::abort();
    table.FillScoreList(list);
    if (list.ListCount() != 100)
        std::abort();
    if (written)
        table.AddHighScore(list, QStringLiteral("Fuzz"), score);
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i)
        out << list.List(i);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    static ScoreScreen screen;
    g_screen = &screen;
    // The tables are read from the current folder, as in the game folder.
    char folder[] = "/tmp/cad-fuzz-scores-XXXXXX";
    if (!::mkdtemp(folder) || !QDir::setCurrent(QString::fromLocal8Bit(folder)))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const int32_t score = size >= 4 ? int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                                              uint32_t(data[3]) << 24)
                                    : 0;
    std::string written;
    const QStringList shown = rows(bytes, &written, score);
    if (written.empty())
        return 0;  // the score did not enter the table
    // What was written reads back as the table that was shown.
    if (rows(written, nullptr, 0) != shown)
        std::abort();
    return 0;
}
