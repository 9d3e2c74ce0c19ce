// The program's host of the speech control: typed calls and signals over the real library.
#include "main/speech_tools/SayoraHost.h"
#include "platform/Error.h"
#include "platform/com/Registration.h"
#include "speech_control/SayoraInterface.h"
#include "tests/common/QvTest.h"
#include "tests/main/speech_tools/BrokenRegistration.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>

namespace {

// Each test first registers the built speech control, then creates it through the host, stopping
// at the first failure with its error text.
class SayoraHostTest : public testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(platform::com::succeeded(
            platform::com::registerServer(QStringLiteral(QV_BINARY_DIR "/speech_control/Sayora.ocx"), false, &error)))
            << error.toStdString();
        ASSERT_TRUE(sayora.Create(&error)) << error.toStdString();
    }
    SayoraHost sayora;
};

}  // namespace

// With no registration, Create fails with a reason, and any call made anyway throws StepError.
TEST(SayoraHostAlone, WithoutTheRegistrationCreateSaysWhy) {
    SayoraHost sayora;
    QString error;
    EXPECT_FALSE(sayora.Create(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(sayora.IsCreated());
    EXPECT_THROW(sayora.GetVoicesX(), platform::StepError);
}

// A broken registration is named for what it is, an unreadable registration file among them.
TEST(SayoraHostAlone, CreateNamesWhatIsWrongWithTheRegistration) {
    // Each broken registration is made in turn, and every expected word must appear in the error
    // Create returns.
    for (const auto& broken : speechtest::brokenRegistrations()) {
        SCOPED_TRACE(broken.name);
        QString error;
        ASSERT_TRUE(broken.make(&error)) << error.toStdString();
        SayoraHost sayora;
        EXPECT_FALSE(sayora.Create(&error));
        EXPECT_FALSE(sayora.IsCreated());
        for (const QString& words : broken.reason) EXPECT_TRUE(error.contains(words)) << error.toStdString();
    }
}

// Before Init, Speak returns 91 and emits Error once with that number and a "Speak Error:" text.
TEST_F(SayoraHostTest, TypedCallsListsAndEvents) {
    QSignalSpy errors(&sayora, &SayoraHost::Error);
    QSignalSpy formats(&sayora, &SayoraHost::Formats);
    // Before Init the trapped members give their error number and raise Error.
    EXPECT_EQ(sayora.Speak(QStringLiteral("Hello")), 91);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0][0].toInt(), 91);
    EXPECT_TRUE(errors[0][1].toString().startsWith(QStringLiteral("Speak Error:")));

    ASSERT_EQ(sayora.Init(), 0);
    const int voices = sayora.GetVoicesX();
    ASSERT_GT(voices, 0);
    EXPECT_EQ(sayora.GetVoices().size(), voices);
    // GetVoiceXVal is 1-based: index 1 gives the first entry of GetVoices.
    EXPECT_EQ(sayora.GetVoiceXVal(1), sayora.GetVoices().first());
    EXPECT_EQ(sayora.GetOutputsX(), sayora.GetOutputs().size());
    // A member without a trap of its own raises to its host.
    try {
        // One past the last voice has no trap of its own, so it throws RaisedError with a non-zero
        // number.
        sayora.GetVoiceXVal(voices + 1);
        ADD_FAILURE() << "no error raised";
    } catch (const platform::RaisedError& e) {
        EXPECT_NE(e.number(), 0);
    }
    // A rate of 11 throws, while -3 is accepted and read back unchanged.
    EXPECT_THROW(sayora.setVoice_Rate(11), platform::RaisedError);
    sayora.setVoice_Rate(-3);
    EXPECT_EQ(sayora.Voice_Rate(), -3);
    sayora.setVoice_Volume(40);
    EXPECT_EQ(sayora.Voice_Volume(), 40);
    EXPECT_FALSE(sayora.IsTTSSpeaking());
    EXPECT_FALSE(sayora.IsTTSPause());

    // GetFormats returns 0 and emits Formats once per format, 36 times, each with a name and a
    // number; no new Error is emitted.
    EXPECT_EQ(sayora.GetFormats(), 0);
    ASSERT_EQ(formats.size(), 36);
    EXPECT_EQ(formats[0], (QVariantList{QStringLiteral("SAFT8kHz8BitMono"), 4}));
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(SayoraHostTest, SpeakingIntoAWaveFileRaisesStartWordsAndDone) {
    QSignalSpy start(&sayora, &SayoraHost::Start);
    QSignalSpy words(&sayora, &SayoraHost::Word);
    QSignalSpy done(&sayora, &SayoraHost::Done);
    ASSERT_EQ(sayora.Init(), 0);
    sayora.setVoice_Format(Sayora::F_16kHz16BitMono);
    sayora.setVoice_Flags(11);
    const QString text = QStringLiteral("Two words.");
    const QString file = QDir(qvtest::scratchDir()).filePath(QStringLiteral("tts.wav"));
    ASSERT_EQ(sayora.SpeakToWaveFile(text, file), 0);
    // Done may already have fired during the call, so the count is checked before waiting up to
    // ten seconds.
    ASSERT_TRUE(done.size() == 1 || done.wait(10000));
    EXPECT_EQ(start.size(), 1);
    ASSERT_GE(words.size(), 2);
    // The first Word carries (0, 3), the offset and length of "Two" in the text.
    EXPECT_EQ(words[0], (QVariantList{0, 3}));  // "Two"
    EXPECT_EQ(qvtest::readFile(file).left(4), "RIFF");
    EXPECT_EQ(sayora.DeInit(), 0);
    // After DeInit, Release leaves the host not created.
    sayora.Release();
    EXPECT_FALSE(sayora.IsCreated());
}
