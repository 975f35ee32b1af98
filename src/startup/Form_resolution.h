// The start-up screen: checks that the screen is at least 800 pixels wide and
// hands over to the player choice screen; otherwise it warns, checks again
// every 2 seconds, and its "Ok!" opens the advice file and ends the program.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

class Form_resolution : public cad::forms::Form {
public:
    Form_resolution();

    static constexpr int kMinimumWidth = 800;
    // The screen width in pixels, measured now.
    static int screenWidth();
    // The window icon: the picture "resolution_icone.png".
    static QIcon icon();

    void Form_Load() override;
    void Timer1_Timer();
    void Command1_Click();

    cad::forms::Frame* Frame1 = nullptr;
    cad::forms::Label* Label1 = nullptr;
    cad::forms::Label* Label2 = nullptr;
    cad::forms::CommandButton* Command1 = nullptr;
    cad::forms::Timer* Timer1 = nullptr;
};
