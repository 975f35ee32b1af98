#include "engine/AnswerSounds.h"

#include "audio/Device.h"
#include "audio/Mixer.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "res/Resources.h"
#include "shell/Random.h"

#include <vector>

namespace cad::engine {

namespace {

QString boxName(int player, AnswerKind kind, int set)
{
    QString name = QStringLiteral("Check_") + QLatin1String(kSoundSets[size_t(set)]) +
                   (kind == AnswerKind::Right ? QStringLiteral("_V") : QStringLiteral("_F"));
    if (player == 2)
        name += QLatin1Char('2');
    return name;
}

QString soundName(int set, AnswerKind kind)
{
    return QLatin1String(kSoundSets[size_t(set)]) +
           (kind == AnswerKind::Right ? QStringLiteral("_vrai") : QStringLiteral("_faux"));
}

} // namespace

SoundLoader ownSounds()
{
    return [](const QString& name) { return res::find("DMSEG", name); };
}

AnswerSounds::AnswerSounds(forms::Form& form, audio::Mixer* mixer, SoundLoader loader)
    : form_(form), mixer_(mixer), loader_(std::move(loader)),
      performance_(std::make_shared<audio::EffectPerformance>())
{
    if (!mixer_)
        mixer_ = &audio::programDevice().mixer();
    if (mixer_)
        mixer_->addSource(performance_);
}

AnswerSounds::~AnswerSounds()
{
    if (mixer_)
        mixer_->removeSource(performance_.get());
}

bool AnswerSounds::ticked(int player, AnswerKind kind, int set) const
{
    // Only a ticked box (1) counts; clear (0) and grey (2) are off, and so is a box
    // the screen does not have.
    auto* box = dynamic_cast<forms::CheckBox*>(form_.findControl(boxName(player, kind, set)));
    return box && box->Value() == 1;
}

bool AnswerSounds::load(const QString& name)
{
    const auto bytes = loader_ ? loader_(name) : std::nullopt;
    if (!bytes)
        return false;
    const std::vector<uint8_t> data(bytes->begin(), bytes->end());
    if (!performance_->playWav(data))
        return false;
    lastSound_ = name;
    return true;
}

bool AnswerSounds::playAnswer(int player, AnswerKind kind)
{
    try {
        bool any = false;
        for (int set = 0; set < int(kSoundSets.size()); ++set)
            any = any || ticked(player, kind, set);
        if (!any)
            return false;
        // A rejection draw: every ticked set is equally likely. Each attempt reseeds
        // from the clock; the generator mixes the clock into its state, so attempts
        // within one clock tick still draw afresh.
        int set = 0;
        do {
            shell::Randomize();
            set = shell::random().draw(0, int(kSoundSets.size()));
        } while (!ticked(player, kind, set));
        if (!load(soundName(set, kind)))
            return false;
        performance_->setMasterVolume(kAnswerSoundLevel);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void AnswerSounds::PlayRightSound() { playAnswer(1, AnswerKind::Right); }
void AnswerSounds::PlayWrongSound() { playAnswer(1, AnswerKind::Wrong); }
void AnswerSounds::PlayRightSoundB() { playAnswer(2, AnswerKind::Right); }
void AnswerSounds::PlayWrongSoundB() { playAnswer(2, AnswerKind::Wrong); }

bool AnswerSounds::preview(const QString& set, AnswerKind kind)
{
    for (int i = 0; i < int(kSoundSets.size()); ++i)
        if (set == QLatin1String(kSoundSets[size_t(i)])) {
            try {
                return load(soundName(i, kind));
            } catch (const std::exception&) {
                return false;
            }
        }
    return false;
}

} // namespace cad::engine
