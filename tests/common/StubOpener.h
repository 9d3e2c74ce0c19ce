// A stand-in for the desktop's opener (xdg-open) first on PATH while it lives: every address or
// path it is asked to open becomes one line of its log, and nothing opens.
#pragma once

#include "tests/common/QvTest.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace qvtest {

class StubOpener {
public:
    StubOpener() : m_bin(scratchDir() + QStringLiteral("/opener-bin")), m_log(scratchDir() + QStringLiteral("/opened.log")) {
        QDir().mkpath(m_bin);
        QFile f(m_bin + QStringLiteral("/xdg-open"));
        if (f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\n").arg(m_log).toUtf8());
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_bin) + ':' + m_path);
    }
    ~StubOpener() { qputenv("PATH", m_path); }
    StubOpener(const StubOpener&) = delete;
    StubOpener& operator=(const StubOpener&) = delete;

    // What it was asked to open so far.
    QStringList opened() const {
        const QByteArray bytes = readFile(m_log);
        if (bytes == "<missing>") return {};
        return QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
    }
    // Waits until it has been asked `count` times; what it was asked.
    QStringList waitFor(int count, int ms = 10000) const {
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened().size() >= count; }, ms)) << "asked " << count << " times";
        return opened();
    }

private:
    QString m_bin;
    QString m_log;
    QByteArray m_path;
};

}  // namespace qvtest
