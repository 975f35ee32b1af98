/*
 * Builds screen controls from layout rows. build creates the control of the row's kind inside its
 * container and applies the settings that belong to that kind. applyCommon then sets position,
 * font, visibility, enabled state, tooltip, pressed look and tab index. Containers are looked up
 * by name through the form's findControl, so a container's row must be built before the rows it
 * holds. The span overload builds each row in turn and drops the returned references.
 */
#include "forms/Layout.h"

#include <stdexcept>

namespace cad::forms {

namespace {

// A row without a container goes on the screen itself. A named container must be a Control that
// has already been built (Frame1 before Label1); otherwise invalid_argument is thrown before
// anything for this row is created.
QWidget* containerOf(Form& form, const ControlRow& row)
{
    if (!row.container)
        return &form;
    auto* c = dynamic_cast<Control*>(form.findControl(QString::fromUtf8(row.container)));
    if (!c)
        throw std::invalid_argument(std::string("container ") + row.container + " of " + row.name +
                                    " is not built yet");
    return c->widget();
}

void applyCommon(Control& c, const ControlRow& row)
{
    // A line's four numbers are its two end points, which setPoints applies, so lines skip the
    // rectangle move.
    if (row.kind != Kind::Line)
        c.Move(row.left, row.top, row.width, row.height);
    // A row without a font still gets a default-constructed VbFont, so every control built here
    // has its font set by the row.
    c.setFont(row.font ? *row.font : VbFont{});
    if (row.flags & Hidden)
        c.setVisible(false);
    if (row.flags & Disabled)
        c.setEnabled(false);
    if (row.toolTip)
        c.setToolTipText(QString::fromUtf8(row.toolTip));
    if (row.flags & Pressable)
        makePressable(c);
    if (row.tabIndex >= 0)
        c.setTabIndex(row.tabIndex);
}

// Center wins when both Center and Right are set; with neither, the result is Left.
Alignment alignmentOf(uint32_t flags)
{
    if (flags & Center) return Alignment::Center;
    if (flags & Right) return Alignment::Right;
    return Alignment::Left;
}

// A null string becomes an empty QString, so a row without a caption sets empty text.
QString text(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

} // namespace

ControlBase& build(Form& form, const ControlRow& row)
{
    // The name is required because it is the key that findControl and containerOf use.
    if (!row.name)
        throw std::invalid_argument("a layout row has no name");
    const QString name = QString::fromUtf8(row.name);
    const uint32_t f = row.flags;

    // Timers are not placed in a container widget, so they skip containerOf and applyCommon. Their
    // value is the interval, and TimerOff builds them stopped.
    if (row.kind == Kind::Timer)
        return *new Timer(&form, name, row.value, !(f & TimerOff));

    QWidget* parent = containerOf(form, row);
    Control* made = nullptr;
    switch (row.kind) {
    // Unlike the other kinds, a label sets its caption and AutoSize after applyCommon has set its
    // size and font. It returns from its own case and never reaches the shared applyCommon below.
    case Kind::Label: {
        auto* c = new Label(parent, name);
        c->setAlignment(alignmentOf(f));
        c->setWordWrap(f & WordWrap);
        if (f & BorderSingle) c->setBorderStyle(1);
        if (f & Raised3D) c->setAppearance(1);
        if (f & Transparent) c->setBackStyle(0);
        if (row.foreColor) c->setForeColor(*row.foreColor);
        if (row.backColor) c->setBackColor(*row.backColor);
        applyCommon(*c, row);
        c->setCaption(text(row.caption));
        if (f & AutoSize) c->setAutoSize(true);
        return *c;
    }
    case Kind::Image: {
        auto* c = new Image(parent, name);
        c->setStretch(f & Stretch);
        if (f & BorderSingle) c->setBorderStyle(1);
        made = c;
        break;
    }
    case Kind::PictureBox: {
        auto* c = new PictureBox(parent, name);
        if (f & NoBorder) c->setBorderStyle(0);
        if (f & Raised3D) c->setAppearance(1);
        if (row.backColor) c->setBackColor(*row.backColor);
        made = c;
        break;
    }
    case Kind::Shape: {
        auto* c = new Shape(parent, name);
        c->setKind(static_cast<ShapeKind>(row.value));
        if (row.foreColor) c->setBorderColor(*row.foreColor);
        if (f & FillSolid) c->setFillStyle(0);
        // With FillSolid the row's back colour becomes the fill colour; without it, the colour
        // goes to the shape's back colour.
        if (row.backColor) {
            if (f & FillSolid) c->setFillColor(*row.backColor);
            else c->setBackColor(*row.backColor);
        }
        if (f & Opaque) c->setBackStyle(1);
        made = c;
        break;
    }
    case Kind::Line: {
        auto* c = new Line(parent, name);
        if (row.foreColor) c->setBorderColor(*row.foreColor);
        // A value of 0 or 1 leaves the line's default border width.
        if (row.value > 1) c->setBorderWidth(row.value);
        c->setPoints(row.left, row.top, row.width, row.height);
        made = c;
        break;
    }
    case Kind::Frame: {
        auto* c = new Frame(parent, name);
        c->setCaption(text(row.caption));
        if (f & NoBorder) c->setBorderStyle(0);
        if (row.foreColor) c->setBorderColor(*row.foreColor);
        if (row.backColor) c->setBackColor(*row.backColor);
        if (row.value > 1) c->setBorderWidth(row.value);
        made = c;
        break;
    }
    case Kind::ListBox: {
        made = new ListBox(parent, name);
        break;
    }
    case Kind::ComboBox: {
        // ListOnly gives style 2 and no flag gives style 0. The caption is used as edit text only
        // when the resulting combo box is editable.
        auto* c = new ComboBox(parent, name, (f & ListOnly) ? 2 : 0);
        if (row.caption && c->isEditable()) c->setEditText(text(row.caption));
        made = c;
        break;
    }
    case Kind::TextBox: {
        auto* c = new TextBox(parent, name);
        // The qualified call uses QLineEdit's own setText, even if TextBox declares a setText of
        // its own.
        c->QLineEdit::setText(text(row.caption));
        c->setLocked(f & Locked);
        // Alignment is set only when a flag asks for it, so the text box otherwise keeps its own
        // default.
        if (f & (Center | Right)) c->setAlignment(alignmentOf(f));
        if (row.foreColor) c->setForeColor(*row.foreColor);
        if (row.backColor) c->setBackColor(*row.backColor);
        made = c;
        break;
    }
    case Kind::CheckBox: {
        auto* c = new CheckBox(parent, name);
        c->setCaption(text(row.caption));
        if (f & Checked) c->setCheckState(Qt::Checked);
        made = c;
        break;
    }
    case Kind::OptionButton: {
        auto* c = new OptionButton(parent, name);
        c->setCaption(text(row.caption));
        if (f & Checked) c->setChecked(true);
        made = c;
        break;
    }
    case Kind::CommandButton: {
        auto* c = new CommandButton(parent, name);
        c->setCaption(text(row.caption));
        made = c;
        break;
    }
    case Kind::UpDown: {
        auto* c = new UpDown(parent, name);
        // Max is set only for a positive value; 0 keeps the control's default maximum.
        if (row.value > 0) c->setMax(row.value);
        made = c;
        break;
    }
    // Timers have already returned above; this case only keeps every enum value handled.
    case Kind::Timer: break;
    }
    // Every kind except Label and Timer reaches here, with made set by its case.
    applyCommon(*made, row);
    return *made;
}

void build(Form& form, std::span<const ControlRow> rows)
{
    for (const ControlRow& row : rows)
        build(form, row);
}

} // namespace cad::forms
