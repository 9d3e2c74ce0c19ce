/*
 * Implements the Sayora speech control: invoke checks a member number, its call kind and its
 * arguments, then calls the typed member. Most members run under trap, which turns a RaisedError
 * into an Error event and returns the error number; others let the error reach invoke, which
 * reports it as exception info. Members that need speech go through voice(), which raises error 91
 * until Init has created a voice, and again after DeInit. connectVoice forwards the voice's
 * signals as Start, Done and Word events through m_events, while g_bSpeaking and g_bPaused track
 * what the control believes the voice is doing.
 */
#include "speech_control/cSayora.h"

#include "platform/speech/SpeechFormats.h"
#include "platform/speech/Voice.h"
#include "speech_control/SayoraInterface.h"

#include <QObject>
#include <atomic>

using namespace platform::com;
using platform::RaisedError;
using platform::speech::Voice;

namespace {

// Counts live controls plus the voices they own; DllCanUnloadNow reports kOk only at zero.
std::atomic<int> g_liveObjects{0};

// Voices' signals run on the hosting thread; while one runs, no voice may be deleted.
thread_local int t_inVoiceEvent = 0;

// Every raised error names the ProgID as its source; the string is built once and shared.
const QString& source() {
    static const QString s = QString::fromLatin1(Sayora::kProgId);
    return s;
}

// What the object runtime reports for a member that needs the voice while there is none.
[[noreturn]] void raiseNoVoice() {
    throw RaisedError(91, source(), QStringLiteral("Object variable or With block variable not set"));
}

[[noreturn]] void raiseOutOfRange() { throw RaisedError(9, source(), QStringLiteral("Subscript out of range")); }

// Both sides of the fixed size the control reports through extent(), in twips.
constexpr int32_t kExtentTwips = 512;

struct MemberName {
    const char* name;
    DispId id;
};
// Name table for idOfName; each entry pairs a member name with the number invoke switches on.
constexpr MemberName kMembers[] = {
    {"Init", Sayora::Member::Init},
    {"DeInit", Sayora::Member::DeInit},
    {"GetVoices", Sayora::Member::GetVoices},
    {"GetFormats", Sayora::Member::GetFormats},
    {"GetOutputs", Sayora::Member::GetOutputs},
    {"Voice_Rate", Sayora::Member::Voice_Rate},
    {"Voice_Volume", Sayora::Member::Voice_Volume},
    {"Voice_Flags", Sayora::Member::Voice_Flags},
    {"Voice_Index", Sayora::Member::Voice_Index},
    {"Voice_Format", Sayora::Member::Voice_Format},
    {"Voice_Output", Sayora::Member::Voice_Output},
    {"IsTTSPause", Sayora::Member::IsTTSPause},
    {"IsTTSSpeaking", Sayora::Member::IsTTSSpeaking},
    {"Speak", Sayora::Member::Speak},
    {"SpeakStop", Sayora::Member::SpeakStop},
    {"SpeakPause", Sayora::Member::SpeakPause},
    {"SpeakToWaveFile", Sayora::Member::SpeakToWaveFile},
    {"GetVoiceXVal", Sayora::Member::GetVoiceXVal},
    {"GetVoicesX", Sayora::Member::GetVoicesX},
    {"GetOutputXVal", Sayora::Member::GetOutputXVal},
    {"GetOutputsX", Sayora::Member::GetOutputsX},
};

}  // namespace

// The event connection is created with the control, so findConnectionPoint always has one to hand
// out.
cSayora::cSayora() : m_events(EventConnection::create(Sayora::kIidSayoraEvents)) { ++g_liveObjects; }

// Sinks are cut off first, so dropping the voice cannot raise events into a control that is being
// destroyed.
cSayora::~cSayora() {
    m_events->disconnectAll();
    dropVoice();
    --g_liveObjects;
}

int cSayora::liveObjects() { return g_liveObjects; }

// _cSayora is the control's dispatch interface under an identifier of its own.
HResult cSayora::queryInterface(const Guid& iid, void** out) {
    // A query for kIidSayora is answered as a query for Dispatch, so both identifiers give the
    // same pointer.
    return answerQuery<Dispatch, ConnectionPointContainer, Control>(
        this, iid == Sayora::kIidSayora ? Dispatch::iid() : iid, out);
}

