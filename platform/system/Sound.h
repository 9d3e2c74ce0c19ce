// The simple sound call with its asynchronous flag: plays a wave file on the default output and
// returns at once. One sound plays at a time: a new call stops the one that plays.
#pragma once

#include <QString>
#include <functional>

namespace platform::system {

// Starts `file` playing and returns; true when it plays. An empty name only stops the sound
// that plays. A file that cannot be played (missing, not a PCM wave file, no output device)
// gives the desktop's beep instead, as the platform's call gives its default sound.
bool PlaySoundAsync(const QString& file);
void StopSound();
// True while a sound is still playing.
bool SoundPlaying();

// The desktop's beep; the windowed program installs its toolkit's. Without one, nothing sounds.
void setBeepHandler(std::function<void()> beep);

}  // namespace platform::system
