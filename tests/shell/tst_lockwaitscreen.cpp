// The please-wait box of a save that waits for another session's lock, as
// it shows on a real X display (an Xvfb of the test's own): what the X
// server holds on its screen, grabbed by another program while the
// program's window thread waits, not what the box would draw if asked. And
// that a question answered before such a save is gone from that screen.
#include "../editing/referencefixture.h"
#include "../problem_ui/modalhelper.h"
#include "lockwaitwatch.h"
#include "scriptedinteraction.h"
#include "shellfixture.h"
#include "controls/extensionarrows.h"
#include "editing/referencematrixcopy.h"
#include "editing/ui/stddatawindow.h"
#include "platform/savelock.h"
#include "problem/ui/actalert.h"
#include "problem/ui/lockwaitbox.h"
#include "shell/ui/shellinteraction.h"
#include "shell/ui/standardshellwindow.h"

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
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
    const char *args[] = {xvfb.constData(), "-displayfd", "3", "-screen", "0", "1280x1024x24",
                          "-nolisten", "tcp", "-noreset", nullptr};
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t parent = ::getpid();
    // Made before any thread, so that the child may do more than exec. The
    // server ends with the test however the test ends: also killed or
    // crashed, which runs no destructor.
    m_pid = devNull < 0 ? -1 : ::fork();
    if (m_pid == 0) {
      // dup2() onto itself would leave the pipe's close-on-exec.
      if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent
          || (ready[1] == 3 ? ::fcntl(3, F_SETFD, 0) : ::dup2(ready[1], 3)) < 0 || ::dup2(devNull, 1) != 1
          || ::dup2(devNull, 2) != 2)
        ::_exit(127);
      ::execv(xvfb.constData(), const_cast<char **>(args));
      ::_exit(127);
    }
    if (devNull >= 0)
      ::close(devNull);
    ::close(ready[1]);
    // Where a check of this test asks for it: the server's process, to see
    // that it ends with the test.
    if (const QByteArray pidFile = qgetenv("VZ_XSERVER_PID_FILE"); m_pid > 0 && !pidFile.isEmpty()) {
      QFile f(QFile::decodeName(pidFile + ".part"));
      if (f.open(QIODevice::WriteOnly) && f.write(QByteArray::number(m_pid) + '\n') > 0 && f.flush())
        f.rename(QFile::decodeName(pidFile));
    }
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
    if (m_pid > 0)
      TestChild(m_pid).end(SIGTERM, std::chrono::seconds(10));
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
  return waitForChild(pid).exitCode() == 0;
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

// The program's own boxes, the log-on of the reference matrix commands
// granted.
class BoxUser : public ShellInteraction {
public:
  LogOnAnswer logOn(const QString &) override
  {
    LogOnAnswer granted;
    granted.ok = true;
    return granted;
  }
};

// How much of what `box` showed in `area` over the window below (`before`)
// still shows in `after`, leaving out `spared`: the share of the pixels
// where the box differed from the window, from 0 (none) to 1 (all of them).
double boxLeftIn(const QImage &before, const QImage &box, const QImage &after, const QRect &area, const QRect &spared)
{
  qint64 differs = 0, left = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      if (spared.contains(x, y) || box.pixel(x, y) == before.pixel(x, y))
        continue;
      ++differs;
      left += after.pixel(x, y) == box.pixel(x, y);
    }
  return differs < 1000 ? 1.0 : double(left) / double(differs);
}

