// The wave file writer and the process's umask.
#include "tests/common/QvTest.h"

#include "platform/audio/WaveWriter.h"

#include <gtest/gtest.h>

#include <QDir>

#include <atomic>
#include <cstdint>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<int> g_umaskCalls{0};

mode_t setUmask(mode_t mask) { return static_cast<mode_t>(::syscall(SYS_umask, mask)); }

}  // namespace

// Counts the calls that this program makes, and still does what they ask.
extern "C" mode_t umask(mode_t mask) {
    ++g_umaskCalls;
    return setUmask(mask);
}

// While a file is written, other threads of the program create files of their own: the
// umask must stay as it is throughout, and the wave file gets the mode it gives.
TEST(WaveWriter, FileTakesTheUmaskWithoutChangingIt) {
    const mode_t before = setUmask(027);
    g_umaskCalls = 0;
    const QString file = QDir(qvtest::scratchDir()).filePath(QStringLiteral("out.wav"));
    platform::audio::WaveWriter writer;
    ASSERT_TRUE(writer.open(file, platform::audio::PcmFormat::integer(8000, 1, 16))) << writer.errorString().toStdString();
    const int16_t samples[8] = {0, 1000, 2000, 1000, 0, -1000, -2000, -1000};
    ASSERT_TRUE(writer.write(samples, sizeof samples));
    ASSERT_TRUE(writer.commit()) << writer.errorString().toStdString();
    EXPECT_EQ(g_umaskCalls, 0);
    setUmask(before);

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(st.st_size, 44 + static_cast<off_t>(sizeof samples));
    EXPECT_EQ(QDir(qvtest::scratchDir()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.wav")});
}
