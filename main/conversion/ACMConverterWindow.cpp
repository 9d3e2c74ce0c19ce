/*
 * Converts job rows into ACM-compressed wave files. Three sorted lists choose the codec and
 * format: the first lists "All ACM Codecs" and the job's files, picking it enumerates codecs into
 * the tag list, and picking a codec enumerates its formats. The control fills the tag and format
 * lists through the callbacks set in the constructor, so each list is cleared before it is
 * enumerated again. SetDestination hands the chosen tag and format texts to the control, and file
 * names always get the "wav" extension.
 */
#include "main/conversion/ACMConverterWindow.h"

#include "main/jobs/DestinationFormat.h"
#include "main/jobs/ToolNames.h"
#include "main/lists/ItemsGrid.h"
#include "platform/Steps.h"

namespace {
const QString kAllCodecs = QStringLiteral("All ACM Codecs");
const QString kPCM = QStringLiteral("PCM");
// Only the codecs that can convert from the PCM layout given.
constexpr int32_t kConvertibleOnly = 0x100000;
}  // namespace

// The window's fixed layout and behaviour in twips and captions; targetFormat is off because the
// format comes from the ACM lists instead.
ToolFrameConfig ACMConverterConfig() {
    ToolFrameConfig c;
    c.caption = QStringLiteral("ACM Converter");
    c.iconResource = QStringLiteral("replace2");
    c.widthTwips = 8520;
    c.heightTwips = 8235;
    c.settingsTabCaption = QStringLiteral("ACM Converter        ");
    c.settingsTabIcon = 61;
    // The larger window gives its growth to the bars, the tabs and the buttons' line.
    c.barWidth = 7680;
    c.tabHeight = 5040;
    c.buttonsTop = 7305;
    c.exitLeft = 6825;
    c.runCaption = QStringLiteral("Convert");
    c.targetFormat = false;
    c.filesLabelBold = true;
    c.hourglass = false;
    c.productCaption = true;
    c.subFolderInline = true;
    c.settingsTop = 1560;
    c.noticeCaption = QStringLiteral("Execute external program");
    return c;
}

ACMConverterWindow::ACMConverterWindow(ToolFrameConfig config, controls::gui::TabModel& tabs,
                                       controls::gui::StatusBarModel& status, controls::gui::RangeModel& total,
                                       controls::gui::RangeModel& current, std::unique_ptr<ConversionControl> control,
                                       FrameServices services)
    : ToolWindowFrame(std::move(config), tabs, status, total, current, std::move(control), std::move(services)) {
    // Because these lists sort, items are found by text (as choosePCM does) rather than by the
    // order they were added.
    cboBestAccordItem.Sorted = true;
    cboTags.Sorted = true;
    cboBestAccordItem.Click = [this] { cboBestAccordItem_Click(); };
    cboTags.Click = [this] { cboTags_Click(); };
    ConversionControl& c = this->control();
    // The control reports each codec and format name as it enumerates, and the name is appended
    // straight to its list.
    c.ACMTagFound = [this](const QString& name) { cboTags.AddItem(name); };
    c.ACMFormatFound = [this](const QString& name) { cboFormats.AddItem(name); };
}

void ACMConverterWindow::Load() {
    ToolWindowFrame::Load();
    // The first codec list is for 44100 Hz, 2 channels, 16 bits, with flag 0 so every codec is
    // listed; "PCM" is chosen only when something was found.
    platform::RunSteps([&] { control().EnumACMTags(1, 44100, 2, 16, 0); });
    if (cboTags.ListCount() > 0) choosePCM();
}

void ACMConverterWindow::Open(const commands::ToolJob& job) {
    ToolWindowFrame::Open(job);
    cboBestAccordItem.Clear();
    cboBestAccordItem.AddItem(kAllCodecs);
    // "All ACM Codecs" is added first, then every file in the job's list order, which the sorted
    // list then reorders.
    for (const QString& file : job.listFiles) cboBestAccordItem.AddItem(file);
    // A file that is not in the list (none selected) leaves the lists of the load.
    cboBestAccordItem.setText(job.selectedFile);
}

// "PCM" chosen when the list has it, nothing otherwise; the formats follow either way.
void ACMConverterWindow::choosePCM() {
    // cboTags_Click then enumerates formats for whatever text the tag list shows.
    cboTags.setListIndex(cboTags.indexOf(kPCM));
    cboTags_Click();
}

void ACMConverterWindow::cboBestAccordItem_Click() {
    cboTags.Clear();
    cboFormats.Clear();
    ConversionControl& c = control();
    platform::RunSteps([&] {
        // "All ACM Codecs" takes the control's current sample rate, channels and bits without
        // opening a file. A named file is opened first, so its layout is used and only the codecs
        // that can convert from it are listed.
        if (cboBestAccordItem.Text() == kAllCodecs) {
            c.EnumACMTags(1, c.SampleRate(), c.Channels(), c.BitsPerSample(), 0);
        } else {
            c.OpenFile(cboBestAccordItem.Text());
            c.EnumACMTags(1, c.SampleRate(), c.Channels(), c.BitsPerSample(), kConvertibleOnly);
        }
    });
    // When no codec was found, both lists stay empty and nothing is chosen.
    if (cboTags.ListCount() == 0) return;
    choosePCM();
}

void ACMConverterWindow::cboTags_Click() {
    cboFormats.Clear();
    platform::RunSteps([&] { control().EnumACMFormats(cboTags.Text()); });
    // The first format found is chosen; an empty enumeration leaves the format list empty.
    if (cboFormats.ListCount() > 0) cboFormats.setListIndex(0);
}

QString ACMConverterWindow::BuildDestFileName(const JobRow& row) {
    const ToolNames::NameRow r{row.number, row.file, row.itemName};
    // The window's clock and locale fill the name's date and time placeholders.
    return ToolNames::BuildDestFileName(cboFileName.Text(), r, QStringLiteral("wav"), now(), locale);
}

void ACMConverterWindow::SetDestination() {
    ConversionControl& c = control();
    // The format is set first, then the codec and format texts as the lists show them, then the
    // log line.
    c.setDestFormat(DestinationFormat::Acm);
    c.SetACMOptions(cboTags.Text(), cboFormats.Text());
    AddLog(DestinationFormat::LogLine(DestinationFormat::Acm));
}
