/*
 * Implements the screen controls declared in Controls.h as Qt widgets that paint themselves or
 * wrap a Qt item widget. Label, picture, shape, line and frame controls draw everything in their
 * own paintEvent from their stored properties. The list, combo, text, check and option controls
 * forward Qt's user signals to their Click or Change handlers. Their setters do the same work
 * inside withFlag(fromCode_) so that signal is muted, then raise the handler once themselves after
 * the flag is restored. The pressed look reaches the labels and pictures through the showPressed
 * overrides called from Control.
 */
#include "forms/Controls.h"

#include "forms/Form.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>
#include <QValidator>
#include <cmath>
#include <limits>

namespace cad::forms {

namespace {

// Raised bevel: light on the top and left, dark on the bottom and right.
void drawRaised(QPainter& p, const QRect& r)
{
    // A two-pixel bevel: the outer ring is drawn on r's edges and the inner ring one pixel inside
    // it.
    p.setPen(toQColor(0x80000014));  // highlight
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(toQColor(0x80000015));  // dark shadow
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    const QRect in = r.adjusted(1, 1, -1, -1);
    p.setPen(toQColor(0x80000016));  // light
    p.drawLine(in.topLeft(), in.topRight());
    p.drawLine(in.topLeft(), in.bottomLeft());
    p.setPen(toQColor(0x80000010));  // shadow
    p.drawLine(in.bottomLeft(), in.bottomRight());
    p.drawLine(in.topRight(), in.bottomRight());
}

// Sunken bevel, the inverse of the raised one.
void drawSunken(QPainter& p, const QRect& r)
{
    // Only one pixel deep, unlike the two-ring raised bevel.
    p.setPen(toQColor(0x80000010));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(toQColor(0x80000014));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

Qt::Alignment qtAlign(Alignment a)
{
    switch (a) {
    case Alignment::Right: return Qt::AlignRight;
    case Alignment::Center: return Qt::AlignHCenter;
    // Any value other than Right or Center, including an out-of-range one, lays out to the left.
    default: return Qt::AlignLeft;
    }
}

// Runs f with the flag set, restoring it afterwards.
template <class F> void withFlag(bool& flag, F&& f)
{
    // The old value is saved rather than cleared afterwards, so nested calls leave an outer
    // caller's flag set. The destructor restores it even when f throws, for example a RuntimeError
    // from inside a setter.
    const bool saved = flag;
    flag = true;
    struct Restore {
        bool& flag;
        bool saved;
        ~Restore() { flag = saved; }
    } restore{flag, saved};
    f();
}

} // namespace

// ---------------------------------------------------------------- Label

Label::Label(QWidget* container, const QString& name) : ControlWidget<QWidget>(container, name)
{
    // Lets the container show through when BackStyle is 0, since paintEvent then fills nothing.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void Label::setCaption(const QString& text)
{
    caption_ = text;
    // Fitting runs before the repaint, so the new size is in place when the caption is drawn.
    if (autoSize_)
        fit();
    update();
}

void Label::setWordWrap(bool on)
{
    wordWrap_ = on;
    if (autoSize_)
        fit();
    update();
}

void Label::setAutoSize(bool on)
{
    autoSize_ = on;
    if (autoSize_)
        fit();
    update();
}

QRect Label::textRect() const
{
    // A per-side inset in pixels: a single border is one pixel, and the raised bevel is two. For
    // example, a 100x20 label with BorderStyle 1 and Appearance 1 lays its text in 96x16 at (2,2).
    const int inset = borderStyle_ == 1 ? (appearance_ == 1 ? 2 : 1) : 0;
    return rect().adjusted(inset, inset, -inset, -inset);
}

void Label::fit()
{
    const QFontMetrics fm(font());
    // The total of both sides, twice textRect's per-side inset. With word wrap the width stays
    // fixed and only the height grows; without it both follow the text on its own lines.
    const int inset = borderStyle_ == 1 ? (appearance_ == 1 ? 4 : 2) : 0;
    QRect r;
    if (wordWrap_)
        r = fm.boundingRect(QRect(0, 0, std::max(1, width() - inset), 100000), Qt::TextWordWrap, caption_);
    else
        r = fm.boundingRect(QRect(0, 0, 100000, 100000), 0, caption_);
    const int w = wordWrap_ ? width() : r.width() + inset;
    const int h = r.height() + inset;
    // fit measures in pixels, and Move takes twips, so both values are converted first.
    Move(Left(), Top(), pixelsToTwips(w), pixelsToTwips(h));
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (backStyle_ == 1)
        p.fillRect(rect(), toQColor(backColor_));
    if (borderStyle_ == 1) {
        if (appearance_ == 1) {
            drawRaised(p, rect());
        } else {
            p.setPen(toQColor(kWindowText));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    p.setFont(font());
    p.setPen(isEnabled() ? toQColor(foreColor_) : toQColor(0x80000011));
    // TextWordWrap is always passed here; wordWrap_ only changes how fit measures the text.
    p.drawText(textRect(), qtAlign(alignment_) | Qt::AlignTop | Qt::TextWordWrap, caption_);
}

void Label::showPressed(bool down, VbColor colour)
{
    if (down) {
        // Pressing switches to the raised bevel and the given fill. Releasing only flattens the
        // bevel again.
        appearance_ = 1;
        backColor_ = colour;
    } else {
        appearance_ = 0;
    }
    update();
}

// ---------------------------------------------------------------- PictureControl

PictureControl::PictureControl(QWidget* container, const QString& name, int borderStyle)
    : ControlWidget<QWidget>(container, name), borderStyle_(borderStyle)
{
}

void PictureControl::setPicture(const QImage& i)
{
    // One-bit, eight-bit indexed and grey images are kept as QImage in their own format. The
    // pixmap is cleared so paintPicture takes this branch, and the position goes back to the
    // corner.
    switch (i.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
        picture_ = QPixmap();
        few_ = i;
        pictureAt_ = QPoint(0, 0);
        update();
        break;
    default:
        // Any other format goes through the pixmap overload, which clears few_ and also resets the
        // position to (0,0).
        setPicture(QPixmap::fromImage(i));
    }
}

void PictureControl::paintPicture(std::optional<VbColor> background, bool stretch)
{
    QPainter p(this);
    if (background)
        p.fillRect(rect(), toQColor(*background));
    // few_ wins over picture_; the setters keep at most one of them non-null.
    if (!few_.isNull()) {
        if (stretch)
            p.drawImage(rect(), few_);
        else
            p.drawImage(pictureAt_, few_);
    } else if (!picture_.isNull()) {
        if (stretch)
            p.drawPixmap(rect(), picture_);
        else
            p.drawPixmap(pictureAt_, picture_);
    }
    // The raised look replaces the single-line border rather than adding to it.
    if (appearance_ == 1)
        drawRaised(p, rect());
    else if (borderStyle_ == 1) {
        p.setPen(toQColor(kWindowText));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// ---------------------------------------------------------------- Image

Image::Image(QWidget* container, const QString& name) : PictureControl(container, name, 0) {}

void Image::paintEvent(QPaintEvent*)
{
    paintPicture(backFill_, stretch_);
}

void Image::showPressed(bool down, VbColor colour)
{
    if (down)
        backFill_ = colour;
    // Calls setAppearance, which repaints; it shows the raised bevel while down and flat after.
    setAppearance(down ? 1 : 0);
}

// ---------------------------------------------------------------- PictureBox

PictureBox::PictureBox(QWidget* container, const QString& name) : PictureControl(container, name, 1) {}

void PictureBox::paintEvent(QPaintEvent*)
{
    paintPicture(backColor_, false);
}

void PictureBox::showPressed(bool down, VbColor colour)
{
    if (down)
        backColor_ = colour;
    setAppearance(down ? 1 : 0);
}

// ---------------------------------------------------------------- Shape

Shape::Shape(QWidget* container, const QString& name) : ControlWidget<QWidget>(container, name)
{
    // Mouse presses pass through to whatever lies under the shape.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRectF Shape::outline() const
{
    // Insets by half the pen width so the stroke stays inside the widget. For example, BorderWidth
    // 3 on 100x60 gives a 97x57 rectangle at (1.5,1.5). The square kinds then shrink this to a
    // centred 57x57.
    const double half = borderWidth_ / 2.0;
    QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    if (kind_ == ShapeKind::Square || kind_ == ShapeKind::Circle || kind_ == ShapeKind::RoundedSquare) {
        const double side = std::min(r.width(), r.height());
        r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    }
    return r;
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Antialiasing applies only to the curved and rounded kinds, so straight edges stay on whole
    // pixels.
    p.setRenderHint(QPainter::Antialiasing, kind_ != ShapeKind::Rectangle && kind_ != ShapeKind::Square);
    const QRectF r = outline();
    QPen pen(toQColor(borderColor_), borderWidth_);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(borderStyle_ == 0 ? QPen(Qt::NoPen) : pen);
    QBrush brush(Qt::NoBrush);
    // A solid FillStyle overrides BackStyle. Otherwise an opaque back colour fills the shape, and
    // with neither the inside stays empty.
    if (fillStyle_ == 0)
        brush = QBrush(toQColor(fillColor_));
    else if (backStyle_ == 1)
        brush = QBrush(toQColor(backColor_));
    p.setBrush(brush);
    // The corner radius is a sixth of the shorter side, for example 9.5 for a 57-pixel square.
    const double radius = std::min(r.width(), r.height()) / 6.0;
    switch (kind_) {
    case ShapeKind::Oval:
    case ShapeKind::Circle: p.drawEllipse(r); break;
    case ShapeKind::RoundedRectangle:
    case ShapeKind::RoundedSquare: p.drawRoundedRect(r, radius, radius); break;
    default: p.drawRect(r); break;
    }
}

// ---------------------------------------------------------------- Line

Line::Line(QWidget* container, const QString& name) : ControlWidget<QWidget>(container, name)
{
    // Lines, like shapes, let mouse input fall through.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Line::setPoints(int x1, int y1, int x2, int y2)
{
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    // The widget box is the points' bounding box grown by the pen width on every side, so a thick
    // stroke at the ends is not clipped. For example, (100,200)-(400,50) with pad p moves to
    // (100-p, 50-p), sized 300+2p by 150+2p.
    const int pad = pixelsToTwips(borderWidth_);
    Move(std::min(x1, x2) - pad, std::min(y1, y2) - pad, std::abs(x2 - x1) + 2 * pad,
         std::abs(y2 - y1) + 2 * pad);
    update();
}

void Line::setBorderWidth(int w)
{
    borderWidth_ = std::max(1, w);
    // Re-places the widget so the pad follows the new width.
    setPoints(x1_, y1_, x2_, y2_);
}

void Line::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(toQColor(borderColor_), borderWidth_));
    // Takes the same origin that setPoints gave the widget, so the points turn into pixels
    // relative to the widget.
    const int ox = std::min(x1_, x2_) - pixelsToTwips(borderWidth_);
    const int oy = std::min(y1_, y2_) - pixelsToTwips(borderWidth_);
    p.drawLine(QPointF((x1_ - ox) / double(kTwipsPerPixel), (y1_ - oy) / double(kTwipsPerPixel)),
               QPointF((x2_ - ox) / double(kTwipsPerPixel), (y2_ - oy) / double(kTwipsPerPixel)));
}

// ---------------------------------------------------------------- Frame

Frame::Frame(QWidget* container, const QString& name) : ControlWidget<QWidget>(container, name) {}

void Frame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), toQColor(backColor_));
    p.setFont(font());
    const QFontMetrics fm(font());
    // With a caption, the border starts half a text line down, so the caption sits across its top
    // edge.
    const int top = caption_.isEmpty() ? 0 : fm.height() / 2;
    const QRect box = rect().adjusted(0, top, -1, -1);
    if (borderStyle_ == 1) {
        if (borderColor_) {
            QPen pen(toQColor(*borderColor_), borderWidth_);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            const double half = borderWidth_ / 2.0;
            // Insets by half the pen width so the whole coloured stroke stays inside the widget
            // below the caption line.
            p.drawRect(QRectF(rect()).adjusted(half, top + half, -half, -half));
        } else {
            // The etched look: a dark rectangle with a light one offset one pixel right and down.
            p.setPen(toQColor(0x80000010));
            p.drawRect(box.adjusted(0, 0, -1, -1));
            p.setPen(toQColor(0x80000014));
            p.drawRect(box.adjusted(1, 1, 0, 0));
        }
    }
    if (!caption_.isEmpty()) {
        // The caption box starts 6 pixels from the left with 2 pixels of padding each side. It is
        // filled with the back colour, which breaks the border line behind the text.
        const int w = fm.horizontalAdvance(caption_) + 4;
        const QRect cap(6, 0, w, fm.height());
        p.fillRect(cap, toQColor(backColor_));
        p.setPen(toQColor(foreColor_));
        p.drawText(cap, Qt::AlignCenter, caption_);
    }
}

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(QWidget* container, const QString& name) : ControlWidget<QListWidget>(container, name)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt also emits currentRowChanged for code changes, so the fromCode_ guard keeps Click to user
    // choices.
    connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (!fromCode_ && Click)
            raiseEvent(Click);
    });
}

void ListBox::focusInEvent(QFocusEvent* e)
{
    // Taking the focus chooses nothing: a list with no item chosen keeps none
    // (the item view would otherwise make its first row current, as if clicked).
    const bool noneChosen = currentRow() < 0;
    // The flag mutes Click both for the row the base handler may pick and for the reset to -1.
    withFlag(fromCode_, [&] {
        QListWidget::focusInEvent(e);
        if (noneChosen && currentRow() >= 0)
            setCurrentRow(-1);
    });
}

void ListBox::AddItem(const QString& text, int index)
{
    // The insert point is found by a linear scan. For example, with rows apple, Banana, cherry,
    // adding "banana" passes apple and Banana (equal when case is ignored) and lands at 2. An
    // explicit index skips sorting.
    if (sorted_ && index < 0) {
        index = 0;
        while (index < count() && item(index)->text().compare(text, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    // An index that is negative or past the end appends the text.
    withFlag(fromCode_, [&] {
        if (index < 0 || index >= count())
            addItem(text);
        else
            insertItem(index, text);
    });
}

void ListBox::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        throw RuntimeError(5, QStringLiteral("Invalid procedure call or argument"));
    // takeItem hands back ownership of the item, so it is deleted here.
    withFlag(fromCode_, [&] { delete takeItem(index); });
}

void ListBox::Clear()
{
    withFlag(fromCode_, [&] { clear(); });
}

QString ListBox::List(int index) const
{
    // item returns null for an out-of-range index, so this gives "" instead of throwing; setList
    // likewise does nothing.
    auto* it = item(index);
    return it ? it->text() : QString();
}

void ListBox::setList(int index, const QString& text)
{
    if (auto* it = item(index))
        it->setText(text);
}

void ListBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        throw RuntimeError(380, QStringLiteral("Invalid property value"));
    // Clearing the selection as well keeps no row highlighted when -1 is set.
    withFlag(fromCode_, [&] {
        setCurrentRow(index);
        if (index == -1)
            clearSelection();
    });
    // Raised after the flag is restored, once per call, even when the index was already current.
    if (Click)
        raiseEvent(Click);
}

long ListBox::ItemData(int index) const
{
    auto* it = item(index);
    // A missing item or one never given data reads as 0.
    return it ? it->data(Qt::UserRole).toLongLong() : 0;
}

void ListBox::setItemData(int index, long value)
{
    if (auto* it = item(index))
        it->setData(Qt::UserRole, static_cast<qlonglong>(value));
}

QString ListBox::Text() const
{
    auto* it = currentItem();
    // Both checks are needed, so the result is empty whenever no row is current.
    return it && currentRow() >= 0 ? it->text() : QString();
}

// ---------------------------------------------------------------- ComboBox

ComboBox::ComboBox(QWidget* container, const QString& name, int style)
    : ControlWidget<QComboBox>(container, name), style_(style)
{
    // Editability is fixed here from the style; only style 0 gets a line edit.
    setEditable(style == 0);
    setInsertPolicy(QComboBox::NoInsert);
    // Starts with nothing chosen; AddItem keeps it that way.
    setCurrentIndex(-1);
    // activated comes only from a user choice, unlike currentIndexChanged, so setters do not
    // trigger it.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        if (!fromCode_ && Click)
            raiseEvent(Click);
    });
    if (isEditable()) {
        // lineEdit exists only for an editable box, hence the isEditable check.
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) {
            if (!fromCode_ && Change)
                raiseEvent(Change);
        });
    }
}

