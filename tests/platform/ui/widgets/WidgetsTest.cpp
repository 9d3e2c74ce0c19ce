/*
 * Checks the Qt-backed widgets against real Qt dialogs. qvtest::whenModal catches the next modal
 * dialog of a given type and lets the test inspect it and close it. The fixture installs the Qt
 * file dialogs as the backend before each test. Form<T> loads its widget on first use, and
 * FormRegistry lists the loaded forms and unloads them. Unloaded forms are deleted through
 * deferred delete, so a test sends DeferredDelete before counting destructors.
 */
#include "platform/ui/ScriptedMsgBox.h"
#include "platform/ui/widgets/CommonDialogs.h"
#include "platform/ui/widgets/Fonts.h"
#include "platform/ui/widgets/Forms.h"
#include "platform/ui/widgets/Icons.h"
#include "platform/ui/widgets/QtMsgBox.h"
#include "tests/common/DialogDriver.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

using namespace platform::ui;

namespace {

class Widgets : public testing::Test {
protected:
    void SetUp() override {
        // Platform plugins without native dialog support log this warning, and it is allowed so
        // that the test does not fail on it.
        qvtest::allowQtWarning(QRegularExpression(QStringLiteral("^This plugin does not support")));
        installQtFileDialogs();
    }
    QString touch(const QString& name) {
        const QString path = QDir(qvtest::scratchDir()).filePath(name);
        QFile f(path);
        // Opening in write-only mode leaves an empty file at the path.
        f.open(QIODevice::WriteOnly);
        return path;
    }
};

class TestForm : public QWidget {
public:
    // Both flags are static and shared by every TestForm and OtherForm, so one setting controls
    // both forms.
    static inline bool refuse = false;
    static inline int destroyed = 0;
    ~TestForm() override { ++destroyed; }

protected:
    void closeEvent(QCloseEvent* e) override {
        // An ignored close event is how a form refuses to unload.
        if (refuse) e->ignore();
        else e->accept();
    }
};

// A separate type, so that the two Form objects hold different kinds of window.
class OtherForm : public TestForm {};

}  // namespace

TEST_F(Widgets, QtMsgBoxShowsTheTextAsGivenAndReturnsTheButton) {
    // The 36 trailing spaces must reach the box text unchanged.
    const QString prompt = QStringLiteral("Cannot edit a data track.") + QString(36, QLatin1Char(' '));
    QString shownText, shownTitle;
    int buttons = 0;
    qvtest::whenModal<QMessageBox>([&](QMessageBox* box) {
        shownText = box->text();
        shownTitle = box->windowTitle();
        buttons = static_cast<int>(box->buttons().size());
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        // vbDefaultButton2 on Yes/No makes No the default button.
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        box->button(QMessageBox::Yes)->click();
    });
    QtMsgBox backend;
    EXPECT_EQ(backend.show({prompt, vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("Quillvox")}), vbYes);
    EXPECT_EQ(shownText, prompt);
    EXPECT_EQ(shownTitle, "Quillvox");
    EXPECT_EQ(buttons, 2);

    // Escape on a Yes/No/Cancel box answers vbCancel.
    qvtest::whenModal<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(backend.show({QStringLiteral("Sure?"), vbYesNoCancel + vbQuestion, QStringLiteral("t")}), vbCancel);
}

TEST_F(Widgets, FormsLoadShowHideUnloadAndUnloadAll) {
    TestForm::destroyed = 0;
    TestForm::refuse = false;
    Form<TestForm> one;
    Form<OtherForm> two;
    EXPECT_FALSE(one.IsLoaded());
    // Going through operator-> loads the form without showing it.
    one->setWindowTitle("one");  // first use loads
    EXPECT_TRUE(one.IsLoaded());
    EXPECT_FALSE(one->isVisible());
    one.Show();
    EXPECT_TRUE(one->isVisible());
    one.Hide();
    EXPECT_FALSE(one->isVisible());
    EXPECT_TRUE(one.IsLoaded());
    two.Load();
    // Forms are listed in the order they were loaded.
    EXPECT_EQ(FormRegistry::loaded(), (QList<QWidget*>{one.get(), two.get()}));

    // A form may refuse to unload.
    TestForm::refuse = true;
    // refuse is shared, so OtherForm refuses too, and UnloadAll below leaves both forms loaded.
    EXPECT_FALSE(one.Unload());
    EXPECT_TRUE(one.IsLoaded());
    EXPECT_EQ(FormRegistry::UnloadAll(), 2);
    TestForm::refuse = false;

    // Unload every loaded window but one.
    EXPECT_EQ(FormRegistry::UnloadAll(two.get()), 1);
    EXPECT_FALSE(one.IsLoaded());
    EXPECT_TRUE(two.IsLoaded());
    // Unload only schedules deletion, so the destructor runs once the deferred delete events are
    // sent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TestForm::destroyed, 1);
    EXPECT_TRUE(two.Unload());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TestForm::destroyed, 2);
    EXPECT_TRUE(FormRegistry::loaded().isEmpty());
    // Used again, a form is loaded afresh.
    one.Load();
    EXPECT_TRUE(one.IsLoaded());
    one.Unload();
}

