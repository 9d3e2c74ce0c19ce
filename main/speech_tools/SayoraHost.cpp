/*
 * Wraps the speech control in a QObject. Create builds the control through the ControlHost
 * together with an event sink, and each typed member then goes through invoke, which calls by
 * dispatch number and turns any failure into an exception. Property reads use PropertyGet, writes
 * go through put with PropertyPut, and list members go through strings, which reads a returned
 * collection object. Events from the sink arrive in event, which unpacks their arguments and emits
 * them again as Qt signals.
 */
#include "main/speech_tools/SayoraHost.h"

#include "platform/Error.h"
#include "speech_control/SayoraInterface.h"

using platform::com::DispId;
using platform::com::InvokeKind;
using platform::com::Variant;
namespace M = Sayora::Member;
namespace E = Sayora::Event;

SayoraHost::SayoraHost(QObject* parent) : QObject(parent) {}

SayoraHost::~SayoraHost() = default;

bool SayoraHost::Create(QString* error) {
    // The sink interface identifier and the lambda route every event of the control to event on
    // this object.
    return m_host.create(QString::fromLatin1(Sayora::kProgId), Sayora::kIidSayoraEvents,
                         [this](DispId id, std::vector<Variant>& args) { event(id, args); }, error);
}

Variant SayoraHost::invoke(DispId id, std::vector<Variant> args, InvokeKind kind) {
    platform::com::CallResult r = m_host.call(id, std::move(args), kind);
    // An exception raised by the control keeps its number, source and description. Any other
    // failing result becomes a step error that names the member in hex and gives the result as
    // eight hex digits, so a negative HRESULT prints as its unsigned bit pattern.
    if (r.hr == platform::com::kException)
        throw platform::RaisedError(r.exception.number, r.exception.source, r.exception.description);
    if (!r.ok())
        throw platform::StepError(QStringLiteral("speech control member %1 failed: 0x%2")
                                      .arg(id, 0, 16)
                                      .arg(static_cast<uint32_t>(r.hr), 8, 16, QLatin1Char('0')));
    return r.result;
}

// Each setter below sends its one value as a property put through this.
void SayoraHost::put(DispId id, int32_t value) { invoke(id, {Variant(value)}, InvokeKind::PropertyPut); }

QStringList SayoraHost::strings(DispId id) {
    QStringList items;
    // The member returns an object holding strings; when it is not such a collection, this throws
    // instead of returning an empty list.
    if (!platform::com::readStringCollection(invoke(id).toObject().get(), &items))
        throw platform::StepError(QStringLiteral("speech control member %1 gave no list").arg(id, 0, 16));
    return items;
}

// Members given no kind are called as methods, and their result is converted to a long.
int32_t SayoraHost::Init() { return invoke(M::Init).longValue(); }
int32_t SayoraHost::DeInit() { return invoke(M::DeInit).longValue(); }
QStringList SayoraHost::GetVoices() { return strings(M::GetVoices); }
QStringList SayoraHost::GetOutputs() { return strings(M::GetOutputs); }
int32_t SayoraHost::GetFormats() { return invoke(M::GetFormats).longValue(); }
// Property reads use PropertyGet rather than the method call kind.
int32_t SayoraHost::Voice_Rate() { return invoke(M::Voice_Rate, {}, InvokeKind::PropertyGet).longValue(); }
void SayoraHost::setVoice_Rate(int32_t rate) { put(M::Voice_Rate, rate); }
int32_t SayoraHost::Voice_Volume() { return invoke(M::Voice_Volume, {}, InvokeKind::PropertyGet).longValue(); }
void SayoraHost::setVoice_Volume(int32_t volume) { put(M::Voice_Volume, volume); }
void SayoraHost::setVoice_Flags(int32_t flags) { put(M::Voice_Flags, flags); }
void SayoraHost::setVoice_Index(int32_t index) { put(M::Voice_Index, index); }
void SayoraHost::setVoice_Format(int32_t format) { put(M::Voice_Format, format); }
void SayoraHost::setVoice_Output(int32_t output) { put(M::Voice_Output, output); }
bool SayoraHost::IsTTSPause() { return invoke(M::IsTTSPause, {}, InvokeKind::PropertyGet).boolValue(); }
bool SayoraHost::IsTTSSpeaking() { return invoke(M::IsTTSSpeaking, {}, InvokeKind::PropertyGet).boolValue(); }
int32_t SayoraHost::Speak(const QString& text) { return invoke(M::Speak, {Variant(text)}).longValue(); }
int32_t SayoraHost::SpeakStop() { return invoke(M::SpeakStop).longValue(); }
int32_t SayoraHost::SpeakPause(bool pause) { return invoke(M::SpeakPause, {Variant(pause)}).longValue(); }

int32_t SayoraHost::SpeakToWaveFile(const QString& text, const QString& fileName) {
    return invoke(M::SpeakToWaveFile, {Variant(text), Variant(fileName)}).longValue();
}

int32_t SayoraHost::SpeakToWaveFile(const QString& text, const QString& fileName, bool doEvents) {
    return invoke(M::SpeakToWaveFile, {Variant(text), Variant(fileName), Variant(doEvents)}).longValue();
}

QString SayoraHost::GetVoiceXVal(int32_t index) { return invoke(M::GetVoiceXVal, {Variant(index)}).stringValue(); }
int32_t SayoraHost::GetVoicesX() { return invoke(M::GetVoicesX).longValue(); }
QString SayoraHost::GetOutputXVal(int32_t index) { return invoke(M::GetOutputXVal, {Variant(index)}).stringValue(); }
int32_t SayoraHost::GetOutputsX() { return invoke(M::GetOutputsX).longValue(); }

void SayoraHost::event(DispId id, std::vector<Variant>& args) {
    // A missing argument reads as 0 or as an empty string, so an event sent with fewer arguments
    // still gives its signal.
    const auto longAt = [&](size_t i) { return i < args.size() ? args[i].longValue() : 0; };
    const auto textAt = [&](size_t i) { return i < args.size() ? args[i].stringValue() : QString(); };
    switch (id) {
    case E::Error: emit Error(longAt(0), textAt(1)); break;
    case E::Done: emit Done(); break;
    case E::Start: emit Start(); break;
    case E::Word: emit Word(longAt(0), longAt(1)); break;
    case E::Formats: emit Formats(textAt(0), longAt(1)); break;
    // Event numbers not listed here are ignored.
    default: break;
    }
}
