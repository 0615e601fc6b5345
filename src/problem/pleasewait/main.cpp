// Draws the please-wait box for the program while its window thread waits
// for another session's lock and runs nothing, its own painting included.
// Arguments: the waiting window's id (0: none) and its frame's x, y, width
// and height. The box is up until the standard input ends: the program
// closes it when the wait is over, and it closes with the program.
#include "problem/ui/actalert.h"

#include <QApplication>
#include <QRect>
#include <QSocketNotifier>
#include <QWindow>

#include <cerrno>
#include <unistd.h>

int main(int argc, char *argv[])
{
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() != 6)
    return 2;
  const WId owner = args.at(1).toULongLong();
  const QRect frame(args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt(), args.at(5).toInt());

  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
    char bytes[256];
    const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
      input.setEnabled(false);
      QApplication::quit();
    }
  });

  vz::ACTALERT box(nullptr);
  // The keys the user types meanwhile are the waiting window's, taken in
  // when it runs again.
  box.setAttribute(Qt::WA_ShowWithoutActivating);
  vz::centrePleaseWait(&box, frame);
  // Kept above the waiting window by the window manager, as a box the
  // program itself owned would be; only X11 lets a window of another
  // program own it.
  if (owner && QGuiApplication::platformName() == QLatin1String("xcb")) {
    box.winId();
    if (QWindow *waiting = QWindow::fromWinId(owner))
      box.windowHandle()->setTransientParent(waiting);
  }
  box.show();
  return QApplication::exec();
}
