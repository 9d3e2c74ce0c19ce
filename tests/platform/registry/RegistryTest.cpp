/*
 * Tests the file-backed registry, which keeps each hive as text in the registry export format in
 * one .reg file under the test registry directory. Tests write through the API, then read back
 * through it, through an export imported anew, through the qvreg tool in another process, or by
 * editing the hive file directly. They check that every value type round-trips and that names
 * match without case but keep their first spelling. They also check that corrupt hives, unparsable
 * imports and failed writes raise RegistryError and leave the file as it was, and that a backed
 * key routes its value calls to a KeyBacking.
 */
#include "platform/registry/Registry.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <map>

namespace reg = platform::registry;
using reg::Hive;
using reg::Value;

namespace {

// Builds the hive file's path from the hive's name, e.g. Hive::CurrentUser gives
// registryDir()/HKEY_CURRENT_USER.reg, the same name the corrupt-hive test expects to find in the
// directory listing.
QString hivePath(Hive h) { return qvtest::registryDir() + u'/' + reg::hiveName(h) + QStringLiteral(".reg"); }



// Holds one value per type and awkward case: the default value under the empty name, quotes and
// backslashes in both name and data, trailing blanks, CR/LF inside a string, non-ASCII text, empty
// and long binary, empty lists, and values flagged noData. The vector is static, so every call
// yields the same order, which the round-trip test relies on when comparing valueNames.
const std::vector<std::pair<QString, Value>>& everyType() {
    static const std::vector<std::pair<QString, Value>> values{
        {QStringLiteral("plain"), Value::string(QStringLiteral("hello"))},
        {QStringLiteral("empty"), Value::string(QString())},
        {QStringLiteral(""), Value::string(QStringLiteral("the default"))},
        {QStringLiteral("quotes \"and\" \\slashes\\"), Value::string(QStringLiteral("C:\\dir\\ \"x\" trailing  "))},
        {QStringLiteral("lines"), Value::string(QStringLiteral("one\r\ntwo\nthree"))},
        {QStringLiteral("unicode"), Value::string(QStringLiteral("Grüße – ☺"))},
        {QStringLiteral("expand"), Value::expandString(QStringLiteral("%HOME%/x"))},
        {QStringLiteral("expandEmpty"), Value::expandString(QString())},
        {QStringLiteral("dword0"), Value::fromDWord(0)},
        {QStringLiteral("dwordMax"), Value::fromDWord(0xffffffffu)},
        {QStringLiteral("dwordTrue"), Value::fromDWord(uint32_t(-1))},
        {QStringLiteral("binary"), Value::binary(QByteArray::fromHex("00ff7f80"))},
        {QStringLiteral("binaryLong"), Value::binary(QByteArray(1000, '\x5a'))},
        {QStringLiteral("binaryEmpty"), Value::binary(QByteArray())},
        {QStringLiteral("multi"), Value::multiString({QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("ü")})},
        {QStringLiteral("multiEmpty"), Value::multiString({})},
        {QStringLiteral("noData"), [] { Value v = Value::string(QString()); v.noData = true; return v; }()},
        {QStringLiteral("noDataList"), [] { Value v = Value::multiString({}); v.noData = true; return v; }()},
    };
    return values;
}

}  // namespace

