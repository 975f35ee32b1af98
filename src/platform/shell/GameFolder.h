// The game folder: the folder that holds the player's files (the player table,
// the language file, the score tables) and the game's own files beside them
// (the music style, the help). The program names it once at its start: its
// own folder, or the folder named by CADENCELLO_GAME_FOLDER; the current folder
// then no longer matters. Until it is named (programs that never name it, such
// as the tests that lay a game folder out as their current folder), it is the
// current folder.
#pragma once

#include <QString>

namespace cad::shell {

// The game folder, as an absolute path.
QString gameFolder();
// The absolute path of a file of the game folder.
QString gameFilePath(const QString& name);
// Names the game folder; an empty text makes it the current folder again.
void setGameFolder(const QString& folder);
// The program's choice at its start: CADENCELLO_GAME_FOLDER when set and not
// empty, otherwise the folder of the running program.
void useProgramGameFolder();

} // namespace cad::shell
