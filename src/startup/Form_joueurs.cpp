#include "startup/Form_joueurs.h"

#include "db/PlayerTable.h"
#include "design/Design.h"
#include "exercise/Form_rythme.h"
#include "forms/Layout.h"
#include "games/Form_jeux.h"
#include "menu/Form_choix_rythme.h"
#include "startup/Form_accueil.h"
#include "startup/Form_nouveau_joueur.h"
#include "startup/Form_password.h"
#include "startup/Form_traduction.h"
#include "startup/LanguageFile.h"
#include "startup/PasswordHash.h"
#include "startup/PlayerDatabase.h"
#include "shell/GameFolder.h"

using namespace cad::forms;

namespace {

// The language file of the game folder.
std::string languageFile()
{
    return cad::shell::gameFilePath(QString::fromLatin1(cad::startup::kLanguageFileName)).toStdString();
}

const VbFont kButtonFont{"Times New Roman", 12, true};

// The six flags, in the order of the language numbers 1..6.
struct Flag {
    const char* control;
    const char* picture;
    int left;
};
const Flag kFlags[6] = {
    {"Image_langue", "flag_francais.png", 120},    {"Image_anglais", "flag_anglais.png", 840},
    {"Image_espagnol", "flag_espagnol.png", 1560}, {"Image_portugal", "flag_portugais.png", 2280},
    {"Image_italie", "flag_italien.png", 3000},    {"Image_allemagne", "flag_allemand.png", 3720},
};

const ControlRow kLayout[] = {
    {.kind = Kind::Label, .name = "Label_nom", .left = 120, .top = 660, .width = 3855, .height = 375,
     .caption = "nom_du_joueur", .flags = Transparent},
    {.kind = Kind::ComboBox, .name = "DBCombo1", .left = 120, .top = 1020, .width = 4155, .height = 315,
     .flags = ListOnly},
    {.kind = Kind::Label, .name = "Label_password", .left = 120, .top = 1500, .width = 2175, .height = 255,
     .caption = "mot_de_passe", .flags = Transparent | Disabled},
    {.kind = Kind::TextBox, .name = "Text_password_test", .left = 120, .top = 1860, .width = 4095,
     .height = 285, .flags = Disabled},
    {.kind = Kind::Label, .name = "Label_quitter", .left = 120, .top = 2340, .width = 1155, .height = 375,
     .caption = "quitter", .font = kButtonFont, .foreColor = 0x000000, .backColor = kWindowBackground,
     .flags = BorderSingle | Center | Pressable},
    {.kind = Kind::Label, .name = "Command_nouveau", .left = 1320, .top = 2340, .width = 1755, .height = 375,
     .caption = "nouveau_joueur", .font = kButtonFont, .foreColor = 0x000000, .backColor = kWindowBackground,
     .flags = BorderSingle | Center | Pressable},
    {.kind = Kind::Label, .name = "Label_jouer", .left = 3120, .top = 2340, .width = 1155, .height = 375,
     .caption = "suivant", .font = kButtonFont, .foreColor = 0x000000, .backColor = kWindowBackground,
     .flags = BorderSingle | Center | Pressable},
    // Outside the drawing area: the stored password of the row Data1 stands on.
    // Hidden and disabled, so that no key press can reach, copy or clear it.
    {.kind = Kind::TextBox, .name = "Text_password", .left = 4800, .top = 0, .width = 1200, .height = 285,
     .flags = Hidden | Disabled},
};

// The captions copied from the text table: on this screen, then on the record holder.
struct CaptionCopy {
    bool onHolder;
    const char* control;
    const char* key;
};
const CaptionCopy kCaptions[] = {
    {false, "Label_nom", "nom_du_joueur"},
    {false, "Label_password", "mot_de_passe"},
    {false, "Label_quitter", "quitter"},
    {false, "Command_nouveau", "nouveau_joueur"},
    {false, "Label_jouer", "suivant"},
    {true, "Command_save", "valider"},
    {true, "Label_cancel", "annuler"},
    {true, "Label_passe", "utiliser_un_mot_de_passe"},
    {true, "Label_nom", "indiquez_votre_nom"},
    {true, "Label_oui", "oui"},
    {true, "Label_Non", "non"},
};

void showMessage(const char* key)
{
    Form_password::setMessage(get<Form_traduction>().text(key));
    get<Form_password>().Show(vbModal);
}

} // namespace

Form_joueurs::Form_joueurs() : Form("Form_joueurs", 4395, 2850, BorderStyle::None)
{
    setCaption("Cadencello");
    for (int i = 0; i < 6; ++i) {
        auto& flag = static_cast<Image&>(build(
            *this, ControlRow{.kind = Kind::Image, .name = kFlags[i].control, .left = kFlags[i].left,
                              .top = 120, .width = 540, .height = 375}));
        flag.setPicture(cad::design::picture(QString::fromUtf8(kFlags[i].picture)));
        flag.setMousePointer(cad::design::handCursor());
        flag.Click = [this, i] { languageFlag_Click(i); };
    }
    build(*this, kLayout);

    Label_nom = &control<Label>("Label_nom");
    DBCombo1 = &control<ComboBox>("DBCombo1");
    Label_password = &control<Label>("Label_password");
    Text_password_test = &control<TextBox>("Text_password_test");
    Label_quitter = &control<Label>("Label_quitter");
    Command_nouveau = &control<Label>("Command_nouveau");
    Label_jouer = &control<Label>("Label_jouer");
    Text_password = &control<TextBox>("Text_password");

    Text_password_test->setPasswordChar(QLatin1Char('*'));
    for (Label* button : {Label_quitter, Command_nouveau, Label_jouer})
        button->setMousePointer(cad::design::handCursor());

    DBCombo1->Click = [this] { DBCombo1_Click(); };
    Label_jouer->Click = [this] { Label_jouer_Click(); };
    Command_nouveau->Click = [this] { Command_nouveau_Click(); };
    Label_quitter->Click = [this] { Label_quitter_Click(); };
    setWayOut([this] { Label_quitter_Click(); });
}

