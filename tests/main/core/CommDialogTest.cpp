/*
 * Drives the real Qt file and colour dialogs, answered by whenModal callbacks once each dialog is
 * modal, to check what ShowOpen, ShowSave, BrowseForFolder and ShowColor return and what they
 * leave behind. The fixture installs the Qt file dialogs, builds a request whose filter is a
 * description and a pattern list separated by NULs and ended by two NULs, and makes a Music folder
 * holding three empty files. State carries over from one call to the next within a test: the
 * last_path setting decides where the next open dialog starts, and the colour dialog's custom
 * colours stay for the run.
 */
#include "main/core/RegistryRoutines.h"
#include "main/core/mdlCommDialog.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "platform/ui/widgets/CommonDialogs.h"
#include "tests/common/DialogDriver.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDir>
#include <QFile>

using namespace mdlCommDialog;

namespace {

class CommDialog : public testing::Test {
protected:
    void SetUp() override {
        // Some platform dialog plugins warn that they lack a feature; this pattern lets that
        // warning pass instead of failing the test.
        qvtest::allowQtWarning(QRegularExpression(QStringLiteral("^This plugin does not support")));
        platform::ui::installQtFileDialogs();
        request.title = QStringLiteral("Add audio files");
        request.filter = QStringLiteral("Audio files") + QChar(0) + QStringLiteral("*.wav;*.mp3") + QChar(0) + QChar(0);
        folder = QDir(qvtest::scratchDir()).filePath(QStringLiteral("Music"));
        QDir().mkpath(folder);
        // Opening each file for writing is enough to create it, so all three files are empty.
        for (const char* n : {"a.wav", "b.mp3", "c.wav"}) {
            QFile f(QDir(folder).filePath(QString::fromLatin1(n)));
            f.open(QIODevice::WriteOnly);
        }
    }
    QString lastPath() { return UserSettingsStore::GetSetting("Tarnwick", "path", "last_path", "<none>"); }
    QString folder;
    FileRequest request;
};

}  // namespace

TEST_F(CommDialog, OpenOneFileRemembersItsFullPath) {
    QString startedIn;
    qvtest::whenModal<QFileDialog>([&](QFileDialog* d) {
        startedIn = QDir(d->directory()).canonicalPath();
        qvtest::acceptFileDialog(d, QDir(folder).filePath("b.mp3"));
    });
    SelectedFiles r = ShowOpen(nullptr, request, -1);
    // Both sides are canonicalised so that links in the home or scratch path cannot make the same
    // folder compare unequal.
    EXPECT_EQ(startedIn, QDir::home().canonicalPath());  // nobody chose a file before
    EXPECT_FALSE(r.bCanceled);
    ASSERT_EQ(r.nCount, 1);
    EXPECT_EQ(r.sFiles[1], "b.mp3");
    // After one file, sLastDirectory is the folder alone, while last_path keeps the full path of
    // the file.
    EXPECT_EQ(r.sLastDirectory, QDir::cleanPath(folder));
    EXPECT_EQ(lastPath(), QDir::cleanPath(folder) + "/b.mp3");

    // The next open dialog starts where the last one ended, after several files as after one.
    const QString other = QDir(qvtest::scratchDir()).filePath(QStringLiteral("Other"));
    QDir().mkpath(other);
    for (const char* n : {"d.wav", "e.wav"}) ASSERT_TRUE(qvtest::writeFile(QDir(other).filePath(QString::fromLatin1(n)), ""));
    qvtest::whenModal<QFileDialog>([&](QFileDialog* d) {
        startedIn = QDir(d->directory()).canonicalPath();
        d->setDirectory(other);
        // Both quoted names in one space-separated string select two files, as typing them into
        // the name box would.
        qvtest::acceptFileDialog(d, "\"d.wav\" \"e.wav\"");
    });
    r = ShowOpen(nullptr, request, -1);
    EXPECT_EQ(startedIn, QDir(folder).canonicalPath());
    ASSERT_EQ(r.nCount, 2);
    // mid(1) skips index 0, because the files start at index 1.
    EXPECT_EQ(r.sFiles.mid(1), (QVector<QString>{"d.wav", "e.wav"}));
    EXPECT_EQ(r.sLastDirectory, QDir::cleanPath(other));
    // After several files last_path holds only the folder, and the cancelled call below shows that
    // the next dialog still starts there.
    EXPECT_EQ(lastPath(), QDir::cleanPath(other));

    qvtest::whenModal<QFileDialog>([&](QFileDialog* d) {
        startedIn = QDir(d->directory()).canonicalPath();
        d->reject();
    });
    r = ShowOpen(nullptr, request, -1);
    EXPECT_EQ(startedIn, QDir(other).canonicalPath());
    EXPECT_TRUE(r.bCanceled);
    EXPECT_EQ(r.nCount, 0);
    // A cancel clears sLastDirectory but leaves last_path as it was.
    EXPECT_EQ(r.sLastDirectory, "");
    EXPECT_EQ(lastPath(), QDir::cleanPath(other));
}

