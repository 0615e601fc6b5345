#pragma once
// What a lock wait of the program shows, seen from outside its window
// thread, which runs nothing while it waits: the program that draws the
// please-wait box, and another session, a process of its own, that holds
// a file's save lock.
#include "../platform/heldlock.h"
#include "childwatch.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <atomic>
#include <memory>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vz::test {

// How many processes this one started run `program` now (exited ones, not
// yet collected, do not count). Safe on any thread.
inline int running(const QString &program)
{
  const QString wanted = QFileInfo(program).canonicalFilePath();
  const QByteArray self = QByteArray::number(::getpid());
  int count = 0;
  for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    entry.toInt(&number);
    if (!number)
      continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
    if (!stat.open(QIODevice::ReadOnly))
      continue;
    // pid (name) state ppid ...: the name may hold blanks and brackets.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (after.size() < 2 || after.at(0) == "Z" || after.at(1) != self)
      continue;
    if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).canonicalFilePath() == wanted)
      ++count;
  }
  return count;
}

// Another session in a process of its own holding the save lock of `path`,
// as a user who may only read the file can, from its construction until it
// lets go or goes.
class LockingProcess
{
public:
  explicit LockingProcess(const QString &path)
  {
    const QByteArray name = QFile::encodeName(path);
    int ready[2], go[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
      return;
    if (::pipe2(go, O_CLOEXEC) != 0) {
      ::close(ready[0]);
      ::close(ready[1]);
      return;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(go[1]);
      const int fd = ::open(name.constData(), O_RDONLY);
      struct flock fl = {};
      fl.l_type = F_RDLCK;
      fl.l_whence = SEEK_SET;
      fl.l_start = SaveByte;
      fl.l_len = 1;
      const char held = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &fl) == 0 ? 'y' : 'n';
      (void)!::write(ready[1], &held, 1);
      char end;
      (void)!::read(go[0], &end, 1);
      ::_exit(0);
    }
    m_child = std::make_unique<TestChild>(pid, childTimeLimit(), "process holding the save lock");
    ::close(ready[1]);
    ::close(go[0]);
    m_go = go[1];
    char held = 0;
    m_held = m_child->pid() > 0 && m_child->read(ready[0], &held, 1) && held == 'y';
    ::close(ready[0]);
  }
  ~LockingProcess() { letGo(); }
  LockingProcess(const LockingProcess &) = delete;
  LockingProcess &operator=(const LockingProcess &) = delete;

  bool held() const { return m_held; }

  // Safe on another thread than the one that made it, once.
  void letGo()
  {
    const int go = m_go.exchange(-1);
    if (go < 0)
      return;
    ::close(go);
    if (m_child) {
      m_child->restartClock();
      m_child->wait();
    }
  }

private:
  std::unique_ptr<TestChild> m_child;
  std::atomic<int> m_go{-1};
  bool m_held = false;
};

} // namespace vz::test
