/*
 * Edits the stored target-audio settings for six formats (WAV, ACM, MP3, WMA, OGG, APE), with one
 * page per format behind a tab strip. The constructor fills the fixed lists and wires the
 * controls. Load styles the pages, adds a tab for each offered format, sets defaults and
 * enumerates ACM tags, then calls GetOptions, which overlays the stored values and copies them
 * into TargetAudioFormat. OK writes every control back under a per-format subkey; if the write
 * succeeds it rereads through GetOptions, so TargetAudioFormat matches what was saved.
 */
#include "main/settings/AudioFormatDialog.h"

#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/core/mdlCommDialog.h"
#include "main/settings/OptionsDialog.h"
#include "main/settings/SettingsWindows.h"
#include "main/settings/StoredValues.h"
#include "platform/Steps.h"
#include "platform/system/System.h"

#include <QCoreApplication>

using namespace storedvalues;

namespace {

// Turns numbers into their decimal texts, e.g. {8000, 11025} gives "8000" and "11025".
QStringList numbers(std::initializer_list<int> values) {
    QStringList out;
    for (int v : values) out << QString::number(v);
    return out;
}

// "0 " to "9 ": each digit followed by a blank.
QStringList qualityEntries() {
    QStringList out;
    // The blank is part of each entry's text, so the texts Load sets, such as "5 ", carry it too.
    for (int q = 0; q <= 9; ++q) out << QString::number(q) + u' ';
    return out;
}

// Tab caption and description for one format; key is the same text as the tab key taken from
// FormatKeys.
struct PageTitle {
    const char* key;
    const char* title;
    const char* description;
};
// The keys are the same six as FormatKeys, so Page never returns null for a key found here.
const PageTitle kTitles[] = {
    {"WAV", "WAV -", "Waveform audio format"},
    {"ACM", "WAV(ACM) -", "Waveform audio format with ACM codec"},
    {"MP3", "MP3 -", "MPEG-1 Audio Layer 3"},
    {"WMA", "WMA -", "Windows Media Audio"},
    {"OGG", "OGG -", "Ogg Media format"},
    {"APE", "APE -", "Monkey\u2019s Audio file format"},
};

// The MP3 link's caption doubles as its state: Advanced... means the advanced panel is hidden, and
// Simple... means it is shown.
const QString kAdvanced = QStringLiteral("Advanced...");
const QString kSimple = QStringLiteral("Simple...");

}  // namespace

AudioFormatDialog::AudioFormatDialog(controls::gui::TabModel& tabs, controls::gui::RangeModel& slider)
    : sldOGG(slider), m_tabs(tabs) {
    cboTags.Sorted = true;
    cboSamplesWAV.setList(numbers({44100, 22050, 11025, 8000}));
    cboChannelsWAV.setList({QStringLiteral("Mono"), QStringLiteral("Stereo")});
    // The four MP3 bitrate lists share one set of entries, so a stored text for any of them
    // matches the same items.
    for (ComboBox* c : {&cboMP3Bitrate, &cboMP3MinBitrate, &cboMP3MaxBitrate, &cboMP3ABRBitrate})
        c->setList(Mp3BitrateEntries());
    cboMP3Quality.setList(qualityEntries());
    cboMP3VBRQuality.setList(qualityEntries());
    cboMP3Samplerate.setList(numbers({8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000}));
    cboMP3Mode.setList({QStringLiteral("STEREO_MODE = 0"), QStringLiteral("JOINT_STEREO_MODE = 1"),
                        QStringLiteral("DUAL_CHANNEL_MODE = 2"), QStringLiteral("MONO_MODE = 3"),
                        QStringLiteral("NOT_SET_MODE = 4"), QStringLiteral("FORCE_JOINT_STEREO_MODE = 5")});
    cboOggBitNom.setList(numbers({32, 40, 48, 64, 80, 96, 128, 160, 196, 256, 350}));
    cboAPELevel.setList({QStringLiteral("Fast"), QStringLiteral("Normal"), QStringLiteral("High"),
                         QStringLiteral("Extra high"), QStringLiteral("Slow")});
    lblMP3Advanced.setCaption(kAdvanced);
    lblMP3Advanced.setToolTipText(QStringLiteral("MP3 properties mode."));
    picMP3Advanced.setVisible(false);
    ptnQualityOGG.setValue(true);
    sldOGG.setMin(0);
    sldOGG.setMax(100);

    // The converter's enumerations fill cboTags and cboFormats through these signals, adding one
    // name per emission.
    QObject::connect(&cAudioConverter1, &cAudioConverter::ACMTagFound, [this](const QString& name) { cboTags.AddItem(name); });
    QObject::connect(&cAudioConverter1, &cAudioConverter::ACMFormatFound,
                     [this](const QString& name) { cboFormats.AddItem(name); });
    // Picking a tag re-enumerates its formats; picking a WMA codec refills the WMA format list.
    cboTags.Click = [this] { TagChosen(); };
    cboWMACodecs.Click = [this] { FillWmaFormats(); };
    chkBestAccordToSource.Click = [this] { BestAccordToSourceClicked(); };
    lblMP3Advanced.Click = [this] { ToggleMp3Advanced(); };
    // The two OGG choices form one group.
    ptnQualityOGG.Click = [this] { optOggBit.setValue(false); };
    optOggBit.Click = [this] { ptnQualityOGG.setValue(false); };

    // Every read and write goes under this root and path; the per-format subkey is set later,
    // before each group.
    m_reg.hkey = SettingsKey::Root;
    m_reg.KeyRoot = SettingsKey::Path();
}

