#pragma once
// A child process a test forked, waited for only so long. A child that
// hangs (a lock that never comes, a pipe never written, a fault that left
// it asleep) would otherwise hold the whole test until QtTest's own limit
// for a test function ends the run, every row after it lost: here it is
// killed once its time is up, reaped, and the running test function fails
// with a message that says it hung.
#include <QByteArray>
#include <QDeadlineTimer>

#include <chrono>
#include <source_location>
#include <sys/types.h>
#include <sys/wait.h>

namespace vz::test {

// How long a test waits for a child of its own, or for a word from one:
// far beyond what any child of the tests takes, also under the sanitizers
// (several times slower), and far within QtTest's limit for one test
// function. VZ_TEST_CHILD_LIMIT_MS sets another (the test of this helper
// sets a short one).
std::chrono::milliseconds childTimeLimit();

// How a child ended.
struct ChildEnd {
  bool hung = false;  // still running at its deadline: killed with SIGKILL, reaped
  int status = 0;     // waitpid()'s status, where it ended by itself
  bool exited() const { return !hung && WIFEXITED(status); }
  // Its exit status; -1 where it did not end through exit.
  int exitCode() const { return exited() ? WEXITSTATUS(status) : -1; }
};

// A child of the test's own, from fork() (or posix_spawn()) until it is
// reaped, with a deadline from its start. A child still there when the
// object goes (a test function that returned early) is killed and reaped,
// failing nothing more. Where its deadline passes in a wait or a read
// below, it is killed and reaped, and the test function fails at `where`
// with a message that names the child and says it hung. QtTest's record
// is its own thread's: a hang met on another thread is warned of at once
// and fails the test function when the object goes on the test's thread.
class TestChild
{
public:
  // `pid` as fork() answered in the parent: none where it is not above 0.
  explicit TestChild(pid_t pid, std::chrono::milliseconds limit = childTimeLimit(), const char *what = "child");
  ~TestChild();
  TestChild(const TestChild &) = delete;
  TestChild &operator=(const TestChild &) = delete;

  pid_t pid() const { return m_pid; }
  bool hung() const { return m_end.hung; }
  // Its deadline set `limit` from now: for a child that waits for a word
  // of the test's, as long as the test likes, whose time runs from that word.
  void restartClock(std::chrono::milliseconds limit = childTimeLimit())
  {
    m_limit = limit;
    m_deadline.setRemainingTime(limit);
  }

  // Waits for its end, at most until its deadline.
  ChildEnd wait(std::source_location where = std::source_location::current());
  // Whether it runs still, not waiting; past its deadline it is ended as
  // hung and answers false.
  bool running(std::source_location where = std::source_location::current());
  // Reads `size` bytes of `fd` (a pipe it writes), waiting at most until
  // its deadline: false at the pipe's end, on an error, or at the deadline
  // (the child then ended as hung).
  bool read(int fd, void *buffer, size_t size, std::source_location where = std::source_location::current());
  // Everything of `fd` until the pipe's end, or the deadline.
  QByteArray readToEnd(int fd, std::source_location where = std::source_location::current());
  // Ends it as its owner ends it: `signal`, then SIGKILL where it is still
  // there after `grace`. No hang: nothing fails.
  ChildEnd end(int signal, std::chrono::milliseconds grace);

private:
  void endHung(std::source_location where);
  bool reap(int options);
  bool waitUntil(const QDeadlineTimer &deadline);

  pid_t m_pid = -1;
  int m_pidfd = -1;
  bool m_reaped = false;
  std::chrono::milliseconds m_limit;
  QDeadlineTimer m_deadline;
  const char *m_what;
  ChildEnd m_end;
  QByteArray m_untold;  // a hang met off the test's thread, with where
  std::source_location m_untoldAt;
};

// Waits for the child `pid` as TestChild::wait() does.
ChildEnd waitForChild(pid_t pid, std::source_location where = std::source_location::current());

} // namespace vz::test
