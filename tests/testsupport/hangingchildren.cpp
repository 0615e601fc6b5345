// A test in miniature whose children hang, for the test of TestChild: run
// with a short VZ_TEST_CHILD_LIMIT_MS, each row of hangs() fails within
// about that limit, saying its child hung, and the test goes on with
// afterTheHang().
#include "../platform/faulttesting.h"
#include "childwatch.h"

#include <QTest>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

using namespace vz::test;

namespace {

// A child that sleeps until it is killed, holding what the parent gave it
// (a pipe it never writes).
pid_t sleeper()
{
  const pid_t pid = ::fork();
  if (pid == 0)
    for (;;)
      ::pause();
  return pid;
}

} // namespace

class HangingChildren : public QObject {
  Q_OBJECT

private slots:
  void hangs_data()
  {
    QTest::addColumn<QString>("how");
    for (const char *how : {"waited for", "read from", "watched while it runs", "waited for on another thread",
                            "run through inChild"})
      QTest::newRow(how) << QString::fromLatin1(how);
  }

  void hangs()
  {
    QFETCH(QString, how);
    if (how == QLatin1String("run through inChild")) {
      inChild([](QString *, bool *) {
        for (;;)
          ::pause();
        return true;
      });
      return;
    }
    int word[2];
    QVERIFY(::pipe2(word, O_CLOEXEC) == 0);
    TestChild child(sleeper());
    ::close(word[1]);
    if (how == QLatin1String("waited for")) {
      child.wait();
    } else if (how == QLatin1String("read from")) {
      char c;
      child.read(word[0], &c, 1);
    } else if (how == QLatin1String("watched while it runs")) {
      while (child.running())
        ::usleep(1000);
    } else {
      std::thread([&child] { child.wait(); }).join();
    }
    ::close(word[0]);
  }

  void afterTheHang() {}
};

QTEST_GUILESS_MAIN(HangingChildren)

#include "hangingchildren.moc"
