#include "listen/Form_ecouter.h"

#include "design/Design.h"
#include "engine/Numbers.h"
#include "forms/Layout.h"
#include "res/Resources.h"
#include "menu/Form_choix_rythme.h"
#include "startup/Backdrop.h"
#include "startup/Form_nouveau_joueur.h"
#include "startup/ProgramFile.h"
#include "startup/ResPicture.h"
#include "startup/SharedPicture.h"
#include "texts/Texts.h"
#include "shell/GameFolder.h"

#include <QDir>

using namespace cad::forms;
using cad::listen::Page;

namespace {

constexpr VbColor kWhite = 0xFFFFFF;
constexpr VbColor kBlack = 0x000000;

const VbFont kHeaderFont{"MS Sans Serif", 9.75};
const VbFont kButtonFont{"MS Sans Serif", 8.25};
const VbFont kBoxFont{"Times New Roman", 12, true};

// The figure pictures: 3 columns by 9 rows in reading order.
constexpr int kSlotLeft[3] = {1380, 4920, 8460};
constexpr int kSlotTop = 60;
constexpr int kSlotRowStep = 900;
constexpr int kSlotWidth = 3495;
constexpr int kSlotHeight = 855;
constexpr int kPageButtonWidth = 315;
constexpr int kPageButtonHeight = 255;

// Built before the figure pictures and page buttons (below them).
const ControlRow kFrames[] = {
    {.kind = Kind::Shape, .name = "Shape1", .left = 60, .top = 60, .width = 1275, .height = 3795,
     .foreColor = kBlack},
    {.kind = Kind::Shape, .name = "Shape3", .left = 60, .top = 3960, .width = 1275, .height = 2055,
     .foreColor = kBlack},
    {.kind = Kind::Shape, .name = "Shape2", .left = 60, .top = 6120, .width = 1275, .height = 1995,
     .foreColor = kBlack},
    {.kind = Kind::Shape, .name = "Shape4", .left = 1380, .top = 8220, .width = 10575, .height = 675,
     .foreColor = kBlack},
    {.kind = Kind::Label, .name = "Label_binaire3a", .left = 120, .top = 240, .width = 1155, .height = 1095,
     .caption = "Mesures binaires : 2/4, 3/4, 4/4 (C)", .font = kHeaderFont, .foreColor = kBlack,
     .flags = Center | Transparent},
    {.kind = Kind::Label, .name = "Label_binaire3b", .left = 120, .top = 4200, .width = 1155, .height = 855,
     .caption = "Mesures binaires : 2/2, 3/2, 4/2", .font = kHeaderFont, .foreColor = kBlack,
     .flags = Center | Transparent},
    {.kind = Kind::Label, .name = "Label_ternaire3", .left = 120, .top = 6300, .width = 1155, .height = 945,
     .caption = "Mesures ternaires : 6/8", .font = kHeaderFont, .foreColor = kBlack, .flags = Center | Transparent},
};

// The bottom bar and the values outside the drawing area.
const ControlRow kBar[] = {
    {.kind = Kind::Image, .name = "Image_cacher_options", .left = 60, .top = 8460, .width = 600, .height = 480},
    // Widened to the left, its text against the box, so that every language fits.
    {.kind = Kind::Label, .name = "Label_volume", .left = 3360, .top = 8460, .width = 1455, .height = 255,
     .caption = "Volume :", .font = kHeaderFont, .foreColor = kBlack, .flags = Right | Transparent},
    {.kind = Kind::TextBox, .name = "EDIT_Volume", .left = 4980, .top = 8460, .width = 495, .height = 375,
     .caption = "50", .font = kBoxFont},
    {.kind = Kind::UpDown, .name = "UpDown_Volume", .left = 5580, .top = 8400, .width = 240, .height = 375,
     .value = 100},
    {.kind = Kind::Label, .name = "Label_tempo", .left = 6960, .top = 8460, .width = 855, .height = 375,
     .caption = "Tempo", .font = kHeaderFont, .foreColor = kBlack, .flags = Transparent},
    {.kind = Kind::Image, .name = "Image_note", .left = 7920, .top = 8280, .width = 540, .height = 525,
     .toolTip = "Tempo"},
    {.kind = Kind::TextBox, .name = "EDIT_Tempo", .left = 8400, .top = 8460, .width = 675, .height = 375,
     .caption = "100", .font = kBoxFont},
    {.kind = Kind::UpDown, .name = "UpDown_Tempo", .left = 9120, .top = 8400, .width = 255, .height = 375,
     .value = 300},
    {.kind = Kind::ListBox, .name = "LIST_Bands", .left = 15540, .top = 240, .width = 3075, .height = 8610},
    {.kind = Kind::Label, .name = "Label_timer", .left = 600, .top = 9760, .width = 615, .height = 255,
     .caption = "20"},
    {.kind = Kind::Timer, .name = "Timer1", .flags = TimerOff, .value = 100},
};

std::shared_ptr<cad::music::Engine>& synth()
{
    static std::shared_ptr<cad::music::Engine> s;
    return s;
}

Form_nouveau_joueur& holder() { return get<Form_nouveau_joueur>(); }

QByteArray numbered(const char* prefix, int n) { return prefix + QByteArray::number(n); }

// The whole number of a stored text, as the band list takes it.
int storedBand(const QString& text)
{
    return cad::engine::storedValue(text, cad::engine::kDefaultBand, -32768, 32767);
}

} // namespace

