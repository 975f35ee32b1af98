/*
 * Starts programs detached through a replaceable starter. An installed ProcessStarter receives
 * every start; otherwise QProcess::startDetached runs the program in the current directory.
 * openDocument passes the path as the only argument to xdg-open, and an empty path or program is
 * refused.
 */
#include "shell/Documents.h"

#include <QDir>
#include <QProcess>

namespace cad::shell {

namespace {

ProcessStarter& starter()
{
    static ProcessStarter s;
    return s;
}

bool startReal(const QString& program, const QStringList& args)
{
    return QProcess::startDetached(program, args, QDir::currentPath());
}

} // namespace

QString desktopOpener() { return QStringLiteral("xdg-open"); }

bool openDocument(const QString& path)
{
    if (path.isEmpty())
        return false;
    return startProgram(desktopOpener(), QStringList{path});
}

bool startProgram(const QString& program, const QStringList& args)
{
    if (program.isEmpty())
        return false;
    return starter() ? starter()(program, args) : startReal(program, args);
}

void setProcessStarter(ProcessStarter s) { starter() = std::move(s); }

} // namespace cad::shell