TEST_F(CommDialog, SaveAfterOpenStillAsksBeforeReplacing) {
    platform::ui::ScriptedMsgBox boxes;
    // This open leaves last_path pointing at a.wav, which the save dialogs below must not treat as
    // already confirmed.
    qvtest::whenModal<QFileDialog>([&](QFileDialog* d) { qvtest::acceptFileDialog(d, QDir(folder).filePath("a.wav")); });
    ShowOpen(nullptr, request, -1);

    const FileRequest save{"Save Selection As", {}, "wav"};
    qvtest::whenModal<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->fileMode(), QFileDialog::AnyFile);
        qvtest::acceptFileDialog(d, QDir(folder).filePath("new"));
    });
    SelectedFiles r = ShowSave(nullptr, save, "", -1);
    ASSERT_EQ(r.nCount, 1);
    // The typed "new" gains the request's "wav" extension and no file has that name, so no box is
    // asked; here sLastDirectory ends with a slash, unlike ShowOpen's.
    EXPECT_EQ(r.sFiles[1], QDir::cleanPath(folder) + "/new.wav");
    EXPECT_EQ(r.sLastDirectory, QDir::cleanPath(folder) + "/");
    EXPECT_TRUE(boxes.requests().isEmpty());

    // c.wav exists, so the overwrite box is scripted to answer yes and must be asked exactly once.
    boxes.answer(platform::ui::vbYes);
    qvtest::whenModal<QFileDialog>([&](QFileDialog* d) { qvtest::acceptFileDialog(d, QDir(folder).filePath("c.wav")); });
    r = ShowSave(nullptr, save, "", -1);
    EXPECT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(r.sFiles[1], QDir::cleanPath(folder) + "/c.wav");

    qvtest::whenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
    r = ShowSave(nullptr, save, "", -1);
    EXPECT_TRUE(r.bCanceled);
    EXPECT_EQ(r.nCount, 0);
    EXPECT_EQ(r.sLastDirectory, "");
}

TEST_F(CommDialog, EachDialogShowsOnlyWhatItsCallerAsked) {
    // An open dialog's title and filter never reach the save dialog after it.
    qvtest::whenModal<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Add audio files");
        EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFiles);
        d->reject();
    });
    ShowOpen(nullptr, request, -1);
    QString title;
    QStringList filters;
    qvtest::whenModal<QFileDialog>([&](QFileDialog* d) {
        title = d->windowTitle();
        filters = d->nameFilters();
        d->reject();
    });
    // The save request's filter lists only Wave; a filter left over from the open request would
    // bring *.mp3 into the list.
    ShowSave(nullptr, {"Save As", QStringLiteral("Wave (*.wav)") + QChar(0) + "*.wav" + QChar(0), "wav"}, "", -1);
    EXPECT_EQ(title, "Save As");
    EXPECT_FALSE(filters.join(u'|').contains("*.mp3")) << filters.join(u'|').toStdString();
}

TEST_F(CommDialog, BrowseForFolderStartsInTheBoxFolder) {
    qvtest::whenModal<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(folder).canonicalPath());
        qvtest::acceptFileDialog(d, folder);
    });
    // Even with a trailing slash the dialog starts in the folder itself, and the result comes back
    // cleaned of the slash.
    EXPECT_EQ(BrowseForFolder("Select a new directory", folder + "/", nullptr, -1, std::nullopt, -1, 0),
              QDir::cleanPath(folder));
    qvtest::whenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
    // A cancelled browse returns an empty string.
    EXPECT_EQ(BrowseForFolder("Select a new directory", folder, nullptr, -1, std::nullopt, -1, 0), "");
}

TEST_F(CommDialog, ColourPickerCustomColoursLastForTheRun) {
    QColor firstCustom, ninthCustom, opened;
    qvtest::whenModal<QColorDialog>([&](QColorDialog* d) {
        firstCustom = QColorDialog::customColor(0);
        ninthCustom = QColorDialog::customColor(8);
        opened = d->currentColor();
        // Slot 15 is the last of the 16 custom colours; a change made inside the dialog has to
        // reach g_ccColorDialog and the next dialog.
        QColorDialog::setCustomColor(15, QColor(1, 2, 3));
        d->setCurrentColor(QColor(255, 0, 0));
        d->accept();
    });
    // ShowColor packs the colour with red in the low byte, so pure red reads 0x0000FF.
    EXPECT_EQ(ShowColor(nullptr, 0), 0x0000FF);  // red in the lowest byte
    EXPECT_EQ(firstCustom, QColor(139, 155, 184));
    EXPECT_EQ(ninthCustom, QColor(160, 160, 160));
    EXPECT_EQ(opened, QColor(Qt::white));
    ASSERT_EQ(g_ccColorDialog.lpCustColors.size(), 16);
    // The colour (1, 2, 3) stored with red lowest gives 0x030201.
    EXPECT_EQ(g_ccColorDialog.lpCustColors[15], 0x030201);

    // The next call of the run offers the user's colour again and opens on white.
    QColor kept;
    qvtest::whenModal<QColorDialog>([&](QColorDialog* d) {
        kept = QColorDialog::customColor(15);
        opened = d->currentColor();
        d->reject();
    });
    // A cancel returns -1 and leaves the custom colours as they were.
    EXPECT_EQ(ShowColor(nullptr, 0), -1);
    EXPECT_EQ(kept, QColor(1, 2, 3));
    EXPECT_EQ(opened, QColor(Qt::white));
}