// Writes every sample value, then throws the hive file away and rebuilds it only from the export,
// so each value must survive both writing the export and parsing it back.
TEST(Registry, EveryTypeSurvivesTheFileAndAnImport) {
    const QString key = QStringLiteral("Software\\Types");
    // The key is made first because setValue does not create missing keys.
    ASSERT_TRUE(reg::createKey(Hive::CurrentUser, key));
    for (const auto& [name, v] : everyType()) ASSERT_TRUE(reg::setValue(Hive::CurrentUser, key, name, v));

    // The file is what a fresh reader sees: replace it by its own export, imported anew.
    const QString exported = reg::exportKey(Hive::CurrentUser, key);
    ASSERT_TRUE(QFile::remove(hivePath(Hive::CurrentUser)));
    // With the file gone, the key must be gone too, so no copy held in this process may outlive
    // the file.
    EXPECT_FALSE(reg::keyExists(Hive::CurrentUser, key));
    reg::importText(exported, QStringLiteral("exported"));
    for (const auto& [name, v] : everyType()) {
        const auto got = reg::queryValue(Hive::CurrentUser, key, name);
        ASSERT_TRUE(got.has_value()) << name.toStdString();
        EXPECT_EQ(*got, v) << name.toStdString();
    }
    // Exporting the imported key again must give exactly the same text, so the export format is
    // stable and loses nothing.
    EXPECT_EQ(reg::exportKey(Hive::CurrentUser, key), exported);
    QStringList names;
    for (const auto& p : everyType()) names << p.first;
    // Value names come back in the order they were written, not sorted, and the empty default name
    // keeps its place.
    EXPECT_EQ(reg::valueNames(Hive::CurrentUser, key), names);
}

TEST(Registry, ReadsTheExportFormat) {
    // Long hex lists continue on the next line; a UTF-16 file with its byte order mark is read too.
    const QString text = QStringLiteral(
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "; a comment\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n"
        "@=\"def\"\r\n"
        "\"Str\"=\"a\\\\b\"\r\n"
        "\"Dw\"=dword:0000002A\r\n"
        "\"Bin\"=hex:01,02,\\\r\n"
        "  03,04\r\n"
        "\"Exp\"=hex(2):25,00,41,00,25,00,00,00\r\n"
        "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
        "\"Sz\"=hex(1):78,00,0a,00,79,00,00,00\r\n"
        "\"Le\"=hex(4):01,02,00,00\r\n");
    QByteArray utf16("\xff\xfe");
    // Encodes the text as UTF-16 little-endian after the FF FE byte order mark, low byte first,
    // e.g. 'A' (0x0041) becomes 41 00.
    for (QChar c : text) utf16.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    const QString file = qvtest::scratchDir() + QStringLiteral("/in.reg");
    ASSERT_TRUE(qvtest::writeFile(file, utf16));
    reg::importFile(file);
    const QString k = QStringLiteral("SOFTWARE\\Test");
    // The empty name reads the value written as @ in the file.
    EXPECT_EQ(reg::queryValue(Hive::LocalMachine, k, QString()), Value::string(QStringLiteral("def")));
    // The value was written as "Str" and is read as "str", so lookups ignore case; the file's
    // escaped a\\b reads back as a single backslash.
    EXPECT_EQ(reg::queryValue(Hive::LocalMachine, k, QStringLiteral("str")), Value::string(QStringLiteral("a\\b")));
    // dword data is hexadecimal: 0000002A is 42.
    EXPECT_EQ(reg::queryValue(Hive::LocalMachine, k, QStringLiteral("Dw")), Value::fromDWord(42));
    // The hex list broken by a trailing backslash joins the next line into one value of four
    // bytes.
    EXPECT_EQ(reg::queryValue(Hive::LocalMachine, k, QStringLiteral("Bin")), Value::binary(QByteArray::fromHex("01020304")));
    EXPECT_EQ(reg::queryValue(Hive::LocalMachine, k, QStringLiteral("Exp")), Value::expandString(QStringLiteral("%A%")));
    EXPECT_EQ(reg::queryValue(Hive::LocalMachine, k, QStringLiteral("Multi")),
              Value::multiString({QStringLiteral("a"), QStringLiteral("b")}));
    // hex(1) is a UTF-16LE string whose terminating 00,00 is dropped, leaving "x\ny".
    EXPECT_EQ(reg::queryValue(Hive::LocalMachine, k, QStringLiteral("Sz")), Value::string(QStringLiteral("x\ny")));
    // hex(4) is a little-endian dword: bytes 01,02,00,00 give 0x0201, that is 513.
    EXPECT_EQ(reg::queryValue(Hive::LocalMachine, k, QStringLiteral("Le")), Value::fromDWord(0x201));
}

