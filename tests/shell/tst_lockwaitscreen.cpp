// The please-wait box of a save that waits for another session's lock, as
// it shows on a real X display (an Xvfb of the test's own): what the X
// server holds on its screen, grabbed by another program while the
// program's window thread waits, not what the box would draw if asked.
#include "lockwaitwatch.h"
#include "scriptedinteraction.h"
#include "shellfixture.h"
#include "controls/extensionarrows.h"
#include "platform/savelock.h"
#include "problem/ui/actalert.h"
#include "problem/ui/lockwaitbox.h"
#include "shell/ui/standardshellwindow.h"

#include <QApplication>
#include <QImage>
#include <QStandardPaths>
#include <QtTest>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

extern char **environ;

using namespace vz;
using namespace vz::test;

namespace {

// An X server of the test's own on a display it finds free; none where Xvfb
// is not installed.
class XServer
{
public:
  XServer()
  {
    const QByteArray xvfb = QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("Xvfb")));
    struct stat sockets;
    m_madeSocketFolder = ::stat(kSocketFolder, &sockets) != 0;
    int ready[2];
    if (xvfb.isEmpty() || ::pipe2(ready, O_CLOEXEC) != 0)
      return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char *args[] = {xvfb.constData(), "-displayfd", "3", "-screen", "0", "1280x1024x24",
                          "-nolisten", "tcp", "-noreset", nullptr};
    if (posix_spawn(&m_pid, xvfb.constData(), &actions, nullptr, const_cast<char **>(args), environ) != 0)
      m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    // The number of the display, once the server takes clients.
    QByteArray number;
    struct pollfd in = {ready[0], POLLIN, 0};
    char c = 0;
    while (m_pid > 0 && ::poll(&in, 1, 20000) == 1 && ::read(ready[0], &c, 1) == 1 && c != '\n')
      number.append(c);
    ::close(ready[0]);
    if (c == '\n' && !number.isEmpty())
      m_display = ':' + number;
  }
  ~XServer()
  {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      ::waitpid(m_pid, nullptr, 0);
    }
    // The folder of the X servers' sockets, where the server made it: a
    // run leaves nothing behind (removed only while empty).
    if (m_madeSocketFolder)
      ::rmdir(kSocketFolder);
  }
  XServer(const XServer &) = delete;
  XServer &operator=(const XServer &) = delete;

  QByteArray display() const { return m_display; }

private:
  static constexpr char kSocketFolder[] = "/tmp/.X11-unix";
  pid_t m_pid = -1;
  QByteArray m_display;
  bool m_madeSocketFolder = false;
};

// Runs the screen grabber with `args` to its end; true when it did what it
// was asked. Safe on any thread.
bool runGrabber(const QList<QByteArray> &args)
{
  const QByteArray grabber(VZ_SCREENGRAB);
  std::vector<const char *> argv{grabber.constData()};
  for (const QByteArray &a : args)
    argv.push_back(a.constData());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, grabber.constData(), nullptr, nullptr, const_cast<char **>(argv.data()), environ) != 0)
    return false;
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What the screen shows now, as the X server holds it; null when it could
// not be had.
QImage grabScreen(const QString &scratch)
{
  if (!runGrabber({QFile::encodeName(scratch)}))
    return QImage();
  return QImage(scratch, "PNG").convertToFormat(QImage::Format_RGB32);
}

// Another window laid over `area` for a moment, and taken away.
bool coverFor(const QRect &area)
{
  return runGrabber({QByteArray::number(area.x()), QByteArray::number(area.y()), QByteArray::number(area.width()),
                     QByteArray::number(area.height())});
}

// The refusal, with what the screen showed when it came.
struct RefusalWatch : ScriptedInteraction {
  std::function<void()> onError;
  void errorMessage(const QString &text, const QString &caption = QString()) override
  {
    if (onError)
      onError();
    ScriptedInteraction::errorMessage(text, caption);
  }
};

} // namespace

class TstLockWaitScreen : public QObject {
  Q_OBJECT

  const bool m_onScreen;
  QTemporaryDir m_dir;

  QString example() const { return m_dir.path() + QStringLiteral("/Data/ORNEK_SUT_INEGI.RVD"); }

public:
  explicit TstLockWaitScreen(bool onScreen) : m_onScreen(onScreen) {}

private slots:
  void initTestCase()
  {
    if (!m_onScreen)
      QSKIP("no X display of the test's own: Xvfb is not installed (Debian: xvfb)");
    deferExtensionArrows();
    setLockWaitBoxProgram(QStringLiteral(VZ_LOCK_WAIT_BOX_PROGRAM));
  }

