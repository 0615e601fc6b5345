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
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

extern char **environ;

using namespace vz;
using namespace vz::test;

namespace {

// An X server of the test's own on a display it finds free; none where Xvfb
// is not installed. It listens on an abstract socket alone, so that it
// makes no folder of sockets in /tmp, which a run would leave behind where
// another server's socket came to share it.
class XServer
{
public:
  XServer()
  {
    const QByteArray xvfb = QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("Xvfb")));
    int ready[2];
    if (xvfb.isEmpty() || ::pipe2(ready, O_CLOEXEC) != 0)
      return;
    const char *args[] = {xvfb.constData(), "-displayfd", "3", "-screen", "0", "1280x1024x24",
                          "-nolisten", "tcp", "-nolisten", "unix", "-noreset", nullptr};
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
  }
  XServer(const XServer &) = delete;
  XServer &operator=(const XServer &) = delete;

  QByteArray display() const { return m_display; }

private:
  pid_t m_pid = -1;
  QByteArray m_display;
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

// A window manager that frames the program's boxes and is slow to take a
// frame away once the box in it has gone, as a busy one is: for a moment
// the frame stands where the box was, showing what the box left in it (its
// background is none, as many frames' are). The main window and the
// please-wait box's drawer it leaves unframed where they ask to be.
class SlowFramingWindowManager
{
public:
  static constexpr int Border = 4;
  static constexpr int Title = 20;
  static constexpr int LagMs = 150;

  SlowFramingWindowManager()
  {
    m_x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_x))
      return;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t *e =
            xcb_request_check(m_x, xcb_change_window_attributes_checked(m_x, m_root, XCB_CW_EVENT_MASK, &mask))) {
      std::free(e);
      return;
    }
    m_running = true;
    m_thread = std::thread([this] { run(); });
  }
  ~SlowFramingWindowManager()
  {
    m_running = false;
    if (m_thread.joinable())
      m_thread.join();
    xcb_disconnect(m_x);
  }
  SlowFramingWindowManager(const SlowFramingWindowManager &) = delete;
  SlowFramingWindowManager &operator=(const SlowFramingWindowManager &) = delete;

  bool managing() const { return m_thread.joinable(); }
  // Boxes it framed so far.
  int framed() const { return m_framed; }

