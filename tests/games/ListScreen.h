// A screen holding one list, laid out as the high-score screen's, for the
// tests of a high-score table on its own.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Layout.h"

#include <ostream>

class Form_liste : public cad::forms::Form {
public:
    Form_liste() : Form("Form_liste", 12000, 9000)
    {
        using namespace cad::forms;
        build(*this, ControlRow{.kind = Kind::ListBox, .name = "lstScores", .left = 713, .top = 652,
                                .width = 10575, .height = 7680, .font = VbFont{"Times New Roman", 11.25, true}});
    }
    cad::forms::ListBox& list() const { return control<cad::forms::ListBox>("lstScores"); }
};

// Texts as a failed check prints them.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
