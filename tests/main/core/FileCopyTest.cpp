/*
 * Checks FileCopyClass, which copies one file in chunks of CacheSize bytes and reports the outcome
 * through Sucessfull, PercentREady, SecondsTaken and ErrorText. PercentWatcher posts a user event
 * to itself again each time it handles one, so it records the current percentage whenever the copy
 * lets the event loop run, which shows how progress moves from chunk to chunk. The other tests
 * cover tiny, empty and default-chunk copies, sources that are refused, failures that throw
 * StepError and keep the destination, and the CopyHidden and Stop switches.
 */
#include "main/core/FileCopyClass.h"
#include "platform/Error.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <atomic>

namespace {
// Random content makes it unlikely that a copy which shifts or drops bytes still compares equal.
QByteArray randomBytes(int n) {
    QByteArray b(n, 0);
    for (char& c : b) c = char(QRandomGenerator::global()->generate());
    return b;
}

// Notes the copy's percentage each time the copy lets the event loop run.
class PercentWatcher : public QObject {
public:
    // The first event is posted at construction, so the watcher is already polling when Copy
    // starts; each event it handles posts the next.
    explicit PercentWatcher(const FileCopyClass& copy) : m_copy(copy) { post(); }
    QList<int> seen;
    bool event(QEvent* e) override {
        // Only the watcher's own User events are counted; every other event goes on to QObject.
        if (e->type() != QEvent::User) return QObject::event(e);
        seen << m_copy.PercentREady;
        post();
        return true;
    }

private:
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
    const FileCopyClass& m_copy;
};
}  // namespace

TEST(FileCopy, ChunksAndPercentages) {
    const QString src = qvtest::scratchDir() + QStringLiteral("/src.bin");
    const QString dst = qvtest::scratchDir() + QStringLiteral("/dst.bin");
    const QByteArray data = randomBytes(100000);
    ASSERT_TRUE(qvtest::writeFile(src, data));
    // A longer old destination shows that the copy leaves no stale tail beyond the source's 100000
    // bytes.
    ASSERT_TRUE(qvtest::writeFile(dst, QByteArray(300000, 'x')));  // longer than the source
    FileCopyClass copy;
    copy.CacheSize = 8000;
    PercentWatcher watcher(copy);
    copy.Copy(src, dst);
    EXPECT_TRUE(copy.Sucessfull);
    // Twelve full 8000-byte chunks are 96000 of the 100000 bytes, which is 96 percent; the last
    // 4000 bytes leave the figure at 96, not 100.
    EXPECT_EQ(copy.PercentREady, 96);
    // A local copy of this size takes under a second, so the whole seconds come out as 0.
    EXPECT_EQ(copy.SecondsTaken, 0);
    EXPECT_EQ(qvtest::readFile(dst), data);
    // Each value appears twice and rises by 16, that is 16000 bytes or two chunks per step,
    // starting from the 0 seen before the first chunk.
    EXPECT_EQ(watcher.seen, (QList<int>{0, 16, 16, 32, 32, 48, 48, 64, 64, 80, 80, 96, 96}));
}

