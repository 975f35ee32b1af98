// The program's own file: the executable whose resource archive holds the
// FOND backgrounds, the figure pictures and the answer sounds. Screens open it
// by name with the resource picture loader.
#pragma once

#include <QString>

namespace cad::startup {

// The running executable, unless another file was set.
QString programFile();
// Makes programFile() name another file (tests); empty restores the executable.
void setProgramFile(const QString& path);

} // namespace cad::startup
