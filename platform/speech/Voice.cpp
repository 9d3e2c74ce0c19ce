#include "platform/speech/Voice.h"

#include "platform/Error.h"
#include "platform/audio/PcmConverter.h"
#include "platform/speech/SpeechFormats.h"
#include "platform/speech/SpeechText.h"
#include "platform/audio/WaveWriter.h"

#include <espeak-ng/speak_lib.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace platform::speech {

namespace {

QString errorSource() { return QStringLiteral("Speech"); }

[[noreturn]] void raise(int32_t number, const QString& description) {
    throw RaisedError(number, errorSource(), description);
}

int32_t numberForErrno(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return kErrAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return kErrDiskFull;
    default:
        return kErrWriteFault;
    }
}

struct VoiceEntry {
    QString id;
    QString name;
    // The languages the voice speaks, in lower case, with the engine's priority for each
    // (a lower number is a better fit).
    std::vector<std::pair<QString, int>> languages;
};

// The engine's language list: a priority byte, then the name up to its zero; a zero priority
// ends the list.
std::vector<std::pair<QString, int>> voiceLanguages(const char* list) {
    std::vector<std::pair<QString, int>> languages;
    while (list && *list) {
        const int priority = static_cast<unsigned char>(*list++);
        const QString name = QString::fromUtf8(list).toLower();
        list += std::strlen(list) + 1;
        languages.emplace_back(name, priority);
    }
    return languages;
}

// Moves the voice that best speaks the user's language to the front, the others keeping the
// engine's order: the user's languages are tried in their order of preference (a tag with
// its country before the language alone), English when none of them has a voice.
void putUserLanguageFirst(std::vector<VoiceEntry>& voices, const QStringList& userLanguages) {
    for (const QString& tag : userLanguages + QStringList{QStringLiteral("en")}) {
        const QString wanted = tag.toLower();
        auto best = voices.end();
        int bestPriority = 0;
        for (auto it = voices.begin(); it != voices.end(); ++it)
            for (const auto& [language, priority] : it->languages)
                if (language == wanted && (best == voices.end() || priority < bestPriority)) {
                    best = it;
                    bestPriority = priority;
                }
        if (best != voices.end()) {
            std::rotate(voices.begin(), best, best + 1);
            return;
        }
    }
}

}  // namespace

// What a voice shares with the jobs it queued.
struct VoiceState {
    Voice* owner = nullptr;  // jobs only post to it; the voice outlives its jobs
    std::atomic<bool> paused{false};
};

namespace {

struct Job {
    std::shared_ptr<VoiceState> voice;
    SpeechText text;
    QByteArray voiceId;
    int wordsPerMinute = 175;
    int volume = 100;
    bool punctuation = false;
    audio::PcmFormat format;
    QString device;
    std::unique_ptr<audio::WaveWriter> file;  // set: the job speaks into this file
    std::atomic<bool> cancel{false};
    bool finished = false;
    bool wakeOwner = false;  // the voice waits for this job in its event loop
    int32_t errorNumber = 0;
    QString error;
};

// The engine keeps global state, so one thread runs it for every voice of the process. It is
// started once and runs as long as the process: the engine cannot be shut down and started
// again (a second espeak_Terminate in a process never returns), so it is never shut down.
class Engine {
public:
    static Engine& instance() {
        static Engine* engine = new Engine;  // never destroyed: voices may outlive statics
        return *engine;
    }

    // Starts the engine for the first voice; throws when it cannot start.
    void acquire() {
        std::unique_lock lock(m_mutex);
        if (m_sampleRate > 0) return;
        if (m_thread.joinable()) {  // a start that failed: try again
            lock.unlock();
            m_thread.join();
            lock.lock();
        }
        m_started = false;
        m_thread = std::thread([this] { run(); });
        m_cv.wait(lock, [this] { return m_started; });
        if (m_sampleRate <= 0) raise(kErrEngine, QStringLiteral("The speech engine could not be started."));
    }

    std::vector<VoiceEntry> voices() {
        std::lock_guard lock(m_mutex);
        return m_voices;
    }

    void submit(const std::shared_ptr<Job>& job) {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(job);
        m_cv.notify_all();
    }

