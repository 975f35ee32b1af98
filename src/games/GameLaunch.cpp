/*
 * Starts a game from a GameSetup. It points the games screen's links at the setup's launch key,
 * picks the series look from that key, and lays the screen out for one or two players. It then
 * writes names and cursor frames, shows the screen, and fills each figure cell with its number and
 * resource picture. A gameEnded handler already in the links is kept, and the demo gate always
 * answers "ok".
 */
#include "games/GameLaunch.h"

#include "design/Design.h"
#include "engine/AnswerSounds.h"
#include "engine/TempoFactor.h"
#include "games/Form_jeux.h"
#include "games/Form_score.h"
#include "res/Resources.h"

#include <QImage>

namespace cad::games {

namespace {

using forms::Control;

// The meter code and the beat picture of a series.
struct SeriesLook {
    engine::Series series;
    const char* meterCode;
    const char* beatPicture;
};
constexpr SeriesLook kSeries[] = {
    {engine::Series::Quarter, "44", "menu_noire.png"},
    {engine::Series::Half, "22", "menu_blanche.png"},
    {engine::Series::Ternary, "68", "menu_noire_pointee.png"},
};

// The tempo button is pressed after the other controls are set, and launchGame calls this only
// after links().launchKey holds the new key. J2 and Label_scoreB are shown here only for two
// players with Option_RO set.
void applyLayout(Form_jeux& f, bool two)
{
    f.optionsPanel().setLayout(two ? options::GamesLayout::TwoPlayer : options::GamesLayout::OnePlayer);
    f.Text_chrono->setEnabled(two);
    f.UpDown_chrono->setEnabled(two);
    if (two && f.c<forms::OptionButton>("Option_RO").Value()) {
        f.J2->setVisible(true);
        f.Label_scoreB->setVisible(true);
    }
    f.Command_tempo->setValue(true);
}

} // namespace

void launchGame(const GameSetup& setup)
{
    const QString key = setup.launchKey;
    // Captured by value, so the link still answers after setup is gone.
    Form_jeux::links().launchKey = [key] { return key; };
    Form_jeux::links().demoGate = [] { return QStringLiteral("ok"); };
    if (!Form_jeux::links().gameEnded)
        Form_jeux::links().gameEnded = showEndOfGame;
    auto& f = forms::get<Form_jeux>();
    // A key that names no series falls back to the quarter-note look.
    const auto series = engine::seriesOfGameKey(key).value_or(engine::Series::Quarter);
    for (const SeriesLook& look : kSeries) {
        if (look.series != series)
            continue;
        f.c<forms::Image>("Image_note").setPicture(design::picture(QLatin1String(look.beatPicture)));
        f.Label_mesure->setCaption(QLatin1String(look.meterCode));
    }
    applyLayout(f, setup.twoPlayers);
    f.J1->setCaption(setup.name1 + QStringLiteral(" :"));
    if (setup.twoPlayers)
        f.J2->setCaption(setup.name2 + QStringLiteral(" :"));
    for (int p = 1; p <= 2; ++p) {
        if (p == 2 && !setup.twoPlayers)
            continue;
        for (int cell = 0; cell < kCellCount; ++cell)
            f.frame(p, cell).setBorderColor(cell == kListenCell ? (p == 1 ? Form_jeux::kCursor1 : Form_jeux::kCursor2) : Form_jeux::kWhite);
    }
    for (int cell = 0; cell < kCellCount; ++cell)
        f.frame(2, cell).setVisible(setup.twoPlayers);
    f.Label_joueur2->setVisible(setup.twoPlayers);
    if (!setup.twoPlayers) {
        f.J2->setVisible(false);
        f.Label_scoreB->setVisible(false);
        f.Text_chrono->setText(QStringLiteral("300"));
        f.Label_timer->setCaption(QStringLiteral("300"));
    }
    f.Show();
    for (int k = 1; k <= kFigureCells; ++k) {
        const int figure = setup.figures[size_t(k - 1)];
        f.c<forms::Label>(("NB" + QByteArray::number(k)).constData()).setCaption(QString::number(figure));
        QImage picture;
        // A figure's picture is resource IMAGES number figure + 100, so figure 37 reads 137; when
        // none is found, the cell gets an empty image.
        if (const auto bytes = res::find("IMAGES", figure + 100))
            picture.loadFromData(*bytes);
        f.c<forms::Image>(("Image" + QByteArray::number(k)).constData()).setPicture(picture);
    }
}

} // namespace cad::games
