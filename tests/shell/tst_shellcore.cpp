/*
 * Tests the shell layer. The areas covered are menu enabling for each problem shape, window
 * placement arithmetic, start-up settings and the single-copy lock, the command-line file
 * argument, and ProblemFileCommands' new, open, close, save and save-as. Before each test, init()
 * makes a Data folder in a temporary program folder and builds the commands object with hooks. One
 * hook counts problem-change notices and another records the window caption. Answers are queued on
 * ScriptedInteraction and ScriptedFileDialogs before the call that asks, and the boxes shown are
 * checked afterwards. A second ProblemFile on the same path plays another session saving the open
 * problem. When VZ_HOLD_LOCK is set, main instead runs as a child that only holds the lock.
 */
#include "../platform/faulttesting.h"
#include "shellfixture.h"
#include "platform/savefile.h"
#include "platform/singlecopy.h"
#include "scriptedinteraction.h"
#include "shell/jqmovewindow.h"
#include "shell/menuenabling.h"
#include "shell/menuids.h"
#include "problem/problemfile.h"
#include "shell/problemfilecommands.h"
#include "shell/shellstartup.h"
#include "shell/startupsettings.h"
#include "shell/textreportfile.h"

#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

using namespace vz;
using namespace vz::test;

namespace {

// Returns an empty array for a missing or unreadable file.
QByteArray bytesOf(const QString &path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The question a save asks where another session's change cannot stand
// beside ours: the parts concerned, what each answer does, and what a
// discard of ours takes with it.
QString conflictQuestion(const QString &path, const QString &named, const QString &alsoDiscarded = QString())
{
  // Builds the exact save-conflict question: the path, the other session's parts, then one line
  // for each of the three answers.
  QString text = path + QStringLiteral(" dosyasındaki ") + named
                 + QStringLiteral(" siz okuduktan sonra başka bir oturumda değiştirilip kaydedilmiş.\n\n"
                                  "Üzerine Yaz: Sizin değişiklikleriniz bu bölümlerle birlikte dosyaya yazılsın; "
                                  "öteki oturumun bu bölümlerdeki değişiklikleri silinir.\n"
                                  "Benimkileri At: Bu bölümler dosyadaki gibi alınsın; sizin bu bölümlerdeki "
                                  "değişiklikleriniz atılır.\n"
                                  "İptal: Hiçbir şey yazılmasın; değişiklikleriniz pencerelerde kalsın.");
  // The closing sentence appears only when a discard takes further parts. With alsoDiscarded "yem
  // maddeleri" the text ends in "…değişiklikleriniz de atılır: yem maddeleri."
  if (!alsoDiscarded.isEmpty())
    text += QStringLiteral("\n\nSizinkiler atılırsa, bunlarla bir arada tutarlı bir problem olmayacağı için şu "
                           "bölümlerdeki değişiklikleriniz de atılır: ")
            + alsoDiscarded + QLatin1Char('.');
  return text;
}

// The owner's lines as QLockFile writes them: process id, program, host.
QByteArray expectedOwner()
{
  // Three newline-ended lines: process id, executable file name and host name.
  // lockFileNamesOwnerWhole compares the lock file's whole content with this, so any bytes left by
  // an earlier, longer owner make it fail.
  return QByteArray::number(QCoreApplication::applicationPid()) + '\n'
         + QFile::encodeName(QFileInfo(QCoreApplication::applicationFilePath()).fileName()) + '\n'
         + QSysInfo::machineHostName().toUtf8() + '\n';
}

} // namespace

// Each private slot is one test, and each _data slot supplies the rows for the test that follows
// it. The pointer members are rebuilt for every test.
class TstShellCore : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  // These three objects are created in init() and deleted in cleanup(). Their order matters
  // because the commands object refers to the other two.
  ScriptedInteraction *m_ui = nullptr;
  ScriptedFileDialogs *m_dialogs = nullptr;
  ProblemFileCommands *m_files = nullptr;
  // m_changes counts calls of the problemChanged hook. m_caption holds the last caption that was
  // set.
  int m_changes = 0;
  QString m_caption;

  QString data(const QString &name) const { return m_dir.path() + QStringLiteral("/Data/") + name; }
  AppSession &session() { return AppSession::instance(); }
  bool open() { return session().isProblemOpen(); }
  // Empty when no problem is open.
  QString openPath() { return open() ? session().problemFile()->path() : QString(); }

  // Opens a new problem file "name.RVD" in the Data folder holding a small problem, saved.
  void makeProblemFile(const QString &name, int feeds = 2, int nutrients = 2)
  {
    // The name is queued before newFile(), which takes it from the queue when it asks for a name.
    m_ui->newNameAnswers.enqueue(name);
    QVERIFY(m_files->newFile());
    fillProblem(session().problem(), feeds, nutrients);
    // Once saved, the file on disk holds the filled problem, and each test then starts from a
    // saved state.
    QVERIFY(m_files->save());
  }

private slots:
  void init()
  {
    // One temporary folder serves the whole test object. Only its Data folder is made again for
    // each test.
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
    // Closes any problem a previous test left open before the program folder is set.
    closeSessionProblem();
    session().setProgramDir(m_dir.path());
    m_ui = new ScriptedInteraction;
    m_dialogs = new ScriptedFileDialogs;
    m_changes = 0;
    m_caption.clear();
    ProblemFileCommands::Hooks hooks;
    hooks.problemChanged = [this] { ++m_changes; };
    hooks.setCaption = [this](const QString &c) { m_caption = c; };
    // Created last, because it keeps references to the session, the interaction and the dialogs.
    m_files = new ProblemFileCommands(session(), *m_ui, *m_dialogs, hooks);
  }

  void cleanup()
  {
    // The problem is closed while the commands object and its scripted interaction still exist.
    // The objects are then deleted in the reverse order of their creation.
    closeSessionProblem();
    delete m_files;
    delete m_dialogs;
    delete m_ui;
    // Removing Data leaves init() to make an empty one for the next test.
    QDir(m_dir.path() + QStringLiteral("/Data")).removeRecursively();
  }

  // ---- menu enabling ----

  void menuEnabling_data()
  {
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("feeds");
    QTest::addColumn<int>("nutrients");
    QTest::addColumn<int>("matrixRows");
    QTest::addColumn<int>("matrixColumns");
    QTest::addColumn<QList<int>>("enabled");
    using namespace menuid;
    // Items expected for every open problem. The "no problem" row expects none at all.
    const QList<int> always{Kapat, Kaydet, FarkliKaydet, YemMaddesi, BesinMaddesi, SutSigiri, BesiSigiri};
    QTest::newRow("no problem") << false << 2 << 2 << 2 << 2 << QList<int>();
    QTest::newRow("new empty problem") << true << 0 << 0 << 0 << 0 << (always + QList<int>{SecerekOlustur});
    QTest::newRow("one feed, no nutrient")
        << true << 1 << 0 << 0 << 0 << (always + QList<int>{SecerekOlustur, BesinMaddesiEkle});
    // Only the 2 × 2 row enables the matrix, ratio, optimisation and active-matrix items. In the
    // other rows, one feed or one nutrient is not enough. SecerekOlustur appears in every open row
    // except this one.
    QTest::newRow("2 x 2") << true << 2 << 2 << 2 << 2
                           << (always + QList<int>{BesinMaddesiEkle, YemMaddesiEkle, MatrisYazimi,
                                                   BesinMaddesiOrani, Optimal, Manuel, AktifMatris});
    QTest::newRow("3 rows x 1 column") << true << 1 << 3 << 3 << 1
                                       << (always + QList<int>{SecerekOlustur, BesinMaddesiEkle, YemMaddesiEkle});
    QTest::newRow("1 x 2 after deleting rows")
        << true << 2 << 1 << 1 << 2
        << (always + QList<int>{SecerekOlustur, BesinMaddesiEkle, YemMaddesiEkle});
  }

  void menuEnabling()
  {
    QFETCH(bool, open);
    QFETCH(int, feeds);
    QFETCH(int, nutrients);
    QFETCH(int, matrixRows);
    QFETCH(int, matrixColumns);
    QFETCH(QList<int>, enabled);
    RationProblem p;
    for (int j = 0; j < feeds; ++j)
      p.feedNames.append(QStringLiteral("Y%1").arg(j));
    for (int i = 0; i < nutrients; ++i)
      p.nutrientNames.append(QStringLiteral("B%1").arg(i));
    for (int i = 0; i < matrixRows; ++i)
      p.matrix.append(QStringList(matrixColumns, num(1, 4)));

    const QMap<int, bool> state = MenuEnabling::compute(p, open);
    // compute returns exactly 15 entries. Only the problemItems ids are compared with the expected
    // list.
    QCOMPARE(state.keys().size(), 15);
    for (int id : MenuEnabling::problemItems())
      QVERIFY2(state.value(id) == enabled.contains(id), qPrintable(QString::number(id)));
  }

