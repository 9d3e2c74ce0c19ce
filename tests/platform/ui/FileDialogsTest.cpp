/*
 * Drives the file, folder and colour dialog functions through the scripted double, which answers
 * each dialog from a queue in order and records every request. Save dialogs also talk to the
 * scripted message box, which confirms whether a file should be replaced. With neither double
 * installed, every dialog comes back cancelled. The last test splits a filter string made of
 * NUL-separated pairs.
 */
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ScriptedFileDialogs.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace platform::ui;

namespace {

QString scratch(const QString& name) { return QDir(qvtest::scratchDir()).filePath(name); }

}  // namespace

TEST(FileDialogs, TheDoubleRecordsEachDialogAndAnswersInOrder) {
    ScriptedFileDialogs dialogs;
    // Four answers are queued, one for each dialog shown below in the same order: two files, a
    // cancel, a folder with a trailing slash, and a colour with custom colours.
    dialogs.choose(QStringList{scratch("a.wav"), scratch("b.mp3")});
    dialogs.cancel();
    dialogs.choose(scratch("out/"));
    dialogs.chooseColour(0x0000FF, {0x030201});

    FileDialogResult r = OpenFileDialog(nullptr, "Add audio files", "Audio files", "/music", true, true);
    ASSERT_TRUE(r.accepted);
    // The result splits the choice into its cleaned folder and bare file names.
    EXPECT_EQ(r.folder, QDir::cleanPath(qvtest::scratchDir()));
    EXPECT_EQ(r.names, (QStringList{"a.wav", "b.mp3"}));
    EXPECT_FALSE(OpenFileDialog(nullptr, "Open", "", "", false, true).accepted);
    // The trailing slash of the answer "out/" is removed from the returned path.
    EXPECT_EQ(FolderDialog(nullptr, "Select a new directory", "/start", false), scratch("out"));
    QList<int32_t> custom = {0xB89B8B, 0xFED5BC};
    EXPECT_EQ(ColorDialog(nullptr, 0xFFFFFF, custom, false), std::optional<int32_t>(0x0000FF));
    // The answer's custom list replaces entries from the front: the first becomes 0x030201 and the
    // second stays as it was.
    EXPECT_EQ(custom, (QList<int32_t>{0x030201, 0xFED5BC}));

    // A dialog with nothing queued is cancelled and counted; an answer of the wrong kind cancels.
    EXPECT_EQ(FolderDialog(nullptr, "Browse", "", false), "");
    dialogs.choose(scratch("x.wav"));
    // A file answer given to a colour dialog yields no colour, yet it is still taken from the
    // queue, so pendingAnswers is 0.
    EXPECT_FALSE(ColorDialog(nullptr, 0, custom, true).has_value());

    const auto& q = dialogs.requests();
    // Six requests: open, open, folder, colour, folder, colour.
    ASSERT_EQ(q.size(), 6);
    EXPECT_EQ(q[0].kind, ScriptedFileDialogs::Kind::Open);
    EXPECT_EQ(q[0].title, "Add audio files");
    EXPECT_EQ(q[0].initial, "/music");
    EXPECT_TRUE(q[0].multiSelect);
    EXPECT_EQ(q[2].kind, ScriptedFileDialogs::Kind::Folder);
    EXPECT_EQ(q[2].initial, "/start");
    EXPECT_EQ(q[3].kind, ScriptedFileDialogs::Kind::Colour);
    // The request records the custom colours as passed in, before the answer replaced them.
    EXPECT_EQ(q[3].customColours, (QList<int32_t>{0xB89B8B, 0xFED5BC}));
    EXPECT_FALSE(q[3].centreOnOwner);
    EXPECT_EQ(dialogs.unanswered(), 1);
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

TEST(FileDialogs, SaveAddsTheExtensionAndAsksBeforeReplacingWhateverShowsIt) {
    ScriptedMsgBox boxes;
    ScriptedFileDialogs dialogs;
    ASSERT_TRUE(qvtest::writeFile(scratch("old.wav"), "RIFF"));
    ASSERT_TRUE(qvtest::writeFile(scratch("old.mp3"), "ID3"));

    dialogs.choose(scratch("new"));
    // The default extension "*.wav" turns the name "new" into new.wav. No file of that name
    // exists, so no box is shown.
    FileDialogResult r = SaveFileDialog(nullptr, "Save As", "", qvtest::scratchDir(), "", "*.wav", true);
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.names, QStringList{"new.wav"});
    EXPECT_TRUE(boxes.requests().isEmpty());

    // "old" becomes old.wav, which exists: No shows the dialog again at that file, Yes takes it.
    dialogs.choose(scratch("old"));
    dialogs.choose(scratch("old.wav"));
    boxes.answer(vbNo);
    boxes.answer(vbYes);
    // The extension may also be given without "*.".
    r = SaveFileDialog(nullptr, "Save As", "", qvtest::scratchDir(), "proposed.wav", "wav", true);
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.folder, QDir::cleanPath(qvtest::scratchDir()));
    EXPECT_EQ(r.names, QStringList{"old.wav"});
    ASSERT_EQ(boxes.requests().size(), 2);
    EXPECT_EQ(boxes.requests()[0].prompt, "old.wav already exists.\r\nDo you want to replace it?");
    // Yes and No buttons with an exclamation icon and the second button, No, as the default.
    EXPECT_EQ(boxes.requests()[0].buttons, vbYesNo + vbExclamation + vbDefaultButton2);
    EXPECT_EQ(boxes.requests()[0].title, "Confirm Save As");
    const auto& q = dialogs.requests();
    ASSERT_EQ(q.size(), 3);
    EXPECT_EQ(q[1].defaultName, "proposed.wav");
    // The dialog shown again proposes old.wav in the cleaned folder it came from.
    EXPECT_EQ(q[2].defaultName, "old.wav");
    EXPECT_EQ(q[2].initial, QDir::cleanPath(qvtest::scratchDir()));

    // A name with its own extension keeps it; the default answer to the question is No.
    dialogs.choose(scratch("old.mp3"));
    dialogs.cancel();
    // old.mp3 already has an extension and exists, so the box is asked. Nothing is queued for the
    // box, so it takes the default No, and the cancel queued for the dialog shown again ends the
    // call.
    EXPECT_FALSE(SaveFileDialog(nullptr, "Save As", "", "", "", "wav", true).accepted);
    EXPECT_EQ(boxes.requests().size(), 3);
    // Request 3 is the first dialog of that call. Its initial folder was empty, so it opened the
    // home folder.
    EXPECT_EQ(boxes.requests()[2].prompt, "old.mp3 already exists.\r\nDo you want to replace it?");
    // A missing initial folder opens the home folder.
    EXPECT_EQ(dialogs.requests()[3].initial, QDir::homePath());
}

TEST(FileDialogs, WithoutABackendEveryDialogIsCancelled) {
    // No dialog double is alive here, so no backend is installed.
    ASSERT_EQ(fileDialogBackend(), nullptr);
    EXPECT_FALSE(OpenFileDialog(nullptr, "Open", "", "", false, true).accepted);
    EXPECT_FALSE(SaveFileDialog(nullptr, "Save", "", "", "a", "wav", true).accepted);
    EXPECT_EQ(FolderDialog(nullptr, "Browse", "", false), "");
    QList<int32_t> custom;
    EXPECT_FALSE(ColorDialog(nullptr, 0, custom, true).has_value());
}

TEST(FileDialogs, FiltersAreReadAsPairs) {
    const QList<FileFilter> f =
        ParseFileFilter(QStringLiteral("Audio Files (*.mp3)") + QChar(0) + "*.mp3" + QChar(0) + "All|*.*|" + QChar(0));
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].description, "Audio Files (*.mp3)");
    EXPECT_EQ(f[0].patterns, "*.mp3");
    EXPECT_EQ(f[1].description, "All");
    EXPECT_EQ(f[1].patterns, "*.*");
}
