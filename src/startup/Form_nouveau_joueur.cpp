#include "startup/Form_nouveau_joueur.h"

#include "db/PlayerTable.h"
#include "design/Design.h"
#include "forms/Layout.h"
#include "startup/Form_joueurs.h"
#include "startup/Form_password.h"
#include "startup/PasswordHash.h"
#include "startup/PlayerDatabase.h"
#include "texts/Texts.h"

#include <string>

using namespace cad::forms;

namespace {

const VbFont kButtonFont{"Times New Roman", 12, true};

// The new-player screen. The captions come from the text table when the player
// choice screen loads or changes language.
const ControlRow kLayout[] = {
    {.kind = Kind::Label, .name = "Label_nom", .left = 120, .top = 120, .width = 2895, .height = 255,
     .caption = "indiquez_votre_nom", .flags = Transparent},
    {.kind = Kind::TextBox, .name = "Text_nom", .left = 120, .top = 480, .width = 4095, .height = 285},
    {.kind = Kind::Label, .name = "Label_passe", .left = 120, .top = 960, .width = 2055, .height = 255,
     .caption = "utiliser_un_mot_de_passe", .flags = Transparent},
    {.kind = Kind::OptionButton, .name = "Option1", .left = 2160, .top = 960, .width = 255, .height = 255},
    {.kind = Kind::Label, .name = "Label_oui", .left = 2520, .top = 960, .width = 495, .height = 255,
     .caption = "oui", .flags = Transparent},
    {.kind = Kind::OptionButton, .name = "Option2", .left = 3120, .top = 960, .width = 255, .height = 255,
     .flags = Checked},
    {.kind = Kind::Label, .name = "Label_Non", .left = 3480, .top = 960, .width = 495, .height = 255,
     .caption = "non", .flags = Transparent},
    {.kind = Kind::TextBox, .name = "Text_password", .left = 120, .top = 1320, .width = 4095, .height = 285,
     .flags = Hidden},
    {.kind = Kind::Label, .name = "Command_save", .left = 120, .top = 1800, .width = 1995, .height = 375,
     .caption = "valider", .font = kButtonFont, .foreColor = 0x000000, .backColor = kWindowBackground,
     .flags = BorderSingle | Center | Pressable},
    {.kind = Kind::Label, .name = "Label_cancel", .left = 2220, .top = 1800, .width = 1995, .height = 375,
     .caption = "annuler", .font = kButtonFont, .foreColor = 0x000000, .backColor = kWindowBackground,
     .flags = BorderSingle | Center | Pressable},
    // Outside the drawing area, never seen.
    {.kind = Kind::Label, .name = "Label_langue", .left = 4800, .top = 0, .width = 1200, .height = 255},
    {.kind = Kind::CommandButton, .name = "Command1", .left = 4800, .top = 360, .width = 1200, .height = 375,
     .caption = "Command1", .flags = Disabled},
    {.kind = Kind::CommandButton, .name = "Command_UpdateRecord", .left = 4800, .top = 840, .width = 1200,
     .height = 375, .caption = "Command_UpdateRecord", .flags = Disabled},
};

// What a new row's carriers are set to, in this order. The player-2 sound
// switches are not set: they keep the table's defaults.
const std::pair<const char*, const char*> kNewPlayer[] = {
    {"Label_binaire1", "1a"}, {"Label_binaire2", "1"},      {"Label_ternaire", "1"},
    {"Label_volume", "100"},  {"Label_tempo", "100"},       {"Label_balancino", "1"},
    {"Label_compteur", "1"},  {"Label_reponse", "1"},       {"Label_instruments", "23"},
    {"Label_bonus", "1"},     {"Label_prof_V", "1"},        {"Label_prof_f", "1"},
    {"Label_espace_v", "0"},  {"Label_espace_f", "0"},      {"Label_cowboy_v", "0"},
    {"Label_cowboy_f", "0"},  {"Label_voiture_v", "0"},     {"Label_voiture_f", "0"},
    {"Label_ordinateur_v", "0"}, {"Label_ordinateur_f", "0"}, {"Label_cheval_v", "0"},
    {"Label_cheval_f", "0"},  {"Label_train_v", "0"},       {"Label_train_f", "0"},
    {"Label_coq_v", "0"},     {"Label_coq_f", "0"},         {"Label_fond", "jaune"},
    {"Label_chrono", "300"},
};

// Text boxes carry the name and the password; labels carry every other field.
QString carrierText(const Form& form, const QString& carrier)
{
    if (auto* box = dynamic_cast<TextBox*>(form.findControl(carrier)))
        return box->Text();
    return form.control<Label>(carrier).Caption();
}

void setCarrierText(const Form& form, const QString& carrier, const QString& value)
{
    if (auto* box = dynamic_cast<TextBox*>(form.findControl(carrier)))
        box->setText(value);
    else
        form.control<Label>(carrier).setCaption(value);
}

QString carrierOf(std::string_view field)
{
    const std::size_t i = cad::db::columnIndex(field);
    if (i == cad::db::npos)
        throw std::out_of_range("The player table has no field \"" + std::string(field) + "\"");
    return QString::fromUtf8(cad::db::columns()[i].carrier);
}

} // namespace

