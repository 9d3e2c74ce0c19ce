/*
 * Sets the splash window's default white back and grey text, then on Load fills the title and
 * version captions from the edition's globals and takes the skin colour. FadeIn raises the opacity
 * in steps of 10 for as long as the window stays loaded.
 */
#include "main/core/SplashWindow.h"

#include "main/core/EditionProfile.h"

SplashWindow::SplashWindow() {
    Form.setBackColor(0xFFFFFF);
    lblAppTitle.setForeColor(0x404040);
    lblVersion.setForeColor(0x404040);
    lblStat.setForeColor(0x404040);
    lblStat.setCaption(QStringLiteral("Loading..."));
}

void SplashWindow::Load() {
    lblAppTitle.setCaption(g_sAppName + u' ' + g_sAppVersion);
    lblVersion.setCaption(QStringLiteral("Version ") + g_sAppFullVersion);
    bool ok = false;
    // An empty text, or one that is not a whole decimal number, keeps the white back colour set in
    // the constructor.
    const int32_t colour = g_sViewBackColor.toInt(&ok);
    if (!g_sViewBackColor.isEmpty() && ok) {
        Form.setBackColor(colour);
        picTitle.setBackColor(colour);
    }
}

void SplashWindow::FadeIn(const FadeOps& ops) {
    // With no alive function set, the window counts as alive, so the fade runs to the end.
    const auto alive = [&] { return !ops.alive || ops.alive(); };
    // Steps 0, 10, ... 250 make 26 steps; 260 ends the loop, and 255 is set after it.
    for (int32_t alpha = 0; alpha < 256 && alive(); alpha += 10) {
        ops.setOpacity(alpha);
        // The unsigned subtraction keeps the wait right even when the tick count wraps past its
        // maximum.
        const uint32_t start = ops.tickCount();
        while (alive() && ops.tickCount() - start <= 5) ops.processEvents();
    }
    // An unloaded window is left as it is; only a loaded one gets full opacity.
    if (alive()) ops.setOpacity(255);
}