TEST(FileCopy, SmallEmptyAndDefaultChunk) {
    const QString d = qvtest::scratchDir();
    const struct {
        int size, cache;
    } cases[] = {{0, 8000}, {100, 8000}, {8000, 8000}, {50000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray data = randomBytes(c.size);
        ASSERT_TRUE(qvtest::writeFile(d + QStringLiteral("/s"), data));
        FileCopyClass copy;
        copy.CacheSize = c.cache;
        copy.Copy(d + QStringLiteral("/s"), d + QStringLiteral("/t"));
        EXPECT_TRUE(copy.Sucessfull);
        // None of these copies gets past 0 percent; even 8000 bytes copied in one 8000-byte chunk
        // ends at 0.
        EXPECT_EQ(copy.PercentREady, 0);
        EXPECT_EQ(copy.CacheSize, c.cache);
        EXPECT_EQ(qvtest::readFile(d + QStringLiteral("/t")), data);
    }
}

TEST(FileCopy, MissingOrHiddenSourceTouchesNothing) {
    const QString d = qvtest::scratchDir();
    ASSERT_TRUE(qvtest::writeFile(d + QStringLiteral("/dst"), "keep"));
    ASSERT_TRUE(qvtest::writeFile(d + QStringLiteral("/.hidden"), "secret"));
    // The source is missing, dot-named without CopyHidden, or a folder; each case must leave the
    // destination and the preset figures untouched.
    for (const QString& src : {d + QStringLiteral("/missing"), d + QStringLiteral("/.hidden"), d}) {
        FileCopyClass copy;
        // The fields are preset to values that a copy would not set by chance, so any write to
        // them shows up.
        copy.Sucessfull = true;
        copy.PercentREady = 7;
        copy.SecondsTaken = 9;
        copy.Copy(src, d + QStringLiteral("/dst"));
        EXPECT_FALSE(copy.Sucessfull);
        EXPECT_EQ(copy.PercentREady, 7);
        EXPECT_EQ(copy.SecondsTaken, 9);
        EXPECT_EQ(qvtest::readFile(d + QStringLiteral("/dst")), QByteArray("keep"));
    }
}

// Copying onto the source itself, or into a place that cannot be written, used to lose the
// destination's old content; now it is refused and reported.
TEST(FileCopy, FailuresKeepTheDestinationAndAreReported) {
    const QString d = qvtest::scratchDir();
    const QByteArray data = randomBytes(50000);
    ASSERT_TRUE(qvtest::writeFile(d + QStringLiteral("/src"), data));
    FileCopyClass copy;
    copy.Sucessfull = true;
    EXPECT_THROW(copy.Copy(d + QStringLiteral("/src"), d + QStringLiteral("/src")), platform::StepError);
    EXPECT_FALSE(copy.Sucessfull);
    EXPECT_EQ(qvtest::readFile(d + QStringLiteral("/src")), data);
    // "/./src" names the same file in another spelling, so the two paths have to be compared after
    // resolving them, not as text.
    EXPECT_THROW(copy.Copy(d + QStringLiteral("/src"), d + QStringLiteral("/./src")), platform::StepError);
    EXPECT_EQ(qvtest::readFile(d + QStringLiteral("/src")), data);

    copy.Sucessfull = true;
    // A destination folder that does not exist also makes the copy fail and clears Sucessfull.
    EXPECT_THROW(copy.Copy(d + QStringLiteral("/src"), d + QStringLiteral("/no/folder/dst")), platform::StepError);
    EXPECT_FALSE(copy.Sucessfull);

    // A full disk: the cut-off copy never replaces the destination.
    ASSERT_TRUE(qvtest::writeFile(d + QStringLiteral("/small"), data.left(4000)));
    ASSERT_TRUE(qvtest::writeFile(d + QStringLiteral("/dst"), "old"));
    copy.Sucessfull = true;
    bool raised = false;
    {
        // The limit caps the size of written files at 1000 bytes for this scope, so copying the
        // 4000-byte file fails partway, as on a full disk.
        qvtest::FileSizeLimit limit(1000);
        try {
            copy.Copy(d + QStringLiteral("/small"), d + QStringLiteral("/dst"));
        } catch (const platform::StepError&) {
            raised = true;
        }
    }
    EXPECT_TRUE(raised);
    EXPECT_FALSE(copy.Sucessfull);
    // The destination still holding "old" shows that the partial data never replaced it.
    EXPECT_EQ(qvtest::readFile(d + QStringLiteral("/dst")), "old");
}

// What the data CD maker's copy mode asks of a copy: a dot-named source when told, and a stop
// between two chunks that leaves the destination as it was.
TEST(FileCopy, HiddenSourcesWhenToldAndAStopKeepsTheDestination) {
    const QString d = qvtest::scratchDir();
    const QByteArray data = randomBytes(50000);
    ASSERT_TRUE(qvtest::writeFile(d + QStringLiteral("/.hidden"), data));
    FileCopyClass copy;
    // CopyHidden lifts the refusal of dot-named sources seen in the earlier test.
    copy.CopyHidden = true;
    copy.Copy(d + QStringLiteral("/.hidden"), d + QStringLiteral("/shown"));
    EXPECT_TRUE(copy.Sucessfull);
    EXPECT_EQ(qvtest::readFile(d + QStringLiteral("/shown")), data);

    ASSERT_TRUE(qvtest::writeFile(d + QStringLiteral("/dst"), "old"));
    const std::atomic<bool> stop{true};
    // Stop points to a flag the copy reads; with the flag true from the start, the copy throws and
    // sets ErrorText instead of finishing.
    copy.Stop = &stop;
    copy.CacheSize = 8000;
    EXPECT_THROW(copy.Copy(d + QStringLiteral("/.hidden"), d + QStringLiteral("/dst")), platform::StepError);
    EXPECT_FALSE(copy.Sucessfull);
    EXPECT_EQ(copy.ErrorText, QStringLiteral("the copy was stopped"));
    EXPECT_EQ(qvtest::readFile(d + QStringLiteral("/dst")), QByteArray("old"));
    // The three files are .hidden, shown and dst; a fourth would be a temporary file left behind
    // by the stopped copy.
    EXPECT_EQ(QDir(d).entryList(QDir::Files | QDir::Hidden).size(), 3);  // no leftover beside them
}