    // Drops the voice's queued jobs and stops the one under way.
    void purge(const VoiceState* voice) {
        std::lock_guard lock(m_mutex);
        for (auto it = m_queue.begin(); it != m_queue.end();) {
            if ((*it)->voice.get() == voice) {
                (*it)->finished = true;
                (*it)->errorNumber = kErrAborted;
                (*it)->error = QStringLiteral("The speech was purged.");
                if ((*it)->wakeOwner) wake(**it);
                it = m_queue.erase(it);
            } else {
                ++it;
            }
        }
        if (m_current && m_current->voice.get() == voice) m_current->cancel = true;
        m_done.notify_all();
    }

    bool waitFor(const std::shared_ptr<Job>& job, int ms) {
        std::unique_lock lock(m_mutex);
        const auto finished = [&] { return job->finished; };
        if (ms < 0) {
            m_done.wait(lock, finished);
            return true;
        }
        return m_done.wait_for(lock, std::chrono::milliseconds(ms), finished);
    }

    bool waitIdle(const VoiceState* voice, int ms) {
        std::unique_lock lock(m_mutex);
        const auto idle = [&] {
            if (m_current && m_current->voice.get() == voice) return false;
            for (const auto& j : m_queue)
                if (j->voice.get() == voice) return false;
            return true;
        };
        if (ms < 0) {
            m_done.wait(lock, idle);
            return true;
        }
        return m_done.wait_for(lock, std::chrono::milliseconds(ms), idle);
    }

private:
    Engine() = default;

    // Tells the voice that waits for a job in its event loop that the job has ended.
    static void wake(const Job& job) {
        Voice* owner = job.voice->owner;
        QMetaObject::invokeMethod(owner, [owner] { owner->jobEnded(); }, Qt::QueuedConnection);
    }

    void run();
    void speak(Job& job);
    void synthesize(Job& job);
    static int synthCallback(short* wav, int samples, espeak_EVENT* events);
    int onAudio(short* wav, int samples, espeak_EVENT* events);
    void deliverWords(bool all);
    void writeOut(const std::vector<uint8_t>& bytes);

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::condition_variable m_done;
    std::thread m_thread;
    bool m_started = false;
    int m_sampleRate = 0;
    std::vector<VoiceEntry> m_voices;
    std::deque<std::shared_ptr<Job>> m_queue;
    std::shared_ptr<Job> m_current;

    // Used by the engine's thread only, while a job runs.
    struct PendingWord {
        uint64_t byte;
        int position;
        int length;
    };
    Job* m_job = nullptr;
    std::unique_ptr<audio::PcmConverter> m_converter;
    audio::Playback m_playback;
    bool m_playbackPaused = false;
    std::deque<PendingWord> m_words;
    bool m_writeFailed = false;
};

Engine* g_engine = nullptr;

bool mbrolaDataPresent(const QString& identifier) {
    // "mb/mb-de4" speaks through the MBROLA database "de4".
    const QString db = identifier.section(QLatin1Char('/'), -1).remove(QStringLiteral("mb-"));
    for (const char* dir : {"/usr/share/mbrola/", "/usr/share/mbrola/voices/"}) {
        const QString base = QString::fromLatin1(dir) + db;
        if (QFileInfo(base + QLatin1Char('/') + db).isFile() || QFileInfo(base).isFile()) return true;
    }
    return false;
}

void Engine::run() {
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 500, nullptr, 0);
    std::vector<VoiceEntry> voices;
    if (rate > 0) {
        espeak_SetSynthCallback(&Engine::synthCallback);
        if (const espeak_VOICE** list = espeak_ListVoices(nullptr)) {
            for (int i = 0; list[i]; ++i) {
                const QString id = QString::fromUtf8(list[i]->identifier);
                if (id.startsWith(QStringLiteral("mb/")) && !mbrolaDataPresent(id)) continue;
                voices.push_back({id, QString::fromUtf8(list[i]->name), voiceLanguages(list[i]->languages)});
            }
            putUserLanguageFirst(voices, QLocale::system().uiLanguages());
        }
    }
    std::unique_lock lock(m_mutex);
    m_sampleRate = rate;
    m_voices = std::move(voices);
    m_started = true;
    g_engine = this;
    m_cv.notify_all();
    if (rate <= 0) return;
    for (;;) {
        m_cv.wait(lock, [this] { return !m_queue.empty(); });
        m_current = m_queue.front();
        m_queue.pop_front();
        lock.unlock();
        speak(*m_current);
        lock.lock();
        m_current->finished = true;
        if (m_current->wakeOwner) wake(*m_current);
        m_current.reset();
        m_done.notify_all();
    }
}

