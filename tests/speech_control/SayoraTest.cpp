#include "tests/common/QvTest.h"
#include "tests/speech_control/SayoraHost.h"

#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <cmath>
#include <cstring>

using namespace sayoratest;
namespace M = Sayora::Member;
namespace E = Sayora::Event;

namespace {

class SayoraTest : public testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(host.create(&error)) << error.toStdString();
    }
    void init() { ASSERT_EQ(host.call(M::Init).longValue(), 0); }
    QString scratch(const QString& name) const { return QDir(qvtest::scratchDir()).filePath(name); }
    // The Error events so far, as their descriptions.
    QStringList errors() const {
        QStringList r;
        for (const auto& e : host.eventsOf(E::Error)) r << e.args.value(1).toString();
        return r;
    }
    bool waitFor(DispId event, int count = 1, int ms = 10000) {
        return QTest::qWaitFor([&] { return host.count(event) >= count; }, ms);
    }

    Host host;
};

struct Probe {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    QString codec;
    double duration = 0;
};

Probe probe(const QString& file) {
    const auto r = qvtest::run(QStringLiteral("ffprobe"),
                               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_streams"),
                                QStringLiteral("-of"), QStringLiteral("json"), file});
    Probe p;
    const auto stream = QJsonDocument::fromJson(r.out).object().value(QStringLiteral("streams")).toArray().at(0).toObject();
    p.rate = stream.value(QStringLiteral("sample_rate")).toString().toInt();
    p.channels = stream.value(QStringLiteral("channels")).toInt();
    p.bits = stream.value(QStringLiteral("bits_per_sample")).toInt();
    p.codec = stream.value(QStringLiteral("codec_name")).toString();
    p.duration = stream.value(QStringLiteral("duration")).toString().toDouble();
    return p;
}

// Many files at once: one run of FFmpeg's prober reads them all (ffprobe takes one file).
std::vector<Probe> probeAll(const QStringList& files) {
    QStringList args{QStringLiteral("-hide_banner")};
    for (const QString& f : files) args << QStringLiteral("-i") << f;
    const QString out = QString::fromUtf8(qvtest::run(QStringLiteral("ffmpeg"), args).err);
    static const QRegularExpression input(
        QStringLiteral("Input #(\\d+), wav, from .*\\n\\s*Duration: (\\d+):(\\d+):([\\d.]+).*\\n"
                       "\\s*Stream #\\d+:0: Audio: (\\w+) .*, (\\d+) Hz, (mono|stereo), (\\w+)"));
    std::vector<Probe> probes(static_cast<size_t>(files.size()));
    for (auto it = input.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        Probe& p = probes.at(static_cast<size_t>(m.captured(1).toInt()));
        p.duration = m.captured(2).toInt() * 3600 + m.captured(3).toInt() * 60 + m.captured(4).toDouble();
        p.codec = m.captured(5);
        p.rate = m.captured(6).toInt();
        p.channels = m.captured(7) == QStringLiteral("mono") ? 1 : 2;
        p.bits = m.captured(8) == QStringLiteral("u8") ? 8 : m.captured(8) == QStringLiteral("s16") ? 16 : 0;
    }
    return probes;
}

const QString kSentence = QStringLiteral("The quick brown fox jumps over the lazy dog.");

}  // namespace

