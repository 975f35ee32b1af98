// Key codes as the screens expect them: 37-40 arrows, 32 space, 13 enter,
// 96-105 keypad digits, letters as upper-case ASCII, shift mask 1/2/4.
#pragma once

class QKeyEvent;

namespace cad::forms {

namespace key {
inline constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18,
                     Escape = 27, Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36,
                     Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46,
                     Numpad0 = 96, F1 = 112;
}

inline constexpr int kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;

// The key code of a key event, 0 when the key has none.
int keyCodeOf(const QKeyEvent& e);
// The shift mask of a key event.
int shiftOf(const QKeyEvent& e);

} // namespace cad::forms
