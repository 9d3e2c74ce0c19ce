// Error types shared by the layers and the program.
#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace platform {

// A layer step that failed. Callers that run a sequence where "a failing step is skipped"
// catch it around that one step; programming errors are never caught this way.
class StepError : public std::runtime_error {
public:
    explicit StepError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// An error raised the way the program's classes raise them: a number, a source
// ("quillvox.cMP3ID3v2") and a description.
class RaisedError : public std::runtime_error {
public:
    RaisedError(int32_t number, const QString& source, const QString& description)
        : std::runtime_error(description.toStdString()), m_number(number), m_source(source), m_description(description) {}
    int32_t number() const { return m_number; }
    const QString& source() const { return m_source; }
    const QString& description() const { return m_description; }

private:
    int32_t m_number;
    QString m_source;
    QString m_description;
};

}  // namespace platform