  void init()
  {
    QVERIFY(m_dir.isValid());
    QVERIFY(putExampleIn(m_dir.path()));
    closeSessionProblem();
    AppSession::instance().setProgramDir(m_dir.path());
  }

  void cleanup() { closeSessionProblem(); }

  // "&Kaydet..." (Ctrl+K) against the save lock another process holds: once
  // the wait lasts, the box stands on the screen with its text, centred on
  // the main window, as the box draws itself, until the wait is over, also
  // after another window went over it; it is gone when the file is saved,
  // and before the refusal is shown.
  void theBoxShowsItsTextForTheWholeWait_data()
  {
    QTest::addColumn<bool>("letGo");
    QTest::newRow("let go during the wait") << true;
    QTest::newRow("held past the wait") << false;
  }

  void theBoxShowsItsTextForTheWholeWait()
  {
    QFETCH(bool, letGo);
    RefusalWatch ui;
    ScriptedFileDialogs dialogs;
    STANDARDSHELLWINDOW window(ui, dialogs, StartupSettings());
    window.setGeometry(120, 90, 900, 640);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(window.DOOPENFILE(example()));
    AppSession::instance().problem().feeds[0][YmPrice] = num(9.5, 3);
    AppSession::instance().problem().changed.feedNames = true;
    QCoreApplication::processEvents();

    // The box as it draws itself, and where it belongs.
    ACTALERT own(nullptr);
    const QImage drawn = own.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect spot(window.frameGeometry().center() - QPoint(own.width() / 2, own.height() / 2), own.size());
    const QString shots = m_dir.filePath(QStringLiteral("screen.png"));
    const auto showsTheBox = [&](const QImage &screen) { return !screen.isNull() && screen.copy(spot) == drawn; };
    // The program that draws the box ends with the wait, before anything
    // else is shown. (What the box covered stays on the screen until the
    // window below draws itself again, when the program runs again.)
    const auto drawerGone = [] {
      const QDeadlineTimer until(5000);
      while (running(lockWaitBoxProgram()) != 0)
        if (until.hasExpired())
          return false;
      return true;
    };

    LockingProcess other(example());
    QVERIFY(other.held());
    std::atomic<bool> saving{true};
    QImage duringTheWait;
    bool covered = false, shownAgain = false;
    std::thread watch([&] {
      const QString scratch = m_dir.filePath(QStringLiteral("watch.png"));
      const auto waitForTheBox = [&] {
        const QDeadlineTimer until(15000);
        for (; saving && !until.hasExpired(); std::this_thread::sleep_for(std::chrono::milliseconds(20)))
          if (const QImage screen = grabScreen(scratch); showsTheBox(screen))
            return screen;
        return QImage();
      };
      duringTheWait = waitForTheBox();
      if (!duringTheWait.isNull()) {
        covered = coverFor(spot.adjusted(-10, -10, 10, 10));
        shownAgain = !waitForTheBox().isNull();
      }
      if (letGo)
        other.letGo();
    });
    bool goneAtTheRefusal = false;
    ui.onError = [&] { goneAtTheRefusal = drawerGone(); };
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    saving = false;
    watch.join();
    other.letGo();

    const QString keep = qEnvironmentVariable("VZ_SCREENSHOT_DIR");
    if (!keep.isEmpty() && !duringTheWait.isNull())
      duringTheWait.save(keep + QStringLiteral("/lockwait-box.png"));
    QVERIFY2(!duringTheWait.isNull(), "the box never stood on the screen with its text while the save waited");
    QVERIFY(covered);
    QVERIFY2(shownAgain, "the box did not draw itself again when a window over it went");
    QTRY_VERIFY(!showsTheBox(grabScreen(shots)));
    if (letGo) {
      QCOMPARE(ui.texts(QStringLiteral("error")), QStringList());
      QVERIFY(!AppSession::instance().problem().changed.any());
    } else {
      QCOMPARE(ui.texts(QStringLiteral("error")).size(), 1);
      QVERIFY(ui.texts(QStringLiteral("error")).first().contains(inUseReason()));
      QVERIFY(goneAtTheRefusal);
    }
  }
};

int main(int argc, char *argv[])
{
  const XServer x;
  if (!x.display().isEmpty()) {
    qputenv("DISPLAY", x.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    // No session bus goes with that display: an address that none answers
    // keeps the bus library from looking for one through the display, and
    // from keeping what it took for that (which the leak checker of a
    // sanitizer build would count against the test).
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vz-no-session-bus");
  }
  QApplication app(argc, argv);
  TstLockWaitScreen test(!x.display().isEmpty());
  return QTest::qExec(&test, argc, argv);
}

#include "tst_lockwaitscreen.moc"
