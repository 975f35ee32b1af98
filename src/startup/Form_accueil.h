// The full-screen backdrop behind the 800 x 600 screens: the wide background
// of the player's theme (1680 x 1050 pixels), placed by the screen size. Its
// load also sets the lock keys: Num Lock on, Caps Lock and Scroll Lock off.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"
#include "shell/KeyboardLocks.h"

#include <functional>
#include <memory>

class Form_accueil : public cad::forms::Form {
public:
    Form_accueil();

    void Form_Load() override;
    // Num Lock on, Caps Lock and Scroll Lock off, where the platform allows it.
    static void Numlock();

    // Where Numlock reads and sets the keys; empty restores the platform's.
    using LockBackendFactory = std::function<std::unique_ptr<cad::shell::KeyboardLockBackend>()>;
    static void setLockBackendFactory(LockBackendFactory factory);

    cad::forms::PictureBox* Picture_fond = nullptr;
    cad::forms::Timer* Timer1 = nullptr;

private:
    // Shows a wide picture in Picture_fond, placed for the screen size; only the
    // part on the screen is kept (the rest is never seen).
    void showWide(const QPixmap& wide);
};