  // ---- window placement ----

  void jqMoveWindow_data()
  {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("mode 1 top left") << QSize(800, 600) << QSize(800, 600) << 1 << 0 << 0 << QPoint(0, 0);
    // The free width is 700 − 400 = 300, so an x offset of 500 is cut to 300 while y 20 stays.
    QTest::newRow("mode 1 offset capped") << QSize(700, 600) << QSize(400, 300) << 1 << 500 << 20 << QPoint(300, 20);
    // Offsets of −50 and −20 come out as 50 and 20.
    QTest::newRow("mode 1 negative offsets count by size") << QSize(700, 600) << QSize(400, 300) << 1 << -50 << -20 << QPoint(50, 20);
    // Mode 2 measures from the right: 700 − 400 − 10 = 290.
    QTest::newRow("mode 2 top right") << QSize(700, 600) << QSize(400, 300) << 2 << 10 << 0 << QPoint(290, 0);
    // Centring uses integer division: (701 − 400) / 2 = 150 and (601 − 300) / 2 = 150.
    QTest::newRow("mode 3 centred") << QSize(701, 601) << QSize(400, 300) << 3 << 0 << 0 << QPoint(150, 150);
    // Mode 4 takes both offsets from the far edges: 700 − 400 − 0 = 300 and 600 − 300 − 10 = 290.
    QTest::newRow("mode 4 bottom right") << QSize(700, 600) << QSize(400, 300) << 4 << 0 << 10 << QPoint(300, 290);
    QTest::newRow("mode 5 bottom left") << QSize(700, 600) << QSize(400, 300) << 5 << 0 << 0 << QPoint(0, 300);
    // With no mode, x is centred, (700 − 400) / 2 = 150, and y is a seventh of the free height,
    // (1000 − 300) / 7 = 100.
    QTest::newRow("no mode: top at a seventh") << QSize(700, 1000) << QSize(400, 300) << 0 << 0 << 0 << QPoint(150, 100);
    // A y of −30 adds 30 to the seventh: 100 + 30 = 130.
    QTest::newRow("no mode, y negative moves down") << QSize(700, 1000) << QSize(400, 300) << 0 << 0 << -30 << QPoint(150, 130);
    // A window larger than the area is placed at the origin, whatever the mode and the offsets.
    QTest::newRow("window larger than area") << QSize(300, 200) << QSize(400, 300) << 4 << 50 << 50 << QPoint(0, 0);
  }

