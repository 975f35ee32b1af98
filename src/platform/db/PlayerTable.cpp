#include "db/PlayerTable.h"

#include <cctype>

namespace cad::db {

namespace {

// Player-2 answer-sound switches start like a new player's player-1 switches:
// the prof set on, every other set off.
std::vector<Column> buildColumns()
{
    std::vector<Column> cols = {
        {"Nom", "Text_nom", ""},
        {"password", "Text_password", ""},
        {"jeu_binaire", "Label_binaire1", ""},
        {"jeu_binaire2", "Label_binaire2", ""},
        {"jeu_ternaire", "Label_ternaire", ""},
        {"volume", "Label_volume", ""},
        {"tempo", "Label_tempo", ""},
        {"instruments", "Label_instruments", ""},
        {"chrono", "Label_chrono", ""},
        {"fond", "Label_fond", ""},
        {"balancino", "Label_balancino", ""},
        {"compteur", "Label_compteur", ""},
        {"reponse", "Label_reponse", ""},
        {"bonus", "Label_bonus", ""},
    };
    // Four switches per sound set: player 1 right/wrong, player 2 right/wrong.
    struct SoundSet {
        const char* fields[4];
        const char* carriers[4];
        const char* player2Default;
    };
    static const SoundSet sets[] = {
        {{"prof_v", "prof_f", "prof_v2", "prof_f2"},
         {"Label_prof_V", "Label_prof_f", "Label_prof_V2", "Label_prof_f2"}, "1"},
        {{"espace_v", "espace_f", "espace_v2", "espace_f2"},
         {"Label_espace_v", "Label_espace_f", "Label_espace_v2", "Label_espace_f2"}, "0"},
        {{"cowboy_v", "cowboy_f", "cowboy_v2", "cowboy_f2"},
         {"Label_cowboy_v", "Label_cowboy_f", "Label_cowboy_v2", "Label_cowboy_f2"}, "0"},
        {{"voiture_v", "voiture_f", "voiture_v2", "voiture_f2"},
         {"Label_voiture_v", "Label_voiture_f", "Label_voiture_v2", "Label_voiture_f2"}, "0"},
        {{"ordinateur_v", "ordinateur_f", "ordinateur_v2", "ordinateur_f2"},
         {"Label_ordinateur_v", "Label_ordinateur_f", "Label_ordinateur_v2",
          "Label_ordinateur_f2"}, "0"},
        {{"cheval_v", "cheval_f", "cheval_v2", "cheval_f2"},
         {"Label_cheval_v", "Label_cheval_f", "Label_cheval_v2", "Label_cheval_f2"}, "0"},
        {{"train_v", "train_f", "train_v2", "train_f2"},
         {"Label_train_v", "Label_train_f", "Label_train_v2", "Label_train_f2"}, "0"},
        // The coq set's player-2 right switch is spelled with a g in the table.
        {{"coq_v", "coq_f", "cog_v2", "coq_f2"},
         {"Label_coq_v", "Label_coq_f", "Label_coq_v2", "Label_coq_f2"}, "0"},
    };
    for (const auto& s : sets) {
        for (int i = 0; i < 4; ++i)
            cols.push_back({s.fields[i], s.carriers[i], i < 2 ? "" : s.player2Default});
    }
    return cols;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

const std::vector<Column>& columns()
{
    static const std::vector<Column> cols = buildColumns();
    return cols;
}

std::size_t columnIndex(std::string_view name)
{
    const auto& cols = columns();
    for (std::size_t i = 0; i < cols.size(); ++i) {
        if (equalsIgnoreCase(cols[i].name, name))
            return i;
    }
    return npos;
}

std::string createTableSql()
{
    // Names and defaults come from the fixed column table above, never from input.
    // "IF NOT EXISTS": two programs starting at once on an empty folder both
    // create the table; the second finds it made and keeps it.
    std::string sql = "CREATE TABLE IF NOT EXISTS \"";
    sql += kTableName;
    sql += "\" (id INTEGER PRIMARY KEY";
    for (const auto& c : columns()) {
        sql += ", \"";
        sql += c.name;
        sql += "\" TEXT NOT NULL DEFAULT '";
        sql += c.defaultValue;
        sql += "'";
    }
    sql += ")";
    return sql;
}

DbError::DbError(std::filesystem::path file, std::string reason)
    : std::runtime_error("The player database \"" + file.string() + "\" cannot be used: " + reason),
      file_(std::move(file)), reason_(std::move(reason))
{
}

}  // namespace cad::db
