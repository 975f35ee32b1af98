/*
 * Keeps an optional replacement path in a function-local static; an empty one means the running
 * executable.
 */
#include "startup/ProgramFile.h"

#include <QCoreApplication>

namespace cad::startup {

namespace {
QString& overridden()
{
    static QString path;
    return path;
}
} // namespace

QString programFile()
{
    return overridden().isEmpty() ? QCoreApplication::applicationFilePath() : overridden();
}

void setProgramFile(const QString& path) { overridden() = path; }

} // namespace cad::startup
