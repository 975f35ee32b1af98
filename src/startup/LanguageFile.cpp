#include "LanguageFile.h"

#include "TextTable.h"

#include <QSaveFile>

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

int readLanguageNumber(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return kFrenchLanguage;
    // Only the first item matters; a small bound keeps a huge file from being read whole.
    std::string bytes(256, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        return kFrenchLanguage;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    const int number = parseLanguageNumber(bytes).value_or(kFrenchLanguage);
    return languageWordFor(number) ? number : kFrenchLanguage;
}

std::optional<std::string_view> languageWordFor(int number)
{
    if (number < 1 || number > static_cast<int>(kLanguageWords.size()))
        return std::nullopt;
    return kLanguageWords[static_cast<std::size_t>(number - 1)];
}

void writeLanguageNumber(const std::filesystem::path& file, int number)
{
    const std::string content = std::to_string(number) + "\r\n";
    QSaveFile out(QString::fromStdString(file.string()));
    // The temporary file lives next to the target and is renamed over it.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(content.data(), static_cast<qint64>(content.size())) !=
            static_cast<qint64>(content.size()) ||
        !out.commit()) {
        throw std::runtime_error("The language file \"" + file.string() +
                                 "\" cannot be written: " + out.errorString().toStdString());
    }
}

}  // namespace cad::startup
