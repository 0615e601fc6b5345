#include "childwatch.h"

#include <QString>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vz::test {

std::chrono::milliseconds childTimeLimit()
{
  static const std::chrono::milliseconds limit = [] {
    bool number = false;
    const qint64 ms = qEnvironmentVariable("VZ_TEST_CHILD_LIMIT_MS").toLongLong(&number);
    return std::chrono::milliseconds(number && ms > 0 ? ms : 60000);
  }();
  return limit;
}

TestChild::TestChild(pid_t pid, std::chrono::milliseconds limit, const char *what)
    : m_pid(pid > 0 ? pid : -1), m_limit(limit), m_deadline(limit), m_what(what)
{
  // A handle that polls readable once the child ended: its end is seen at
  // once, not at the next look of a loop. Without one (an old kernel),
  // waitpid() is asked at short intervals.
  if (m_pid > 0)
    m_pidfd = int(::syscall(SYS_pidfd_open, m_pid, 0));
}

namespace {

// QtTest runs the test functions on the process's first thread.
bool onTheTestsThread()
{
  return ::gettid() == ::getpid();
}

} // namespace

TestChild::~TestChild()
{
  if (m_pid > 0 && !m_reaped) {
    ::kill(m_pid, SIGKILL);
    reap(0);
  }
  if (m_pidfd >= 0)
    ::close(m_pidfd);
  if (!m_untold.isEmpty() && onTheTestsThread())
    QTest::qFail(m_untold.constData(), m_untoldAt.file_name(), int(m_untoldAt.line()));
}

bool TestChild::reap(int options)
{
  if (m_reaped)
    return true;
  int status = 0;
  pid_t got;
  while ((got = ::waitpid(m_pid, &status, options)) < 0 && errno == EINTR) {
  }
  if (got == 0)
    return false;
  // Reaped elsewhere (ECHILD): how it ended is not known, so not as asked.
  m_end.status = got == m_pid ? status : -1;
  m_reaped = true;
  return true;
}

void TestChild::endHung(std::source_location where)
{
  ::kill(m_pid, SIGKILL);
  reap(0);
  m_end.hung = true;
  const QByteArray message = QStringLiteral("the %1 (process %2) hung: still running after %3 s, killed")
                                 .arg(QString::fromUtf8(m_what))
                                 .arg(m_pid)
                                 .arg(double(m_limit.count()) / 1000.0, 0, 'g', 3)
                                 .toUtf8();
  if (onTheTestsThread()) {
    QTest::qFail(message.constData(), where.file_name(), int(where.line()));
  } else {
    qWarning("%s:%u: %s", where.file_name(), unsigned(where.line()), message.constData());
    m_untold = message;
    m_untoldAt = where;
  }
}

bool TestChild::waitUntil(const QDeadlineTimer &deadline)
{
  while (!reap(WNOHANG)) {
    const qint64 left = deadline.remainingTime();
    if (left == 0)
      return false;
    if (m_pidfd >= 0) {
      struct pollfd ended = {m_pidfd, POLLIN, 0};
      ::poll(&ended, 1, int(std::min<qint64>(left, 1000)));
    } else {
      ::usleep(useconds_t(std::min<qint64>(left, 5)) * 1000);
    }
  }
  return true;
}

ChildEnd TestChild::wait(std::source_location where)
{
  if (m_pid <= 0)
    return ChildEnd{false, -1};
  if (!waitUntil(m_deadline))
    endHung(where);
  return m_end;
}

ChildEnd TestChild::end(int signal, std::chrono::milliseconds grace)
{
  if (m_pid <= 0)
    return ChildEnd{false, -1};
  if (!m_reaped) {
    ::kill(m_pid, signal);
    if (!waitUntil(QDeadlineTimer(grace))) {
      ::kill(m_pid, SIGKILL);
      reap(0);
    }
  }
  return m_end;
}

bool TestChild::running(std::source_location where)
{
  if (m_pid <= 0 || reap(WNOHANG))
    return false;
  if (m_deadline.hasExpired()) {
    endHung(where);
    return false;
  }
  return true;
}

bool TestChild::read(int fd, void *buffer, size_t size, std::source_location where)
{
  auto *to = static_cast<char *>(buffer);
  while (size > 0) {
    if (m_pid <= 0 || m_reaped)
      return false;
    const qint64 left = m_deadline.remainingTime();
    if (left == 0) {
      endHung(where);
      return false;
    }
    // The child's end is watched too: one that ended without writing
    // (where another process holds the pipe's other end, it never ends)
    // did not hang.
    struct pollfd ready[2] = {{fd, POLLIN, 0}, {m_pidfd, POLLIN, 0}};
    const int n = ::poll(ready, m_pidfd >= 0 ? 2 : 1, int(std::min<qint64>(left, m_pidfd >= 0 ? 1000 : 5)));
    if (n < 0 && errno != EINTR)
      return false;
    if (n <= 0 || !(ready[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      if ((m_pidfd >= 0 && (ready[1].revents & POLLIN)) || (m_pidfd < 0 && reap(WNOHANG)))
        return false;
      continue;
    }
    const ssize_t got = ::read(fd, to, size);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false;
    to += got;
    size -= size_t(got);
  }
  return true;
}

QByteArray TestChild::readToEnd(int fd, std::source_location where)
{
  QByteArray all;
  char chunk[4096];
  for (;;) {
    // One byte waited for, then what the pipe holds besides.
    if (!read(fd, chunk, 1, where))
      return all;
    all.append(chunk[0]);
    struct pollfd more = {fd, POLLIN, 0};
    while (::poll(&more, 1, 0) == 1 && (more.revents & POLLIN)) {
      const ssize_t got = ::read(fd, chunk, sizeof chunk);
      if (got <= 0)
        break;
      all.append(chunk, got);
    }
  }
}

ChildEnd waitForChild(pid_t pid, std::source_location where)
{
  TestChild child(pid);
  return child.wait(where);
}

} // namespace vz::test
