// Stand-ins for the job windows' joining control and settings dialogs: each records what the
// window gives it, and the test raises the control's events itself. The conversion control's is
// tests/common's.
#pragma once

#include "main/jobs/ConversionControl.h"
#include "tests/common/ScriptedConversionControl.h"
#include "tests/common/NoDialogs.h"

#include <QRegularExpression>
#include <QStringList>

using qvtest::ScriptedControl;

// A joining control with its join list.
class ScriptedJoin : public qvtest::ScriptedOutput<JoinControl> {
public:
    struct Entry {
        QString path;
        int32_t start, length;
    };
    QList<Entry> entries;
    int started = 0;
    int32_t FileCount() const override { return int32_t(entries.size()); }
    void RemoveFile(int32_t item) override {
        calls << "RemoveFile=" + QString::number(item);
        if (item >= 1 && item <= entries.size()) entries.removeAt(item - 1);
    }
    void AddFile(const QString& path, const int32_t& start, const int32_t& length) override {
        calls << QStringLiteral("AddFile=%1,%2,%3").arg(path).arg(start).arg(length);
        entries.append({path, start, length});
    }
    QString GetFile(const int32_t& item, int32_t& start, int32_t& length) const override {
        if (item < 1 || item > entries.size()) return {};
        start = entries[item - 1].start;
        length = entries[item - 1].length;
        return entries[item - 1].path;
    }
    int32_t StartJoin() override {
        ++started;
        calls << QStringLiteral("StartJoin");
        return 0;
    }
    void AbortJoin() override { calls << QStringLiteral("AbortJoin"); }
    void ClearAfterAbort() override { calls << QStringLiteral("ClearAfterAbort"); }
};
