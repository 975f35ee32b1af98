// What the backdrop shows a player, for the theme tests: its picture is kept
// only where it lies on the window, so a test compares what is drawn there.
#pragma once

#include "forms/Form.h"
#include "startup/Form_accueil.h"

#include <QImage>
#include <QPixmap>
#include <QRect>

// The backdrop as the player sees it: the part of its picture box that lies on
// the backdrop's window, drawn; null when the box holds no picture.
inline QPixmap backdropShows()
{
    Form_accueil& b = cad::forms::get<Form_accueil>();
    if (b.Picture_fond->Picture().isNull())
        return {};
    return b.grab(b.Picture_fond->widget()->geometry() & b.rect());
}

// The part of a wide picture that the backdrop's window shows.
inline QImage seenOfWide(const QImage& wide)
{
    Form_accueil& b = cad::forms::get<Form_accueil>();
    const QRect box = b.Picture_fond->widget()->geometry();
    return wide.copy((box & b.rect()).translated(-box.topLeft()));
}
