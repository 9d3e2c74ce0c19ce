// The window pictures: every window of the program's list opens on its own under Xvfb and is
// written at its size.
#include "platform/com/Registration.h"
#include "platform/registry/Registry.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QStandardPaths>

namespace {

// Every window opens in turn: on a busy machine that takes more than a minute.
qvtest::RunResult underXvfb(const QStringList& args) {
    return qvtest::runUnderXvfb(QStringLiteral(QV_SCREENSHOTS_BIN), args, 240000);
}

// As scripts/install leaves it: the settings and a registered speech control, without which Text
// To Speech says that speech is unavailable before it shows.
void install() {
    platform::registry::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
    QString error;
    ASSERT_TRUE(platform::com::succeeded(
        platform::com::registerServer(QStringLiteral(QV_BINARY_DIR "/speech_control/Sayora.ocx"), false, &error)))
        << error.toStdString();
}

}  // namespace

TEST(Screenshots, EveryWindowIsWrittenAtItsSize) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) << "scripts/setup installs it";
    ASSERT_NO_FATAL_FAILURE(install());
    const qvtest::RunResult list = qvtest::run(QStringLiteral(QV_SCREENSHOTS_BIN), {QStringLiteral("--list")});
    ASSERT_EQ(list.exitCode, 0);
    const QStringList names = QString::fromUtf8(list.out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_TRUE(names.contains(QStringLiteral("frmMain")));

    const QString dir = QDir(qvtest::scratchDir()).filePath(QStringLiteral("shots"));
    const qvtest::RunResult r = underXvfb({dir});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        const QStringList fields = lines[i].split(u' ');
        ASSERT_EQ(fields.value(0), names[i]);
        const QImage shot(QDir(dir).filePath(names[i] + QStringLiteral(".png")));
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(QStringLiteral("%1x%2").arg(shot.width()).arg(shot.height()), fields.value(1));
        EXPECT_GE(shot.width(), 100);
        EXPECT_GE(shot.height(), 50);
    }

    // A name that no window has is an error, and nothing is written for it.
    const qvtest::RunResult unknown = underXvfb({dir, QStringLiteral("frmNoSuchWindow")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains("frmNoSuchWindow: no such window"));
    EXPECT_FALSE(QFile::exists(QDir(dir).filePath(QStringLiteral("frmNoSuchWindow.png"))));
}

// The start-up, settings and tool windows at the sizes their designs give, with something drawn.
TEST(Screenshots, TheSplashAndTheSettingsDialogsShowAtTheirSizes) {
    ASSERT_NO_FATAL_FAILURE(install());
    const struct {
        const char* name;
        QSize size;  // twips / 15
    } windows[] = {
        {"frmSplash", {268, 83}},         {"frmOptions", {584, 390}}, {"frmAudioProp", {520, 382}},
        {"frmProgParameters", {448, 413}}, {"frmAbout", {388, 337}},   {"frmTurnOff", {349, 104}},
        {"frmMicRecorder", {492, 495}},    {"frmMP3TagsEditor", {421, 546}}, {"frmItem", {465, 409}},
        {"frmDirProperties", {362, 282}},
        {"frmSayora", {487, 591}},         {"frmAudioEditorProc", {420, 103}},
    };
    QStringList names;
    for (const auto& w : windows) names << QLatin1String(w.name);
    const QString dir = QDir(qvtest::scratchDir()).filePath(QStringLiteral("shots"));
    const qvtest::RunResult r = underXvfb(QStringList{dir} + names);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        const QImage shot(QDir(dir).filePath(QLatin1String(w.name) + QStringLiteral(".png")));
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.size(), w.size);
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y));
        EXPECT_GT(colours.size(), 8) << "the picture is nearly blank";
    }
}

// A window pictured without the settings dialogs before it still has its title strip in the
// stored colour ("picColor"), as it has in the running program.
TEST(Screenshots, WindowsPicturedAloneTakeTheStoredColours) {
    ASSERT_NO_FATAL_FAILURE(install());
    const QStringList names{QStringLiteral("frmAbout"), QStringLiteral("frmMicRecorder"), QStringLiteral("frmMP3TagsEditor"),
                            QStringLiteral("frmItem"), QStringLiteral("frmDirProperties")};
    const QString dir = QDir(qvtest::scratchDir()).filePath(QStringLiteral("alone"));
    const qvtest::RunResult r = underXvfb(QStringList{dir} + names);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // 12937777 is blue 197, green 106, red 49.
    const QColor stored(49, 106, 197);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QImage shot(QDir(dir).filePath(name + QStringLiteral(".png")));
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.pixelColor(3, 3).name(), stored.name());
    }
}
