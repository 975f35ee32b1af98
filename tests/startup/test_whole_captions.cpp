// Every caption of every screen, in each of the six languages, is shown whole
// (and Tab round each shown screen never sends the focus into a hidden or
// disabled control):
// each screen is brought up in each language as a player meets it, and every
// caption that lies on the screen is measured with its control's font, wrap
// and size.
//
// What this found before the captions were made to fit (1024 x 768 screen):
//
// | screen            | control          | languages            | shown                         |
// |-------------------|------------------|----------------------|-------------------------------|
// | Form_choix_rythme | Label_ternaire3  | German, Spanish,     | "Zusammengesetzte",           |
// |                   |                  | Portuguese           | "Compases compuestos",        |
// |                   |                  |                      | "Compassos compostos"         |
// | Form_choix_rythme | Label_ternaire4  | German               | "Zusammengesetzte Taktarten :"|
// | Form_choix_rythme | Label_binaire1a  | Portuguese           | "Compassos simples : 2/4, 3/4," |
// | Form_choix_rythme | Label_binaire2a  | Spanish, Portuguese  | cut after "4/4"               |
// | Form_rythme       | Label_scoreb,    | all six              | the 18-point text one pixel   |
// |                   | Label_score      |                      | row taller than its label     |
// | Form_ecouter      | Label_volume     | German               | "Lautstärk"                   |
// | Form_ecouter      | Label_ternaire3  | German               | "Zusammengese"                |
//
// The last one is a single word wider than its 77-pixel column: the German
// text breaks it after "Zusammen" (a soft hyphen), and the heading takes four
// lines down to the page buttons.
#include "JourneySupport.h"

#include "exercise/Form_rythme.h"
#include "games/Form_jeux.h"
#include "games/Form_score.h"
#include "games/Form_score2.h"
#include "listen/Form_ecouter.h"
#include "menu/Form_choix_rythme.h"
#include "startup/Form_password.h"
#include "texts/Texts.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <iterator>
#include <sstream>

using namespace cad::forms;
using namespace cad::testing;

namespace {

const char* const kLanguages[] = {"French", "English", "Spanish", "Portuguese", "Italian", "German"};

struct Cut {
    QString screen, control, language, text;
};

// Whether a text fits in a rectangle with a font, wrapped at word boundaries
// when `wrap` (a word longer than the width never fits).
bool fits(const QFont& font, const QString& text, const QRect& room, bool wrap)
{
    if (text.isEmpty())
        return true;
    const QFontMetrics fm(font);
    const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                       (wrap ? Qt::TextWordWrap : 0) | Qt::AlignLeft | Qt::AlignTop, text);
    return need.width() <= room.width() && need.height() <= room.height();
}

// The room of a check box's or option button's text: the control less its indicator.
QRect textRoom(QAbstractButton* b, QStyle::PixelMetric indicator, QStyle::PixelMetric spacing)
{
    const int used = b->style()->pixelMetric(indicator, nullptr, b) + b->style()->pixelMetric(spacing, nullptr, b);
    return QRect(0, 0, b->width() - used, b->height());
}

class WholeCaptions : public JourneyTest {
protected:
    std::vector<Cut> cuts;

    // Every caption of the screen that lies on it.
    void measure(Form& screen, const QString& language)
    {
        tabRound(screen, language);
        const QRect area = screen.rect();
        for (ControlBase* base : screen.controls()) {
            auto* c = dynamic_cast<Control*>(base);
            if (!c || !c->widget()->isVisibleTo(&screen))
                continue;
            QWidget* w = c->widget();
            const QRect place(w->mapTo(&screen, QPoint(0, 0)), w->size());
            if (!area.contains(place))
                continue;  // hidden variables parked outside the screen
            QString text;
            bool whole = true;
            if (auto* l = dynamic_cast<Label*>(c)) {
                text = l->Caption();
                whole = fits(w->font(), text, l->textRect(), true);
            } else if (auto* b = dynamic_cast<QCheckBox*>(w)) {
                text = b->text();
                whole = fits(w->font(), text,
                             textRoom(b, QStyle::PM_IndicatorWidth, QStyle::PM_CheckBoxLabelSpacing), false);
            } else if (auto* b = dynamic_cast<QRadioButton*>(w)) {
                text = b->text();
                whole = fits(w->font(), text,
                             textRoom(b, QStyle::PM_ExclusiveIndicatorWidth, QStyle::PM_RadioButtonLabelSpacing),
                             false);
            } else if (auto* b = dynamic_cast<QPushButton*>(w)) {
                text = b->text();
                whole = fits(w->font(), text, b->rect().adjusted(2, 2, -2, -2), false);
            } else if (auto* f = dynamic_cast<Frame*>(c)) {
                text = f->Caption();
                whole = fits(w->font(), text, QRect(0, 0, w->width() - 16, w->height()), false);
            }
            if (!whole)
                cuts.push_back({screen.Name(), c->Name(), language, text});
        }
    }

