// The controls screens are built from. Each is a Qt widget with the control's
// properties and events. Setting a value from code raises the same event as the
// user does, synchronously inside the setter.
#pragma once

#include "forms/Control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

class QToolButton;

namespace cad::forms {

enum class Alignment { Left = 0, Right = 1, Center = 2 };

// Text on a screen. Text always wraps within the width; WordWrap matters for AutoSize.
class Label : public ControlWidget<QWidget> {
public:
    Label(QWidget* container, const QString& name);

    QString Caption() const { return caption_; }
    void setCaption(const QString& text);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a) { alignment_ = a; update(); }
    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    int BorderStyle() const { return borderStyle_; }  // 0 none, 1 single line
    void setBorderStyle(int s) { borderStyle_ = s; update(); }
    int Appearance() const { return appearance_; }    // 0 flat, 1 raised 3D
    void setAppearance(int a) { appearance_ = a; update(); }
    int BackStyle() const { return backStyle_; }      // 0 transparent, 1 opaque
    void setBackStyle(int s) { backStyle_ = s; update(); }
    VbColor BackColor() const { return backColor_; }
    void setBackColor(VbColor c) { backColor_ = c; update(); }
    VbColor ForeColor() const { return foreColor_; }
    void setForeColor(VbColor c) { foreColor_ = c; update(); }

    // The rectangle the text is laid out in, in pixels (inside the border).
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void showPressed(bool down, VbColor colour) override;

private:
    void fit();
    QString caption_;
    Alignment alignment_ = Alignment::Left;
    bool wordWrap_ = false;
    bool autoSize_ = false;
    int borderStyle_ = 0;
    int appearance_ = 0;
    int backStyle_ = 1;
    VbColor backColor_ = kButtonFace;
    VbColor foreColor_ = kButtonText;
};

// What pictures and picture boxes share: the picture, drawn at its natural
// size from the top-left corner (or scaled to the control), and a single-line
// border or raised 3D look over it.
class PictureControl : public ControlWidget<QWidget> {
public:
    // The picture shown (a copy in the screen's colours when it is kept in few).
    QPixmap Picture() const { return few_.isNull() ? picture_ : QPixmap::fromImage(few_); }
    void setPicture(const QPixmap& p) { setPicture(p, QPoint(0, 0)); }
    // A picture drawn with its top-left corner at `at` in the control: the part
    // of a larger picture that can be seen, kept without the rest.
    void setPicture(const QPixmap& p, QPoint at) { picture_ = p; few_ = QImage(); pictureAt_ = at; update(); }
    QPoint pictureAt() const { return pictureAt_; }
    // A picture of one or two colours, greys or a palette is kept in those (a
    // byte or a bit a pixel) and drawn through them, pixel for pixel the same.
    void setPicture(const QImage& i);
    void clearPicture() { setPicture(QPixmap()); }
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int s) { borderStyle_ = s; update(); }
    int Appearance() const { return appearance_; }
    void setAppearance(int a) { appearance_ = a; update(); }

protected:
    PictureControl(QWidget* container, const QString& name, int borderStyle);
    // Paints the background (when given), the picture, then the border.
    void paintPicture(std::optional<VbColor> background, bool stretch);

private:
    QPixmap picture_;
    QImage few_;  // the picture when kept in few colours (picture_ is then null)
    QPoint pictureAt_;
    int borderStyle_;
    int appearance_ = 0;
};

// A picture drawn at its natural size from the top-left corner (scaled to the
// control only with Stretch). Transparent where there is no picture.
class Image : public PictureControl {
public:
    Image(QWidget* container, const QString& name);

    bool Stretch() const { return stretch_; }
    void setStretch(bool on) { stretch_ = on; update(); }
    // Background painted behind the picture when set (the pressed look sets it).
    std::optional<VbColor> backFill() const { return backFill_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showPressed(bool down, VbColor colour) override;

private:
    bool stretch_ = false;
    std::optional<VbColor> backFill_;
};

// A container with a background colour and an optional picture at its top-left.
class PictureBox : public PictureControl {
public:
    PictureBox(QWidget* container, const QString& name);