// Every job is one stream for its voice: Start and End are posted also when it fails, so
// that the voice's host never waits for an end that does not come.
void Engine::speak(Job& job) {
    Voice* owner = job.voice->owner;
    QMetaObject::invokeMethod(owner, [owner] { emit owner->startStream(); }, Qt::QueuedConnection);
    synthesize(job);
    m_playback.close();
    m_words.clear();
    m_converter.reset();
    m_job = nullptr;
    QMetaObject::invokeMethod(owner, [owner] { emit owner->endStream(); }, Qt::QueuedConnection);
}

void Engine::synthesize(Job& job) {
    const auto fail = [&job](int32_t number, const QString& text) {
        job.errorNumber = number;
        job.error = text;
    };
    if (espeak_SetVoiceByName(job.voiceId.constData()) != EE_OK) {
        if (job.file) job.file->discard();
        return fail(kErrEngine, QStringLiteral("The voice \"%1\" cannot speak.").arg(QString::fromUtf8(job.voiceId)));
    }
    espeak_SetParameter(espeakRATE, job.wordsPerMinute, 0);
    espeak_SetParameter(espeakVOLUME, job.volume, 0);
    espeak_SetParameter(espeakPUNCTUATION, job.punctuation ? espeakPUNCT_ALL : espeakPUNCT_NONE, 0);

    m_job = &job;
    m_converter = std::make_unique<audio::PcmConverter>(audio::PcmFormat{m_sampleRate, 1, audio::SampleType::S16}, job.format);
    m_words.clear();
    m_writeFailed = false;
    if (!m_converter->isValid()) {
        if (job.file) job.file->discard();
        return fail(kErrEngine, QStringLiteral("The speech format cannot be produced."));
    }
    if (!job.file) {
        QString error;
        m_playbackPaused = job.voice->paused;
        if (!m_playback.open(job.device, job.format, m_playbackPaused, &error))
            return fail(kErrEngine, QStringLiteral("The audio output cannot be opened (%1).").arg(error));
    }

    unsigned int id = 0;
    const unsigned int options = espeakCHARS_UTF8 | (job.text.markup ? espeakSSML : 0);
    const espeak_ERROR result = espeak_Synth(job.text.utf8.constData(), static_cast<size_t>(job.text.utf8.size()) + 1, 0,
                                             POS_CHARACTER, 0, options, &id, nullptr);
    if (!job.cancel && !m_writeFailed) writeOut(m_converter->flush());

    if (job.file) {
        if (result != EE_OK) {
            job.file->discard();
            fail(kErrEngine, QStringLiteral("The speech engine failed."));
        } else if (m_writeFailed || job.cancel || !job.file->commit()) {
            if (job.cancel && !m_writeFailed) {
                job.file->discard();
                fail(kErrAborted, QStringLiteral("The speech was purged."));
            } else {
                fail(numberForErrno(job.file->errorCode()), job.file->errorString());
            }
        }
        deliverWords(true);
    } else {
        // Let the device play out what it was given, then the tail of its own buffer.
        while (!job.cancel && m_playback.bytesPlayed() < m_playback.bytesWritten()) {
            deliverWords(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!job.cancel) {
            deliverWords(true);
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_playback.latencyMs());
            while (!job.cancel && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        m_playback.clear();
        if (result != EE_OK) fail(kErrEngine, QStringLiteral("The speech engine failed."));
    }
}

int Engine::synthCallback(short* wav, int samples, espeak_EVENT* events) {
    return g_engine ? g_engine->onAudio(wav, samples, events) : 1;
}

void Engine::writeOut(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return;
    if (m_job->file) {
        if (!m_job->file->write(bytes.data(), bytes.size())) m_writeFailed = true;
    } else {
        m_playback.write(bytes.data(), bytes.size());
    }
}

// Words reach the host when the device has played up to them.
void Engine::deliverWords(bool all) {
    Job& job = *m_job;
    const bool paused = job.voice->paused;
    if (!job.file && paused != m_playbackPaused) {
        m_playbackPaused = paused;
        m_playback.setPaused(paused);
    }
    const uint64_t played = job.file ? UINT64_MAX : m_playback.bytesPlayed();
    Voice* owner = job.voice->owner;
    while (!m_words.empty() && (all || m_words.front().byte <= played)) {
        const PendingWord w = m_words.front();
        m_words.pop_front();
        QMetaObject::invokeMethod(owner, [owner, w] { emit owner->word(w.position, w.length); }, Qt::QueuedConnection);
    }
}

int Engine::onAudio(short* wav, int samples, espeak_EVENT* events) {
    if (!m_job) return 1;
    Job& job = *m_job;
    if (job.cancel || m_writeFailed) return 1;
    const audio::PcmFormat& f = job.format;
    for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        // The engine sends some words of no length, at a blank, at the text's start or inside a
        // tag: they are no words to show.
        if (e->type != espeakEVENT_WORD || e->length <= 0) continue;
        const auto [position, length] = job.text.wordRange(e->text_position, e->length);
        const uint64_t byte = static_cast<uint64_t>(e->audio_position) * static_cast<uint64_t>(f.rate) / 1000 *
                              static_cast<uint64_t>(f.frameBytes());
        m_words.push_back({byte, position, length});
    }
    if (wav && samples > 0) writeOut(m_converter->convert(wav, samples));
    if (job.file) {
        deliverWords(true);
        return m_writeFailed ? 1 : 0;
    }
    // Keep only a little audio ahead of the device, so that words, pause and stop follow
    // what is heard and memory stays small whatever the text's length.
    const uint64_t ahead = static_cast<uint64_t>(f.bytesPerSecond()) / 4;
    deliverWords(false);
    while (!job.cancel && m_playback.bytesWritten() > m_playback.bytesPlayed() + ahead) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        deliverWords(false);
    }
    return job.cancel ? 1 : 0;
}

}  // namespace