void ComboBox::showPopup()
{
    view()->setTextElideMode(Qt::ElideRight);
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    QWidget* screen = window();
    // There is nothing to clamp when the list has no separate window or shares the screen's
    // window.
    if (!popup || popup == screen)
        return;
    const QRect area(screen->mapToGlobal(QPoint(0, 0)), screen->size());
    QRect r = popup->geometry();
    // Width is clamped first, then the right edge, then the left, so a list wider than the screen
    // ends up aligned to its left edge. For example, with the screen at x 0..799, a 400-wide list
    // at 600 moves to 400..799.
    if (r.width() > area.width())
        r.setWidth(area.width());
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    popup->setGeometry(r);
}

void ComboBox::AddItem(const QString& text, int index)
{
    withFlag(fromCode_, [&] {
        const int keep = currentIndex();
        const QString typed = currentText();
        // QComboBox picks the first item added to an empty list, which the reset below undoes.
        if (index < 0 || index >= count())
            addItem(text);
        else
            insertItem(index, text);
        // Adding never picks an item by itself.
        if (keep < 0) {
            setCurrentIndex(-1);
            // Resetting the index clears the edit text, so the typed text is put back.
            if (isEditable())
                setEditText(typed);
        }
    });
}

void ComboBox::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        throw RuntimeError(5, QStringLiteral("Invalid procedure call or argument"));
    // removeItem may move the current index, but the flag keeps Click from firing.
    withFlag(fromCode_, [&] { removeItem(index); });
}

