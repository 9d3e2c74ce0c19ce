// The speech control as the Text To Speech window hosts it: created from its class registration
// by program identifier, its members called by dispatch number through typed calls, its events
// received on a sink and given out as signals.
//
// A member that fails with an error of its own throws platform::RaisedError (its number, source
// and description), as a call into the control raises a run-time error in its host; any other
// failure of a call throws platform::StepError. The members with an error trap of their own
// (Init, Speak, ...) return the error number and raise Error instead.
#pragma once

#include "platform/com/ControlHost.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>

class SayoraHost : public QObject {
    Q_OBJECT
public:
    explicit SayoraHost(QObject* parent = nullptr);
    ~SayoraHost() override;

    // Creates the control; false, with the reason in *error, when it cannot be created.
    bool Create(QString* error = nullptr);
    bool IsCreated() const { return m_host.isCreated(); }
    // Stops the events and lets the control go; safe inside one of its events.
    void Release() { m_host.release(); }

    int32_t Init();
    int32_t DeInit();
    // The names of the voices and of the audio outputs.
    QStringList GetVoices();
    QStringList GetOutputs();
    // Raises Formats once per speech format; returns 0.
    int32_t GetFormats();
    int32_t Voice_Rate();
    void setVoice_Rate(int32_t rate);
    int32_t Voice_Volume();
    void setVoice_Volume(int32_t volume);
    void setVoice_Flags(int32_t flags);
    void setVoice_Index(int32_t index);
    void setVoice_Format(int32_t format);
    void setVoice_Output(int32_t output);
    bool IsTTSPause();
    bool IsTTSSpeaking();
    int32_t Speak(const QString& text);
    int32_t SpeakStop();
    int32_t SpeakPause(bool pause = true);
    // Returns when the file is written. The first form leaves out the optional third argument.
    int32_t SpeakToWaveFile(const QString& text, const QString& fileName);
    int32_t SpeakToWaveFile(const QString& text, const QString& fileName, bool doEvents);
    QString GetVoiceXVal(int32_t index);
    int32_t GetVoicesX();
    QString GetOutputXVal(int32_t index);
    int32_t GetOutputsX();

    // The host underneath, for calls by dispatch number.
    platform::com::ControlHost& host() { return m_host; }

signals:
    void Error(int32_t number, const QString& description);
    void Done();
    void Start();
    // Position and length of the word in the UTF-16 text, from 0.
    void Word(int32_t position, int32_t length);
    void Formats(const QString& formatName, int32_t formatValue);

private:
    platform::com::Variant invoke(platform::com::DispId id, std::vector<platform::com::Variant> args = {},
                                  platform::com::InvokeKind kind = platform::com::InvokeKind::Method);
    void put(platform::com::DispId id, int32_t value);
    QStringList strings(platform::com::DispId id);
    void event(platform::com::DispId id, std::vector<platform::com::Variant>& args);

    platform::com::ControlHost m_host;
};