Voice::Voice(QObject* parent) : QObject(parent), m_formatType(kDefaultFormatType) {
    Engine::instance().acquire();
    m_state = std::make_shared<VoiceState>();
    m_state->owner = this;
    const auto voices = Engine::instance().voices();
    // The first voice speaks the user's language.
    if (!voices.empty()) m_voiceId = voices.front().id;
}

Voice::~Voice() {
    Engine::instance().purge(m_state.get());
    Engine::instance().waitIdle(m_state.get(), -1);
}

QStringList Voice::voiceNames() const {
    QStringList names;
    for (const auto& v : Engine::instance().voices()) names << v.name;
    return names;
}

QStringList Voice::audioOutputNames() const { return audio::playbackDevices(); }

void Voice::setVoice(int position) {
    const auto voices = Engine::instance().voices();
    if (position < 0 || position >= static_cast<int>(voices.size()))
        raise(kErrInvalidArgument, QStringLiteral("There is no voice at position %1.").arg(position));
    m_voiceId = voices[static_cast<size_t>(position)].id;
}

void Voice::setAudioOutput(int position) {
    const QStringList outputs = audioOutputNames();
    if (position < 0 || position >= outputs.size())
        raise(kErrInvalidArgument, QStringLiteral("There is no audio output at position %1.").arg(position));
    m_device = outputs.at(position);
    m_streamIsClosedFile = false;
    m_formatType = kDefaultFormatType;
}

void Voice::setFormatType(int type) {
    if (!formatForType(type)) raise(kErrInvalidArgument, QStringLiteral("%1 is not a speech format.").arg(type));
    m_formatType = type;
}

void Voice::setRate(int rate) {
    if (rate < -10 || rate > 10) raise(kErrInvalidArgument, QStringLiteral("The rate must be from -10 to 10."));
    m_rate = rate;
}

void Voice::setVolume(int volume) {
    if (volume < 0 || volume > 100) raise(kErrInvalidArgument, QStringLiteral("The volume must be from 0 to 100."));
    m_volume = volume;
}