private:
  struct Frame {
    xcb_window_t frame = XCB_NONE;
    std::optional<std::chrono::steady_clock::time_point> goes;
  };

  void run()
  {
    struct pollfd in = {xcb_get_file_descriptor(m_x), POLLIN, 0};
    while (m_running) {
      ::poll(&in, 1, 5);
      while (xcb_generic_event_t *e = xcb_poll_for_event(m_x)) {
        handle(e);
        std::free(e);
      }
      const auto now = std::chrono::steady_clock::now();
      for (auto it = m_frames.begin(); it != m_frames.end();) {
        if (it->second.goes && *it->second.goes <= now) {
          takeAway(it->first, it->second.frame);
          it = m_frames.erase(it);
        } else {
          ++it;
        }
      }
      xcb_flush(m_x);
    }
  }

  // A transient window of the program's own: a box it owns.
  bool framesIt(xcb_window_t w)
  {
    xcb_get_property_reply_t *owner = xcb_get_property_reply(
        m_x, xcb_get_property(m_x, 0, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool transient = owner && xcb_get_property_value_length(owner) > 0;
    std::free(owner);
    xcb_get_property_reply_t *cls = xcb_get_property_reply(
        m_x, xcb_get_property(m_x, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr);
    const QByteArray name = cls ? QByteArray(static_cast<const char *>(xcb_get_property_value(cls)),
                                             xcb_get_property_value_length(cls))
                                : QByteArray();
    std::free(cls);
    return transient && !name.contains("vz_pleasewait");
  }

  void handle(xcb_generic_event_t *e)
  {
    switch (e->response_type & 0x7f) {
    case XCB_MAP_REQUEST: {
      const auto *r = reinterpret_cast<xcb_map_request_event_t *>(e);
      if (!framesIt(r->window)) {
        xcb_map_window(m_x, r->window);
        break;
      }
      xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(m_x, xcb_get_geometry(m_x, r->window), nullptr);
      if (!g) {
        xcb_map_window(m_x, r->window);
        break;
      }
      const xcb_window_t frame = xcb_generate_id(m_x);
      const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
      xcb_create_window(m_x, XCB_COPY_FROM_PARENT, frame, m_root, int16_t(g->x - Border), int16_t(g->y - Title),
                        uint16_t(g->width + 2 * Border), uint16_t(g->height + Title + Border), 0,
                        XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK,
                        values);
      std::free(g);
      xcb_reparent_window(m_x, r->window, frame, Border, Title);
      xcb_map_window(m_x, frame);
      xcb_map_window(m_x, r->window);
      m_frames[r->window] = Frame{frame, std::nullopt};
      ++m_framed;
      break;
    }
    case XCB_CONFIGURE_REQUEST: {
      const auto *r = reinterpret_cast<xcb_configure_request_event_t *>(e);
      const auto framed = m_frames.find(r->window);
      if (framed == m_frames.end()) {
        // Carried out as asked.
        std::vector<uint32_t> values;
        const std::pair<uint16_t, uint32_t> fields[] = {
            {XCB_CONFIG_WINDOW_X, uint32_t(int32_t(r->x))},
            {XCB_CONFIG_WINDOW_Y, uint32_t(int32_t(r->y))},
            {XCB_CONFIG_WINDOW_WIDTH, r->width},
            {XCB_CONFIG_WINDOW_HEIGHT, r->height},
            {XCB_CONFIG_WINDOW_BORDER_WIDTH, r->border_width},
            {XCB_CONFIG_WINDOW_SIBLING, r->sibling},
            {XCB_CONFIG_WINDOW_STACK_MODE, r->stack_mode}};
        for (const auto &[bit, value] : fields)
          if (r->value_mask & bit)
            values.push_back(value);
        xcb_configure_window(m_x, r->window, r->value_mask, values.data());
        break;
      }
      // The box where it asks to be, its frame around it.
      xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(m_x, xcb_get_geometry(m_x, framed->second.frame), nullptr);
      if (!g)
        break;
      xcb_get_geometry_reply_t *in = xcb_get_geometry_reply(m_x, xcb_get_geometry(m_x, r->window), nullptr);
      const int x = (r->value_mask & XCB_CONFIG_WINDOW_X) ? r->x : g->x + Border;
      const int y = (r->value_mask & XCB_CONFIG_WINDOW_Y) ? r->y : g->y + Title;
      const int w = (r->value_mask & XCB_CONFIG_WINDOW_WIDTH) ? r->width : (in ? in->width : 1);
      const int h = (r->value_mask & XCB_CONFIG_WINDOW_HEIGHT) ? r->height : (in ? in->height : 1);
      std::free(g);
      std::free(in);
      const uint32_t outer[] = {uint32_t(x - Border), uint32_t(y - Title), uint32_t(w + 2 * Border),
                                uint32_t(h + Title + Border)};
      xcb_configure_window(m_x, framed->second.frame,
                           XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                               XCB_CONFIG_WINDOW_HEIGHT,
                           outer);
      const uint32_t inner[] = {uint32_t(w), uint32_t(h)};
      xcb_configure_window(m_x, r->window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, inner);
      break;
    }
    case XCB_UNMAP_NOTIFY: {
      const auto *u = reinterpret_cast<xcb_unmap_notify_event_t *>(e);
      if (const auto framed = m_frames.find(u->window); framed != m_frames.end() && !framed->second.goes)
        framed->second.goes = std::chrono::steady_clock::now() + std::chrono::milliseconds(LagMs);
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto *d = reinterpret_cast<xcb_destroy_notify_event_t *>(e);
      if (const auto framed = m_frames.find(d->window); framed != m_frames.end() && !framed->second.goes)
        framed->second.goes = std::chrono::steady_clock::now() + std::chrono::milliseconds(LagMs);
      break;
    }
    default:
      break;
    }
  }

  // The box back on the root, where it was, and its frame gone.
  void takeAway(xcb_window_t box, xcb_window_t frame)
  {
    if (xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(m_x, xcb_get_geometry(m_x, frame), nullptr)) {
      xcb_reparent_window(m_x, box, m_root, int16_t(g->x + Border), int16_t(g->y + Title));
      std::free(g);
    }
    xcb_destroy_window(m_x, frame);
  }

  xcb_connection_t *m_x = nullptr;
  xcb_window_t m_root = XCB_NONE;
  std::atomic<bool> m_running{false};
  std::atomic<int> m_framed{0};
  std::map<xcb_window_t, Frame> m_frames;  // by the box in it
  std::thread m_thread;
};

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
  // matrix's file. Also where a window manager framed the question and
  // takes the frame away only a moment after the question went: what the
  // frame covered is drawn again once it has gone, not under it.
  void theAnsweredQuestionIsGoneBeforeTheWait_data()
  {
    QTest::addColumn<bool>("letGo");
    QTest::addColumn<bool>("framed");
    QTest::newRow("let go during the wait") << true << false;
    QTest::newRow("held past the wait") << false << false;
    QTest::newRow("framed by a slow window manager, let go during the wait") << true << true;
  }

  void theAnsweredQuestionIsGoneBeforeTheWait()
  {
    QFETCH(bool, letGo);
    QFETCH(bool, framed);
    std::optional<SlowFramingWindowManager> manager;
    if (framed) {
      manager.emplace();
      QVERIFY2(manager->managing(), "the window manager could not take the display");
    }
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
      const QImage screen = grabScreen(m_dir.filePath(QStringLiteral("asked.png")));
      if (screen.isNull() || screen.copy(box->geometry()) != box->grab().toImage().convertToFormat(QImage::Format_RGB32))
        return;
      asked = screen;
      askedAt = box->frameGeometry();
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
    if (framed)
      QCOMPARE(manager->framed(), 1);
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
  // does) still ends its server here.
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