void ComboBox::Clear()
{
    withFlag(fromCode_, [&] {
        clear();
        if (isEditable())
            setEditText(QString());
    });
}

void ComboBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        throw RuntimeError(380, QStringLiteral("Invalid property value"));
    withFlag(fromCode_, [&] {
        setCurrentIndex(index);
        // An editable box also clears its typed text when set to nothing chosen.
        if (index == -1 && isEditable())
            setEditText(QString());
    });
    // Click fires once, after the flag is restored, whether or not the index changed.
    if (Click)
        raiseEvent(Click);
}

long ComboBox::ItemData(int index) const { return itemData(index).toLongLong(); }

void ComboBox::setItemData(int index, long value)
{
    // QComboBox's own setItemData is called explicitly because this class's overload hides it.
    QComboBox::setItemData(index, static_cast<qlonglong>(value));
}

void ComboBox::setText(const QString& text)
{
    withFlag(fromCode_, [&] {
        // An exact match chooses that item. In a choices-only box, text with no match changes
        // nothing, yet Change is still raised.
        const int found = findText(text, Qt::MatchExactly);
        if (found >= 0)
            setCurrentIndex(found);
        else if (isEditable())
            setEditText(text);
    });
    if (Change)
        raiseEvent(Change);
}

// ---------------------------------------------------------------- TextBox

