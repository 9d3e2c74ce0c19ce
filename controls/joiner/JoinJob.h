// One join, run start to end on the calling thread: every entry decoded, its range cut, converted
// to the layout the encoder asks for (given the first entry's layout) and appended to one output.
// The output goes to a temporary name beside the destination and is renamed only when complete.
#pragma once

#include "controls/converter/ConversionJob.h"

#include <QString>
#include <QVector>
#include <atomic>
#include <functional>

namespace joiner {

struct JoinEntry {
    QString path;
    int32_t start = -1;   // seconds from 0; -1 with length -1: the whole file
    int32_t length = -1;  // seconds; 0 or less: to the end
    bool whole() const { return start == -1 && length == -1; }
};

struct JoinRequest {
    QVector<JoinEntry> entries;
    QString dest;
    converter::EncoderSettings settings;
    converter::AudioTags tags;
};

// `progress` gets the 1-based entry number and the percent done within that entry.
converter::ConversionResult runJoin(const JoinRequest& request, const std::atomic<bool>& abort,
                                    const std::function<void(int32_t item, int32_t percent)>& progress);

}  // namespace joiner