    VbColor BackColor() const { return backColor_; }
    void setBackColor(VbColor c) { backColor_ = c; update(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void showPressed(bool down, VbColor colour) override;

private:
    VbColor backColor_ = kButtonFace;
};

enum class ShapeKind { Rectangle = 0, Square = 1, Oval = 2, Circle = 3, RoundedRectangle = 4, RoundedSquare = 5 };

// A drawn shape; takes no mouse input.
class Shape : public ControlWidget<QWidget> {
public:
    Shape(QWidget* container, const QString& name);

    ShapeKind kind() const { return kind_; }
    void setKind(ShapeKind k) { kind_ = k; update(); }
    VbColor BorderColor() const { return borderColor_; }
    void setBorderColor(VbColor c) { borderColor_ = c; update(); }
    int BorderWidth() const { return borderWidth_; }  // pixels
    void setBorderWidth(int w) { borderWidth_ = std::max(1, w); update(); }
    int BorderStyle() const { return borderStyle_; }  // 0 transparent, 1 solid
    void setBorderStyle(int s) { borderStyle_ = s; update(); }
    int FillStyle() const { return fillStyle_; }      // 0 solid, 1 transparent
    void setFillStyle(int s) { fillStyle_ = s; update(); }
    VbColor FillColor() const { return fillColor_; }
    void setFillColor(VbColor c) { fillColor_ = c; update(); }
    int BackStyle() const { return backStyle_; }      // 0 transparent, 1 opaque
    void setBackStyle(int s) { backStyle_ = s; update(); }
    VbColor BackColor() const { return backColor_; }
    void setBackColor(VbColor c) { backColor_ = c; update(); }

    // The outline in pixels, inside the control.
    QRectF outline() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ShapeKind kind_ = ShapeKind::Rectangle;
    VbColor borderColor_ = kWindowText;
    int borderWidth_ = 1;
    int borderStyle_ = 1;
    int fillStyle_ = 1;
    VbColor fillColor_ = 0;
    int backStyle_ = 0;
    VbColor backColor_ = kWindowBackground;
};

// A straight line from (X1, Y1) to (X2, Y2), in twips in its container.
class Line : public ControlWidget<QWidget> {
public:
    Line(QWidget* container, const QString& name);

    void setPoints(int x1, int y1, int x2, int y2);
    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    VbColor BorderColor() const { return borderColor_; }
    void setBorderColor(VbColor c) { borderColor_ = c; update(); }
    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int w);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    VbColor borderColor_ = kWindowText;
    int borderWidth_ = 1;
};

// A container with an optional caption and a border whose colour can be set.
class Frame : public ControlWidget<QWidget> {
public:
    Frame(QWidget* container, const QString& name);

    QString Caption() const { return caption_; }
    void setCaption(const QString& c) { caption_ = c; update(); }
    int BorderStyle() const { return borderStyle_; }  // 0 none, 1 single
    void setBorderStyle(int s) { borderStyle_ = s; update(); }
    // Unset: the etched grey line; set: a line of that colour, BorderWidth pixels wide.
    std::optional<VbColor> BorderColor() const { return borderColor_; }
    void setBorderColor(VbColor c) { borderColor_ = c; update(); }
    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int w) { borderWidth_ = std::max(1, w); update(); }
    VbColor BackColor() const { return backColor_; }
    void setBackColor(VbColor c) { backColor_ = c; update(); }
    VbColor ForeColor() const { return foreColor_; }
    void setForeColor(VbColor c) { foreColor_ = c; update(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString caption_;
    int borderStyle_ = 1;
    std::optional<VbColor> borderColor_;
    int borderWidth_ = 1;
    VbColor backColor_ = kButtonFace;
    VbColor foreColor_ = kButtonText;
};

// A list of texts. ListIndex -1 means nothing chosen; setting it raises Click.
class ListBox : public ControlWidget<QListWidget> {
public:
    ListBox(QWidget* container, const QString& name);

    // A sorted list keeps its rows in alphabetical order (case aside): AddItem
    // without an index puts the text after the rows that sort before it or
    // equal it. Off at design.
    bool Sorted() const { return sorted_; }
    void setSorted(bool sorted) { sorted_ = sorted; }
    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    QString List(int index) const;
    void setList(int index, const QString& text);
    int ListCount() const { return count(); }
    int ListIndex() const { return currentRow(); }
    void setListIndex(int index);
    long ItemData(int index) const;
    void setItemData(int index, long value);
    // The text of the chosen item, or "".
    QString Text() const;

protected:
    // Click comes with a choice, not with every press on the list.
    bool hasOwnClick() const override { return true; }
    void focusInEvent(QFocusEvent* e) override;

private:
    bool fromCode_ = false;
    bool sorted_ = false;
};

// A drop-down list filled by code (or by a data binding). Style 0: the text can
// be typed; style 2: choices only. Click is raised when a choice is made or
// ListIndex is set; Change when the text is typed.
class ComboBox : public ControlWidget<QComboBox> {
public:
    ComboBox(QWidget* container, const QString& name, int style = 0);

    int Style() const { return style_; }
    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    QString List(int index) const { return itemText(index); }
    int ListCount() const { return count(); }
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int index);
    long ItemData(int index) const;
    void setItemData(int index, long value);
    QString Text() const { return currentText(); }
    void setText(const QString& text);

    Handler Change;

    // The list drops down no wider than the screen the box stands on; longer
    // items are shown elided.
    void showPopup() override;

protected:
    // Click comes with a choice, not with the press that opens the list.
    bool hasOwnClick() const override { return true; }

private:
    int style_;
    bool fromCode_ = false;
};

// One line of text. Setting Text raises Change; KeyPress can replace a typed
// character (keyAscii changed) or drop it (keyAscii set to 0).
class TextBox : public ControlWidget<QLineEdit> {
public:
    TextBox(QWidget* container, const QString& name);

