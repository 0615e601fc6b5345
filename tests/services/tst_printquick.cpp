/*
 * Tests PRINTQUICK jobs end to end: each job writes into its own buffer file in the temporary
 * folder, and PRINTIT sends that buffer to a port, a device path or a print queue, after which the
 * test reads back what arrived. Port settings are written through CLASS_HKLM under
 * PRINTQUICK::PortsKey before a job resolves its port, so every test that needs one stores it
 * first. Devices are plain files in temporary folders, and a queue is checked through an lp script
 * placed first on PATH. The tests also check that buffers go away after printing or destruction,
 * and that oversized buffers are refused without being read.
 */
#include "services/printquick.h"

#include "../platform/faulttesting.h"
#include "platform/boundedread.h"
#include "services/class_hklm.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using vz::PRINTQUICK;

namespace {

// Returns "<missing>" when the file cannot be opened, so an absent device never compares equal to
// an expected empty output.
QByteArray readAll(const QString &path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// An empty value is stored as given; printToPortNames uses this to clear LPT1 so PRN falls back to
// its default device.
void setPort(const QString &port, const QString &value)
{
  vz::CLASS_HKLM settings;
  settings.WRITESTRING(QString::fromLatin1(PRINTQUICK::PortsKey), port, value);
}

} // namespace

// m_dir lives as long as the test object, so device files persist across data rows and test
// functions unless removed.
class TestPrintQuick : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

