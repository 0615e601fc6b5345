// The wait for a test's child: one that hangs fails its own row within its
// time limit, saying so, killed and reaped, and the test goes on; one that
// ends, however it ends, is told as it ended, at once and not as hung.
#include "childwatch.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using namespace vz::test;

namespace {

bool gone(pid_t pid)
{
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

class TestChildWatch : public QObject {
  Q_OBJECT

private slots:
  // Each way a test meets a child that never ends, run as a row of a test
  // in miniature with a limit of 300 ms: the row fails in about that time
  // with the message, the child is gone, the next function runs.
  void aHungChildFailsItsRowOnly_data()
  {
    QTest::addColumn<QString>("how");
    for (const char *how : {"waited for", "read from", "watched while it runs", "waited for on another thread",
                            "run through inChild"})
      QTest::newRow(how) << QString::fromLatin1(how);
  }

  void aHungChildFailsItsRowOnly()
  {
    QFETCH(QString, how);
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VZ_TEST_CHILD_LIMIT_MS"), QStringLiteral("300"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer took;
    took.start();
    run.start(QStringLiteral(VZ_HANGING_CHILDREN), {QStringLiteral("hangs:") + how, QStringLiteral("afterTheHang")});
    QVERIFY(run.waitForFinished(60000));
    const qint64 ms = took.elapsed();
    const QString out = QString::fromUtf8(run.readAll());
    QCOMPARE(run.exitCode(), 1);  // one failure
    const QRegularExpression failed(
        QStringLiteral(R"(FAIL!  : HangingChildren::hangs\(%1\) the child \(process (\d+)\) hung: still running )"
                       R"(after 0\.3 s, killed)")
            .arg(QRegularExpression::escape(how)));
    const QRegularExpressionMatch m = failed.match(out);
    QVERIFY2(m.hasMatch(), qPrintable(out));
    QVERIFY2(gone(pid_t(m.captured(1).toLongLong())), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("PASS   : HangingChildren::afterTheHang()")), qPrintable(out));
    // Far below the minutes QtTest's own limit would take (a start under
    // the sanitizers is slow).
    QVERIFY2(ms < 20000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
  }

  // A child that ends is told as it ended and as soon as it ends, whether
  // waited for or read from; one ended by its owner is no hang either.
  void anEndedChildIsToldAsItEnded_data()
  {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("exitCode");  // -1: not through exit
    QTest::addColumn<bool>("readsWord");
    QTest::addColumn<bool>("pipeHeldElsewhere");  // the pipe's end never comes
    QTest::newRow("exits 0") << QStringLiteral("exit 0") << 0 << false << false;
    QTest::newRow("exits 3") << QStringLiteral("exit 3") << 3 << false << false;
    QTest::newRow("killed by a signal") << QStringLiteral("signal") << -1 << false << false;
    QTest::newRow("writes its word and exits") << QStringLiteral("word") << 0 << true << true;
    QTest::newRow("exits without its word") << QStringLiteral("exit 0") << 0 << false << true;
    QTest::newRow("ignores SIGTERM, ended by its owner") << QStringLiteral("deaf") << -1 << true << false;
  }

  void anEndedChildIsToldAsItEnded()
  {
    QFETCH(QString, how);
    QFETCH(int, exitCode);
    QFETCH(bool, readsWord);
    QFETCH(bool, pipeHeldElsewhere);
    int word[2];
    QVERIFY(::pipe2(word, O_CLOEXEC) == 0);
    // The pipe's other end held by a process besides the child, as a
    // session forked later holds a pipe of an earlier one.
    const pid_t holder = pipeHeldElsewhere ? ::fork() : -1;
    if (holder == 0) {
      ::sleep(30);
      ::_exit(0);
    }
    TestChild keeper(holder);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::signal(SIGTERM, SIG_IGN);
      if (how == QLatin1String("signal"))
        ::raise(SIGKILL);
      if (how == QLatin1String("word") || how == QLatin1String("deaf"))
        (void)!::write(word[1], "w", 1);
      if (how == QLatin1String("deaf"))
        for (;;)
          ::pause();
      ::_exit(how == QLatin1String("exit 3") ? 3 : 0);
    }
    ::close(word[1]);
    QElapsedTimer took;
    took.start();
    TestChild child(pid);
    char c = 0;
    QCOMPARE(child.read(word[0], &c, 1), readsWord);
    const ChildEnd end = how == QLatin1String("deaf") ? child.end(SIGTERM, std::chrono::milliseconds(200)) : child.wait();
    ::close(word[0]);
    QVERIFY(!end.hung);
    QVERIFY(!child.hung());
    QCOMPARE(end.exitCode(), exitCode);
    QVERIFY(gone(pid));
    QVERIFY2(took.elapsed() < 10000, qPrintable(QStringLiteral("%1 ms").arg(took.elapsed())));
  }

  // A test function that returns early leaves no child behind.
  void aChildLeftRunningGoesWithItsObject()
  {
    pid_t pid = -1;
    {
      pid = ::fork();
      if (pid == 0)
        for (;;)
          ::pause();
      TestChild child(pid);
      QVERIFY(child.running());
    }
    QVERIFY(gone(pid));
  }
};

QTEST_GUILESS_MAIN(TestChildWatch)

#include "tst_childwatch.moc"