  void jqMoveWindow()
  {
    QFETCH(QSize, area);
    QFETCH(QSize, window);
    QFETCH(int, mode);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QPoint, expected);
    QCOMPARE(jqMoveWindowPosition(area, window, mode, x, y), expected);
  }

  // ---- settings and start-up ----

  void startupSettings_data()
  {
    QTest::addColumn<QStringList>("values");  // name=value pairs
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<QString>("programDrive");
    QTest::addColumn<QList<bool>>("options");  // log-on, tip, splash
    QTest::addColumn<int>("lastTip");
    // With nothing stored, the program folder and drive are empty.
    QTest::newRow("nothing set") << QStringList() << QString() << QString() << QList<bool>{false, false, false} << 0;
    // A path of blanks only counts as no path.
    QTest::newRow("blank path is missing") << QStringList{QStringLiteral("VKpath=   ")} << QString() << QString()
                                           << QList<bool>{false, false, false} << 0;
    // The path is trimmed. VKlatip " 7" reads as 7, and VKlogo=1 turns the splash on.
    QTest::newRow("path trimmed, options")
        << QStringList{QStringLiteral("VKpath=  /opt/vz  "), QStringLiteral("VKldlg=0"), QStringLiteral("VKlogo=1"),
                       QStringLiteral("VKlatip= 7")}
        << QStringLiteral("/opt/vz") << QString() << QList<bool>{false, false, true} << 7;
    // A drive-letter path yields "C:" as the drive. A VKlatip that is not a number reads as 0.
    QTest::newRow("drive letter")
        << QStringList{QStringLiteral("VKpath=C:\\VESK"), QStringLiteral("VKldlg=1"), QStringLiteral("VKlstrt=1"),
                       QStringLiteral("VKlatip=abc")}
        << QStringLiteral("C:\\VESK") << QStringLiteral("C:") << QList<bool>{true, true, false} << 0;
  }

  void startupSettings()
  {
    QFETCH(QStringList, values);
    QFETCH(QString, programDir);
    QFETCH(QString, programDrive);
    QFETCH(QList<bool>, options);
    QFETCH(int, lastTip);
    clearSettings();
    for (const QString &v : values)
      writeSetting(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
    const StartupSettings s = StartupSettings::read();
    QCOMPARE(s.programDir, programDir);
    QCOMPARE(s.programDrive, programDrive);
    // Without a program folder the options and last tip are not compared.
    if (!programDir.isEmpty()) {
      QCOMPARE(QList<bool>({s.logOnAtStart, s.tipAtStart, s.splashAtStart}), options);
      QCOMPARE(int(s.lastTip), lastTip);
    }
  }

  // A file named on the command line is found in the folder the program was
  // started in, though the program then works in its own folder.
  void commandLinePathFromTheStartFolder_data()
  {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");  // relative to the start folder
    QTest::newRow("relative") << QStringLiteral("rel.RVD") << QStringLiteral("rel.RVD");
    // The "./alt/.." steps fold away, and the "%2" and "%3" stay literal in the resulting name.
    QTest::newRow("relative in a subfolder") << QStringLiteral("./alt/../a%2b%3.RVD") << QStringLiteral("a%2b%3.RVD");
    QTest::newRow("quoted") << QStringLiteral("\"iki ad.RVD\"") << QStringLiteral("iki ad.RVD");
  }

  void commandLinePathFromTheStartFolder()
  {
    QFETCH(QString, given);
    QFETCH(QString, expected);
    clearSettings();
    QTemporaryDir start;
    // The start folder is made current before prepare. prepare then changes to the program folder,
    // yet the argument must still resolve against the start folder.
    QDir::setCurrent(start.path());
    const QString startPath = QDir::currentPath();
    writeSetting(QStringLiteral("VKpath"), m_dir.path());
    SingleCopyLock lock;
    const auto out = ShellStartup::prepare(*m_ui, lock, {QStringLiteral("vesk_zyr"), given});
    QCOMPARE(out.status, ShellStartup::Status::Run);
    QCOMPARE(out.problemFile, startPath + QLatin1Char('/') + expected);
  }

  // A save killed while it wrote a file in place (as nobody, in a folder
  // nobody may not add to, so that its old content lay in nobody's state
  // folder) leaves the file half old, half new; the program's next start,
  // or the report window's read of the file, puts the old content back.
  // Nobody starts with settings and a runtime folder of his own, where he
  // can reach them.
  void startPutsBackAWriteCutShort_data()
  {
    QTest::addColumn<bool>("reportRead");
    QTest::newRow("the program's start") << false;
    QTest::newRow("the report window's read") << true;
  }

  void startPutsBackAWriteCutShort()
  {
    QFETCH(bool, reportRead);
    // Switching to the user nobody needs root, so other users skip this test.
    if (!isRoot())
      QSKIP("the save and the start run as nobody, which needs root to switch to");
    QTemporaryDir here;
    // The mode 0755 lets nobody pass through the temporary folder.
    QVERIFY(setMode(here.path(), 0755));
    const QString run = here.filePath(QStringLiteral("run"));
    const QString config = here.filePath(QStringLiteral("config"));
    const QString data = here.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkdir(run) && QDir().mkdir(config) && QDir().mkdir(data));
    for (const QString &own : {run, config}) {
      // Nobody owns the run and config folders and alone can enter them (0700), as the later start
      // expects.
      QVERIFY(::chown(QFile::encodeName(own).constData(), NobodyId, NobodyId) == 0);
      QVERIFY(setMode(own, 0700));
    }
    const QString path = data + QStringLiteral("/R.TXT");
    // Old and new content differ in both length and byte, so a cut-short write equals neither.
    const QByteArray old(150 * 1024, 'o'), fresh(100 * 1024, 'n');
    QVERIFY(writeBytes(path, old));
    // The file is writable by all (0666) but its folder is not (0555), so the save has to write
    // the file in place rather than create a new one next to it.
    QVERIFY(setMode(path, 0666));
    QVERIFY(setMode(data, 0555));
    const ChildAnswer killed = inChildAsNobody([&](QString *why) {
      killSaveAtStep(5);  // its old content put aside, its room reserved, a first piece written
      return writeFileAtomically(path, fresh, why);
    });
    // skipped reports that the child could not become nobody.
    if (killed.skipped)
      QSKIP(qPrintable(whyNotNobody()));
    // The save was killed before it finished and left a mix of old and new bytes.
    QVERIFY(!killed.finished);
    QVERIFY(bytesOf(path) != old && bytesOf(path) != fresh);
    const ChildAnswer started = inChildAsNobody([&](QString *why) {
      if (reportRead) {
        QString text;
        // The report-window row reads the file as nobody and expects the old content back as
        // Latin-1 text.
        return TextReportFile::read(path, &text, why) && text == QString::fromLatin1(old);
      }
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run));
      qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
      writeSetting(QStringLiteral("VKpath"), here.path());
      SingleCopyLock lock;
      ScriptedInteraction ui;
      // The start row succeeds only if prepare reaches Run with nobody's own settings.
      return ShellStartup::prepare(ui, lock, {QStringLiteral("vesk_zyr")}).status == ShellStartup::Status::Run;
    });
    // The data folder is made writable before the checks, so a failed check still leaves a folder
    // that can be removed.
    QVERIFY(setMode(data, 0755));
    QVERIFY(started.finished && started.ok);
    QCOMPARE(bytesOf(path), old);
  }

  void startWithoutProgramDirEnds()
  {
    // With no stored settings at all, the start ends as NotInstalled.
    clearSettings();
    SingleCopyLock lock;
    const auto out = ShellStartup::prepare(*m_ui, lock, {QStringLiteral("vesk_zyr")});
    QCOMPARE(out.status, ShellStartup::Status::NotInstalled);
    QCOMPARE(m_ui->texts(QStringLiteral("error")), QStringList{ShellStartup::notInstalledText()});
    // The not-installed message names the setup script.
    QVERIFY(ShellStartup::notInstalledText().contains(QStringLiteral("scripts/setup-and-run.sh")));
  }

  void secondCopyRefused()
  {
    clearSettings();
    writeSetting(QStringLiteral("VKpath"), m_dir.path());
    // The current folder is saved here and restored at the end, because prepare changes it.
    const QString before = QDir::currentPath();
    {
      SingleCopyLock first;
      const auto one = ShellStartup::prepare(*m_ui, first, {QStringLiteral("vesk_zyr")});
      QCOMPARE(one.status, ShellStartup::Status::Run);
      // Compared with the canonical path, as the current folder is stored with links resolved.
      QCOMPARE(QDir::currentPath(), QDir(m_dir.path()).canonicalPath());
      QCOMPARE(session().programDir(), m_dir.path());

      SingleCopyLock second;
      // While first holds the lock, a second prepare, even with no arguments, reports
      // AlreadyRunning and shows the one error.
      QCOMPARE(ShellStartup::prepare(*m_ui, second, {}).status, ShellStartup::Status::AlreadyRunning);
      QCOMPARE(m_ui->texts(QStringLiteral("error")),
               QStringList{QStringLiteral("Vesk_Zyr 2.0 hazır yüklü...\nGörev çubuğunda olabilir!")});

      // A copy that has been running for a while still holds the program.
      const QString lockFile = SingleCopyLock::lockFilePath(QStringLiteral("Vesk_Zyr"));
      QFile f(lockFile);
      QVERIFY(f.open(QIODevice::ReadWrite));
      // The lock file's time is set two minutes back, and the lock must still count as held.
      QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
      f.close();
      SingleCopyLock later;
      QVERIFY(later.isAppRunning(QStringLiteral("Vesk_Zyr")));
    }
    // Once the first copy has gone, a new start runs.
    SingleCopyLock next;
    // first, second and later are destroyed with their scope, so the name is free again.
    QVERIFY(!next.isAppRunning(QStringLiteral("Vesk_Zyr")));
    QDir::setCurrent(before);
  }

  // Another process: a live copy keeps this one out, and once it is killed
  // (no clean-up of its own) its lock is free though its file is left.
  void lockOfAnotherProcess()
  {
    // A name of its own, so the child's lock cannot clash with the program's real one.
    const QString name = QStringLiteral("Vesk_Zyr_other");
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VZ_HOLD_LOCK"), name);
    other.setProcessEnvironment(env);
    // Starts this same test executable, which main turns into a lock holder because VZ_HOLD_LOCK
    // is set.
    other.start(QCoreApplication::applicationFilePath(), QStringList());
    QByteArray said;
    // Reads output until the child reports "lock held". Each wait lasts at most 10 s, and a
    // timeout fails with whatever had been read so far.
    while (!said.contains("lock held")) {
      QVERIFY2(other.waitForReadyRead(10000), said.constData());
      said += other.readAllStandardOutput();
    }
    const QString path = SingleCopyLock::lockFilePath(name);
    SingleCopyLock here;
    QVERIFY(here.isAppRunning(name));
    // Finding the lock held does not make this object its holder.
    QVERIFY(!here.holdsLock());
    // A copy of an earlier version, which took a QLockFile, keeps out too.
    QLockFile earlier(path);
    earlier.setStaleLockTime(0);
    // With no wait, an earlier version's lock attempt fails while the child lives.
    QVERIFY(!earlier.tryLock(0));
    other.kill();
    QVERIFY(other.waitForFinished(10000));
    // A kill runs no clean-up, so the lock file stays on disk.
    QVERIFY(QFileInfo::exists(path));
    // Once the copy is gone, the earlier version takes over, and holds ours.
    QVERIFY(earlier.tryLock(0));
    QVERIFY(here.isAppRunning(name));
    earlier.unlock();
    QVERIFY(!here.isAppRunning(name));
    // An isAppRunning call that finds the name free takes the lock itself, as holdsLock shows.
    QVERIFY(here.holdsLock());
  }

  // The lock file names its owner, whatever an earlier owner left in it.
  void lockFileNamesOwnerWhole_data()
  {
    QTest::addColumn<QByteArray>("before");
    const QByteArray owner = expectedOwner();
    // A null array means no file is written. The non-null empty array of the next row writes an
    // empty file.
    QTest::newRow("new file") << QByteArray();
    QTest::newRow("empty file") << QByteArray("");
    QTest::newRow("longer owner") << QByteArray("123456789\nanother-program\na-much-longer-host-name.example\n");
    QTest::newRow("shorter owner") << QByteArray("7\nvz\nh\n");
    // Filler of the same size as the owner lines must be replaced byte for byte.
    QTest::newRow("same length") << QByteArray(owner.size(), 'x');
  }

  void lockFileNamesOwnerWhole()
  {
    QFETCH(QByteArray, before);
    const QString name = QStringLiteral("Vesk_Zyr_owner");
    const QString path = SingleCopyLock::lockFilePath(name);
    QFile::remove(path);
    // isNull separates "new file", which writes nothing, from "empty file", which writes zero
    // bytes.
    if (!before.isNull()) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      QCOMPARE(f.write(before), before.size());
    }
    {
      SingleCopyLock lock;
      // Taking the lock writes the owner lines over whatever the file held.
      QVERIFY(!lock.isAppRunning(name));
      QFile f(path);
      QVERIFY(f.open(QIODevice::ReadOnly));
      QCOMPARE(f.readAll(), expectedOwner());
      // What a copy of an earlier version reads there: a live owner.
      QLockFile earlier(path);
      earlier.setStaleLockTime(0);
      QVERIFY(!earlier.tryLock(0));
      qint64 pid = 0;
      QString host, program;
      // getLockInfo reads the process id and host back from those three lines.
      QVERIFY(earlier.getLockInfo(&pid, &host, &program));
      QCOMPARE(pid, QCoreApplication::applicationPid());
      QCOMPARE(host, QSysInfo::machineHostName());
    }
    // Removed so that no row's lock file remains after the test.
    QFile::remove(path);
  }

  void commandLineArgument_data()
  {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    const QString prog = QStringLiteral("/usr/bin/vesk_zyr");
    QTest::newRow("none") << QStringList{prog} << QString();
    // Surrounding quotes are removed and the blank inside the name is kept.
    QTest::newRow("quoted path") << QStringList{prog, QStringLiteral("\"/d/a b.RVD\"")} << QStringLiteral("/d/a b.RVD");
    QTest::newRow("plain path") << QStringList{prog, QStringLiteral("/d/x.RVD")} << QStringLiteral("/d/x.RVD");
    // Shell-like text is kept as it is, with only the outer quotes removed.
    QTest::newRow("taken literally") << QStringList{prog, QStringLiteral("\"$(rm -rf x)+Upper(a).RVD\"")}
                                     << QStringLiteral("$(rm -rf x)+Upper(a).RVD");
    // More than one argument names no file.
    QTest::newRow("several arguments") << QStringList{prog, QStringLiteral("a.RVD"), QStringLiteral("b.RVD")} << QString();
  }

  void commandLineArgument()
  {
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QCOMPARE(ShellStartup::problemFileArgument(arguments), expected);
  }

  // ---- new ----

  void newFile_data()
  {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("file");
    // Blanks are trimmed from the ends and kept inside.
    QTest::newRow("blank inside kept") << QStringLiteral("  rasyon 1 ") << QStringLiteral("rasyon 1.RVD");
    QTest::newRow("point") << QStringLiteral("a.b") << QStringLiteral("a_b.RVD");
    QTest::newRow("extension typed") << QStringLiteral("x.RVD") << QStringLiteral("x_RVD.RVD");
    // Each '.' and '/' becomes '_', so "../etc/x" gives "___etc_x" plus ".RVD", and the file stays
    // inside Data.
    QTest::newRow("folder typed") << QStringLiteral("../etc/x") << QStringLiteral("___etc_x.RVD");
  }

  void newFile()
  {
    QFETCH(QString, typed);
    QFETCH(QString, file);
    m_ui->newNameAnswers.enqueue(typed);
    QVERIFY(m_files->newFile());
    QCOMPARE(openPath(), data(file));
    QVERIFY(QFileInfo::exists(data(file)));
    // The caption is the program name followed by the new file's path.
    QCOMPARE(m_caption, QStringLiteral("Vesk_Zyr 2.0 - ") + data(file));
    const RationProblem &p = session().problem();
    QVERIFY(p.feeds.isEmpty() && p.nutrients.isEmpty() && p.matrix.isEmpty());
    // A new problem has no rows, the default parameter row and no change flags.
    QCOMPARE(p.params, std::optional<QStringList>(RationProblem::defaultParams()));
    QVERIFY(!p.changed.any());
    QCOMPARE(m_ui->texts(QStringLiteral("status")), QStringList{QStringLiteral("Dosya oluşturuldu!")});

    // Read back from disk: the parameter row is there.
    ProblemFile again;
    QVERIFY(again.open(data(file)));
    RationProblem loaded;
    // AKTPRODIZOLUSTUR fills a RationProblem from the opened file.
    again.AKTPRODIZOLUSTUR(loaded);
    QCOMPARE(loaded.params, std::optional<QStringList>(RationProblem::defaultParams()));
  }

  void newFileCancelled()
  {
    // With no name queued, the name dialog gets nothing and the command is cancelled.
    QVERIFY(!m_files->newFile());
    QVERIFY(!open());
    QVERIFY(m_ui->shown.size() == 1);  // only the name dialog
  }

  // The question names the file that will really be written: for a link,
  // the file at its end too.
  void newFileOverExisting_data()
  {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("No keeps the file") << false << false;
    QTest::newRow("Yes replaces it") << true << false;
    QTest::newRow("Yes replaces the file a link there names") << true << true;
  }

  void newFileOverExisting()
  {
    QFETCH(bool, answer);
    QFETCH(bool, throughLink);
    // Two saved files are made in turn, and DIGER is the one left open.
    makeProblemFile(QStringLiteral("ESKI"));
    makeProblemFile(QStringLiteral("DIGER"));
    QString named = data(QStringLiteral("ESKI.RVD"));
    if (throughLink) {
      const QString real = QDir(m_dir.path()).filePath(QStringLiteral("ESKI-ASIL.RVD"));
      QVERIFY(QFile::rename(named, real));
      QVERIFY(QFile::link(real, named));
      // Through a link, the question names the link and then the canonical path of the file it
      // points to.
      named += QStringLiteral(" bağlantısının gösterdiği ") + QFileInfo(real).canonicalFilePath();
    }
    m_ui->shown.clear();
    m_ui->newNameAnswers.enqueue(QStringLiteral("ESKI"));
    m_ui->yesNoAnswers.enqueue(answer);
    // newFile succeeds only when the overwrite is accepted.
    QCOMPARE(m_files->newFile(), answer);
    QCOMPARE(m_ui->texts(QStringLiteral("yesno")).value(0),
             named + QStringLiteral(" Dosyası mevcut!\n\nÜzerine yazılsın mı?"));
    // Answering No keeps DIGER open with its two feeds. Answering Yes opens the new, empty ESKI.
    QCOMPARE(openPath(), data(answer ? QStringLiteral("ESKI.RVD") : QStringLiteral("DIGER.RVD")));
    QCOMPARE(session().problem().feeds.size(), answer ? 0 : 2);
  }

  void newFileThatCannotBeCreatedSaysWhy()
  {
    // The Data folder has become a file: nothing can be made in it.
    QVERIFY(QDir(m_dir.path()).rmdir(QStringLiteral("Data")));
    QFile inTheWay(m_dir.filePath(QStringLiteral("Data")));
    // The guard removes the blocking file even when a check fails, so the next init() can make
    // Data again.
    const auto restore = qScopeGuard([&inTheWay] { inTheWay.remove(); });
    QVERIFY(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    m_ui->newNameAnswers.enqueue(QStringLiteral("YENI"));
    QVERIFY(!m_files->newFile());
    // In a box, as a refused save is, naming the file once.
    QCOMPARE(m_ui->texts(QStringLiteral("error")),
             QStringList{QStringLiteral("Dosya Oluşturmada hata...\n\n%1 dosyası oluşturulamadı: Yoldaki adlardan biri "
                                        "klasör değil")
                             .arg(data(QStringLiteral("YENI.RVD")))});
    QVERIFY(m_ui->texts(QStringLiteral("status")).isEmpty());
    QVERIFY(!open());
  }

  void newFileNamedAsOpenFileRefused()
  {
    makeProblemFile(QStringLiteral("ACIK"));
    // The file's bytes are taken before the attempt so they can be checked unchanged afterwards.
    const QByteArray before = [&] { QFile f(data(QStringLiteral("ACIK.RVD"))); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    m_ui->shown.clear();
    m_ui->newNameAnswers.enqueue(QStringLiteral("ACIK"));
    // Naming the open file is refused with one error and no overwrite question. The open problem
    // and its file stay as they were.
    QVERIFY(!m_files->newFile());
    QCOMPARE(m_ui->texts(QStringLiteral("error")).size(), 1);
    QVERIFY(m_ui->texts(QStringLiteral("yesno")).isEmpty());
    QCOMPARE(openPath(), data(QStringLiteral("ACIK.RVD")));
    QCOMPARE(session().problem().feeds.size(), 2);
    QFile f(data(QStringLiteral("ACIK.RVD")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
  }

  // ---- open ----

  void openFile_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("message");  // %1 = the path
    // The extension check ignores case.
    QTest::newRow("lower-case extension") << QStringLiteral("kucuk.rvd") << true << QString();
    QTest::newRow("mixed-case extension") << QStringLiteral("karma.RvD") << true << QString();
    QTest::newRow("not a problem file") << QStringLiteral("rapor.TXT") << false
                                        << QStringLiteral("%1 dosyası bir Vesk_Zyr 2.0 veri dosyası değil...");
    // ".RV" alone does not count as a problem file's extension.
    QTest::newRow("ends in .RV") << QStringLiteral("x.RV") << false
                                 << QStringLiteral("%1 dosyası bir Vesk_Zyr 2.0 veri dosyası değil...");
    QTest::newRow("missing") << QStringLiteral("yok.RVD") << false << QStringLiteral("%1 dosyası bulunamıyor...");
    // The path once, in the first line; the reason under it names no file.
    const QString notATable = QStringLiteral("%1 veri dosyasını açmada hata!\n\nBir dBASE tablosu değil (dosya çok kısa).");
    QTest::newRow("not a table") << QStringLiteral("bozuk.RVD") << false << notATable;
    // A table made elsewhere with a matrix field too narrow for the rows this
    // program writes: refused with the reason, not cut at the next save.
    QTest::newRow("narrow matrix field") << QStringLiteral("dar.RVD") << false
                                         << QStringLiteral("%1 veri dosyasını açmada hata!\n\nDosyanın \"YMBMAT\" alanı "
                                                           "240 karakter genişliğinde; bu programın problem dosyalarında "
                                                           "bu alan 1020 karakterdir. Değerler kesilmesin diye dosya "
                                                           "açılmadı.");
    // Names holding "%" are shown as they are.
    QTest::newRow("missing, % in the name") << QStringLiteral("a%2b%3.RVD") << false
                                            << QStringLiteral("%1 dosyası bulunamıyor...");
    // QString::arg substitutes in a single pass, so a "%1" inside the path is not replaced again.
    // The message shows the name as it is.
    QTest::newRow("not a problem file, % in the name") << QStringLiteral("a%1b.TXT") << false
                                                       << QStringLiteral("%1 dosyası bir Vesk_Zyr 2.0 veri dosyası değil...");
    QTest::newRow("not a table, % in the name") << QStringLiteral("bozuk%1%2.RVD") << false << notATable;
    QTest::newRow("opened, % in the name") << QStringLiteral("yuzde%1%2.RVD") << true << QString();
  }

  void openFile()
  {
    QFETCH(QString, name);
    QFETCH(bool, opened);
    QFETCH(QString, message);
    if (opened)
      QVERIFY(ProblemFile::createNew(data(name)));
    if (name.startsWith(QLatin1String("bozuk"))) {
      QFile f(data(name));
      QVERIFY(f.open(QIODevice::WriteOnly));
      // A 17-byte file is too short for a dBASE table.
      f.write("not a dBASE table");
    }
    if (name.startsWith(QLatin1String("dar"))) {
      QList<DbfField> fields = ProblemFile::problemFields();
      // The last field's width becomes 240, while the program writes 1020, and the error message
      // names the field.
      fields.last().length = 240;
      QVERIFY(DbfTable::create(data(name), fields));
    }
    m_dialogs->openAnswers.enqueue(data(name));
    QCOMPARE(m_files->fileOpen(), opened);
    QCOMPARE(open(), opened);
    QStringList shown;
    if (!message.isEmpty())
      shown.append(message.arg(data(name)));
    QCOMPARE(m_ui->texts(QStringLiteral("error")), shown);
    // The open dialog is asked exactly once and starts in the Data folder.
    QCOMPARE(m_dialogs->asked, QStringList{QStringLiteral("open ") + session().dataDir()});
    // Opening leaves the working folder at the program folder.
    QCOMPARE(QDir::currentPath(), QDir(m_dir.path()).canonicalPath());
    if (opened)
      QCOMPARE(m_caption, QStringLiteral("Vesk_Zyr 2.0 - ") + data(name));
  }

  void openFileNotAProblemKeepsOpenOne()
  {
    makeProblemFile(QStringLiteral("KALAN"));
    // A file that is not a problem file leaves the open problem open.
    QVERIFY(!m_files->doOpenFile(data(QStringLiteral("a.TXT"))));
    QCOMPARE(openPath(), data(QStringLiteral("KALAN.RVD")));
  }

  void openMissingFileClosesOpenOne()
  {
    makeProblemFile(QStringLiteral("ONCEKI"));
    // A missing file closes the open problem first, so nothing remains open.
    QVERIFY(!m_files->doOpenFile(data(QStringLiteral("YOK.RVD"))));
    QVERIFY(!open());
    QVERIFY(session().problem().feeds.isEmpty());
  }

  void openSameFileAgain()
  {
    makeProblemFile(QStringLiteral("AYNI"));
    // A raised flag shows whether a reopen asks the save question or reloads the problem.
    session().problem().changed.feedAmounts = true;
    m_ui->shown.clear();
    // The same spelling: nothing happens, nothing is asked.
    QVERIFY(!m_files->doOpenFile(data(QStringLiteral("AYNI.RVD"))));
    QVERIFY(m_ui->shown.isEmpty());
    QVERIFY(session().problem().changed.feedAmounts);
    // Another spelling of the same file: closed with the question, opened again.
    const QString other = m_dir.path() + QStringLiteral("/Data/./AYNI.RVD");
    // A different spelling is closed with the save question and opened again, and openPath keeps
    // that spelling.
    QVERIFY(m_files->doOpenFile(other));
    QCOMPARE(m_ui->texts(QStringLiteral("yesno")).size(), 1);
    QCOMPARE(openPath(), other);
  }

  // A problem file marked half written (a write of someone's cut short,
  // which no record of this user's put back) is opened only when the user
  // says so, to a question whose default is "Hayır"; opened, its next save
  // writes it whole and takes the mark away.
  void openHalfWrittenProblemAsks_data()
  {
    QTest::addColumn<bool>("answer");
    QTest::newRow("Hayır") << false;
    QTest::newRow("Evet") << true;
  }

  void openHalfWrittenProblemAsks()
  {
    QFETCH(bool, answer);
    makeProblemFile(QStringLiteral("YARIM"));
    const QString path = data(QStringLiteral("YARIM.RVD"));
    m_files->fileClose();
    QVERIFY(!open());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Byte 14 of the dBASE header, the incomplete-transaction flag, is set to 1 to mark the file
    // half written.
    QVERIFY(file.seek(14) && file.putChar('\x01'));
    file.close();
    m_ui->shown.clear();
    m_ui->yesNoAnswers.enqueue(answer);
    QCOMPARE(m_files->doOpenFile(path), answer);
    QCOMPARE(m_ui->shown.size(), 1);
    QCOMPARE(m_ui->shown.first().kind, QStringLiteral("yesno"));
    // The question defaults to No.
    QVERIFY(m_ui->shown.first().defaultNo);
    QVERIFY2(m_ui->shown.first().text.contains(path), qPrintable(m_ui->shown.first().text));
    QCOMPARE(open(), answer);
    if (!answer)
      return;
    QCOMPARE(session().problem().feeds.size(), 2);
    // A raised flag makes save() write the file.
    session().problem().changed.feedNames = true;
    QVERIFY(m_files->save());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A whole write clears byte 14 again.
    QCOMPARE(file.read(15).at(14), '\0');
    file.close();
    // Whole again: an open asks nothing.
    m_files->fileClose();
    m_ui->shown.clear();
    QVERIFY(m_files->doOpenFile(path));
    QVERIFY(m_ui->shown.isEmpty());
  }

  // ---- close and save ----

  void closeQuestion_data()
  {
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("savedFeeds");
    // Without changes no question is asked and the file keeps its two feeds. Yes saves three
    // feeds, and No closes without saving.
    QTest::newRow("nothing changed: no question") << false << true << 2;
    QTest::newRow("changed, Yes saves") << true << true << 3;
    QTest::newRow("changed, No still closes") << true << false << 2;
  }

  void closeQuestion()
  {
    QFETCH(bool, changed);
    QFETCH(bool, answer);
    QFETCH(int, savedFeeds);
    makeProblemFile(QStringLiteral("KAPAT"));
    if (changed) {
      // Refilling with three feeds makes the change that the close question has to see.
      fillProblem(session().problem(), 3, 2);
      session().problem().changed.params = false;
    }
    m_ui->shown.clear();
    m_ui->yesNoAnswers.enqueue(answer);
    const int changesBefore = m_changes;
    QVERIFY(m_files->fileClose());
    QCOMPARE(m_ui->texts(QStringLiteral("yesno")),
             changed ? QStringList{data(QStringLiteral("KAPAT.RVD"))
                                   + QStringLiteral(" Dosyasındaki veriler değişmiş.\n\nDeğişiklikleri kaydetmek istiyor musunuz?")}
                     : QStringList());
    QVERIFY(!open());
    // A closed session holds an empty problem, the default caption returns and the problem-change
    // hook has fired.
    QCOMPARE(session().problem(), RationProblem());
    QCOMPARE(m_caption, ProblemFileCommands::defaultCaption());
    QVERIFY(m_changes > changesBefore);

    ProblemFile again;
    QVERIFY(again.open(data(QStringLiteral("KAPAT.RVD"))));
    RationProblem loaded;
    again.AKTPRODIZOLUSTUR(loaded);
    QCOMPARE(loaded.feeds.size(), savedFeeds);
  }

  void failedSaveKeepsProblem()
  {
    makeProblemFile(QStringLiteral("COK"));
    // More feedstuffs than a matrix row can hold: the file refuses the save.
    fillProblem(session().problem(), ProblemFile::MaxFeeds + 1, 2);
    m_ui->shown.clear();
    m_ui->yesNoAnswers.enqueue(true);
    // Answering Yes to saving, when the save fails, refuses the close. The problem, its flags and
    // exactly one error remain.
    QVERIFY(!m_files->fileClose());
    QVERIFY(open());
    QCOMPARE(session().problem().feeds.size(), ProblemFile::MaxFeeds + 1);
    QVERIFY(session().problem().changed.any());
    QCOMPARE(m_ui->texts(QStringLiteral("error")).size(), 1);
    QVERIFY(m_ui->texts(QStringLiteral("error")).constFirst().startsWith(QStringLiteral("Dosyaya kaydetme sırasında hata!")));

    // Quitting the same way keeps it too.
    m_ui->yesNoAnswers.enqueue(true);
    // closeForExit refuses on a failed save in the same way. A No answer closes without saving.
    QVERIFY(!m_files->closeForExit());
    QVERIFY(open());
    // Answering No lets it go.
    m_ui->yesNoAnswers.enqueue(false);
    QVERIFY(m_files->closeForExit());
    QVERIFY(!open());
  }

  void closeRunsWindowsFirst()
  {
    // An editing window hands its copy back when it closes, so the question
    // sees the change.
    ProblemFileCommands::Hooks hooks;
    hooks.problemChanged = [] {};
    hooks.setCaption = [](const QString &) {};
    // While closeProblemWindows returns false the close stops before any question is asked.
    bool refuse = true;
    hooks.closeProblemWindows = [&] {
      if (refuse)
        return false;
      // Once the windows close, they raise a flag, and the save question asked afterwards sees it.
      session().problem().changed.feedNames = true;
      return true;
    };
    // A commands object of its own with these hooks. m_files is not used in this test.
    ProblemFileCommands files(session(), *m_ui, *m_dialogs, hooks);
    makeProblemFile(QStringLiteral("PENCERE"));
    m_ui->shown.clear();
    QVERIFY(!files.fileClose());
    QVERIFY(open());
    refuse = false;
    m_ui->yesNoAnswers.enqueue(false);
    QVERIFY(files.fileClose());
    QCOMPARE(m_ui->texts(QStringLiteral("yesno")).size(), 1);
  }

  // Another session (another user's copy of the program) saved the open
  // problem's file since it was opened. Its change of a part we changed too is
  // never overwritten silently: the save asks, and each answer keeps exactly
  // one side's change; a part only one side changed is merged without asking.
  void saveAfterAnotherSessionSaved_data()
  {
    QTest::addColumn<bool>("samePart");
    QTest::addColumn<int>("answer");  // yes: write over, no: discard mine, cancel
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<double>("priceOnDisk");
    QTest::addColumn<double>("priceShown");
    QTest::addColumn<double>("lowerOnDisk");  // the other session's nutrient change
    using A = Interaction::Answer;
    // Only the nutrient part was changed on the other side, so our price 5.5 merges without a
    // question, and their lower bound 3.0 stays.
    QTest::newRow("other part: merged") << false << int(A::Cancel) << false << true << 5.5 << 5.5 << 3.0;
    // Same part: Yes writes our price 5.5 over theirs.
    QTest::newRow("same part: write over") << true << int(A::Yes) << true << true << 5.5 << 5.5 << 3.0;
    // No takes their 7.75 into both the file and the open problem.
    QTest::newRow("same part: discard mine") << true << int(A::No) << true << true << 7.75 << 7.75 << 3.0;
    // Cancel writes nothing: the file keeps 7.75, the window keeps our 5.5 and the save reports
    // failure.
    QTest::newRow("same part: cancel") << true << int(A::Cancel) << true << false << 7.75 << 5.5 << 3.0;
  }
  void saveAfterAnotherSessionSaved()
  {
    QFETCH(bool, samePart);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, saved);
    QFETCH(double, priceOnDisk);
    QFETCH(double, priceShown);
    QFETCH(double, lowerOnDisk);
    makeProblemFile(QStringLiteral("IKI"));
    const QString path = openPath();
    {
      ProblemFile other;
      QVERIFY(other.open(path));
      RationProblem p;
      other.AKTPRODIZOLUSTUR(p);
      if (samePart)
        p.feeds[0][YmPrice] = num(7.75, 3);
      p.nutrients[1][BmLower] = num(3, 4);
      // The feed part's flag is raised on the other side only when it changed the price.
      p.changed.feedNames = samePart;
      p.changed.nutrientNames = true;
      // The other session writes its change through PROBDBFUPDATE. Its errorString is shown if the
      // write fails.
      QVERIFY2(other.PROBDBFUPDATE(p), qPrintable(other.errorString()));
    }
    RationProblem &mine = session().problem();
    mine.feeds[0][YmPrice] = num(5.5, 3);
    mine.changed.feedNames = true;
    const int changesBefore = m_changes;
    // The queued answer is taken only if the question is asked, and the merged row leaves it
    // unused.
    m_ui->yesNoCancelAnswers.enqueue(Interaction::Answer(answer));
    QCOMPARE(m_files->save(), saved);
    const QStringList questions = m_ui->texts(QStringLiteral("yesnocancel"));
    QCOMPARE(questions.size(), asked ? 1 : 0);
    if (asked) {
      QCOMPARE(questions.first(), conflictQuestion(path, QStringLiteral("yem maddeleri")));
      const auto question = std::find_if(m_ui->shown.cbegin(), m_ui->shown.cend(),
                                         [](const auto &box) { return box.kind == QLatin1String("yesnocancel"); });
      QCOMPARE(question->caption, QStringLiteral("Uyarı..."));
    }
    // Nothing of ours went in where ours were discarded: that is said, not
    // that the file was saved.
    QCOMPARE(m_ui->texts(QStringLiteral("information")),
             asked && answer == int(Interaction::Answer::No)
                 ? QStringList{path + QStringLiteral(" dosyasındaki içerik alındı; sizin değişiklikleriniz atıldı.")}
                 : QStringList());
    QVERIFY(m_ui->texts(QStringLiteral("error")).isEmpty());
    QCOMPARE(mine.feeds[0][YmPrice].trimmed().toDouble(), priceShown);
    // Any completed save clears the flags. Cancel keeps them.
    QCOMPARE(mine.changed.any(), !saved);
    // The change hook fires only when a discard reads the problem back from the file.
    QCOMPARE(m_changes > changesBefore, answer == int(Interaction::Answer::No) && asked);
    ProblemFile check;
    QVERIFY(check.open(path));
    RationProblem onDisk;
    check.AKTPRODIZOLUSTUR(onDisk);
    QCOMPARE(onDisk.feeds[0][YmPrice].trimmed().toDouble(), priceOnDisk);
    // Their lower bound of 3.0 survives every answer.
    QCOMPARE(onDisk.nutrients[1][BmLower].trimmed().toDouble(), lowerOnDisk);
  }

  // The question names the other session's parts concerned and says what
  // each answer does; "Benimkileri At" names beforehand the parts of ours
  // that go with them. "Üzerine Yaz" writes every change of ours; after
  // "Benimkileri At" the problem is the file's, and the save says what it
  // took from the file, never "kaydedildi" where nothing of ours went in;
  // "İptal" keeps the edits and their flags.
  void saveNamesChangesItCannotKeep_data()
  {
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("named");  // by the question; empty: nothing asked
    QTest::addColumn<QString>("alsoDiscarded");  // what the question says a discard takes with it
    QTest::addColumn<QString>("after");  // "warning: ..." or "information: ..." after the save
    using A = Interaction::Answer;
    // The matrix and the problem parameters are named as one part.
    const QString matrix = QStringLiteral("matris ve problem parametreleri");
    const QString partly = QStringLiteral("warning: dosyasına değişikliklerinizin bir kısmı kaydedildi. Şu bölümlerdeki "
                                          "değişiklikleriniz, sorulduğu gibi, dosyadakiler alınarak atıldı: ");
    const QString taken = QStringLiteral("information: dosyasındaki içerik alındı; sizin değişiklikleriniz atıldı.");
    // Removing a feed changes our feeds and matrix against their matrix cell. Discarding ours also
    // takes the feed change, named beforehand.
    QTest::newRow("feedstuff removed, their cell: mine discarded")
        << QStringLiteral("remove") << QStringLiteral("cell") << int(A::No) << matrix << QStringLiteral("yem maddeleri")
        << taken;
    QTest::newRow("feedstuff removed, their cell: written over")
        << QStringLiteral("remove") << QStringLiteral("cell") << int(A::Yes) << matrix << QStringLiteral("yem maddeleri")
        << QString();
    // Their added feed conflicts with our cell in both parts, and nothing more goes with a
    // discard.
    QTest::newRow("a cell, their feedstuff added: written over")
        << QStringLiteral("cell") << QStringLiteral("add") << int(A::Yes)
        << QStringLiteral("yem maddeleri, matris ve problem parametreleri") << QString() << QString();
    QTest::newRow("a cell, their feedstuff added: mine discarded")
        << QStringLiteral("cell") << QStringLiteral("add") << int(A::No)
        << QStringLiteral("yem maddeleri, matris ve problem parametreleri") << QString() << taken;
    QTest::newRow("feedstuff renamed, their cell: mine discarded")
        << QStringLiteral("rename") << QStringLiteral("cell") << int(A::No) << matrix << QStringLiteral("yem maddeleri")
        << taken;
    // Discarding drops the rename with their matrix, yet the limit is still written, so the save
    // reports a partial save.
    QTest::newRow("feedstuff renamed and a limit, their cell: mine discarded")
        << QStringLiteral("rename and limit") << QStringLiteral("cell") << int(A::No) << matrix
        << QStringLiteral("yem maddeleri") << partly + QStringLiteral("yem maddeleri.");
    QTest::newRow("feedstuff renamed, their cell: cancelled")
        << QStringLiteral("rename") << QStringLiteral("cell") << int(A::Cancel) << matrix << QStringLiteral("yem maddeleri")
        << QString();
    // Both sides changed the same nutrient limit, so the nutrient part is named.
    QTest::newRow("a limit, theirs too: mine discarded")
        << QStringLiteral("limit") << QStringLiteral("first cell") << int(A::No)
        << QStringLiteral("besin maddeleri") << QString() << taken;
    // A matrix flag over an unchanged matrix adds no part to the question.
    QTest::newRow("a limit and an untouched matrix flagged, theirs too: mine discarded")
        << QStringLiteral("limit, matrix flagged") << QStringLiteral("first cell") << int(A::No)
        << QStringLiteral("besin maddeleri") << QString() << taken;
    // Only the nutrient part is discarded. The price is still written, so the save reports a
    // partial save.
    QTest::newRow("a limit and a price, their limit: mine discarded")
        << QStringLiteral("limit and price") << QStringLiteral("first cell") << int(A::No)
        << QStringLiteral("besin maddeleri") << QString() << partly + QStringLiteral("besin maddeleri.");
    // A rename and a nutrient limit stand side by side without a question.
    QTest::newRow("feedstuff renamed, their cell in its own column: both kept")
        << QStringLiteral("rename") << QStringLiteral("first cell") << int(A::Cancel) << QString() << QString()
        << QString();
  }
  void saveNamesChangesItCannotKeep()
  {
    QFETCH(QString, mine);
    QFETCH(QString, theirs);
    QFETCH(int, answer);
    QFETCH(QString, named);
    QFETCH(QString, alsoDiscarded);
    QFETCH(QString, after);
    makeProblemFile(QStringLiteral("UYUM"), 3, 2);
    const QString path = openPath();
    // Each edit as the editing windows make it, with the flags they raise.
    auto edit = [](RationProblem &p, const QString &what) {
      if (what == QLatin1String("remove")) {
        // Removes feed 1 from the feeds, from column 1 of each matrix row and from the amounts
        // when there are any.
        p.feeds.removeAt(1);
        for (QStringList &row : p.matrix)
          row.removeAt(1);
        if (!p.feedAmounts.isEmpty())
          p.feedAmounts.removeAt(1);
        p.changed.feedNames = p.changed.matrix = true;
        p.changed.feedAmounts = !p.feedAmounts.isEmpty();
      } else if (what == QLatin1String("add")) {
        // A new feed row: a 15-character name, a price of 4.2 and three blank 11-character fields.
        p.feeds.append({QStringLiteral("YEM4").leftJustified(15), num(4.2, 3), QString(11, QLatin1Char(' ')),
                        QString(11, QLatin1Char(' ')), QString(11, QLatin1Char(' '))});
        for (qsizetype i = 0; i < p.matrix.size(); ++i)
          p.matrix[i].append(num(i == 0 ? 1.0 : 0.4, 4));
        if (!p.feedAmounts.isEmpty())
          p.feedAmounts.append(QString(11, QLatin1Char(' ')));
        p.changed.feedNames = p.changed.matrix = true;
        p.changed.feedAmounts = !p.feedAmounts.isEmpty();
      } else if (what.startsWith(QLatin1String("rename"))) {
        p.feeds[0][YmName] = QStringLiteral("YEM1X").leftJustified(15);
        p.changed.feedNames = true;
        if (what.endsWith(QLatin1String("limit"))) {
          p.nutrients[0][BmLower] = num(0.7, 4);
          p.changed.nutrientNames = true;
        }
      } else if (what == QLatin1String("first cell")) {
        // A nutrient limit, not a cell: a part that stands beside a rename.
        p.nutrients[1][BmLower] = num(0.9, 4);
        p.changed.nutrientNames = true;
      } else if (what.startsWith(QLatin1String("limit"))) {
        p.nutrients[1][BmLower] = num(0.7, 4);
        p.changed.nutrientNames = true;
        if (what.endsWith(QLatin1String("price"))) {
          p.feeds[0][YmPrice] = num(4.4, 3);
          p.changed.feedNames = true;
        }
        // A window may raise a flag over a part it left as it was.
        p.changed.matrix = p.changed.matrix || what.endsWith(QLatin1String("flagged"));
      } else {
        // The "cell" edit changes row 1, column 2 of the matrix.
        p.matrix[1][what == QLatin1String("cell") ? 2 : 0] = num(0.9, 4);
        p.changed.matrix = true;
      }
      // Rebuilds the name lists from the edited rows. The merged case later reads feedNames from
      // the file.
      p.rebuildFeedNames();
      p.rebuildNutrientLists();
    };
    {
      ProblemFile other;
      QVERIFY(other.open(path));
      RationProblem p;
      other.AKTPRODIZOLUSTUR(p);
      edit(p, theirs);
      QVERIFY2(other.PROBDBFUPDATE(p), qPrintable(other.errorString()));
    }
    // Their file's bytes are kept so that a cancel can be shown to write nothing.
    const QByteArray theirFile = bytesOf(path);
    edit(session().problem(), mine);
    const RationProblem typed = session().problem();
    const int changesBefore = m_changes;
    m_ui->shown.clear();
    m_ui->yesNoCancelAnswers.enqueue(Interaction::Answer(answer));
    // An empty expected name means no question is expected.
    const bool asked = !named.isEmpty();
    const bool cancelled = asked && answer == int(Interaction::Answer::Cancel);
    QCOMPARE(m_files->save(), !cancelled);
    QCOMPARE(m_ui->texts(QStringLiteral("yesnocancel")),
             asked ? QStringList{conflictQuestion(path, named, alsoDiscarded)} : QStringList());
    QStringList afterTexts;
    for (const QString &kind : {QStringLiteral("warning"), QStringLiteral("information")})
      for (const QString &text : m_ui->texts(kind))
        afterTexts.append(kind + QStringLiteral(": ") + QString(text).remove(path + QLatin1Char(' ')));
    QCOMPARE(afterTexts, after.isEmpty() ? QStringList() : QStringList{after});
    QVERIFY(m_ui->texts(QStringLiteral("error")).isEmpty());
    ProblemFile check;
    QVERIFY(check.open(path));
    RationProblem onDisk;
    check.AKTPRODIZOLUSTUR(onDisk);
    // Whatever the answer, the file read back has no flags, and every matrix row is as wide as the
    // feed list.
    QVERIFY(!onDisk.changed.any());
    for (const QStringList &row : onDisk.matrix)
      QCOMPARE(row.size(), onDisk.feeds.size());
    if (cancelled) {
      QCOMPARE(bytesOf(path), theirFile);
      QCOMPARE(session().problem(), typed);  // the edits stay, flags raised
      QCOMPARE(m_changes, changesBefore);
    } else if (asked && answer == int(Interaction::Answer::No)) {
      QCOMPARE(session().problem(), onDisk);
      QVERIFY(m_changes > changesBefore);  // the menus follow the problem read again
    } else if (asked) {
      // Written over: every change of ours is in the file (the amounts
      // this problem never had are blanks there).
      QCOMPARE(onDisk.feeds, typed.feeds);
      QCOMPARE(onDisk.nutrients, typed.nutrients);
      QCOMPARE(onDisk.matrix, typed.matrix);
      QCOMPARE(session().problem().matrix, typed.matrix);
      QVERIFY(!session().problem().changed.any());
    } else {
      // Merged without a question: our rename and their lower bound 0.9 are both in the file.
      QCOMPARE(onDisk.feedNames.value(0), QStringLiteral("YEM1X"));
      QCOMPARE(onDisk.nutrients.value(1).value(BmLower), num(0.9, 4));
    }
  }

  // The other session saves again while the question is up: the first
  // answer writes nothing and the question comes again, saying why and
  // naming what is in the file now; answered again, it is taken.
  void saveAsksAgainWhenTheFileChangedWhileAsked()
  {
    makeProblemFile(QStringLiteral("YENIDEN"), 3, 2);
    const QString path = openPath();
    ProblemFile other;
    QVERIFY(other.open(path));
    RationProblem theirs;
    other.AKTPRODIZOLUSTUR(theirs);
    // Their cell is row 1, column 2 and ours is row 1, column 0. Both lie in the matrix part, so
    // the save asks.
    theirs.matrix[1][2] = num(0.9, 4);
    theirs.changed.matrix = true;
    QVERIFY2(other.PROBDBFUPDATE(theirs), qPrintable(other.errorString()));
    RationProblem &mine = session().problem();
    mine.matrix[1][0] = num(0.8, 4);
    mine.changed.matrix = true;
    const RationProblem typed = mine;
    QByteArray whileAsked;
    int asked = 0;
    // Runs while each question is up. On the first question the other session saves again and the
    // file's bytes are recorded. On the second, the file must still hold those bytes.
    m_ui->whileYesNoCancelIsUp = [&] {
      if (++asked > 1) {
        QCOMPARE(bytesOf(path), whileAsked);  // the first answer wrote nothing
        return;
      }
      theirs.nutrients[0][BmLower] = num(0.6, 4);
      theirs.changed.nutrientNames = true;
      QVERIFY2(other.PROBDBFUPDATE(theirs), qPrintable(other.errorString()));
      whileAsked = bytesOf(path);
    };
    m_ui->yesNoCancelAnswers.enqueue(Interaction::Answer::Yes);
    // One Yes answer for each of the two questions.
    m_ui->yesNoCancelAnswers.enqueue(Interaction::Answer::Yes);
    const bool saved = m_files->save();
    // Cleared before the checks, because the callback refers to locals of this test.
    m_ui->whileYesNoCancelIsUp = nullptr;
    QVERIFY(saved);
    const QString matrix = QStringLiteral("matris ve problem parametreleri");
    QCOMPARE(m_ui->texts(QStringLiteral("yesnocancel")),
             (QStringList{conflictQuestion(path, matrix),
                          QStringLiteral("Siz yanıtlarken dosya başka bir oturumda yeniden kaydedildi; yanıtınız "
                                         "yeniden soruluyor.\n\n")
                              + conflictQuestion(path, matrix)}));
    ProblemFile check;
    QVERIFY(check.open(path));
    RationProblem onDisk;
    check.AKTPRODIZOLUSTUR(onDisk);
    QCOMPARE(onDisk.matrix, typed.matrix);  // ours, as answered twice
    QCOMPARE(onDisk.nutrients.at(0).at(BmLower), num(0.6, 4));  // theirs, which ours stands beside
  }

  // ---- save as ----

  void saveAs_data()
  {
    QTest::addColumn<QString>("chosen");   // in the Data folder
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("existing");    // the target is there already
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("target");   // empty: nothing written
    QTest::addColumn<QString>("openAfter");
    QTest::addColumn<QString>("status");
    const QString ok = QStringLiteral("Dosya başarıyla kaydedildi...");
    // The written name takes the chosen base and appends "1", so ABC becomes ABC1 and KAYNAK
    // becomes KAYNA1. The filter chooses the extension.
    QTest::newRow("rvd") << QStringLiteral("ABC.RVD") << 1 << false << false << QStringLiteral("ABC1.RVD")
                         << QStringLiteral("ABC1.RVD") << ok;
    // A typed extension is ignored, and filter 1 still gives ".RVD".
    QTest::newRow("typed extension does not count") << QStringLiteral("ABC.VVD") << 1 << false << false
                                                   << QStringLiteral("ABC1.RVD") << QStringLiteral("ABC1.RVD") << ok;
    // Filter 2 exports a ".VVD" copy, and the open problem stays KAYNAK.
    QTest::newRow("vvd") << QStringLiteral("ABC") << 2 << false << false << QStringLiteral("ABC1.VVD")
                         << QStringLiteral("KAYNAK.RVD") << ok;
    // Declining to overwrite an existing target writes nothing and shows no status.
    QTest::newRow("existing, No") << QStringLiteral("ABC.RVD") << 1 << true << false << QString()
                                  << QStringLiteral("KAYNAK.RVD") << QString();
    QTest::newRow("existing, Yes") << QStringLiteral("ABC.RVD") << 1 << true << true << QStringLiteral("ABC1.RVD")
                                   << QStringLiteral("ABC1.RVD") << ok;
    QTest::newRow("onto the open file") << QStringLiteral("KAYNAK.RVD") << 1 << false << false << QString()
                                        << QStringLiteral("KAYNA1.RVD") << QStringLiteral("Açık dosyayı kendi üzerine kaydetme teşbbüsü...");
    // An empty answer from the dialog is reported in the status line.
    QTest::newRow("cancelled") << QString() << 1 << false << false << QString() << QStringLiteral("KAYNAK.RVD")
                               << QStringLiteral("Geçerli dosya adı girilmedi...");
  }

  void saveAs()
  {
    QFETCH(QString, chosen);
    QFETCH(int, filter);
    QFETCH(bool, existing);
    QFETCH(bool, answer);
    QFETCH(QString, target);
    QFETCH(QString, openAfter);
    QFETCH(QString, status);
    // "onto the open file": the open file is KAYNA1.RVD, and KAYNAK.RVD + "1"... is
    // not it; so that row opens KAYNA1 and chooses KAYNA.RVD.
    const bool ontoItself = status.startsWith(QStringLiteral("Açık"));
    makeProblemFile(ontoItself ? QStringLiteral("KAYNA1") : QStringLiteral("KAYNAK"));
    if (ontoItself)
      chosen = QStringLiteral("KAYNA.RVD");
    fillProblem(session().problem(), 3, 2);  // an unsaved change goes to the target only
    session().problem().changed.params = false;
    const QString original = data(ontoItself ? QStringLiteral("KAYNA1.RVD") : QStringLiteral("KAYNAK.RVD"));
    // The original's bytes, checked later to be unchanged by the save-as.
    const QByteArray originalBytes = bytesOf(original);
    if (existing) {
      QFile f(data(QStringLiteral("ABC1.RVD")));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("older");
    }
    m_ui->shown.clear();
    m_ui->yesNoAnswers.enqueue(answer);
    // The cancelled row answers the dialog with an empty path.
    m_dialogs->saveAsAnswers.enqueue({chosen.isEmpty() ? QString() : data(chosen), filter});
    m_files->saveAs();
    // The dialog is offered the open file's path and the Data folder.
    QCOMPARE(m_dialogs->asked.constLast(), QStringLiteral("saveas ") + data(ontoItself ? QStringLiteral("KAYNA1.RVD") : QStringLiteral("KAYNAK.RVD")) + QLatin1Char(' ') + session().dataDir());
    QCOMPARE(QDir::currentPath(), QDir(m_dir.path()).canonicalPath());
    QCOMPARE(openPath(), data(openAfter));
    QCOMPARE(m_ui->texts(QStringLiteral("status")), status.isEmpty() ? QStringList() : QStringList{status});
    QCOMPARE(m_ui->texts(QStringLiteral("error")), QStringList());
    if (existing)
      QCOMPARE(m_ui->shown.constFirst().text,
               data(QStringLiteral("ABC1.RVD")) + QStringLiteral(" Dosyası mevcut!\n\nÜzerine yazılsın mı?"));
    if (target.isEmpty())
      return;
    // The written copy holds the problem as it stood, change included; the
    // original keeps its own content, and after a ".VVD" export the open
    // problem still has its change to save.
    QCOMPARE(bytesOf(original), originalBytes);
    // After an ".RVD" save-as the copy is open and unchanged. After a ".VVD" export the open
    // problem keeps its flags.
    QCOMPARE(session().problem().changed.any(), target.endsWith(QLatin1String(".VVD")));
    ProblemFile copy;
    RationProblem loaded;
    if (target.endsWith(QLatin1String(".RVD"))) {
      QVERIFY(copy.open(data(target)));
      copy.AKTPRODIZOLUSTUR(loaded);
      QCOMPARE(loaded.feeds.size(), 3);
    } else {
      DbfTable vvd;
      QVERIFY(vvd.open(data(target), DbfTable::OpenMode::ReadOnly));
      // The ".VVD" table has 16 fields and one live record for each of the three feeds.
      QCOMPARE(vvd.fieldCount(), 16);
      QCOMPARE(vvd.liveRecordCount(), 3);
    }
  }

  void saveAsOntoItselfThroughLink()
  {
    makeProblemFile(QStringLiteral("HEDEF1"));
    // A link named after the would-be target: writing through it would
    // overwrite the open file.
    QVERIFY(QFile::link(data(QStringLiteral("HEDEF1.RVD")), data(QStringLiteral("BAG1.RVD"))));
    const QByteArray before = [&] { QFile f(data(QStringLiteral("HEDEF1.RVD"))); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // "BAG.RVD" becomes "BAG1.RVD", the link to the open file, and the save-as is refused even
    // with Yes queued.
    m_dialogs->saveAsAnswers.enqueue({data(QStringLiteral("BAG.RVD")), 1});
    m_ui->yesNoAnswers.enqueue(true);
    QVERIFY(!m_files->saveAs());
    QCOMPARE(m_ui->texts(QStringLiteral("status")).constLast(),
             QStringLiteral("Açık dosyayı kendi üzerine kaydetme teşbbüsü..."));
    QCOMPARE(openPath(), data(QStringLiteral("HEDEF1.RVD")));
    QFile f(data(QStringLiteral("HEDEF1.RVD")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
  }
};

int main(int argc, char *argv[])
{
  QCoreApplication app(argc, argv);
  // The other copy of lockOfAnotherProcess: takes the lock and keeps it
  // until it is killed.
  const QString held = qEnvironmentVariable("VZ_HOLD_LOCK");
  // Child mode for lockOfAnotherProcess. No tests run in this mode.
  if (!held.isEmpty()) {
    SingleCopyLock lock;
    // Exits with 1 if the name is already taken.
    if (lock.isAppRunning(held))
      return 1;
    // Flushed at once, because the parent waits on a pipe for this line.
    std::fputs("lock held\n", stdout);
    std::fflush(stdout);
    // Waits for signals without end, holding the lock until the parent kills the process.
    for (;;)
      ::pause();
  }
  TstShellCore test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}
#include "tst_shellcore.moc"
