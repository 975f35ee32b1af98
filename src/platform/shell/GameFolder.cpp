/*
 * Keeps the named game folder in a function-local string, stored already absolute. While that
 * string is empty, every lookup resolves against the current directory at the time of the call,
 * and QDir::absolutePath fixes a relative name once, when it is set.
 */
#include "shell/GameFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace cad::shell {

namespace {
QString& named()
{
    static QString folder;
    return folder;
}
} // namespace

QString gameFolder() { return named().isEmpty() ? QDir::currentPath() : named(); }

QString gameFilePath(const QString& name) { return QDir(gameFolder()).absoluteFilePath(name); }

void setGameFolder(const QString& folder) { named() = folder.isEmpty() ? QString() : QDir(folder).absolutePath(); }

void useProgramGameFolder()
{
    const QString chosen = qEnvironmentVariable("CADENCELLO_GAME_FOLDER");
    setGameFolder(chosen.isEmpty() ? QCoreApplication::applicationDirPath() : chosen);
}

} // namespace cad::shell
