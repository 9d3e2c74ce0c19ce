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

// Bytes copied from another file land between what was written before and after them, in
// order, and a source shorter than asked fails and leaves no file.
TEST(WaveWriter, BytesCopiedFromAFileKeepTheirPlace) {
    const QDir dir(qvtest::scratchDir());
    QByteArray source(3 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < source.size(); ++i) source[i] = char((i * 7 + i / 251) & 0xFF);
    const QString sourcePath = dir.filePath(QStringLiteral("source.raw"));
    ASSERT_TRUE(qvtest::writeFile(sourcePath, source));
    QFile in(sourcePath);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));

    const QString out = dir.filePath(QStringLiteral("out.wav"));
    platform::audio::WaveWriter w;
    ASSERT_TRUE(w.open(out, platform::audio::PcmFormat::integer(44100, 2, 16)));
    ASSERT_TRUE(w.write("abcd", 4));
    ASSERT_TRUE(w.writeFromFile(in.handle(), 1000, size_t(source.size() - 2000)));
    ASSERT_TRUE(w.write("wxyz", 4));
    ASSERT_TRUE(w.commit());
    const QByteArray file = qvtest::readFile(out);
    ASSERT_EQ(file.size(), 44 + 8 + source.size() - 2000);
    EXPECT_EQ(file.mid(44), "abcd" + source.mid(1000, source.size() - 2000) + "wxyz");
    EXPECT_EQ(in.pos(), 0) << "the source's own position moved";

    platform::audio::WaveWriter shortSource;
    const QString failed = dir.filePath(QStringLiteral("short.wav"));
    ASSERT_TRUE(shortSource.open(failed, platform::audio::PcmFormat::integer(44100, 2, 16)));
    EXPECT_FALSE(shortSource.writeFromFile(in.handle(), source.size() - 100, 200));
    EXPECT_FALSE(shortSource.errorString().isEmpty());
    EXPECT_FALSE(QFile::exists(failed));
}
