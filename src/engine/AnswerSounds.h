// The answer sounds of a screen: its own sound-effect performance, and the
// procedures that play a right or wrong sound drawn at random among the sound
// sets whose box is ticked (PlayRightSound, PlayWrongSound and player 2's
// PlayRightSoundB, PlayWrongSoundB). A failure is silent.
#pragma once

#include "audio/EffectPerformance.h"
#include "content/SoundSets.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace cad::audio { class Mixer; }
namespace cad::forms { class Form; }

namespace cad::engine {

using content::kSoundSets;
// The level of the sound-effect performance after an answer sound, in hundredths of a decibel.
inline constexpr int32_t kAnswerSoundLevel = -1000;

// Loads a sound resource (type DMSEG) by name; nothing when it is missing.
using SoundLoader = std::function<std::optional<QByteArray>(const QString& name)>;
// The program's own resources.
SoundLoader ownSounds();

enum class AnswerKind { Right, Wrong };

class AnswerSounds {
public:
    // The boxes are the screen's Check_<set>_V, _F (and _V2, _F2), read by name at
    // each answer. The performance plays on `mixer` (the program's output
    // when none is given).
    explicit AnswerSounds(forms::Form& form, audio::Mixer* mixer = nullptr, SoundLoader loader = ownSounds());
    ~AnswerSounds();
    AnswerSounds(const AnswerSounds&) = delete;
    AnswerSounds& operator=(const AnswerSounds&) = delete;

    void PlayRightSound();
    void PlayWrongSound();
    void PlayRightSoundB();
    void PlayWrongSoundB();
    // One answer sound for a player (1 or 2); false when nothing was played.
    bool playAnswer(int player, AnswerKind kind);

    // A sound set's sound as the options panel previews it: loaded and played in
    // place of the current sound, without touching the level. False when silent.
    bool preview(const QString& set, AnswerKind kind);

    audio::EffectPerformance& performance() { return *performance_; }
    // The name of the sound loaded last, empty before any.
    const QString& lastSound() const { return lastSound_; }

private:
    bool ticked(int player, AnswerKind kind, int set) const;
    bool load(const QString& name);

    forms::Form& form_;
    audio::Mixer* mixer_;
    SoundLoader loader_;
    std::shared_ptr<audio::EffectPerformance> performance_;
    QString lastSound_;
};

} // namespace cad::engine
