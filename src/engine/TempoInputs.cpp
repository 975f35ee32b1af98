/*
 * Wires the tempo, volume and duration spins and text boxes to the music engine. Each spin's
 * Change handler mirrors its value into its box. Enter in a box, or leaving it, commits the typed
 * text through tempoBox, volumeBox or durationBox, which either set the spin or put the spin's
 * value back in the box. Tempo goes out only through sendTempo, scaled by whatever series the
 * SeriesSource returns at that moment, and the listening screen's timer repeats that send.
 */
#include "engine/TempoInputs.h"

#include "engine/Numbers.h"
#include "forms/Controls.h"

#include <QEvent>
#include <QToolButton>

namespace cad::engine {

namespace {

// Key code of Enter (carriage return) as passed to the KeyPress handlers; every other key leaves
// the box's text uncommitted.
constexpr int kEnter = 13;
// The tick count used when Label_timer holds no number, and the value the label is reset to when a
// run ends.
constexpr int kResendTicks = 20;
// Twenty ticks of 100 ms make one re-send run span two seconds.
constexpr int kResendIntervalMs = 100;

QString number(int v) { return QString::number(v); }

} // namespace

// The launch key is read at each call, not here, so the series follows the key in force when the
// tempo is sent. An empty function gives no series, and sendTempo then sends nothing.
SeriesSource seriesOfLaunchKey(KeyTable table, std::function<QString()> launchKey)
{
    return [table, launchKey = std::move(launchKey)]() -> std::optional<Series> {
        if (!launchKey)
            return std::nullopt;
        return seriesOfKey(table, launchKey());
    };
}

// Same pattern as seriesOfLaunchKey: the page start is read per call, so turning a page changes
// the series used by the next send.
SeriesSource seriesOfPage(std::function<int()> pageStart)
{
    return [pageStart = std::move(pageStart)]() -> std::optional<Series> {
        if (!pageStart)
            return std::nullopt;
        return seriesOfPageStart(pageStart());
    };
}

TempoInputs::TempoInputs(const TempoControls& controls, MusicEngine& engine, SeriesSource series)
    : c_(controls), engine_(engine), series_(std::move(series))
{
    // Each control is optional: a screen passes only the ones it has, and each block here is
    // skipped for a null pointer.
    if (auto* spin = c_.UpDown_Tempo) {
        spin->setMin(1);
        spin->setMax(300);
        spin->Change = [this] { UpDown_Tempo_Change(); };
    }
    if (auto* spin = c_.UpDown_Volume) {
        spin->setMin(0);
        spin->setMax(100);
        spin->Change = [this] { UpDown_Volume_Change(); };
    }
    if (auto* spin = c_.UpDown_chrono) {
        spin->setMin(1);
        spin->setMax(999);
        spin->Change = [this] { UpDown_chrono_Change(); };
        // The filter on the spin and on both its arrow buttons makes focus arriving there first
        // commit the text typed in the duration box, through eventFilter.
        spin->installEventFilter(this);
        for (QToolButton* arrow : {spin->upArrow(), spin->downArrow()})
            if (arrow)
                arrow->installEventFilter(this);
    }
    if (auto* box = c_.EDIT_Tempo) {
        box->setMaxLength(4);
        box->KeyPress = [this](int& k) { EDIT_Tempo_KeyPress(k); };
        box->LostFocus = [this] { EDIT_Tempo_LostFocus(); };
    }
    if (auto* box = c_.EDIT_Volume) {
        box->KeyPress = [this](int& k) { EDIT_Volume_KeyPress(k); };
        box->LostFocus = [this] { EDIT_Volume_LostFocus(); };
    }
    if (auto* box = c_.Text_chrono) {
        box->setMaxLength(4);
        box->KeyPress = [this](int& k) { Text_chrono_KeyPress(k); };
        // Leaving the duration box runs the same commit as focusing its spin, which is
        // durationBox.
        box->LostFocus = [this] { UpDown_chrono_GotFocus(); };
    }
    if (auto* button = c_.Command_tempo)
        button->Click = [this] { Command_tempo_Click(); };
    if (auto* timer = c_.Timer1) {
        // The timer only gets its interval here; the listening screen enables it to start a run,
        // and Timer1_Timer disables it.
        timer->setInterval(kResendIntervalMs);
        timer->Tick = [this] { Timer1_Timer(); };
    }
}

TempoInputs::~TempoInputs() = default;

bool TempoInputs::eventFilter(QObject* watched, QEvent* event)
{
    // Each FocusIn on a filtered object commits the duration box, and the event is still passed on
    // unconsumed.
    if (event->type() == QEvent::FocusIn)
        UpDown_chrono_GotFocus();
    return QObject::eventFilter(watched, event);
}

void TempoInputs::sendTempo(std::optional<Series> series)
{
    // With no series (an unknown key or an empty source) or no tempo spin, nothing is sent and the
    // engine keeps its last tempo.
    if (!series || !c_.UpDown_Tempo)
        return;
    // Example: a spin value of 101 in the Ternary series is sent as 151.5 rounded half to even,
    // which is 152; in the Half series it is sent as 202.
    engine_.ChangeTempo(scaledTempo(c_.UpDown_Tempo->Value(), *series));
}

void TempoInputs::Command_tempo_Click() { sendTempo(series_ ? series_() : std::nullopt); }

// Mirrors the value into the box and sends the tempo at once, so every spin step is heard.
void TempoInputs::UpDown_Tempo_Change()
{
    if (c_.EDIT_Tempo)
        c_.EDIT_Tempo->setText(number(c_.UpDown_Tempo->Value()));
    Command_tempo_Click();
}

void TempoInputs::UpDown_Volume_Change()
{
    if (c_.EDIT_Volume)
        c_.EDIT_Volume->setText(number(c_.UpDown_Volume->Value()));
    // Volume needs no series: the spin's value goes to the engine unscaled.
    engine_.ChangeVolume(c_.UpDown_Volume->Value());
}

// Only mirrored: nothing is sent, and screens read the duration when a run starts.
void TempoInputs::UpDown_chrono_Change()
{
    if (c_.Text_chrono)
        c_.Text_chrono->setText(number(c_.UpDown_chrono->Value()));
}

void TempoInputs::tempoBox()
{
    if (!c_.EDIT_Tempo || !c_.UpDown_Tempo)
        return;
    // typedValue checks the text against kTempoRule. When it gives nothing, the box is reset to
    // the spin's value, so box and spin never stay apart after a commit.
    if (const auto v = typedValue(c_.EDIT_Tempo->Text(), kTempoRule)) {
        c_.UpDown_Tempo->setValue(*v);
        // Applied again, so that a typed value equal to the spin's is applied too.
        Command_tempo_Click();
    } else {
        c_.EDIT_Tempo->setText(number(c_.UpDown_Tempo->Value()));
    }
}

void TempoInputs::volumeBox()
{
    if (!c_.EDIT_Volume || !c_.UpDown_Volume)
        return;
    if (const auto v = typedValue(c_.EDIT_Volume->Text(), kVolumeRule)) {
        c_.UpDown_Volume->setValue(*v);
        engine_.ChangeVolume(c_.UpDown_Volume->Value());
    } else {
        c_.EDIT_Volume->setText(number(c_.UpDown_Volume->Value()));
    }
}

void TempoInputs::durationBox()
{
    if (!c_.Text_chrono || !c_.UpDown_chrono)
        return;
    // The same take-over for the duration, with nothing sent.
    if (const auto v = typedValue(c_.Text_chrono->Text(), kDurationRule))
        c_.UpDown_chrono->setValue(*v);
    else
        c_.Text_chrono->setText(number(c_.UpDown_chrono->Value()));
}

void TempoInputs::UpDown_chrono_GotFocus() { durationBox(); }

void TempoInputs::EDIT_Tempo_KeyPress(int& keyAscii)
{
    // Only Enter commits; the same commit runs when the box loses focus.
    if (keyAscii == kEnter)
        tempoBox();
}

void TempoInputs::EDIT_Volume_KeyPress(int& keyAscii)
{
    if (keyAscii == kEnter)
        volumeBox();
}

void TempoInputs::Text_chrono_KeyPress(int& keyAscii)
{
    if (keyAscii == kEnter)
        durationBox();
}

void TempoInputs::EDIT_Tempo_LostFocus() { tempoBox(); }

void TempoInputs::EDIT_Volume_LostFocus() { volumeBox(); }

void TempoInputs::Timer1_Timer()
{
    // Each tick mirrors the box again and re-sends the tempo for the series current at that tick,
    // so a page turned during the run is picked up.
    if (c_.EDIT_Tempo && c_.UpDown_Tempo)
        c_.EDIT_Tempo->setText(number(c_.UpDown_Tempo->Value()));
    Command_tempo_Click();
    if (!c_.Label_timer)
        return;
    // Label_timer holds the ticks left. Example: "20" becomes 19 after the first tick, and "1"
    // becomes 0, which stops the timer and writes 20 back for the next run. A run from 20
    // therefore sends 20 times.
    const int left = storedValue(c_.Label_timer->Caption(), kResendTicks, -32768, 32767) - 1;
    if (left <= 0) {
        if (c_.Timer1)
            c_.Timer1->setEnabled(false);
        c_.Label_timer->setCaption(number(kResendTicks));
    } else {
        c_.Label_timer->setCaption(number(left));
    }
}

void TempoInputs::commitTypedValues()
{
    // The boxes are committed independently in this order, so an invalid text in one does not stop
    // the others.
    tempoBox();
    volumeBox();
    durationBox();
}

void TempoInputs::applyStored(const QString& volume, const QString& tempo, const QString& duration)
{
    if (c_.UpDown_Volume) {
        // Each text is read by storedValue within the spin's range, falling back to the default.
        // The box is then rewritten from the spin, so it shows the value actually taken.
        c_.UpDown_Volume->setValue(storedValue(volume, kDefaultVolume, 0, 100));
        if (c_.EDIT_Volume)
            c_.EDIT_Volume->setText(number(c_.UpDown_Volume->Value()));
    }
    if (c_.UpDown_Tempo) {
        c_.UpDown_Tempo->setValue(storedValue(tempo, kDefaultTempo, 1, 300));
        if (c_.EDIT_Tempo)
            c_.EDIT_Tempo->setText(number(c_.UpDown_Tempo->Value()));
    }
    // A null duration, the default argument, leaves the duration spin unchanged; screens without
    // one pass only two texts.
    if (c_.UpDown_chrono && !duration.isNull())
        c_.UpDown_chrono->setValue(storedValue(duration, kDefaultDuration, 1, 999));
}

} // namespace cad::engine
