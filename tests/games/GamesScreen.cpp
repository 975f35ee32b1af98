#include "GamesScreen.h"

#include "audio/Wav.h"
#include "engine/MusicEngine.h"

#include <algorithm>
#include <cmath>

namespace cad::testing {

namespace {

// 2205 samples at 22050 Hz make 0.1 s of a 440 Hz sine, amplitude 8000, one channel, encoded as
// 16-bit WAV.
QByteArray tone()
{
    std::vector<int16_t> samples;
    for (int i = 0; i < 2205; ++i)
        samples.push_back(int16_t(8000 * std::sin(2 * M_PI * 440 * i / 22050.0)));
    const auto wav = audio::encodeWav16(samples, 1, 22050);
    return QByteArray(reinterpret_cast<const char*>(wav.data()), qsizetype(wav.size()));
}

} // namespace

void GamesScreen::SetUp()
{
    EngineFixture::SetUp();
    // A fatal failure here ends SetUp early, leaving the links unset, and the test body is
    // skipped.
    ASSERT_TRUE(folder.isValid());
    record = {{"volume", "80"},     {"tempo", "100"},   {"instruments", "23"}, {"chrono", "120"},
              {"balancino", "0"},   {"compteur", "1"},  {"reponse", "1"},      {"bonus", "1"},
              {"fond", "jaune"},    {"prof_v", "1"},    {"prof_f", "1"},       {"prof_v2", "1"},
              {"prof_f2", "1"}};
    auto& l = Form_jeux::links();
    // The links are shared across tests, so they are reset first and nothing from an earlier test
    // survives.
    l = {};
    l.record = [this](std::string_view field) {
        const auto it = record.find(std::string(field));
        // Any field not in the record reads as "0". For example, "bonus" gives "1" and an unknown
        // field gives "0".
        return it == record.end() ? QStringLiteral("0") : it->second;
    };
    l.synth = synth;
    l.mixer = &device.mixer();
    l.sounds = [](const QString&) { return std::optional<QByteArray>(tone()); };
    l.draw = [this] {
        // Draws are used front first; once the queue is empty every draw gives 0.0.
        if (draws.empty())
            return 0.0;
        const double r = draws.front();
        draws.pop_front();
        return r;
    };
    l.gameEnded = [this](const GameEnd& e) { endings.push_back(e); };
}

void GamesScreen::TearDown()
{
    EngineFixture::TearDown();
    Form_jeux::links() = {};
}

Form_jeux& GamesScreen::load(bool withStyle)
{
    if (withStyle)
        writeStyle(folder.filePath("rythme.sty"));
    auto& f = forms::get<Form_jeux>();
    // The fixture's hook is attached only when the music has a performance.
    if (f.music().performance())
        hook(f.music().performance());
    return f;
}

Form_jeux& GamesScreen::launch(bool twoPlayers, const QString& key)
{
    if (!forms::isLoaded<Form_jeux>())
        load();
    // An empty key picks "1" for two players and "score1" for one.
    const QString wanted = key.isEmpty() ? (twoPlayers ? QStringLiteral("1") : QStringLiteral("score1")) : key;
    auto rows = games::gameButtons();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const games::GameButton& b) {
        return b.twoPlayers == twoPlayers && games::launchKey(b) == wanted;
    });
    if (row == rows.end()) {
        ADD_FAILURE() << "no game button has the key " << wanted.toStdString();
        // ADD_FAILURE is not fatal, so the screen is still returned and the test can go on.
        return screen();
    }
    // The game of that button, on the pool of the 14 figures 101..114.
    games::GameButton game = *row;
    game.pool = {101, 14};
    Form_menu_hote::wire();
    // drawsInOrder(14) gives (k + 0.5) / 14 on the k-th call: 0.0357, 0.107, and so on, which
    // picks the figures in order.
    games::launchGame(game, forms::get<Form_menu_hote>().menu(), drawsInOrder(14));
    return screen();
}

void GamesScreen::start(double r)
{
    // Queued before the click, so the draw the click makes returns r.
    draws.push_back(r);
    screen().question->Click();
}

std::vector<int> GamesScreen::motifsStarted()
{
    // The game's figures 101..114 are motifs 100..113, told apart by their velocity;
    // only their first note falls within the rendered time.
    render(100);
    std::vector<int> motifs;
    for (const auto& d : noteOns())
        if (d.part == style::Part::Rhythm && d.velocity >= motifVelocity(100) && d.velocity <= motifVelocity(113))
            motifs.push_back(d.velocity - 1);
    // The log is cleared, so the next call sees only motifs that started after this one.
    clearLog();
    return motifs;
}

void GamesScreen::press(int qtKey, Qt::KeyboardModifiers mods) { keyPress(&screen(), qtKey, mods); }

void GamesScreen::cursorTo(int player, int cell)
{
    for (int c = 0; c < games::kCellCount; ++c)
        screen().frame(player, c).setBorderColor(c == cell ? (player == 1 ? Form_jeux::kCursor1 : Form_jeux::kCursor2) : Form_jeux::kWhite);
}

} // namespace cad::testing