void Form_ecouter::setSynth(std::shared_ptr<cad::music::Engine> s) { synth() = std::move(s); }

Form_ecouter::Form_ecouter() : Form("Form_ecouter", 12000, 9000, BorderStyle::None)
{
    setCaption("Cadencello");
    setBackColor(kWhite);
    build(*this, kFrames);
    for (int k = 1; k <= cad::listen::kSlots; ++k) {
        const int row = (k - 1) / 3;
        auto& picture = static_cast<cad::forms::Image&>(
            build(*this, ControlRow{.kind = Kind::Image, .name = numbered("Image", k).constData(),
                                    .left = kSlotLeft[(k - 1) % 3], .top = kSlotTop + kSlotRowStep * row,
                                    .width = kSlotWidth, .height = kSlotHeight, .flags = BorderSingle}));
        picture.setMousePointer(cad::design::handCursor());
        picture.Click = [this, k] { Image_Click(k); };
        picture.MouseDown = [this, k](int, int, double, double) { Image_MouseDown(k); };
        picture.MouseUp = [this, k](int, int, double, double) { Image_MouseUp(k); };
        Image[size_t(k)] = &picture;
    }
    for (const Page& page : cad::listen::pages()) {
        const auto place = cad::listen::buttonPlace(page);
        const QByteArray caption = QByteArray::number(page.caption);
        auto& button = static_cast<Label&>(
            build(*this, ControlRow{.kind = Kind::Label, .name = numbered("Label", page.button).constData(),
                                    .left = place.left, .top = place.top, .width = kPageButtonWidth,
                                    .height = kPageButtonHeight, .caption = caption.constData(),
                                    .font = kButtonFont, .foreColor = kWindowText,
                                    .backColor = kWindowBackground, .flags = BorderSingle | Center}));
        const int n = page.button;
        button.Click = [this, n] { Label_Click(n); };
        PageButton[size_t(n)] = &button;
    }
    // The first page's button has the marked look at design.
    mark(1);
    build(*this, kBar);

    Label_binaire3a = &control<Label>("Label_binaire3a");
    Label_binaire3b = &control<Label>("Label_binaire3b");
    Label_ternaire3 = &control<Label>("Label_ternaire3");
    Image_cacher_options = &control<cad::forms::Image>("Image_cacher_options");
    Label_volume = &control<Label>("Label_volume");
    EDIT_Volume = &control<TextBox>("EDIT_Volume");
    UpDown_Volume = &control<UpDown>("UpDown_Volume");
    Label_tempo = &control<Label>("Label_tempo");
    Image_note = &control<cad::forms::Image>("Image_note");
    EDIT_Tempo = &control<TextBox>("EDIT_Tempo");
    UpDown_Tempo = &control<UpDown>("UpDown_Tempo");
    LIST_Bands = &control<ListBox>("LIST_Bands");
    Label_timer = &control<Label>("Label_timer");
    Timer1 = &control<Timer>("Timer1");
    UpDown_Volume->setValue(50);
    UpDown_Tempo->setValue(100);

    Image_cacher_options->setPicture(cad::design::picture("retour.png"));
    Image_cacher_options->setMousePointer(cad::design::handCursor());
    Image_cacher_options->Click = [this] { Image_cacher_options_Click(); };
    Image_note->setPicture(cad::design::picture("menu_noire.png"));
    setWayOut([this] { Image_cacher_options_Click(); });
}

