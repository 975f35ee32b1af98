// Host screens for the options panel: a screen carrying each copy of the panel
// with the controls of its screen that the panel touches (the clock, the
// countdown, the mascot and the score labels), the screen's engine components
// on a style fixture rendered into memory, and a player record kept in memory
// that counts its saves.
#pragma once

#include "GameFolder.h"
#include "HostScreen.h"
#include "engine/AnswerSounds.h"
#include "engine/InstrumentChoice.h"
#include "engine/MusicEngine.h"
#include "engine/TempoInputs.h"
#include "options/OptionsPanel.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Texts in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace cad::testing {

// A player record in memory, starting as a new player's.
struct MemoryRecord {
    MemoryRecord();
    options::PlayerRecord record();

    std::map<std::string, QString> fields;
    int saves = 0;
    std::vector<std::map<std::string, QString>> saved;  // the record at each save
};

// The screen a copy of the panel lies on. Its clock counts the countdown down
// by one each second and stops at 0, as the exercise and games clocks do.
class PanelScreenForm : public forms::Form {
public:
    explicit PanelScreenForm(options::PanelScreen which);

    forms::Timer& clock() const { return control<forms::Timer>("Timer2"); }
    forms::Label& countdown() const { return control<forms::Label>("Label_timer"); }
    template <class T> T& c(const char* name) const { return control<T>(QString::fromLatin1(name)); }
};

// One screen with its panel and engine components.
struct PanelHost {
    PanelHost(options::PanelScreen which, MemoryRecord& record, const QString& styleFolder,
              std::shared_ptr<music::Engine> synth, audio::Mixer& mixer, QString& launchKey, QString& demoGate);
    ~PanelHost();

    std::unique_ptr<PanelScreenForm> form;
    std::unique_ptr<options::OptionsPanel> panel;
    std::unique_ptr<engine::MusicEngine> music;
    std::unique_ptr<engine::TempoInputs> tempo;
    std::unique_ptr<engine::InstrumentChoice> instruments;
    std::unique_ptr<engine::AnswerSounds> sounds;

    template <class T> T& c(const char* name) const { return form->c<T>(name); }
    // Starts the clock as "Jouer/Rejouer" does: the countdown takes the duration.
    void start();
    // Replaces a box's text as a player would, and presses Enter when asked.
    void type(const char* box, const QString& text, bool enter = true);
};

// A short tone per sound, told apart by its pitch; empty for unknown names.
std::optional<QByteArray> answerSound(const QString& name);

// Fixture: a style, a synthesizer rendered into memory, a game folder, both
// copies of the panel and a menu that shows the theme.
class PanelsTest : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    PanelHost& exercise() { return *exercise_; }
    PanelHost& games() { return *games_; }
    std::unique_ptr<PanelHost> makeHost(options::PanelScreen which);

    MemoryRecord record;
    QString launchKey = "1";
    QString demoGate = "ok";
    std::unique_ptr<GameFolder> folder;
    std::unique_ptr<forms::Form> menu;
    std::unique_ptr<PanelHost> exercise_;
    std::unique_ptr<PanelHost> games_;
};

} // namespace cad::testing