HResult cSayora::findConnectionPoint(const Guid& eventIid, ConnectionPoint** out) {
    if (!out) return kPointer;
    *out = nullptr;
    // Only the __cSayora event interface is offered; the caller's pointer gets an added reference
    // to the shared connection.
    if (eventIid != Sayora::kIidSayoraEvents) return kNoConnection;
    m_events->addRef();
    *out = m_events.get();
    return kOk;
}

// The container may set any size; the control keeps its own.
HResult cSayora::setExtent(int32_t, int32_t) { return kOk; }

HResult cSayora::extent(int32_t* widthTwips, int32_t* heightTwips) {
    if (!widthTwips || !heightTwips) return kPointer;
    *widthTwips = kExtentTwips;
    *heightTwips = kExtentTwips;
    return kOk;
}

// The extra reference lasts until every sink has returned, so the control survives a sink that
// releases it during the event.
void cSayora::fire(DispId id, std::vector<Variant>& args) {
    // A sink may release the control from inside its handler.
    Ref<Dispatch> self(static_cast<Dispatch*>(this));
    m_events->fire(id, args);
}

void cSayora::raiseError(int32_t number, const QString& description) {
    Variant num(number);
    Variant text(description);
    // Error arguments pass by reference to locals that live only for the duration of the fire
    // call.
    std::vector<Variant> args{Variant::byRef(&num), Variant::byRef(&text)};
    fire(Sayora::Event::Error, args);
}

// Returns 0 when steps finishes. On a RaisedError it fires Error and returns the error's number,
// for example 91 when there is no voice. Any other exception passes through.
int32_t cSayora::trap(const char* member, const std::function<void()>& steps) {
    try {
        steps();
        return 0;
    } catch (const RaisedError& e) {
        // The event text is prefixed with the member name: a description "x" raised in Speak
        // reaches the sink as "Speak Error:x".
        raiseError(e.number(), QString::fromLatin1(member) + QStringLiteral(" Error:") + e.description());
        return e.number();
    }
}

Voice& cSayora::voice() const {
    if (!g_Voice) raiseNoVoice();
    return *g_Voice;
}

void cSayora::SetState(bool bSpeaking, bool bPaused) {
    g_bSpeaking = bSpeaking;
    g_bPaused = bPaused;
}

// The voice leaves g_Voice before it is deleted, so voice() already raises 91 by then.
// Disconnecting from m_voiceContext keeps any later signal from reaching this control.
void cSayora::dropVoice() {
    if (!g_Voice) return;
    Voice* v = g_Voice.release();
    QObject::disconnect(v, nullptr, m_voiceContext.get(), nullptr);
    // A voice cannot be deleted from inside its own signal.
    if (t_inVoiceEvent > 0)
        v->deleteLater();
    else
        delete v;
}

// Init's string argument is not used; each call replaces any earlier voice with a new one.
int32_t cSayora::Init(const QString&) {
    return trap("Init", [this] {
        try {
            auto v = std::make_unique<Voice>();
            // The voice counts as a live object until its destroyed signal, so a deferred
            // deleteLater still holds off unloading.
            ++g_liveObjects;
            QObject::connect(v.get(), &QObject::destroyed, [] { --g_liveObjects; });
            connectVoice(v.get());
            // The new voice is built and connected before the old one is dropped. If a RaisedError
            // occurs, the catch drops whatever voice remains, so a failed Init leaves no voice at
            // all.
            dropVoice();
            g_Voice = std::move(v);
            // A fresh voice starts neither speaking nor paused.
            SetState(false, false);
        } catch (const RaisedError&) {
            dropVoice();
            throw;
        }
    });
}

// The Ref is released inside the counted span, so if that release destroys the control, its
// destructor's dropVoice still sees the count and defers deleting the voice.
void cSayora::connectVoice(Voice* v) {
    // Each handler counts itself, so that the voice is not deleted under its own signal, and
    // keeps the control alive: a sink may release it.
    const auto handler = [this](auto f) {
        return [this, f](auto... a) {
            ++t_inVoiceEvent;
            {
                Ref<Dispatch> self(static_cast<Dispatch*>(this));
                f(a...);
            }
            --t_inVoiceEvent;
        };
    };
    QObject* context = m_voiceContext.get();
    // Start and Done change only the speaking flag and leave pause as it was.
    QObject::connect(v, &Voice::startStream, context, handler([this] {
        SetState(true, g_bPaused);
        std::vector<Variant> none;
        fire(Sayora::Event::Start, none);
    }));
    QObject::connect(v, &Voice::endStream, context, handler([this] {
        SetState(false, g_bPaused);
        std::vector<Variant> none;
        fire(Sayora::Event::Done, none);
    }));
    // Position and length are copied into 32-bit Variants that the sink gets by reference.
    QObject::connect(v, &Voice::word, context, handler([this](int position, int length) {
        Variant pos(static_cast<int32_t>(position));
        Variant len(static_cast<int32_t>(length));
        std::vector<Variant> args{Variant::byRef(&pos), Variant::byRef(&len)};
        fire(Sayora::Event::Word, args);
    }));
}

