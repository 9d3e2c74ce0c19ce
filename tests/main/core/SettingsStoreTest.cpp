/*
 * Exercises RegistryRoutines, a settings store addressed by hive, key root and subkey, against the
 * platform registry layer, which keeps each hive as a .reg text file in the test registry folder.
 * Each test builds a store for the General subkey or for the root itself, and may seed keys by
 * importing the settings.reg resource. It then checks defaulted reads, typed writes, deletes, key
 * enumeration and remote calls. Results are cross-checked by querying the registry layer directly
 * or by reading the hive file. The last test covers the per-user GetSetting and SaveSetting pair
 * in the current-user hive.
 */
#include "main/core/RegistryRoutines.h"
#include "platform/registry/Registry.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace reg = platform::registry;

namespace {
// Key path in the local-machine hive that every store here is rooted at; backslashes separate key
// levels.
const QString kRoot = QStringLiteral("SOFTWARE\\Brisklane\\Quillvox");

// The default subkey, General, is one that settings.reg creates, as the enumeration test shows.
RegistryRoutines store(const QString& subkey = QStringLiteral("General")) {
    RegistryRoutines r;
    r.hkey = HKEY_LOCAL_MACHINE;
    r.KeyRoot = kRoot;
    r.Subkey = subkey;
    return r;
}

void installKeys() {
    // Imports the key layout from the settings.reg resource in the source tree.
    reg::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
}

// Text file backing the local-machine hive. Tests read it to prove whether anything was written to
// disk.
QString hiveFile() { return qvtest::registryDir() + QStringLiteral("/HKEY_LOCAL_MACHINE.reg"); }
}  // namespace

