// The desktop's URL opener, looked up once when the menu loads.
#pragma once

#include <QString>
#include <QStringList>

// The path of "xdg-open" found on the PATH; empty when there is none.
QString BrowserCommand();

namespace cad::menu {
// The first executable "xdg-open" in these folders, in order; empty when none.
QString findUrlOpener(const QStringList& folders);
} // namespace cad::menu
