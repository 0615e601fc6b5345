/*
 * Tests the registry emulation, which stores registry keys as settings files under the user's
 * configuration folder. The tests use the CLASS_HKLM, CLASS_HKCU and CLASS_HKCR wrappers and the
 * CLASS_REGISTRY base. Most cases set a working sub key, then write, read, list or delete through
 * the typed methods. They check the returned status, LASTERROR and the files left on disk. The
 * by-name cases call the same operations through SEND on two objects that start from identical
 * seeded files, and compare both the results and a snapshot of fields and stored values.
 */
#include "services/class_hkcr.h"
#include "services/class_hkcu.h"
#include "services/class_hklm.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

#include <functional>
#include <vector>

using vz::CLASS_HKCU;
using vz::CLASS_HKLM;
using vz::CLASS_REGISTRY;

namespace {
// Under the machine root the leading Software part is dropped, so this key is the file
// Tervolu/VKSetings.conf in the configuration folder, as the test at 188 checks.
const QString kSettingsKey = QStringLiteral("Software\\Tervolu\\VKSetings");

// Every expected file path below is built from this folder, so it has to match the folder the
// registry classes write to.
QString configHome()
{
  // On Linux this folder follows XDG_CONFIG_HOME, which init requires to be set, so the recursive
  // removals below only touch the test's own folder.
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// The state the by-name tests start from: two values and one sub key under
// the working sub key, and a status that no operation of the fixture sets.
void seed()
{
  // Wiping first means both seeded runs of a by-name case start from the same bytes, whatever an
  // earlier run left behind.
  QDir(configHome()).removeRecursively();
  QDir().mkpath(configHome());
  CLASS_REGISTRY reg;
  reg.WORKING_SUBKEY(kSettingsKey);
  reg.WRITESTRING(QString(), QStringLiteral("Dir"), QStringLiteral("/opt/vz  "));
  reg.WRITEINT(QString(), QStringLiteral("Count"), 7);
  reg.CREATEKEY(QStringLiteral("Sub"));
}

// Sets a status of 1234 so a snapshot shows whether an operation overwrote LASTERROR. It returns
// the same object so the call can be chained straight into the typed call or SEND.
CLASS_REGISTRY &prepared(CLASS_REGISTRY &reg)
{
  reg.WORKING_SUBKEY(kSettingsKey);
  reg.LASTERROR(1234);
  return reg;
}

// Everything an operation can change: the object's fields and the key's
// values and sub keys as a fresh object reads them.
QString snapshot(const CLASS_REGISTRY &reg)
{
  // The three fields come first, so a change to the object and a change to the stored data both
  // alter the text.
  QString out = reg.WORKING_SUBKEY() + QLatin1Char('|') + QString::number(reg.HKEY()) + QLatin1Char('|')
                + QString::number(reg.LASTERROR());
  // Reading happens through a separate object, so its lookups cannot change the status of the
  // object under test.
  CLASS_REGISTRY reader;
  reader.WORKING_SUBKEY(kSettingsKey);
  // Each value is read both as a string and as a number, because an integer value reads as an
  // empty string and a string value reads as 0, so the two kinds give different text.
  for (const QString &name : reader.GET_VALUENAMES(QString()))
    out += QLatin1Char('|') + name + QLatin1Char('=') + reader.GETSTRING(QString(), name) + QLatin1Char('/')
           + QString::number(reader.GETINT(QString(), name));
  // Sub keys are added last, so CREATEKEY and DELETESUBKEY also change the snapshot.
  out += QLatin1Char('|') + reader.GET_SUBKEY_VALUENAMES(QString()).join(QLatin1Char(','));
  return out;
}

// One by-name case: the QTest row label, the name passed to SEND, its arguments, and a lambda
// making the same call through the typed method. The names are spelled in mixed case, so each row
// also checks that SEND matches names regardless of case.
struct ByName {
  const char *row;
  QString name;
  QVariantList args;
  std::function<QVariant(CLASS_REGISTRY &)> typed;
};

const std::vector<ByName> &byNameTable()
{
  using R = CLASS_REGISTRY;
  // A function-local static is built once, so byName_data and byName index the same entries, and a
  // data row only needs to carry the index.
  static const std::vector<ByName> table{
      {"WORKING_SUBKEY access", QStringLiteral("WORKING_SUBKEY"), {}, [](R &r) { return QVariant(r.WORKING_SUBKEY()); }},
      {"WORKING_SUBKEY assign", QStringLiteral("working_subkey"), {QStringLiteral(" \\\\A\\B\\ ")},
       [](R &r) { return QVariant(r.WORKING_SUBKEY(QStringLiteral(" \\\\A\\B\\ "))); }},
      {"HKEY access", QStringLiteral("HKEY"), {}, [](R &r) { return QVariant::fromValue(r.HKEY()); }},
      {"HKEY assign", QStringLiteral("Hkey"), {R::HKEY_CURRENT_USER},
       [](R &r) { return QVariant::fromValue(r.HKEY(R::HKEY_CURRENT_USER)); }},
      {"LASTERROR access", QStringLiteral("LastError"), {}, [](R &r) { return QVariant(r.LASTERROR()); }},
      {"LASTERROR assign", QStringLiteral("LASTERROR"), {87}, [](R &r) { return QVariant(r.LASTERROR(87)); }},
      {"BUILD_FULL_SUBKEY", QStringLiteral("build_full_subkey"), {QStringLiteral("\\Sub\\")},
       [](R &r) { return QVariant(r.BUILD_FULL_SUBKEY(QStringLiteral("\\Sub\\"))); }},
      {"GETSTRING", QStringLiteral("GetString"), {QString(), QStringLiteral("Dir")},
       [](R &r) { return QVariant(r.GETSTRING(QString(), QStringLiteral("Dir"))); }},
      {"GETSTRING missing", QStringLiteral("GETSTRING"), {QString(), QStringLiteral("None")},
       [](R &r) { return QVariant(r.GETSTRING(QString(), QStringLiteral("None"))); }},
      {"GETINT", QStringLiteral("getint"), {QString(), QStringLiteral("Count")},
       [](R &r) { return QVariant(r.GETINT(QString(), QStringLiteral("Count"))); }},
      {"CREATEKEY", QStringLiteral("CREATEKEY"), {QStringLiteral("New")},
       [](R &r) { return QVariant(r.CREATEKEY(QStringLiteral("New"))); }},
      {"CREATESUBKEY", QStringLiteral("CreateSubKey"), {QStringLiteral("New")},
       [](R &r) { return QVariant(r.CREATESUBKEY(QStringLiteral("New"))); }},
      {"WRITESTRING", QStringLiteral("WRITESTRING"), {QString(), QStringLiteral("Dir"), QStringLiteral("/srv")},
       [](R &r) { return QVariant(r.WRITESTRING(QString(), QStringLiteral("Dir"), QStringLiteral("/srv"))); }},
      {"WRITEINT", QStringLiteral("WriteInt"), {QString(), QStringLiteral("Count"), -1},
       [](R &r) { return QVariant(r.WRITEINT(QString(), QStringLiteral("Count"), -1)); }},
      {"GET_SUBKEY_VALUENAMES", QStringLiteral("get_subkey_valuenames"), {QString()},
       [](R &r) { return QVariant(r.GET_SUBKEY_VALUENAMES(QString())); }},
      {"GET_VALUENAMES", QStringLiteral("GET_VALUENAMES"), {QString()},
       [](R &r) { return QVariant(r.GET_VALUENAMES(QString())); }},
      {"DELETEVALUE", QStringLiteral("DELETEVALUE"), {QString(), QStringLiteral("Dir")},
       [](R &r) { return QVariant(r.DELETEVALUE(QString(), QStringLiteral("Dir"))); }},
      {"DELETEVALUENAME missing", QStringLiteral("DeleteValueName"), {QString(), QStringLiteral("None")},
       [](R &r) { return QVariant(r.DELETEVALUENAME(QString(), QStringLiteral("None"))); }},
      {"DELETESUBKEY", QStringLiteral("DELETESUBKEY"), {QStringLiteral("Sub")},
       [](R &r) { return QVariant(r.DELETESUBKEY(QStringLiteral("Sub"))); }},
      {"FLUSH", QStringLiteral("flush"), {}, [](R &r) { return QVariant(r.FLUSH()); }},
  };
  return table;
}
} // namespace

// Each slot is one test case, and a slot ending in _data gives the rows for the slot of the same
// name. QTest runs init before every row.
class TestRegistry : public QObject {
  Q_OBJECT
private slots:
  void init()
  {
    // Each case starts from an empty settings folder of its own.
    QVERIFY(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    // Each row starts from no files at all, so no value or folder from an earlier row can change a
    // status or a listing.
    QDir(configHome()).removeRecursively();
    QDir().mkpath(configHome());
  }

  void normalisation_data()
  {
    QTest::addColumn<QString>("working");
    QTest::addColumn<QString>("stored");
    QTest::newRow("blanks and double backslashes") << QStringLiteral("  \\\\Software\\Tervolu\\\\  ")
                                                   << QStringLiteral("Software\\Tervolu");
    QTest::newRow("inner backslash stays") << QStringLiteral("A\\B") << QStringLiteral("A\\B");
    // A key made only of backslashes keeps a single one rather than becoming empty.
    QTest::newRow("lone backslash") << QStringLiteral("\\") << QStringLiteral("\\");
    QTest::newRow("two backslashes") << QStringLiteral("\\\\") << QStringLiteral("\\");
    QTest::newRow("blanks") << QStringLiteral("   ") << QString();
  }
  void normalisation()
  {
    QFETCH(QString, working);
    QFETCH(QString, stored);
    CLASS_HKLM reg;
    // The setter returns the stored form, and the getter that follows has to agree with it.
    QCOMPARE(reg.WORKING_SUBKEY(working), stored);
    QCOMPARE(reg.WORKING_SUBKEY(), stored);
  }

  void fullSubKey_data()
  {
    QTest::addColumn<QString>("working");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("full");
    // The argument is cleaned like the working key before joining: `W` and `\S\` give `W\S`, and
    // an empty or lone backslash argument leaves the working key unchanged.
    QTest::newRow("empty arg") << QStringLiteral("W\\K") << QString() << QStringLiteral("W\\K");
    QTest::newRow("lone backslash arg") << QStringLiteral("W\\K") << QStringLiteral("\\") << QStringLiteral("W\\K");
    QTest::newRow("arg with outer backslashes") << QStringLiteral("W") << QStringLiteral("\\S\\") << QStringLiteral("W\\S");
    // With no working key there is no joining backslash, so only the trimmed argument remains.
    QTest::newRow("no working key") << QString() << QStringLiteral("  S\\T  ") << QStringLiteral("S\\T");
    QTest::newRow("working lone backslash") << QStringLiteral("\\") << QString() << QStringLiteral("\\");
  }
  void fullSubKey()
  {
    QFETCH(QString, working);
    QFETCH(QString, arg);
    QFETCH(QString, full);
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(working);
    QCOMPARE(reg.BUILD_FULL_SUBKEY(arg), full);
  }

  void rootsAreFixed()
  {
    CLASS_HKCU hkcu;
    // The user wrapper keeps its own root and ignores the root it is asked to set.
    QCOMPARE(hkcu.HKEY(CLASS_REGISTRY::HKEY_LOCAL_MACHINE), CLASS_REGISTRY::HKEY_CURRENT_USER);
    CLASS_REGISTRY base;
    QCOMPARE(base.HKEY(CLASS_REGISTRY::HKEY_USERS), CLASS_REGISTRY::HKEY_USERS);
    // The base class accepts HKEY_USERS, but HKEY_PERFORMANCE_DATA and a value that is no root at
    // all, such as 42, both fall back to the machine root.
    QCOMPARE(base.HKEY(CLASS_REGISTRY::HKEY_PERFORMANCE_DATA), CLASS_REGISTRY::HKEY_LOCAL_MACHINE);
    QCOMPARE(base.HKEY(42), CLASS_REGISTRY::HKEY_LOCAL_MACHINE);
  }

  // The shell writes and reads its options exactly this way, and the set-up
  // script reads the same file through QSettings.
  void settingsKeyIsTheProgramsOwnFile()
  {
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(kSettingsKey);
    QCOMPARE(reg.WRITESTRING(QString(), QStringLiteral("VKpath"), QStringLiteral("/opt/Vesk_Zyr")), 0);
    QCOMPARE(reg.WRITESTRING(QString(), QStringLiteral("VKlatip"), QStringLiteral("12")), 0);

    // Organisation folder first, then an application file with the .conf ending, as QSettings lays
    // out a user-scope native file.
    const QString file = configHome() + QStringLiteral("/Tervolu/VKSetings.conf");
    QVERIFY(QFile::exists(file));
    // The file name that QSettings itself derives for this organisation and application must match
    // the one the class wrote.
    QSettings direct(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tervolu"), QStringLiteral("VKSetings"));
    QCOMPARE(direct.fileName(), file);
    QCOMPARE(direct.value(QStringLiteral("VKpath")).toString(), QStringLiteral("/opt/Vesk_Zyr"));

    CLASS_HKLM again;
    again.WORKING_SUBKEY(kSettingsKey);
    // A fresh object reads the file again from disk, and a successful read sets the status to 0.
    QCOMPARE(again.GETSTRING(QString(), QStringLiteral("VKlatip")), QStringLiteral("12"));
    QCOMPARE(again.LASTERROR(), 0);
  }

  void valuesRoundTrip_data()
  {
    QTest::addColumn<QString>("text");
    QTest::newRow("turkish") << QStringLiteral("Şeker pancarı küspesi İĞÜ");
    QTest::newRow("comma") << QStringLiteral("a, b, c");
    QTest::newRow("looks like a number") << QStringLiteral("42");
    // These rows look like numbers, typed registry values or QSettings' @Variant( form. Each must
    // come back as the exact text that was written.
    QTest::newRow("looks like a dword") << QStringLiteral("dword:0000002a");
    QTest::newRow("our escape") << QStringLiteral("sz:x");
    QTest::newRow("at sign") << QStringLiteral("@Variant(x)");
    QTest::newRow("backslashes") << QStringLiteral("C:\\Vesk_Zyr\\Data");
    QTest::newRow("empty") << QString();
  }
  void valuesRoundTrip()
  {
    QFETCH(QString, text);
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(QStringLiteral("Software\\Test\\App"));
    // The sub key argument here is two levels below the working key, so the nested path is created
    // on write.
    QCOMPARE(reg.WRITESTRING(QStringLiteral("Deeper\\Still"), QStringLiteral("v"), text), 0);
    QCOMPARE(reg.GETSTRING(QStringLiteral("Deeper\\Still"), QStringLiteral("v")), text);
    // A string stays a string: reading it as a number gives 0 and status 0.
    QCOMPARE(reg.GETINT(QStringLiteral("Deeper\\Still"), QStringLiteral("v")), 0);
    QCOMPARE(reg.LASTERROR(), 0);
  }

  void numbersKeepTheirType_data()
  {
    QTest::addColumn<int>("value");
    QTest::newRow("zero") << 0;
    QTest::newRow("positive") << 123456;
    QTest::newRow("all bits set") << -1;
    // Converting 0x80000000 to int gives the smallest 32-bit int, -2147483648, the edge for a
    // stored integer.
    QTest::newRow("lowest") << int(0x80000000);
  }
  void numbersKeepTheirType()
  {
    QFETCH(int, value);
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(QStringLiteral("Software\\Test\\App"));
    QCOMPARE(reg.WRITEINT(QString(), QStringLiteral("n"), value), 0);
    QCOMPARE(reg.GETINT(QString(), QStringLiteral("n")), value);
    // An integer value is not read back as text: GETSTRING gives an empty string but still reports
    // status 0.
    QCOMPARE(reg.GETSTRING(QString(), QStringLiteral("n")), QString());
    QCOMPARE(reg.LASTERROR(), 0);
  }

  void missingThingsSetTheStatus_data()
  {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("missing file") << QStringLiteral("Software\\Nobody\\Nothing") << QStringLiteral("x");
    QTest::newRow("missing group") << QStringLiteral("Software\\Test\\App\\Nope") << QStringLiteral("x");
    QTest::newRow("missing value") << QStringLiteral("Software\\Test\\App") << QStringLiteral("absent");
    // Software\Test exists only as a folder holding App.conf, so as a key it holds no values and
    // reads as missing.
    QTest::newRow("folder key") << QStringLiteral("Software\\Test") << QStringLiteral("x");
  }
  void missingThingsSetTheStatus()
  {
    QFETCH(QString, key);
    QFETCH(QString, value);
    CLASS_HKLM writer;
    // The writer has no working key, so the full key is passed as the sub key argument. This
    // creates Test/App.conf with one value, and the missing cases are looked up around that file.
    QCOMPARE(writer.WRITESTRING(QStringLiteral("Software\\Test\\App"), QStringLiteral("present"), QStringLiteral("1")), 0);
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(key);
    QCOMPARE(reg.GETSTRING(QString(), value), QString());
    // Both a read of the wrong kind and a read of a missing thing give an empty result, and the
    // status is what tells them apart.
    QCOMPARE(reg.LASTERROR(), CLASS_REGISTRY::ERROR_FILE_NOT_FOUND);
    QCOMPARE(reg.GETINT(QString(), value), 0);
    QCOMPARE(reg.LASTERROR(), CLASS_REGISTRY::ERROR_FILE_NOT_FOUND);
  }

  void longStringsAreCutOnWriteAndReadWhole()
  {
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(QStringLiteral("Software\\Test\\App"));
    const QString text(3000, QLatin1Char('x'));
    QCOMPARE(reg.WRITESTRING(QString(), QStringLiteral("long"), text), 0);
    // On write, text is cut to its first 2046 characters.
    QCOMPARE(reg.GETSTRING(QString(), QStringLiteral("long")), text.left(2046));

    // A longer value put there by another program still comes back whole.
    QSettings direct(configHome() + QStringLiteral("/Test/App.conf"), QSettings::NativeFormat);
    direct.setValue(QStringLiteral("longer"), QString(5000, QLatin1Char('y')));
    direct.sync();
    // The object was created before the direct write, so this read shows the file is read again on
    // each call, and read whole.
    QCOMPARE(reg.GETSTRING(QString(), QStringLiteral("longer")), QString(5000, QLatin1Char('y')));
  }

  void trailingBlanksAreDropped()
  {
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(QStringLiteral("Software\\Test\\App"));
    reg.WRITESTRING(QString(), QStringLiteral("b"), QStringLiteral("  padded   "));
    // Only trailing blanks are dropped. Leading blanks stay.
    QCOMPARE(reg.GETSTRING(QString(), QStringLiteral("b")), QStringLiteral("  padded"));
  }

  void twoRootsDoNotCollide()
  {
    CLASS_HKLM machine;
    CLASS_HKCU user;
    machine.WORKING_SUBKEY(kSettingsKey);
    user.WORKING_SUBKEY(kSettingsKey);
    QCOMPARE(machine.WRITESTRING(QString(), QStringLiteral("VKlogo"), QStringLiteral("1")), 0);
    QCOMPARE(user.WRITESTRING(QString(), QStringLiteral("VKlogo"), QStringLiteral("0")), 0);
    QCOMPARE(machine.GETSTRING(QString(), QStringLiteral("VKlogo")), QStringLiteral("1"));
    QCOMPARE(user.GETSTRING(QString(), QStringLiteral("VKlogo")), QStringLiteral("0"));
    // The user root gets a folder named after the root, so the same key name maps to a different
    // file than the machine copy.
    QVERIFY(QFile::exists(configHome() + QStringLiteral("/HKEY_CURRENT_USER/Tervolu/VKSetings.conf")));

    vz::CLASS_HKCR classes;
    classes.WORKING_SUBKEY(QStringLiteral(".RVD"));
    // An empty value name addresses the key's default value. A key that starts with a dot becomes
    // a file directly under the root folder.
    QCOMPARE(classes.WRITESTRING(QString(), QString(), QStringLiteral("VeskZyr.Problem")), 0);
    QCOMPARE(classes.GETSTRING(QString(), QString()), QStringLiteral("VeskZyr.Problem"));
    QVERIFY(QFile::exists(configHome() + QStringLiteral("/HKEY_CLASSES_ROOT/.RVD.conf")));

    // The machine's own listing does not show the other roots' folders.
    CLASS_HKLM software;
    software.WORKING_SUBKEY(QStringLiteral("Software"));
    // Software maps to the configuration folder itself, which also holds the other roots' folders.
    // The listing must leave those out.
    QCOMPARE(software.GET_SUBKEY_VALUENAMES(QString()), QStringList{QStringLiteral("Tervolu")});
  }

  void subKeysAreListedCreatedAndDeleted()
  {
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(QStringLiteral("Software\\Test\\App"));
    // Before the key exists, the listing is empty and reports a missing key. After CREATEKEY the
    // listing is also empty but reports status 0.
    QCOMPARE(reg.GET_SUBKEY_VALUENAMES(QString()), QStringList());
    QCOMPARE(reg.LASTERROR(), CLASS_REGISTRY::ERROR_FILE_NOT_FOUND);

    QCOMPARE(reg.CREATEKEY(QString()), 0);
    QCOMPARE(reg.GET_SUBKEY_VALUENAMES(QString()), QStringList());
    QCOMPARE(reg.LASTERROR(), 0);

    reg.WRITESTRING(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"));
    reg.WRITESTRING(QStringLiteral("B\\C"), QStringLiteral("y"), QStringLiteral("2"));
    // Writing into A and into B\C creates sub keys A and B. The nested C is listed only from B.
    QCOMPARE(reg.GET_SUBKEY_VALUENAMES(QString()), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    QCOMPARE(reg.GET_SUBKEY_VALUENAMES(QStringLiteral("B")), QStringList{QStringLiteral("C")});

    // Like the registry: a key with sub keys is not deleted.
    QCOMPARE(reg.DELETESUBKEY(QStringLiteral("B")), CLASS_REGISTRY::ERROR_ACCESS_DENIED);
    QCOMPARE(reg.GETSTRING(QStringLiteral("B\\C"), QStringLiteral("y")), QStringLiteral("2"));
    // Once its only sub key is gone, B can be deleted and drops out of the listing.
    QCOMPARE(reg.DELETESUBKEY(QStringLiteral("B\\C")), 0);
    QCOMPARE(reg.GET_SUBKEY_VALUENAMES(QString()), QStringList{QStringLiteral("A")});

    QCOMPARE(reg.DELETEVALUE(QStringLiteral("A"), QStringLiteral("x")), 0);
    // A second delete of the same value reports it missing, so DELETEVALUENAME acts on the same
    // stored value as DELETEVALUE.
    QCOMPARE(reg.DELETEVALUENAME(QStringLiteral("A"), QStringLiteral("x")), CLASS_REGISTRY::ERROR_FILE_NOT_FOUND);

    CLASS_HKLM org;
    org.WORKING_SUBKEY(QStringLiteral("Software\\Test"));
    QCOMPARE(org.GET_SUBKEY_VALUENAMES(QString()), QStringList{QStringLiteral("App")});
    QCOMPARE(org.DELETESUBKEY(QStringLiteral("App")), 0);
    // Deleting a key that maps to a whole file removes that file.
    QVERIFY(!QFile::exists(configHome() + QStringLiteral("/Test/App.conf")));
  }

  void otherShapesKeepTheirPathAsFolders()
  {
    CLASS_HKCU reg;
    reg.WORKING_SUBKEY(QStringLiteral("Control Panel\\Desktop"));
    QCOMPARE(reg.WRITEINT(QStringLiteral("Colors"), QStringLiteral("n"), 7), 0);
    // A key outside Software keeps every part as a folder, and the last sub key becomes the file.
    QVERIFY(QFile::exists(configHome() + QStringLiteral("/HKEY_CURRENT_USER/Control Panel/Desktop/Colors.conf")));
    QCOMPARE(reg.GET_SUBKEY_VALUENAMES(QString()), QStringList{QStringLiteral("Colors")});
    QCOMPARE(reg.GETINT(QStringLiteral("Colors"), QStringLiteral("n")), 7);
  }

  void pathsNeverLeaveTheRoot_data()
  {
    QTest::addColumn<QString>("key");
    // A parent part, an empty part made by a doubled backslash inside the key, and a forward slash
    // are all refused, so no key can reach a path outside the root folder.
    QTest::newRow("dot dot") << QStringLiteral("Software\\..\\..\\etc");
    QTest::newRow("empty part") << QStringLiteral("Software\\A\\\\B");
    QTest::newRow("slash") << QStringLiteral("Software\\A/B\\C");
  }
  void pathsNeverLeaveTheRoot()
  {
    QFETCH(QString, key);
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(key);
    // The refusal is both returned and kept as LASTERROR, and a read of the same key returns
    // empty.
    QCOMPARE(reg.WRITESTRING(QString(), QStringLiteral("v"), QStringLiteral("1")), CLASS_REGISTRY::ERROR_BAD_PATHNAME);
    QCOMPARE(reg.LASTERROR(), CLASS_REGISTRY::ERROR_BAD_PATHNAME);
    QCOMPARE(reg.GETSTRING(QString(), QStringLiteral("v")), QString());
  }

  void unwritableFileIsReported()
  {
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(QStringLiteral("Software\\Test\\App"));
    QCOMPARE(reg.WRITESTRING(QString(), QStringLiteral("v"), QStringLiteral("1")), 0);
    const QString file = configHome() + QStringLiteral("/Test/App.conf");
    // The file is made read-only for its owner, so the next write cannot replace it.
    QFile::setPermissions(file, QFile::ReadOwner);
    // When running as a user that can still write the file, the case cannot fail as intended and
    // is skipped.
    if (QFileInfo(file).isWritable())
      QSKIP("running with privileges that ignore file permissions");
    QCOMPARE(reg.WRITESTRING(QString(), QStringLiteral("v"), QStringLiteral("2")), CLASS_REGISTRY::ERROR_ACCESS_DENIED);
    // The value from before the refused write is still stored.
    QCOMPARE(reg.GETSTRING(QString(), QStringLiteral("v")), QStringLiteral("1"));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
  }

  // A write that fails part way (here a file size limit, as a full disk
  // would) is answered as a fault and leaves the settings file as it was.
  void failedWriteKeepsTheSettingsFile_data()
  {
    QTest::addColumn<bool>("remove");
    QTest::newRow("new value") << false;
    QTest::newRow("value removed") << true;
  }
  void failedWriteKeepsTheSettingsFile()
  {
    QFETCH(bool, remove);
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(QStringLiteral("Software\\Test\\Full"));
    // Each value is as long as a string can be, so the file is a little over twice that length.
    const QString longText(CLASS_REGISTRY::MaxStringLength, QLatin1Char('x'));
    QCOMPARE(reg.WRITESTRING(QString(), QStringLiteral("a"), longText), 0);
    QCOMPARE(reg.WRITESTRING(QString(), QStringLiteral("b"), longText), 0);
    const QString file = configHome() + QStringLiteral("/Test/Full.conf");
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray before = in.readAll();
    in.close();

    // Going past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignoring it makes
    // the write fail with an error instead, and the old handler is put back afterwards.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved;
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
    struct rlimit low = saved;
    // The limit is half of the current file size. Adding c, or keeping b and the header after
    // removing a, gives a file larger than that, so the write fails part way.
    low.rlim_cur = rlim_t(before.size() / 2);
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &low) == 0);
    // The operations are called directly, so nothing between setting the limit and restoring it
    // can return early.
    const std::int32_t status = remove ? reg.DELETEVALUE(QString(), QStringLiteral("a"))
                                       : reg.WRITESTRING(QString(), QStringLiteral("c"), longText);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(status, CLASS_REGISTRY::ERROR_WRITE_FAULT);
    QVERIFY(in.open(QIODevice::ReadOnly));
    // The file must have the same bytes as before, not a partly written copy.
    QCOMPARE(in.readAll(), before);
    CLASS_HKLM again;
    again.WORKING_SUBKEY(QStringLiteral("Software\\Test\\Full"));
    QCOMPARE(again.GETSTRING(QString(), QStringLiteral("a")), longText);
  }

  // A change that would grow the settings file past what the program reads
  // whole is not written, for the file could not be read again: it stays as
  // it was, and the reason names it, its size and the limit.
  void aChangePastTheReadLimitIsNotWritten()
  {
    const QString file = configHome() + QStringLiteral("/Test/Big.conf");
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QByteArray content = "[General]\nbig=";
    // The prefix is 14 bytes long, so the file ends 99 bytes under vz::WholeFileLimit, and a
    // 1000-character value would push it past the limit.
    content += QByteArray(vz::WholeFileLimit - content.size() - 100, 'x') + '\n';
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(content) == content.size());
    out.close();
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(QStringLiteral("Software\\Test\\Big"));
    QCOMPARE(reg.WRITESTRING(QString(), QStringLiteral("more"), QString(1000, QLatin1Char('y'))),
             CLASS_REGISTRY::ERROR_WRITE_FAULT);
    const QString why = reg.LASTERRORTEXT();
    // The reason is checked only at its start and end, which give the size and the limit in the
    // program's message wording with a decimal comma.
    QVERIFY2(why.startsWith(QStringLiteral("Dosya 64,0 MB; "))
                 && why.endsWith(QStringLiteral("program en çok 64,0 MB büyüklüğündeki bir dosyayı okur.")),
             qPrintable(why));
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    // The file is compared byte for byte with what was written, so nothing was added.
    QVERIFY(in.readAll() == content);
  }

  void byName_data()
  {
    QTest::addColumn<int>("entry");
    const auto &table = byNameTable();
    // Each table entry becomes one data row, labelled with its row text, and carries only its
    // index.
    for (int i = 0; i < int(table.size()); ++i)
      QTest::newRow(table[std::size_t(i)].row) << i;
  }
  void byName()
  {
    QFETCH(int, entry);
    const ByName &e = byNameTable()[std::size_t(entry)];

    // Seeding again before each run gives the typed call and SEND the same values, the same sub
    // key and the same 1234 status.
    seed();
    CLASS_REGISTRY typedReg;
    const QVariant expected = e.typed(prepared(typedReg));
    const QString expectedState = snapshot(typedReg);

    seed();
    CLASS_REGISTRY named;
    const QVariant got = prepared(named).SEND(e.name, e.args);
    // SEND returns an invalid QVariant when it refuses a call. Checking validity first keeps a
    // refusal from passing as a match with an invalid expected value.
    QVERIFY(got.isValid());
    QCOMPARE(got, expected);
    // The snapshot comparison catches side effects that the return value does not show, such as a
    // changed status or stored value.
    QCOMPARE(snapshot(named), expectedState);
  }

  // Loose arguments must act exactly as the same arguments in their declared
  // types.
  void conversions_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariantList>("loose");
    QTest::addColumn<QVariantList>("declared");
    // Text holding an integer is trimmed before it is converted, so " -12 " acts as -12.
    QTest::newRow("integer as text") << QStringLiteral("WRITEINT")
                                     << QVariantList{QString(), QStringLiteral("Count"), QStringLiteral(" -12 ")}
                                     << QVariantList{QString(), QStringLiteral("Count"), -12};
    // A leading zero does not make octal, so "010" is ten.
    QTest::newRow("leading zero stays decimal") << QStringLiteral("LASTERROR") << QVariantList{QStringLiteral("010")}
                                                << QVariantList{10};
    QTest::newRow("whole double as integer") << QStringLiteral("LASTERROR") << QVariantList{5.0} << QVariantList{5};
    // Numbers given for string parameters become their text, so 2.5 is written as "2.5".
    QTest::newRow("text as number") << QStringLiteral("WRITESTRING")
                                    << QVariantList{QString(), 42, 2.5}
                                    << QVariantList{QString(), QStringLiteral("42"), QStringLiteral("2.5")};
    // Root names are trimmed and matched regardless of case.
    QTest::newRow("root by name") << QStringLiteral("HKEY") << QVariantList{QStringLiteral(" hkey_users ")}
                                  << QVariantList{CLASS_REGISTRY::HKEY_USERS};
    QTest::newRow("root as hex text") << QStringLiteral("HKEY") << QVariantList{QStringLiteral("0x80000001")}
                                      << QVariantList{CLASS_REGISTRY::HKEY_CURRENT_USER};
    // Read as unsigned 32 bits, -2147483647 is 2^32 - 2147483647 = 2147483649, which is
    // 0x80000001, the same root as the hex row above.
    QTest::newRow("root as signed 32 bits") << QStringLiteral("HKEY") << QVariantList{qint32(-2147483647)}
                                            << QVariantList{CLASS_REGISTRY::HKEY_CURRENT_USER};
    // "12" converts to 12, which is no root, so HKEY falls back to the machine root as in
    // rootsAreFixed.
    QTest::newRow("no root still converts") << QStringLiteral("HKEY") << QVariantList{QStringLiteral("12")}
                                            << QVariantList{CLASS_REGISTRY::HKEY_LOCAL_MACHINE};
  }
  void conversions()
  {
    QFETCH(QString, name);
    QFETCH(QVariantList, loose);
    QFETCH(QVariantList, declared);

    seed();
    CLASS_REGISTRY viaDeclared;
    // The run with declared types sets the expected result, so a conversion has to match the real
    // call and not just succeed.
    const QVariant expected = prepared(viaDeclared).SEND(name, declared);
    const QString expectedState = snapshot(viaDeclared);
    QVERIFY(expected.isValid());

    seed();
    CLASS_REGISTRY viaLoose;
    QCOMPARE(prepared(viaLoose).SEND(name, loose), expected);
    QCOMPARE(snapshot(viaLoose), expectedState);
  }