int32_t cSayora::DeInit() {
    return trap("DeInit", [this] { dropVoice(); });
}

Ref<Dispatch> cSayora::GetVoices() {
    Ref<Dispatch> collection;
    trap("GetVoices", [&] { collection = makeStringCollection(voice().voiceNames()); });
    return collection;
}

Ref<Dispatch> cSayora::GetOutputs() {
    Ref<Dispatch> collection;
    trap("GetOutputs", [&] { collection = makeStringCollection(voice().audioOutputNames()); });
    return collection;
}

// The list is cleared first, so a failure leaves it empty and returns 0; GetVoiceXVal then raises
// 9 for every index.
int32_t cSayora::GetVoicesX() {
    g_VoiceNames.clear();
    if (trap("GetVoicesX", [this] { g_VoiceNames << voice().voiceNames(); }) != 0) return 0;
    return static_cast<int32_t>(g_VoiceNames.size());
}

int32_t cSayora::GetOutputsX() {
    g_OutputNames.clear();
    if (trap("GetOutputsX", [this] { g_OutputNames << voice().audioOutputNames(); }) != 0) return 0;
    return static_cast<int32_t>(g_OutputNames.size());
}

QString cSayora::GetVoiceXVal(int32_t lIndex) const {
    // Indexes are 1-based: with three names, 1 to 3 read entries 0 to 2, and 0 or 4 raises error 9
    // through invoke rather than trap.
    if (lIndex < 1 || lIndex > g_VoiceNames.size()) raiseOutOfRange();
    return g_VoiceNames.at(lIndex - 1);
}

QString cSayora::GetOutputXVal(int32_t lIndex) const {
    if (lIndex < 1 || lIndex > g_OutputNames.size()) raiseOutOfRange();
    return g_OutputNames.at(lIndex - 1);
}

// Needs no voice: it fires one Formats event for each format type from first to last inclusive,
// then always returns 0.
int32_t cSayora::GetFormats() {
    for (int type = platform::speech::kFirstFormatType; type <= platform::speech::kLastFormatType; ++type) {
        Variant name(platform::speech::formatTypeName(type));
        Variant value(static_cast<int32_t>(type));
        std::vector<Variant> args{Variant::byRef(&name), Variant::byRef(&value)};
        fire(Sayora::Event::Formats, args);
    }
    return 0;
}

// These accessors are not under trap: without a voice the 91 reaches invoke as exception info, and
// no Error event is fired.
int32_t cSayora::get_Voice_Rate() { return voice().rate(); }
void cSayora::put_Voice_Rate(int32_t value) { voice().setRate(value); }
int32_t cSayora::get_Voice_Volume() { return voice().volume(); }
void cSayora::put_Voice_Volume(int32_t value) { voice().setVolume(value); }
// Flags are only stored, even without a voice; Speak and SpeakToWaveFile pass them with each call.
void cSayora::put_Voice_Flags(int32_t value) { g_lVoiceFlags = value; }

void cSayora::put_Voice_Index(int32_t value) {
    trap("Voice_Index", [&] { voice().setVoice(value); });
}

void cSayora::put_Voice_Format(int32_t value) {
    trap("Voice_Format", [&] { voice().setFormatType(value); });
}

void cSayora::put_Voice_Output(int32_t value) {
    trap("Voice_Output", [&] { voice().setAudioOutput(value); });
}

int32_t cSayora::Speak(const QString& sText) {
    // Empty text returns 0 before voice() is reached, so it succeeds even without a voice.
    if (sText.isEmpty()) return 0;
    return trap("Speak", [&] {
        Voice& v = voice();
        // A text given while paused in a speech resumes that speech instead.
        if (!(g_bPaused && g_bSpeaking)) {
            // A synchronous speak returns only when the text has been heard: on a paused voice it
            // would never return, so the voice resumes first.
            if (g_bPaused && !(g_lVoiceFlags & platform::speech::FlagAsync)) v.resume();
            v.speak(sText, g_lVoiceFlags);
        }
        // Paused in mid-speech, Speak("hi") speaks nothing new: it resumes, and the state becomes
        // speaking and not paused. Paused but idle with async flags, the text is queued first and
        // then resumed.
        if (g_bPaused) v.resume();
        SetState(true, false);
    });
}

