/*
 * Maps a screen's described font onto a free face, a pixel size and its style flags; makeFont
 * combines fontFamilyFor and fontPixelSize into one antialiased font.
 */
#include "forms/Fonts.h"

#include <cmath>
#include <utility>

namespace cad::forms {

QString fontFamilyFor(const QString& name)
{
    static const std::pair<const char*, const char*> kFaces[] = {
        {"ms sans serif", "Liberation Sans"},
        {"microsoft sans serif", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"tahoma", "DejaVu Sans"},
        {"verdana", "DejaVu Sans"},
        {"comic sans ms", "DejaVu Sans"},
        {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},
        {"ms serif", "Liberation Serif"},
        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
    };
    // Trimmed and lowered first, so " Arial " and "ARIAL" both match the "arial" entry.
    const QString key = name.trimmed().toLower();
    for (const auto& [from, to] : kFaces)
        if (key == QLatin1String(from))
            return QString::fromLatin1(to);
    // Any face not in the table, including an empty name, falls back to the sans face.
    return QStringLiteral("Liberation Sans");
}

int fontPixelSize(double points)
{
    // Default 8.25 points gives 8.25 * 96 / 72 = 11 pixels; zero or negative sizes clamp to 1.
    return std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0)));
}

QFont makeFont(const VbFont& font)
{
    QFont f(fontFamilyFor(QString::fromUtf8(font.name)));
    f.setPixelSize(fontPixelSize(font.size));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

} // namespace cad::forms
