#include "engine/InstrumentChoice.h"

#include "engine/Numbers.h"
#include "forms/Controls.h"
#include "forms/Form.h"

namespace cad::engine {

InstrumentChoice::InstrumentChoice(forms::Form& form, forms::ListBox& LIST_Bands,
                                   std::function<QString()> savedIndex, TextSource texts)
    : list_(LIST_Bands), savedIndex_(std::move(savedIndex)), texts_(std::move(texts))
{
    for (int k = 0; k < kInstrumentCount; ++k)
        pictures_[size_t(k)] = &form.control<forms::Image>(QStringLiteral("Image_instrument_%1").arg(k));
}

void InstrumentChoice::ClearInstrumentFrames()
{
    for (forms::Image* p : pictures_)
        p->setBorderStyle(0);
}

void InstrumentChoice::ShowInstrument()
{
    bool anyFailed = false;
    // The saved index as a 16-bit whole number selects its list item; the list's
    // click handler runs inside the selection.
    try {
        const auto index = toInt16(savedIndex_ ? savedIndex_() : QString());
        if (!index)
            throw forms::RuntimeError(13, QStringLiteral("Type mismatch"));
        list_.setListIndex(*index);
    } catch (const std::exception&) {
        anyFailed = true;
    }
    // The picture whose number the saved index equals is framed; none is unframed.
    for (int k = 0; k < kInstrumentCount; ++k) {
        const auto value = readNumber(savedIndex_ ? savedIndex_() : QString());
        if (value && *value == double(k))
            pictures_[size_t(k)]->setBorderStyle(1);
    }
    if (anyFailed) {
        const QString detail = texts_ ? texts_("Label_directx") : QString();
        forms::MsgBox(QStringLiteral("Error 3 - ") + detail);
    }
}

} // namespace cad::engine