TextBox::TextBox(QWidget* container, const QString& name) : ControlWidget<QLineEdit>(container, name)
{
    setFrame(true);
    // A line edit's own maximum length (32767 by default) would cut text set
    // from code as well as typed text; MaxLength limits only what is typed
    // (TypedLengthLimit below), so the line edit's own is lifted.
    QLineEdit::setMaxLength(std::numeric_limits<int>::max());
    applyPalette();
    connect(this, &QLineEdit::textEdited, this, [this](const QString&) {
        if (!fromCode_ && Change)
            raiseEvent(Change);
    });
}

void TextBox::setText(const QString& t)
{
    withFlag(fromCode_, [&] { QLineEdit::setText(t); });
    if (Change)
        raiseEvent(Change);
}

namespace {

// Limits what the user types or pastes; text set from code is never cut
// (a line edit's own maximum length would cut both).
class TypedLengthLimit final : public QValidator {
public:
    // The limit is held by reference to TextBox::maxLength_, so later setMaxLength calls take
    // effect without a new validator. The validator's parent is the text box, which owns it.
    TypedLengthLimit(QObject* parent, const int& maxLength) : QValidator(parent), maxLength_(maxLength) {}
    State validate(QString& input, int&) const override
    {
        // An edit that would exceed the limit is rejected whole. A limit of 0 accepts any length.
        return maxLength_ == 0 || input.size() <= maxLength_ ? Acceptable : Invalid;
    }

private:
    const int& maxLength_;
};

} // namespace

