#include "games/GameLauncher.h"

#include "forms/Controls.h"
#include "forms/Form.h"
#include "games/Form_jeux.h"
#include "startup/ResPicture.h"
#include "texts/MessageTexts.h"

#include <QDebug>

using namespace cad::forms;

namespace cad::games {

namespace {

constexpr int kPictureOffset = 100;  // picture number = figure + 100; 100 is the blank picture
const QString kFixedDuration = QStringLiteral("300");

QImage ownPicture(int number)
{
    ResPicture loader;  // no file opened: the running program's own resources
    return loader.LoadResPicture("images", number);
}

} // namespace

GameMenu GameMenu::of(Form& menu)
{
    return {menu.control<Label>("Label_NN"),      menu.control<Label>("Label_jeux"),
            menu.control<Label>("Label_instruments"), menu.control<TextBox>("Text_nom1"),
            menu.control<TextBox>("Text_nom2"),   menu.control<TextBox>("Text_nom3"),
            menu.control<Image>("Image_noire"),   menu.control<Image>("Image_blanche"),
            menu.control<Image>("Image_noire_pointee")};
}

Image& GameMenu::beatPicture(Series series) const
{
    switch (series) {
    case Series::Half: return Image_blanche;
    case Series::Ternary: return Image_noire_pointee;
    case Series::Quarter: break;
    }
    return Image_noire;
}

QImage figurePicture(int figure, QStringList* unreadable)
{
    try {
        return ownPicture(figure + kPictureOffset);
    } catch (const std::exception& e) {
        qWarning().noquote() << QStringLiteral("figure %1: its picture cannot be read (%2); the blank picture shows")
                                    .arg(figure)
                                    .arg(QString::fromLocal8Bit(e.what()));
        if (unreadable)
            *unreadable << QString::number(figure + kPictureOffset);
    }
    try {
        return ownPicture(kPictureOffset);
    } catch (const std::exception&) {
        return {};
    }
}

QString unreadablePicturesMessage(const QStringList& unreadable)
{
    return texts::message("images_illisibles").arg(unreadable.join(QStringLiteral(", ")));
}

void layOutForPlayers(const GameMenu& menu, Form_jeux& games, bool twoPlayers)
{
    menu.Label_instruments.setCaption(QStringLiteral("ok"));
    games.setPlayersLayout(twoPlayers);
    games.Command_tempo->setValue(true);
}

void launchGame(const GameButton& row, const GameMenu& menu, const std::function<double()>& random)
{
    Form_jeux& games = get<Form_jeux>();
    const bool two = row.twoPlayers;

    games.c<Image>("Image_note").setPicture(menu.beatPicture(row.series).Picture());
    menu.Label_NN.setCaption(launchKey(row));
    layOutForPlayers(menu, games, two);
    if (row.series == Series::Quarter && !menu.Label_jeux.Visible())
        return;
    games.Label_mesure->setCaption(meterCode(row.series));
    games.J1->setCaption((two ? menu.Text_nom2 : menu.Text_nom1).Text() + QStringLiteral(" :"));
    if (two)
        games.J2->setCaption(menu.Text_nom3.Text() + QStringLiteral(" :"));

    // Both cursors on the listen-again cell, every other frame white; player
    // 2's frames shown only for two players.
    for (int player = 1; player <= (two ? 2 : 1); ++player)
        for (int cell = 0; cell < kCellCount; ++cell)
            games.frame(player, cell)
                .setBorderColor(cell != kListenCell ? Form_jeux::kWhite
                                                    : player == 1 ? Form_jeux::kCursor1 : Form_jeux::kCursor2);
    for (int cell = 1; cell <= kCellCount; ++cell)  // the listen-again frame last
        games.frame(2, cell % kCellCount).setVisible(two);
    games.Label_joueur2->setVisible(two);
    // Two players: no duration is written; the countdown of a game left
    // earlier stays shown until the start (the options panel resumes only a
    // clock its own opening paused, so nothing starts it again).
    if (!two) {
        games.J2->setVisible(false);
        games.Label_scoreB->setVisible(false);
        games.Text_chrono->setText(kFixedDuration);
        games.Text_chrono->setEnabled(false);
        games.UpDown_chrono->setEnabled(false);
        games.Label_timer->setCaption(kFixedDuration);
    }
    games.Show();

    const DrawnFigures figures = drawFigures(row.pool, random);
    for (int k = 1; k <= kDrawnFigures; ++k)
        games.c<Label>(("NB" + QByteArray::number(k)).constData()).setCaption(QString::number(figures[size_t(k - 1)]));
    // The blank picture stands in for one that cannot be read; the player is told once.
    QStringList unreadable;
    for (int k = 1; k <= kDrawnFigures; ++k)
        games.c<Image>(("Image" + QByteArray::number(k)).constData())
            .setPicture(figurePicture(figures[size_t(k - 1)], &unreadable));
    if (!unreadable.isEmpty())
        MsgBox(unreadablePicturesMessage(unreadable));
}

} // namespace cad::games
