// The language file "langue.bln": the language number in decimal digits
// followed by CR LF (English: "2\r\n").
#pragma once

#include "texts/TextTable.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace cad::startup {

inline constexpr const char* kLanguageFileName = "langue.bln";
using texts::kFrenchLanguage;

// The first whole number of the file: leading blanks and line ends are
// skipped, the number ends at a blank, a comma, a line end or the end of the
// file. A missing, empty or unreadable file, one whose first item is not a
// 32-bit whole number, or a number outside 1..6 gives French (1): there is no
// other language to show, and the screens would otherwise show raw text keys.
int readLanguageNumber(const std::filesystem::path& file);

// The language word a load of the player screen leaves in the record holder,
// given the word the holder shows now (empty before the program's first load):
// the word of the file's number when it is 1..6; for any other number the
// current word stays, and only a holder with no language yet takes French; a
// missing, empty or unreadable file, or one whose first item is not a number,
// gives French.
std::string_view languageWordOnLoad(const std::filesystem::path& file, std::string_view current);

// The same rule applied to the file's bytes; empty when they hold no number.
std::optional<int> parseLanguageNumber(std::string_view bytes);

// The language word of numbers 1..6; empty for any other number.
std::optional<std::string_view> languageWordFor(int number);

// Replaces the file by one holding `number` and CR LF. The bytes go to a
// temporary file in the same folder, which is then renamed over the old one,
// so the file is always either the old or the new one. Throws
// std::runtime_error naming the file when it cannot be written, its what() the
// message for the player in the current language.
void writeLanguageNumber(const std::filesystem::path& file, int number);

}  // namespace cad::startup
