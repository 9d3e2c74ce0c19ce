// The Audio Format dialog's logic over plain models, with its real conversion control listing
// the ACM and WMA codecs.
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/core/mdlSupportedDestination.h"
#include "main/settings/AudioFormatDialog.h"
#include "main/settings/OptionsDialog.h"
#include "main/settings/SettingsWindows.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ScriptedFileDialogs.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

namespace reg = platform::registry;
using namespace platform::ui;

namespace {

// The registry path under the local machine hive that the dialog's settings live under; each
// format keeps its values in a subkey of Formats named after it, such as Formats\MP3.
const QString kKey = QStringLiteral("SOFTWARE\\Brisklane\\Quillvox");

// Reads one stored value back as text, so the tests can compare plain strings. A missing value
// gives "<absent>" and a value stored without data gives "<no data>", which keeps both cases apart
// from an empty string.
QString stored(const QString& subkey, const QString& name) {
    const auto v = reg::queryValue(reg::Hive::LocalMachine, kKey + QStringLiteral("\\Formats\\") + subkey, name);
    if (!v) return QStringLiteral("<absent>");
    return v->noData ? QStringLiteral("<no data>") : v->text;
}

// A failed write ends only this helper: ASSERT_TRUE returns from a void function and marks the
// test failed, but the calling test body goes on.
void store(const QString& subkey, const QString& name, const QString& value) {
    ASSERT_TRUE(reg::setValue(reg::Hive::LocalMachine, kKey + QStringLiteral("\\Formats\\") + subkey, name,
                              reg::Value::string(value)));
}

// The Options dialog as the settings windows hand it out.
class OptionsOnly : public SettingsWindows {
public:
    // Registers itself as the settings windows on construction and clears that on destruction. The
    // dialog's OK can reach the Options dialog only while this object lives.
    explicit OptionsOnly(OptionsDialog* d) : m_d(d) { setSettingsWindows(this); }
    ~OptionsOnly() override { setSettingsWindows(nullptr); }
    OptionsDialog* Options() override { return m_d; }

private:
    // Not owned: the test keeps the Options dialog on its own stack, declared before this object.
    OptionsDialog* m_d;
};

class AudioFormatDialogTest : public testing::Test {
protected:
    // Before each test, the edition's profile and the destination formats are loaded, the global
    // format record is reset to its default-built state and the install's settings file is
    // imported again.
    void SetUp() override {
        mdlModes::LoadEditionProfile(mdlModes::ThisEdition());
        mdlSupportedDestination::InitDestinationFormats();
        TargetAudioFormat = tTargetAudioFormat{};
        g_bAppExiting = false;
        reg::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
    }
    controls::gui::TabModel tabs;
    controls::gui::RangeModel slider{0, 10, true};
};

}  // namespace

