#include "exercise/LevelMenuLink.h"

#include "exercise/ExerciseRules.h"
#include "forms/Controls.h"
#include "menu/Form_choix_rythme.h"
#include "startup/Form_nouveau_joueur.h"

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

void RefreshLevelMenu()
{
    const Form_nouveau_joueur& holder = get<Form_nouveau_joueur>();
    const QStringList buttons = unlockedLevelButtons(
        holder.Label_binaire1->Caption(), holder.Label_binaire2->Caption(), holder.Label_ternaire->Caption());
    Form_choix_rythme& menu = get<Form_choix_rythme>();
    for (const QString& name : buttons)
        if (auto* button = dynamic_cast<Control*>(menu.findControl(name)))
            button->setEnabled(true);
}

} // namespace cad::exercise