Form_ecouter::~Form_ecouter() = default;

// ---- Load -----------------------------------------------------------------------

void Form_ecouter::Form_Load()
{
    // The place, the background and the headers: a failure here goes back to
    // whatever caused the load.
    centreOnScreen();
    loadBackground();
    Label_binaire3a->setCaption(cad::texts::text("Label_binaire1"));
    Label_binaire3b->setCaption(cad::texts::text("Label_binaire2"));
    Label_ternaire3->setCaption(cad::texts::text("Label_ternaire"));
    // From here a failing step is skipped and the load goes on.
    startMusic();
    // Page 1 first, so that the stored tempo is sent as it stands (quarter-note
    // beats), whatever page was shown when the screen was last left.
    pageStart_ = 0;
    applyRecord();
    try {
        Affichage();
    } catch (const std::exception&) {
    }
    mark(1);
    Label_volume->setCaption(cad::texts::text("Label_volume"));
}

void Form_ecouter::loadBackground()
{
    const QString theme = holder().Label_fond->Caption();
    cad::ResPicture loader;
    loader.setFileName(cad::startup::programFile());
    if (cad::startup::isThemeWord(theme.toStdString()))
        setPicture(cad::startup::sharedResPicture(loader.FileName(), "fond", theme.toStdString()));
}

void Form_ecouter::startMusic()
{
    using cad::engine::ErrorPolicy;
    using cad::engine::MusicEngine;
    using cad::engine::MusicEngineOptions;
    auto engine = [this](ErrorPolicy policy) {
        auto m = std::make_unique<MusicEngine>(
            *LIST_Bands, MusicEngineOptions{.policy = policy, .beatKeys = std::nullopt, .instrumentDemo = false});
        if (synth())
            m->setSynth(synth());
        return m;
    };
    music_ = engine(ErrorPolicy::Raise);
    try {
        music_->createPerformance();
    } catch (const std::exception&) {
        // No music on this screen: said once, then every music step is silent.
        const QString text = music_->performanceFailureText();
        music_ = engine(ErrorPolicy::Silent);
        MsgBox(text);
    }
    music_->loadStyleInFolder(cad::shell::gameFolder());
    for (auto step : {&MusicEngine::fillMotifTable, &MusicEngine::ListeBands}) {
        try {
            ((*music_).*step)();
        } catch (const std::exception&) {
        }
    }
    tempo_ = std::make_unique<cad::engine::TempoInputs>(
        cad::engine::TempoControls{.UpDown_Tempo = UpDown_Tempo,
                                   .EDIT_Tempo = EDIT_Tempo,
                                   .UpDown_Volume = UpDown_Volume,
                                   .EDIT_Volume = EDIT_Volume,
                                   .Timer1 = Timer1,
                                   .Label_timer = Label_timer},
        *music_, cad::engine::seriesOfPage([this] { return pageStart_; }));
}