// Registration as the install step does it, with qvreg; then creation as a host does it.
TEST(SayoraRegistration, QvregRegistersTheLibraryAndUndoesIt) {
    namespace reg = platform::registry;
    const QString qvreg = QStringLiteral(QV_BINARY_DIR "/tools/qvreg/qvreg");
    auto run = qvtest::run(qvreg, {QStringLiteral("regsvr"), ocxPath()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto hive = reg::Hive::ClassesRoot;
    const QString clsid = guidText(Sayora::kClsidSayora);
    EXPECT_EQ(reg::queryValue(hive, QStringLiteral("Sayora_ActiveX.cSayora\\Clsid"), QString())->text, clsid);
    const QString key = QStringLiteral("CLSID\\") + clsid;
    EXPECT_EQ(reg::queryValue(hive, key + QStringLiteral("\\InprocServer32"), QString())->text,
              QFileInfo(ocxPath()).canonicalFilePath());
    EXPECT_EQ(reg::queryValue(hive, key + QStringLiteral("\\ProgID"), QString())->text, QStringLiteral("Sayora_ActiveX.cSayora"));
    EXPECT_TRUE(reg::keyExists(hive, key + QStringLiteral("\\Control")));
    EXPECT_EQ(reg::queryValue(hive, key + QStringLiteral("\\TypeLib"), QString())->text, guidText(Sayora::kLibidSayora));
    EXPECT_EQ(reg::queryValue(hive, QStringLiteral("Interface\\") + guidText(Sayora::kIidSayora), QString())->text,
              QStringLiteral("_cSayora"));
    EXPECT_EQ(reg::queryValue(hive, QStringLiteral("Interface\\") + guidText(Sayora::kIidSayoraEvents), QString())->text,
              QStringLiteral("__cSayora"));
    const QString lib = QStringLiteral("TypeLib\\") + guidText(Sayora::kLibidSayora) + QStringLiteral("\\3.1");
    EXPECT_EQ(reg::queryValue(hive, lib, QString())->text, QStringLiteral("Sayora_ActiveX"));
    EXPECT_EQ(reg::queryValue(hive, lib + QStringLiteral("\\FLAGS"), QString())->text, QStringLiteral("2"));

    // Created by the class identifier as well; the control keeps its size.
    QString error;
    auto byClsid = createInstance<Dispatch>(clsid, &error);
    ASSERT_TRUE(byClsid) << error.toStdString();
    auto control = byClsid.query<Control>();
    ASSERT_TRUE(control);
    int32_t w = 0, h = 0;
    control->setExtent(3000, 100);
    control->extent(&w, &h);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 512);
    DispId id = 0;
    EXPECT_EQ(byClsid->idOfName(QStringLiteral("speaktowavefile"), &id), kOk);
    EXPECT_EQ(id, M::SpeakToWaveFile);

    byClsid = {};
    control = {};
    run = qvtest::run(qvreg, {QStringLiteral("regsvr"), QStringLiteral("/u"), ocxPath()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(reg::keyExists(hive, key));
    EXPECT_FALSE(reg::keyExists(hive, QStringLiteral("Sayora_ActiveX.cSayora")));
    EXPECT_FALSE(reg::keyExists(hive, QStringLiteral("TypeLib\\") + guidText(Sayora::kLibidSayora)));
    void* none = nullptr;
    EXPECT_EQ(createInstance(QStringLiteral("Sayora_ActiveX.cSayora"), Dispatch::iid(), &none), kClassNotRegistered);
    run = qvtest::run(qvreg, {QStringLiteral("regsvr"), qvtest::scratchDir() + QStringLiteral("/none.ocx")});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("none.ocx"));
}

TEST_F(SayoraTest, BeforeInitTrappedMembersRaiseErrorAndOthersFailOrWork) {
    struct Case {
        DispId id;
        InvokeKind kind;
        std::vector<Variant> args;
        const char* text;
        bool returnsNumber;
    };
    const std::vector<Case> trapped = {
        {M::GetVoicesX, InvokeKind::Method, {}, "GetVoicesX Error:", false},
        {M::GetOutputsX, InvokeKind::Method, {}, "GetOutputsX Error:", false},
        {M::GetVoices, InvokeKind::Method, {}, "GetVoices Error:", false},
        {M::GetOutputs, InvokeKind::Method, {}, "GetOutputs Error:", false},
        {M::Voice_Index, InvokeKind::PropertyPut, {Variant(0)}, "Voice_Index Error:", false},
        {M::Voice_Output, InvokeKind::PropertyPut, {Variant(0)}, "Voice_Output Error:", false},
        {M::Voice_Format, InvokeKind::PropertyPut, {Variant(22)}, "Voice_Format Error:", false},
        {M::Speak, InvokeKind::Method, {Variant(QStringLiteral("Hello"))}, "Speak Error:", true},
        {M::SpeakStop, InvokeKind::Method, {}, "SpeakStop Error:", true},
        {M::SpeakPause, InvokeKind::Method, {}, "SpeakPause Error:", true},
        {M::SpeakToWaveFile, InvokeKind::Method, {Variant(QStringLiteral("Hello")), Variant(QStringLiteral("/nonexistent/x.wav"))},
         "SpeakToWaveFile Error:", true},
    };
    for (const auto& c : trapped) {
        SCOPED_TRACE(c.text);
        host.take();
        const Call r = host.call(c.id, c.args, c.kind);
        EXPECT_EQ(r.hr, kOk);
        const auto ev = host.eventsOf(E::Error);
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0].args.value(0).toInt(), 91);
        // No blank after the colon of the fixed text.
        EXPECT_EQ(ev[0].args.value(1).toString(),
                  QString::fromLatin1(c.text) + QStringLiteral("Object variable or With block variable not set"));
        if (c.returnsNumber) {
            EXPECT_EQ(r.longValue(), 91);
        }
        if (c.id == M::GetVoices || c.id == M::GetOutputs) {
            EXPECT_EQ(r.result.type(), Variant::Type::Object);
            EXPECT_FALSE(r.result.toObject());
        }
        if (c.id == M::GetVoicesX || c.id == M::GetOutputsX) {
            EXPECT_EQ(r.longValue(), 0);
        }
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("/nonexistent/x.wav")));

    // Untrapped members fail the call itself and raise nothing.
    host.take();
    for (DispId id : {M::Voice_Rate, M::Voice_Volume}) {
        Call g = host.get(id);
        EXPECT_EQ(g.hr, kException);
        EXPECT_EQ(g.exception.number, 91);
        EXPECT_EQ(host.put(id, 1).hr, kException);
    }
    EXPECT_EQ(host.call(M::GetVoiceXVal, {Variant(1)}).hr, kException);
    EXPECT_EQ(host.count(E::Error), 0);

    // These work without a voice.
    EXPECT_EQ(host.put(M::Voice_Flags, 11).hr, kOk);
    EXPECT_EQ(host.get(M::IsTTSSpeaking).result.boolValue(), false);
    EXPECT_EQ(host.get(M::IsTTSPause).result.boolValue(), false);
    EXPECT_EQ(host.call(M::Speak, {Variant(QString())}).longValue(), 0);  // an empty text is ignored
    EXPECT_EQ(host.call(M::DeInit).longValue(), 0);
    EXPECT_EQ(host.call(M::DeInit).longValue(), 0);
    EXPECT_EQ(host.count(E::Error), 0);
    // Wrong shapes of call are refused by the dispatch itself.
    EXPECT_EQ(host.get(M::Voice_Flags).hr, kMemberNotFound);
    EXPECT_EQ(host.put(M::IsTTSSpeaking, 1).hr, kMemberNotFound);
    EXPECT_EQ(host.call(M::Speak).hr, kBadParamCount);
    EXPECT_EQ(host.call(0x12345).hr, kMemberNotFound);
}

