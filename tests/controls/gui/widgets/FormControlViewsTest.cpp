// Plain widgets bound to the form-control models: code changes reach the widget, the user's
// actions reach the model and its events.
#include "controls/gui/widgets/FormControlViews.h"
#include "tests/common/Offscreen.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace controls::gui;

// Adds nothing to Offscreen; it only gives the tests below the suite name FormControlViews.
class FormControlViews : public Offscreen {};

TEST_F(FormControlViews, ACheckBoxFollowsItsModelAndReportsClicks) {
    QWidget form;
    form.resize(200, 100);
    auto* box = new QCheckBox(QStringLiteral("Play sound"), &form);
    box->setGeometry(10, 10, 150, 20);
    CheckBoxModel model;
    int clicks = 0;
    model.Click = [&] { ++clicks; };
    bind(box, model);
    model.setBackColor(0x00FF00);
    // Value 2 shows as partially checked, and a value set by code fires Click too, so clicks is
    // already 1 before any mouse input.
    model.setValue(2);
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(clicks, 1);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Its back colour fills it.
    EXPECT_EQ(box->grab().toImage().pixel(box->width() - 3, 3), 0xFF00FF00u);
    // x = 8 is near the box's left edge; from the partial state a click moves to checked, value 1.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    EXPECT_EQ(model.Value(), 1);
    EXPECT_EQ(box->checkState(), Qt::Checked);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    EXPECT_EQ(model.Value(), 0);
    // One Click from setValue plus one per mouse click gives 3.
    EXPECT_EQ(clicks, 3);
    model.setEnabled(false);
    model.setVisible(false);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->isVisible());
}

TEST_F(FormControlViews, AListSelectsByTextAndKeepsItsEntriesSorted) {
    QComboBox box;
    ComboBoxModel model;
    model.Sorted = true;
    QStringList clicked;
    model.Click = [&] { clicked << model.Text(); };
    bind(&box, model);
    for (const char* t : {"PCM", "GSM 6.10", "IMA ADPCM", "ccitt u-Law"}) model.AddItem(QLatin1String(t));
    // The expected order puts "ccitt u-Law" before "GSM 6.10", so the sort does not follow raw
    // character codes, where capitals come first.
    EXPECT_EQ(model.List(), (QStringList{"ccitt u-Law", "GSM 6.10", "IMA ADPCM", "PCM"}));
    // setText returns whether the text names an entry; "MP3" does not, so the selection stays on
    // PCM, and only the matching call adds a Click.
    EXPECT_TRUE(model.setText(QStringLiteral("PCM")));
    EXPECT_FALSE(model.setText(QStringLiteral("MP3")));
    EXPECT_EQ(box.currentText(), QStringLiteral("PCM"));
    box.setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to stand for
    // the user's choice; index 1 of the sorted list is GSM 6.10.
    emit box.activated(1);
    EXPECT_EQ(model.ListIndex(), 1);
    EXPECT_EQ(clicked, (QStringList{"PCM", "GSM 6.10"}));
    // Selecting the entry already selected is no click.
    model.setListIndex(1);
    EXPECT_EQ(clicked.size(), 2);
}

TEST_F(FormControlViews, AMultiLineBoxKeepsCrLfLineEnds) {
    QPlainTextEdit box;
    TextBoxModel model;
    bind(&box, model);
    model.setText(QStringLiteral("one\r\ntwo"));
    // The widget holds LF line ends; typing Return below makes the model report CRLF again.
    EXPECT_EQ(box.toPlainText(), QStringLiteral("one\ntwo"));
    box.show();
    box.moveCursor(QTextCursor::End);
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClicks(&box, QStringLiteral("three"));
    EXPECT_EQ(model.Text(), QStringLiteral("one\r\ntwo\r\nthree"));
}

TEST_F(FormControlViews, ALabelClickRunsItsModelOnlyWhileEnabled) {
    QLabel label;
    LabelModel model;
    int clicks = 0;
    model.Click = [&] { ++clicks; };
    model.setCaption(QStringLiteral("Parameters"));
    bindAutoSize(&label, model);
    makeLink(&label, model);
    EXPECT_EQ(label.text(), QStringLiteral("Parameters"));
    EXPECT_EQ(label.toolTip(), QStringLiteral("Parameters"));
    label.show();
    QTest::mouseClick(&label, Qt::LeftButton);
    model.setEnabled(false);
    QTest::mouseClick(&label, Qt::LeftButton);
    // Only the click before setEnabled(false) counts; the disabled label's click runs nothing.
    EXPECT_EQ(clicks, 1);
}
