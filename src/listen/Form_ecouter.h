// The listening catalogue: 800 x 600 pixels without border, shown modelessly
// over the menu by its listening button. All 560 figures, 27 pictures to a
// page on 22 pages grouped by series; a click on a picture plays that figure
// with the player's volume, tempo and band; the page buttons turn the pages
// and send the tempo of the page's series again for two seconds.
//
// Loaded at each opening and unloaded at each exit: the load sets the music
// up anew (a performance of the screen's own), shows page 1 of the quarter-
// note series and applies the volume, tempo and band of the player record.
// The exit stores volume and tempo in the record, saves it and unloads the
// screen, which brings the menu back into view. A change of player or quit on
// the menu stores them too (storeIfLoaded) before the menu saves the record.
//
// The music procedures raise their errors, as nothing on this screen handles
// them; an engine that cannot start is said once at the load, and the screen
// then runs silent: the pages still turn and the figures play nothing.
#pragma once

#include "engine/MusicEngine.h"
#include "engine/TempoInputs.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "listen/ListenPages.h"

#include <array>
#include <memory>

namespace cad::music { class Engine; }

class Form_ecouter : public cad::forms::Form {
public:
    Form_ecouter();
    ~Form_ecouter() override;

    // The synthesizer the screen's performance plays on, for screens loaded
    // from now on; nothing: the program's own.
    static void setSynth(std::shared_ptr<cad::music::Engine> synth);
    // When the screen is loaded: takes over what is typed in its boxes and
    // writes its volume and tempo into the player record (which is not saved).
    static void storeIfLoaded();

    void Form_Load() override;
    void Form_Unload(int& cancel) override;

    // Shows the page that the page start names.
    void Affichage();
    void Image_cacher_options_Click();
    // Figure slot k (1..27) and page button n (1..22).
    void Image_Click(int k);
    void Image_MouseDown(int k);
    void Image_MouseUp(int k);
    void Label_Click(int n);

    // The first figure of the page shown, minus 1.
    int pageStart() const { return pageStart_; }
    cad::engine::MusicEngine& music() { return *music_; }
    cad::engine::TempoInputs& tempoInputs() { return *tempo_; }

    std::array<cad::forms::Image*, cad::listen::kSlots + 1> Image{};              // Image[1]..Image[27]
    std::array<cad::forms::Label*, cad::listen::kPageButtons + 1> PageButton{};  // Label1..Label22
    cad::forms::Label* Label_binaire3a = nullptr;
    cad::forms::Label* Label_binaire3b = nullptr;
    cad::forms::Label* Label_ternaire3 = nullptr;
    cad::forms::Image* Image_cacher_options = nullptr;
    cad::forms::Label* Label_volume = nullptr;
    cad::forms::TextBox* EDIT_Volume = nullptr;
    cad::forms::UpDown* UpDown_Volume = nullptr;
    cad::forms::Label* Label_tempo = nullptr;
    cad::forms::Image* Image_note = nullptr;
    cad::forms::TextBox* EDIT_Tempo = nullptr;
    cad::forms::UpDown* UpDown_Tempo = nullptr;
    cad::forms::ListBox* LIST_Bands = nullptr;
    cad::forms::Label* Label_timer = nullptr;
    cad::forms::Timer* Timer1 = nullptr;

private:
    void loadBackground();
    // The performance, the style, the motif table and the band list.
    void startMusic();
    void applyRecord();
    void mark(int n);
    void storeSettings();

    std::unique_ptr<cad::engine::MusicEngine> music_;
    std::unique_ptr<cad::engine::TempoInputs> tempo_;
    int pageStart_ = 0;
};