TEST_F(Widgets, ModalShowReturnsWhenTheFormHidesOrUnloads) {
    Form<TestForm> f;
    // A zero-delay timer fires inside the modal loop that Show(vbModal) starts. Hiding the form
    // ends that loop.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->windowModality(), Qt::ApplicationModal);
        f.Hide();
    });
    f.Show(vbModal);
    EXPECT_TRUE(f.IsLoaded());
    // The modality is set back to NonModal after the modal show returns.
    EXPECT_EQ(f->windowModality(), Qt::NonModal);
    // Unloading the form ends a modal show as well, after which the form is no longer loaded.
    QTimer::singleShot(0, [&] { f.Unload(); });
    f.Show(vbModal);
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(Widgets, OpenDialogOneFileManyFilesAndCancel) {
    const QString a = touch("a.wav"), b = touch("b.mp3");
    touch("c.txt");
    // The filter is a NUL-separated pair ending in two NULs. Qt receives it with the semicolons
    // replaced by spaces.
    const QString filter = QStringLiteral("Audio files (*.wav;*.mp3)") + QChar(0) + QStringLiteral("*.wav;*.mp3") +
                           QChar(0) + QChar(0);
    qvtest::whenModal<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Add audio files");
        EXPECT_EQ(d->nameFilters(), QStringList{"Audio files (*.wav *.mp3)"});
        qvtest::acceptFileDialog(d, a);
    });
    FileDialogResult r = OpenFileDialog(nullptr, "Add audio files", filter, qvtest::scratchDir(), true, true);
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.folder, QDir::cleanPath(qvtest::scratchDir()));
    EXPECT_EQ(r.names, QStringList{"a.wav"});

    qvtest::whenModal<QFileDialog>([&](QFileDialog* d) {
        // Opened on a file, the dialog starts in its folder.
        EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(qvtest::scratchDir()).canonicalPath());
        // Several files are chosen at once by giving their names in quotes.
        qvtest::acceptFileDialog(d, "\"a.wav\" \"b.mp3\"");
    });
    // The initial path here is a file, not a folder.
    r = OpenFileDialog(nullptr, "Add audio files", filter, a, true, true);
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.names, (QStringList{"a.wav", "b.mp3"}));

    qvtest::whenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
    r = OpenFileDialog(nullptr, "Add audio files", filter, b, true, true);
    EXPECT_FALSE(r.accepted);
    // A cancelled dialog returns no names.
    EXPECT_TRUE(r.names.isEmpty());
}

TEST_F(Widgets, SaveDialogAddsTheExtensionAndAlwaysAsksBeforeReplacing) {
    const QString filter = QStringLiteral("WAV files") + QChar(0) + QStringLiteral("*.wav") + QChar(0) + QChar(0);
    ScriptedMsgBox boxes;
    qvtest::whenModal<QFileDialog>([&](QFileDialog* d) {
        qvtest::acceptFileDialog(d, QDir(qvtest::scratchDir()).filePath("new"));
    });
    FileDialogResult r = SaveFileDialog(nullptr, "Save as WAV file", filter, qvtest::scratchDir(), "", "*.wav", true);
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.names, QStringList{"new.wav"});
    EXPECT_TRUE(boxes.requests().isEmpty());

    // An existing file: No brings the dialog back (cancelled here), Yes takes the file.
    const QString existing = touch("old.wav");
    int shown = 0;
    // The handler is a std::function so that it can register itself again before accepting. That
    // way it also catches the dialog that No brings back, and rejects it.
    std::function<void(QFileDialog*)> again = [&](QFileDialog* d) {
        if (++shown == 1) {
            qvtest::whenModal<QFileDialog>(again);
            qvtest::acceptFileDialog(d, existing);
        } else {
            d->reject();
        }
    };
    // The No answer brings the dialog back a second time.
    boxes.answer(vbNo);
    qvtest::whenModal<QFileDialog>(again);
    r = SaveFileDialog(nullptr, "Save As", filter, qvtest::scratchDir(), "", "wav", true);
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].prompt, "old.wav already exists.\r\nDo you want to replace it?");

    boxes.answer(vbYes);
    qvtest::whenModal<QFileDialog>([&](QFileDialog* d) { qvtest::acceptFileDialog(d, existing); });
    r = SaveFileDialog(nullptr, "Save As", filter, qvtest::scratchDir(), "", "wav", true);
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.names, QStringList{"old.wav"});
    EXPECT_EQ(boxes.requests().size(), 2);
}