TEST_F(SayoraTest, GetFormatsRaisesTheTableInOrder) {
    for (int round = 0; round < 2; ++round) {  // before and after Init
        host.take();
        EXPECT_EQ(host.call(M::GetFormats).longValue(), 0);
        const auto ev = host.eventsOf(E::Formats);
        ASSERT_EQ(ev.size(), 36u);
        EXPECT_EQ(ev.front().args, (QVariantList{QStringLiteral("SAFT8kHz8BitMono"), 4}));
        EXPECT_EQ(ev.back().args, (QVariantList{QStringLiteral("SAFT48kHz16BitStereo"), 39}));
        const QStringList rates = {QStringLiteral("8"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("16"),
                                   QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("32"), QStringLiteral("44"),
                                   QStringLiteral("48")};
        const QStringList kinds = {QStringLiteral("8BitMono"), QStringLiteral("8BitStereo"), QStringLiteral("16BitMono"),
                                   QStringLiteral("16BitStereo")};
        for (int i = 0; i < 36; ++i) {
            EXPECT_EQ(ev[i].args.value(0).toString(),
                      QStringLiteral("SAFT") + rates[i / 4] + QStringLiteral("kHz") + kinds[i % 4]);
            EXPECT_EQ(ev[i].args.value(1).toInt(), 4 + i);
        }
        EXPECT_EQ(host.count(E::Error), 0);
        init();
    }
}

TEST_F(SayoraTest, VoicesAndOutputsAreListedAndChosen) {
    init();
    const int voices = host.call(M::GetVoicesX).longValue();
    ASSERT_GT(voices, 0);
    EXPECT_EQ(host.call(M::GetVoicesX).longValue(), voices);  // no duplicates
    QStringList names;
    for (int i = 1; i <= voices; ++i) names << host.call(M::GetVoiceXVal, {Variant(i)}).result.stringValue();
    EXPECT_FALSE(names.contains(QString()));
    EXPECT_EQ(host.call(M::GetVoiceXVal, {Variant(0)}).hr, kException);
    EXPECT_EQ(host.call(M::GetVoiceXVal, {Variant(voices + 1)}).hr, kException);
    Call all = host.call(M::GetVoices);
    QStringList fromCollection;
    ASSERT_TRUE(readStringCollection(all.result.toObject().get(), &fromCollection));
    EXPECT_EQ(fromCollection, names);

    const int outputs = host.call(M::GetOutputsX).longValue();
    EXPECT_EQ(outputs, 1);  // the dummy driver's one device
    EXPECT_FALSE(host.call(M::GetOutputXVal, {Variant(1)}).result.stringValue().isEmpty());
    EXPECT_EQ(host.call(M::GetOutputXVal, {Variant(2)}).hr, kException);
    EXPECT_EQ(host.count(E::Error), 0);

    // Choosing by 0-based position; a position at the count is refused with the fixed text.
    host.put(M::Voice_Index, 0);
    host.put(M::Voice_Index, voices - 1);
    host.put(M::Voice_Output, 0);
    host.put(M::Voice_Format, 4);
    EXPECT_EQ(host.count(E::Error), 0);
    for (auto [id, text] : {std::pair{M::Voice_Index, "Voice_Index Error:"}, std::pair{M::Voice_Output, "Voice_Output Error:"},
                            std::pair{M::Voice_Format, "Voice_Format Error:"}}) {
        host.take();
        host.put(id, id == M::Voice_Index ? voices : id == M::Voice_Output ? outputs : 40);
        host.put(id, -1);
        ASSERT_EQ(errors().size(), 2);
        EXPECT_TRUE(errors()[0].startsWith(QString::fromLatin1(text))) << errors()[0].toStdString();
    }

    // Rate and volume belong to the voice: refused values fail the call, raising nothing.
    host.take();
    EXPECT_EQ(host.put(M::Voice_Rate, -10).hr, kOk);
    EXPECT_EQ(host.get(M::Voice_Rate).longValue(), -10);
    EXPECT_EQ(host.put(M::Voice_Volume, 50).hr, kOk);
    EXPECT_EQ(host.get(M::Voice_Volume).longValue(), 50);
    EXPECT_EQ(host.put(M::Voice_Rate, 11).hr, kException);
    EXPECT_EQ(host.put(M::Voice_Volume, 101).hr, kException);
    EXPECT_EQ(host.count(E::Error), 0);

    // A second Init makes a new voice with the engine's defaults.
    init();
    EXPECT_EQ(host.get(M::Voice_Rate).longValue(), 0);
    EXPECT_EQ(host.get(M::Voice_Volume).longValue(), 100);
}

// The voice list as a process started in a locale sees it: the run below starts this test again
// in each locale, and it writes the names it lists, one a line, where QV_VOICES_OUT says.
TEST_F(SayoraTest, VoicesAsListedInThisLocale) {
    const QString out = qEnvironmentVariable("QV_VOICES_OUT");
    if (out.isEmpty()) GTEST_SKIP() << "run by VoiceOfTheUsersLanguageComesFirst";
    init();
    QStringList names;
    const int voices = host.call(M::GetVoicesX).longValue();
    for (int i = 1; i <= voices; ++i) names << host.call(M::GetVoiceXVal, {Variant(i)}).result.stringValue();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(names.join(QLatin1Char('\n')).toUtf8());
}

// The first voice listed speaks the user's language, as the messages' locale names it (a
// language with its country before the language alone); English when no voice speaks it.
// The other voices keep the engine's order.
TEST(SayoraVoiceOrder, VoiceOfTheUsersLanguageComesFirst) {
    struct Row {
        QStringList env;
        QString first;
    };
    const std::vector<Row> rows = {
        {{"LANG=C.UTF-8"}, "English (Great Britain)"},
        {{}, "English (Great Britain)"},
        {{"LANG=xx_YY.UTF-8"}, "English (Great Britain)"},
        {{"LANG=de_DE.UTF-8"}, "German"},
        {{"LANG=en_US.UTF-8"}, "English (America)"},
        {{"LANG=en_GB.UTF-8"}, "English (Great Britain)"},
        {{"LANG=pt_BR.UTF-8"}, "Portuguese (Brazil)"},
        {{"LANG=pt_PT.UTF-8"}, "Portuguese (Portugal)"},
        {{"LANG=nb_NO.UTF-8"}, "Norwegian Bokmål"},
        {{"LANG=de_DE.UTF-8", "LC_MESSAGES=es_ES.UTF-8"}, "Spanish (Spain)"},
        {{"LANG=de_DE.UTF-8", "LC_MESSAGES=es_ES.UTF-8", "LC_ALL=fr_FR.UTF-8"}, "French (France)"},
    };
    QList<QStringList> lists;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.env.join(' ').toStdString());
        const QString out = QDir(qvtest::scratchDir()).filePath(QStringLiteral("voices%1.txt").arg(lists.size()));
        const QStringList args = QStringList{"-u", "LANG", "-u", "LC_ALL", "-u", "LC_MESSAGES", "-u", "LANGUAGE",
                                             "QV_VOICES_OUT=" + out} +
                                 row.env +
                                 QStringList{QCoreApplication::applicationFilePath(),
                                             "--gtest_filter=SayoraTest.VoicesAsListedInThisLocale"};
        const qvtest::RunResult r = qvtest::run(QStringLiteral("env"), args);
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList names = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        ASSERT_GT(names.size(), 100);
        EXPECT_EQ(names.front(), row.first);
        lists << names;
    }
    // Without the two voices that any two locales put first, their lists are the same.
    for (const QStringList& list : lists) {
        QStringList a = list, b = lists.front();
        for (QStringList* l : {&a, &b}) {
            l->removeOne(list.front());
            l->removeOne(lists.front().front());
        }
        EXPECT_EQ(a, b) << list.front().toStdString();
    }
}

