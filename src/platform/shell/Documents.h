// Opening a document with the desktop's default application.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace cad::shell {

// Starts a program with its arguments, detached. Returns whether it started.
using ProcessStarter = std::function<bool(const QString& program, const QStringList& args)>;

// Opens a document (a path, relative to the current directory or absolute) with
// the desktop opener. The path travels as one argument; no shell is involved.
bool openDocument(const QString& path);

// Starts a program (a path) with its arguments, each one argument, detached,
// through the same starter. Returns whether it started.
bool startProgram(const QString& program, const QStringList& args);
// Replaces the process starter (tests observe the call); empty restores the real one.
void setProcessStarter(ProcessStarter starter);

// The desktop's opener program.
QString desktopOpener();

} // namespace cad::shell
