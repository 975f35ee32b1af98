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
    const QStringList args{path};
    return starter() ? starter()(desktopOpener(), args) : startReal(desktopOpener(), args);
}

void setProcessStarter(ProcessStarter s) { starter() = std::move(s); }

} // namespace cad::shell