// With no key, reads return the given default or an invalid QVariant, writes fail, and deletes
// report ERROR_FILE_NOT_FOUND. The hive file does not come into being.
TEST(SettingsStore, AMissingKeyGivesDefaultsAndIsNeverCreated) {
    RegistryRoutines r = store();
    EXPECT_FALSE(r.KeyExists());
    EXPECT_EQ(r.GetRegistryValue(QStringLiteral("chkClearOnExit"), QStringLiteral("0")), QVariant(QStringLiteral("0")));
    EXPECT_FALSE(r.GetRegistryValue(QStringLiteral("chkClearOnExit")).isValid());
    EXPECT_FALSE(r.SetRegistryValue(QStringLiteral("chkClearOnExit"), 1, REG_SZ));
    EXPECT_EQ(r.DeleteValue(QStringLiteral("chkClearOnExit")), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(QFile::exists(hiveFile()));

    // With the parent present, the missing subkey is still not made.
    reg::createKey(reg::Hive::LocalMachine, kRoot);
    // Snapshot of the hive once the parent key exists, so any change made by the failed write
    // would show as a byte difference.
    const QByteArray before = [] { QFile f(hiveFile()); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // Writing a value does not create the missing subkey it belongs to.
    EXPECT_FALSE(r.SetRegistryValue(QStringLiteral("x"), QStringLiteral("y"), REG_SZ));
    EXPECT_FALSE(r.KeyExists());
    QFile f(hiveFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST(SettingsStore, ValuesOfEveryKind) {
    installKeys();
    RegistryRoutines r = store();
    ASSERT_TRUE(r.KeyExists());
    // A missing value: the default, or the empty value when none is given.
    EXPECT_EQ(r.GetRegistryValue(QStringLiteral("nothing"), 5), QVariant(5));
    EXPECT_FALSE(r.GetRegistryValue(QStringLiteral("nothing")).isValid());
    // Numbers are stored as their text.
    ASSERT_TRUE(r.SetRegistryValue(QStringLiteral("chkClearOnExit"), 1, REG_SZ));
    ASSERT_TRUE(r.SetRegistryValue(QStringLiteral("BackColor"), 16777215, REG_SZ));
    // Checked through the registry layer itself: an int written as REG_SZ is stored as the string
    // "1".
    EXPECT_EQ(reg::queryValue(reg::Hive::LocalMachine, kRoot + QStringLiteral("\\General"), QStringLiteral("chkClearOnExit")),
              reg::Value::string(QStringLiteral("1")));
    EXPECT_EQ(r.GetRegistryValue(QStringLiteral("BackColor")), QVariant(QStringLiteral("16777215")));
    // Value names match regardless of letter case.
    EXPECT_EQ(r.GetRegistryValue(QStringLiteral("chkclearonexit")), QVariant(QStringLiteral("1")));
    // An empty text written here reads back as the default; one stored as "" by others reads as "".
    ASSERT_TRUE(r.SetRegistryValue(QStringLiteral("Empty"), QString(), REG_SZ));
    EXPECT_EQ(r.GetRegistryValue(QStringLiteral("Empty"), QStringLiteral("dflt")), QVariant(QStringLiteral("dflt")));
    // The empty value was still written, since enumeration finds it; only the read maps it to the
    // default.
    EXPECT_EQ(r.EnumRegistryValues(HKEY_LOCAL_MACHINE, kRoot + QStringLiteral("\\General")).Exists(QStringLiteral("Empty")), true);
    reg::importText(QStringLiteral("Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brisklane\\Quillvox\\General]\n\"Nul\"=\"\"\n"),
                    QStringLiteral("t"));
    const QVariant nul = r.GetRegistryValue(QStringLiteral("Nul"), QStringLiteral("dflt"));
    // The type check tells a stored empty string apart from an invalid QVariant.
    EXPECT_EQ(nul.typeId(), QMetaType::QString);
    EXPECT_EQ(nul.toString(), QString());
    // Long texts, numbers, bytes, expanded and multiple strings.
    const QString longText(2000, u'x');
    ASSERT_TRUE(r.SetRegistryValue(QStringLiteral("Long"), longText, REG_SZ));
    EXPECT_EQ(r.GetRegistryValue(QStringLiteral("Long")), QVariant(longText));
    ASSERT_TRUE(r.SetRegistryValue(QStringLiteral("Dw"), -5, REG_DWORD));
    // REG_DWORD keeps the signed number, so -5 comes back as a 32-bit int and not as text.
    EXPECT_EQ(r.GetRegistryValue(QStringLiteral("Dw")), QVariant(int32_t(-5)));
    ASSERT_TRUE(r.SetRegistryValue(QStringLiteral("Bin"), QByteArray("\x01\x00\xff", 3), REG_BINARY));
    EXPECT_EQ(r.GetRegistryValue(QStringLiteral("Bin")), QVariant(QByteArray("\x01\x00\xff", 3)));
    // A QString given as REG_BINARY is refused.
    EXPECT_FALSE(r.SetRegistryValue(QStringLiteral("Bin2"), QStringLiteral("text"), REG_BINARY));
    qputenv("QV_TEST_VAR", "expanded");
    ASSERT_TRUE(r.SetRegistryValue(QStringLiteral("Exp"), QStringLiteral("a %QV_TEST_VAR% %QV_UNSET_VAR%"), REG_EXPAND_SZ));
    // REG_EXPAND_SZ is expanded on read. A set variable is substituted, while an unset %VAR% is
    // left as written.
    EXPECT_EQ(r.GetRegistryValue(QStringLiteral("Exp")), QVariant(QStringLiteral("a expanded %QV_UNSET_VAR%")));
    const QString multi = QStringLiteral("a") + QChar(0) + QStringLiteral("b") + QChar(0);
    ASSERT_TRUE(r.SetRegistryValue(QStringLiteral("Multi"), multi, REG_MULTI_SZ));
    // NUL-separated parts with a trailing NUL read back without the trailing NUL, still joined by
    // NUL.
    EXPECT_EQ(r.GetRegistryValue(QStringLiteral("Multi")), QVariant(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
    reg::setValue(reg::Hive::LocalMachine, kRoot + QStringLiteral("\\General"), QStringLiteral("NoStrings"), reg::Value::multiString({}));
    // A multi-string with no parts counts as missing, so the default 7 is returned.
    EXPECT_EQ(r.GetRegistryValue(QStringLiteral("NoStrings"), 7), QVariant(7));
    // Type 11, none of the types used above, is refused.
    EXPECT_FALSE(r.SetRegistryValue(QStringLiteral("Odd"), 1, 11));
}

TEST(SettingsStore, KeysDeletesAndEnumeration) {
    installKeys();
    RegistryRoutines r = store(QString());
    // An empty subkey addresses the key path itself.
    EXPECT_TRUE(r.KeyExists());
    ASSERT_TRUE(r.SetRegistryValue(QStringLiteral("Top"), QStringLiteral("v"), REG_SZ));
    EXPECT_TRUE(reg::queryValue(reg::Hive::LocalMachine, kRoot, QStringLiteral("Top")).has_value());
    EXPECT_EQ(r.DeleteValue(QStringLiteral("Top")), ERROR_SUCCESS);
    // The second delete finds nothing and says so instead of succeeding again.
    EXPECT_EQ(r.DeleteValue(QStringLiteral("Top")), ERROR_FILE_NOT_FOUND);

    const auto keys = r.EnumRegistryKeys(HKEY_LOCAL_MACHINE, kRoot);
    // settings.reg gives five subkeys under the root. Item is 1-based, with General at 1 and
    // Formats at 5, and Formats holds six subkeys of its own.
    ASSERT_EQ(keys.Count(), 5);
    EXPECT_EQ(keys.Item(1), QStringLiteral("General"));
    EXPECT_EQ(keys.Item(5), QStringLiteral("Formats"));
    EXPECT_EQ(r.EnumRegistryKeys(HKEY_LOCAL_MACHINE, kRoot + QStringLiteral("\\Formats")).Count(), 6);
    // A path that does not exist enumerates to zero rather than failing.
    EXPECT_EQ(r.EnumRegistryKeys(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Nowhere")).Count(), 0);

    // CreateKey answers with its status as text, "0" here, and the key then exists.
    EXPECT_EQ(r.CreateKey(QStringLiteral("Extra")), QStringLiteral("0"));
    EXPECT_TRUE(reg::keyExists(reg::Hive::LocalMachine, kRoot + QStringLiteral("\\Extra")));
    EXPECT_EQ(r.DeleteKey(QStringLiteral("Extra")), ERROR_SUCCESS);
    EXPECT_EQ(r.DeleteKey(QStringLiteral("Extra")), ERROR_FILE_NOT_FOUND);

    // For a named remote machine the read yields the text "Error!" and the write returns false.
    EXPECT_EQ(r.ReadRemoteRegistryValue(QStringLiteral("OTHERPC"), HKEY_LOCAL_MACHINE, QStringLiteral("x")), QVariant(QStringLiteral("Error!")));
    EXPECT_FALSE(r.WriteRemoteRegistryValue(QStringLiteral("OTHERPC"), HKEY_LOCAL_MACHINE, QStringLiteral("x"), 1, REG_SZ));

    QString t = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    EXPECT_EQ(RegistryRoutines::TrimNull(t), QStringLiteral("ab"));
    // TrimNull cuts at the first NUL and also changes the string passed in; a string without NUL
    // is returned whole.
    EXPECT_EQ(t, QStringLiteral("ab"));
    QString plain = QStringLiteral("abc");
    EXPECT_EQ(RegistryRoutines::TrimNull(plain), QStringLiteral("abc"));
}

// A hive that is not valid .reg text acts as empty: the key is missing, reads give defaults, and
// the failed write leaves the file's bytes as they were.
TEST(SettingsStore, ACorruptHiveReadsAsMissing) {
    QDir().mkpath(qvtest::registryDir());
    QFile f(hiveFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garbage");
    f.close();
    qvtest::allowQtWarning(QRegularExpression(QStringLiteral("HKEY_LOCAL_MACHINE.reg, line 1")));
    RegistryRoutines r = store();
    EXPECT_FALSE(r.KeyExists());
    EXPECT_EQ(r.GetRegistryValue(QStringLiteral("x"), 3), QVariant(3));
    EXPECT_FALSE(r.SetRegistryValue(QStringLiteral("x"), 1, REG_SZ));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("garbage"));
}

TEST(SettingsStore, PerUserSettings) {
    using namespace UserSettingsStore;
    EXPECT_EQ(GetSetting(QStringLiteral("Tarnwick"), QStringLiteral("path"), QStringLiteral("last_path"), QStringLiteral("/home")),
              QStringLiteral("/home"));
    SaveSetting(QStringLiteral("Tarnwick"), QStringLiteral("path"), QStringLiteral("last_path"), QStringLiteral("/music/a.mp3"));
    EXPECT_EQ(GetSetting(QStringLiteral("Tarnwick"), QStringLiteral("path"), QStringLiteral("last_path")), QStringLiteral("/music/a.mp3"));
    // Per-user settings live under Software\VB and VBA Program Settings\<app>\<section> in the
    // current-user hive.
    EXPECT_EQ(reg::queryValue(reg::Hive::CurrentUser, QStringLiteral("Software\\VB and VBA Program Settings\\Tarnwick\\path"),
                              QStringLiteral("last_path")),
              reg::Value::string(QStringLiteral("/music/a.mp3")));
    SaveSetting(QStringLiteral("Quillvox"), QStringLiteral("General"), QStringLiteral("chkOpenCDdrive"), QString());
    // Unlike an empty text written through RegistryRoutines, an empty setting saved here reads
    // back as "" rather than the default "0".
    EXPECT_EQ(GetSetting(QStringLiteral("Quillvox"), QStringLiteral("General"), QStringLiteral("chkOpenCDdrive"), QStringLiteral("0")),
              QString());
}