Form_nouveau_joueur::Form_nouveau_joueur() : Form("Form_nouveau_joueur", 4395, 2340, BorderStyle::None)
{
    build(*this, kLayout);
    // A label carrier for every field without a text box, in rows beyond the
    // right edge of the drawing area.
    int n = 0;
    for (const auto& column : cad::db::columns()) {
        if (findControl(QString::fromUtf8(column.carrier)))
            continue;
        build(*this, ControlRow{.kind = Kind::Label, .name = column.carrier, .left = 6120 + (n / 12) * 1320,
                                .top = (n % 12) * 300, .width = 1200, .height = 255});
        ++n;
    }

    Label_nom = &control<Label>("Label_nom");
    Text_nom = &control<TextBox>("Text_nom");
    Label_passe = &control<Label>("Label_passe");
    Option1 = &control<OptionButton>("Option1");
    Label_oui = &control<Label>("Label_oui");
    Option2 = &control<OptionButton>("Option2");
    Label_Non = &control<Label>("Label_Non");
    Text_password = &control<TextBox>("Text_password");
    Command_save = &control<Label>("Command_save");
    Label_cancel = &control<Label>("Label_cancel");
    Label_langue = &control<Label>("Label_langue");
    Label_fond = &control<Label>("Label_fond");
    Label_binaire1 = &control<Label>("Label_binaire1");
    Label_binaire2 = &control<Label>("Label_binaire2");
    Label_ternaire = &control<Label>("Label_ternaire");
    Command1 = &control<CommandButton>("Command1");
    Command_UpdateRecord = &control<CommandButton>("Command_UpdateRecord");

    Text_password->setPasswordChar(QLatin1Char('*'));
    for (Label* button : {Command_save, Label_cancel})
        button->setMousePointer(cad::design::handCursor());

    Command1->Click = [this] { Command1_Click(); };
    Command_UpdateRecord->Click = [this] { Command_UpdateRecord_Click(); };
    Command_save->Click = [this] { Command_save_Click(); };
    Label_cancel->Click = [this] { Label_cancel_Click(); };
    Option1->Click = [this] { Option1_Click(); };
    Option2->Click = [this] { Option2_Click(); };
    setWayOut([this] { Label_cancel_Click(); });
    // The holder's fields are the current player's: the screen takes input only
    // while a new player is being created (from the new row to "Valider" or
    // "Annuler"), and is hidden otherwise.
    setEnabled(false);
}

void Form_nouveau_joueur::bindCarriers()
{
    for (const auto& column : cad::db::columns()) {
        const QString carrier = QString::fromUtf8(column.carrier);
        Data1.bind({column.name, [this, carrier] { return carrierText(*this, carrier).toStdString(); },
                    [this, carrier](const std::string& v) {
                        setCarrierText(*this, carrier, QString::fromStdString(v));
                    }});
    }
}

void Form_nouveau_joueur::Form_Load()
{
    centreOnScreen();
    // A file that is not a usable player table stops the load with a message
    // naming it; the file is left as it is.
    bindCarriers();
    cad::startup::openPlayerTable(Data1);
}

QString Form_nouveau_joueur::field(std::string_view name) const { return carrierText(*this, carrierOf(name)); }

void Form_nouveau_joueur::setField(std::string_view name, const QString& value)
{
    setCarrierText(*this, carrierOf(name), value);
}

void Form_nouveau_joueur::Command1_Click()
{
    Data1.addNew();
    for (const auto& [carrier, value] : kNewPlayer)
        setCarrierText(*this, QString::fromUtf8(carrier), QString::fromUtf8(value));
    setEnabled(true);
}

void Form_nouveau_joueur::Command_UpdateRecord_Click() { saveRecord(); }

bool Form_nouveau_joueur::saveRecord()
{
    // A save that fails (another program holding the file past the busy
    // timeout, a full disk) is reported once and the game goes on with what
    // it shows: the typed password stays in its box, never its hash.
    const QString typed = Text_password->Text();
    try {
        const std::string stored = cad::startup::passwordForSave(typed.toStdString());
        if (stored != typed.toStdString())
            Text_password->setText(QString::fromStdString(stored));
        Data1.update();
        return true;
    } catch (const std::exception& e) {
        if (Text_password->Text() != typed)
            Text_password->setText(typed);
        MsgBox(cad::startup::databaseMessage(e));
        return false;
    }
}

void Form_nouveau_joueur::Command_save_Click()
{
    // Only a new row is ever saved from here: a stored player's name and
    // password cannot be changed on this screen.
    if (!Data1.isNewRow())
        return;
    if (Text_password->Visible() && Text_password->Text().isEmpty()) {
        Form_password::setMessage(cad::texts::text("passe_incorret"));
        get<Form_password>().Show(vbModal);
        return;
    }
    if (Text_nom->Text().isEmpty())
        return;
    // "Non" means no password, even when one was typed before it was chosen.
    if (Option2->Value())
        Text_password->setText(QString());
    // A failed save keeps the screen with what was typed, so that "Valider"
    // can be pressed again.
    if (!saveRecord())
        return;
    endCreation();
}

void Form_nouveau_joueur::Label_cancel_Click()
{
    Data1.cancelUpdate();
    endCreation();
}

void Form_nouveau_joueur::endCreation()
{
    setEnabled(false);
    get<Form_joueurs>().Show();
    Hide();
}

void Form_nouveau_joueur::Option1_Click() { Text_password->setVisible(true); }

void Form_nouveau_joueur::Option2_Click() { Text_password->setVisible(false); }
