// The mastering layer's start and end, what an image recorder answers about itself, and the
// names an image carries, read back from a written image by xorriso.
#include "platform/mastering/DataWriter.h"
#include "platform/mastering/FileSystemImage.h"
#include "platform/mastering/Recorder.h"

#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <clocale>
#include <memory>

namespace m = platform::mastering;

namespace {

class Mastering : public ::testing::Test {
protected:
    void SetUp() override {
        std::setlocale(LC_ALL, "C.UTF-8");
        ASSERT_EQ(m::initialize(), m::kOk);
    }
    void TearDown() override { m::shutdown(); }

    std::string imagePath(const QString& name) const {
        return QFile::encodeName(qvtest::scratchDir() + u'/' + name).toStdString();
    }
};

// Started and ended twice, nested and in turn: the libraries live until the last shutdown,
// a stray shutdown does nothing, and they start again afterwards.
TEST(MasteringStart, CountedStartsAndEnds) {
    ASSERT_FALSE(m::isInitialized());
    m::shutdown();
    EXPECT_FALSE(m::isInitialized());
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(m::initialize(), m::kOk) << round;
        ASSERT_EQ(m::initialize(), m::kOk) << round;
        m::shutdown();
        ASSERT_TRUE(m::isInitialized()) << round;
        {
            // Still usable after the inner shutdown.
            m::Recorder recorder;
            const std::string path = QFile::encodeName(qvtest::scratchDir() + QStringLiteral("/start.iso")).toStdString();
            EXPECT_EQ(recorder.initialize("stdio:" + path), m::kOk) << round;
        }
        m::shutdown();
        EXPECT_FALSE(m::isInitialized()) << round;
        m::shutdown();
        EXPECT_FALSE(m::isInitialized()) << round;
    }
}

// An image recorder has no maker, no speeds and no tray; it is ready while its folder exists.
TEST_F(Mastering, ImageRecorderAnswers) {
    const QString folder = qvtest::scratchDir() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(folder));
    m::Recorder recorder;
    ASSERT_EQ(recorder.initialize("stdio:" + QFile::encodeName(folder + QStringLiteral("/disc.iso")).toStdString()), m::kOk);

    std::string vendor = "x", model = "x";
    EXPECT_EQ(recorder.vendor(vendor), m::kOk);
    EXPECT_EQ(recorder.model(model), m::kOk);
    EXPECT_EQ(vendor, "");
    EXPECT_EQ(model, "");
    std::vector<int32_t> speeds{1};
    EXPECT_EQ(recorder.writeSpeeds(speeds), m::kOk);
    EXPECT_TRUE(speeds.empty());
    EXPECT_EQ(recorder.ejectMedia(), m::kNoTray);
    EXPECT_EQ(recorder.loadMedia(), m::kNoTray);
    EXPECT_TRUE(recorder.isInitialized());
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/disc.iso")));

    bool present = false;
    EXPECT_EQ(recorder.mediumPresent(present), m::kOk);
    EXPECT_TRUE(present);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_EQ(recorder.mediumPresent(present), m::kOk);
    EXPECT_FALSE(present);

    // A recorder not taken answers nothing.
    m::Recorder none;
    for (auto call : {&m::Recorder::vendor, &m::Recorder::model}) {
        std::string text;
        EXPECT_EQ((none.*call)(text), m::kNoRecorder);
    }
    EXPECT_EQ(none.writeSpeeds(speeds), m::kNoRecorder);
    EXPECT_EQ(none.mediumPresent(present), m::kNoRecorder);
    EXPECT_EQ(none.ejectMedia(), m::kNoRecorder);
    EXPECT_EQ(none.loadMedia(), m::kNoRecorder);
}