QStringList AudioFormatDialog::FormatKeys() {
    return {QStringLiteral("WAV"), QStringLiteral("ACM"), QStringLiteral("MP3"),
            QStringLiteral("WMA"), QStringLiteral("OGG"), QStringLiteral("APE")};
}

// Same texts as numbers() gives, except the first, which is "8 " with a blank; the rest are bare,
// e.g. "128".
QStringList AudioFormatDialog::Mp3BitrateEntries() {
    QStringList out = numbers({8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 320});
    out[0] += u' ';
    return out;
}

// pages must stay in FormatKeys order, since the key's index there picks the page; an unknown key
// gives nullptr.
AudioFormatDialog::Box* AudioFormatDialog::Page(const QString& key) {
    Box* pages[] = {&froToWAV, &froToACM, &froToMP3, &froToWMA, &froToOGG, &froToAPE};
    const int i = int(FormatKeys().indexOf(key));
    return i >= 0 ? pages[i] : nullptr;
}

void AudioFormatDialog::HideAllFormatPages() {
    for (Box* b : {&froToWAV, &froToACM, &froToMP3, &froToWMA, &froToOGG, &froToAPE}) b->setVisible(false);
}

void AudioFormatDialog::Load() {
    // Order matters: tabs and defaults must exist before the last step lets GetOptions overlay the
    // stored values.
    platform::Steps step;
    step([&] {
        picTitle.setBackColor(ProgramOptions.g_lAppColor);
        lblTitle.setForeColor(ProgramOptions.g_lTextColor);
        lblFormatDesc.setForeColor(ProgramOptions.g_lTextColor);
        bool isNumber = false;
        // The view colour is stored as text; a non-numeric value leaves every back colour as it
        // was.
        const int32_t colour = g_sViewBackColor.toInt(&isNumber);
        if (isNumber) {
            for (Box* b : {&Form, &froToWAV, &froToACM, &froToMP3, &froToWMA, &froToOGG, &froToAPE, &picMP3Advanced})
                b->setBackColor(colour);
            for (CheckBox* c : {&chkBestAccordToSource, &chkMP3ErrorProtect, &chkMP3Original, &chkMP3Copyright,
                                &chkMP3StrictISO, &chkMP3VBR, &chkMP3VBRTag, &chkMP3VBRForceMinBitrate, &chkMP3ABR})
                c->setBackColor(colour);
            ptnQualityOGG.setBackColor(colour);
            optOggBit.setBackColor(colour);
        }
        const QString view = platform::system::programFolder() + QStringLiteral("/View/");
        // Pictures come from the View folder under the program folder, e.g. a stored name x.png
        // becomes <program folder>/View/x.png.
        if (!g_sViewPicture.isEmpty())
            for (Box* b : {&Form, &froToWAV, &froToACM, &froToMP3, &froToWMA, &froToOGG, &froToAPE, &picMP3Advanced})
                b->Picture = view + g_sViewPicture;
        if (!g_sViewTitlePicture.isEmpty()) picTitle.Picture = view + g_sViewTitlePicture;
    });
    step([&] {
        // Only formats whose flag is exactly 1 get a tab, in this fixed order. With MP3 and OGG
        // offered, the tabs are MP3 then OGG, each keyed and captioned with its format key.
        const int32_t offered[] = {lDestWAV, lDestACM, lDestMP3, lDestWMA, lDestOGG, lDestAPE};
        for (int i = 0; i < 6; ++i)
            if (offered[i] == 1) m_tabs.AddTab(FormatKeys()[i], -1, -1, FormatKeys()[i]);
    });
    step([&] {
        // WAV's page shows first, whatever tabs were added; TabClick swaps pages later.
        HideAllFormatPages();
        froToWAV.setVisible(true);
    });
    step([&] {
        // Defaults for every format; GetOptions then overlays the stored values on them.
        cboBitrateWAV.setList({QStringLiteral("8"), QStringLiteral("16")});
        cboBitrateWAV.setText(QStringLiteral("16"));
        cboSamplesWAV.setText(QStringLiteral("44100"));
        cboChannelsWAV.setText(QStringLiteral("Stereo"));
        FillWmaCodecs();
        cboAPELevel.setText(QStringLiteral("Fast"));
        cboOggBitNom.setText(QStringLiteral("32"));
        sldOGG.setValue(50);
        cboMP3Bitrate.setText(QStringLiteral("128"));
        cboMP3Mode.setText(QStringLiteral("STEREO_MODE = 0"));
        cboMP3Samplerate.setText(QStringLiteral("44100"));
        cboMP3Quality.setText(QStringLiteral("5 "));
        chkMP3Copyright.setValue(1);
        chkMP3Original.setValue(1);
        chkMP3VBR.setValue(1);
        cboMP3VBRQuality.setText(QStringLiteral("5 "));
        cboMP3MaxBitrate.setText(QStringLiteral("128"));
        cboMP3MinBitrate.setText(QStringLiteral("96"));
        chkMP3VBRTag.setValue(1);
        cboMP3ABRBitrate.setText(QStringLiteral("96"));
    });
    step([&] {
        // Lists the tags for 44100 Hz, 2 channels and 16 bits, the same values as the WAV
        // defaults; PCM is chosen only if some tag arrived.
        cAudioConverter1.EnumACMTags(1, 44100, 2, 16, 0);
        if (cboTags.ListCount() > 0) cboTags.setText(QStringLiteral("PCM"));
    });
    step([&] { GetOptions(); });
    SliderScrolled();
}

