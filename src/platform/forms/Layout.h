// Screens declare their controls as data: one row per control, built in one call.
//
//   static const ControlRow kLayout[] = {
//       {.kind = Kind::Frame, .name = "Frame1", .left = 120, .top = 0, .width = 3495, .height = 2535},
//       {.kind = Kind::Label, .name = "Label1", .container = "Frame1", .left = 120, .top = 240,
//        .width = 3135, .height = 975, .caption = "...", .font = VbFont{"MS Sans Serif", 9.75},
//        .flags = Center},
//   };
//   build(*this, kLayout);
//
// Rows are built in order, so a container comes before what it holds; later
// rows lie above earlier ones.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

#include <optional>
#include <span>

namespace cad::forms {

enum class Kind {
    Label, Image, PictureBox, Shape, Line, Frame, ListBox, ComboBox, TextBox, CheckBox,
    OptionButton, CommandButton, UpDown, Timer
};

// Flags of a row (combine with |).
enum LayoutFlag : uint32_t {
    Hidden = 1u << 0,       // Visible = False
    Disabled = 1u << 1,     // Enabled = False
    Center = 1u << 2,       // alignment centred
    Right = 1u << 3,        // alignment right
    Transparent = 1u << 4,  // BackStyle transparent
    Opaque = 1u << 5,       // BackStyle opaque (shapes)
    BorderSingle = 1u << 6, // BorderStyle single line
    NoBorder = 1u << 7,     // BorderStyle none (frames, picture boxes)
    Raised3D = 1u << 8,     // Appearance 3D
    WordWrap = 1u << 9,
    AutoSize = 1u << 10,
    Stretch = 1u << 11,
    Locked = 1u << 12,
    Checked = 1u << 13,     // option buttons: Value = True; check boxes: Value = 1
    Pressable = 1u << 14,   // pressed look (raised and window colour while pressed)
    TimerOff = 1u << 15,    // timers: Enabled = False
    FillSolid = 1u << 16,   // shapes: FillStyle solid
    ListOnly = 1u << 17,    // combo boxes: choices only (style 2)
};

struct ControlRow {
    Kind kind = Kind::Label;
    const char* name = nullptr;
    const char* container = nullptr;  // nullptr: the screen itself
    int left = 0, top = 0, width = 0, height = 0;  // twips (lines: X1, Y1, X2, Y2)
    const char* caption = nullptr;    // caption, text or tooltip-less content
    std::optional<VbFont> font;
    std::optional<VbColor> foreColor;  // ForeColor, or BorderColor of shapes, lines and frames
    std::optional<VbColor> backColor;  // BackColor, or FillColor of shapes
    uint32_t flags = 0;
    int value = 0;                     // timers: Interval; shapes: kind; up-downs: Max; borders: width
    const char* toolTip = nullptr;
    int tabIndex = -1;                 // TabIndex; -1: after those given, in the order built
};

// Builds one control from a row and returns it.
ControlBase& build(Form& form, const ControlRow& row);
// Builds every row in order.
void build(Form& form, std::span<const ControlRow> rows);

} // namespace cad::forms
