#include "engine/EngineTexts.h"

#include "forms/Runtime.h"
#include "startup/Texts.h"

namespace cad::engine {

TextSource programTexts()
{
    return [](const char* key) { return startup::text(key); };
}

void failLoad(const TextSource& texts)
{
    forms::MsgBox(texts ? texts("Label_directx") : QString());
    forms::End();
}

} // namespace cad::engine
