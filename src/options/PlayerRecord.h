// The current player's record as the options panel reads, changes and saves it:
// by default the record holder's bound carriers and its record save.
#pragma once

#include <QString>

#include <functional>

namespace cad::options {

struct PlayerRecord {
    std::function<QString(const char* field)> read;
    std::function<void(const char* field, const QString& value)> write;
    // The record save: the whole current record reaches the player table.
    std::function<void()> save;
    // Panels whose records have the same non-null identity show the same record:
    // what one of them stores, the others take.
    const void* identity = nullptr;
};

// Form_nouveau_joueur: its carriers, and a press of Command_UpdateRecord.
PlayerRecord recordHolder();

} // namespace cad::options