void TextBox::setMaxLength(int n)
{
    // A negative value becomes 0, meaning no limit. The validator is installed only once.
    maxLength_ = std::max(0, n);
    if (!validator())
        setValidator(new TypedLengthLimit(this, maxLength_));
}

void TextBox::setPasswordChar(QChar c)
{
    passwordChar_ = c;
    if (c.isNull()) {
        setEchoMode(QLineEdit::Normal);
        // Clears the whole style sheet, not just the password character rule.
        setStyleSheet(QString());
    } else {
        setEchoMode(QLineEdit::Password);
        // The style property is given the character's Unicode code as a number.
        setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(int(c.unicode())));
    }
}

void TextBox::setBackColor(VbColor c)
{
    backColor_ = c;
    applyPalette();
}

void TextBox::setForeColor(VbColor c)
{
    foreColor_ = c;
    applyPalette();
}

void TextBox::applyPalette()
{
    QPalette p = palette();
    p.setColor(QPalette::Base, toQColor(backColor_));
    p.setColor(QPalette::Text, toQColor(foreColor_));
    // Both colours are written on every call, so changing one keeps the other.
    setPalette(p);
}

void TextBox::setAlignment(Alignment a) { QLineEdit::setAlignment(qtAlign(a) | Qt::AlignVCenter); }

