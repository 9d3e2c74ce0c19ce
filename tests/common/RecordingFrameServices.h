// The services of a job window for tests: what the window asks of the outside world is recorded
// in order ("sound:<file>", "folder:<path>", "notice", "shutdown:<seconds>"), its balloons apart;
// the folder picker answers `picked`, the external program's start `notice`. The message loop,
// the drives' folders, the mastering layer and the settings dialogs are the real ones.
#pragma once

#include "controls/burner/DataDiscBurn.h"
#include "main/core/MainWindowServices.h"
#include "main/jobs/ToolWindowFrame.h"
#include "main/settings/SettingsWindows.h"

#include <QStringList>
#include <functional>

namespace qvtest {

struct RecordingFrameServices {
    QStringList actions;
    QStringList balloons;
    QString picked;
    std::function<bool()> notice = [] { return true; };

    FrameServices services() {
        FrameServices s = SystemFrameServices(nullptr, m_noList, m_noTray, &forwardingSettingsWindows(),
                                              [] { return burner::StartMastering(); });
        s.playSound = [this](const QString& file) { actions << "sound:" + file; };
        s.openFolder = [this](const QString& folder) { actions << "folder:" + folder; };
        s.startNotice = [this] {
            actions << QStringLiteral("notice");
            return notice ? notice() : false;
        };
        s.shutDownAfter = [this](int32_t seconds) { actions << "shutdown:" + QString::number(seconds); };
        s.balloon = [this](const QString& text) { balloons << text; };
        s.browseForFolder = [this](const QString&, const QString&) { return picked; };
        return s;
    }

private:
    CurrentList m_noList;
    TrayBalloon m_noTray;
};

}  // namespace qvtest
