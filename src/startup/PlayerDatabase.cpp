/*
 * Opens the player table from the game folder and words its failures for the player. File errors
 * of db::DbError become the localised "joueurs_inutilisable" message naming the file and the
 * reason, while other DbErrors pass through unchanged.
 */
#include "startup/PlayerDatabase.h"

#include "db/PlayerTable.h"
#include "shell/GameFolder.h"
#include "texts/MessageTexts.h"

#include <stdexcept>

namespace cad::startup {

QString databaseMessage(const std::exception& e)
{
    if (auto* failure = dynamic_cast<const db::DbError*>(&e); failure && failure->isFileError())
        return texts::message("joueurs_inutilisable")
            .arg(QString::fromStdString(failure->file().string()), QString::fromStdString(failure->reason()));
    return QString::fromUtf8(e.what());
}

void openPlayerTable(db::DataControl& data)
{
    try {
        data.open(shell::gameFilePath(QString::fromLatin1(db::kFileName)).toStdString());
    } catch (const db::DbError& e) {
        if (!e.isFileError())
            throw;
        throw std::runtime_error(databaseMessage(e).toStdString());
    }
}

} // namespace cad::startup
