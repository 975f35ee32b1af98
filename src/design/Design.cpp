#include "design/Design.h"

namespace cad::design {

QPixmap picture(const QString& file)
{
    if (file.isEmpty() || file.contains(QLatin1Char('/')))
        return {};
    return QPixmap(QStringLiteral(":/design/") + file);
}

QCursor handCursor()
{
    return QCursor(picture(QStringLiteral("cursor_hand.png")), kHandHotSpotX, kHandHotSpotY);
}

} // namespace cad::design