    // Tab pressed round the shown screen: the focus never lands on a hidden
    // or disabled control.
    void tabRound(Form& screen, const QString& language)
    {
        if (!screen.isVisible())
            return;
        for (int i = 0; i < 40; ++i) {
            keyPress(screen.focusWidget() ? screen.focusWidget() : static_cast<QWidget*>(&screen), Qt::Key_Tab);
            QWidget* f = screen.focusWidget();
            if (f && (!f->isVisible() || !f->isEnabled()))
                badFocus.push_back(screen.Name() + " " + f->objectName() + " (" + language + ")");
        }
    }

    std::vector<QString> badFocus;

    std::string table() const
    {
        std::ostringstream out;
        out << cuts.size() << " captions do not fit:\n";
        for (const Cut& c : cuts)
            out << "  " << c.screen.toStdString() << " " << c.control.toStdString() << " ("
                << c.language.toStdString() << "): \"" << c.text.toStdString() << "\"\n";
        return out.str();
    }
};

} // namespace

TEST_F(WholeCaptions, EveryCaptionOfEveryScreenIsShownWholeInTheSixLanguages)
{
    start();
    create("Léa");
    for (int i = 0; i < 6; ++i) {
        const QString language = kLanguages[i];
        SCOPED_TRACE(language.toStdString());
        Form_joueurs& players = get<Form_joueurs>();
        mouseClick(&players.control<Image>(Form_joueurs::flagName(i)));
        measure(players, language);

        // The new-player screen, then back.
        mouseClick(players.Command_nouveau);
        measure(holder(), language);
        mouseClick(holder().Label_cancel);
        flushDeletes();

        // The message box.
        Form_password::setMessage(cad::texts::text("choisir_utilisateur"));
        measure(get<Form_password>(), language);
        get<Form_password>().Unload();
        flushDeletes();

        // The menu and the screens it opens.
        Form_choix_rythme& menu = enter("Léa");
        measure(menu, language);
        mouseClick(menu.control<Label>("Label_1a").widget());
        Form_rythme& exercise = get<Form_rythme>();
        measure(exercise, language);
        mouseClick(exercise.Label_option->widget());
        measure(exercise, language + " options");
        mouseClick(exercise.control<Image>("Image_cacher_options").widget());
        exercise.Hide();
        for (const char* game : {"LabelT1", "LabelT4"}) {
            mouseClick(menu.control<Label>(game).widget());
            Form_jeux& games = get<Form_jeux>();
            measure(games, language);
            mouseClick(games.Label_option->widget());
            measure(games, language + " options " + game);
            mouseClick(games.control<Image>("Image_cacher_options").widget());
            games.Hide();
        }
        mouseClick(menu.control<Label>("Label_score12").widget());
        measure(get<Form_score>(), language);
        get<Form_score>().Unload();
        measure(get<Form_score2>(), language);
        get<Form_score2>().Unload();
        mouseClick(menu.Image_ecoute->widget());
        measure(get<Form_ecouter>(), language);
        get<Form_ecouter>().Unload();
        flushDeletes();
        menu.Image_retour_Click();
        flushDeletes();
    }
    EXPECT_TRUE(cuts.empty()) << table();
    for (const QString& b : badFocus)
        ADD_FAILURE() << "Tab sends the focus into a hidden or disabled control: " << b.toStdString();
}
