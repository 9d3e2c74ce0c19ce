// Copies one file in chunks, letting the calling thread's event loop run after every chunk and
// publishing how far it has got (readable from any thread while a worker copies). The copy goes to a temporary file beside the destination, which replaces
// the destination only when the whole copy succeeded.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>

class FileCopyClass {
public:
    int32_t SecondsTaken = 0;   // whole seconds that the last finished copy took
    bool Sucessfull = false;    // true after a finished copy, false after a failed one
    std::atomic<int16_t> PercentREady{0};  // share of the source written so far, 0 to 100
    int32_t CacheSize = 0;      // chunk size in bytes; 0 means 32000
    QString ErrorText;          // why the last copy failed; empty after one that succeeded
    // When set, a copy on another thread stops between two chunks once it reads true, and
    // fails as any other copy does.
    const std::atomic<bool>* Stop = nullptr;
    // Whether a hidden (dot-named) source is copied too; by default it is refused.
    bool CopyHidden = false;

    // A missing source (or a special one, or a hidden one unless CopyHidden), a destination that is the source itself,
    // or any read or write failure sets Sucessfull to false and leaves the destination as it
    // was; all but the missing source also throw platform::StepError.
    void Copy(const QString& sourcePath, const QString& destinationPath);
};
