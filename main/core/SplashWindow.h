// The logic of the splash window (g_frmSplash): its captions, skin colour and fade-in.
#pragma once

#include "controls/gui/FormControls.h"

#include <cstdint>
#include <functional>

class SplashWindow {
public:
    SplashWindow();

    controls::gui::PictureBoxModel Form;  // the window itself (its back colour)
    controls::gui::PictureBoxModel picTitle;
    controls::gui::LabelModel lblAppTitle;
    controls::gui::LabelModel lblVersion;
    controls::gui::LabelModel lblStat;

    void Load();

    // What the fade needs of the window and the system: set the window's opacity (0 to 255),
    // read a millisecond tick count, and let pending window messages run. `alive` tells
    // whether the window is still loaded (a double-click unloads it mid-fade).
    struct FadeOps {
        std::function<void(int32_t)> setOpacity;
        std::function<uint32_t()> tickCount;
        std::function<void()> processEvents;
        std::function<bool()> alive;
    };
    // Raises the opacity 0, 10, ... 250, each held until more than 5 ms have passed, then 255.
    static void FadeIn(const FadeOps& ops);
};
