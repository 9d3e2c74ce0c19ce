// Window captions as the window manager reads them, on a real X display (Xvfb): the test runs
// itself again on a display of its own.
#include "platform/ui/widgets/FormLayout.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

using namespace platform::ui;

namespace {

// The window's name as the window manager reads it, in xprop's words.
QString managerName(QWidget* window) {
    QCoreApplication::processEvents();
    const qvtest::RunResult r =
        qvtest::run(QStringLiteral("xprop"), {"-id", QString::number(window->winId()), "_NET_WM_NAME"});
    return QString::fromUtf8(r.out).trimmed();
}

}  // namespace

TEST(Caption, AnEmptyCaptionLeavesTheTitleBarEmptyAndOthersKeepTheirs) {
    if (qgetenv("QT_QPA_PLATFORM") != "xcb") {
        const QString self = QCoreApplication::applicationFilePath();
        const qvtest::RunResult r = qvtest::runUnderXvfb(self, {"--gtest_filter=Caption.*"});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        return;
    }
    qvtest::allowQtWarning(QRegularExpression(QStringLiteral(".*")));
    const QString empty = QStringLiteral("_NET_WM_NAME(UTF8_STRING) =");
    QWidget owner;  // outlives its window made below
    QWidget blank, named;
    SetCaption(&blank, QString());
    SetCaption(&named, QStringLiteral("Notes"));
    blank.show();
    named.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&blank));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&named));
    EXPECT_EQ(blank.windowTitle(), QString());
    EXPECT_EQ(managerName(&blank), empty);
    EXPECT_EQ(managerName(&named), QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Notes\""));

    // A caption given later shows; taken away again, the bar is empty again, also when the
    // window is shown once more.
    SetCaption(&blank, QStringLiteral("Speaking"));
    EXPECT_EQ(managerName(&blank), QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Speaking\""));
    blank.setWindowTitle(QString());
    EXPECT_EQ(managerName(&blank), empty);
    blank.hide();
    blank.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&blank));
    EXPECT_EQ(managerName(&blank), empty);

    // A window made again by the platform (a new parent makes a new native window).
    blank.setParent(&owner, Qt::Window);
    blank.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&blank));
    EXPECT_EQ(managerName(&blank), empty);
}
