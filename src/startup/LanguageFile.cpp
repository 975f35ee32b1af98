/*
 * Reads and writes the language number of the language file. parseLanguageNumber picks out the
 * first item of the bytes, and readLanguageItem feeds it at most the file's first 256 bytes.
 * readLanguageNumber and languageWordOnLoad turn the result into a number or a word, falling back
 * to French. writeLanguageNumber replaces the file through an atomic write.
 */
#include "startup/LanguageFile.h"

#include "shell/AtomicFile.h"
#include "texts/MessageTexts.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace cad::startup {

std::optional<int> parseLanguageNumber(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size() &&
           (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    std::size_t end = i;
    while (end < bytes.size() && bytes[end] != ' ' && bytes[end] != '\t' && bytes[end] != ',' &&
           bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    std::string_view item = bytes.substr(i, end - i);
    // A leading '+' is dropped because from_chars accepts only a minus sign; so "  +3,x" gives 3,
    // while "-1" gives -1, which callers treat as outside 1..6.
    if (!item.empty() && item[0] == '+')
        item.remove_prefix(1);
    if (item.empty())
        return std::nullopt;
    std::int32_t value = 0;
    auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
    if (ec != std::errc() || ptr != item.data() + item.size())
        return std::nullopt;  // not digits, or too large for the number it is held in
    return value;
}

namespace {

// The file's first item as a number; empty when the file is missing, empty,
// unreadable or holds no number.
std::optional<int> readLanguageItem(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Only the first item matters; a small bound keeps a huge file from being read whole.
    std::string bytes(256, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        return std::nullopt;
    // gcount is the number of bytes actually read, so a 3-byte file "2\r\n" is parsed as exactly
    // those 3 bytes.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return parseLanguageNumber(bytes);
}

}  // namespace

int readLanguageNumber(const std::filesystem::path& file)
{
    const int number = readLanguageItem(file).value_or(kFrenchLanguage);
    return languageWordFor(number) ? number : kFrenchLanguage;
}

std::string_view languageWordOnLoad(const std::filesystem::path& file, std::string_view current)
{
    const std::optional<int> number = readLanguageItem(file);
    if (number) {
        if (auto word = languageWordFor(*number))
            return *word;
        // A number outside 1..6 keeps the holder's current word only when it is one of the known
        // words; an empty current word, as on the first load, falls through to French.
        for (std::string_view known : texts::kLanguageWords)
            if (known == current)
                return known;
    }
    return *languageWordFor(kFrenchLanguage);
}

std::optional<std::string_view> languageWordFor(int number)
{
    // Numbers are 1-based: 1 is the first word of kLanguageWords, and 0 or anything past the list
    // gives nullopt.
    if (number < 1 || number > static_cast<int>(texts::kLanguageWords.size()))
        return std::nullopt;
    return texts::kLanguageWords[static_cast<std::size_t>(number - 1)];
}

void writeLanguageNumber(const std::filesystem::path& file, int number)
{
    std::string error;
    if (!shell::writeFileAtomically(file, std::to_string(number) + "\r\n", &error))
        throw std::runtime_error(texts::message("langue_non_enregistree")
                                     .arg(QString::fromStdString(file.string()), QString::fromStdString(error))
                                     .toStdString());
}

}  // namespace cad::startup