int32_t cSayora::SpeakStop() {
    return trap("SpeakStop", [this] {
        // An empty text with the purge flag stops whatever is under way.
        voice().speak(QString(), platform::speech::FlagPurgeBeforeSpeak);
        SetState(false, false);
    });
}

// Pausing does not change the speaking flag; invoke passes true when the argument is left out, so
// a bare SpeakPause pauses.
int32_t cSayora::SpeakPause(bool bVal) {
    return trap("SpeakPause", [&] {
        if (bVal) {
            voice().pause();
            SetState(g_bSpeaking, true);
        } else {
            voice().resume();
            SetState(g_bSpeaking, false);
        }
    });
}

// bDoEvents would keep the voice's events with the audio; a standard wave file has no place
// for them, so it is accepted and the file holds the audio alone.
int32_t cSayora::SpeakToWaveFile(const QString& sText, const QString& sFileName, bool) {
    return trap("SpeakToWaveFile", [&] {
        Voice& v = voice();
        // Without a purge the file waits behind the speech under way; while that speech is
        // paused the call would never return, so the voice resumes first.
        if (g_bPaused && !(g_lVoiceFlags & platform::speech::FlagPurgeBeforeSpeak)) {
            v.resume();
            SetState(g_bSpeaking, false);
        }
        v.speakToWaveFile(sText, sFileName, g_lVoiceFlags);
    });
}

// ---- dispatch ----

HResult cSayora::idOfName(const QString& name, DispId* id) {
    // A name is matched without regard to letter case, so "speak" finds Speak; an unknown name
    // leaves *id unchanged.
    if (!id) return kPointer;
    for (const auto& m : kMembers) {
        if (name.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0) {
            *id = m.id;
            return kOk;
        }
    }
    return kUnknownName;
}

namespace {

HResult argLong(const std::vector<Variant>& args, size_t i, int32_t* out) {
    // An index past the end and a Variant marked missing both count as an absent parameter; a
    // value that does not convert gives a type mismatch.
    if (i >= args.size() || args[i].isMissing()) return kParamNotFound;
    return args[i].toLong(out) ? kOk : kTypeMismatch;
}

HResult argString(const std::vector<Variant>& args, size_t i, QString* out) {
    if (i >= args.size() || args[i].isMissing()) return kParamNotFound;
    return args[i].toString(out) ? kOk : kTypeMismatch;
}

HResult optionalBool(const std::vector<Variant>& args, size_t i, bool fallback, bool* out) {
    *out = fallback;
    if (i >= args.size() || args[i].isMissing()) return kOk;
    return args[i].toBool(out) ? kOk : kTypeMismatch;
}

}  // namespace