// The application and publisher ids reach the written disc, and ids longer than their field
// are refused.
TEST_F(Mastering, ApplicationAndPublisherIdsOnTheDisc) {
    const QString source = qvtest::scratchDir() + QStringLiteral("/source");
    ASSERT_TRUE(QDir().mkpath(source));
    ASSERT_TRUE(qvtest::writeFile(source + QStringLiteral("/a.txt"), "content"));

    m::FileSystemImage image;
    ASSERT_EQ(image.root().addTree(QFile::encodeName(source).toStdString(), false), m::kOk);
    ASSERT_EQ(image.setVolumeName("Disc"), m::kOk);
    EXPECT_EQ(image.setApplicationId(std::string(129, 'a')), m::kInvalidArg);
    EXPECT_EQ(image.setPublisherId(std::string(129, 'p')), m::kInvalidArg);
    const std::string application = "Quillvox Audio Tool";
    const std::string publisher = "Quillvox Caf\xC3\xA9";
    ASSERT_EQ(image.setApplicationId(application), m::kOk);
    ASSERT_EQ(image.setPublisherId(publisher), m::kOk);
    std::unique_ptr<m::ImageStream> stream;
    ASSERT_EQ(image.createResultImage(stream), m::kOk);

    const std::string path = imagePath(QStringLiteral("ids.iso"));
    auto recorder = std::make_shared<m::Recorder>();
    ASSERT_EQ(recorder->initialize("stdio:" + path), m::kOk);
    m::DataWriter writer;
    ASSERT_EQ(writer.setRecorder(recorder), m::kOk);
    ASSERT_EQ(writer.setWriteSpeed(m::DataWriter::kHighestSpeed), m::kOk);
    EXPECT_EQ(writer.setWriteSpeed(-1), m::kInvalidArg);
    ASSERT_EQ(writer.write(stream.get()), m::kOk);
    stream.reset();
    ASSERT_EQ(writer.setRecorder(nullptr), m::kOk);
    recorder.reset();

    const qvtest::RunResult info =
        qvtest::run(QStringLiteral("xorriso"), {"-indev", QString::fromStdString(path), "-pvd_info"});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    const QString text = QString::fromUtf8(info.out + info.err);
    // ISO 9660 keeps these fields to upper-case letters, digits and "_".
    EXPECT_TRUE(text.contains(QStringLiteral("App Id       : QUILLVOX AUDIO TOOL\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Publisher Id : QUILLVOX CAF_\n"))) << text.toStdString();
}

// A file cut short while it is being read fails the stream it feeds, a file-system image or an
// image written as it is, with the file named, where its missing bytes would have been zeros.
// The image is made only as fast as its stream is read, so reading a part of it first puts the
// reader inside the file.
TEST_F(Mastering, AFileCutWhileItIsReadFailsItsStream) {
    constexpr qint64 kSize = 48 * 1024 * 1024;
    const QString victim = qvtest::scratchDir() + QStringLiteral("/victim.bin");
    for (const bool inImage : {true, false}) {
        SCOPED_TRACE(inImage ? "file in an image" : "image file");
        {
            QFile f(victim);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_TRUE(f.resize(kSize));
        }
        std::unique_ptr<m::FileStream> file;
        ASSERT_EQ(m::FileStream::open(QFile::encodeName(victim).toStdString(), file), m::kOk);
        m::FileSystemImage image;
        std::unique_ptr<m::ImageStream> result;
        m::ImageStream* stream = file.get();
        if (inImage) {
            ASSERT_EQ(image.root().addFile("victim.bin", *file), m::kOk);
            ASSERT_EQ(image.createResultImage(result), m::kOk);
            stream = result.get();
        }
        std::vector<uint8_t> buffer(1024 * 1024);
        size_t got = 0;
        for (int i = 0; i < 16; ++i) ASSERT_EQ(stream->read(buffer.data(), buffer.size(), got), m::kOk);
        ASSERT_TRUE(QFile::resize(victim, kSize / 5));
        m::Status status = m::kOk;
        do status = stream->read(buffer.data(), buffer.size(), got);
        while (m::succeeded(status) && got > 0);
        EXPECT_EQ(status, m::kSourceChanged);
        EXPECT_EQ(stream->failedSource(), QFile::encodeName(victim).toStdString());
    }
}

}  // namespace
