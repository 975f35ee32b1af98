// The language file "langue.bln": any bytes give a language of the program.
#include "MemFile.h"
#include "startup/LanguageFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto parsed = cad::startup::parseLanguageNumber(bytes);
    const cad::fuzz::MemFile file(data, size);
    const int language = cad::startup::readLanguageNumber(file.path());
    if (!cad::startup::languageWordFor(language))
        std::abort();
    // A file whose number names a language is read as that language.
    if (size <= 256 && parsed && cad::startup::languageWordFor(*parsed) && language != *parsed)
        std::abort();
    return 0;
}