// Return pressed on `window`'s keyboard as the X server delivers a key the
// user presses: an event the program reads from the server among the
// others, not one handed to a widget. False where it cannot be sent.
bool pressReturnThroughTheServer(QWidget *window)
{
  auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11)
    return false;
  xcb_connection_t *c = x11->connection();
  const xcb_setup_t *setup = xcb_get_setup(c);
  // Return's key code, from the server's own keyboard map.
  const int codes = setup->max_keycode - setup->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t *map =
      xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, quint8(codes)), nullptr);
  if (!map)
    return false;
  constexpr xcb_keysym_t Return = 0xff0d;
  const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(map);
  xcb_keycode_t code = 0;
  for (int k = 0; k < codes && !code; ++k)
    for (int i = 0; i < map->keysyms_per_keycode && !code; ++i)
      if (symbols[k * map->keysyms_per_keycode + i] == Return)
        code = xcb_keycode_t(setup->min_keycode + k);
  std::free(map);
  if (!code)
    return false;
  const auto target = xcb_window_t(window->winId());
  for (const quint8 type : {quint8(XCB_KEY_PRESS), quint8(XCB_KEY_RELEASE)}) {
    xcb_key_press_event_t key = {};
    key.response_type = type;
    key.detail = code;
    key.time = XCB_CURRENT_TIME;
    key.root = xcb_setup_roots_iterator(setup).data->root;
    key.event = target;
    key.child = XCB_NONE;
    key.same_screen = 1;
    xcb_send_event(c, false, target, type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                   reinterpret_cast<const char *>(&key));
  }
  xcb_flush(c);
  return true;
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

  // The reference matrix window closed with a change, the question
  // answered "&Evet" with the keyboard, against the save lock another
  // process holds: the question is off the screen, and the window that was
  // below it drawn again, before the save begins to wait, whose box then
  // stands alone on the screen. Held past the wait, the refusal names the
  // matrix's file.
  void theAnsweredQuestionIsGoneBeforeTheWait_data()
  {
    QTest::addColumn<bool>("letGo");
    QTest::newRow("let go during the wait") << true;
    QTest::newRow("held past the wait") << false;
  }

  void theAnsweredQuestionIsGoneBeforeTheWait()
  {
    QFETCH(bool, letGo);
    QVERIFY(writeReference(m_dir.path()));
    const QString matrix = m_dir.filePath(QStringLiteral("MATKUMAD.DBF"));
    BoxUser ui;
    ScriptedFileDialogs dialogs;
    STANDARDSHELLWINDOW window(ui, dialogs, StartupSettings());
    ui.setOwner(&window);
    window.setGeometry(120, 90, 900, 640);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    menuItem(&window, Qt::Key_M, Qt::Key_M);  // "Referans &Matris", "&Matris Yazımı"
    STDDATAWINDOW *w = STDDATAWINDOW::find(window.mdiArea());
    QVERIFY(w);
    w->browser()->setFocus();
    QTest::keyClick(w->browser(), Qt::Key_F5);  // a record added: the window asks on closing
    QTRY_VERIFY(w->copy().changed());
    QTest::qWait(200);
    const QString shots = m_dir.filePath(QStringLiteral("screen.png"));
    const QImage before = grabScreen(shots);
    QVERIFY(!before.isNull());

    ACTALERT own(nullptr);
    const QImage drawn = own.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect spot(window.frameGeometry().center() - QPoint(own.width() / 2, own.height() / 2), own.size());
    const auto showsTheBox = [&](const QImage &screen) { return !screen.isNull() && screen.copy(spot) == drawn; };

    // The question, once it stands on the screen as it draws itself, is
    // taken as the screen shows it and answered; the refusal is read.
    QImage asked;
    QRect askedAt;
    bool answered = false;
    QStringList refusals;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      if (!box || !box->isVisible())
        return;
      QString text = box->text();
      text.remove(QChar(0x2060)).remove(QChar(0x200B));
      QWidget *focus = box->focusWidget() ? box->focusWidget() : box;
      if (!text.startsWith(QStringLiteral("Referans matris dosyası ("))) {
        refusals << text;
        QTest::keyClick(focus, Qt::Key_Return);
        return;
      }
      if (answered)
        return;
      const QRect at = box->frameGeometry();
      const QImage screen = grabScreen(m_dir.filePath(QStringLiteral("asked.png")));
      if (screen.isNull() || screen.copy(at) != box->grab().toImage().convertToFormat(QImage::Format_RGB32))
        return;
      asked = screen;
      askedAt = at;
      answered = pressReturnThroughTheServer(box);  // "&Evet", the default
    });

    LockingProcess other(matrix);
    QVERIFY(other.held());
    std::atomic<bool> closing{true};
    QImage duringTheWait;
    std::thread watch([&] {
      const QString scratch = m_dir.filePath(QStringLiteral("watch.png"));
      const QDeadlineTimer until(20000);
      for (; closing && !until.hasExpired(); std::this_thread::sleep_for(std::chrono::milliseconds(20)))
        if (const QImage screen = grabScreen(scratch); showsTheBox(screen)) {
          duringTheWait = screen;
          break;
        }
      if (letGo)
        other.letGo();
    });
    answer.start();
    menuItem(&window, Qt::Key_P, Qt::Key_P);  // "&Pencere", "Ka&pat"
    closing = false;
    watch.join();
    answer.stop();
    other.letGo();

    const QString keep = qEnvironmentVariable("VZ_SCREENSHOT_DIR");
    if (!keep.isEmpty()) {
      asked.save(keep + QStringLiteral("/matrix-question.png"));
      duringTheWait.save(keep + QStringLiteral("/matrix-question-wait.png"));
    }
    QVERIFY2(!asked.isNull(), "the question never stood on the screen");
    QVERIFY2(!duringTheWait.isNull(), "the please-wait box never stood on the screen while the save waited");
    const double left = boxLeftIn(before, asked, duringTheWait, askedAt, spot);
    QVERIFY2(left < 0.02, qPrintable(QStringLiteral("%1 % of the answered question still on the screen during the "
                                                    "wait").arg(left * 100, 0, 'f', 1)));
    if (letGo) {
      QCOMPARE(refusals, QStringList());
      QTRY_VERIFY(!STDDATAWINDOW::find(window.mdiArea()));
    } else {
      QCOMPARE(refusals, QStringList{QStringLiteral("Referans matris dosyası kaydedilemedi!\n\n%1 dosyasına "
                                                    "kaydedilemedi: %2").arg(matrix, inUseReason())});
      QVERIFY(STDDATAWINDOW::find(window.mdiArea()));
    }
  }
};

int main(int argc, char *argv[])
{
  // Static, so that a test ending through exit() (as QTest's -functions
  // does) still takes away the socket folder its server made.
  static const XServer x;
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