TEST(Registry, NamesCompareWithoutCaseAndKeepTheirCase) {
    ASSERT_TRUE(reg::createKey(Hive::CurrentUser, QStringLiteral("Software\\MyApp\\Sub")));
    EXPECT_TRUE(reg::keyExists(Hive::CurrentUser, QStringLiteral("SOFTWARE\\myapp\\SUB")));
    ASSERT_TRUE(reg::createKey(Hive::CurrentUser, QStringLiteral("software\\MYAPP\\Other")));
    // Both keys land under the key first spelled "MyApp", and that first spelling is the one
    // listed.
    EXPECT_EQ(reg::subKeys(Hive::CurrentUser, QStringLiteral("software")), QStringList{QStringLiteral("MyApp")});
    EXPECT_EQ(reg::subKeys(Hive::CurrentUser, QStringLiteral("Software\\myapp")),
              (QStringList{QStringLiteral("Sub"), QStringLiteral("Other")}));
    ASSERT_TRUE(reg::setValue(Hive::CurrentUser, QStringLiteral("Software\\MyApp"), QStringLiteral("Name"), Value::string(QStringLiteral("1"))));
    // Writing "NAME" replaces the existing "Name" rather than adding a second value, and the
    // stored name keeps its first spelling.
    ASSERT_TRUE(reg::setValue(Hive::CurrentUser, QStringLiteral("software\\myapp"), QStringLiteral("NAME"), Value::string(QStringLiteral("2"))));
    EXPECT_EQ(reg::valueNames(Hive::CurrentUser, QStringLiteral("Software\\MyApp")), QStringList{QStringLiteral("Name")});
    EXPECT_EQ(reg::queryValue(Hive::CurrentUser, QStringLiteral("Software\\MyApp"), QStringLiteral("name")),
              Value::string(QStringLiteral("2")));
}

TEST(Registry, KeysAreNeverMadeByValueWritesAndEmptyKeysLast) {
    // Writing to a missing key fails and must not create the key or even the hive file.
    EXPECT_FALSE(reg::setValue(Hive::LocalMachine, QStringLiteral("SOFTWARE\\Missing"), QStringLiteral("x"), Value::fromDWord(1)));
    EXPECT_FALSE(reg::keyExists(Hive::LocalMachine, QStringLiteral("SOFTWARE\\Missing")));
    EXPECT_FALSE(QFile::exists(hivePath(Hive::LocalMachine)));

    ASSERT_TRUE(reg::createKey(Hive::LocalMachine, QStringLiteral("SOFTWARE\\Empty\\Deeper")));
    // Another process sees the empty keys in the file.
    const auto r = qvtest::run(QStringLiteral(QV_BINARY_DIR "/tools/qvreg/qvreg"),
                               {QStringLiteral("query"), QStringLiteral("HKLM\\software\\empty\\deeper")});
    // The key path here is lower case and abbreviated, so the tool's lookup ignores case and
    // accepts HKLM, and the value-less keys are persisted.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();

    // Deleting a value that does not exist reports false.
    EXPECT_FALSE(reg::deleteValue(Hive::LocalMachine, QStringLiteral("SOFTWARE\\Empty"), QStringLiteral("x")));
    // Deleting a key removes its subkeys with it.
    EXPECT_TRUE(reg::deleteKey(Hive::LocalMachine, QStringLiteral("software\\empty")));
    EXPECT_FALSE(reg::keyExists(Hive::LocalMachine, QStringLiteral("SOFTWARE\\Empty\\Deeper")));
    // A second delete of the same key reports false.
    EXPECT_FALSE(reg::deleteKey(Hive::LocalMachine, QStringLiteral("software\\empty")));
    // Only the named key goes; its parent stays.
    EXPECT_TRUE(reg::keyExists(Hive::LocalMachine, QStringLiteral("SOFTWARE")));
}

