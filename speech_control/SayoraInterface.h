// The automation interface of the speech control library Sayora: what a host is built
// against. It creates the control by kProgId (or kClsidSayora), calls the members of
// _cSayora through the dispatch interface by the numbers in Member, and advises a sink
// on kIidSayoraEvents to receive the events in Event.
#pragma once

#include "platform/com/Com.h"

namespace Sayora {

using platform::com::Guid;

inline constexpr const char* kProgId = "Sayora_ActiveX.cSayora";
inline constexpr Guid kClsidSayora = Guid(0xca9b10f7, 0xc25a, 0x4b2b, 0x87, 0x1c, 0x9a, 0x30, 0xfa, 0xc5, 0x13, 0x61);  // the class cSayora
inline constexpr Guid kIidSayora = Guid(0x9fec49ef, 0x610e, 0x4ee8, 0x8c, 0x9c, 0x4f, 0x44, 0x5f, 0x34, 0x37, 0xbf);  // _cSayora, its default (dual) interface
inline constexpr Guid kIidSayoraEvents = Guid(0x3706d169, 0x88a5, 0x404d, 0xb4, 0x4c, 0xc1, 0xe7, 0xf5, 0xe3, 0x2f, 0x88);  // __cSayora, its default event interface
inline constexpr Guid kLibidSayora = Guid(0x922bb7eb, 0x2e51, 0x4148, 0xae, 0x97, 0xbe, 0xab, 0xf8, 0x34, 0x4f, 0x6f);  // the type library Sayora_ActiveX
inline constexpr Guid kGuidVoiceFormats = Guid(0x158284ed, 0x9fda, 0x4ab1, 0x85, 0xf8, 0x72, 0xb0, 0x5e, 0xb1, 0xe3, 0x8b);  // the enumeration VoiceFormats
inline constexpr Guid kGuidTTSFlags = Guid(0xfd3d012f, 0x3ba3, 0x469c, 0xa2, 0x5a, 0xfb, 0x2b, 0xec, 0xf6, 0x07, 0x60);  // the enumeration TTSFlags
inline constexpr const char* kTypeLibName = "Sayora_ActiveX";
inline constexpr const char* kTypeLibVersion = "3.1";

// Members of _cSayora, in slot order. A property's get and put share its number.
namespace Member {
enum : platform::com::DispId {
    Init = 0x60030000,
    DeInit = 0x60030001,
    GetVoices = 0x60030002,
    GetFormats = 0x60030003,
    GetOutputs = 0x60030004,
    Voice_Rate = 0x60030005,
    Voice_Volume = 0x60030006,
    Voice_Flags = 0x60030007,
    Voice_Index = 0x60030008,
    Voice_Format = 0x60030009,
    Voice_Output = 0x6003000A,
    IsTTSPause = 0x6003000B,
    IsTTSSpeaking = 0x6003000C,
    Speak = 0x6003000D,
    SpeakStop = 0x6003000E,
    SpeakPause = 0x6003000F,
    SpeakToWaveFile = 0x60030010,
    GetVoiceXVal = 0x60030011,
    GetVoicesX = 0x60030012,
    GetOutputXVal = 0x60030013,
    GetOutputsX = 0x60030014,
};
}  // namespace Member

// Events of __cSayora, in slot order. Every argument passes by reference.
namespace Event {
enum : platform::com::DispId {
    Error = 1,    // (lErrNum Long, sErrDescription text)
    Done = 2,     // ()
    Start = 3,    // ()
    Word = 4,     // (Position Long, Length Long)
    Formats = 5,  // (sFormatName text, sFormatValue Long)
};
}  // namespace Event

enum TTSFlags : int32_t {
    FlagsAsync = 1,
    PurgeBeforeSpeak = 2,
    IsFilename = 4,
    IsXML = 8,
    PersistXML = 32,
    SpeakPunc = 64,
};

enum VoiceFormats : int32_t {
    F_8kHz8BitMono = 4,
    F_8kHz8BitStereo = 5,
    F_8kHz16BitMono = 6,
    F_8kHz16BitStereo = 7,
    F_11kHz8BitMono = 8,
    F_11kHz8BitStereo = 9,
    F_11kHz16BitMono = 10,
    F_11kHz16BitStereo = 11,
    F_12kHz8BitMono = 12,
    F_12kHz8BitStereo = 13,
    F_12kHz16BitMono = 14,
    F_12kHz16BitStereo = 15,
    F_16kHz8BitMono = 16,
    F_16kHz8BitStereo = 17,
    F_16kHz16BitMono = 18,
    F_16kHz16BitStereo = 19,
    F_22kHz8BitMono = 20,
    F_22kHz8BitStereo = 21,
    F_22kHz16BitMono = 22,
    F_22kHz16BitStereo = 23,
    F_24kHz8BitMono = 24,
    F_24kHz8BitStereo = 25,
    F_24kHz16BitMono = 26,
    F_24kHz16BitStereo = 27,
    F_32kHz8BitMono = 28,
    F_32kHz8BitStereo = 29,
    F_32kHz16BitMono = 30,
    F_32kHz16BitStereo = 31,
    F_44kHz8BitMono = 32,
    F_44kHz8BitStereo = 33,
    F_44kHz16BitMono = 34,
    F_44kHz16BitStereo = 35,
    F_48kHz8BitMono = 36,
    F_48kHz8BitStereo = 37,
    F_48kHz16BitMono = 38,
    F_48kHz16BitStereo = 39,
};

}  // namespace Sayora
