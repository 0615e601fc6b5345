#include "dbfreader.h"
#include "faulttesting.h"
#include "platform/cp1254.h"
#include "platform/dbftable.h"
#include "platform/savefile.h"
#include "platform/savelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace vz;

namespace {

QString blanks(int n)
{
  return QString(n, QLatin1Char(' '));
}

QList<DbfField> mixedFields()
{
  return {{QStringLiteral("AD"), QLatin1Char('C'), 15, 0},
          {QStringLiteral("FIYAT"), QLatin1Char('N'), 11, 3},
          {QStringLiteral("TARIH"), QLatin1Char('D'), 8, 0},
          {QStringLiteral("AKTIF"), QLatin1Char('L'), 1, 0},
          {QStringLiteral("UZUN"), QLatin1Char('C'), 1020, 0}};
}

QByteArray readBytes(const QString &path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &b)
{
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(b);
}

// A table of names 1..n in field AD (C 10), records listed in `deletedOnes` marked.
void makeNames(const QString &path, const QStringList &names, const QList<int> &deletedOnes = {})
{
  QList<DbfRecord> recs;
  for (int i = 0; i < names.size(); ++i)
    recs.append({deletedOnes.contains(i + 1), {names.at(i), QString::number(i + 1)}});
  QString error;
  QVERIFY2(DbfTable::writeTable(path, {{QStringLiteral("AD"), QLatin1Char('C'), 10, 0}, {QStringLiteral("NO"), QLatin1Char('N'), 4, 0}},
                                recs, &error),
           qPrintable(error));
}

QStringList liveNames(DbfTable &t)
{
  QStringList out;
  for (t.goTop(); !t.eof(); t.skip())
    out.append(t.fieldGet(0).trimmed());
  return out;
}

} // namespace

class TestDbfTable : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;
  QString file(const QString &name) const { return m_dir.filePath(name); }