TEST(Registry, AHiveChangedOnDiskIsReadAgain) {
    ASSERT_TRUE(reg::createKey(Hive::CurrentUser, QStringLiteral("Software\\X")));
    ASSERT_TRUE(reg::setValue(Hive::CurrentUser, QStringLiteral("Software\\X"), QStringLiteral("v"), Value::string(QStringLiteral("aa"))));
    // Rewritten in place, same size.
    QByteArray bytes = qvtest::readFile(hivePath(Hive::CurrentUser));
    // The replacement keeps the byte count, so the reread must not depend on the file's size
    // changing.
    bytes.replace("\"aa\"", "\"bb\"");
    ASSERT_TRUE(qvtest::writeFile(hivePath(Hive::CurrentUser), bytes));
    EXPECT_EQ(reg::queryValue(Hive::CurrentUser, QStringLiteral("Software\\X"), QStringLiteral("v")), Value::string(QStringLiteral("bb")));
    // Written by another process: our next write keeps its value.
    const QString file = qvtest::scratchDir() + QStringLiteral("/o.reg");
    ASSERT_TRUE(qvtest::writeFile(file, "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\X]\r\n\"other\"=dword:00000007\r\n"));
    const auto r = qvtest::run(QStringLiteral(QV_BINARY_DIR "/tools/qvreg/qvreg"), {QStringLiteral("import"), file});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // This write must first pick up the tool's change from disk, or it would overwrite the file
    // with an older copy and lose "other".
    ASSERT_TRUE(reg::setValue(Hive::CurrentUser, QStringLiteral("Software\\X"), QStringLiteral("mine"), Value::fromDWord(1)));
    EXPECT_EQ(reg::queryValue(Hive::CurrentUser, QStringLiteral("Software\\X"), QStringLiteral("other")), Value::fromDWord(7));
    EXPECT_EQ(reg::queryValue(Hive::CurrentUser, QStringLiteral("Software\\X"), QStringLiteral("v")), Value::string(QStringLiteral("bb")));
}

TEST(Registry, ImportKeepingExistingValuesAndDeletions) {
    // Sets up key A with two values and a subkey B for the next two imports.
    reg::importText(QStringLiteral("Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"keep\"=\"old\"\n\"gone\"=\"x\"\n[HKEY_CURRENT_USER\\A\\B]\n"),
               QStringLiteral("first"));
    // The true argument keeps values that already exist: "keep" stays "old" while the new "added"
    // is still written, and key "a" matches "A".
    reg::importText(QStringLiteral("Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\a]\n\"keep\"=\"new\"\n\"added\"=\"y\"\n"),
                    QStringLiteral("second"), true);
    EXPECT_EQ(reg::queryValue(Hive::CurrentUser, QStringLiteral("A"), QStringLiteral("keep")), Value::string(QStringLiteral("old")));
    EXPECT_EQ(reg::queryValue(Hive::CurrentUser, QStringLiteral("A"), QStringLiteral("added")), Value::string(QStringLiteral("y")));
    // "=-" deletes a value and a key in brackets led by '-' deletes that key.
    reg::importText(QStringLiteral("Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"gone\"=-\n[-HKEY_CURRENT_USER\\A\\B]\n"),
                    QStringLiteral("third"));
    EXPECT_FALSE(reg::queryValue(Hive::CurrentUser, QStringLiteral("A"), QStringLiteral("gone")));
    EXPECT_FALSE(reg::keyExists(Hive::CurrentUser, QStringLiteral("A\\B")));
}

