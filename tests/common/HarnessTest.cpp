#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

// Tests must never see each other's files: every test starts with empty folders.
namespace {
QString g_previousHome;
}

TEST(Harness, FoldersAreFreshPerTest_First) {
    g_previousHome = qvtest::homeDir();
    ASSERT_FALSE(g_previousHome.isEmpty());
    EXPECT_EQ(qgetenv("QUILLVOX_HOME"), g_previousHome.toLocal8Bit());
    QFile f(qvtest::homeDir() + "/marker");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(Harness, FoldersAreFreshPerTest_Second) {
    EXPECT_TRUE(QDir(qvtest::homeDir()).isEmpty());
    EXPECT_TRUE(QDir(qvtest::registryDir()).isEmpty());
    if (!g_previousHome.isEmpty()) {
        EXPECT_FALSE(QDir(g_previousHome).exists());
    }
}

// A test's own environment reaches it whole, and wins over the harness defaults.
TEST(Harness, TestEnvironmentIsPassedWhole) {
    if (qEnvironmentVariableIsEmpty("QV_HARNESS_A")) GTEST_SKIP() << "run outside ctest";
    EXPECT_EQ(qgetenv("QV_HARNESS_A"), QByteArray("1"));
    EXPECT_EQ(qgetenv("SDL_AUDIODRIVER"), QByteArray("disk"));
}
