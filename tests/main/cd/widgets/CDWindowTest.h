// What the CD window tests share: offscreen windows under the "full" edition, which offers every
// CD tool, the image drives they name, no settings dialogs, empty options and a scratch folder;
// after each test the commands, the options and the built edition are put back.
#pragma once

#include "main/core/CommandRegistry.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/settings/SettingsWindows.h"
#include "tests/common/NoDialogs.h"
#include "tests/common/Offscreen.h"
#include "tests/common/QvTest.h"
#include "tests/controls/cdrom/ImageDrives.h"

class CDWindowTest : public Offscreen, protected cdtest::ImageDrives {
protected:
    void SetUp() override {
        Offscreen::SetUp();
        mdlModes::LoadEditionProfile(mdlModes::FullEdition());
        ProgramOptions = tProgramOptions{};
        TargetAudioFormat = tTargetAudioFormat{};
        setSettingsWindows(&dialogs);
        dir = qvtest::scratchDir();
    }
    // A fixture deletes its window first, then calls this.
    void TearDown() override {
        setSettingsWindows(nullptr);
        commands::Clear();
        ProgramOptions = tProgramOptions{};
        mdlModes::LoadEditionProfile();
    }

    NoDialogs dialogs;
    QString dir;
};