HResult cSayora::invoke(DispId id, InvokeKind kind, std::vector<Variant>& args, Variant* result,
                        ExceptionInfo* exception) {
    // A caller may pass no result; values are then written to a local and discarded.
    Variant ignored;
    if (!result) result = &ignored;
    const bool method = kind == InvokeKind::Method;
    // A method call also counts as a get, so the read-only IsTTSPause and IsTTSSpeaking can be
    // called like methods.
    const bool get = kind == InvokeKind::PropertyGet || method;
    const bool put = kind == InvokeKind::PropertyPut;
    // Bounds are inclusive: count(2, 3) accepts two or three arguments.
    const auto count = [&](size_t lo, size_t hi) { return args.size() >= lo && args.size() <= hi; };
    // Keep the control alive while a member runs: an event handler may release it.
    Ref<Dispatch> self(static_cast<Dispatch*>(this));
    HResult hr = kOk;
    int32_t l = 0;
    QString s;
    QString s2;
    bool b = false;
    try {
        switch (id) {
        case Sayora::Member::Init:
            // A non-method call gives kMemberNotFound; a method call with two or more arguments
            // gives kBadParamCount. The one optional argument is accepted but not read.
            if (!method || !count(0, 1)) return method ? kBadParamCount : kMemberNotFound;
            *result = Variant(Init());
            return kOk;
        case Sayora::Member::DeInit:
        case Sayora::Member::GetFormats:
        case Sayora::Member::SpeakStop:
        case Sayora::Member::GetVoicesX:
        case Sayora::Member::GetOutputsX:
            if (!method) return kMemberNotFound;
            if (!args.empty()) return kBadParamCount;
            *result = Variant(id == Sayora::Member::DeInit       ? DeInit()
                              : id == Sayora::Member::GetFormats ? GetFormats()
                              : id == Sayora::Member::SpeakStop  ? SpeakStop()
                              : id == Sayora::Member::GetVoicesX ? GetVoicesX()
                                                                 : GetOutputsX());
            return kOk;
        case Sayora::Member::GetVoices:
        case Sayora::Member::GetOutputs:
            if (!method) return kMemberNotFound;
            if (!args.empty()) return kBadParamCount;
            *result = Variant(id == Sayora::Member::GetVoices ? GetVoices() : GetOutputs());
            return kOk;
        case Sayora::Member::Voice_Rate:
        case Sayora::Member::Voice_Volume:
            // Only a put takes exactly one argument; a get or a method call reads the value and
            // must pass none.
            if (put) {
                if (args.size() != 1) return kBadParamCount;
                if ((hr = argLong(args, 0, &l)) != kOk) return hr;
                id == Sayora::Member::Voice_Rate ? put_Voice_Rate(l) : put_Voice_Volume(l);
                return kOk;
            }
            if (!args.empty()) return kBadParamCount;
            *result = Variant(id == Sayora::Member::Voice_Rate ? get_Voice_Rate() : get_Voice_Volume());
            return kOk;
        case Sayora::Member::Voice_Flags:
        case Sayora::Member::Voice_Index:
        case Sayora::Member::Voice_Format:
        case Sayora::Member::Voice_Output:
            // A get of these four answers that the member does not exist; there is nothing stored
            // to read back for Index, Format and Output.
            if (!put) return kMemberNotFound;  // write-only
            if (args.size() != 1) return kBadParamCount;
            if ((hr = argLong(args, 0, &l)) != kOk) return hr;
            if (id == Sayora::Member::Voice_Flags) put_Voice_Flags(l);
            else if (id == Sayora::Member::Voice_Index) put_Voice_Index(l);
            else if (id == Sayora::Member::Voice_Format) put_Voice_Format(l);
            else put_Voice_Output(l);
            return kOk;
        case Sayora::Member::IsTTSPause:
        case Sayora::Member::IsTTSSpeaking:
            if (!get) return kMemberNotFound;  // read-only
            if (!args.empty()) return kBadParamCount;
            *result = Variant(id == Sayora::Member::IsTTSPause ? get_IsTTSPause() : get_IsTTSSpeaking());
            return kOk;
        case Sayora::Member::Speak:
            if (!method) return kMemberNotFound;
            if (args.size() != 1) return kBadParamCount;
            if ((hr = argString(args, 0, &s)) != kOk) return hr;
            *result = Variant(Speak(s));
            return kOk;
        case Sayora::Member::SpeakPause:
            if (!method) return kMemberNotFound;
            if (!count(0, 1)) return kBadParamCount;
            if ((hr = optionalBool(args, 0, true, &b)) != kOk) return hr;
            *result = Variant(SpeakPause(b));
            return kOk;
        case Sayora::Member::SpeakToWaveFile:
            if (!method) return kMemberNotFound;
            if (!count(2, 3)) return kBadParamCount;
            if ((hr = argString(args, 0, &s)) != kOk || (hr = argString(args, 1, &s2)) != kOk ||
                (hr = optionalBool(args, 2, false, &b)) != kOk)
                return hr;
            *result = Variant(SpeakToWaveFile(s, s2, b));
            return kOk;
        case Sayora::Member::GetVoiceXVal:
        case Sayora::Member::GetOutputXVal:
            if (!method) return kMemberNotFound;
            if (args.size() != 1) return kBadParamCount;
            if ((hr = argLong(args, 0, &l)) != kOk) return hr;
            *result = Variant(id == Sayora::Member::GetVoiceXVal ? GetVoiceXVal(l) : GetOutputXVal(l));
            return kOk;
        default:
            return kMemberNotFound;
        }
    } catch (const RaisedError& e) {
        // Only errors that escape a member reach here: the accessors and the XVal lookups, or
        // GetFormats. They come back as kException carrying the number, source and description,
        // and no Error event is fired for them.
        if (exception) *exception = {e.number(), e.source(), e.description()};
        return kException;
    }
}
