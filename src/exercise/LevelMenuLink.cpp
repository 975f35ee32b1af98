/*
 * Finds controls by name on the menu screen, got through get<Form_choix_rythme>(); a missing
 * control, or one of another type, gives the fallback caption or false.
 */
#include "exercise/LevelMenuLink.h"

#include "forms/Controls.h"
#include "menu/Form_choix_rythme.h"

using namespace cad::forms;

namespace cad::exercise {

QString menuCaption(const char* name, const QString& fallback)
{
    auto* label = dynamic_cast<Label*>(get<Form_choix_rythme>().findControl(QString::fromLatin1(name)));
    return label ? label->Caption() : fallback;
}

bool levelButtonEnabled(const QString& name)
{
    auto* button = dynamic_cast<Control*>(get<Form_choix_rythme>().findControl(name));
    return button && button->Enabled();
}

} // namespace cad::exercise
