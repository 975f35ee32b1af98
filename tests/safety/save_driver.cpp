// Saves the player's data over and over with the game's own code, until it is
// killed: a record save of the player table, a language change and a
// high-score table write, in that order, for generation 1, 2, 3...
//
//   cad_save_driver <game folder>
//
// The program sets up Qt and the score screen once; then, for each line "run"
// on standard input, it forks a saver, which opens the player table as the
// game does, carries on from the generation the table holds and saves until
// it is killed. The saver prints "ready <g> <pid>" before its first save and,
// after each save has returned, one line:
//   "db <g>", "lang <g> <language>", "score <g> <table>"
// When the saver has ended, the program prints "ended <wait status>". The
// crash-safety test kills each saver at a random moment and checks what the
// folder holds against these lines. Forking spares each run Qt's start-up, so
// that a few hundred kills take a minute.
#include "SaveSteps.h"

#include "db/DataControl.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Layout.h"
#include "games/HighScoreList.h"
#include "startup/LanguageFile.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

using namespace cad;
using namespace cad::safety;

namespace {

// A screen holding the list of a high-score table, as the score screen does.
class ScoreScreen : public forms::Form {
public:
    ScoreScreen() : Form("Form_liste", 12000, 9000)
    {
        forms::build(*this, forms::ControlRow{.kind = forms::Kind::ListBox, .name = "lstScores", .left = 713,
                                              .top = 652, .width = 10575, .height = 7680});
    }
    forms::ListBox& list() const { return control<forms::ListBox>("lstScores"); }
};


[[noreturn]] void saveForever(ScoreScreen& screen)
{
    db::DataControl data;
    data.open(db::kFileName);
    // The record of the player this driver saves: found by name, added when missing.
    bool found = false;
    for (const db::ListEntry& e : data.list("Nom"))
        if (e.text == kPlayerName) {
            data.moveTo(e.bookmark);
            found = true;
            break;
        }
    if (!found) {
        data.addNew();
        data.setField("Nom", kPlayerName);
        for (const char* field : kGenerationFields)
            data.setField(field, "0");
        data.update();
        data.moveTo(data.list("Nom").back().bookmark);
    }
    long generation = std::stol(data.field(kGenerationFields[0])) + 1;
    std::printf("ready %ld %d\n", generation, int(::getpid()));
    std::fflush(stdout);

    for (;; ++generation) {
        const std::string g = std::to_string(generation);
        for (const char* field : kGenerationFields)
            data.setField(field, g);
        data.update();
        std::printf("db %ld\n", generation);
        std::fflush(stdout);

        startup::writeLanguageNumber(startup::kLanguageFileName, languageOf(generation));
        std::printf("lang %ld %d\n", generation, languageOf(generation));
        std::fflush(stdout);

        // As the score screen does: the table is read, then the new score is added.
        forms::ListBox& list = screen.list();
        list.Clear();
        games::HighScoreList table;
        table.FileName(scoreFileOf(tableOf(generation)));
        table.FillScoreList(list);
        if (!table.AddHighScore(list, scoreName(generation), int32_t(generation))) {
            std::fprintf(stderr, "score %ld was not added\n", generation);
            std::_Exit(1);
        }
        std::printf("score %ld %d\n", generation, tableOf(generation));
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: cad_save_driver <game folder>\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ScoreScreen screen;
    // A score table is filled once in a scratch folder, as a running game has
    // long done by the time it saves: the fonts and the text layout are ready
    // then, so that each saver starts saving at once.
    {
        QTemporaryDir scratch;
        if (!scratch.isValid() || !QDir::setCurrent(scratch.path()))
            return 2;
        games::HighScoreList table;
        table.setWriter([](const std::filesystem::path&, std::string_view, std::string*) { return true; });
        table.FileName(scoreFileOf(1));
        table.FillScoreList(screen.list());
        table.AddHighScore(screen.list(), scoreName(1234567890), 1234567890);
    }
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot enter %s\n", argv[1]);
        return 2;
    }

    std::string command;
    while (std::getline(std::cin, command)) {
        if (command != "run")
            continue;
        std::fflush(stdout);
        const pid_t saver = ::fork();
        if (saver < 0)
            return 1;
        if (saver == 0) {
            try {
                saveForever(screen);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "the saver failed: %s\n", e.what());
            }
            std::_Exit(1);
        }
        int status = 0;
        ::waitpid(saver, &status, 0);
        std::printf("ended %d\n", status);
        std::fflush(stdout);
    }
    return 0;
}