// A host that knows only the ProgID speaks into a wave file of each format.
TEST_F(SayoraTest, SpeakToWaveFileWritesEveryFormat) {
    init();
    host.put(M::Voice_Flags, 11);
    QStringList files;
    for (int type = 4; type <= 39; ++type) {
        host.put(M::Voice_Format, type);
        files << scratch(QStringLiteral("f%1.wav").arg(type));
        ASSERT_EQ(host.call(M::SpeakToWaveFile, {Variant(QStringLiteral("Hello there.")), Variant(files.last())}).longValue(), 0);
    }
    const auto probes = probeAll(files);
    const double reference = probes.at(22 - 4).duration;  // the engine's own format
    EXPECT_GT(reference, 0.5);
    static const int rates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
    for (int i = 0; i < 36; ++i) {
        SCOPED_TRACE(files[i].toStdString());
        const Probe& p = probes.at(static_cast<size_t>(i));
        EXPECT_EQ(p.codec, i % 4 < 2 ? QStringLiteral("pcm_u8") : QStringLiteral("pcm_s16le"));
        EXPECT_EQ(p.rate, rates[i / 4]);
        EXPECT_EQ(p.channels, i % 2 + 1);
        EXPECT_EQ(p.bits, i % 4 < 2 ? 8 : 16);
        EXPECT_NEAR(p.duration, reference, 0.02);
    }
    // ffprobe itself agrees on one of them.
    const Probe one = probe(files.at(35));
    EXPECT_EQ(one.rate, 48000);
    EXPECT_EQ(one.channels, 2);
    EXPECT_EQ(one.bits, 16);
    EXPECT_EQ(host.count(E::Error), 0);
    EXPECT_EQ(QDir(qvtest::scratchDir()).entryList(QDir::Files | QDir::Hidden).size(), 36);  // no temporary left

    // Stereo carries the voice on both sides at its own level (two syntheses of a text differ
    // in a few samples, so their levels are compared).
    const auto samples = [](const QString& file) {
        const QByteArray data = qvtest::readFile(file).mid(44);  // after the header both files have
        std::vector<int16_t> v(size_t(data.size() / 2));
        std::memcpy(v.data(), data.constData(), v.size() * 2);
        return v;
    };
    const auto levelDb = [](const std::vector<int16_t>& v, size_t first, size_t step) {
        double sum = 0;
        for (size_t i = first; i < v.size(); i += step) sum += double(v[i]) * v[i];
        return 10 * std::log10(sum * double(step) / double(v.size()) / (32768.0 * 32768.0));
    };
    const std::vector<int16_t> mono = samples(files.at(22 - 4));
    const std::vector<int16_t> stereo = samples(files.at(23 - 4));
    bool sidesEqual = true;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) sidesEqual = sidesEqual && stereo[i] == stereo[i + 1];
    EXPECT_TRUE(sidesEqual);
    EXPECT_NEAR(levelDb(stereo, 0, 2), levelDb(mono, 0, 1), 0.2);
}

