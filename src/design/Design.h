// The design pictures of the screens: every file listed in resources/design/INDEX.md,
// built into the program and reachable as ":/design/<file>".
#pragma once

#include <QCursor>
#include <QPixmap>
#include <QString>

namespace cad::design {

// The picture "<file>" (for example "menu_noire.png"); a null pixmap when there is none.
QPixmap picture(const QString& file);

// The pointing-hand mouse pointer of the program's clickable controls (hot spot 11, 6).
QCursor handCursor();

// Where the hand pointer's fingertip is, in the 32x32 picture.
inline constexpr int kHandHotSpotX = 11;
inline constexpr int kHandHotSpotY = 6;

} // namespace cad::design
