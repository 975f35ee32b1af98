#include "engine/EngineTexts.h"

#include "forms/Runtime.h"
#include "texts/MessageTexts.h"
#include "texts/Texts.h"

namespace cad::engine {

TextSource programTexts()
{
    return [](const char* key) {
        return texts::MessageTable::hasKey(key) ? texts::message(key) : texts::text(key);
    };
}

void failLoad(const TextSource& texts)
{
    forms::MsgBox(texts ? texts("Label_directx") : QString());
    forms::End();
}

} // namespace cad::engine
