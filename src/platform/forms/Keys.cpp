/*
 * Turns a Qt key event into the key codes and shift mask the screens expect. Digits, letters and
 * function keys are computed as an offset into their range, other keys come from a table, and any
 * key without a code gives 0.
 */
#include "forms/Keys.h"

#include <QKeyEvent>

namespace cad::forms {

int keyCodeOf(const QKeyEvent& e)
{
    const int k = e.key();
    // Qt gives keypad digits the same key as top-row digits, and only KeypadModifier tells them
    // apart: keypad 3 gives 96 + 3 = 99, while top-row 3 gives '3' (51).
    const bool keypad = e.modifiers() & Qt::KeypadModifier;
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return keypad ? key::Numpad0 + (k - Qt::Key_0) : '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    // Function keys are contiguous in Qt, so F5 gives 112 + 4 = 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return key::F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Left: return key::Left;
    case Qt::Key_Up: return key::Up;
    case Qt::Key_Right: return key::Right;
    case Qt::Key_Down: return key::Down;
    case Qt::Key_Space: return key::Space;
    case Qt::Key_Return:
    case Qt::Key_Enter: return key::Return;
    case Qt::Key_Escape: return key::Escape;
    case Qt::Key_Backspace: return key::Back;
    case Qt::Key_Tab: return key::Tab;
    case Qt::Key_Shift: return key::Shift;
    case Qt::Key_Control: return key::Control;
    case Qt::Key_Alt: return key::Menu;
    case Qt::Key_PageUp: return key::PageUp;
    case Qt::Key_PageDown: return key::PageDown;
    case Qt::Key_End: return key::End;
    case Qt::Key_Home: return key::Home;
    case Qt::Key_Insert: return key::Insert;
    case Qt::Key_Delete: return key::Delete;
    // These operator keys have a code only on the keypad; anywhere else they give 0, like unknown
    // keys.
    case Qt::Key_Asterisk: return keypad ? 106 : 0;
    case Qt::Key_Plus: return keypad ? 107 : 0;
    case Qt::Key_Minus: return keypad ? 109 : 0;
    case Qt::Key_Period: return keypad ? 110 : 0;
    case Qt::Key_Slash: return keypad ? 111 : 0;
    default: return 0;
    }
}

int shiftOf(const QKeyEvent& e)
{
    // Each modifier sets its own bit, so Shift+Ctrl gives 1 | 2 = 3.
    int s = 0;
    if (e.modifiers() & Qt::ShiftModifier) s |= kShiftMask;
    if (e.modifiers() & Qt::ControlModifier) s |= kCtrlMask;
    if (e.modifiers() & Qt::AltModifier) s |= kAltMask;
    return s;
}

} // namespace cad::forms
