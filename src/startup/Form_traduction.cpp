/*
 * Builds the hidden text table screen and registers it with cad::texts as the source of interface
 * texts and of the language. The registered lookups give nothing while the screen is not loaded or
 * no language has been filled (language 0), so until the first accepted press of Command_langue no
 * text comes from these labels. The destructor removes the registration so no lookup reaches a
 * destroyed screen.
 */
#include "startup/Form_traduction.h"

#include "forms/Layout.h"
#include "startup/Form_nouveau_joueur.h"
#include "texts/Texts.h"

#include <string>

using namespace cad::forms;
using cad::texts::TextTable;

Form_traduction::Form_traduction() : Form("Form_traduction", 4800, 3600, BorderStyle::None)
{
    // One label per key, holding the key's initial text until the first fill.
    // The screen is never shown, so where the labels lie does not matter.
    for (std::string_view key : TextTable::keys()) {
        const std::string name(key);
        ControlRow row{.kind = Kind::Label, .name = name.c_str(), .left = 0, .top = 0, .width = 1200,
                       .height = 255};
        static_cast<Label&>(build(*this, row)).setCaption(TextTable::initialText(key));
    }
    build(*this, ControlRow{.kind = Kind::CommandButton, .name = "Command_langue", .left = 0, .top = 3000,
                            .width = 1200, .height = 375, .caption = "Command_langue"});
    Command_langue = &control<CommandButton>("Command_langue");
    Command_langue->Click = [this] { Command_langue_Click(); };
    cad::texts::setCurrentTexts(
        [this](std::string_view key) -> std::optional<QString> {
            // Returning nullopt rather than a label's initial text leaves the choice of text to
            // cad::texts until a language has been chosen.
            if (!isLoaded() || language() == 0)
                return std::nullopt;
            return text(key);
        },
        [this] { return isLoaded() ? language() : 0; });
}

Form_traduction::~Form_traduction()
{
    cad::texts::setCurrentTexts({});
}

void Form_traduction::Command_langue_Click()
{
    const QString word = get<Form_nouveau_joueur>().Label_langue->Caption();
    // A word that fill does not accept leaves every label as it was.
    if (!table_.fill(word.toStdString()))
        return;
    for (std::string_view key : TextTable::keys())
        control<Label>(QString::fromUtf8(key.data(), qsizetype(key.size()))).setCaption(table_.text(key));
}

QString Form_traduction::text(std::string_view key) const
{
    if (!TextTable::hasKey(key))
        throw std::out_of_range("Unknown text key \"" + std::string(key) + "\"");
    return control<Label>(QString::fromUtf8(key.data(), qsizetype(key.size()))).Caption();
}