  void refused_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariantList>("args");
    // Each row is refused for one reason: an unknown name, call syntax inside the name, a wrong
    // argument count, a fractional or worded integer, a value of 2^32 that does not fit 32 bits, a
    // bool given for text, or an unknown root name.
    QTest::newRow("unknown") << QStringLiteral("GETDWORD") << QVariantList{QString(), QStringLiteral("Count")};
    QTest::newRow("text is no code") << QStringLiteral("DELETESUBKEY(\"Sub\")") << QVariantList{};
    QTest::newRow("empty name") << QString() << QVariantList{};
    QTest::newRow("too few") << QStringLiteral("WRITESTRING") << QVariantList{QString(), QStringLiteral("Dir")};
    QTest::newRow("too many") << QStringLiteral("DELETESUBKEY") << QVariantList{QStringLiteral("Sub"), 1};
    QTest::newRow("argument to FLUSH") << QStringLiteral("FLUSH") << QVariantList{0};
    QTest::newRow("fraction for integer") << QStringLiteral("WRITEINT") << QVariantList{QString(), QStringLiteral("Count"), 2.5};
    QTest::newRow("word for integer") << QStringLiteral("LASTERROR") << QVariantList{QStringLiteral("five")};
    QTest::newRow("integer out of range") << QStringLiteral("LASTERROR") << QVariantList{qint64(1) << 32};
    QTest::newRow("logic for text") << QStringLiteral("DELETESUBKEY") << QVariantList{true};
    QTest::newRow("unknown root name") << QStringLiteral("HKEY") << QVariantList{QStringLiteral("HKEY_NOWHERE")};
  }
  void refused()
  {
    QFETCH(QString, name);
    QFETCH(QVariantList, args);
    seed();
    CLASS_REGISTRY reg;
    prepared(reg);
    const QString before = snapshot(reg);
    QVERIFY(!reg.SEND(name, args).isValid());
    // A refused call changes neither the object nor the files. The status stays 1234.
    QCOMPARE(snapshot(reg), before);
  }

  void fixedRootIgnoresItsArgument_data()
  {
    QTest::addColumn<QVariantList>("args");
    QTest::newRow("none") << QVariantList{};
    QTest::newRow("another root") << QVariantList{CLASS_REGISTRY::HKEY_LOCAL_MACHINE};
    // Unlike the base class, which refuses an unknown root name, the user wrapper accepts any
    // argument for HKEY and still answers its own root.
    QTest::newRow("not a root at all") << QVariantList{QStringLiteral("nonsense")};
  }
  void fixedRootIgnoresItsArgument()
  {
    QFETCH(QVariantList, args);
    CLASS_HKCU reg;
    QCOMPARE(reg.SEND(QStringLiteral("HKEY"), args), QVariant::fromValue(CLASS_REGISTRY::HKEY_CURRENT_USER));
    QCOMPARE(reg.HKEY(), CLASS_REGISTRY::HKEY_CURRENT_USER);
  }
};

// This runs the cases under a QCoreApplication without a GUI. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
