// The joining control: a list of source files, each whole or a time range in seconds, joined
// into one file of one of the six destination formats, with tags. The join runs on a worker
// thread; Progress(item, percent) follows, then exactly one of Done, Aborted or Error, all on the
// control's thread and never from inside StartJoin, even when the join fails at once.
#pragma once

#include "controls/converter/ControlJob.h"
#include "controls/converter/DestinationOptions.h"
#include "controls/converter/TagFields.h"
#include "controls/joiner/JoinJob.h"

#include <QObject>
#include <QString>

// Destination format and options through DestinationOptions (setDestFormat, SetWAVOptions ...
// SetAPEOptions), tag texts through TagFields, as on the conversion control.
class cAudioJoin : public QObject, public converter::DestinationOptions, public converter::TagFields {
    Q_OBJECT
public:
    explicit cAudioJoin(QObject* parent = nullptr);
    ~cAudioJoin() override;

    // The join list; entries are numbered from 1 in the order they were added.
    int32_t FileCount() const { return int32_t(m_entries.size()); }
    // Appends an entry; start and length in seconds, -1 and -1 for the whole file. A join with an
    // entry that starts before 0 ends in Error.
    void AddFile(const QString& path, const int32_t& start, const int32_t& length);
    // Removes entry `item`; a number outside the list removes nothing.
    void RemoveFile(int32_t item);
    // Entry `item`'s source path, its start and length in `start` and `length`; "" (and -1, -1)
    // for a number outside the list.
    QString GetFile(const int32_t& item, int32_t& start, int32_t& length) const;

    QString DestFile() const { return m_dest; }
    void setDestFile(const QString& path) { m_dest = path; }

    // Starts the join of the list as it is now: 0 when started, -1 while a join still runs (that
    // join goes on and ends with its own event).
    int32_t StartJoin();
    void AbortJoin();
    bool IsJoining() const { return m_job.running(); }
    // Empties the join list (the running join, if any, keeps its own copy).
    void ClearAfterAbort() { m_entries.clear(); }
    // Stops any join without its events and empties the list; the control can be used again.
    void DeInit();

signals:
    void Progress(int32_t item, int32_t percent);
    void Done();
    void Aborted();
    void Error(int32_t code, const QString& text);

private:
    QVector<joiner::JoinEntry> m_entries;
    QString m_dest;
    converter::ControlJob m_job;  // last: stopped before the rest goes
};