private slots:
  void writtenTableReadsIndependently()
  {
    const QString path = file(QStringLiteral("mixed.dbf"));
    QString error;
    QVERIFY2(DbfTable::create(path, mixedFields(), &error), qPrintable(error));
    DbfTable t;
    QVERIFY2(t.open(path, DbfTable::OpenMode::Exclusive), qPrintable(t.errorString()));
    QCOMPARE(t.recordCount(), 0);
    QVERIFY(t.eof() && t.bof());

    const QString longText = QStringLiteral("Ş") + QString(600, QLatin1Char('x')) + QStringLiteral("ğ  ");
    QVERIFY(t.append());
    QVERIFY(t.fieldPut(QStringLiteral("ad"), QStringLiteral("Arpa İşlenmiş  ")));
    QVERIFY(t.numberPut(1, 3.25));
    QVERIFY(t.datePut(2, QDate(2024, 2, 29)));
    QVERIFY(t.fieldPut(3, QStringLiteral("T")));
    QVERIFY(t.fieldPut(4, longText));
    QVERIFY(t.append());
    QVERIFY(t.fieldPut(0, QStringLiteral("Çok uzun bir yem adı kesilir")));
    QVERIFY(t.fieldPut(1, QStringLiteral("12")));
    QVERIFY(t.fieldPut(3, QStringLiteral("F")));
    QVERIFY(t.commit());

    // Back through our own reader, at full width.
    QVERIFY(t.goTop());
    QCOMPARE(t.fieldGet(0), QStringLiteral("Arpa İşlenmiş  "));
    QCOMPARE(t.fieldGet(4), longText + blanks(1020 - int(longText.size())));
    QCOMPARE(t.numberGet(1), 3.25);
    QCOMPARE(t.dateGet(2), QDate(2024, 2, 29));
    t.close();

    const auto ind = test::readWithDbfread(path);
    QVERIFY2(ind.ok, qPrintable(ind.error));
    QCOMPARE(ind.fieldNames, (QStringList{QStringLiteral("AD"), QStringLiteral("FIYAT"), QStringLiteral("TARIH"),
                                          QStringLiteral("AKTIF"), QStringLiteral("UZUN")}));
    QCOMPARE(ind.fieldSpecs.at(4).at(2).toInt(), 1020);  // Clipper length, read back
    QCOMPARE(ind.fieldSpecs.at(1).at(3).toInt(), 3);
    QCOMPARE(ind.records.size(), 2);
    QCOMPARE(ind.records.at(0).at(0), QStringLiteral("Arpa İşlenmiş  "));
    QCOMPARE(ind.records.at(0).at(1), QStringLiteral("      3.250"));
    QCOMPARE(ind.records.at(0).at(4).size(), 1020);
    QVERIFY(ind.records.at(0).at(4).startsWith(longText));
    QCOMPARE(ind.typed.at(0).at(1).toDouble(), 3.25);
    QCOMPARE(ind.typed.at(0).at(2).toString(), QStringLiteral("2024-02-29"));
    QCOMPARE(ind.typed.at(0).at(3).toBool(), true);
    QCOMPARE(ind.records.at(1).at(0), QStringLiteral("Çok uzun bir ye"));  // cut to 15
    QCOMPARE(ind.typed.at(1).at(1).toDouble(), 12.0);
    QCOMPARE(ind.typed.at(1).at(3).toBool(), false);
    QVERIFY(ind.typed.at(1).at(2).isNull());  // blank date
  }

  void headerLayout()
  {
    const QString path = file(QStringLiteral("header.dbf"));
    makeNames(path, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    DbfTable::create(file(QStringLiteral("long.dbf")), {{QStringLiteral("YMBMAT"), QLatin1Char('C'), 1020, 0}});
    const QByteArray h = readBytes(path);
    QCOMPARE(quint8(h[0]), quint8(0x03));
    const QDate today = QDate::currentDate();
    QCOMPARE(int(quint8(h[1])) + 1900, today.year());
    QCOMPARE(int(quint8(h[2])), today.month());
    QCOMPARE(int(quint8(h[3])), today.day());
    QCOMPARE(int(quint8(h[4])), 3);                           // record count
    QCOMPARE(int(quint8(h[8]) | quint8(h[9]) << 8), 32 + 64 + 1);  // header length
    QCOMPARE(int(quint8(h[10]) | quint8(h[11]) << 8), 1 + 10 + 4);  // record length
    QCOMPARE(quint8(h[29]), quint8(0xCA));
    QCOMPARE(h.size(), 97 + 3 * 15 + 1);
    QCOMPARE(h.back(), char(0x1A));
    const QByteArray l = readBytes(file(QStringLiteral("long.dbf")));
    QCOMPARE(quint8(l[32 + 16]), quint8(1020 & 0xFF));
    QCOMPARE(quint8(l[32 + 17]), quint8(1020 >> 8));
  }

  void refusedFieldLists_data()
  {
    QTest::addColumn<QList<DbfField>>("fields");
    QTest::newRow("none") << QList<DbfField>{};
    QTest::newRow("memo") << QList<DbfField>{{QStringLiteral("NOT"), QLatin1Char('M'), 10, 0}};
    QTest::newRow("name too long") << QList<DbfField>{{QStringLiteral("ABCDEFGHIJK"), QLatin1Char('C'), 5, 0}};
    QTest::newRow("name with blank") << QList<DbfField>{{QStringLiteral("A B"), QLatin1Char('C'), 5, 0}};
    QTest::newRow("duplicate") << QList<DbfField>{{QStringLiteral("A"), QLatin1Char('C'), 5, 0}, {QStringLiteral("a"), QLatin1Char('C'), 5, 0}};
    QTest::newRow("zero width") << QList<DbfField>{{QStringLiteral("A"), QLatin1Char('C'), 0, 0}};
    QTest::newRow("number too wide") << QList<DbfField>{{QStringLiteral("A"), QLatin1Char('N'), 21, 0}};
    QTest::newRow("unknown type") << QList<DbfField>{{QStringLiteral("A"), QLatin1Char('X'), 5, 0}};
    QTest::newRow("letter outside code page 1254") << QList<DbfField>{{QStringLiteral("ΩMEGA"), QLatin1Char('C'), 5, 0}};
    QTest::newRow("digit first") << QList<DbfField>{{QStringLiteral("1A"), QLatin1Char('C'), 5, 0}};
  }

  void turkishFieldNamesByteForByte()
  {
    // Names are stored in code page 1254, as older tables carry them; only
    // the letters a-z of a new name are put in upper case.
    const QString path = file(QStringLiteral("turkish.dbf"));
    QVERIFY(DbfTable::writeTable(path, {{QStringLiteral("ÇİNKO"), QLatin1Char('C'), 11, 0},
                                        {QStringLiteral("demir"), QLatin1Char('C'), 11, 0}},
                                 {{false, {QStringLiteral("30"), QStringLiteral("40")}}}));
    const QByteArray h = readBytes(path);
    QCOMPARE(h.mid(32, 11), QByteArray("\xC7\xDDNKO\0\0\0\0\0\0", 11));
    QCOMPARE(h.mid(64, 6), QByteArray("DEMIR\0", 6));
    DbfTable t;
    QVERIFY(t.open(path, DbfTable::OpenMode::Exclusive));
    QCOMPARE(t.fields().at(0).name, QStringLiteral("ÇİNKO"));
    QCOMPARE(t.fieldIndex(QStringLiteral("ÇİNKO")), 0);
    QCOMPARE(t.fieldIndex(QStringLiteral("demir")), 1);
    QVERIFY(t.rewrite(t.allRecords()));
    t.close();
    QCOMPARE(readBytes(path).mid(32, 64), h.mid(32, 64));
    const auto ind = test::readWithDbfread(path);
    QVERIFY2(ind.ok, qPrintable(ind.error));
    QCOMPARE(ind.fieldNames, (QStringList{QStringLiteral("ÇİNKO"), QStringLiteral("DEMIR")}));
  }
  void refusedFieldLists()
  {
    QFETCH(QList<DbfField>, fields);
    const QString path = file(QStringLiteral("refused.dbf"));
    QFile::remove(path);
    QString error;
    QVERIFY(!DbfTable::create(path, fields, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
  }

  void damagedFilesAreRefused_data()
  {
    QTest::addColumn<int>("damage");
    QTest::newRow("text file") << 0;
    QTest::newRow("truncated records") << 1;
    QTest::newRow("record length disagrees") << 2;
    QTest::newRow("header cut short") << 3;
    QTest::newRow("empty file") << 4;
    // A write in place cut short, which the writer's program has not put back.
    QTest::newRow("transaction byte set") << 6;
    QTest::newRow("a folder") << 5;  // last: the file's name stays a folder
  }
  void damagedFilesAreRefused()
  {
    QFETCH(int, damage);
    const QString path = file(QStringLiteral("damaged.dbf"));
    makeNames(path, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QByteArray b = readBytes(path);
    switch (damage) {
    case 0: b = QByteArray("Bu bir metin dosyasıdır, tablo değil.\r\n"); break;
    case 1: b.chop(20); break;
    case 2: b[10] = char(b[10] + 1); break;
    case 3: b = b.left(40); break;
    case 4: b.clear(); break;
    case 6: b[14] = 1; break;
    }
    if (damage == 5) {
      QVERIFY(QFile::remove(path));
      QVERIFY(QDir().mkpath(path));
    } else {
      writeBytes(path, b);
    }
    DbfTable t;
    for (const auto mode : {DbfTable::OpenMode::Shared, DbfTable::OpenMode::ReadOnly}) {
      QVERIFY(!t.open(path, mode));
      QVERIFY(!t.isOpen());
      QVERIFY(!t.errorString().isEmpty());
      if (damage == 6)
        QCOMPARE(t.errorString(), DbfTable::halfWrittenReason());
    }
    QVERIFY(!t.open(file(QStringLiteral("missing.dbf"))));
  }

  // A table is read as far as its header declares it, its records and end
  // mark: what lies past them, up to a record and 4 KiB more, is left
  // unread; a longer file is refused unread, and so is one whose header
  // declares more than the program reads (a table grown by mistake, or by
  // truncate -s 64G, to gigabytes). Each refusal names the file's size and
  // the limit, and no file: the message it goes under names the file. The table of three names: a header of 97 bytes, records
  // of 15, 142 bytes and its end mark; at most 4,254 bytes.
  void readAsFarAsItsHeaderDeclares_data()
  {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("count");  // the header's, -1: as written
    QTest::addColumn<QString>("refusal");  // empty: opened
    QTest::newRow("without its end mark") << qint64(142) << -1 << QString();
    QTest::newRow("with its end mark") << qint64(143) << -1 << QString();
    QTest::newRow("a record and 4 KiB past it") << qint64(4254) << -1 << QString();
    QTest::newRow("a byte more")
        << qint64(4255) << -1
        << QStringLiteral("Dosya 4.255 bayt; başlığına göre 3 kayıt tutan bir tablo en çok 4.254 bayt olur.");
    QTest::newRow("3 GiB") << (qint64(3) << 30) << -1
                           << QStringLiteral("Dosya 3.072,0 MB; başlığına göre 3 kayıt tutan bir tablo en çok 4.254 "
                                             "bayt olur.");
    QTest::newRow("64 GiB") << (qint64(64) << 30) << -1
                            << QStringLiteral("Dosya 65.536,0 MB; başlığına göre 3 kayıt tutan bir tablo en çok "
                                              "4.254 bayt olur.");
    QTest::newRow("a header counting 5,000,000 records")
        << qint64(143) << 5000000
        << QStringLiteral("Başlığına göre tablo 71,5 MB (5.000.000 kayıt); dosya 143 bayt. Program en çok 64,0 MB "
                          "büyüklüğündeki bir tabloyu okur.");
  }
  void readAsFarAsItsHeaderDeclares()
  {
    QFETCH(qint64, size);
    QFETCH(int, count);
    QFETCH(QString, refusal);
    const QString path = file(QStringLiteral("names.dbf"));
    makeNames(path, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    const QByteArray written = readBytes(path);
    QCOMPARE(written.size(), 143);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    if (count >= 0) {
      QVERIFY(f.seek(4));
      const char n[4] = {char(count & 0xFF), char((count >> 8) & 0xFF), char((count >> 16) & 0xFF),
                         char((count >> 24) & 0xFF)};
      QCOMPARE(f.write(n, 4), 4);
    }
    // What lies past the end mark is no part of the table.
    QVERIFY(f.seek(143));
    f.write(QByteArray(qsizetype(std::clamp<qint64>(size - 143, 0, 4096)), 'Z'));
    QVERIFY(f.resize(size));
    f.close();
    const test::LeanAnswer a = test::inLeanChild(qint64(512) << 20, [&](QString *text) {
      DbfTable t;
      if (!t.open(path, DbfTable::OpenMode::ReadOnly)) {
        *text = t.errorString();
        return false;
      }
      const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
      QByteArray stored;
      const bool read = DbfTable::readStored(fd, &stored, text);
      ::close(fd);
      *text = QStringList{QString::number(t.recordCount()), liveNames(t).join(QLatin1Char(',')),
                          QString::fromLatin1(stored.toHex())}
                  .join(QLatin1Char('|'));
      return read;
    });
    QVERIFY2(a.finished, "the open did not end: it took more memory than the child may have");
    QVERIFY2(a.grewKiB >= 0 && a.grewKiB < 200 * 1024, qPrintable(QString::number(a.grewKiB)));
    if (!refusal.isEmpty()) {
      QVERIFY(!a.ok);
      QCOMPARE(a.text, QStringLiteral("Dosya okunamadı: ") + refusal);
      return;
    }
    QVERIFY2(a.ok, qPrintable(a.text));
    QCOMPARE(a.text, QStringLiteral("3|a,b,c|") + QString::fromLatin1(written.left(size).toHex()));
  }

  void deletedRecordsAreHiddenAndKept()
  {
    const QString path = file(QStringLiteral("deleted.dbf"));
    makeNames(path, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}, {2});
    DbfTable t;
    QVERIFY(t.open(path, DbfTable::OpenMode::Shared));
    QCOMPARE(t.recordCount(), 4);
    QCOMPARE(t.liveRecordCount(), 3);
    QCOMPARE(liveNames(t), (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
    // Backwards too, and skip lands past the hidden record.
    QVERIFY(t.goBottom());
    QVERIFY(t.skip(-2));
    QCOMPARE(t.fieldGet(0).trimmed(), QStringLiteral("a"));
    QVERIFY(t.skip(-1));
    QVERIFY(t.bof());
    QCOMPARE(t.recNo(), 1);

    QVERIFY(t.goTo(4));
    QVERIFY(t.deleteRecord());
    QVERIFY(t.goTo(2));
    QVERIFY(t.isDeleted());
    QVERIFY(t.recall());
    QCOMPARE(liveNames(t), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    QVERIFY(!t.pack());  // shared: refused
    t.close();

    auto ind = test::readWithDbfread(path);
    QVERIFY2(ind.ok, qPrintable(ind.error));
    QCOMPARE(ind.records.size(), 3);
    QCOMPARE(ind.deleted.size(), 1);
    QCOMPARE(ind.deleted.at(0).at(0).trimmed(), QStringLiteral("d"));

    // A rewrite keeps the deleted record as it is; pack drops it.
    QVERIFY(t.open(path, DbfTable::OpenMode::Exclusive));
    QList<DbfRecord> all = t.allRecords();
    QCOMPARE(all.size(), 4);
    QVERIFY(all.at(3).deleted);
    all[0].values[0] = QStringLiteral("z");
    QVERIFY(t.rewrite(all));
    QCOMPARE(t.recordCount(), 4);
    QVERIFY(t.pack());
    QCOMPARE(t.recordCount(), 3);
    QCOMPARE(liveNames(t), (QStringList{QStringLiteral("z"), QStringLiteral("b"), QStringLiteral("c")}));
    QVERIFY(t.zap());
    QCOMPARE(t.recordCount(), 0);
    t.close();
    ind = test::readWithDbfread(path);
    QVERIFY(ind.ok);
    QVERIFY(ind.records.isEmpty() && ind.deleted.isEmpty());
  }

  void appendFromMatchesByName()
  {
    const QString source = file(QStringLiteral("source.dbf"));
    makeNames(source, {QStringLiteral("bir"), QStringLiteral("iki"), QStringLiteral("üç")}, {2});
    const QString target = file(QStringLiteral("target.dbf"));
    QVERIFY(DbfTable::create(target, {{QStringLiteral("EK"), QLatin1Char('C'), 3, 0}, {QStringLiteral("AD"), QLatin1Char('C'), 12, 0}}));
    DbfTable t;
    QVERIFY(t.open(target));
    QCOMPARE(t.appendFrom(source), 2);
    t.close();
    const auto ind = test::readWithDbfread(target);
    QVERIFY2(ind.ok, qPrintable(ind.error));
    QCOMPARE(ind.records, (QList<QStringList>{{blanks(3), QStringLiteral("bir") + blanks(9)},
                                              {blanks(3), QStringLiteral("üç") + blanks(10)}}));
    QVERIFY(t.open(target));
    QCOMPARE(t.appendFrom(file(QStringLiteral("nothing.dbf"))), -1);
    QVERIFY(!t.errorString().isEmpty());
  }

  void locksFollowTheOpenMode_data()
  {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("secondOpens");
    const int sh = int(DbfTable::OpenMode::Shared), ex = int(DbfTable::OpenMode::Exclusive),
              ro = int(DbfTable::OpenMode::ReadOnly);
    QTest::newRow("shared+shared") << sh << sh << true;
    QTest::newRow("shared+readonly") << sh << ro << true;
    QTest::newRow("shared+exclusive") << sh << ex << false;
    QTest::newRow("exclusive+shared") << ex << sh << false;
    QTest::newRow("exclusive+readonly") << ex << ro << false;
  }
  void locksFollowTheOpenMode()
  {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, secondOpens);
    const QString path = file(QStringLiteral("locked.dbf"));
    makeNames(path, {QStringLiteral("a")});
    DbfTable a, b;
    QVERIFY(a.open(path, DbfTable::OpenMode(first)));
    QCOMPARE(b.open(path, DbfTable::OpenMode(second)), secondOpens);
    if (!secondOpens)
      QVERIFY(!b.errorString().isEmpty());
    a.close();
    b.close();
    QVERIFY(b.open(path, DbfTable::OpenMode(second)));  // the lock went with close
  }

  // A shared open that meets a save in progress (another session packing
  // the table holds it exclusively) waits a little for it to end instead of
  // telling the user at once that the file is taken.
  void sharedOpenWaitsForASave()
  {
    const QString path = file(QStringLiteral("packing.dbf"));
    makeNames(path, {QStringLiteral("a")});
    DbfTable packing;
    QVERIFY(packing.open(path, DbfTable::OpenMode::Exclusive));
    std::thread ending([&packing] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      packing.close();
    });
    DbfTable t;
    const bool opened = t.open(path, DbfTable::OpenMode::Shared);
    ending.join();
    QVERIFY2(opened, qPrintable(t.errorString()));
    QCOMPARE(liveNames(t), QStringList{QStringLiteral("a")});
  }

  // The save a shared open waits for may replace the file (a pack renames a
  // new one over it): the open ends on the file the path names then, not
  // on the old one it opened first, whose contents are stale and where its
  // writes would be lost with it.
  void sharedOpenWaitingForAPackEndsOnTheNewFile()
  {
    const QString path = file(QStringLiteral("repacked.dbf"));
    makeNames(path, {QStringLiteral("a"), QStringLiteral("b")}, {1});
    DbfTable packing;
    QVERIFY(packing.open(path, DbfTable::OpenMode::Exclusive));
    DbfTable t;
    bool opened = false;
    std::thread opening([&] { opened = t.open(path, DbfTable::OpenMode::Shared); });
    // The open has the old file by now, and waits for its lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QVERIFY2(packing.pack(), qPrintable(packing.errorString()));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    packing.close();
    opening.join();
    QVERIFY2(opened, qPrintable(t.errorString()));
    QCOMPARE(t.recordCount(), 1);
    QVERIFY(t.goTop());
    QVERIFY(t.fieldPut(0, QStringLiteral("c")));
    QVERIFY(t.commit());
    DbfTable again;
    QVERIFY(again.open(path, DbfTable::OpenMode::ReadOnly));
    QCOMPARE(liveNames(again), QStringList{QStringLiteral("c")});
  }

  // The save of a file not there yet takes turns through its folder's lock,
  // which anyone who may read the folder can take and keep: the save waits
  // for it only so long, and is then refused with its reason, writing
  // nothing, instead of stalling the program for as long as the other likes.
  void folderLockIsWaitedForOnlySoLong_data()
  {
    QTest::addColumn<bool>("letGo");
    QTest::newRow("held past the wait") << false;
    QTest::newRow("let go in time") << true;
  }
  void folderLockIsWaitedForOnlySoLong()
  {
    QFETCH(bool, letGo);
    const QString folder = file(QStringLiteral("held-%1").arg(letGo));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/YENI.DBF");
    int ready[2];
    QVERIFY(::pipe(ready) == 0);
    const pid_t holderPid = ::fork();
    if (holderPid == 0) {
      const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
        ::_exit(1);
      (void)!::write(ready[1], "h", 1);
      ::usleep(letGo ? 300 * 1000 : 60 * 1000 * 1000);
      ::_exit(0);
    }
    test::TestChild holder(holderPid);
    QVERIFY(holder.pid() > 0);
    ::close(ready[1]);
    char held = 0;
    const bool holding = holder.read(ready[0], &held, 1);
    ::close(ready[0]);
    SaveLock::setFolderWaitMs(letGo ? FolderLockWaitMs : 300);
    QString why;
    const auto write = [&](const SaveLock &held) {
      return DbfTable::writeTable(path, {{QStringLiteral("AD"), QLatin1Char('C'), 10, 0}}, {}, &why, &held);
    };
    const bool saved = holding && DbfTable::withSaveLock(path, write, &why);
    SaveLock::setFolderWaitMs(FolderLockWaitMs);
    if (!letGo)
      ::kill(holder.pid(), SIGKILL);
    holder.wait();
    QVERIFY(holding);
    QCOMPARE(saved, letGo);
    QCOMPARE(QFileInfo::exists(path), letGo);
    if (!letGo)
      QCOMPARE(why, QStringLiteral("Dosya başka bir kullanıcı tarafından kullanılıyor."));
  }

  // A table written in place (its folder takes no new files from the saver)
  // is never read half old, half new: an open waits for the write to end.
  // The saves run as nobody in a child, the opens sample them here.
  void inPlaceWriteIsNeverReadHalfDone()
  {
    if (!vz::test::isRoot())
      QSKIP("the saves run as nobody, which needs root to switch to");
    QTemporaryDir base;
    QVERIFY(vz::test::setMode(base.path(), 0755));
    const QString data = base.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkdir(data));
    // About a megabyte, all of one letter, for each of two contents.
    QByteArray contents[2];
    for (int i = 0; i < 2; ++i) {
      const QString made = base.filePath(QStringLiteral("made%1.dbf").arg(i));
      QList<DbfRecord> records(4000, DbfRecord{false, {QString(250, QLatin1Char(i ? 'b' : 'a'))}});
      QVERIFY(DbfTable::writeTable(made, {{QStringLiteral("AD"), QLatin1Char('C'), 250, 0}}, records));
      contents[i] = readBytes(made);
    }
    const QString path = data + QStringLiteral("/T.DBF");
    writeBytes(path, contents[0]);
    QVERIFY(vz::test::setMode(path, 0666));
    QVERIFY(vz::test::setMode(data, 0555));
    const pid_t saverPid = ::fork();
    if (saverPid == 0) {
      if (!vz::test::becomeNobody())
        ::_exit(101);
      int failed = 0;
      for (int i = 1; i <= 200; ++i)
        failed += !writeFileAtomically(path, contents[i % 2]);
      ::_exit(std::min(failed, 100));
    }
    test::TestChild saver(saverPid);
    QVERIFY(saver.pid() > 0);
    int opens = 0, refused = 0, halfDone = 0;
    while (saver.running()) {
      DbfTable t;
      if (!t.open(path, DbfTable::OpenMode::ReadOnly)) {
        ++refused;
        continue;
      }
      ++opens;
      const QByteArray records = t.image().records;
      halfDone += records.contains('a') && records.contains('b');
    }
    QVERIFY(vz::test::setMode(data, 0755));
    const test::ChildEnd end = saver.wait();
    QVERIFY(end.exited());
    if (end.exitCode() == 101)
      QSKIP(qPrintable(vz::test::whyNotNobody()));
    QCOMPARE(end.exitCode(), 0);
    QVERIFY(opens > 0);
    QCOMPARE(refused, 0);
    QCOMPARE(halfDone, 0);
  }

  // A save holds the save lock of the file its path names from its read of
  // the file to its rename: on the table's own handle, or on the new file
  // when another session's save replaced the one this session opened. Any
  // other handle of the file finds it taken, as another session's save
  // would. It is let go however the save ends, so that no later save, this
  // session's or another's, waits for it.
  void saveLockSpansTheSave_data()
  {
    QTest::addColumn<bool>("replacedMeanwhile");
    QTest::addColumn<int>("end");
    const char *ends[] = {"saved", "edit refused", "saved elsewhere"};
    for (bool replaced : {false, true})
      for (int end = 0; end < 3; ++end)
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(replaced ? "replaced meanwhile" : "as opened", ends[end])))
            << replaced << end;
  }
  void saveLockSpansTheSave()
  {
    QFETCH(bool, replacedMeanwhile);
    QFETCH(int, end);
    const QString path = file(QStringLiteral("savelock.dbf"));
    makeNames(path, {QStringLiteral("a"), QStringLiteral("b")});
    const DbfTable::ImageEdit unchanged = [](DbfTable::Image &, QString *) { return true; };
    DbfTable a;
    QVERIFY(a.open(path));
    if (replacedMeanwhile) {
      DbfTable b;
      QVERIFY(b.open(path));
      QVERIFY2(b.rewriteImageFromDisk(unchanged), qPrintable(b.errorString()));
    }
    // The lock another handle of the file the path names finds there.
    auto lockFound = [&path] {
      const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
      struct flock fl = {};
      fl.l_type = F_WRLCK;
      fl.l_whence = SEEK_SET;
      fl.l_start = off_t(1) << 40;
      fl.l_len = 1;
      const bool asked = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &fl) == 0;
      if (fd >= 0)
        ::close(fd);
      return asked ? int(fl.l_type) : -1;
    };
    int during = -1;
    const bool saved = a.rewriteImageFromDisk(
        [&](DbfTable::Image &image, QString *error) {
          during = lockFound();
          if (end == 1)
            *error = QStringLiteral("refused");
          return end != 1 && image.put(0, 0, u"c", error);
        },
        end == 2 ? file(QStringLiteral("savelock-copy.dbf")) : QString());
    QCOMPARE(saved, end != 1);
    QCOMPARE(during, F_WRLCK);
    QCOMPARE(lockFound(), F_UNLCK);
    QVERIFY2(a.rewriteImageFromDisk(unchanged), qPrintable(a.errorString()));
    QCOMPARE(lockFound(), F_UNLCK);
    QCOMPARE(liveNames(a), (QStringList{end == 0 ? QStringLiteral("c") : QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(a.fileName(), path);
  }

  // Tables read one after another each get the fields their own header
  // gives, when one differs from the one read before by a name, a type or
  // a width, and when it is the same again.
  // A table opened by a symbolic link is saved into the file the link
  // names, which keeps its permissions; the link stays a link, and the
  // reopened table saves again the same way.
  void saveThroughALink_data()
  {
    QTest::addColumn<bool>("absolute");
    QTest::newRow("relative link") << false;
    QTest::newRow("absolute link") << true;
  }
  void saveThroughALink()
  {
    QFETCH(bool, absolute);
    const QString real = file(QStringLiteral("linked-%1.dbf").arg(absolute));
    const QString link = file(QStringLiteral("link-%1.dbf").arg(absolute));
    makeNames(real, {QStringLiteral("a"), QStringLiteral("b")});
    QVERIFY(::chmod(QFile::encodeName(real).constData(), 0640) == 0);
    QVERIFY(QFile::link(absolute ? real : QFileInfo(real).fileName(), link));
    DbfTable t;
    QVERIFY(t.open(link));
    for (const QString &name : {QStringLiteral("c"), QStringLiteral("d")}) {
      QVERIFY2(t.rewriteImageFromDisk([&](DbfTable::Image &image, QString *error) {
                 return image.put(0, 0, name, error);
               }),
               qPrintable(t.errorString()));
      QVERIFY(QFileInfo(link).isSymLink());
      QCOMPARE(QFile(real).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                            | QFile::ReadOther | QFile::WriteOther),
               QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
      DbfTable other;
      QVERIFY(other.open(real, DbfTable::OpenMode::ReadOnly));
      QCOMPARE(liveNames(other), (QStringList{name, QStringLiteral("b")}));
    }
  }

  void eachTableGetsItsOwnFields()
  {
    const QList<DbfField> base = mixedFields();
    QList<DbfField> renamed = base, retyped = base, wider = base;
    renamed[0].name = QStringLiteral("ADI");
    retyped[1] = {QStringLiteral("FIYAT"), QLatin1Char('C'), 11, 0};
    wider[4].length = 1019;
    const QList<QList<DbfField>> layouts = {base, renamed, retyped, wider, base, wider};
    for (int i = 0; i < layouts.size(); ++i) {
      const QString path = file(QStringLiteral("layout%1.dbf").arg(i));
      QVERIFY(DbfTable::writeTable(path, layouts.at(i), {{false, {QStringLiteral("x")}}}));
      DbfTable t;
      QVERIFY2(t.open(path), qPrintable(t.errorString()));
      QCOMPARE(t.fieldCount(), layouts.at(i).size());
      for (int f = 0; f < layouts.at(i).size(); ++f) {
        QCOMPARE(t.fields().at(f).name, layouts.at(i).at(f).name);
        QCOMPARE(t.fields().at(f).type, layouts.at(i).at(f).type);
        QCOMPARE(t.fields().at(f).length, layouts.at(i).at(f).length);
      }
      QCOMPARE(t.image().recordLength, 1 + 15 + 11 + 8 + 1 + layouts.at(i).at(4).length);
      QCOMPARE(t.fieldGet(0).trimmed(), QStringLiteral("x"));
    }
  }

  void seekOnIndex_data()
  {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("soft");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("landsOn");  // empty: EOF
    QTest::newRow("exact") << "ARPA" << false << true << "ARPA";
    QTest::newRow("prefix") << "MIS" << false << true << "MISIR DANE";
    QTest::newRow("first of equal prefixes") << "M" << false << true << "MISIR DANE";
    QTest::newRow("missing") << "BUGDAY" << false << false << "";
    QTest::newRow("missing soft") << "BUGDAY" << true << false << "KEPEK";
    QTest::newRow("past the end soft") << "ZZZ" << true << false << "";
    QTest::newRow("deleted is not found") << "SAMAN" << false << false << "";
  }
  void seekOnIndex()
  {
    QFETCH(QString, key);
    QFETCH(bool, soft);
    QFETCH(bool, found);
    QFETCH(QString, landsOn);
    const QString path = file(QStringLiteral("index.dbf"));
    makeNames(path, {QStringLiteral("MISIR SLAJ"), QStringLiteral("ARPA"), QStringLiteral("SAMAN"), QStringLiteral("KEPEK"),
                     QStringLiteral("MISIR DANE")}, {3});
    DbfTable t;
    QVERIFY(t.open(path, DbfTable::OpenMode::ReadOnly));
    QVERIFY(t.setIndex(QStringLiteral("ad")));
    QCOMPARE(liveNames(t), (QStringList{QStringLiteral("ARPA"), QStringLiteral("KEPEK"), QStringLiteral("MISIR DANE"),
                                        QStringLiteral("MISIR SLAJ")}));
    QCOMPARE(t.seek(key, soft), found);
    QCOMPARE(t.found(), found);
    QCOMPARE(t.eof(), landsOn.isEmpty());
    QCOMPARE(t.currentKey().trimmed(), landsOn);
  }

  void noticesReachListeners()
  {
    const QString path = file(QStringLiteral("notice.dbf"));
    makeNames(path, {QStringLiteral("a")});
    DbfTable t;
    QVERIFY(t.open(path));
    QList<int> got;
    const int id = t.addListener([&got](int n) { got.append(n); });
    t.fieldPut(0, QStringLiteral("b"));
    t.append();
    t.deleteRecord();
    QCOMPARE(got, (QList<int>{NoticeFieldChange, NoticeIntentToMove, NoticeAppend, NoticeDelete}));
    t.removeListener(id);
    t.goTop();
    QCOMPARE(got.size(), 4);
  }

  void refusedWritesChangeNothing()
  {
    const QString path = file(QStringLiteral("refuse.dbf"));
    makeNames(path, {QStringLiteral("a")});
    const QByteArray before = readBytes(path);
    DbfTable t;
    QVERIFY(t.open(path));
    QVERIFY(!t.fieldPut(0, QStringLiteral("Ж")));  // not in code page 1254
    QVERIFY2(t.errorString().contains(QStringLiteral("\"Ж\"")), qPrintable(t.errorString()));
    QVERIFY(!t.numberPut(1, 123456.0));  // 4 wide
    QVERIFY(!t.fieldPut(QStringLiteral("YOK"), QStringLiteral("x")));
    t.goBottom();
    t.skip();
    QVERIFY(t.eof());
    QVERIFY(!t.fieldPut(0, QStringLiteral("x")));
    t.close();
    QCOMPARE(readBytes(path), before);

    QVERIFY(t.open(path, DbfTable::OpenMode::ReadOnly));
    QVERIFY(!t.fieldPut(0, QStringLiteral("x")));
    QVERIFY(!t.append());

    // So do the stored records a save edits: not even the part of the text
    // before the refused character is stored.
    DbfTable::Image image = t.image();
    const QByteArray stored = image.records;
    QString why;
    QVERIFY(!image.put(0, 0, QStringLiteral("abcЖ"), &why));
    // The message names the text, not the field ("AD") it was meant for.
    QVERIFY2(why.contains(QStringLiteral("\"abcЖ\"")) && !why.contains(QStringLiteral("AD")), qPrintable(why));
    QCOMPARE(image.records, stored);
  }

  void clipperTableFromElsewhereOpens()
  {
    // A table as the old program left it: one Clipper-long field, a record
    // deleted, no language byte, an old date, a field name we would not create.
    QByteArray h(32 + 32 + 1, '\0');
    h[0] = 0x03;
    h[1] = char(101);
    h[2] = 5;
    h[3] = 17;
    h[4] = 2;
    h[8] = char((32 + 32 + 1) & 0xFF);
    h[10] = char((1 + 300) & 0xFF);
    h[11] = char((1 + 300) >> 8);
    memcpy(h.data() + 32, "_YMBMAT", 7);
    h[32 + 11] = 'C';
    h[32 + 16] = char(300 & 0xFF);
    h[32 + 17] = char(300 >> 8);
    h[64] = 0x0D;
    QByteArray r1 = " " + vz::cp1254::encode(QStringLiteral("    12.0000,")) + QByteArray(300 - 12, ' ');
    QByteArray r2 = "*" + QByteArray(300, 'x');
    const QString path = file(QStringLiteral("OLD.RVD"));
    writeBytes(path, h + r1 + r2 + "\x1A");
    DbfTable t;
    QVERIFY2(t.open(path), qPrintable(t.errorString()));
    QCOMPARE(t.fields().at(0).length, 300);
    QCOMPARE(t.lastUpdate(), QDate(2001, 5, 17));
    QCOMPARE(t.liveRecordCount(), 1);
    QCOMPARE(t.fieldGet(0).left(12), QStringLiteral("    12.0000,"));
    t.close();

    // Packing rewrites it whole, names and Clipper length kept.
    QVERIFY(t.open(path, DbfTable::OpenMode::Exclusive));
    QVERIFY2(t.pack(), qPrintable(t.errorString()));
    t.close();
    const auto ind = test::readWithDbfread(path);
    QVERIFY2(ind.ok, qPrintable(ind.error));
    QCOMPARE(ind.fieldNames, QStringList{QStringLiteral("_YMBMAT")});
    QCOMPARE(ind.fieldSpecs.at(0).at(2).toInt(), 300);
    QCOMPARE(ind.records.size(), 1);
    QVERIFY(ind.deleted.isEmpty());
    QCOMPARE(ind.records.at(0).at(0), QStringLiteral("    12.0000,") + blanks(300 - 12));
  }

  // A width our writer would not reproduce is refused at open, so the table
  // is never rewritten into something unreadable.
  void unwritableWidthsAreRefused_data()
  {
    QTest::addColumn<char>("type");
    QTest::addColumn<int>("width");
    QTest::newRow("logical 2") << 'L' << 2;
    QTest::newRow("date 10") << 'D' << 10;
  }

  void unwritableWidthsAreRefused()
  {
    QFETCH(char, type);
    QFETCH(int, width);
    const QString path = file(QStringLiteral("wide.dbf"));
    QVERIFY(DbfTable::writeTable(path, {{QStringLiteral("AD"), QLatin1Char('C'), 5, 0},
                                        {QStringLiteral("X"), QLatin1Char(type), type == 'L' ? 1 : 8, 0}},
                                 {}));
    QByteArray b = readBytes(path);
    // Second descriptor's width, and the record length to match.
    b[32 + 32 + 16] = char(width);
    b[10] = char(1 + 5 + width);
    writeBytes(path, b);
    DbfTable t;
    QVERIFY(!t.open(path));
    QVERIFY2(t.errorString().contains(QLatin1String("\"X\"")), qPrintable(t.errorString()));
    QCOMPARE(readBytes(path), b);
  }

  // Whether a file is a table is told by its first bytes, whoever wrote it
  // and whether we could open it: a writer of other files keeps off them.
  void tableHeaderIsRecognised_data()
  {
    QTest::addColumn<QByteArray>("content");  // empty: the table we write
    QTest::addColumn<int>("version");         // put in the first byte; 0: as it is
    QTest::addColumn<int>("keep");            // bytes kept from the start; -1: all
    QTest::addColumn<bool>("table");
    QTest::newRow("our table") << QByteArray() << 0 << -1 << true;
    QTest::newRow("cut short after its header") << QByteArray() << 0 << 32 + 2 * 32 + 1 << true;
    QTest::newRow("FoxPro") << QByteArray() << 0x30 << -1 << true;
    QTest::newRow("dBASE IV with memo") << QByteArray() << 0x8B << -1 << true;
    QTest::newRow("no version of dBASE") << QByteArray() << 0x01 << -1 << false;
    QTest::newRow("no end mark after the fields") << QByteArray() << 0 << 32 + 2 * 32 << false;
    QTest::newRow("fixed header only") << QByteArray() << 0 << 32 << false;
    QTest::newRow("an empty file") << QByteArray() << 0 << 0 << false;
    QTest::newRow("a report") << QByteArray("KM Referans Matris\r\n  Arpa     88.0000\r\n") << 0 << -1 << false;
    // '0' is FoxPro's version byte; a text has no month or day bytes.
    QTest::newRow("a text starting with 0") << QByteArray(200, '0') << 0 << -1 << false;
  }

  void tableHeaderIsRecognised()
  {
    QFETCH(QByteArray, content);
    QFETCH(int, version);
    QFETCH(int, keep);
    QFETCH(bool, table);
    const QString path = file(QStringLiteral("ANY.TXT"));
    makeNames(path, {QStringLiteral("a"), QStringLiteral("b")});
    QByteArray b = content.isEmpty() ? readBytes(path) : content;
    if (version)
      b[0] = char(version);
    if (keep >= 0)
      b = b.left(keep);
    writeBytes(path, b);
    QCOMPARE(DbfTable::hasTableHeader(path), table);
  }

  void tableHeaderOfNoFile()
  {
    QVERIFY(!DbfTable::hasTableHeader(file(QStringLiteral("missing.dbf"))));
    QVERIFY(QDir().mkpath(file(QStringLiteral("folder.dbf"))));
    QVERIFY(!DbfTable::hasTableHeader(file(QStringLiteral("folder.dbf"))));
  }
};

QTEST_GUILESS_MAIN(TestDbfTable)
#include "tst_dbftable.moc"
