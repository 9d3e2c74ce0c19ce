// Windows under Qt's offscreen platform: a fixture that expects the warnings the platform gives
// about window-system calls it cannot do, and a helper that shows a window and waits for it.
#pragma once

#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

class Offscreen : public testing::Test {
protected:
    void SetUp() override {
        qvtest::allowQtWarning(QRegularExpression(QStringLiteral("^This plugin does not support")));
    }
};

namespace qvtest {

// Shows the window and waits until it is on screen.
inline bool showExposed(QWidget* window) {
    window->show();
    return QTest::qWaitForWindowExposed(window);
}

}  // namespace qvtest
