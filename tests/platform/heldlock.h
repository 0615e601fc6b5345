#pragma once
// Another session holding a file's locks while this one writes or reads it.
// The other session is a thread of the test: its locks belong to its own
// opens of the file, which keep this thread's opens out as another process's
// would.
#include "platform/savefile.h"
#include "platform/savelock.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

namespace vz::test {

// The bytes every session locks: the save lock, and the lock of a write in
// place.
constexpr off_t SaveByte = off_t(1) << 40;
constexpr off_t WritingByte = SaveByte + 1;

// `path` opened with `flags` and holding a lock of `type` (F_RDLCK, F_WRLCK)
// on `byte`, as a user who may only read the file can hold one; -1 when it
// cannot be had. Closing it lets the lock go.
inline int lockedOpen(const QString &path, int flags, short type, off_t byte)
{
  const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
  struct flock fl = {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = byte;
  fl.l_len = 1;
  if (fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Another session in the middle of writing `path`: it holds the file's save
// lock (Save) or the lock of a write in place (InPlace) from its
// construction on. With `letGoAfterMs` >= 0 it writes `theirs` that much
// later, as its save (through a temporary) or its write in place, and lets
// the lock go; a writer this session starts meanwhile that waits for the
// lock writes after it, one that does not is written over. Otherwise it
// holds the lock, writing nothing, until it is destroyed.
class OtherWriter
{
public:
  enum Lock { Save, InPlace };

  OtherWriter(const QString &path, Lock lock, const QByteArray &theirs, int letGoAfterMs)
  {
    m_thread = std::thread([=, this] {
      std::optional<SaveLock> save;
      int inPlace = -1;
      if (lock == Save)
        save.emplace(path);
      else
        inPlace = lockedOpen(path, O_RDWR, F_WRLCK, WritingByte);
      {
        const std::lock_guard<std::mutex> guard(m_mutex);
        m_held = lock == Save ? save->holdsFile() : inPlace >= 0;
        m_ready = true;
      }
      m_changed.notify_all();
      std::unique_lock<std::mutex> guard(m_mutex);
      if (letGoAfterMs < 0) {
        m_changed.wait(guard, [this] { return m_end; });
      } else {
        guard.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(letGoAfterMs));
        if (lock == Save) {
          SaveOptions underIt;
          underIt.held = &*save;
          m_wrote = writeFileAtomically(path, theirs, nullptr, underIt);
        } else if (inPlace >= 0)
          m_wrote = ::pwrite(inPlace, theirs.constData(), size_t(theirs.size()), 0) == theirs.size()
                    && ::ftruncate(inPlace, theirs.size()) == 0;
      }
      if (inPlace >= 0)
        ::close(inPlace);
    });
    std::unique_lock<std::mutex> guard(m_mutex);
    m_changed.wait(guard, [this] { return m_ready; });
  }

  ~OtherWriter() { join(); }
  OtherWriter(const OtherWriter &) = delete;
  OtherWriter &operator=(const OtherWriter &) = delete;

  // It holds its lock (from its construction until it lets go).
  bool held() const { return m_held; }

  // Lets the lock go, written or not, and waits for the thread: true when
  // it wrote what it was to write.
  bool join()
  {
    if (m_thread.joinable()) {
      {
        const std::lock_guard<std::mutex> guard(m_mutex);
        m_end = true;
      }
      m_changed.notify_all();
      m_thread.join();
    }
    return m_wrote;
  }

private:
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_ready = false;
  bool m_held = false;
  bool m_end = false;
  bool m_wrote = false;
};

} // namespace vz::test