    QString Text() const { return text(); }
    void setText(const QString& t);
    int MaxLength() const { return maxLength_; }  // 0: no limit
    void setMaxLength(int n);
    QChar PasswordChar() const { return passwordChar_; }
    void setPasswordChar(QChar c);
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool on) { setReadOnly(on); }
    VbColor BackColor() const { return backColor_; }
    void setBackColor(VbColor c);
    VbColor ForeColor() const { return foreColor_; }
    void setForeColor(VbColor c);
    void setAlignment(Alignment a);

    Handler Change;
    std::function<void(int& keyAscii)> KeyPress;
    Handler GotFocus;
    Handler LostFocus;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void applyPalette();
    int maxLength_ = 0;
    QChar passwordChar_;
    bool fromCode_ = false;
    VbColor backColor_ = kWindowBackground;
    VbColor foreColor_ = kWindowText;
};

// A check box with Value 0 (clear), 1 (checked) or 2 (greyed). A change of Value
// raises Click.
class CheckBox : public ControlWidget<QCheckBox> {
public:
    CheckBox(QWidget* container, const QString& name);

    int Value() const;
    void setValue(int v);
    QString Caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }

protected:
    bool hasOwnClick() const override { return true; }
    void nextCheckState() override;

private:
    bool fromCode_ = false;
};

// An option button. Setting Value to true raises Click and clears the other
// option buttons of the same container.
class OptionButton : public ControlWidget<QRadioButton> {
public:
    OptionButton(QWidget* container, const QString& name);

    bool Value() const { return isChecked(); }
    void setValue(bool on);
    QString Caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }

protected:
    bool hasOwnClick() const override { return true; }
    void nextCheckState() override;

private:
    void choose();
};

// A push button. setValue(true) presses it: its Click runs even when it is
// disabled, hidden or outside the screen.
class CommandButton : public ControlWidget<QPushButton> {
public:
    CommandButton(QWidget* container, const QString& name);

    QString Caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }
    bool Value() const { return false; }
    void setValue(bool press);

protected:
    bool hasOwnClick() const override { return true; }
};

// A pair of arrows stepping a value by 1 between Min and Max. Every Value set
// from code raises Change, even when the value is unchanged.
class UpDown : public ControlWidget<QWidget> {
public:
    UpDown(QWidget* container, const QString& name);

    int Min() const { return min_; }
    int Max() const { return max_; }
    void setMin(int v) { min_ = v; }
    void setMax(int v) { max_ = v; }
    int Value() const { return value_; }
    // Sets the value (kept within Min..Max) and raises Change.
    void setValue(int v);
    // What the arrows do.
    void stepUp();
    void stepDown();
    QToolButton* upArrow() const { return up_; }
    QToolButton* downArrow() const { return down_; }

    Handler Change;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    int min_ = 0;
    int max_ = 10;
    int value_ = 0;
    QToolButton* up_;
    QToolButton* down_;
};

// A cursor made from a picture, with its hot spot in pixels.
QCursor cursorFromPicture(const QPixmap& picture, int hotX, int hotY);

// Makes a label or picture act as a button: raised and in the given colour
// while pressed, flat again on release.
void makePressable(Control& control, VbColor pressedColour = kWindowBackground);

} // namespace cad::forms