TEST_F(AudioFormatDialogTest, AFirstOkOnAnEmptyStoreWritesEveryFormat) {
    AudioFormatDialog d(tabs, slider);
    d.Load();
    // This edition's tabs only; the record holds the defaults.
    EXPECT_EQ(tabs.TabCount(), 3);
    // Tab keys count from 1: with three tabs, the third and last is WMA.
    EXPECT_EQ(tabs.TabKey(3), QStringLiteral("WMA"));
    const tTargetAudioFormat& r = TargetAudioFormat;
    EXPECT_EQ(r.g_lBitrateWAV, 16);
    EXPECT_EQ(r.g_lSamplesWAV, 44100);
    EXPECT_EQ(r.g_lChannelsWAV, 0);
    EXPECT_EQ(r.g_sACMTag, QStringLiteral("PCM"));
    EXPECT_FALSE(r.g_sACMFormat.isEmpty());
    EXPECT_EQ(r.g_lMP3Bitrate, 128);
    EXPECT_EQ(r.g_lMP3Quality, 5);
    EXPECT_EQ(r.g_lMP3Samplerate, 44100);
    EXPECT_EQ(r.g_lMP3VBRQuality, 5);
    // The minimum and maximum bitrates are kept as list positions, not kbit/s. After OK they are
    // stored as the entries' texts, so 9 is written as "96" and 11 as "128". The plain bitrate, by
    // contrast, holds 128 and is stored as "128".
    EXPECT_EQ(r.g_lMP3MinBitrate, 9);
    EXPECT_EQ(r.g_lMP3MaxBitrate, 11);
    EXPECT_EQ(r.g_lMP3ABRBitrate, 96);
    for (bool flag : {r.g_bMP3ABR, r.g_bMP3Copyright, r.g_bMP3ErrorProtect, r.g_bMP3Original, r.g_bMP3StrictISO,
                      r.g_bMP3VBRForceMinBitrate, r.g_bMP3VBRTag, r.g_bOGGBitrate})
        EXPECT_FALSE(flag);
    EXPECT_EQ(r.g_lOGGQuality, 0);
    EXPECT_EQ(r.g_lOGGBitNom, 32);
    EXPECT_EQ(r.g_lAPELevel, 0);
    EXPECT_EQ(d.lblSensitivityVal.Caption(), QStringLiteral("0"));
    EXPECT_FALSE(d.picMP3Advanced.Visible());

    // Records message boxes instead of showing them; an empty record afterwards means OK raised
    // none.
    ScriptedMsgBox boxes;
    ASSERT_TRUE(d.OK());
    EXPECT_TRUE(boxes.requests().isEmpty());
    // The name lists are compared whole, in the order valueNames returns them, so no extra value
    // may be written. Some texts keep a trailing space, as in "5 ", just as the combo entry reads.
    const struct {
        const char* subkey;
        QStringList names;
        QStringList values;
    } expected[] = {
        {"WAV", {"cboSamplesWAV", "cboBitrateWAV", "cboChannelsWAV"}, {"44100", "16", "0"}},
        {"ACM", {"cboTags", "cboFormats"}, {"PCM", r.g_sACMFormat}},
        {"MP3",
         {"cboMP3Bitrate", "cboMP3Quality", "cboMP3Samplerate", "cboMP3Mode", "chkMP3ErrorProtect", "chkMP3Original",
          "chkMP3Copyright", "chkMP3StrictISO", "cboMP3VBRQuality", "cboMP3MinBitrate", "cboMP3MaxBitrate",
          "chkMP3VBRTag", "chkMP3VBRForceMinBitrate", "chkMP3ABR", "cboMP3ABRBitrate", "lblMP3Advanced"},
         {"128", "5 ", "44100", "0", "0", "0", "0", "0", "5 ", "96", "128", "0", "0", "0", "96", "Advanced..."}},
        {"WMA", {"cboWMACodecs", "cboWMAFormat"}, {"0", "0"}},
        {"OGG", {"ptnQualityOGG", "sldOGG", "optOggBit", "cboOggBitNom"}, {"False", "0", "False", "32"}},
        {"APE", {"cboAPELevel"}, {"0"}},
    };
    for (const auto& e : expected) {
        const QString subkey = QLatin1String(e.subkey);
        EXPECT_EQ(reg::valueNames(reg::Hive::LocalMachine, kKey + QStringLiteral("\\Formats\\") + subkey), e.names)
            << e.subkey;
        for (int i = 0; i < e.names.size(); ++i)
            EXPECT_EQ(stored(subkey, e.names[i]), e.values[i]) << e.subkey << ' ' << e.names[i].toStdString();
    }
}

// Stored texts map back onto list positions. "8 " is the first minimum entry (0) and "320" is
// entry 18. "8" matches no bitrate entry, so 128 stays. WMA format 999 is out of range and falls
// to 0. An unknown ACM tag leaves PCM.
TEST_F(AudioFormatDialogTest, StoredValuesBecomeFields) {
    store(QStringLiteral("MP3"), QStringLiteral("cboMP3MinBitrate"), QStringLiteral("8 "));
    store(QStringLiteral("MP3"), QStringLiteral("cboMP3MaxBitrate"), QStringLiteral("320"));
    store(QStringLiteral("MP3"), QStringLiteral("cboMP3Bitrate"), QStringLiteral("8"));  // no such entry: the default stays
    store(QStringLiteral("MP3"), QStringLiteral("lblMP3Advanced"), QStringLiteral("Simple..."));
    store(QStringLiteral("WAV"), QStringLiteral("cboChannelsWAV"), QStringLiteral("1"));
    store(QStringLiteral("WMA"), QStringLiteral("cboWMACodecs"), QStringLiteral("1"));
    store(QStringLiteral("WMA"), QStringLiteral("cboWMAFormat"), QStringLiteral("999"));
    store(QStringLiteral("OGG"), QStringLiteral("optOggBit"), QStringLiteral("True"));
    store(QStringLiteral("OGG"), QStringLiteral("sldOGG"), QStringLiteral("70"));
    store(QStringLiteral("ACM"), QStringLiteral("cboTags"), QStringLiteral("No Such Codec"));
    AudioFormatDialog d(tabs, slider);
    d.Load();
    const tTargetAudioFormat& r = TargetAudioFormat;
    EXPECT_EQ(r.g_lMP3MinBitrate, 0);
    EXPECT_EQ(r.g_lMP3MaxBitrate, 18);
    EXPECT_EQ(r.g_lMP3Bitrate, 128);
    EXPECT_EQ(r.g_lChannelsWAV, 1);
    EXPECT_EQ(r.g_lWMACodec, 1);
    EXPECT_EQ(r.g_lWMAFormat, 0);
    EXPECT_EQ(d.cboWMAFormat.ListIndex(), 0);
    // The shown format text is the converter's own name for codec 1, format 0, so both the index
    // and the text follow the clamp.
    EXPECT_EQ(d.cboWMAFormat.Text(), d.cAudioConverter1.WMAFormatName(1, 0));
    EXPECT_TRUE(r.g_bOGGBitrate);
    // "True" for optOggBit turns on bitrate mode, so the quality option reads off, while the
    // slider still takes the stored 70.
    EXPECT_FALSE(d.ptnQualityOGG.Value());
    EXPECT_EQ(r.g_lOGGQuality, 70);
    EXPECT_EQ(d.lblSensitivityVal.Caption(), QStringLiteral("70"));
    EXPECT_EQ(r.g_sACMTag, QStringLiteral("PCM"));
    EXPECT_TRUE(d.picMP3Advanced.Visible());
    EXPECT_EQ(d.lblMP3Advanced.Caption(), QStringLiteral("Simple..."));
    // Toggling hides the advanced panel and swaps the caption back, so the caption always names
    // the state that the next click brings.
    d.ToggleMp3Advanced();
    EXPECT_FALSE(d.picMP3Advanced.Visible());
    EXPECT_EQ(d.lblMP3Advanced.Caption(), QStringLiteral("Advanced..."));
}

