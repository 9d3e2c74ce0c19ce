// Speaking aloud through SDL's disk driver, which plays into a file in real time.
#include "tests/common/QvTest.h"
#include "tests/speech_control/SayoraHost.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QtEndian>

using namespace sayoratest;
namespace M = Sayora::Member;
namespace E = Sayora::Event;

TEST(SayoraDisk, SpeechLandsAsSamplesInTheDevice) {
    const QString played = QDir(qvtest::scratchDir()).filePath(QStringLiteral("device.raw"));
    // The audio system starts inside the control, on first use: after this.
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(played));
    Host host;
    QString error;
    ASSERT_TRUE(host.create(&error)) << error.toStdString();
    ASSERT_EQ(host.call(M::Init).longValue(), 0);
    ASSERT_EQ(host.call(M::GetOutputsX).longValue(), 1);
    host.put(M::Voice_Output, 0);
    host.put(M::Voice_Format, 18);  // 16 kHz 16-bit mono
    host.put(M::Voice_Flags, 11);
    ASSERT_EQ(host.call(M::Speak, {Variant(QStringLiteral("<speak>Hello from the disk.</speak>"))}).longValue(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.count(E::Done) == 1; }, 10000));
    EXPECT_EQ(host.count(E::Start), 1);
    EXPECT_GE(host.count(E::Word), 3);  // the engine runs "the" into the next word
    EXPECT_EQ(host.count(E::Error), 0);

    QFile f(played);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pcm = f.readAll();
    const auto* samples = reinterpret_cast<const qint16*>(pcm.constData());
    const qsizetype n = pcm.size() / 2;
    qsizetype loud = 0;
    for (qsizetype i = 0; i < n; ++i)
        if (std::abs(qFromLittleEndian(samples[i])) > 2000) ++loud;
    // About a second and a half of speech at 16 kHz, a good part of it well above silence.
    EXPECT_GT(n, 16000);
    EXPECT_GT(loud, 1600);
}
