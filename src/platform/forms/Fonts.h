// Fonts as the screens describe them: a face name, a size in points, bold, italic.
#pragma once

#include <QFont>
#include <QString>

namespace cad::forms {

struct VbFont {
    const char* name = "MS Sans Serif";
    double size = 8.25;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The free face used for a described face ("Times New Roman" -> "Liberation Serif").
QString fontFamilyFor(const QString& name);
// Font size in pixels at 96 dots per inch, rounded.
int fontPixelSize(double points);
// The font to use; its size is set in pixels so every run lays out alike.
QFont makeFont(const VbFont& font);

} // namespace cad::forms