void Form_ecouter::applyRecord()
{
    // Volume and tempo: their spins raise their change handlers, which fill the
    // boxes and apply them; a stored text that is no number gives the default.
    try {
        tempo_->applyStored(holder().field("volume"), holder().field("tempo"));
    } catch (const std::exception&) {
    }
    // The band: its row in the band list; a row outside the list chooses none.
    const int band = storedBand(holder().field("instruments"));
    if (band >= 0 && band < LIST_Bands->ListCount()) {
        try {
            LIST_Bands->setListIndex(band);
        } catch (const std::exception&) {
        }
    }
}

// ---- Pages ----------------------------------------------------------------------

void Form_ecouter::Affichage()
{
    for (int k = 16; k <= cad::listen::kSlots; ++k)
        Image[size_t(k)]->setVisible(true);
    for (int n = 1; n <= cad::listen::kPageButtons; ++n)
        PageButton[size_t(n)]->setAppearance(0);
    // Every display reads its pictures anew, nothing is kept between pages:
    // each through a loader of its own, on the program's file opened once for
    // the page (mapping the whole file for each picture would take most of a
    // page's time).
    const QString file = cad::startup::programFile();
    int error = 0;
    const int32_t module = cad::res::loadModule(file, &error);
    if (!module) {
        // The loader's own opening says why, with its error.
        cad::ResPicture loader;
        loader.setFileName(file);
    }
    struct Closer {
        int32_t module;
        ~Closer() { cad::res::freeModule(module); }
    } closer{module};
    for (int k = 1; k <= cad::listen::kSlots; ++k) {
        if (!cad::listen::slotShown(pageStart_, k)) {
            Image[size_t(k)]->setVisible(false);
            continue;
        }
        cad::ResPicture loader;
        loader.setHInstance(module);
        Image[size_t(k)]->setPicture(loader.LoadResPicture("images", int32_t(cad::listen::pictureOfSlot(pageStart_, k))));
    }
}

void Form_ecouter::mark(int n)
{
    PageButton[size_t(n)]->setAppearance(1);
    PageButton[size_t(n)]->setBackColor(kWhite);
}

void Form_ecouter::Label_Click(int n)
{
    const Page& page = cad::listen::pageOfButton(n);
    Image_note->setPicture(get<Form_choix_rythme>().control<cad::forms::Image>(page.beatPicture).Picture());
    music_->stopAll();
    pageStart_ = page.start;
    Affichage();
    mark(n);
    // The timer sends the new series' tempo from its next tick on, 20 times.
    Timer1->setEnabled(true);
}

void Form_ecouter::Image_Click(int k)
{
    music_->stopAll();
    music_->playMotif(cad::listen::motifOfSlot(pageStart_, k));
}

void Form_ecouter::Image_MouseDown(int k) { Image[size_t(k)]->setAppearance(1); }

void Form_ecouter::Image_MouseUp(int k) { Image[size_t(k)]->setAppearance(0); }

// ---- Exit -----------------------------------------------------------------------

void Form_ecouter::storeSettings()
{
    // What is typed and not yet taken over goes through the boxes' own rules
    // first, so the record only ever gets a volume 0-100 and a tempo 1-300.
    tempo_->commitTypedValues();
    holder().setField("volume", EDIT_Volume->Text());
    holder().setField("tempo", EDIT_Tempo->Text());
}

void Form_ecouter::storeIfLoaded()
{
    if (cad::forms::isLoaded<Form_ecouter>())
        get<Form_ecouter>().storeSettings();
}

void Form_ecouter::Image_cacher_options_Click()
{
    music_->stopAll();
    storeSettings();
    holder().Command_UpdateRecord->setValue(true);
    Unload();
}

void Form_ecouter::Form_Unload(int& cancel)
{
    (void)cancel;
    // Nothing of the player record is touched here: a change of player or quit
    // on the menu has stored this screen's values before it unloads it.
    Timer1->setEnabled(false);
    if (music_)
        music_->stopAll();
}
