// Pictures of a resource file that several screens show at the same time (a
// theme's backgrounds): decoded once while any screen still shows the picture,
// so those screens share one copy of its pixels. A picture no screen shows any
// more is dropped at the next request. A miss decodes through a fresh
// ResPicture on the file and raises that loader's errors.
#pragma once

#include <QPixmap>
#include <QString>

#include <string>

namespace cad::startup {

QPixmap sharedResPicture(const QString& file, const std::string& type, const std::string& id);

} // namespace cad::startup
