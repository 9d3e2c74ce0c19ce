// The offscreen platform warns about window-system calls it cannot do; they are expected here.
#pragma once

#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

class Offscreen : public testing::Test {
protected:
    void SetUp() override {
        qvtest::allowQtWarning(QRegularExpression(QStringLiteral("^This plugin does not support")));
    }
};