const char* Form_joueurs::flagName(int index) { return kFlags[index].control; }

void Form_joueurs::Form_Load()
{
    centreOnScreen();
    // The record holder is loaded (its data source opens the table) but stays
    // hidden: it is seen only while a new player is created.
    Form_nouveau_joueur& holder = get<Form_nouveau_joueur>();

    // A missing, empty or unreadable file means French; a number that names no
    // language keeps the language shown so far (French at the first load).
    const std::string current = holder.Label_langue->Caption().toStdString();
    const std::string_view word = cad::startup::languageWordOnLoad(languageFile(), current);
    holder.Label_langue->setCaption(QString::fromUtf8(word.data(), qsizetype(word.size())));
    get<Form_traduction>().Command_langue->setValue(true);
    copyCaptions();

    Data1.bind({"password", [this] { return Text_password->Text().toStdString(); },
                [this](const std::string& v) { Text_password->setText(QString::fromStdString(v)); }});
    cad::startup::openPlayerTable(Data1);
    fillList();
}

void Form_joueurs::fillList()
{
    DBCombo1->Clear();
    for (const auto& entry : Data1.list("Nom")) {
        DBCombo1->AddItem(QString::fromStdString(entry.text));
        DBCombo1->setItemData(DBCombo1->ListCount() - 1, long(entry.bookmark));
    }
}

void Form_joueurs::copyCaptions()
{
    const Form_traduction& table = get<Form_traduction>();
    Form& holder = get<Form_nouveau_joueur>();
    for (const CaptionCopy& c : kCaptions) {
        Form& target = c.onHolder ? holder : static_cast<Form&>(*this);
        target.control<Label>(QString::fromUtf8(c.control)).setCaption(table.text(c.key));
    }
}

void Form_joueurs::languageFlag_Click(int index)
{
    const int number = index + 1;
    const auto word = cad::startup::languageWordFor(number);
    get<Form_nouveau_joueur>().Label_langue->setCaption(QString::fromUtf8(word->data(), qsizetype(word->size())));
    get<Form_traduction>().Command_langue->setValue(true);
    copyCaptions();
    // The choice is kept for the next start; a folder that cannot be written
    // only loses that, and is reported.
    try {
        cad::startup::writeLanguageNumber(languageFile(), number);
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()));
    }
}

void Form_joueurs::DBCombo1_Click()
{
    const int index = DBCombo1->ListIndex();
    if (index < 0)
        return;
    try {
        const auto bookmark = cad::db::Bookmark(DBCombo1->ItemData(index));
        Data1.moveTo(bookmark);
        get<Form_nouveau_joueur>().Data1.moveTo(bookmark);
    } catch (const std::exception&) {
        return;
    }
    const bool hasPassword = !Text_password->Text().isEmpty();
    Text_password_test->setEnabled(hasPassword);
    Label_password->setEnabled(hasPassword);
}

void Form_joueurs::Label_jouer_Click()
{
    if (!cad::startup::passwordMatches(Text_password_test->Text().toStdString(),
                                       Text_password->Text().toStdString())) {
        showMessage("passe_incorret");
        return;
    }
    if (DBCombo1->Text().isEmpty()) {
        showMessage("choisir_utilisateur");
        return;
    }
    // Any failure ends the sequence quietly; what was done stays done. Events
    // handled while it waits may quit (which unloads this screen): then it stops.
    const auto ended = [this] { return !isLoaded(); };
    try {
        get<Form_choix_rythme>();
        DoEvents();
        if (ended())
            return;
        get<Form_accueil>().Show();
        get<Form_rythme>();
        DoEvents();
        if (ended())
            return;
        get<Form_jeux>();
        DoEvents();
        if (ended())
            return;
        get<Form_choix_rythme>().Show();
        // The player now plays: this screen stays loaded but out of sight and
        // takes no input, so no other name can be picked (and no other row
        // saved) without its password, until the menu's change of player.
        setEnabled(false);
        Hide();
    } catch (const std::exception&) {
    }
}

void Form_joueurs::Command_nouveau_Click()
{
    // The new row makes the holder's creation screen visible and usable.
    Form_nouveau_joueur& holder = get<Form_nouveau_joueur>();
    holder.Command1->setValue(true);
    holder.Show();
    Unload();
}

void Form_joueurs::Label_quitter_Click()
{
    Unload();
    unload<Form_nouveau_joueur>();
    unload<Form_traduction>();
    unload<Form_accueil>();
    // Quit ends the program even when another screen is still loaded.
    if (!loadedForms().empty())
        End();
}

void Form_joueurs::comeBack()
{
    setEnabled(true);
    Text_password_test->setText(QString());
    Show();
}