namespace {

// The text to speak, read from the file it names with FlagIsFilename, made ready for the engine.
SpeechText prepare(const QString& given, int32_t flags) {
    QString text = given;
    if (flags & FlagIsFilename) {
        QFile f(given);
        if (!f.open(QIODevice::ReadOnly))
            raise(kErrPathNotFound, QStringLiteral("Cannot read \"%1\": %2").arg(given, f.errorString()));
        text = QString::fromUtf8(f.readAll());
    }
    const bool markup = (flags & FlagIsXML) || (!(flags & FlagIsNotXML) && looksLikeMarkup(text));
    // Text that is not well-formed markup ("5 < 6", a tag left open) is spoken as the text it is.
    auto prepared = prepareSpeechText(text, markup, nullptr);
    if (!prepared) prepared = prepareSpeechText(text, false, nullptr);
    return std::move(*prepared);
}

int wordsPerMinute(int rate) {
    // Each step of 10 triples or thirds the default speed.
    const double wpm = 175.0 * std::pow(3.0, rate / 10.0);
    return std::clamp(static_cast<int>(std::lround(wpm)), 80, 450);
}

std::shared_ptr<Job> makeJob(const std::shared_ptr<VoiceState>& state, SpeechText&& text, const QString& voiceId,
                             int rate, int volume, int32_t flags, int formatType) {
    auto job = std::make_shared<Job>();
    job->voice = state;
    job->text = std::move(text);
    job->voiceId = voiceId.toUtf8();
    job->wordsPerMinute = wordsPerMinute(rate);
    job->volume = volume;
    job->punctuation = flags & FlagSpeakPunc;
    job->format = *formatForType(formatType);
    return job;
}

}  // namespace

void Voice::speak(const QString& text, int32_t flags) {
    if (flags & FlagPurgeBeforeSpeak) Engine::instance().purge(m_state.get());
    if (text.isEmpty()) return;
    if (m_streamIsClosedFile) raise(kErrStreamClosed, QStringLiteral("The output stream is a closed file."));
    auto job = makeJob(m_state, prepare(text, flags), m_voiceId, m_rate, m_volume, flags, m_formatType);
    job->device = m_device;
    Engine::instance().submit(job);
    if (!(flags & FlagAsync)) {
        Engine::instance().waitFor(job, -1);
        if (job->errorNumber != 0 && job->errorNumber != kErrAborted) raise(job->errorNumber, job->error);
    }
}

void Voice::speakToWaveFile(const QString& text, const QString& fileName, int32_t flags) {
    const int type = m_formatType;
    if (text.isEmpty()) raise(kErrInvalidArgument, QStringLiteral("The text is empty."));
    SpeechText prepared = prepare(text, flags);
    auto file = std::make_unique<audio::WaveWriter>();
    if (!file->open(fileName, *formatForType(type))) raise(numberForErrno(file->errorCode()), file->errorString());
    m_streamIsClosedFile = true;
    if (flags & FlagPurgeBeforeSpeak) Engine::instance().purge(m_state.get());
    auto job = makeJob(m_state, std::move(prepared), m_voiceId, m_rate, m_volume, flags, type);
    job->file = std::move(file);
    // On a thread with an event loop (the window's), the wait runs that loop: the window keeps
    // repainting, and a purge (Stop) ends the speech while the file is written. The engine's
    // thread tells the loop when the job has ended, through a queued call.
    const bool loop = QThread::currentThread() == thread() && QAbstractEventDispatcher::instance() != nullptr &&
                      QCoreApplication::instance() != nullptr;
    job->wakeOwner = loop;
    Engine::instance().submit(job);
    if (loop) {
        QEventLoop wait;
        QEventLoop* outer = m_fileWait;
        m_fileWait = &wait;
        while (!Engine::instance().waitFor(job, 0)) wait.exec();
        m_fileWait = outer;
    } else {
        Engine::instance().waitFor(job, -1);
    }
    if (job->errorNumber != 0) raise(job->errorNumber, job->error);
}

void Voice::jobEnded() {
    if (m_fileWait) m_fileWait->quit();
}

void Voice::pause() { m_state->paused = true; }
void Voice::resume() { m_state->paused = false; }

bool Voice::waitUntilDone(int ms) { return Engine::instance().waitIdle(m_state.get(), ms); }

}  // namespace platform::speech