TEST_F(SayoraTest, SpeakToWaveFileReplacesAndMatchesTheTextLength) {
    init();
    host.put(M::Voice_Format, 22);
    const QString file = scratch(QStringLiteral("out.wav"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old contents");
    f.close();
    // bDoEvents left out, False and True all write the same plain wave file.
    ASSERT_EQ(host.call(M::SpeakToWaveFile, {Variant(QStringLiteral("One.")), Variant(file)}).longValue(), 0);
    const double shortOne = probe(file).duration;
    bool doEvents = true;
    Variant byRef(doEvents);
    ASSERT_EQ(host.call(M::SpeakToWaveFile, {Variant(kSentence + QLatin1Char(' ') + kSentence), Variant(file), Variant::byRef(&byRef)})
                  .longValue(),
              0);
    const double longOne = probe(file).duration;
    EXPECT_GT(longOne, 4 * shortOne);
    EXPECT_GT(longOne, 3.0);
    EXPECT_LT(longOne, 12.0);
    EXPECT_EQ(host.count(E::Error), 0);
    // Its events follow through the event loop: one stream, its words, then Done.
    ASSERT_TRUE(waitFor(E::Done, 2));
    EXPECT_EQ(host.count(E::Start), 2);
    EXPECT_EQ(host.count(E::Word), 1 + 18);
    EXPECT_FALSE(host.get(M::IsTTSSpeaking).result.boolValue());
}

// The file is written beside its target under a name cut to fit the folder: names as long as
// the folder takes are written as any other.
TEST_F(SayoraTest, SpeakToWaveFileTakesNamesAsLongAsTheFolderTakes) {
    init();
    for (const QString& name : {QString(246, u'w') + QStringLiteral(".wav"), QString(125, QChar(0xE9)) + QStringLiteral("a.wav")}) {
        const QString file = scratch(name);
        ASSERT_EQ(host.call(M::SpeakToWaveFile, {Variant(QStringLiteral("One.")), Variant(file)}).longValue(), 0)
            << errors().join(u'|').toStdString();
        EXPECT_GT(probe(file).duration, 0.1);
        EXPECT_EQ(QDir(qvtest::scratchDir()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QFile::remove(file);
    }
}

TEST_F(SayoraTest, WordPositionsAreUtf16OffsetsInTheCallersText) {
    init();
    struct Case {
        QString text;
        int flags;
        QStringList words;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Grüße aus Köln, ça va? 😀 Ende"), 0,
         {QStringLiteral("Grüße"), QStringLiteral("aus"), QStringLiteral("Köln"), QStringLiteral("ça"), QStringLiteral("va"),
          QStringLiteral("Ende")}},
        {QStringLiteral("<speak>Héllo <emphasis>brave</emphasis> new &amp; Tom & Jerry wörld</speak>"), 8,
         {QStringLiteral("Héllo"), QStringLiteral("brave"), QStringLiteral("new"), QStringLiteral("&amp;"), QStringLiteral("Tom"),
          QStringLiteral("&"), QStringLiteral("Jerry"), QStringLiteral("wörld")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        host.take();
        host.put(M::Voice_Flags, c.flags);
        ASSERT_EQ(host.call(M::SpeakToWaveFile, {Variant(c.text), Variant(scratch(QStringLiteral("w.wav")))}).longValue(), 0);
        ASSERT_TRUE(waitFor(E::Done));
        QStringList spoken;
        for (const auto& e : host.eventsOf(E::Word)) spoken << c.text.mid(e.args.value(0).toInt(), e.args.value(1).toInt());
        // Every word is found whole, also after a letter outside the basic plane. The engine
        // reads the emoji as words of its own, the second of them at the blank after it.
        for (const QString& w : c.words) EXPECT_TRUE(spoken.contains(w)) << w.toStdString() << " in " << spoken.join(u'|').toStdString();
        for (const QString& s : spoken)
            EXPECT_TRUE(c.words.contains(s) || s == QStringLiteral("😀") || s == QStringLiteral(" ")) << "[" << s.toStdString() << "]";
    }
}

TEST_F(SayoraTest, BadInputRaisesErrorAndLeavesNoFile) {
    init();
    const QString dir = qvtest::scratchDir();
    const QString readOnly = scratch(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    const bool root = QFileInfo(readOnly).isWritable();  // permissions do not stop root
    struct Case {
        const char* name;
        QString text;
        int flags;
        QString file;
    };
    std::vector<Case> cases = {
        {"empty text", QString(), 0, scratch(QStringLiteral("a.wav"))},
        {"missing folder", QStringLiteral("Hello"), 0, scratch(QStringLiteral("missing/d.wav"))},
    };
    if (!root) cases.push_back({"read-only folder", QStringLiteral("Hello"), 0, readOnly + QStringLiteral("/e.wav")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.take();
        host.put(M::Voice_Flags, c.flags);
        const Call r = host.call(M::SpeakToWaveFile, {Variant(c.text), Variant(c.file)});
        EXPECT_NE(r.longValue(), 0);
        ASSERT_EQ(errors().size(), 1);
        EXPECT_TRUE(errors()[0].startsWith(QStringLiteral("SpeakToWaveFile Error:"))) << errors()[0].toStdString();
        EXPECT_EQ(host.eventsOf(E::Error)[0].args.value(0).toInt(), r.longValue());
    }
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("ro")});
    EXPECT_TRUE(QDir(readOnly).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// Texts given as markup that are no markup are spoken as the text they are, and control
// characters are passed over: the words keep their places in the caller's text.
TEST_F(SayoraTest, TextThatIsNoMarkupIsSpokenAsText) {
    init();
    host.put(M::Voice_Flags, 8);
    const struct {
        QString text;
        QString word;  // a word that is spoken, where the caller's text has it
    } cases[] = {
        {QStringLiteral("<speak>Hello <emphasis>world</speak>"), QStringLiteral("world")},
        {QStringLiteral("Five < six and seven > three."), QStringLiteral("seven")},
        {QStringLiteral("Alpha\x01") + QStringLiteral("Bravo\fCharlie"), QStringLiteral("Charlie")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        host.take();
        const QString file = scratch(QStringLiteral("t.wav"));
        ASSERT_EQ(host.call(M::SpeakToWaveFile, {Variant(c.text), Variant(file)}).longValue(), 0)
            << errors().join(u'|').toStdString();
        EXPECT_GT(probe(file).duration, 0.5);
        ASSERT_TRUE(waitFor(E::Done));
        QStringList spoken;
        for (const auto& e : host.eventsOf(E::Word)) spoken << c.text.mid(e.args.value(0).toInt(), e.args.value(1).toInt());
        EXPECT_TRUE(spoken.contains(c.word)) << spoken.join(u'|').toStdString();
    }
    // Aloud as well.
    host.take();
    host.put(M::Voice_Output, 0);
    host.put(M::Voice_Flags, 8 | 1);
    EXPECT_EQ(host.call(M::Speak, {Variant(QStringLiteral("<a>b</c>"))}).longValue(), 0);
    ASSERT_TRUE(waitFor(E::Done));
    EXPECT_TRUE(errors().isEmpty());
}

namespace {

struct State {
    bool speaking;
    bool paused;
    bool operator==(const State&) const = default;
};

void PrintTo(const State& s, std::ostream* os) { *os << "(" << s.speaking << ", " << s.paused << ")"; }

const QString kLongText = QStringLiteral(
    "This is a long text that keeps the voice busy for a good while, so that it can be paused, resumed and "
    "stopped in the middle of a sentence, long before it would end on its own accord.");

}  // namespace

TEST_F(SayoraTest, StateTableFollowsSpeakPauseAndStop) {
    const auto state = [&] {
        return State{host.get(M::IsTTSSpeaking).result.boolValue(), host.get(M::IsTTSPause).result.boolValue()};
    };
    init();
    host.put(M::Voice_Output, 0);
    host.put(M::Voice_Format, 22);
    host.put(M::Voice_Flags, 1 | 2);
    EXPECT_EQ(state(), (State{false, false}));

    // idle -> paused while idle (SpeakPause without an argument pauses); pausing again keeps it.
    EXPECT_EQ(host.call(M::SpeakPause).longValue(), 0);
    EXPECT_EQ(state(), (State{false, true}));
    host.call(M::SpeakPause, {Variant(true)});
    EXPECT_EQ(state(), (State{false, true}));
    // An empty text changes nothing, also while paused.
    EXPECT_EQ(host.call(M::Speak, {Variant(QString())}).longValue(), 0);
    EXPECT_EQ(state(), (State{false, true}));
    // paused while idle -> speaking: the text is spoken and the voice resumed.
    EXPECT_EQ(host.call(M::Speak, {Variant(QStringLiteral("Yes."))}).longValue(), 0);
    EXPECT_EQ(state(), (State{true, false}));
    ASSERT_TRUE(waitFor(E::Done));
    EXPECT_EQ(host.count(E::Start), 1);
    EXPECT_EQ(state(), (State{false, false}));
    // idle -> idle on resume.
    bool no = false;
    Variant noRef(no);
    host.call(M::SpeakPause, {Variant::byRef(&noRef)});
    EXPECT_EQ(state(), (State{false, false}));

    // speaking -> paused in a speech; a Start arriving while paused keeps the pause.
    host.take();
    host.call(M::Speak, {Variant(kLongText)});
    host.call(M::SpeakPause, {Variant(true)});
    EXPECT_EQ(state(), (State{true, true}));
    ASSERT_TRUE(waitFor(E::Start));
    EXPECT_EQ(state(), (State{true, true}));
    // A text given while paused in a speech only resumes it.
    host.call(M::Speak, {Variant(QStringLiteral("Other."))});
    EXPECT_EQ(state(), (State{true, false}));
    ASSERT_TRUE(waitFor(E::Word, 2));
    // SpeakStop from anywhere -> idle; the speech ends, and the other text was never spoken.
    EXPECT_EQ(host.call(M::SpeakStop).longValue(), 0);
    EXPECT_EQ(state(), (State{false, false}));
    ASSERT_TRUE(waitFor(E::Done));
    QTest::qWait(200);
    EXPECT_EQ(host.count(E::Start), 1);
    EXPECT_EQ(host.count(E::Done), 1);
    EXPECT_EQ(state(), (State{false, false}));
    EXPECT_EQ(host.call(M::SpeakStop).longValue(), 0);  // while idle
    EXPECT_EQ(state(), (State{false, false}));
    // Paused while idle, a synchronous speak still returns, having spoken.
    host.call(M::SpeakPause);
    host.put(M::Voice_Flags, 0);
    host.take();
    EXPECT_EQ(host.call(M::Speak, {Variant(QStringLiteral("Yes."))}).longValue(), 0);
    EXPECT_EQ(state(), (State{true, false}));
    ASSERT_TRUE(waitFor(E::Done));
    // A second Init resets the flags.
    host.call(M::SpeakPause);
    init();
    EXPECT_EQ(state(), (State{false, false}));
    EXPECT_EQ(host.count(E::Error), 0);
}

TEST_F(SayoraTest, PauseHoldsAndStopEndsSpeechMidway) {
    init();
    host.put(M::Voice_Flags, 1);
    host.call(M::Speak, {Variant(kLongText)});
    ASSERT_TRUE(waitFor(E::Word, 3));
    host.call(M::SpeakPause, {Variant(true)});
    QTest::qWait(100);  // words already on their way still arrive
    const int atPause = host.count(E::Word);
    QTest::qWait(500);
    EXPECT_EQ(host.count(E::Word), atPause);
    host.call(M::SpeakPause, {Variant(false)});
    ASSERT_TRUE(waitFor(E::Word, atPause + 2));
    host.call(M::SpeakStop);
    ASSERT_TRUE(waitFor(E::Done, 1, 2000));
    const int atStop = host.count(E::Word);
    QTest::qWait(300);
    EXPECT_EQ(host.count(E::Word), atStop);
    EXPECT_LT(atStop, 30);  // the text has 35 words
    EXPECT_FALSE(host.get(M::IsTTSSpeaking).result.boolValue());
    // Words arrive in order, each a word of the text.
    int last = -1;
    for (const auto& e : host.eventsOf(E::Word)) {
        EXPECT_GT(e.args.value(0).toInt(), last);
        last = e.args.value(0).toInt();
        EXPECT_FALSE(kLongText.mid(last, e.args.value(1).toInt()).contains(QLatin1Char(' ')));
    }
}

// A file spoken without a purge waits for the speech under way; when that speech is paused the
// voice resumes, so the call still returns with the whole file.
TEST_F(SayoraTest, WaveFileBehindAPausedSpeechStillReturns) {
    init();
    host.put(M::Voice_Flags, 1);
    host.call(M::Speak, {Variant(QStringLiteral("Paused for a while, then resumed."))});
    ASSERT_TRUE(waitFor(E::Word, 1));
    host.call(M::SpeakPause, {Variant(true)});
    const QString file = scratch(QStringLiteral("behind.wav"));
    host.put(M::Voice_Flags, 0);
    EXPECT_EQ(host.call(M::SpeakToWaveFile, {Variant(QStringLiteral("Written.")), Variant(file)}).longValue(), 0);
    EXPECT_GT(QFileInfo(file).size(), 44);
    EXPECT_FALSE(host.get(M::IsTTSPause).result.boolValue());
    EXPECT_EQ(host.count(E::Error), 0);
}

TEST_F(SayoraTest, AfterAWaveFileTheOutputIsChosenAgainToSpeakAloud) {
    init();
    ASSERT_EQ(host.call(M::SpeakToWaveFile, {Variant(QStringLiteral("File.")), Variant(scratch(QStringLiteral("a.wav")))})
                  .longValue(),
              0);
    ASSERT_TRUE(waitFor(E::Done));
    host.take();
    // The voice still speaks into the closed file.
    EXPECT_NE(host.call(M::Speak, {Variant(QStringLiteral("Aloud."))}).longValue(), 0);
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].startsWith(QStringLiteral("Speak Error:")));
    host.take();
    host.put(M::Voice_Output, 0);
    host.put(M::Voice_Format, 18);
    // With flags 0 the call returns when the text has been spoken.
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(host.call(M::Speak, {Variant(QStringLiteral("Aloud again."))}).longValue(), 0);
    EXPECT_GT(t.elapsed(), 500);
    EXPECT_TRUE(host.get(M::IsTTSSpeaking).result.boolValue());
    ASSERT_TRUE(waitFor(E::Done));
    EXPECT_EQ(host.count(E::Word), 2);
    EXPECT_FALSE(host.get(M::IsTTSSpeaking).result.boolValue());
    EXPECT_EQ(host.count(E::Error), 0);
}

namespace {

// Fails the test at once, naming the step, when a step has not returned within the limit: a
// call into the engine that hangs would otherwise hold the test until the runner kills it.
class StepLimit {
public:
    explicit StepLimit(int seconds) : m_seconds(seconds), m_thread([this] { watch(); }) {}
    ~StepLimit() {
        {
            std::lock_guard lock(m_mutex);
            m_over = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    void step(const std::string& name) {
        std::lock_guard lock(m_mutex);
        m_step = name;
        m_started = std::chrono::steady_clock::now();
        m_cv.notify_all();
    }

private:
    void watch() {
        std::unique_lock lock(m_mutex);
        while (!m_over) {
            const auto deadline = m_started + std::chrono::seconds(m_seconds);
            if (m_cv.wait_until(lock, deadline, [&] { return m_over || m_started + std::chrono::seconds(m_seconds) != deadline; }))
                continue;
            std::fprintf(stderr, "FAILED: \"%s\" did not return within %d s\n", m_step.c_str(), m_seconds);
            std::_Exit(1);
        }
    }

    int m_seconds;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::string m_step = "start";
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    bool m_over = false;
    std::thread m_thread;
};

}  // namespace

// The window that hosts the control initialises it on load and releases it on unload, as often
// as it is opened: neither a control initialised again nor a control made after another one
// may hang.
TEST(SayoraLifetime, InitAndReleaseAsOftenAsAWindowOpens) {
    StepLimit limit(20);
    Host host;
    QString error;
    ASSERT_TRUE(host.create(&error)) << error.toStdString();
    for (int i = 0; i < 5; ++i) {
        limit.step("Init " + std::to_string(i));
        ASSERT_EQ(host.call(M::Init).longValue(), 0);
        limit.step("SpeakToWaveFile " + std::to_string(i));
        const QString file = QDir(qvtest::scratchDir()).filePath(QStringLiteral("one%1.wav").arg(i));
        ASSERT_EQ(host.call(M::SpeakToWaveFile, {Variant(QStringLiteral("One.")), Variant(file)}).longValue(), 0);
        limit.step("DeInit " + std::to_string(i));
        ASSERT_EQ(host.call(M::DeInit).longValue(), 0);
    }
    limit.step("release");
    host.control.release();
    for (int i = 0; i < 5; ++i) {
        limit.step("control " + std::to_string(i));
        Host another;
        ASSERT_TRUE(another.create(&error)) << error.toStdString();
        ASSERT_EQ(another.call(M::Init).longValue(), 0);
        ASSERT_EQ(another.call(M::Speak, {Variant(QStringLiteral("Two."))}).longValue(), 0);  // returns once spoken
        ASSERT_EQ(another.call(M::DeInit).longValue(), 0);
        another.control.release();
        freeUnusedLibraries();
    }
    limit.step("done");
}

// Word events go forward through the caller's text, each at the first letter of a word: in a
// long text of every kind of word, and in speech markup, where a word never points into a tag.
TEST_F(SayoraTest, WordsGoForwardAndStartWords) {
    init();
    QString plain;
    const QStringList pieces = {
        QStringLiteral("On a cold March morning, Dr. Smith paid for a basket of apples at the market."),
        QStringLiteral("\"Well,\" she said — quite loudly — \"it's the e-mail's fault, isn't it?\""),
        QStringLiteral("Visit www.example.com or call the office; the code is AB-CD/EF."),
        QStringLiteral("Ms. O'Neill's well-known co-op re-opened (again!) on the second & third of May..."),
        QStringLiteral("Words: first, second; third! fourth? fifth: sixth... 'seventh' \"eighth\" [ninth] {tenth}."),
        QStringLiteral("UPPER case, Mixed case, and an acronym like NASA or the U.S.A. read aloud."),
    };
    for (int i = 0; plain.size() < 3000; ++i) plain += pieces[i % pieces.size()] + QLatin1Char(' ');
    const QString markup = QStringLiteral(
        "<speak>Hello <break time=\"100ms\"/> world. <emphasis level=\"strong\">Loud</emphasis> words "
        "<prosody rate=\"slow\">and slow ones</prosody>, then <break time=\"200ms\"/>the end &amp; more "
        "<say-as interpret-as=\"characters\">abc</say-as> done.</speak>");
    for (const auto& [text, flags] : {std::pair{plain, 0}, std::pair{markup, 8}}) {
        SCOPED_TRACE(flags ? "markup" : "plain");
        host.take();
        host.put(M::Voice_Flags, flags);
        ASSERT_EQ(host.call(M::SpeakToWaveFile, {Variant(text), Variant(scratch(QStringLiteral("words.wav")))}).longValue(), 0);
        ASSERT_TRUE(waitFor(E::Done, 1, 60000));
        const auto words = host.eventsOf(E::Word);
        ASSERT_GT(words.size(), flags ? 8u : 400u);
        int last = -1;
        for (const auto& e : words) {
            const int position = e.args.value(0).toInt();
            const int length = e.args.value(1).toInt();
            ASSERT_GE(position, 0);
            ASSERT_LT(position, text.size());
            EXPECT_GE(position, last) << "went back to " << position << " at \"" << text.mid(position, 12).toStdString() << "\"";
            last = position;
            EXPECT_GT(length, 0);
            // A word's first letter or digit, or a sign spoken as a word of its own.
            const QChar c = text.at(position);
            const QChar before = position > 0 ? text.at(position - 1) : QChar(u' ');
            EXPECT_TRUE(c.isLetterOrNumber() ? !before.isLetterOrNumber() : !c.isSpace() && c != u'<' && c != u'>')
                << position << ": \"" << text.mid(std::max(0, position - 8), 20).toStdString() << "\"";
            if (flags) {
                // Not inside a tag: the last '<' before it is closed by a '>' before it.
                EXPECT_LT(text.lastIndexOf(u'<', position), text.lastIndexOf(u'>', position)) << position;
            }
        }
    }
}

// Released from inside one of its events, as a window that unloads there would.
TEST_F(SayoraTest, HostMayDeInitAndReleaseInsideAnEvent) {
    init();
    host.put(M::Voice_Flags, 1);
    bool released = false;
    host.onEvent = [&](const Event& e) {
        if (e.id != E::Word || released) return;
        released = true;
        EXPECT_EQ(host.call(M::DeInit).longValue(), 0);
        host.control.release();
    };
    host.call(M::Speak, {Variant(QStringLiteral("Bye now."))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return released; }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(host.count(E::Done), 0);  // its sink was gone before the speech ended
    freeUnusedLibraries();
}
