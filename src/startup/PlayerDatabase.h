// The player database as the player screens open it, and its failures worded
// for the player.
#pragma once

#include "db/DataControl.h"

#include <QString>

#include <exception>

namespace cad::startup {

// The message for a failure of the player database, in the current language:
// a failure of the file names the file and gives the reason (SQLite's own
// words, or the data control's); any other failure says its what().
QString databaseMessage(const std::exception& e);

// Opens the player table of the game folder's "JOUEURS.MDB" for a screen's
// load. A file that cannot be used stops the load with an error whose text is
// databaseMessage's (the standard error path shows it); the file is left as
// it is.
void openPlayerTable(db::DataControl& data);

} // namespace cad::startup
