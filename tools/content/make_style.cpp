// Writes the style file from the figure catalogue and the band table:
//   make_style figures.txt bands.txt rythme.sty
#include "content/Catalogue.h"

#include <cstdio>

using namespace cad::content;
using namespace cad::style;

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s figures.txt bands.txt rythme.sty\n", argv[0]);
        return 2;
    }
    std::string error;
    auto figText = readTextFile(argv[1], &error);
    // Each step runs only when the one before it succeeded, so `error` keeps the message of the
    // first failure and every later optional stays empty.
    auto bandText = figText ? readTextFile(argv[2], &error) : std::nullopt;
    auto figures = figText ? parseCatalogue(*figText, &error) : std::nullopt;
    auto bands = figures && bandText ? parseBandTable(*bandText, &error) : std::nullopt;
    // `bands` is set only when both files were read and both parsed, so this one test covers every
    // earlier failure.
    if (!bands) {
        std::fprintf(stderr, "make_style: %s\n", error.c_str());
        return 1;
    }
    if (!saveStyle(buildStyle(*figures, *bands), argv[3], &error)) {
        std::fprintf(stderr, "make_style: %s\n", error.c_str());
        return 1;
    }
    std::printf("make_style: %zu figures, %zu bands -> %s\n", figures->size(), bands->size(), argv[3]);
    return 0;
}
