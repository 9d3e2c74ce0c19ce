// cSayora: the speech control. It puts the speech engine's voice behind the automation
// interface _cSayora and raises the events of __cSayora on its host's sinks.
#pragma once

#include "platform/Error.h"
#include "platform/com/Objects.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform::speech {
class Voice;
}

class cSayora final : public platform::com::Dispatch,
                      public platform::com::ConnectionPointContainer,
                      public platform::com::Control,
                      public platform::com::RefCounted {
public:
    using HResult = platform::com::HResult;
    using Guid = platform::com::Guid;
    using Variant = platform::com::Variant;

    cSayora();

    // Live controls and voices of this library, for DllCanUnloadNow.
    static int liveObjects();

    HResult queryInterface(const Guid& iid, void** out) override;
    uint32_t addRef() override { return ref(); }
    uint32_t release() override { return unref(); }
    HResult idOfName(const QString& name, platform::com::DispId* id) override;
    HResult invoke(platform::com::DispId id, platform::com::InvokeKind kind, std::vector<Variant>& args,
                   Variant* result, platform::com::ExceptionInfo* exception) override;
    HResult findConnectionPoint(const Guid& eventIid, platform::com::ConnectionPoint** out) override;
    HResult setExtent(int32_t widthTwips, int32_t heightTwips) override;
    HResult extent(int32_t* widthTwips, int32_t* heightTwips) override;

    // The members of _cSayora. Those without an error trap throw platform::RaisedError.
    int32_t Init(const QString& ignored = QString());
    int32_t DeInit();
    platform::com::Ref<platform::com::Dispatch> GetVoices();
    int32_t GetFormats();
    platform::com::Ref<platform::com::Dispatch> GetOutputs();
    int32_t get_Voice_Rate();
    void put_Voice_Rate(int32_t value);
    int32_t get_Voice_Volume();
    void put_Voice_Volume(int32_t value);
    void put_Voice_Flags(int32_t value);
    void put_Voice_Index(int32_t value);
    void put_Voice_Format(int32_t value);
    void put_Voice_Output(int32_t value);
    bool get_IsTTSPause() const { return g_bPaused; }
    bool get_IsTTSSpeaking() const { return g_bSpeaking; }
    int32_t Speak(const QString& sText);
    int32_t SpeakStop();
    int32_t SpeakPause(bool bVal = true);
    int32_t SpeakToWaveFile(const QString& sText, const QString& sFileName, bool bDoEvents = false);
    QString GetVoiceXVal(int32_t lIndex) const;
    int32_t GetVoicesX();
    QString GetOutputXVal(int32_t lIndex) const;
    int32_t GetOutputsX();

private:
    ~cSayora() override;

    platform::speech::Voice& voice() const;
    void SetState(bool bSpeaking, bool bPaused);
    void dropVoice();
    void connectVoice(platform::speech::Voice* v);
    // Runs a member's steps. A failure raises Error with the member's fixed text and the
    // error's description, and gives the error's number (0 on success).
    int32_t trap(const char* member, const std::function<void()>& steps);
    void raiseError(int32_t number, const QString& description);
    void fire(platform::com::DispId id, std::vector<Variant>& args);

    std::unique_ptr<platform::speech::Voice> g_Voice;
    QStringList g_VoiceNames;
    QStringList g_OutputNames;
    int32_t g_lVoiceFlags = 0;
    bool g_bSpeaking = false;
    bool g_bPaused = false;

    platform::com::Ref<platform::com::EventConnection> m_events;
    std::unique_ptr<QObject> m_voiceContext = std::make_unique<QObject>();  // receives the voice's signals
};
