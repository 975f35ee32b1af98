/*
 * Finds the desktop's URL opener by walking the PATH folders in order and returning the first
 * executable file named "xdg-open" as an absolute path, or an empty string.
 */
#include "menu/BrowserCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace cad::menu {

QString findUrlOpener(const QStringList& folders)
{
    for (const QString& folder : folders) {
        // Skipped so that an empty entry is not looked up against the current folder.
        if (folder.isEmpty())
            continue;
        const QFileInfo candidate(QDir(folder), QStringLiteral("xdg-open"));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return {};
}

} // namespace cad::menu

QString BrowserCommand()
{
    const QString path = QProcessEnvironment::systemEnvironment().value(QStringLiteral("PATH"));
    // SkipEmptyParts drops empty PATH entries before the search.
    return cad::menu::findUrlOpener(path.split(QDir::listSeparator(), Qt::SkipEmptyParts));
}
