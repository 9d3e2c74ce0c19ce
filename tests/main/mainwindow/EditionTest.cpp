// The edition profile as a value: this edition's and the "full" one, applied in-process, decide
// which tools the menus offer and which destination formats the lists hold.
#include "controls/gui/CommandMenuModel.h"
#include "main/core/EditionProfile.h"
#include "main/core/mdlSupportedDestination.h"
#include "main/mainwindow/MainMenus.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

namespace {

QStringList offeredTools() {
    controls::gui::CommandMenuModel menu;
    MainMenus::BuildMenus(menu, false);
    QStringList out;
    for (const QString& key : MainMenus::ToolKeys())
        if (menu.IndexForKey(key) > 0) out << key;
    return out;
}

QStringList formats() {
    QStringList list;
    mdlSupportedDestination::FillDestinationCombo(list);
    return list;
}

}  // namespace

TEST(Edition, FullOffersEveryToolEveryFormatAndTheListsTree) {
    mdlModes::LoadEditionProfile(mdlModes::FullEdition());
    EXPECT_EQ(offeredTools(), MainMenus::ToolKeys());
    EXPECT_EQ(formats(), QStringList({"WAV - Waveform Audio Format (*.wav)", "ACM - Waveform ACM Codecs (*.wav)",
                                      "MP3 - MPEG-1 Audio Layer 3 (*.mp3)", "WMA - Windows Media Audio files (*.wma)",
                                      "OGG - Ogg Media Format (*.ogg)", "APE - Monkey 's Audio (*.ape)"}));
    EXPECT_EQ(lAppShowTree, 1);
    EXPECT_EQ(lAppIncItemsList, 1);
    EXPECT_EQ(g_sAppName, QStringLiteral("Quillvox"));

    // Back to this edition: its own tools and formats, whatever was applied before.
    mdlModes::LoadEditionProfile(mdlModes::ThisEdition());
    EXPECT_FALSE(offeredTools().contains(QStringLiteral("ACM Converter")));
    EXPECT_TRUE(offeredTools().contains(QStringLiteral("Audio Converter")));
    EXPECT_EQ(formats().size(), 3);
    EXPECT_EQ(lDestACM, 0);
    EXPECT_EQ(lAppShowTree, 0);
}