TEST_F(Widgets, FolderDialogStartsInTheStartFolder) {
    const QString start = QDir(qvtest::scratchDir()).filePath("out");
    QDir().mkpath(start + "/sub");
    qvtest::whenModal<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Select a new directory");
        EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(start).canonicalPath());
        qvtest::acceptFileDialog(d, start + "/sub");
    });
    // The trailing slash on the start folder is accepted, and the chosen path comes back cleaned.
    EXPECT_EQ(FolderDialog(nullptr, "Select a new directory", start + "/", false), QDir::cleanPath(start + "/sub"));
    qvtest::whenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(FolderDialog(nullptr, "Select a new directory", start, false), "");
}

TEST_F(Widgets, ColourDialogKeepsCustomColours) {
    // For 0xFED5BC the red byte is BC (188), green D5 (213) and blue FE (254), which is the QColor
    // checked below.
    QList<int32_t> custom = {0xB89B8B, 0xFED5BC};  // Long colours: red in the lowest byte
    qvtest::whenModal<QColorDialog>([](QColorDialog* d) {
        EXPECT_EQ(d->currentColor(), QColor(Qt::white));
        EXPECT_EQ(QColorDialog::customColor(1), QColor(188, 213, 254));
        // QColor(1, 2, 3) reads back as the Long colour 0x030201.
        QColorDialog::setCustomColor(1, QColor(1, 2, 3));  // as the user's "Add to custom colours"
        d->setCurrentColor(QColor(10, 20, 30));
        d->accept();
    });
    std::optional<int32_t> c = ColorDialog(nullptr, 0xFFFFFF, custom, false);
    ASSERT_TRUE(c.has_value());
    // QColor(10, 20, 30) becomes 0x1E140A, with red in the lowest byte.
    EXPECT_EQ(*c, 0x1E140A);
    EXPECT_EQ(custom[1], 0x030201);
    qvtest::whenModal<QColorDialog>([](QColorDialog* d) { d->reject(); });
    // Rejecting the dialog gives no colour.
    EXPECT_FALSE(ColorDialog(nullptr, 0xFFFFFF, custom, false).has_value());
}

TEST_F(Widgets, IconsAndFonts) {
    for (const char* name : {"AAA", "gears", "cd_music", "COLORS", "cut", "DOCUMENT_MUSIC", "document_pulse", "REPLACE2"})
        EXPECT_FALSE(NamedIcon(QString::fromLatin1(name)).isNull()) << name;
    // An unknown name gives a null icon instead of failing.
    EXPECT_TRUE(NamedIcon("NO_SUCH_ICON").isNull());
    const QList<QIcon> menu = ImageListIcons("imgMenu");
    // Each image list yields a fixed number of icons, and an unknown list yields none.
    EXPECT_EQ(menu.size(), 85);
    for (const QIcon& i : menu) EXPECT_FALSE(i.isNull());
    EXPECT_EQ(ImageListIcons("imgGrid").size(), 5);
    EXPECT_EQ(ImageListIcons("imgGeneral").size(), 29);
    EXPECT_TRUE(ImageListIcons("imgNothing").isEmpty());
    // The theme supplies the pictures where it has them.
    EXPECT_FALSE(QIcon::fromTheme("media-playback-start").isNull());
    // LoadProgramFonts returns the family names it loaded.
    EXPECT_TRUE(LoadProgramFonts().contains("Tahoma"));
}
