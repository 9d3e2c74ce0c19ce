// What the splitter, joiner and ACM converter window tests share: the "full" edition, empty
// settings, a destination folder, recording end-of-job services, the log's messages, and the
// window built over a control the test chooses.
#pragma once

#include "main/jobs/ToolWindowFrame.h"
#include "main/jobs/widgets/frmToolFrame.h"
#include "main/core/CommandRegistry.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/lists/ItemsGrid.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/DialogDriver.h"
#include "tests/common/Offscreen.h"
#include "tests/common/RecordingMainWindow.h"
#include "tests/common/RecordingFrameServices.h"
#include "tests/main/conversion/widgets/ScriptedControls.h"

#include <QDir>

class ToolWindowTest : public Offscreen {
protected:
    const QString kMP3 = QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)");
    const QString kWAV = QStringLiteral("WAV - Waveform Audio Format (*.wav)");
    const QString kACM = QStringLiteral("ACM - Waveform ACM Codecs (*.wav)");

    void SetUp() override {
        Offscreen::SetUp();
        mdlModes::LoadEditionProfile(edition);
        ProgramOptions = tProgramOptions{};
        ProgramOptions.g_sDefaultTargetFormat = kMP3;
        TargetAudioFormat = tTargetAudioFormat{};
        setSettingsWindows(&dialogs);
        // The settings key exists, as the install step leaves it.
        ASSERT_TRUE(platform::registry::createKey(platform::registry::Hive::LocalMachine,
                                                  QStringLiteral("SOFTWARE\\Brisklane\\Quillvox\\General")));
        out = QDir(qvtest::scratchDir()).filePath(QStringLiteral("Out"));
        QDir().mkpath(out);
    }
    void TearDown() override {
        delete window;
        setSettingsWindows(nullptr);
        commands::Clear();
        ProgramOptions = tProgramOptions{};
        mdlModes::LoadEditionProfile();
    }

    FrameServices fakes() { return recording.services(); }

    // The window View over the logic Logic with `control` and the recording services, shown,
    // opened on `job`, writing into `out`.
    template <class View, class Logic, class Control>
    View* build(std::unique_ptr<Control> control, const commands::ToolJob& job) {
        Control* c = control.release();
        auto* w = new View([this, c](const ToolFrameConfig& cfg, controls::gui::TabModel& t, controls::gui::StatusBarModel& s,
                                     controls::gui::RangeModel& a, controls::gui::RangeModel& b, QWidget*) {
            return std::make_unique<Logic>(cfg, t, s, a, b, std::unique_ptr<Control>(c), fakes());
        });
        window = w;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->logic().Open(job);
        w->logic().txtToPath.setText(out);
        qvtest::showExposed(w);
        return w;
    }

    // A job row: the file, its item name, and a range when `start` is not -1.
    static commands::ItemRecord row(const QString& file, int32_t start = -1, int32_t length = -1,
                                    const QString& rangeAll = QString()) {
        commands::ItemRecord r;
        r.keys = {ItemsGrid::kItemName, ItemsGrid::kFile, ItemsGrid::kRangeAll, ItemsGrid::kRangeStart,
                  ItemsGrid::kRangeLength, ItemsGrid::kTagArtist, ItemsGrid::kTagTitle};
        const bool whole = start == -1;
        r.values = {file.section(u'/', -1), file, whole ? QStringLiteral("1") : rangeAll,
                    whole ? QString() : QString::number(start), whole ? QString() : QString::number(length),
                    QStringLiteral("Ann"), QStringLiteral("[TRACK_NUM] [ITEM_NAME] [PROG_NAME]")};
        return r;
    }

    ToolWindowFrame& logic() { return window->logic(); }
    QString log() { return logic().txtLog.Text(); }
    // The log's messages without their times.
    QStringList logMessages() {
        QStringList messages;
        for (const QString& line : log().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            messages << line.section(u':', 3).trimmed();
        return messages;
    }
    void click(const QString& caption) { qvtest::clickButton(window, caption); }
    bool enabled(const QString& caption) { return qvtest::findButton(window, caption)->isEnabled(); }

    NoDialogs dialogs;
    qvtest::RecordingMainWindow main;
    platform::ui::ScriptedMsgBox boxes;
    frmToolFrame* window = nullptr;
    qvtest::RecordingFrameServices recording;
    QStringList& actions = recording.actions;
    QStringList& balloons = recording.balloons;
    QString& picked = recording.picked;
    QString out;
    // The edition the window runs under.
    mdlModes::EditionProfile edition = mdlModes::FullEdition();
};
