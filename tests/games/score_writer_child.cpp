// A program that enters one score in the table "score3" of a game folder and
// stops between the write of the new table and its rename over the old one:
// it prints "written <temporary file>" and waits for a line on its input
// before it goes on, so that a test can kill it there.
//   score_writer_child <game folder> <name> <score>
#include "ListScreen.h"
#include "forms/Runtime.h"
#include "games/HighScoreList.h"
#include "shell/AtomicFile.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <iostream>
#include <string>

using namespace cad::forms;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 4 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1])))
        return 2;
    setMsgBoxHandler([](const QString& text, const QString&) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    cad::shell::setBeforeReplaceHook([](const std::filesystem::path& temporary, const std::filesystem::path&) {
        std::printf("written %s\n", temporary.c_str());
        std::fflush(stdout);
        std::string go;
        std::getline(std::cin, go);
    });
    ListBox& list = get<Form_liste>().list();
    cad::games::HighScoreList table;
    table.setLaunchKey([] { return QStringLiteral("score3"); });
    table.SetListCount(30);
    table.FileName(table.DefaultFileName());
    table.FillScoreList(list);
    const bool entered = table.AddHighScore(list, QString::fromLocal8Bit(argv[2]), std::stoi(argv[3]));
    std::printf("%s\n", entered ? "entered" : "not entered");
    return entered ? 0 : 1;
}
