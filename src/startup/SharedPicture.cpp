#include "startup/SharedPicture.h"

#include "startup/ResPicture.h"

#include <QDateTime>
#include <QFileInfo>

#include <map>
#include <tuple>

namespace cad::startup {

QPixmap sharedResPicture(const QString& file, const std::string& type, const std::string& id)
{
    // By file (its size and time, so a file replaced since is read again),
    // resource type and name.
    using Key = std::tuple<QString, qint64, qint64, std::string, std::string>;
    static std::map<Key, QPixmap> shown;
    for (auto it = shown.begin(); it != shown.end();)
        it = it->second.isDetached() ? shown.erase(it) : std::next(it);
    const QFileInfo info(file);
    const Key key{info.absoluteFilePath(), info.size(), info.lastModified().toMSecsSinceEpoch(), type, id};
    if (auto it = shown.find(key); it != shown.end())
        return it->second;
    ResPicture loader;
    loader.setFileName(file);
    QPixmap picture = QPixmap::fromImage(loader.LoadResPicture(type, id));
    shown.emplace(key, picture);
    return picture;
}

} // namespace cad::startup
