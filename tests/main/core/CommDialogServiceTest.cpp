// The common dialogs without a window system: answered by the file-dialog service's double.
#include "main/core/RegistryRoutines.h"
#include "main/core/mdlCommDialog.h"
#include "platform/ui/ScriptedFileDialogs.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace mdlCommDialog;
using platform::ui::ScriptedFileDialogs;

// The double records every request in the order the dialogs open, so requests() indexes 0 to 3
// follow the four dialogs below, and unanswered() at the end shows that every queued answer was
// used.
TEST(CommDialogService, OpenSaveFolderAndColourRunHeadless) {
    ScriptedFileDialogs dialogs;
    platform::ui::ScriptedMsgBox boxes;
    const QString folder = QDir::cleanPath(qvtest::scratchDir());
    ASSERT_TRUE(qvtest::writeFile(folder + "/a.wav", "RIFF"));

    dialogs.choose(folder + "/a.wav");
    // The files in sFiles start at index 1; the entry there holds only the name, while the full
    // path is stored in the last_path setting under "Tarnwick".
    SelectedFiles r = ShowOpen(nullptr, {"Add audio files", {}, {}}, -1);
    ASSERT_EQ(r.nCount, 1);
    EXPECT_EQ(r.sFiles[1], "a.wav");
    EXPECT_EQ(UserSettingsStore::GetSetting("Tarnwick", "path", "last_path", ""), folder + "/a.wav");
    EXPECT_EQ(dialogs.requests()[0].initial, QDir::homePath());
    EXPECT_TRUE(dialogs.requests()[0].multiSelect);

    // Saving over the file asks first, whatever the open dialog before it took.
    dialogs.choose(folder + "/a");
    boxes.answer(platform::ui::vbYes);
    // The chosen "a" has no extension, so the request's "wav" turns it into a.wav; that file
    // exists, so the one scripted yes answer lets the save go through.
    r = ShowSave(nullptr, {"Save As", {}, "wav"}, "a.wav", -1);
    EXPECT_EQ(r.sFiles.value(1), folder + "/a.wav");
    EXPECT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[1].defaultName, "a.wav");

    dialogs.choose(folder);
    EXPECT_EQ(BrowseForFolder("Select a new directory", folder, nullptr, -1), folder);
    dialogs.chooseColour(0x00FF00);
    EXPECT_EQ(ShowColor(nullptr, -1), 0x00FF00);
    EXPECT_EQ(dialogs.requests()[3].customColours.value(0), 0xB89B8B);  // 139, 155, 184
    EXPECT_EQ(dialogs.unanswered(), 0);
}
