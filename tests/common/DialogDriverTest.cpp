// The helpers that drive real windows in tests: they must find, click, type and answer as a
// user would, and fail loudly when they cannot.
#include "platform/ui/MsgBox.h"
#include "platform/ui/widgets/QtMsgBox.h"
#include "tests/common/DialogDriver.h"
#include "tests/common/Offscreen.h"

#include <gtest/gtest-spi.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

// A small form as a view builds one: controls named after their program names.
class Form : public QDialog {
public:
    // The line edit and the text box start with text so the tests check that typing replaces it,
    // "&OK" checks that the mnemonic mark is taken out, and the blanks around "  Cancel  " check
    // that they are trimmed.
    Form() {
        auto* layout = new QVBoxLayout(this);
        name = new QLineEdit(QStringLiteral("old text"), this);
        name->setObjectName(QStringLiteral("txtName"));
        notes = new QPlainTextEdit(QStringLiteral("old notes"), this);
        notes->setObjectName(QStringLiteral("txtNotes"));
        format = new QComboBox(this);
        format->setEditable(true);
        format->setObjectName(QStringLiteral("cboFormat"));
        ok = new QPushButton(QStringLiteral("&OK"), this);
        auto* cancel = new QPushButton(QStringLiteral("  Cancel  "), this);
        hidden = new QPushButton(QStringLiteral("Hidden"), this);
        // Hidden on purpose: it stays hidden when the form is shown, so findButton and
        // buttonCaptions must skip it.
        hidden->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{name, notes, format, ok, cancel, hidden}) layout->addWidget(w);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    QLineEdit* name;
    QPlainTextEdit* notes;
    QComboBox* format;
    QPushButton* ok;
    QPushButton* hidden;
};

class DialogDriver : public Offscreen {};

}  // namespace

TEST_F(DialogDriver, ButtonsByCaptionAndBoxesByName) {
    Form form;
    ASSERT_TRUE(qvtest::showExposed(&form));
    EXPECT_EQ(qvtest::findButton(&form, QStringLiteral("OK")), form.ok);
    // The caption matches, but the button is not visible, so the result is null.
    EXPECT_EQ(qvtest::findButton(&form, QStringLiteral("Hidden")), nullptr);
    EXPECT_EQ(qvtest::findControl<QLineEdit>(&form, QStringLiteral("txtName")), form.name);

    EXPECT_TRUE(qvtest::typeInto(qvtest::findControl(&form, QStringLiteral("txtName")), QStringLiteral("New name")));
    EXPECT_EQ(form.name->text(), "New name");
    EXPECT_TRUE(qvtest::typeInto(form.notes, QStringLiteral("line")));
    EXPECT_EQ(form.notes->toPlainText(), "line");
    // The combo box is editable, so typeInto types into its line edit, and currentText shows the
    // typed text.
    EXPECT_TRUE(qvtest::typeInto(form.format, QStringLiteral("MP3")));
    EXPECT_EQ(form.format->currentText(), "MP3");

    QSignalSpy accepted(&form, &QDialog::accepted);
    EXPECT_TRUE(qvtest::clickButton(&form, QStringLiteral("OK")));
    EXPECT_EQ(accepted.size(), 1);
}

TEST_F(DialogDriver, AMissingOrDisabledButtonFailsTheTest) {
    Form form;
    ASSERT_TRUE(qvtest::showExposed(&form));
    // The list holds only visible buttons, with plain captions: "  Cancel  " reads "Cancel", and
    // Hidden is left out.
    EXPECT_NONFATAL_FAILURE(qvtest::clickButton(&form, QStringLiteral("Apply")), "among [OK, Cancel]");
    form.ok->setEnabled(false);
    EXPECT_NONFATAL_FAILURE(qvtest::clickButton(&form, QStringLiteral("OK")), "disabled");
    // A push button is neither a line edit nor a text box, so typeInto fails and names its class.
    EXPECT_NONFATAL_FAILURE(qvtest::typeInto(form.ok, QStringLiteral("x")), "cannot type into QPushButton");
}

TEST_F(DialogDriver, TheNextDialogIsAnsweredByCaption) {
    // A message box of the program's own backend.
    platform::ui::QtMsgBox boxes;
    platform::ui::setMsgBoxBackend(&boxes);
    // The answer is set up before MsgBox blocks, because its timer can only fire inside the
    // message box's own event loop.
    auto answer = qvtest::answerNextDialog(QStringLiteral("No"));
    EXPECT_EQ(platform::ui::MsgBox(QStringLiteral("Replace it?"), platform::ui::vbYesNo), platform::ui::vbNo);
    EXPECT_TRUE(answer->answered);
    // Resets the backend so nothing reaches the local boxes after they go out of scope.
    platform::ui::setMsgBoxBackend(nullptr);

    // A form shown modally.
    Form form;
    answer = qvtest::answerNextDialog(QStringLiteral("Cancel"));
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_TRUE(answer->answered);

    // An answer that finds no window gives up, and never reaches a later one.
    answer = qvtest::answerNextDialog(QStringLiteral("OK"), 50);
    EXPECT_FALSE(answer->wait(200));
    auto later = qvtest::whenModal<QDialog>([](QDialog* d) { qvtest::clickButton(d, QStringLiteral("Cancel")); });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_TRUE(later->answered);
    // Had the expired answer reached the form, it would have clicked OK, and exec would have
    // returned Accepted.
    EXPECT_FALSE(answer->answered);
}
