// The tempo, volume and duration inputs: the spins with their text boxes, the
// tempo button that applies the launch key's tempo and, on the listening screen,
// the timer that sends a new page's tempo 20 times.
//
// The spin holds the value and its box mirrors it; a typed value is taken over
// by its own rule (valid -> the spin, invalid -> the spin's value back in the
// box). The tempo sent is the spin's value times the factor of the series in play.
#pragma once

#include "engine/MusicEngine.h"
#include "engine/TempoFactor.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace cad::forms {
class CommandButton;
class Label;
class TextBox;
class Timer;
class UpDown;
} // namespace cad::forms

namespace cad::engine {

struct TempoControls {
    forms::UpDown* UpDown_Tempo = nullptr;
    forms::TextBox* EDIT_Tempo = nullptr;
    forms::UpDown* UpDown_Volume = nullptr;
    forms::TextBox* EDIT_Volume = nullptr;
    // Exercise and games screens.
    forms::UpDown* UpDown_chrono = nullptr;
    forms::TextBox* Text_chrono = nullptr;
    forms::CommandButton* Command_tempo = nullptr;
    // Listening screen: the re-send timer and its counter label.
    forms::Timer* Timer1 = nullptr;
    forms::Label* Label_timer = nullptr;
};

// Which series is in play now (from the launch key, or the listening page).
using SeriesSource = std::function<std::optional<Series>()>;

// The series of the menu's launch key, read through `launchKey`, in a key table.
SeriesSource seriesOfLaunchKey(KeyTable table, std::function<QString()> launchKey);
// The series of the listening screen's page start.
SeriesSource seriesOfPage(std::function<int()> pageStart);

class TempoInputs : public QObject {
public:
    // Sets the spins' ranges and wires every handler of the given controls.
    TempoInputs(const TempoControls& controls, MusicEngine& engine, SeriesSource series);
    ~TempoInputs() override;

    void Command_tempo_Click();
    void UpDown_Tempo_Change();
    void UpDown_Volume_Change();
    void UpDown_chrono_Change();
    // Takes a typed duration over into the duration spin (its focus handler).
    void UpDown_chrono_GotFocus();
    void EDIT_Tempo_KeyPress(int& keyAscii);
    void EDIT_Volume_KeyPress(int& keyAscii);
    void Text_chrono_KeyPress(int& keyAscii);
    void EDIT_Tempo_LostFocus();
    void EDIT_Volume_LostFocus();
    void Timer1_Timer();

    // Sends the spin's tempo scaled for a series; nothing without one.
    void sendTempo(std::optional<Series> series);
    // Commits whatever is typed in the boxes by each box's own rule; screens call it
    // before they store the boxes' texts.
    void commitTypedValues();
    // Sets the spins from stored texts (each followed by its box); a text that does
    // not read as a number gives the default (volume 100, tempo 100, duration 300).
    void applyStored(const QString& volume, const QString& tempo, const QString& duration = QString());

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tempoBox();
    void volumeBox();
    void durationBox();

    TempoControls c_;
    MusicEngine& engine_;
    SeriesSource series_;
};

} // namespace cad::engine
