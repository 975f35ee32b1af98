// The instrument pictures and the band list kept in line with the player's saved
// band index: ClearInstrumentFrames and ShowInstrument.
#pragma once

#include "engine/EngineTexts.h"

#include <QString>

#include <array>
#include <functional>

namespace cad::forms {
class Form;
class Image;
class ListBox;
} // namespace cad::forms

namespace cad::engine {

inline constexpr int kInstrumentCount = 44;

class InstrumentChoice {
public:
    // The pictures are the screen's Image_instrument_0 .. Image_instrument_43;
    // savedIndex reads the player's saved band index (a text).
    InstrumentChoice(forms::Form& form, forms::ListBox& LIST_Bands, std::function<QString()> savedIndex,
                     TextSource texts = programTexts());

    // Takes the frame off every picture.
    void ClearInstrumentFrames();
    // Selects the saved index in the band list (which changes the band) and frames
    // its picture; a step that fails is skipped and one message says so at the end.
    void ShowInstrument();

    forms::Image& picture(int k) const { return *pictures_.at(size_t(k)); }

private:
    forms::ListBox& list_;
    std::function<QString()> savedIndex_;
    TextSource texts_;
    std::array<forms::Image*, kInstrumentCount> pictures_{};
};

} // namespace cad::engine
