// Starting a desktop entry as a session does, through GLib's launcher (`gio launch`), with a
// small script in the program's place that records what it was started with.
#pragma once

#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <thread>

namespace qvtest {

// Puts the recording script at `program` (replacing what is there), launches `entry` and returns
// the script's path as the system started it, then its arguments; empty, with the test failed,
// when the entry did not start it.
inline QStringList launchedArguments(const QString& entry, const QString& program) {
    const QString record = QDir(scratchDir()).filePath(QStringLiteral("launched.txt"));
    QFile::remove(record);
    QFile::remove(program);
    // Written whole under another name first, so that a partly written record is never read.
    const QByteArray script = "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + QFile::encodeName(record) + ".part' && mv '" +
                              QFile::encodeName(record) + ".part' '" + QFile::encodeName(record) + "'\n";
    if (!writeFile(program, script) ||
        !QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        ADD_FAILURE() << "cannot write " << program.toStdString();
        return {};
    }
    const RunResult r = run(QStringLiteral("gio"), {QStringLiteral("launch"), QFileInfo(entry).absoluteFilePath()});
    if (r.exitCode != 0) {
        ADD_FAILURE() << "gio launch " << entry.toStdString() << ": " << r.err.toStdString();
        return {};
    }
    // The launcher returns once the program is on its way: wait for its record.
    for (int i = 0; i < 600 && !QFileInfo::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QString text = QString::fromUtf8(readFile(record));
    if (!text.endsWith(u'\n')) {
        ADD_FAILURE() << "the program was not started: " << text.toStdString();
        return {};
    }
    text.chop(1);
    return text.split(u'\n');
}

// What desktop-file-validate finds wrong with the entry; empty when it is valid.
inline QString entryErrors(const QString& entry) {
    const RunResult r = run(QStringLiteral("desktop-file-validate"), {entry});
    if (r.exitCode == 0 && r.out.isEmpty() && r.err.isEmpty()) return {};
    return QString::fromUtf8(r.out + r.err) + QStringLiteral(" (exit %1)").arg(r.exitCode);
}

}  // namespace qvtest
