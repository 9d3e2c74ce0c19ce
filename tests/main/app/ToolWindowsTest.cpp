// Tool windows in the running program: the main window's commands open them, and what they
// produce reaches the current list.
#include "controls/gui/GridModel.h"
#include "main/app/mdlMain.h"
#include "main/core/MainWindowServices.h"
#include "main/core/ProgramSettings.h"
#include "main/speech_tools/widgets/frmMicRecorder.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "platform/ui/widgets/Forms.h"
#include "tests/common/DialogDriver.h"
#include "tests/common/Offscreen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>

using namespace platform::ui;

namespace {

class ToolWindows : public Offscreen {
protected:
    void SetUp() override {
        Offscreen::SetUp();
        g_bAppExiting = false;
        platform::registry::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
        ASSERT_TRUE(mdlMain::Main({}));
    }
    void TearDown() override {
        mdlMain::Unload();
        FormRegistry::UnloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        g_bAppExiting = false;
    }
};

}  // namespace

// "Audio Recorder" shows the recorder modally; a take added there joins the open list.
TEST_F(ToolWindows, ARecordingAddedInTheRecorderJoinsTheCurrentList) {
    ScriptedMsgBox boxes;
    controls::gui::GridModel* grid = mainWindowServices().ItemsGrid();
    ASSERT_TRUE(grid);
    const int32_t rowsBefore = grid->Rows();
    const QString dest = QDir(qvtest::scratchDir()).filePath(QStringLiteral("take.wav"));
    auto answered = qvtest::whenModal<frmMicRecorder>([&](frmMicRecorder* f) {
        MicRecorderWindow& l = f->logic();
        l.txtAudioFile.setText(dest);
        QSignalSpy done(&l.cWave1, &cWave::DoneRecord);
        QTest::mouseClick(qvtest::findControl<QPushButton>(f, QStringLiteral("cmdRecord")), Qt::LeftButton);
        QTest::qWait(300);
        QTest::mouseClick(qvtest::findControl<QPushButton>(f, QStringLiteral("cmdStopRec")), Qt::LeftButton);
        EXPECT_TRUE(done.wait(3000));
        qvtest::clickButton(f, QStringLiteral("Add"));
    });
    mainWindowServices().RunCommand(QStringLiteral("Audio Recorder"));
    ASSERT_TRUE(answered->answered);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(g_frmMicRecorder.IsLoaded());
    EXPECT_TRUE(boxes.requests().isEmpty());
    ASSERT_EQ(grid->Rows(), rowsBefore + 1);
    EXPECT_EQ(grid->Cell(grid->Rows(), grid->ColumnIndex(QStringLiteral("COL_FILE"))).Text(), dest);
}
