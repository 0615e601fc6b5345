// Reads of a whole file: one call of the system may bring less than was
// asked (at most a little under 2 GiB, a page of a kernel's list), so a read
// goes on until the end; a file larger than its reader's limit (a sparse
// file made with truncate, which costs no disk) is refused by its size
// before anything is read, nothing large held in memory, in words that name
// it, its size and the limit.
#include "faulttesting.h"

#include "platform/boundedread.h"
#include "platform/savefile.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace vz;
using namespace vz::test;

namespace {

constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;
constexpr qint64 GiB = 1024 * MiB;

// A file of `size` bytes, all of them holes but `marks` (offset, bytes).
bool sparseFile(const QString &path, qint64 size, const QList<std::pair<qint64, QByteArray>> &marks = {})
{
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    return false;
  bool ok = ::ftruncate(fd, off_t(size)) == 0;
  for (const auto &[at, bytes] : marks)
    ok = ok && ::pwrite(fd, bytes.constData(), size_t(bytes.size()), off_t(at)) == bytes.size();
  return ::close(fd) == 0 && ok;
}

// No step of a refused read may take more than this of the memory.
constexpr qint64 RefusalMemoryKiB = 200 * 1024;
constexpr qint64 Headroom = 512 * MiB;

} // namespace

class TstWholeFileRead : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

private slots:
  // A file one call brings a part of at a time: the read goes on until a
  // call brings nothing. The kernel hands its list of a process's memory
  // maps out a page at a time, however much is asked; the last of them (the
  // highest addresses) stays where it is while the reader's buffer grows.
  void readsOnPastWhatOneCallBrings()
  {
    const QByteArray maps = "/proc/self/maps";
    QFile independent(QString::fromLatin1(maps));
    QVERIFY(independent.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = independent.readAll().split('\n');
    QVERIFY(lines.size() > 2);
    const QByteArray last = lines.at(lines.size() - 2) + '\n';
    const int fd = ::open(maps.constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QByteArray all;
    int err = 0;
    const bool read = readWholeFile(fd, &all, &err);
    ::close(fd);
    QVERIFY(read);
    QVERIFY2(all.size() > 3 * 4096, qPrintable(QString::number(all.size())));
    QVERIFY2(all.endsWith(last), all.right(200).constData());
    QVERIFY(all.startsWith(lines.first()));
  }

  // Up to its limit a file is read; one byte more, or gigabytes more, is
  // refused with EFBIG, nothing read, nothing large held; the reason the
  // user gets names its size and the limit, and no file: the message it
  // goes under names the file by its path.
  void refusesByItsSize_data()
  {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("reason");  // empty: read
    QTest::newRow("at its limit") << 100 * KiB << 100 * KiB << QString();
    QTest::newRow("a byte over its limit")
        << 100 * KiB + 1 << 100 * KiB
        << QStringLiteral("Dosya 102.401 bayt; program en çok 102.400 bayt büyüklüğündeki bir dosyayı okur.");
    QTest::newRow("a byte over the program's limit")
        << 64 * MiB + 1 << qint64(WholeFileLimit)
        << QStringLiteral("Dosya 64,0 MB; program en çok 64,0 MB büyüklüğündeki bir dosyayı okur.");
    QTest::newRow("3 GiB") << 3 * GiB << qint64(WholeFileLimit)
                           << QStringLiteral("Dosya 3.072,0 MB; program en çok 64,0 MB büyüklüğündeki bir dosyayı okur.");
    QTest::newRow("64 GiB") << 64 * GiB << qint64(WholeFileLimit)
                            << QStringLiteral("Dosya 65.536,0 MB; program en çok 64,0 MB büyüklüğündeki bir dosyayı "
                                              "okur.");
  }

  void refusesByItsSize()
  {
    QFETCH(qint64, size);
    QFETCH(qint64, limit);
    QFETCH(QString, reason);
    const QString path = m_dir.filePath(QStringLiteral("rapor.txt"));
    QVERIFY(sparseFile(path, size, {{size - 1, "x"}}));
    const LeanAnswer a = inLeanChild(Headroom, [&](QString *text) {
      const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
      QByteArray all;
      int err = 0;
      const bool read = readWholeFile(fd, &all, &err, -1, qsizetype(limit));
      QByteArray again;
      QString why;
      const bool bounded = readBoundedFile(fd, &again, &why, qsizetype(limit));
      ::close(fd);
      *text = QStringList{QString::number(err), QString::number(all.size()), QString::number(bounded),
                          QString::number(again.size()), why}
                  .join(QLatin1Char('|'));
      return read;
    });
    QFile::remove(path);
    QVERIFY2(a.finished, "the read did not end in the child: it took more memory than the child may have");
    const QStringList got = a.text.split(QLatin1Char('|'));
    QCOMPARE(got.size(), 5);
    if (reason.isEmpty()) {
      QVERIFY(a.ok);
      QCOMPARE(got.at(1).toLongLong(), size);
      QCOMPARE(got.at(2), QStringLiteral("1"));
      QCOMPARE(got.at(3).toLongLong(), size);
      return;
    }
    QVERIFY(!a.ok);
    QCOMPARE(got.at(0).toInt(), EFBIG);
    QCOMPARE(got.at(1), QStringLiteral("0"));
    QCOMPARE(got.at(2), QStringLiteral("0"));
    QCOMPARE(got.at(3), QStringLiteral("0"));
    QCOMPARE(got.at(4), reason);
    QVERIFY2(a.grewKiB >= 0 && a.grewKiB < RefusalMemoryKiB, qPrintable(QString::number(a.grewKiB)));
  }
};

QTEST_GUILESS_MAIN(TstWholeFileRead)
#include "tst_wholefileread.moc"
