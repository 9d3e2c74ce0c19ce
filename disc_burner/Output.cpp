/*
 * Turns platform statuses and data-writer progress events into output lines, and holds the event
 * sink's lifetime and connection helpers used by both burn flows. A sink is created with a count
 * of zero; ConnectSink takes the one reference and then connects it to a writer. ReleaseSink
 * disconnects it and drops that reference. While the sink is connected, Update maps each progress
 * action to a marker line or a percentage.
 */
#include "disc_burner/Discorra.h"

#include <cstdio>
#include <iostream>

namespace discorra {

using namespace platform::mastering;

// With no description, an extra blank line follows the code.
void PrintErrorDescription(Status status) {
    const std::string text = describeStatus(status);
    if (!text.empty())
        std::printf("  Returned %08x: %s\n", static_cast<unsigned int>(status), text.c_str());
    else
        std::printf("  Returned %08x: (no description)\n\n", static_cast<unsigned int>(status));
}

// The product is computed in 64 bits, so a large sector count times 100 cannot overflow; 512 of
// 2048 sectors prints 25. A zero total or a count past the total prints nothing.
void PrintWritingProgress(uint32_t written, uint32_t total) {
    if (total == 0 || written > total) return;
    const uint64_t percent = static_cast<uint64_t>(written) * 100 / total;
    std::cout << "BurnerWriting:" << percent << std::endl;
}

// The new object's count is zero, so the caller must AddRef before anything calls Release.
Status CTestDataWriter2Event::CreateInstance(CTestDataWriter2Event*& out) {
    out = new (std::nothrow) CTestDataWriter2Event;
    return out ? kOk : kOutOfMemory;
}

uint32_t CTestDataWriter2Event::AddRef() { return ++m_refCount; }

// The object deletes itself when the count drops from one to zero; nothing may touch it after
// that.
uint32_t CTestDataWriter2Event::Release() {
    const uint32_t count = --m_refCount;
    if (count == 0) delete this;
    return count;
}

// A cookie of zero means "not connected", so a second Advise on a connected sink fails without
// touching the writer.
Status CTestDataWriter2Event::Advise(DataWriter& writer) {
    if (m_cookie != 0) return kFail;
    uint32_t cookie = 0;
    const Status status = writer.connect(this, cookie);
    if (succeeded(status)) {
        m_writer = &writer;
        m_cookie = cookie;
    }
    return status;
}

// The connection state is cleared even when disconnect fails, so a second Unadvise returns kFail.
Status CTestDataWriter2Event::Unadvise() {
    if (m_cookie == 0 || !m_writer) return kFail;
    const Status status = m_writer->disconnect(m_cookie);
    m_cookie = 0;
    m_writer = nullptr;
    return status;
}

Status CTestDataWriter2Event::Update(const WriteProgress& progress) {
    switch (progress.currentAction) {
    case ValidatingMedia:
        std::cout << "Validating media..." << std::endl;
        break;
    case FormattingMedia:
        std::cout << "Formatting media..." << std::endl;
        break;
    case InitializingHardware:
        std::cout << "BurnerInitializing" << std::endl;
        break;
    case CalibratingPower:
        std::cout << "Calibrating power..." << std::endl;
        break;
    // The difference is taken in 32 bits: a last address below the start wraps, for example 99
    // minus 100 gives 4294967295, which exceeds the total and so prints nothing.
    case WritingData:
        PrintWritingProgress(static_cast<uint32_t>(progress.lastWrittenLba) - static_cast<uint32_t>(progress.startLba),
                             static_cast<uint32_t>(progress.sectorCount));
        break;
    case Finalization:
        std::cout << "BurnerFinalization" << std::endl;
        break;
    case Completed:
        std::cout << "BurnerCompleted" << std::endl;
        break;
    default:
        break;
    }
    return kOk;
}

// The reference taken right after creation is the one ReleaseSink later drops. If Advise fails,
// the sink remains allocated and referenced until ReleaseSink runs.
void ConnectSink(Status& status, DataWriter& writer, CTestDataWriter2Event*& sink) {
    Gated(status, "ERROR to create event sink\n", [&] {
        const Status created = CTestDataWriter2Event::CreateInstance(sink);
        if (succeeded(created)) sink->AddRef();
        return created;
    });
    Gated(status, "ERROR to hookup event sink\n", [&] { return sink->Advise(writer); });
}

void WriteStream(Status& status, DataWriter& writer, ImageStream* stream) {
    Gated(status, "ERROR to write stream\n", [&] {
        std::cout << "BurnerStartBurning" << std::endl;
        return writer.write(stream);
    });
}

// Safe to call twice: the pointer is nulled, so the second call returns at once.
void ReleaseSink(CTestDataWriter2Event*& sink) {
    if (!sink) return;
    if (sink->IsConnected()) sink->Unadvise();
    sink->Release();
    sink = nullptr;
}

}  // namespace discorra