  // Every call with the same name gives the same path, which is why tests remove the file before
  // printing into it.
  QString device(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
  // What each way of writing puts into the buffer, margin included.
  void bufferBytes_data()
  {
    QTest::addColumn<int>("margin");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QByteArray>("bytes");
    // The margin column uses -1 to mean "leave MARGIN uncalled", so the default margin shows as
    // five leading spaces, and a negative margin has to be tested with -7 instead.
    QTest::newRow("QOUT with the default margin") << -1 << "qout" << QByteArray("     abc\r\n");
    QTest::newRow("QQOUT without margin") << 0 << "qqout" << QByteArray("abc");
    // The margin is written before each QQOUT, not once per line: two calls with margin 2 give two
    // indents.
    QTest::newRow("two QQOUT, two margins") << 2 << "qqout2" << QByteArray("  abc  abc");
    QTest::newRow("number") << -1 << "number" << QByteArray("     12");
    QTest::newRow("fraction") << 0 << "fraction" << QByteArray("2.5\r\n");
    // The margin comes once before the first line end, and each further skipped line is a bare CR
    // LF.
    QTest::newRow("SKIPLINES(2)") << 5 << "skip" << QByteArray("     \r\n\r\n");
    QTest::newRow("EJECTPAGE()") << 5 << "eject" << QByteArray("\f\r");
    QTest::newRow("EJECTPAGE(false)") << 5 << "ejectbare" << QByteArray("\f");
    QTest::newRow("RESETPRINTER") << 5 << "reset" << QByteArray("\x1b" "E");
    QTest::newRow("Turkish in 1254") << 1 << "turkish" << QByteArray(" \xde\xfe\xdd\xfd\xd0\xf0\r\n");
    QTest::newRow("negative margin is none") << -7 << "qqout" << QByteArray("abc");
  }
  void bufferBytes()
  {
    QFETCH(int, margin);
    QFETCH(QString, op);
    QFETCH(QByteArray, bytes);
    // An op string matching no branch writes nothing, leaving the buffer empty.
    PRINTQUICK p;
    if (margin != -1)
      p.MARGIN(margin);
    if (op == QLatin1String("qout")) p.QOUT(QStringLiteral("abc"));
    if (op == QLatin1String("qqout")) p.QQOUT(QStringLiteral("abc"));
    if (op == QLatin1String("qqout2")) p.QQOUT(QStringLiteral("abc")).QQOUT(QStringLiteral("abc"));
    if (op == QLatin1String("number")) p.QQOUT(12);
    if (op == QLatin1String("fraction")) p.QOUT(2.5);
    if (op == QLatin1String("skip")) p.SKIPLINES(2);
    if (op == QLatin1String("eject")) p.EJECTPAGE();
    if (op == QLatin1String("ejectbare")) p.EJECTPAGE(false);
    if (op == QLatin1String("reset")) p.RESETPRINTER();
    if (op == QLatin1String("turkish")) p.QOUT(QStringLiteral("ŞşİıĞğ"));
    const QString port = device("port");
    // Removed first because m_dir is shared by all rows and an earlier row's output would
    // otherwise remain.
    QFile::remove(port);
    // The false argument keeps PRINTIT from adding the page eject, which the default call appends
    // as "\f\r", so only the written bytes reach the port.
    QVERIFY2(p.PRINTIT(port, false), qPrintable(p.ERRORTEXT()));
    QCOMPARE(readAll(port), bytes);
  }

  void printedJobWithEjectAndBufferRemoved()
  {
    QVERIFY(m_dir.isValid());
    // PRINTIT() with no arguments prints to LPT1, so this setting routes the job into a file the
    // test can read.
    setPort(QStringLiteral("LPT1"), device("lpt1"));
    PRINTQUICK p;
    const QString buffer = p.bufferFileName();
    QVERIFY(QFile::exists(buffer));
    QVERIFY(buffer.startsWith(QDir::tempPath()));
    p.QOUT(QStringLiteral("abc"));
    QVERIFY2(p.PRINTIT(), qPrintable(p.ERRORTEXT()));
    QCOMPARE(readAll(device("lpt1")), QByteArray("     abc\r\n\f\r"));
    // After a successful job the buffer file is deleted and bufferFileName becomes empty; later
    // writes are dropped and a second PRINTIT fails with error text instead of resending.
    QVERIFY(!QFile::exists(buffer));
    QVERIFY(p.bufferFileName().isEmpty());
    // Writing after the job has no effect anywhere, and a second print says so.
    p.QOUT(QStringLiteral("more"));
    QVERIFY(!p.PRINTIT());
    QVERIFY(!p.ERRORTEXT().isEmpty());
    QCOMPARE(readAll(device("lpt1")), QByteArray("     abc\r\n\f\r"));
  }

  void eachJobHasItsOwnBuffer()
  {
    PRINTQUICK a;
    PRINTQUICK b;
    QVERIFY(!a.bufferFileName().isEmpty());
    // Separate buffer names keep two live jobs from mixing their output.
    QVERIFY(a.bufferFileName() != b.bufferFileName());
    a.QOUT(QStringLiteral("first"));
    b.QOUT(QStringLiteral("second"));
    QVERIFY(a.PRINTIT(device("a"), false));
    QVERIFY(b.PRINTIT(device("b"), false));
    QCOMPARE(readAll(device("a")), QByteArray("     first\r\n"));
    QCOMPARE(readAll(device("b")), QByteArray("     second\r\n"));
  }

  void unprintedJobLeavesNoBuffer()
  {
    QString buffer;
    {
      PRINTQUICK p;
      p.QOUT(QStringLiteral("never printed"));
      buffer = p.bufferFileName();
      QVERIFY(QFile::exists(buffer));
    }
    // Destroying an unprinted job deletes its buffer file.
    QVERIFY(!QFile::exists(buffer));
  }

  void failedCopyIsReported()
  {
    // The port points into a folder that does not exist; looking it up as lower-case "lpt2" also
    // shows that port names match their setting regardless of case.
    setPort(QStringLiteral("LPT2"), m_dir.filePath(QStringLiteral("no/such/folder/lp")));
    PRINTQUICK p;
    const QString buffer = p.bufferFileName();
    p.QOUT(QStringLiteral("x"));
    QVERIFY(!p.PRINTIT(QStringLiteral("lpt2")));
    QVERIFY(p.ERRORTEXT().contains(QLatin1String("no/such/folder")));
    // The error must name the target folder but must not pass on the system's own "No such file"
    // wording, and the buffer is deleted even though the copy failed.
    QVERIFY2(!p.ERRORTEXT().contains(QLatin1String("No such file")), qPrintable(p.ERRORTEXT()));
    QVERIFY(!QFile::exists(buffer));
  }

  // A job grown past what the program holds in memory (its buffer file
  // grown by someone else, or a caller that wrote on and on) is refused
  // unsent and unread, naming its buffer file, its size and the limit, in
  // a child with little room to spare: a read of it whole would end the
  // child. The port gets nothing and the buffer goes.
  void hugeJobIsRefusedUnread_data()
  {
    QTest::addColumn<qint64>("size");
    QTest::newRow("64 GiB") << (qint64(64) << 30);
    QTest::newRow("3 GiB") << (qint64(3) << 30);
    // WholeFileLimit + 1 is the smallest size that must be refused; the GiB rows are far beyond
    // the child's 512 MiB.
    QTest::newRow("a byte over its limit") << qint64(vz::WholeFileLimit + 1);
  }
  void hugeJobIsRefusedUnread()
  {
    QFETCH(qint64, size);
    const QString port = device("huge");
    QFile::remove(port);
    // The lambda runs in a child process limited to 512 MiB; it reports finished, ok, its text and
    // how much its memory grew. The text carries the buffer path on its first line and the error
    // text after it.
    const vz::test::LeanAnswer a = vz::test::inLeanChild(qint64(512) << 20, [&](QString *text) {
      PRINTQUICK p;
      p.QOUT(QStringLiteral("abc"));
      const QString buffer = p.bufferFileName();
      *text = buffer + QLatin1Char('\n');
      // truncate grows the buffer to the row's size without the job writing any of that data.
      if (::truncate(QFile::encodeName(buffer).constData(), off_t(size)) != 0)
        return false;
      const bool printed = p.PRINTIT(port, false);
      *text += p.ERRORTEXT();
      return !printed && !QFile::exists(buffer);
    });
    QVERIFY2(a.finished, "the job did not end: it took more memory than the child may have, or broke");
    QVERIFY2(a.ok, qPrintable(a.text));
    const QString buffer = a.text.section(QLatin1Char('\n'), 0, 0);
    // The expected message names the buffer file, its size and the limit, both sizes formatted by
    // vz::sizeText.
    QCOMPARE(a.text.section(QLatin1Char('\n'), 1),
             QStringLiteral("Yazdırma ara dosyası %1 okunamadı: Dosya %2; program en çok %3 büyüklüğündeki bir "
                            "dosyayı okur.")
                 .arg(buffer, vz::sizeText(size), vz::sizeText(vz::WholeFileLimit)));
    // Growth under 200 * 1024 KiB, that is 200 MiB, shows the buffer was never read whole, since
    // even the smallest row is past the limit.
    QVERIFY2(a.grewKiB >= 0 && a.grewKiB < 200 * 1024,
             qPrintable(QStringLiteral("the child's memory grew by %1 KiB").arg(a.grewKiB)));
    // The port may not exist or may be empty, but must not have received any data.
    QVERIFY(!QFile::exists(port) || QFileInfo(port).size() == 0);
  }

  void portNames_data()
  {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("isDevice");
    QTest::addColumn<QString>("name");
    // Unset LPTn maps to /dev/lp(n-1) and COMn to /dev/ttyS(n-1). A setting that is not a path is
    // a queue name (isDevice false), and an unknown name or relative path resolves to an empty
    // name.
    QTest::newRow("LPT3 without a setting") << "LPT3" << "" << true << "/dev/lp2";
    QTest::newRow("a device path") << "/dev/usb/lp0" << "" << true << "/dev/usb/lp0";
    QTest::newRow("queue set for LPT4") << "lpt4" << "ofis_yazicisi" << false << "ofis_yazicisi";
    QTest::newRow("device set for LPT5") << "LPT5" << "/dev/usb/lp1" << true << "/dev/usb/lp1";
    QTest::newRow("COM2 without a setting") << "COM2" << "" << true << "/dev/ttyS1";
    QTest::newRow("AUX is COM1") << "aux" << "" << true << "/dev/ttyS0";
    QTest::newRow("queue set for COM3") << "COM3" << "seri_yazici" << false << "seri_yazici";
    QTest::newRow("no port") << "YAZICI" << "" << true << "";
    QTest::newRow("a relative path is no port") << "Data/cikti.prn" << "" << true << "";
  }
  void portNames()
  {
    QFETCH(QString, port);
    QFETCH(QString, setting);
    QFETCH(bool, isDevice);
    QFETCH(QString, name);
    if (!setting.isEmpty())
      setPort(port.toUpper(), setting);
    const PRINTQUICK::Target t = PRINTQUICK::resolvePort(port);
    QCOMPARE(t.isDevice, isDevice);
    QCOMPARE(t.name, name);
  }

  // The names of the system these ports come from go to the device they
  // stand for, which must exist, or are refused with the reason in Turkish;
  // never is a file of the port's name written in the current folder.
  void printToPortNames_data()
  {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("device");  // present in the device folder; empty for none
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("reason");  // part of the error text
    // With LPT1 cleared, PRN resolves to lp0 inside the device folder, and printing fails when
    // that device file is absent.
    QTest::newRow("PRN without a printer") << "PRN" << "" << false << "lp0 bu bilgisayarda yok";
    QTest::newRow("PRN is the first printer") << "PRN" << "lp0" << true << "";
    QTest::newRow("COM1 without a serial port") << "COM1" << "" << false << "ttyS0 bu bilgisayarda yok";
    QTest::newRow("COM1 is the first serial port") << "COM1" << "ttyS0" << true << "";
    QTest::newRow("lpt7 in small letters") << "lpt7" << "lp6" << true << "";
    QTest::newRow("an unknown name") << "YAZICI" << "" << false << "\"YAZICI\" bilinen bir yazıcı kapısı değil";
    QTest::newRow("no name") << " " << "" << false << "Yazıcı kapısı adı verilmedi";
  }
  void printToPortNames()
  {
    QFETCH(QString, port);
    QFETCH(QString, device);
    QFETCH(bool, ok);
    QFETCH(QString, reason);
    QTemporaryDir devices;
    QTemporaryDir current;
    QVERIFY(devices.isValid() && current.isValid());
    setPort(QStringLiteral("LPT1"), QString());  // PRN follows LPT1's own setting
    if (!device.isEmpty()) {
      QFile f(devices.filePath(device));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    PRINTQUICK::setDeviceFolder(devices.path());
    const QString wasCurrent = QDir::currentPath();
    // The current folder is switched to an empty one so that a file written under the port's name
    // would show up at the check below.
    QDir::setCurrent(current.path());
    PRINTQUICK p;
    p.QOUT(QStringLiteral("abc"));
    const bool printed = p.PRINTIT(port, false);
    // Both the folder and the device root are restored before any QCOMPARE, since a failing
    // compare returns early and would leave them changed for later tests.
    QDir::setCurrent(wasCurrent);
    PRINTQUICK::setDeviceFolder(QString());
    QCOMPARE(printed, ok);
    QVERIFY2(p.ERRORTEXT().contains(reason), qPrintable(p.ERRORTEXT()));
    QCOMPARE(QDir(current.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    const QStringList present = QDir(devices.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    // Only the device created beforehand may exist, so a missing device is reported rather than
    // created.
    QCOMPARE(present, device.isEmpty() ? QStringList() : QStringList{device});
    if (ok)
      QCOMPARE(readAll(devices.filePath(device)), QByteArray("     abc\r\n"));
  }

  // A queue goes through `lp`; a stand-in on the PATH records what it got.
  void printQueue_data()
  {
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("ok");
    QTest::newRow("taken") << 0 << true;
    QTest::newRow("refused") << 1 << false;
  }
  void printQueue()
  {
    QFETCH(int, exitCode);
    QFETCH(bool, ok);
    const QString bin = m_dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QString out = m_dir.filePath(QStringLiteral("lp.out"));
    QFile::remove(out);
    QFile script(bin + QStringLiteral("/lp"));
    QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The script records its first four arguments, then appends the file named by its fifth, and
    // for a nonzero exit code also writes an error line to stderr.
    script.write(QStringLiteral("#!/bin/sh\necho \"$1 $2 $3 $4\" > '%1'\ncat \"$5\" >> '%1'\n"
                                "[ %2 = 0 ] || echo 'lp: no such queue' >&2\nexit %2\n")
                     .arg(out)
                     .arg(exitCode)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    // bin is put at the front of PATH so that this lp is found before any other.
    qputenv("PATH", bin.toLocal8Bit() + ':' + oldPath);
    setPort(QStringLiteral("LPT6"), QStringLiteral("kuyruk"));
    PRINTQUICK p;
    p.MARGIN(0);
    p.QOUT(QStringLiteral("iş"));
    const bool printed = p.PRINTIT(QStringLiteral("LPT6"), false);
    qputenv("PATH", oldPath);
    QCOMPARE(printed, ok);
    // The expected arguments show PRINTIT calling lp with -d, the queue and -o raw. With margin 0
    // no spaces precede the text, which arrives in the printer code page rather than as UTF-8.
    QCOMPARE(readAll(out), QByteArray("-d kuyruk -o raw\niş\r\n").replace("iş", "i\xfe"));
    if (!ok) {
      QVERIFY2(p.ERRORTEXT().contains(QLatin1String("no such queue")), qPrintable(p.ERRORTEXT()));
      // The system's words reach the user only marked as the command's.
      QCOMPARE(p.ERRORTEXT(), QStringLiteral("Yazdırma kuyruğu kuyruk işi kabul etmedi. lp komutunun iletisi: lp: no such queue"));
    }
  }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestPrintQuick)
#include "tst_printquick.moc"
