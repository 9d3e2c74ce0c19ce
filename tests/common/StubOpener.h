// An opener in the desktop's place while it lives: every address or path it is asked to open
// becomes one entry of what it was asked, and nothing opens. It can also answer as a desktop
// on which nothing can open the target.
#pragma once

#include "platform/shell/Shell.h"

#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace qvtest {

class StubOpener : public platform::shell::Opener {
public:
    StubOpener() { m_previous = platform::shell::setOpener(this); }
    ~StubOpener() override { platform::shell::setOpener(m_previous); }
    StubOpener(const StubOpener&) = delete;
    StubOpener& operator=(const StubOpener&) = delete;

    // From now on every request fails for this reason; nothing: they succeed again.
    void failWith(std::optional<platform::shell::OpenFailure> why) { m_failure = why; }

    void open(const QString& target, const QString& workingDir, const platform::shell::OpenFailed& failed) override {
        m_opened << target;
        m_workingDirs << workingDir;
        if (m_failure && failed) failed(*m_failure);
    }

    // What it was asked to open so far, and the working folder of each request.
    QStringList opened() const { return m_opened; }
    QStringList workingDirs() const { return m_workingDirs; }
    // Waits until it has been asked `count` times; what it was asked.
    QStringList waitFor(int count, int ms = 10000) const {
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_opened.size() >= count; }, ms)) << "asked " << count << " times";
        return m_opened;
    }

private:
    platform::shell::Opener* m_previous = nullptr;
    QStringList m_opened;
    QStringList m_workingDirs;
    std::optional<platform::shell::OpenFailure> m_failure;
};

}  // namespace qvtest