// Each text is refused with the file's name and the line at fault.
TEST(Registry, CorruptHiveIsRefusedAndLeftAlone) {
    // line is the number the error must name; 0 skips that check, as for a wrong hive whose error
    // names no line.
    const struct {
        const char* name;
        QByteArray bytes;
        int line;
    } cases[] = {
        {"garbage", "\x01\x02garbage\nmore", 1},
        {"empty", "", 1},
        {"wrong header", "REGEDIT5\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n", 1},
        {"truncated key line", "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\r\n[HKEY_CURRENT_US", 5},
        {"truncated string", "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=\"abc", 4},
        {"truncated hex", "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=hex:01,02,\\\r\n", 4},
        {"bad dword", "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=dword:1234567890\r\n", 4},
        {"wrong hive", "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n", 0},
        {"value first", "Windows Registry Editor Version 5.00\r\n\"v\"=\"x\"\r\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = hivePath(Hive::CurrentUser);
        // Recreates the directory so the corrupt bytes can be written even when no earlier test
        // has made it.
        QDir().mkpath(qvtest::registryDir());
        ASSERT_TRUE(qvtest::writeFile(path, c.bytes));
        const auto expectError = [&](const std::function<void()>& f) {
            try {
                f();
                ADD_FAILURE() << "no error";
            } catch (const reg::RegistryError& e) {
                const QString what = QString::fromUtf8(e.what());
                EXPECT_TRUE(what.contains(path)) << e.what();
                if (c.line) { EXPECT_TRUE(what.contains(QStringLiteral("line %1:").arg(c.line))) << e.what(); }
            }
        };
        // Reads, writes, key creation and imports must all refuse the corrupt hive instead of
        // treating it as empty and replacing it.
        expectError([] { reg::queryValue(Hive::CurrentUser, QStringLiteral("A"), QStringLiteral("v")); });
        expectError([] { reg::createKey(Hive::CurrentUser, QStringLiteral("B")); });
        expectError([] { reg::setValue(Hive::CurrentUser, QStringLiteral("A"), QStringLiteral("v"), Value::fromDWord(1)); });
        // The imported text is itself valid, so the error must come from the corrupt hive and not
        // from the import.
        expectError([] { reg::importText(QStringLiteral("Windows Registry Editor Version 5.00\n[HKCU\\C]\n"), QStringLiteral("t")); });
        const auto r = qvtest::run(QStringLiteral(QV_BINARY_DIR "/tools/qvreg/qvreg"), {QStringLiteral("query"), QStringLiteral("HKCU\\A")});
        // The tool exits with 2 and names the hive file on stderr when the hive cannot be parsed.
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(path.toUtf8())) << r.err.toStdString();
        // The file must still hold exactly the corrupt bytes.
        EXPECT_EQ(qvtest::readFile(path), c.bytes);
        // Only the hive and its lock file may be in the directory, so a refused write leaves no
        // temporary file behind.
        EXPECT_EQ(QDir(qvtest::registryDir()).entryList(QDir::Files), (QStringList{QStringLiteral("HKEY_CURRENT_USER.reg"), QStringLiteral("HKEY_CURRENT_USER.reg.lock")}));
        // Removes the corrupt hive so the next case and later tests start without it.
        QFile::remove(path);
    }
}

TEST(Registry, AnImportThatCannotBeParsedWritesNothing) {
    try {
        reg::importText(QStringLiteral("Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"v\"=\"ok\"\n[HKEY_NOWHERE\\B]\n"),
                        QStringLiteral("bad.reg"));
        ADD_FAILURE() << "no error";
    } catch (const reg::RegistryError& e) {
        // The message has the form "SOURCE, line N: reason", where SOURCE is the name given to
        // importText.
        EXPECT_STREQ(e.what(), "bad.reg, line 4: unknown root key \"HKEY_NOWHERE\"");
    }
    // Key A, valid on its own, must not exist, so a failed import writes none of its earlier
    // sections.
    EXPECT_FALSE(reg::keyExists(Hive::CurrentUser, QStringLiteral("A")));
}

