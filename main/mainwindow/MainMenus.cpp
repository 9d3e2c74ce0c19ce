/*
 * Builds the main window's command menu, status bar and toolbars into their models, and holds
 * fixed key lists for the tool, list and player commands. Items are chosen by the edition's
 * lAppInc flags, each counted as on only when it equals 1. Menu groups come from tables of Item.
 * Each item's edition condition is worked out when its table is written, and group() adds the top
 * item and then each kept child under it. Featured maps g_sAppInc to one tool; the player and main
 * toolbars each give it a button of its own.
 */
#include "main/mainwindow/MainMenus.h"

#include "controls/gui/CommandMenuModel.h"
#include "controls/gui/StatusBarModel.h"
#include "controls/gui/ToolbarModel.h"
#include "main/core/EditionProfile.h"
#include "main/core/mdlFunctions.h"

#include <initializer_list>

using controls::gui::CommandMenuModel;
using controls::gui::StatusBarModel;
using controls::gui::ToolbarModel;
using controls::gui::tbsButton;
using controls::gui::tbsCheck;
using controls::gui::tbsDropDown;
using controls::gui::tbsSeparator;

namespace MainMenus {

namespace {

// The caption that every separator item carries.
const QString kSeparator = QStringLiteral("-");

// One item of a group's table; `when` is its edition condition, tested as it is added.
struct Item {
    QString caption;
    QString key;
    // -1 where the item has no image, as for separators.
    int32_t image;
    bool when;
};

// A separator is always kept unless a flag test is passed. The Tools and items-list tables pass
// one so that the separator goes with the commands it sets apart.
Item sep(const QString& key, bool when = true) { return {kSeparator, key, -1, when}; }
Item cmd(const QString& caption, const QString& key, int32_t image, bool when = true) {
    return {caption, key, image, when};
}

// Only a flag of exactly 1 counts as on; 0 or any other value leaves the item out.
bool on(int32_t flag) { return flag == 1; }

void group(CommandMenuModel& menu, const QString& caption, const QString& key, std::initializer_list<Item> items,
           bool hideGroup) {
    // The group's top item goes in first, and its returned index is the parent of every child
    // added after it.
    const int32_t parent = menu.AddItem(caption, QString(), 0, 0, -1, false, true, key);
    // An item whose condition is false is skipped, not hidden, so the menu never holds it.
    for (const Item& it : items)
        if (it.when) menu.AddItem(it.caption, QString(), 0, parent, it.image, false, true, it.key);
    // The top item is looked up again by key once its children exist, and only that item is set
    // invisible.
    if (hideGroup) menu.setItemVisible(menu.IndexForKey(key), false);
}

// A key that separators share in the File, Tools and Mode groups and in the hidden Options group.
// kSt1 is shared by separators in mnuSysTry and mnuFilesList.
const QString kFileSep = QStringLiteral("mnuFile(4)");
const QString kSt1 = QStringLiteral("st1");

}  // namespace

void BuildMenus(CommandMenuModel& menu, bool menuXPStyle) {
    menu.MenuStyle = 0;
    menu.Font = controls::gui::StdFont{};
    menu.MenuStyle = menuXPStyle ? 1 : 0;

    // Groups go in this order. File, Edit, Tools, the Options group keyed mnuOptionsTop and Mode
    // stay visible; the seven groups after them are built hidden.
    group(menu, QStringLiteral("File"), QStringLiteral("mnuFileTop"),
          {cmd(QStringLiteral("Remove"), QStringLiteral("Remove"), 4), sep(kFileSep),
           cmd(QStringLiteral("Exit"), QStringLiteral("Exit"), -1)},
          false);
    // Edit gets a top item with no children, and so does the Options group keyed mnuOptionsTop
    // below.
    group(menu, QStringLiteral("Edit"), QStringLiteral("mnuEditTop"), {}, false);
    // Each separator here has its own flag test, mostly on the commands after it. Master Volume
    // and Notes have none and are always added. Example: with only lAppIncJoin on, Tools holds the
    // Join separator, Audio Joiner, the untested separators, Master Volume and Notes.
    group(menu, QStringLiteral("Tools"), QStringLiteral("Tools"),
          {sep(kFileSep, on(lAppIncConverter) || on(lAppIncACMConverter)),
           cmd(QStringLiteral("Audio Converter"), QStringLiteral("Audio Converter"), 60, on(lAppIncConverter)),
           cmd(QStringLiteral("ACM Converter"), QStringLiteral("ACM Converter"), 61, on(lAppIncACMConverter)),
           sep(kFileSep, on(lAppIncJoin) || on(lAppIncSplit)),
           cmd(QStringLiteral("Audio Joiner"), QStringLiteral("Audio Joiner"), 64, on(lAppIncJoin)),
           cmd(QStringLiteral("Audio Splitter"), QStringLiteral("Audio Splitter"), 63, on(lAppIncSplit)),
           sep(kFileSep, on(lAppIncEditor) || on(lAppIncMicRec)),
           cmd(QStringLiteral("Audio Analyser"), QStringLiteral("Audio Analyser"), 62, on(lAppIncEditor)),
           cmd(QStringLiteral("Audio Recorder"), QStringLiteral("Audio Recorder"), 70, on(lAppIncMicRec)),
           sep(kFileSep, on(lAppIncAudioBurner) || on(lAppIncCDRipper)),
           cmd(QStringLiteral("Audio CD Duplicator"), QStringLiteral("Audio CD Duplicator"), 83, on(lAppIncCDDuplicator)),
           cmd(QStringLiteral("Audio CD Maker"), QStringLiteral("Audio CD Maker"), 73, on(lAppIncAudioBurner)),
           cmd(QStringLiteral("Audio CD Ripper"), QStringLiteral("Audio CD Ripper"), 25, on(lAppIncCDRipper)),
           sep(kFileSep, on(lAppIncMP3Burner) || on(lAppIncWMABurner)),
           cmd(QStringLiteral("MP3 CD Maker"), QStringLiteral("MP3 CD Maker"), 72, on(lAppIncMP3Burner)),
           cmd(QStringLiteral("WMA CD Maker"), QStringLiteral("WMA CD Maker"), 72, on(lAppIncWMABurner)),
           sep(kFileSep),
           cmd(QStringLiteral("MP3 Tags Editor"), QStringLiteral("MP3 Tags Editor"), 6, on(lAppIncTagsEditor)),
           sep(kFileSep),
           cmd(QStringLiteral("Text To Speech"), QStringLiteral("Text To Speech"), 82, on(lAppIncTTS)),
           sep(kFileSep, on(lAppIncTTS)),
           cmd(QStringLiteral("Master Volume"), QStringLiteral("Master Volume"), 79),
           sep(kFileSep),
           cmd(QStringLiteral("Notes"), QStringLiteral("Notes"), 8)},
          false);
    group(menu, QStringLiteral("Options"), QStringLiteral("mnuOptionsTop"), {}, false);
    // Mode's Exit uses the key "Exit", the same key as File's Exit.
    group(menu, QStringLiteral("Mode"), QStringLiteral("Mode"),
          {cmd(QStringLiteral("Transparent"), QStringLiteral("Transparent"), 11),
           cmd(QStringLiteral("On Top"), QStringLiteral("On Top"), 53), sep(kFileSep),
           cmd(QStringLiteral("Minimize"), QStringLiteral("Minimize"), 76),
           cmd(QStringLiteral("Go to SysTray"), QStringLiteral("GoSysTray"), 77), sep(kFileSep),
           cmd(QStringLiteral("Exit"), QStringLiteral("Exit"), 78)},
          false);
    // A second group captioned "Options" but keyed "Options", not "mnuOptionsTop", holds the
    // option commands and is built hidden. Both of its "Options Line2" separators share one key.
    group(menu, QStringLiteral("Options"), QStringLiteral("Options"),
          {cmd(QStringLiteral("General") + mdlFunctions::blanks(21), QStringLiteral("General"), 9), sep(QStringLiteral("Options Line1")),
           cmd(QStringLiteral("Events"), QStringLiteral("Events"), 10), cmd(QStringLiteral("View"), QStringLiteral("View"), 11),
           sep(QStringLiteral("Options Line2")), cmd(QStringLiteral("ID3 Tags"), QStringLiteral("ID3 Tags"), 18),
           sep(QStringLiteral("Options Line2")), cmd(QStringLiteral("Advanced"), QStringLiteral("Advanced"), 59)},
          true);
    group(menu, QStringLiteral("Help"), QStringLiteral("Help"),
          {cmd(QStringLiteral("Help Topics") + mdlFunctions::blanks(5), QStringLiteral("HelpTopic"), 12),
           cmd(QStringLiteral("Support"), QStringLiteral("Support"), -1), sep(kFileSep),
           cmd(QStringLiteral("About"), QStringLiteral("About"), 22)},
          true);
    // The tray group's keys "RC Exit" and "RC Open" differ from the captions "Exit" and "Hide"
    // shown.
    group(menu, QStringLiteral("mnuSysTry"), QStringLiteral("mnuSysTry"),
          {cmd(QStringLiteral("Exit") + mdlFunctions::blanks(22), QStringLiteral("RC Exit"), 27), sep(kSt1),
           cmd(QStringLiteral("Hide"), QStringLiteral("RC Open"), -1)},
          true);
    group(menu, QStringLiteral("Player"), QStringLiteral("Player"),
          {cmd(QStringLiteral("System Player"), QStringLiteral("Open Default Player"), 38)}, true);
    // These keys match those of BuildListsToolbar's buttons, and ListKeys holds all of them.
    group(menu, QStringLiteral("mnuProjects"), QStringLiteral("mnuProjects"),
          {cmd(QStringLiteral("New Items List"), QStringLiteral("New Items List"), 48),
           cmd(QStringLiteral("Rename Items List"), QStringLiteral("Rename Items List"), 49),
           cmd(QStringLiteral("Remove Items List"), QStringLiteral("Remove Items List"), 50), sep(QStringLiteral("st4")),
           cmd(QStringLiteral("Items List Properties"), QStringLiteral("Items List Properties"), 51),
           cmd(QStringLiteral("Open Destination Folder"), QStringLiteral("Open Destination Folder"), 4)},
          true);
    // Most keys match BuildGridToolbar's buttons. Audio Analyser and the separator after it come
    // only with lAppIncEditor, and FreeDB and its separator only with lAppIncCDRipper. "Edit" is
    // keyed "Rename Item".
    group(menu, QStringLiteral("mnuFilesList"), QStringLiteral("mnuFilesList"),
          {cmd(QStringLiteral("Mark/Unmark All"), QStringLiteral("MarkUnmark All"), 74), sep(kSt1),
           cmd(QStringLiteral("Move Up"), QStringLiteral("Move Up"), 0), cmd(QStringLiteral("Move Down"), QStringLiteral("Move Down"), 1),
           sep(kSt1), cmd(QStringLiteral("Move To First"), QStringLiteral("Move To First"), 80),
           cmd(QStringLiteral("Move To Last"), QStringLiteral("Move To Last"), 81), sep(kSt1),
           cmd(QStringLiteral("Edit"), QStringLiteral("Rename Item"), 32), cmd(QStringLiteral("Save As..."), QStringLiteral("Save As"), 5),
           sep(kSt1), cmd(QStringLiteral("Audio Analyser"), QStringLiteral("Audio Analyser"), 62, on(lAppIncEditor)),
           sep(kSt1, on(lAppIncEditor)), cmd(QStringLiteral("Remove Item"), QStringLiteral("Remove Item"), 3),
           sep(QStringLiteral("ClearLine")), cmd(QStringLiteral("Remove All"), QStringLiteral("Clear the List"), 27),
           sep(kSt1, on(lAppIncCDRipper)), cmd(QStringLiteral("FreeDB"), QStringLiteral("FreeDB"), 22, on(lAppIncCDRipper))},
          true);
    // Add Files and Add Directories, split by a kSt1 separator.
    group(menu, QStringLiteral("mnuAdd"), QStringLiteral("mnuAdd"),
          {cmd(QStringLiteral("Add Files"), QStringLiteral("Add Files"), 39), sep(kSt1),
           cmd(QStringLiteral("Add Directories"), QStringLiteral("Add Directories"), 4)},
          true);
    // Finish comes last, after all twelve groups are in.
    menu.Finish(-1);
}

void BuildStatusBar(StatusBarModel& bar, const QString& notes) {
    // Four panels keyed Main, Items List Properties, Notes and Master Volume; the Notes panel
    // shows the text passed in.
    bar.AddPanel(0, QString(), QString(), 47, 120, false, false, 0, QStringLiteral("Main"));
    bar.AddPanel(0, QString(), QString(), -1, 180, false, false, 0, QStringLiteral("Items List Properties"));
    bar.AddPanel(0, notes, QStringLiteral("Notes"), 8, 250, false, false, 0, QStringLiteral("Notes"));
    bar.AddPanel(0, QStringLiteral("Master Volume"), QString(), 79, 64, false, false, 0, QStringLiteral("Master Volume"));
    // The text is set by key, so this line has to follow the AddPanel that creates "Main".
    bar.setPanelText(QStringLiteral("Main"), QStringLiteral("Ready."));
}

FeaturedTool Featured(const QString& appInc) {
    // tools[i] goes with flags[i]. The two arrays must keep the same order and length for the
    // lookup to pair them.
    static const FeaturedTool tools[] = {
        {QStringLiteral("Audio Converter"), QStringLiteral("Convert"), 19, QStringLiteral("Convert"), 7},
        {QStringLiteral("Audio Joiner"), QStringLiteral("Join"), 23, QStringLiteral("Join"), 64},
        {QStringLiteral("Audio Splitter"), QStringLiteral("Splitter"), 22, QStringLiteral("Splitter"), 63},
        {QStringLiteral("Audio Analyser"), QStringLiteral("Analyser"), 20, QStringLiteral("Analyser"), 62},
        {QStringLiteral("Audio Recorder"), QStringLiteral("Recorder"), 24, QStringLiteral("Recorder"), 70},
        {QStringLiteral("Audio CD Ripper"), QStringLiteral("CD Ripper"), 25, QStringLiteral("CD Ripper"), 25},
        {QStringLiteral("Audio CD Maker"), QStringLiteral("Burn"), 27, QStringLiteral("Burn"), 73},
        {QStringLiteral("ACM Converter"), QStringLiteral("Convert"), 21, QStringLiteral("Converter"), 61},
        {QStringLiteral("MP3 CD Maker"), QStringLiteral("Burn MP3"), 26, QStringLiteral("Burn MP3"), 72},
        {QStringLiteral("WMA CD Maker"), QStringLiteral("Burn WMA"), 26, QStringLiteral("Burn WMA"), 72},
        {QStringLiteral("Text To Speech"), QStringLiteral("TTS"), 28, QStringLiteral("TTS"), 82},
    };
    static const char* const flags[] = {"lAppIncConverter",  "lAppIncJoin",         "lAppIncSplit",
                                        "lAppIncEditor",     "lAppIncMicRec",       "lAppIncCDRipper",
                                        "lAppIncAudioBurner", "lAppIncACMConverter", "lAppIncMP3Burner",
                                        "lAppIncWMABurner",  "lAppIncTTS"};
    // Example: "lAppIncJoin" matches index 1 and returns the Audio Joiner entry. A name that
    // matches no flag returns a default FeaturedTool, whose empty key the toolbar builders test.
    for (size_t i = 0; i < std::size(flags); ++i)
        if (appInc == QLatin1String(flags[i])) return tools[i];
    return {};
}

namespace {

// A separator has no tip, no caption and no key, and its image is -1.
void separator(ToolbarModel& bar) { bar.AddButton(QString(), -1, QVariant(), 0, QString(), tbsSeparator); }
void button(ToolbarModel& bar, const QString& key, const QString& caption, const QString& tip, int32_t image,
            int32_t style) {
    bar.AddButton(tip, image, QVariant(), 0, caption, style, key);
}
// The main, lists and grid toolbars share these settings; the player toolbar sets only
// ButtonTextStyle.
void styles(ToolbarModel& bar) {
    bar.ButtonTextStyle = 2;
    bar.DrawStyle = 0;
    bar.ListStyle = true;
}

}  // namespace

void BuildPlayerToolbar(ToolbarModel& bar) {
    bar.ButtonTextStyle = 2;
    bar.CreateToolbar(26, false, true, true);
    button(bar, QStringLiteral("Play"), QStringLiteral("   Play   "), QStringLiteral("Play"), 13, tbsDropDown);
    separator(bar);
    button(bar, QStringLiteral("Pause"), QStringLiteral("Pause"), QStringLiteral("Pause"), 16, tbsCheck);
    separator(bar);
    button(bar, QStringLiteral("Stop"), QStringLiteral("Stop"), QStringLiteral("Stop"), 14, tbsButton);
    separator(bar);
    // The featured tool's button, with its player caption and image, goes between Stop and Tools.
    const FeaturedTool f = Featured(g_sAppInc);
    if (!f.key.isEmpty()) button(bar, f.key, f.playerCaption, f.key, f.playerImage, tbsButton);
    // The separator after it depends only on lAppIncConverter, whatever featured button was added.
    if (lAppIncConverter == 1) separator(bar);
    button(bar, QStringLiteral("Tools"), QStringLiteral("Tools"), QStringLiteral("Tools"), 10, tbsDropDown);
    separator(bar);
}

void BuildMainToolbar(ToolbarModel& bar) {
    styles(bar);
    bar.CreateToolbar(16, false, true, true);
    // The Add button exists only in editions with items lists, so the first button is either "Add"
    // or "Items List".
    if (lAppIncItemsList == 1) {
        button(bar, QStringLiteral("Add"), QStringLiteral("  Add File(s)  "), QStringLiteral("Add Files(s) to The Items List"), 2,
               tbsButton);
        separator(bar);
    }
    button(bar, QStringLiteral("Items List"), QStringLiteral("Items List"), QStringLiteral("Items List"), 39, tbsDropDown);
    separator(bar);
    const FeaturedTool f = Featured(g_sAppInc);
    // This is the same featured tool, with its main-toolbar caption and image, and no separator
    // follows it.
    if (!f.key.isEmpty()) button(bar, f.key, f.mainCaption, f.key, f.mainImage, tbsButton);
    button(bar, QStringLiteral("Tools"), QStringLiteral("Tools"), QStringLiteral("Tools"), 19, tbsDropDown);
    separator(bar);
    button(bar, QStringLiteral("Options"), QStringLiteral("Options"), QStringLiteral("Options"), 9, tbsDropDown);
    separator(bar);
    button(bar, QStringLiteral("Mode"), QStringLiteral("Mode"), QStringLiteral("Modes"), 45, tbsDropDown);
    button(bar, QStringLiteral("Help"), QStringLiteral("Help"), QStringLiteral("Help"), 12, tbsDropDown);
    // Button 0 is made visible once every button exists.
    bar.setButtonVisible(0, true);
}

void BuildListsToolbar(ToolbarModel& bar) {
    styles(bar);
    bar.CreateToolbar(16, false, true, true);
    // The three list buttons have no caption; the key doubles as the tip.
    for (const auto& [key, image] : {std::pair{QStringLiteral("New Items List"), 48}, {QStringLiteral("Rename Items List"), 49},
                                     {QStringLiteral("Remove Items List"), 50}}) {
        button(bar, key, QString(), key, image, tbsButton);
    }
    separator(bar);
    // Properties sits apart from the three list buttons, after a separator.
    button(bar, QStringLiteral("Items List Properties"), QString(), QStringLiteral("Items List Properties"), 51, tbsButton);
    bar.setButtonVisible(0, true);
}

void BuildGridToolbar(ToolbarModel& bar) {
    styles(bar);
    bar.CreateToolbar(16, false, true, true);
    // Grid buttons have no caption; the tip is each button's only text.
    const auto b = [&](const QString& key, const char* tip, int32_t image) {
        button(bar, key, QString(), QLatin1String(tip), image, tbsButton);
    };
    // Add Files and its separator come only in editions with items lists.
    if (lAppIncItemsList == 1) {
        b(QStringLiteral("Add Files"), "Add File(s)", 2);
        separator(bar);
    }
    b(QStringLiteral("MarkUnmark All"), "Mark/Unmark All", 74);
    separator(bar);
    b(QStringLiteral("Move Up"), "Move Item Up", 0);
    b(QStringLiteral("Move Down"), "Move Item Down", 1);
    separator(bar);
    b(QStringLiteral("Move To First"), "Move Item To First", 80);
    b(QStringLiteral("Move To Last"), "Move Item To Last", 81);
    separator(bar);
    b(QStringLiteral("Rename Item"), "Edit Item", 32);
    separator(bar);
    b(QStringLiteral("Save As"), "Save Item As", 5);
    separator(bar);
    b(QStringLiteral("Remove Item"), "Remove Item", 3);
    b(QStringLiteral("Clear the List"), "Remove All", 27);
    // FreeDB and its separator come only in editions with the CD ripper.
    if (lAppIncCDRipper == 1) {
        separator(bar);
        b(QStringLiteral("FreeDB"), "Get FreeDB Information About CD", 22);
    }
    // Of the four toolbars, only this one sets Wrappable.
    bar.Wrappable = true;
    bar.setButtonVisible(0, true);
}

// Built on the first call and kept from then on, so the returned reference stays valid. These are
// the Tools group's command keys without Master Volume and Notes.
const QStringList& ToolKeys() {
    static const QStringList keys{QStringLiteral("Audio Converter"), QStringLiteral("ACM Converter"),
                                  QStringLiteral("Audio Joiner"),    QStringLiteral("Audio Splitter"),
                                  QStringLiteral("Audio Analyser"),  QStringLiteral("Audio Recorder"),
                                  QStringLiteral("Audio CD Duplicator"), QStringLiteral("Audio CD Maker"),
                                  QStringLiteral("Audio CD Ripper"), QStringLiteral("MP3 CD Maker"),
                                  QStringLiteral("WMA CD Maker"),    QStringLiteral("Text To Speech"),
                                  QStringLiteral("MP3 Tags Editor")};
    return keys;
}

// Sixteen keys of the list and item commands from mnuProjects, mnuFilesList, mnuAdd and their
// toolbars. "Add Directories" and the files menu's "Audio Analyser" are not among them.
const QStringList& ListKeys() {
    static const QStringList keys{
        QStringLiteral("Add Files"),       QStringLiteral("New Items List"),       QStringLiteral("Rename Items List"),
        QStringLiteral("Remove Items List"), QStringLiteral("Items List Properties"), QStringLiteral("Open Destination Folder"),
        QStringLiteral("Save As"),         QStringLiteral("Rename Item"),          QStringLiteral("MarkUnmark All"),
        QStringLiteral("Remove Item"),     QStringLiteral("Clear the List"),       QStringLiteral("Move Up"),
        QStringLiteral("Move Down"),       QStringLiteral("Move To First"),        QStringLiteral("Move To Last"),
        QStringLiteral("FreeDB")};
    return keys;
}

// The keys of the player toolbar's first three buttons.
const QStringList& PlayerKeys() {
    static const QStringList keys{QStringLiteral("Play"), QStringLiteral("Pause"), QStringLiteral("Stop")};
    return keys;
}

}  // namespace MainMenus
