// What playback and capture share of the audio system; used only inside this folder.
#pragma once

#include "platform/audio/PcmFormat.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace platform::audio::sdl {

// Starts the audio system once per process; false (with the reason) when it cannot start.
bool init(QString* error);

// Names of the playback or capture devices, in the audio system's order.
QStringList deviceNames(bool capture);

// Opens a device that plays or captures `format` exactly (the audio system converts for the
// hardware), paused, with a buffer of `frames` frames. Returns the device (0 on failure, with
// `error` set) and the buffer's real size in `bufferFrames`.
uint32_t openDevice(const QString& name, bool capture, const PcmFormat& format, int frames, int* bufferFrames,
                    QString* error);

void closeDevice(uint32_t device);

// The channel count the audio system reports for a listed device; 0 when it does not know.
int deviceChannels(int index, bool capture);

}  // namespace platform::audio::sdl