void AudioFormatDialog::GetOptions() {
    // Each group sets m_reg.Subkey before its reads, and every read uses whatever subkey m_reg
    // holds at that point. A group's reads must therefore stay after its own subkey line.
    tTargetAudioFormat& r = TargetAudioFormat;
    platform::Steps step;
    const auto text = [&](ComboBox& list, const QString& name) {
        step([&] { applyText(list, read(m_reg, name)); });
    };
    const auto position = [&](ComboBox& list, const QString& name) {
        step([&] { applyPosition(list, read(m_reg, name), 0); });
    };
    const auto check = [&](CheckBox& box, const QString& name, bool& field) {
        step([&] { applyCheck(box, read(m_reg, name)); });
        field = box.checked();
    };
    // A stored "True" (in any case) sets the option, an empty value or "False" clears it, and any
    // other text leaves it as it is.
    const auto option = [&](Option& button, const QString& name) {
        step([&] {
            const QString stored = read(m_reg, name);
            if (stored.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) button.setValue(true);
            else if (stored.isEmpty() || stored.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                button.setValue(false);
        });
    };
    const auto number = [](const ComboBox& list) { return vbconvert::leadingNumber(list.Text()); };

    // After each control loads, its value is copied into TargetAudioFormat. Numeric lists go
    // through leadingNumber and position lists by index, e.g. "Stereo" in cboChannelsWAV gives 1.
    m_reg.Subkey = QStringLiteral("Formats\\WAV");
    text(cboSamplesWAV, QStringLiteral("cboSamplesWAV"));
    r.g_lSamplesWAV = number(cboSamplesWAV);
    text(cboBitrateWAV, QStringLiteral("cboBitrateWAV"));
    r.g_lBitrateWAV = number(cboBitrateWAV);
    position(cboChannelsWAV, QStringLiteral("cboChannelsWAV"));
    r.g_lChannelsWAV = cboChannelsWAV.ListIndex();

    m_reg.Subkey = QStringLiteral("Formats\\ACM");
    text(cboTags, QStringLiteral("cboTags"));
    r.g_sACMTag = cboTags.Text();
    text(cboFormats, QStringLiteral("cboFormats"));
    r.g_sACMFormat = cboFormats.Text();

    m_reg.Subkey = QStringLiteral("Formats\\MP3");
    text(cboMP3Bitrate, QStringLiteral("cboMP3Bitrate"));
    r.g_lMP3Bitrate = number(cboMP3Bitrate);
    text(cboMP3Quality, QStringLiteral("cboMP3Quality"));
    r.g_lMP3Quality = number(cboMP3Quality);
    text(cboMP3Samplerate, QStringLiteral("cboMP3Samplerate"));
    r.g_lMP3Samplerate = number(cboMP3Samplerate);
    position(cboMP3Mode, QStringLiteral("cboMP3Mode"));
    r.g_lMP3Mode = cboMP3Mode.ListIndex();
    check(chkMP3ErrorProtect, QStringLiteral("chkMP3ErrorProtect"), r.g_bMP3ErrorProtect);
    check(chkMP3Original, QStringLiteral("chkMP3Original"), r.g_bMP3Original);
    check(chkMP3Copyright, QStringLiteral("chkMP3Copyright"), r.g_bMP3Copyright);
    check(chkMP3StrictISO, QStringLiteral("chkMP3StrictISO"), r.g_bMP3StrictISO);
    text(cboMP3VBRQuality, QStringLiteral("cboMP3VBRQuality"));
    // These three are copied by list index, not by number, e.g. "96" in the minimum-bitrate list
    // is index 9.
    r.g_lMP3VBRQuality = cboMP3VBRQuality.ListIndex();
    text(cboMP3MinBitrate, QStringLiteral("cboMP3MinBitrate"));
    r.g_lMP3MinBitrate = cboMP3MinBitrate.ListIndex();
    text(cboMP3MaxBitrate, QStringLiteral("cboMP3MaxBitrate"));
    r.g_lMP3MaxBitrate = cboMP3MaxBitrate.ListIndex();
    check(chkMP3VBRTag, QStringLiteral("chkMP3VBRTag"), r.g_bMP3VBRTag);
    check(chkMP3VBRForceMinBitrate, QStringLiteral("chkMP3VBRForceMinBitrate"), r.g_bMP3VBRForceMinBitrate);
    check(chkMP3ABR, QStringLiteral("chkMP3ABR"), r.g_bMP3ABR);
    text(cboMP3ABRBitrate, QStringLiteral("cboMP3ABRBitrate"));
    r.g_lMP3ABRBitrate = number(cboMP3ABRBitrate);
    // A missing caption falls back to Advanced...; any other stored caption, normally Simple...,
    // opens the advanced panel.
    step([&] {
        const QString caption = read(m_reg, QStringLiteral("lblMP3Advanced"));
        lblMP3Advanced.setCaption(caption.isEmpty() ? kAdvanced : caption);
        picMP3Advanced.setVisible(lblMP3Advanced.Caption() != kAdvanced);
    });

    m_reg.Subkey = QStringLiteral("Formats\\WMA");
    position(cboWMACodecs, QStringLiteral("cboWMACodecs"));
    r.g_lWMACodec = cboWMACodecs.ListIndex();
    position(cboWMAFormat, QStringLiteral("cboWMAFormat"));
    r.g_lWMAFormat = cboWMAFormat.ListIndex();

    m_reg.Subkey = QStringLiteral("Formats\\OGG");
    option(ptnQualityOGG, QStringLiteral("ptnQualityOGG"));
    // An empty value means 0 and a number sets the slider; text that toLong cannot convert keeps
    // the current value, which on a first run is 50 from Load.
    step([&] {
        const QString stored = read(m_reg, QStringLiteral("sldOGG"));
        if (stored.isEmpty()) sldOGG.setValue(0);
        else if (const auto n = vbconvert::toLong(stored)) sldOGG.setValue(*n);
    });
    r.g_lOGGQuality = sldOGG.Value();
    option(optOggBit, QStringLiteral("optOggBit"));
    r.g_bOGGBitrate = optOggBit.Value();
    text(cboOggBitNom, QStringLiteral("cboOggBitNom"));
    r.g_lOGGBitNom = number(cboOggBitNom);

    m_reg.Subkey = QStringLiteral("Formats\\APE");
    position(cboAPELevel, QStringLiteral("cboAPELevel"));
    r.g_lAPELevel = cboAPELevel.ListIndex();
    // Keeps the OGG value label in step with the slider just loaded.
    SliderScrolled();
}

void AudioFormatDialog::TabClick() {
    // Shows only the selected tab's page and sets the title and description from kTitles; a key
    // with no entry leaves every page hidden and the captions unchanged.
    HideAllFormatPages();
    const QString key = m_tabs.TabKey(m_tabs.SelectedTab());
    for (const PageTitle& t : kTitles) {
        if (key != QLatin1String(t.key)) continue;
        Page(key)->setVisible(true);
        lblTitle.setCaption(QString::fromUtf8(t.title));
        lblFormatDesc.setCaption(QString::fromUtf8(t.description));
    }
}

void AudioFormatDialog::SelectFormat(const QString& formatText) {
    // Selects the tab by the first three characters, e.g. "OGG ..." selects the OGG tab, then
    // shows that tab's page.
    m_tabs.SelectTab(formatText.left(3));
    TabClick();
}

void AudioFormatDialog::TagChosen() {
    // The chosen tag's formats arrive through the ACMFormatFound signal; the first is selected if
    // any came.
    cboFormats.Clear();
    cAudioConverter1.EnumACMFormats(cboTags.Text());
    if (cboFormats.ListCount() > 0) cboFormats.setListIndex(0);
}

void AudioFormatDialog::BestAccordToSourceClicked() {
    // Both ACM lists are emptied before either branch refills them.
    cboTags.Clear();
    cboFormats.Clear();
    if (chkBestAccordToSource.Value() == 1) {
        const QChar nul(0);
        const mdlCommDialog::FileRequest request{
            QStringLiteral("Open MP3 audio file"), QStringLiteral("MP3 Audio Files (*.mp3)") + nul + QStringLiteral("*.mp3") + nul + nul, {}};
        const mdlCommDialog::SelectedFiles chosen = mdlCommDialog::ShowOpen(window, request, vbTrue);
        // A canceled dialog, or no file name in sFiles[1], returns with both lists left empty;
        // otherwise the chosen file is sLastDirectory joined with sFiles[1].
        if (chosen.bCanceled || chosen.sFiles.size() < 2 || chosen.sFiles[1].isEmpty()) return;
        cAudioConverter1.OpenFile(chosen.sLastDirectory + u'/' + chosen.sFiles[1]);
        // Tags are listed for the chosen file's own sample rate, channels and bits per sample.
        cAudioConverter1.EnumACMTags(1, cAudioConverter1.SampleRate(), cAudioConverter1.Channels(),
                                     cAudioConverter1.BitsPerSample(), 0x100000);
    } else {
        cAudioConverter1.EnumACMTags(1, 44100, 2, 16, 0);
    }
    // With no tags, the selection is cleared to -1.
    cboTags.setListIndex(cboTags.ListCount() > 0 ? 0 : -1);
    if (cboFormats.ListCount() > 0) cboFormats.setListIndex(0);
}

void AudioFormatDialog::FillWmaCodecs() {
    cboWMACodecs.Clear();
    for (int32_t i = 0; i < cAudioConverter1.WMACodecCount(); ++i) {
        // Lets pending events run between codec names while the list fills.
        QCoreApplication::processEvents();
        cboWMACodecs.AddItem(cAudioConverter1.WMACodecName(i));
    }
    if (cboWMACodecs.ListCount() > 0) cboWMACodecs.setListIndex(0);
}

void AudioFormatDialog::FillWmaFormats() {
    cboWMAFormat.Clear();
    const int32_t codec = cboWMACodecs.ListIndex();
    // Lists the formats of the selected codec, then selects the first one if any.
    for (int32_t i = 0; i < cAudioConverter1.WMAFormatCount(codec); ++i)
        cboWMAFormat.AddItem(cAudioConverter1.WMAFormatName(codec, i));
    if (cboWMAFormat.ListCount() > 0) cboWMAFormat.setListIndex(0);
}

void AudioFormatDialog::ToggleMp3Advanced() {
    // Swaps the caption and the panel together; a caption that is neither text leaves both alone.
    if (lblMP3Advanced.Caption() == kAdvanced) {
        picMP3Advanced.setVisible(true);
        lblMP3Advanced.setCaption(kSimple);
    } else if (lblMP3Advanced.Caption() == kSimple) {
        picMP3Advanced.setVisible(false);
        lblMP3Advanced.setCaption(kAdvanced);
    }
}

void AudioFormatDialog::SliderScrolled() { lblSensitivityVal.setCaption(QString::number(sldOGG.Value())); }

bool AudioFormatDialog::OK() {
    // The options dialog's target list is indexed one below the tab number, e.g. the second tab
    // selects item 1.
    if (OptionsDialog* options = settingsWindows().Options()) options->cboTargetFormat.setListIndex(m_tabs.SelectedTab() - 1);

    Writer w;
    // Mirrors GetOptions under the same subkeys: text lists store their text, position lists their
    // index, and check boxes and options go through checkText and optionText.
    const auto text = [&](const ComboBox& list, const char* name) { w.write(m_reg, QLatin1String(name), list.Text()); };
    const auto position = [&](const ComboBox& list, const char* name) {
        w.write(m_reg, QLatin1String(name), QString::number(list.ListIndex()));
    };
    const auto check = [&](const CheckBox& box, const char* name) { w.write(m_reg, QLatin1String(name), checkText(box)); };

    m_reg.Subkey = QStringLiteral("Formats\\WAV");
    text(cboSamplesWAV, "cboSamplesWAV");
    text(cboBitrateWAV, "cboBitrateWAV");
    position(cboChannelsWAV, "cboChannelsWAV");
    m_reg.Subkey = QStringLiteral("Formats\\ACM");
    text(cboTags, "cboTags");
    text(cboFormats, "cboFormats");
    m_reg.Subkey = QStringLiteral("Formats\\MP3");
    text(cboMP3Bitrate, "cboMP3Bitrate");
    text(cboMP3Quality, "cboMP3Quality");
    text(cboMP3Samplerate, "cboMP3Samplerate");
    position(cboMP3Mode, "cboMP3Mode");
    check(chkMP3ErrorProtect, "chkMP3ErrorProtect");
    check(chkMP3Original, "chkMP3Original");
    check(chkMP3Copyright, "chkMP3Copyright");
    check(chkMP3StrictISO, "chkMP3StrictISO");
    text(cboMP3VBRQuality, "cboMP3VBRQuality");
    text(cboMP3MinBitrate, "cboMP3MinBitrate");
    text(cboMP3MaxBitrate, "cboMP3MaxBitrate");
    check(chkMP3VBRTag, "chkMP3VBRTag");
    check(chkMP3VBRForceMinBitrate, "chkMP3VBRForceMinBitrate");
    check(chkMP3ABR, "chkMP3ABR");
    text(cboMP3ABRBitrate, "cboMP3ABRBitrate");
    w.write(m_reg, QStringLiteral("lblMP3Advanced"), lblMP3Advanced.Caption());
    m_reg.Subkey = QStringLiteral("Formats\\WMA");
    position(cboWMACodecs, "cboWMACodecs");
    position(cboWMAFormat, "cboWMAFormat");
    m_reg.Subkey = QStringLiteral("Formats\\OGG");
    w.write(m_reg, QStringLiteral("ptnQualityOGG"), optionText(ptnQualityOGG));
    w.write(m_reg, QStringLiteral("sldOGG"), QString::number(sldOGG.Value()));
    w.write(m_reg, QStringLiteral("optOggBit"), optionText(optOggBit));
    text(cboOggBitNom, "cboOggBitNom");
    m_reg.Subkey = QStringLiteral("Formats\\APE");
    position(cboAPELevel, "cboAPELevel");

    // If report returns false, nothing is reloaded and Saved is left as it was.
    if (!w.report()) return false;
    // Rereading refreshes TargetAudioFormat from the values just written.
    GetOptions();
    Saved = true;
    return true;
}

bool AudioFormatDialog::Unload() {
    // Until g_bAppExiting is set this returns false and keeps the converter; on exit it
    // deinitializes the converter and returns true.
    if (!g_bAppExiting) return false;
    cAudioConverter1.DeInit();
    return true;
}
