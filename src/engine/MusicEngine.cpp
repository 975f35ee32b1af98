/*
 * Each screen's music engine builds a synthesizer performance, loads the style "rythme.sty", fills
 * the motif table from it and lists its bands; the screens' procedures then change band, tempo and
 * volume and play motifs on that performance. The synthesizer, the style and the performance are
 * three pieces of shared state, and prepareBands runs only once both the synthesizer and the style
 * exist, so either createPerformance or loadStyle can come first. Every procedure step runs
 * through failed, and report applies the screen's ErrorPolicy once per procedure.
 */
#include "engine/MusicEngine.h"

#include "forms/Controls.h"
#include "forms/Runtime.h"

#include <QDir>

namespace cad::engine {

namespace {

constexpr int kErrCannotCreate = 429;
constexpr int kErrNoObject = 91;
constexpr int kErrInvalidCall = 5;
constexpr int kErrSubscript = 9;

[[noreturn]] void raise(int number, const char* description)
{
    throw forms::RuntimeError(number, QString::fromUtf8(description));
}

} // namespace

// Worked values: 100 gives 2500, 50 gives 0 and 1 gives -2450; only 0 maps to the silent constant
// instead of the curve's -2500.
int32_t volumeCurve(int volume)
{
    if (volume == 0)
        return music::kVolumeSilent;
    return (volume - 50) * 50;
}

MusicEngine::MusicEngine(forms::ListBox& LIST_Bands, MusicEngineOptions options, std::function<QString()> launchKey,
                         std::function<QString()> demoGate, TextSource texts)
    : list_(LIST_Bands), options_(options), launchKey_(std::move(launchKey)), demoGate_(std::move(demoGate)),
      texts_(std::move(texts))
{
    // The band list is a sorted list: its rows stand in alphabetical order of the
    // band names whatever order the style gives them in, so that row N (and the
    // instrument picture N) is the band whose name comes (N+1)-th.
    list_.setSorted(true);
    list_.Click = [this] { LIST_Bands_Click(); };
}

MusicEngine::~MusicEngine() = default;

// Under Raise the step runs unguarded, so its exception leaves the procedure. Otherwise anything
// derived from std::exception is swallowed and reported as a failure, so the procedure's later
// steps still run.
bool MusicEngine::failed(const std::function<void()>& step)
{
    if (options_.policy == ErrorPolicy::Raise) {
        step();
        return false;
    }
    try {
        step();
        return false;
    } catch (const std::exception&) {
        return true;
    }
}

void MusicEngine::report(const char* message, bool anyFailed)
{
    // Silent policy passes this test with anyFailed true and still shows nothing.
    if (anyFailed && options_.policy == ErrorPolicy::Report)
        forms::MsgBox(QString::fromUtf8(message));
}

void MusicEngine::createPerformance()
{
    std::string error;
    // An engine given through setSynth or already obtained is kept; the shared engine is fetched
    // only when none is held.
    if (!synth_) {
        std::string soundFont;
        synth_ = music::Engine::shared(&error, &soundFont);
        // The SoundFont name is recorded only when no engine came back, and is cleared on success.
        unloadableSoundFont_ = synth_ ? QString() : QString::fromStdString(soundFont);
    }
    if (!synth_)
        raise(kErrCannotCreate, "ActiveX component can't create object");
    performance_ = synth_->createPerformance(&error);
    if (!performance_)
        raise(kErrCannotCreate, "ActiveX component can't create object");
    // Reached only with a performance made; prepareBands still needs a style.
    prepareBands();
}

QString MusicEngine::performanceFailureText() const
{
    if (!texts_)
        return {};
    // The SoundFont message applies only while there is no engine and a file name was recorded;
    // any other failure falls back to the "Label_directx" text.
    if (!synth_ && !unloadableSoundFont_.isEmpty())
        return texts_("banque_de_sons_illisible").arg(unloadableSoundFont_);
    return texts_("Label_directx");
}

bool MusicEngine::loadStyle(const QString& folder)
{
    // The joined path first; the folder followed directly by the name fits a
    // folder text that already ends with a separator.
    const QString name = QStringLiteral("rythme.sty");
    for (const QString& path : {folder + QDir::separator() + name, folder + name}) {
        // With folder "data/", the first try is "data/" plus a separator plus the name, and the
        // second is "data/rythme.sty".
        if (auto loaded = music::MusicStyle::loadShared(path.toStdString())) {
            style_ = std::move(loaded);
            prepareBands();
            return true;
        }
    }
    return false;
}

bool MusicEngine::loadStyleInFolder(const QString& folder)
{
    auto loaded = music::MusicStyle::loadShared(QDir(folder).filePath(QStringLiteral("rythme.sty")).toStdString());
    if (!loaded)
        return false;
    style_ = std::move(loaded);
    prepareBands();
    return true;
}

void MusicEngine::prepareBands()
{
    // Every band's instruments read from the SoundFont at once, while nothing plays yet.
    if (!synth_ || !style_)
        return;
    std::vector<style::PartVoice> voices;
    // Each band adds two voices, its rhythm part and then its click part.
    for (const style::Band& band : style_->data().bands) {
        voices.push_back(band.rhythm);
        voices.push_back(band.click);
    }
    synth_->prepareVoices(voices);
}

void MusicEngine::fillMotifTable()
{
    if (!style_)
        raise(kErrNoObject, "Object variable or With block variable not set");
    // The table's slots hold the style's motifs, the first of each name; the
    // segments themselves are the style's, shared with the other screens.
    motifStyle_ = style_;
    // With 600 motifs the table records 562 filled slots and then raises, leaving stopIndex_ as it
    // was; with 40 motifs, slots 0..39 are filled and 40 becomes the stop slot.
    motifsFilled_ = std::min(style_->motifCount(), kMotifSlots);
    if (style_->motifCount() > kMotifSlots)
        raise(kErrSubscript, "Subscript out of range");
    stopIndex_ = motifsFilled_;
}

void MusicEngine::ListeBands()
{
    if (!style_)
        raise(kErrNoObject, "Object variable or With block variable not set");
    // Last band first; the sorted list puts each name in its place.
    const int n = style_->bandCount();
    // Adds the band names to the list without clearing it first.
    for (int i = 0; i < n; ++i)
        list_.AddItem(QString::fromStdString(style_->bandName(n - 1 - i)));
}

bool MusicEngine::setUp(const QString& folder)
{
    // Under Raise each step's exception is dropped, loadStyle's result is ignored, and the result
    // is always true.
    if (options_.policy == ErrorPolicy::Raise) {
        try {
            createPerformance();
        } catch (const std::exception&) {
        }
        loadStyle(folder);
        try {
            fillMotifTable();
        } catch (const std::exception&) {
        }
        try {
            ListeBands();
        } catch (const std::exception&) {
        }
        return true;
    }
    // Exceptions here leave setUp. A missing style is not caught at this point; it surfaces when
    // fillMotifTable throws, which also skips ListeBands.
    createPerformance();
    loadStyle(folder);
    try {
        fillMotifTable();
        ListeBands();
    } catch (const std::exception&) {
        failLoad(texts_);
        return false;
    }
    return true;
}

void MusicEngine::ChangeBand()
{
    auto needPerformance = [this] {
        if (!performance_)
            raise(kErrNoObject, "Object variable or With block variable not set");
    };
    auto needBand = [this] {
        if (!band_)
            raise(kErrNoObject, "Object variable or With block variable not set");
    };
    // The five steps are unload the old band, look up the band named by the list text, download
    // it, build its segment and play it; under Report or Silent a failing step is skipped and the
    // next one is still tried.
    bool any = false;
    any |= failed([&] {
        if (band_) {
            needPerformance();
            performance_->unloadBand(*band_);
        }
    });
    any |= failed([&] {
        if (!style_)
            raise(kErrNoObject, "Object variable or With block variable not set");
        auto band = style_->band(list_.Text().toStdString());
        if (!band)
            raise(kErrInvalidCall, "Invalid procedure call or argument");
        band_ = std::move(*band);
    });
    any |= failed([&] {
        needBand();
        needPerformance();
        performance_->downloadBand(*band_);
    });
    any |= failed([&] {
        needBand();
        bandSegment_ = music::Segment::fromBand(*band_);
    });
    any |= failed([&] {
        needPerformance();
        if (!bandSegment_)
            raise(kErrNoObject, "Object variable or With block variable not set");
        performance_->playSegment(*bandSegment_);
    });
    report("erreur Bands", any);
}

void MusicEngine::ChangeTempo(int16_t tempo)
{
    const bool any = failed([&] {
        if (!performance_)
            raise(kErrNoObject, "Object variable or With block variable not set");
        // The tempo change is sent at the performance's current music time, so it applies from now
        // on.
        performance_->sendTempo(performance_->musicTime(), double(tempo));
    });
    report("erreur tempo", any);
}

void MusicEngine::ChangeVolume(int32_t volume)
{
    const bool any = failed([&] {
        if (!performance_)
            raise(kErrNoObject, "Object variable or With block variable not set");
        performance_->setMasterVolume(volumeCurve(volume));
    });
    report("erreur volume", any);
}

bool MusicEngine::hasMotif(int index) const
{
    // A slot counts only when the table was filled and the index lies below the filled count; with
    // 562 filled, index 562 is false.
    return motifStyle_ && index >= 0 && index < motifsFilled_;
}

bool MusicEngine::playMotif(int index)
{
    if (!performance_ || !hasMotif(index))
        return false;
    performance_->playSegment(motifStyle_->motifSegmentsByName()[size_t(index)]);
    return true;
}

void MusicEngine::stopAll()
{
    if (performance_)
        performance_->stopAll();
}

void MusicEngine::LIST_Bands_Click()
{
    // A cleared selection names no band: there is nothing to change.
    if (list_.ListIndex() < 0)
        return;
    ChangeBand();
    // The demo plays even if ChangeBand failed, and a failed playMotif goes unnoticed.
    if (options_.instrumentDemo && demoGate_ && demoGate_() == QLatin1String("ok"))
        playMotif(kDemoMotif);
}

void MusicEngine::Image_tempo_Click()
{
    if (!options_.beatKeys || !launchKey_)
        return;
    // The launch key picks a series, which picks the first beat motif slot: 0, 368 or 464.
    if (const auto series = seriesOfKey(*options_.beatKeys, launchKey_()))
        playMotif(beatMotif(*series));
}

std::optional<QString> MusicEngine::currentBand() const
{
    if (!band_)
        return std::nullopt;
    return QString::fromStdString(band_->name);
}

} // namespace cad::engine