// A write that fails (a full disk) is reported and leaves both the file and what this process
// reads as they were.
TEST(Registry, AFailedWriteChangesNothing) {
    const QString key = QStringLiteral("Software\\Kept");
    ASSERT_TRUE(reg::createKey(Hive::CurrentUser, key + QStringLiteral("\\Sub")));
    ASSERT_TRUE(reg::setValue(Hive::CurrentUser, key, QStringLiteral("v"), Value::string(QStringLiteral("old"))));
    // Snapshot of the hive file that every case below must leave unchanged, byte for byte.
    const QByteArray before = qvtest::readFile(hivePath(Hive::CurrentUser));
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"set", [&] { reg::setValue(Hive::CurrentUser, key, QStringLiteral("v"), Value::string(QStringLiteral("never written"))); }},
        {"delete value", [&] { reg::deleteValue(Hive::CurrentUser, key, QStringLiteral("v")); }},
        {"create key", [&] { reg::createKey(Hive::CurrentUser, QStringLiteral("Software\\New")); }},
        {"delete key", [&] { reg::deleteKey(Hive::CurrentUser, key + QStringLiteral("\\Sub")); }},
        {"import", [&] { reg::importText(QStringLiteral("Windows Registry Editor Version 5.00\n[HKCU\\Software\\Kept]\n\"v\"=\"imported\"\n"), QStringLiteral("t")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool raised = false;
        {
            // The limit applies only inside these braces, so the checks below read and compare
            // without it.
            qvtest::FileSizeLimit limit(16);
            try {
                c.change();
            } catch (const reg::RegistryError&) {
                raised = true;
            }
        }
        EXPECT_TRUE(raised);
        // What this process reads must also be unchanged, so no change may be kept in memory after
        // its write failed.
        EXPECT_EQ(reg::queryValue(Hive::CurrentUser, key, QStringLiteral("v")), Value::string(QStringLiteral("old")));
        EXPECT_TRUE(reg::keyExists(Hive::CurrentUser, key + QStringLiteral("\\Sub")));
        EXPECT_FALSE(reg::keyExists(Hive::CurrentUser, QStringLiteral("Software\\New")));
        EXPECT_EQ(qvtest::readFile(hivePath(Hive::CurrentUser)), before);
    }
}

TEST(Registry, FullPathsAndHiveNames) {
    // HKCU is accepted for HKEY_CURRENT_USER and a trailing backslash is dropped from the path.
    EXPECT_EQ(reg::splitFullPath(QStringLiteral("HKCU\\Software\\X\\")), std::make_pair(Hive::CurrentUser, QStringLiteral("Software\\X")));
    // Root names match without case, and a bare root gives an empty path.
    EXPECT_EQ(reg::splitFullPath(QStringLiteral("hkey_classes_root")), std::make_pair(Hive::ClassesRoot, QString()));
    // An unsupported root gives an empty result.
    EXPECT_FALSE(reg::splitFullPath(QStringLiteral("HKEY_USERS\\x")));
    EXPECT_EQ(reg::registryDir(), qvtest::registryDir());
}

namespace {
// Keeps the values in a std::map, so valueNames comes back in the map's key order and lookups here
// match case exactly.
class MapBacking : public reg::KeyBacking {
public:
    std::map<QString, Value> values;
    QStringList valueNames() override {
        QStringList l;
        for (const auto& p : values) l << p.first;
        return l;
    }
    std::optional<Value> queryValue(const QString& n) override {
        auto it = values.find(n);
        return it == values.end() ? std::nullopt : std::optional<Value>(it->second);
    }
    bool setValue(const QString& n, const Value& v) override { values[n] = v; return true; }
    bool deleteValue(const QString& n) override { return values.erase(n) > 0; }
};
}  // namespace

TEST(Registry, ABackedKeyKeepsItsValuesInItsBacking) {
    auto backing = std::make_shared<MapBacking>();
    // Setting a backing makes the key exist without createKey, and the lookup below matches it in
    // lower case.
    reg::setKeyBacking(Hive::CurrentUser, QStringLiteral("Software\\Run"), backing);
    EXPECT_TRUE(reg::keyExists(Hive::CurrentUser, QStringLiteral("software\\run")));
    EXPECT_TRUE(reg::setValue(Hive::CurrentUser, QStringLiteral("Software\\Run"), QStringLiteral("app"), Value::string(QStringLiteral("cmd"))));
    // The value lands in the backing's map rather than in the hive.
    EXPECT_EQ(backing->values.size(), 1u);
    EXPECT_EQ(reg::queryValue(Hive::CurrentUser, QStringLiteral("Software\\Run"), QStringLiteral("app")), Value::string(QStringLiteral("cmd")));
    EXPECT_TRUE(reg::deleteValue(Hive::CurrentUser, QStringLiteral("Software\\Run"), QStringLiteral("app")));
    EXPECT_TRUE(backing->values.empty());
    // Passing nullptr removes the backing, and the key then no longer exists.
    reg::setKeyBacking(Hive::CurrentUser, QStringLiteral("Software\\Run"), nullptr);
    EXPECT_FALSE(reg::keyExists(Hive::CurrentUser, QStringLiteral("software\\run")));
}
