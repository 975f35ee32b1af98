// The steps every level launch takes on the exercise screen, shared by the
// regular levels and the introductory ones. The exercise screen is reached by
// the given names of its controls.
#pragma once

#include <QImage>
#include <QStringList>
#include <QString>

namespace cad::forms {
class Form;
}

namespace cad::levels {

// The answer grid's two layouts: all three rows on the full white panel, or
// the two lower rows only on a shorter panel (levels "1a" and "1b").
enum class GridLayout { Full, LowerRows };
void applyGridLayout(forms::Form& exercise, GridLayout layout);

// The countdown starts at the duration box's text, then the tempo button is
// pressed: it sends the player's tempo scaled for the level key.
void startCountdownAndTempo(forms::Form& exercise);

// The figure picture of a picture number ("101".."660", "100" the blank one)
// from the program's own resources. A picture that cannot be read gives the
// blank picture, and an empty one when even that is missing: a level never
// fails to open for want of one picture. Such a picture is named in
// `unreadable` when given.
QImage figurePicture(const QString& pictureNumber, QStringList* unreadable = nullptr);

// Ends what is loaded on a screen that has a clock (Timer2) and a stop button
// (Label_arret): an options panel left open (Picture_option) is closed by its
// own closing (Image_cacher_options), then a running clock is stopped as
// "Arrêter" does; nothing when nothing runs.
void stopRun(forms::Form& screen);

} // namespace cad::levels