TEST_F(AudioFormatDialogTest, OkOnTheWmaTabSelectsItsEntryInTheOptionsList) {
    controls::gui::TreeModel tree;
    MainWindowLook look;
    OptionsDialog options(tree, look);
    options.Load();
    OptionsOnly windows(&options);
    AudioFormatDialog d(tabs, slider);
    d.Load();
    // SelectFormat takes the full list text. The title keeps the part up to the dash, as in "WMA
    // -", and the description keeps the text between the dash and the parenthesis.
    d.SelectFormat(QStringLiteral("WMA - Windows Media Audio files (*.wma)"));
    EXPECT_TRUE(d.froToWMA.Visible());
    EXPECT_FALSE(d.froToWAV.Visible());
    EXPECT_EQ(d.lblTitle.Caption(), QStringLiteral("WMA -"));
    ASSERT_TRUE(d.OK());
    // OK on the WMA page selects the matching entry of the Options dialog's target list, the third
    // one (index 2), and the text is equal too.
    EXPECT_EQ(options.cboTargetFormat.ListIndex(), 2);
    EXPECT_EQ(options.cboTargetFormat.Text(), QStringLiteral("WMA - Windows Media Audio files (*.wma)"));
    d.SelectFormat(QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)"));
    EXPECT_EQ(d.lblTitle.Caption(), QStringLiteral("MP3 -"));
    EXPECT_EQ(d.lblFormatDesc.Caption(), QStringLiteral("MPEG-1 Audio Layer 3"));
}

// Ticking the box asks for a source MP3 through a file dialog. Cancelled, it leaves both ACM lists
// empty, so OK stores both values without data and empties the record's ACM texts.
TEST_F(AudioFormatDialogTest, CancelledRecommendedCodecsStoreEmptyAcmTexts) {
    AudioFormatDialog d(tabs, slider);
    d.Load();
    ScriptedFileDialogs dialogs;
    dialogs.cancel();
    d.chkBestAccordToSource.userClicked();
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].title, QStringLiteral("Open MP3 audio file"));
    EXPECT_EQ(d.cboTags.ListCount(), 0);
    EXPECT_EQ(d.cboFormats.ListCount(), 0);
    ASSERT_TRUE(d.OK());
    EXPECT_EQ(stored(QStringLiteral("ACM"), QStringLiteral("cboTags")), QStringLiteral("<no data>"));
    EXPECT_EQ(stored(QStringLiteral("ACM"), QStringLiteral("cboFormats")), QStringLiteral("<no data>"));
    EXPECT_EQ(TargetAudioFormat.g_sACMTag, QString());
    EXPECT_EQ(TargetAudioFormat.g_sACMFormat, QString());
    // Unchecking lists every tag again and takes the first in sorted order.
    d.chkBestAccordToSource.userClicked();
    ASSERT_GT(d.cboTags.ListCount(), 1);
    EXPECT_EQ(d.cboTags.ListIndex(), 0);
    QStringList sorted = d.cboTags.List();
    // The expected order is case-insensitive, so "aac" would sort before "MP3".
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(d.cboTags.List(), sorted);
    EXPECT_EQ(d.cboFormats.ListIndex(), 0);
}

// With the APE key gone, writing cboAPELevel fails. OK returns false and shows one box naming the
// failed path. The controls keep the edits, and the record still holds 128 rather than the picked
// "8 ", so the record is not filled from a write that failed.
TEST_F(AudioFormatDialogTest, AFailedWriteKeepsTheDialogOpenWithTheEdits) {
    AudioFormatDialog d(tabs, slider);
    d.Load();
    ASSERT_TRUE(reg::deleteKey(reg::Hive::LocalMachine, kKey + QStringLiteral("\\Formats\\APE")));
    d.cboAPELevel.userSelected(3);
    d.cboMP3Bitrate.userSelected(0);
    ScriptedMsgBox boxes;
    EXPECT_FALSE(d.OK());
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.requests()[0].prompt.contains(QStringLiteral("Formats\\APE\\cboAPELevel")));
    EXPECT_EQ(d.cboAPELevel.ListIndex(), 3);
    EXPECT_EQ(d.cboMP3Bitrate.Text(), QStringLiteral("8 "));
    EXPECT_EQ(TargetAudioFormat.g_lMP3Bitrate, 128);
}
