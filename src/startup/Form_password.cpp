/*
 * A borderless message box: a centred label for the message and a pressable "recommencer" label
 * that unloads the box. The static setMessage reaches the instance through get<Form_password>(),
 * so callers write the message first and then show the box. Form_Load centres the box and replaces
 * the layout's caption of the button with the current language's text.
 */
#include "startup/Form_password.h"

#include "design/Design.h"
#include "forms/Layout.h"
#include "startup/Texts.h"

using namespace cad::forms;

namespace {

const ControlRow kLayout[] = {
    {.kind = Kind::Shape, .name = "Shape1", .left = 0, .top = 0, .width = 6375, .height = 2415,
     .foreColor = kWindowText, .value = int(ShapeKind::Rectangle)},
    {.kind = Kind::Label, .name = "Label_password", .left = 1815, .top = 600, .width = 2775, .height = 1095,
     .font = VbFont{"MS Sans Serif", 12, true}, .foreColor = 0x000000,
     .flags = Transparent | Center | WordWrap},
    {.kind = Kind::Label, .name = "Label_quitter", .left = 1508, .top = 1800, .width = 3375, .height = 375,
     .caption = "recommencer", .font = VbFont{"Times New Roman", 12, true}, .foreColor = 0x000000,
     .backColor = kWindowBackground, .flags = BorderSingle | Center | Pressable},
};

} // namespace

Form_password::Form_password() : Form("Form_password", 6390, 2415, BorderStyle::None)
{
    build(*this, kLayout);
    Shape1 = &control<Shape>("Shape1");
    Label_password = &control<Label>("Label_password");
    Label_quitter = &control<Label>("Label_quitter");
    Label_quitter->setMousePointer(cad::design::handCursor());
    Label_quitter->Click = [this] { Label_quitter_Click(); };
    // The form's way out closes the box the same way as a press of Label_quitter.
    setWayOut([this] { Label_quitter_Click(); });
}

void Form_password::setMessage(const QString& text)
{
    get<Form_password>().Label_password->setCaption(text);
}

void Form_password::Form_Load()
{
    centreOnScreen();
    Label_quitter->setCaption(cad::startup::text("recommencer"));
}

void Form_password::Label_quitter_Click() { Unload(); }