void TextBox::keyPressEvent(QKeyEvent* e)
{
    const QString text = e->text();
    // Only keys that produce exactly one character reach KeyPress, and never in a locked box.
    // Arrows, function keys and multi-character input go straight to the line edit.
    if (KeyPress && text.size() == 1 && !isReadOnly()) {
        int keyAscii = text.at(0).unicode();
        const int original = keyAscii;
        // The handler takes the code by reference, so it can change it before this code reads it
        // back.
        dispatch([&] { KeyPress(keyAscii); });
        // Setting keyAscii to 0 swallows the key: the event is accepted without reaching the line
        // edit.
        if (keyAscii == 0) {
            e->accept();
            return;
        }
        if (keyAscii != original) {
            // A changed code is sent on as a copy of the event with the new text. For example,
            // typing 'a' (97) with the handler setting 65 inserts 'A'.
            QKeyEvent changed(e->type(), e->key(), e->modifiers(), QString(QChar(keyAscii)), e->isAutoRepeat(),
                              e->count());
            QLineEdit::keyPressEvent(&changed);
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TextBox::focusInEvent(QFocusEvent* e)
{
    // The base handler runs first, so the box already has the focus when GotFocus runs (and has
    // lost it when LostFocus runs).
    QLineEdit::focusInEvent(e);
    if (GotFocus)
        raiseEvent(GotFocus);
}

void TextBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (LostFocus)
        raiseEvent(LostFocus);
}

// ---------------------------------------------------------------- CheckBox

CheckBox::CheckBox(QWidget* container, const QString& name) : ControlWidget<QCheckBox>(container, name)
{
    // clicked comes only from user clicks, not from setCheckState.
    connect(this, &QAbstractButton::clicked, this, [this](bool) {
        if (!fromCode_ && Click)
            raiseEvent(Click);
    });
}

int CheckBox::Value() const
{
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void CheckBox::setValue(int v)
{
    if (v < 0 || v > 2)
        throw RuntimeError(380, QStringLiteral("Invalid property value"));
    // Setting the current value returns early without raising Click.
    if (v == Value())
        return;
    withFlag(fromCode_, [&] {
        setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    });
    if (Click)
        raiseEvent(Click);
}

// A greyed box goes to checked on a click, never back to clear.
void CheckBox::nextCheckState()
{
    // A click checks a clear or greyed box and clears a checked one.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// ---------------------------------------------------------------- OptionButton

OptionButton::OptionButton(QWidget* container, const QString& name)
    : ControlWidget<QRadioButton>(container, name)
{
    // Qt's own exclusivity is turned off; choose performs it instead.
    setAutoExclusive(false);
    connect(this, &QAbstractButton::clicked, this, [this](bool) {
        choose();
        if (Click)
            raiseEvent(Click);
    });
}

void OptionButton::choose()
{
    if (!parentWidget())
        return;
    // Only direct siblings that are OptionButtons are cleared, so options in a nested frame form
    // their own group.
    const auto siblings = parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    for (QRadioButton* b : siblings)
        if (b != this && dynamic_cast<OptionButton*>(b))
            b->setChecked(false);
    setChecked(true);
}

void OptionButton::setValue(bool on)
{
    // Clearing an option raises no Click and leaves the others as they are.
    if (!on) {
        setChecked(false);
        return;
    }
    choose();
    if (Click)
        raiseEvent(Click);
}

// nextCheckState runs before clicked, so the clicked handler then calls choose.
void OptionButton::nextCheckState()
{
    // Clicking a chosen option leaves it chosen.
    setChecked(true);
}

// ---------------------------------------------------------------- CommandButton

CommandButton::CommandButton(QWidget* container, const QString& name)
    : ControlWidget<QPushButton>(container, name)
{
    // With autoDefault off, a focused button does not become the one Enter presses.
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this](bool) {
        if (Click)
            raiseEvent(Click);
    });
}

void CommandButton::setValue(bool press)
{
    // A false value does nothing.
    if (press && Click)
        raiseEvent(Click);
}

// ---------------------------------------------------------------- UpDown

UpDown::UpDown(QWidget* container, const QString& name) : ControlWidget<QWidget>(container, name)
{
    // Both arrows are children of this widget, which owns them.
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    // A click on an arrow gives the spin the focus before it steps (the arrows
    // take none, so the click's focus goes to the spin): a text box beside it
    // loses the focus first, so its typed text is committed by its own rule
    // and the arrow steps from that value.
    setFocusPolicy(Qt::ClickFocus);
    for (QToolButton* b : {up_, down_}) {
        // Holding an arrow down repeats its clicks, so each repeat steps once.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    // Each step runs through dispatch, like other raised events.
    connect(up_, &QToolButton::clicked, this, [this] { dispatch([this] { stepUp(); }); });
    connect(down_, &QToolButton::clicked, this, [this] { dispatch([this] { stepDown(); }); });
}

void UpDown::setValue(int v)
{
    // Min and Max may be in either order. For example, Min 10 and Max 0 still clamp to 0..10.
    const int lo = std::min(min_, max_);
    const int hi = std::max(min_, max_);
    value_ = std::clamp(v, lo, hi);
    if (Change)
        raiseEvent(Change);
}

void UpDown::stepUp()
{
    // The arrows follow the direction from Min to Max. With Min 10, Max 0 and Value 5, up gives 4.
    const int next = value_ + (max_ >= min_ ? 1 : -1);
    // At the end of the range the step is dropped with no Change.
    if (next < std::min(min_, max_) || next > std::max(min_, max_))
        return;
    setValue(next);
}

void UpDown::stepDown()
{
    const int next = value_ - (max_ >= min_ ? 1 : -1);
    if (next < std::min(min_, max_) || next > std::max(min_, max_))
        return;
    setValue(next);
}

void UpDown::resizeEvent(QResizeEvent*)
{
    // An odd height gives the extra pixel to the down arrow, so a height of 21 splits into 10 and
    // 11.
    const int h = height() / 2;
    up_->setGeometry(0, 0, width(), h);
    down_->setGeometry(0, h, width(), height() - h);
}

// ---------------------------------------------------------------- helpers

QCursor cursorFromPicture(const QPixmap& picture, int hotX, int hotY) { return QCursor(picture, hotX, hotY); }

// This only stores the colour; Control's mouse handling applies the look through showPressed.
void makePressable(Control& control, VbColor pressedColour) { control.setPressedLook(pressedColour); }

} // namespace cad::forms
