#pragma once
// The please-wait box of a save that waits for another session's lock. The
// window thread waits without running anything of the program: a timer or a
// queued call run inside the wait would write, or ask the user, in the
// middle of the save and under its locks. Nor can it paint, so the box is
// drawn by a small program of ours beside this one, the same box centred on
// and owned by the waiting window, for as long as its standard input is
// open: it also goes when this program dies.
#include <QString>

#include <memory>
#include <vector>

class QProcess;
class QWidget;

namespace vz {

class LockWaitBox {
public:
  LockWaitBox() = default;
  ~LockWaitBox();
  LockWaitBox(const LockWaitBox &) = delete;
  LockWaitBox &operator=(const LockWaitBox &) = delete;

  // Shows the box over `owner`'s window, once; nothing where the program
  // that draws it is missing.
  void begin(QWidget *owner);
  // Takes it down.
  void end();

private:
  std::unique_ptr<QProcess> m_drawer;  // while the box is up
  // Drawers whose box is down, until they are seen to have ended: that is
  // taken in by the event loop, which does not run while they end.
  std::vector<std::unique_ptr<QProcess>> m_ending;
};

// The program that draws the box: the one in the program's own folder
// unless set (an empty path: that one again).
QString lockWaitBoxProgram();
void setLockWaitBoxProgram(const QString &path);

// Every lock wait of the window thread shows the box over `window` from now
// on (setLockWaitNotice()); its owner clears the notice before it goes.
void showLockWaitsOver(QWidget *window);

} // namespace vz
