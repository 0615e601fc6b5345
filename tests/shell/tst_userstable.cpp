/*
 * Checks the user table that log-on reads: a dBASE table of upper-case names and password hashes
 * in the program folder. The cases work through UsersTable, which creates, converts, checks and
 * edits the table, and through LogOnRule, which counts log-on presses. initTestCase builds and
 * converts a two-user table once into m_prepared so its hashing is done once, and twoUsers copies
 * it into the fresh folder init() makes for each case. Cases compare the file's raw bytes to show
 * plain passwords never reach the disk and refused work leaves it unchanged. They count
 * PasswordHash computations to show what a call costs, and some run work in child processes, as
 * another user or as concurrent writers.
 */
#include "usersfixture.h"
#include "../platform/faulttesting.h"
#include "platform/dbftable.h"
#include "platform/fileerror.h"
#include "platform/savefile.h"
#include "shell/logonrule.h"
#include "shell/passwordhash.h"
#include "shell/userstable.h"

#include <QFileInfo>
#include <QProcess>
#include <QtTest>

using namespace vz;
using namespace vz::test;

class TstUsersTable : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> m_dir;
  QTemporaryDir m_prepared;  // the two-user table, hashed once for every case
  QString dir() const { return m_dir->path(); }
  // The upper-case name the table gets when it is made; an existing table of another case is still
  // found.
  QString table() const { return dir() + QStringLiteral("/KULLANICIID.DBF"); }

  // DAXU / MV83 (the default user) and AHMET / GIZLI1, both hashed.
  void twoUsers()
  {
    // Each case changes its own copy, so the prepared one stays as built.
    QVERIFY(QFile::copy(m_prepared.path() + QStringLiteral("/KULLANICIID.DBF"), table()));
  }

private slots:
  void initTestCase()
  {
    // Written with plain passwords, then ensure() converts them, so the copy holds hashes.
    QVERIFY(writeLegacyTable(m_prepared.path() + QStringLiteral("/KULLANICIID.DBF"),
                             {{QStringLiteral("DAXU"), QStringLiteral("MV83")},
                              {QStringLiteral("AHMET"), QStringLiteral("GIZLI1")}}));
    QVERIFY(UsersTable(m_prepared.path()).ensure() == UsersTable::State::Ready);
  }

  void init()
  {
    // Replacing the pointer removes the previous case's folder with everything in it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
  }

  void firstStartCreatesTableWithDefaultUser()
  {
    QString error;
    // The first start comes before any window: it carries the default
    // user's hash instead of making one.
    const int hashed = PasswordHash::computations();
    QVERIFY2(UsersTable(dir()).ensure(&error) == UsersTable::State::Ready, qPrintable(error));
    QCOMPARE(PasswordHash::computations(), hashed);
    QList<DbfField> fields;
    const auto users = storedUsers(table(), &fields);
    // Two character fields: the name 20 wide, the password 128.
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields.at(0).name, QStringLiteral("KULL_ID"));
    QCOMPARE(fields.at(0).length, 20);
    QCOMPARE(fields.at(1).name, QStringLiteral("PASSWORD"));
    QCOMPARE(fields.at(1).length, 128);
    QCOMPARE(users.size(), 1);
    // Names are stored upper-case and padded with blanks to the field's 20 characters.
    QCOMPARE(users.at(0).first, QStringLiteral("DAXU").leftJustified(20));
    QVERIFY(users.at(0).second.startsWith(QStringLiteral("$argon2id$")));
    // The raw bytes hold no trace of the plain password.
    QVERIFY(!fileBytes(table()).contains("MV83"));
    QVERIFY(!QFileInfo::exists(dir() + QStringLiteral("/KULLIDX.NTX")));
    QVERIFY(UsersTable(dir()).checkLogOn(QStringLiteral("DAXU"), QStringLiteral("MV83")).ok);

    // A second start leaves the table as it is.
    const QByteArray before = fileBytes(table());
    QVERIFY(UsersTable(dir()).ensure() == UsersTable::State::Ready);
    QCOMPARE(fileBytes(table()), before);
  }

  void logOn_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("found");
    // found tells whether the name is in the table, whatever the password; ok needs both to match.
    QTest::newRow("right") << "DAXU" << "MV83" << true << true;
    // Names and passwords match in any case, and blanks around either are dropped, but a blank
    // inside a password is kept.
    QTest::newRow("lower case") << "daxu" << "mv83" << true << true;
    QTest::newRow("blanks around") << "  DAXU " << " MV83  " << true << true;
    QTest::newRow("wrong password") << "DAXU" << "MV84" << false << true;
    QTest::newRow("password cut short") << "DAXU" << "MV8" << false << true;
    QTest::newRow("blank inside") << "DAXU" << "MV 83" << false << true;
    QTest::newRow("empty password") << "DAXU" << "" << false << true;
    // A name must match whole, so a beginning or a longer name is not found.
    QTest::newRow("beginning of a name") << "DAX" << "MV83" << false << false;
    QTest::newRow("longer name") << "DAXUS" << "MV83" << false << false;
    QTest::newRow("empty name") << "" << "MV83" << false << false;
    QTest::newRow("other user's password") << "DAXU" << "GIZLI1" << false << true;
    QTest::newRow("second user") << "Ahmet" << "gizli1" << true << true;
  }

  void logOn()
  {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, ok);
    QFETCH(bool, found);
    twoUsers();
    const UsersTable::LogOnCheck check = UsersTable(dir()).checkLogOn(name, password);
    QCOMPARE(check.ok, ok);
    QCOMPARE(check.found, found);
    QVERIFY(check.error.isEmpty());
    if (found)
      QCOMPARE(check.userId, name.trimmed().toUpper().leftJustified(20));
  }

  void legacyTableConvertedAtStart()
  {
    // Found whatever the case of its name; a stale index beside it goes.
    const QString lower = dir() + QStringLiteral("/kullaniciid.dbf");
    // The third user is written with the extra flag set; after conversion it is not found, though
    // its password is hashed like the others.
    QVERIFY(writeLegacyTable(lower, {{QStringLiteral("DAXU"), QStringLiteral("MV83")},
                                     {QStringLiteral("AHMET"), QStringLiteral(" GIZLI PAROLA1")},
                                     {QStringLiteral("ESKI"), QStringLiteral("SILINMIS9"), true}}));
    QFile index(dir() + QStringLiteral("/Kullidx.ntx"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("stale");
    index.close();

    // path() gives the lower-case file that is there, not the upper-case name.
    QCOMPARE(UsersTable(dir()).path(), lower);
    QString error;
    QVERIFY2(UsersTable(dir()).ensure(&error) == UsersTable::State::Ready, qPrintable(error));
    // No second table of the upper-case name is made beside it.
    QVERIFY(!QFileInfo::exists(table()) || QFileInfo(table()) == QFileInfo(lower));
    QVERIFY(!index.exists());
    const QByteArray bytes = fileBytes(lower);
    for (const char *plain : {"MV83", "GIZLI PAROLA1", "SILINMIS9"})
      QVERIFY2(!bytes.contains(plain), plain);
    QList<DbfField> fields;
    const auto users = storedUsers(lower, &fields);
    QCOMPARE(fields.at(1).length, 128);
    // All three records are kept and each holds a hash.
    QCOMPARE(users.size(), 3);
    for (const auto &u : users)
      QVERIFY(PasswordHash::isHash(u.second));

    const UsersTable users2(dir());
    QVERIFY(users2.checkLogOn(QStringLiteral("AHMET"), QStringLiteral("GIZLI PAROLA1")).ok);
    QVERIFY(users2.checkLogOn(QStringLiteral("DAXU"), QStringLiteral("MV83")).ok);
    QVERIFY(!users2.checkLogOn(QStringLiteral("ESKI"), QStringLiteral("SILINMIS9")).found);
  }

  void tableThatCannotBeReadLetsNobodyIn_data()
  {
    // An empty value makes the case point at a folder that does not exist.
    QTest::addColumn<QByteArray>("content");  // empty: the program directory is missing
    QTest::newRow("not a table") << QByteArray("this is not a dBASE table at all, just text.....");
    QTest::newRow("no folder") << QByteArray();
  }

  void tableThatCannotBeReadLetsNobodyIn()
  {
    QFETCH(QByteArray, content);
    QString programDir = dir();
    if (content.isEmpty()) {
      programDir += QStringLiteral("/missing");
    } else {
      QFile f(table());
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(content);
    }
    const UsersTable users(programDir);
    QString error;
    // Unusable, with a message naming the user table.
    QCOMPARE(users.ensure(&error), UsersTable::State::Unusable);
    QVERIFY(error.startsWith(QStringLiteral("Kullanıcı tablosu")));
    // Log-on fails with an error and not just a wrong password.
    const UsersTable::LogOnCheck check = users.checkLogOn(QStringLiteral("DAXU"), QStringLiteral("MV83"));
    QVERIFY(!check.ok);
    QVERIFY(!check.error.isEmpty());

    // The log-on rule passes that error on as its message and lets the user try again.
    LogOnRule rule(programDir);
    const LogOnRule::Press press = rule.press(QStringLiteral("DAXU"), QStringLiteral("MV83"));
    QCOMPARE(press.outcome, LogOnRule::Outcome::TryAgain);
    QCOMPARE(press.message, check.error);
    QVERIFY(!rule.LOGONOK());
  }

  // A table whose write in place was cut (the mark in its header) and that
  // no record of ours puts back is not taken as it is, which would come
  // before anyone logged on; what is said names the ways back that are
  // true: the copy of its old content where one was kept for that very
  // table (never one kept for another program folder's table of the same
  // name), and a new table made as said.
  void markedTableSaysTheWaysBack_data()
  {
    QTest::addColumn<QString>("copy");
    QTest::newRow("no copy of its old content") << QStringLiteral("none");
    QTest::newRow("a copy of its old content kept") << QStringLiteral("its own");
    QTest::newRow("a copy kept for another program folder's table") << QStringLiteral("another's");
  }

  void markedTableSaysTheWaysBack()
  {
    QFETCH(QString, copy);
    // The saver of a write in place: nobody as root, whom a folder of mode
    // 0755 holds off, else the user, whom his own folder of mode 0555 does.
    const auto asSaver = [](const std::function<bool(QString *)> &work) {
      return inChild([&work](QString *text, bool *skip) {
        if (isRoot() && !becomeNobody()) {
          *skip = true;
          return false;
        }
        return work(text);
      });
    };
    const QTemporaryDir other;
    QVERIFY(other.isValid());
    // For the third row the cut write happens in another folder's table of the same name.
    const QString cutDir = copy == QLatin1String("another's") ? other.path() : dir();
    const QString cutTable = cutDir + QStringLiteral("/KULLANICIID.DBF");
    // The mark another program's write in place cut short leaves.
    const auto markTable = [this] {
      QByteArray bytes = fileBytes(table());
      // Writes the table back with this header byte set to 1.
      bytes[14] = 1;
      QFile f(table());
      return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    twoUsers();
    // The copy fails when both paths are the same file, which is then already in place.
    QVERIFY(QFile::copy(table(), cutTable) || cutTable == table());
    if (copy == QLatin1String("none")) {
      QVERIFY(markTable());
    } else {
      // A write in place of the table cut once it has changed it, then
      // another program's change: the next start keeps its old content.
      QVERIFY(setMode(cutTable, 0666) && setMode(cutDir, isRoot() ? 0755 : 0555));
      const QByteArray old = fileBytes(cutTable);
      QByteArray fresh = old;
      // AHMET becomes MEHME, five letters for five, so the file keeps its size.
      fresh.replace(old.indexOf("AHMET"), 5, "MEHME");
      // Kills the save at steps from 4 on until the file's bytes first differ from the old ones,
      // stopping before step 20.
      for (int step = 4; fileBytes(cutTable) == old && step < 20; ++step) {
        const ChildAnswer cut = asSaver([&](QString *why) {
          killSaveAtStep(step);
          SaveOptions options;
          options.table = true;
          return writeFileAtomically(cutTable, fresh, why, options);
        });
        if (cut.skipped)
          QSKIP(qPrintable(whyNotNobody()));
        // Each killed save must not report that it finished.
        QVERIFY(!cut.finished);
      }
      // The file left behind carries the half-written mark.
      QVERIFY(DbfTable::halfWritten(fileBytes(cutTable)));
      // Write access to the folder comes back so the recovery can keep the copy beside the table.
      QVERIFY(setMode(cutDir, 0755));
      {
        // Two blanks appended stand for another program's change after the cut.
        QFile f(cutTable);
        QVERIFY(f.open(QIODevice::Append));
        QCOMPARE(f.write("  "), 2);
      }
      // The start's recovery runs in a child and must give exactly one notice of kept content.
      const ChildAnswer start = asSaver([](QString *text) {
        QStringList told;
        setKeptContentNotice([&told](const QString &notice) { told.append(notice); });
        recoverUnfinishedWrites();
        *text = told.join(QLatin1Char('\n'));
        return told.size() == 1;
      });
      QVERIFY2(start.finished && start.ok, qPrintable(start.text));
      // The recovery was in the other folder, so this folder's table gets the mark by hand.
      if (copy == QLatin1String("another's"))
        QVERIFY(markTable());
      QVERIFY(setMode(table(), 0666));
    }
    // Kept to prove that a start in doubt writes nothing.
    const QByteArray marked = fileBytes(table());
    QVERIFY(setMode(dir(), 0755));
    // ensure() and checkLogOn() must both refuse; their two messages are joined with '|' for the
    // checks below.
    const ChildAnswer r = asSaver([this](QString *text) {
      QString message;
      const bool refused = UsersTable(dir()).ensure(&message) == UsersTable::State::Unusable;
      const UsersTable::LogOnCheck check = UsersTable(dir()).checkLogOn(QStringLiteral("DAXU"), QStringLiteral("MV83"));
      *text = message + QLatin1Char('|') + check.error;
      return refused && !check.ok;
    });
    if (r.skipped)
      QSKIP(qPrintable(whyNotNobody()));
    QVERIFY2(r.finished && r.ok, qPrintable(r.text));
    QString kept;
    for (const QString &said : r.text.split(QLatin1Char('|'))) {
      // Each message names the table with native separators, the cut write and the removal of the
      // table, and never offers to write it back.
      QVERIFY2(said.contains(QDir::toNativeSeparators(table())) && said.contains(QStringLiteral("yarım yazma"))
                   && said.contains(QStringLiteral("silinirse")) && !said.contains(QStringLiteral("geri yazar")),
               qPrintable(said));
      // A new table lets in a user everyone knows, until his password is changed.
      QVERIFY2(said.contains(QStringLiteral("hemen DAXU olarak giriş yapıp parolasını \"Ad ve Parola Değiştir\"")),
               qPrintable(said));
      // A kept copy is named only when it was kept for this very table.
      QCOMPARE(said.contains(QStringLiteral(".eski")), copy == QLatin1String("its own"));
      if (copy == QLatin1String("its own")) {
        // Takes the copy's path out of the message to prove the step it names works.
        static const QRegularExpression named(QStringLiteral("(/\\S+\\.eski)"));
        kept = named.match(said).captured(1);
      }
    }
    QCOMPARE(fileBytes(table()), marked);  // nothing written on a doubt

    // What it says holds: the table removed, the next start makes a new one
    // with the default user alone; the copy put in its place lets both in.
    QVERIFY(QFile::remove(table()));
    QString message;
    if (copy == QLatin1String("its own")) {
      QVERIFY(!kept.isEmpty());
      QVERIFY(QFile::copy(kept, table()));
      QCOMPARE(UsersTable(dir()).ensure(&message), UsersTable::State::Ready);
      QVERIFY(UsersTable(dir()).checkLogOn(QStringLiteral("AHMET"), QStringLiteral("GIZLI1")).ok);
    } else {
      // With no copy, removing the table leads to a new one holding the default user alone.
      QCOMPARE(UsersTable(dir()).ensure(&message), UsersTable::State::Ready);
      QVERIFY(UsersTable(dir()).checkLogOn(QStringLiteral("DAXU"), QStringLiteral("MV83")).ok);
      QVERIFY(!UsersTable(dir()).checkLogOn(QStringLiteral("AHMET"), QStringLiteral("GIZLI1")).found);
    }
  }

  void threePressRule()
  {
    twoUsers();
    LogOnRule rule(dir());
    // Wrong password: try again, with a message.
    LogOnRule::Press p = rule.press(QStringLiteral("DAXU"), QStringLiteral("YANLIS"));
    QCOMPARE(p.outcome, LogOnRule::Outcome::TryAgain);
    QCOMPARE(p.message, QStringLiteral("Geçersiz giriş teşebbüsü!"));
    // The rule keeps the padded id of a name it found even when the password was wrong.
    QCOMPARE(rule.LOGONID(), QStringLiteral("DAXU").leftJustified(20));  // found, wrong password
    QVERIFY(!rule.LOGONOK());
    // An empty name counts as a press but gives no message.
    p = rule.press(QString(), QStringLiteral("MV83"));  // an empty name: no message, still counts
    QCOMPARE(p.outcome, LogOnRule::Outcome::TryAgain);
    QVERIFY(p.message.isEmpty());
    // The third failed press refuses for good, without a message.
    p = rule.press(QStringLiteral("AHMET"), QStringLiteral("YANLIS"));
    QCOMPARE(p.outcome, LogOnRule::Outcome::Refused);
    QVERIFY(p.message.isEmpty());
    QVERIFY(!rule.LOGONOK());

    // A new rule starts counting from zero, so one bad press still leaves room to succeed.
    LogOnRule second(dir());
    QCOMPARE(second.press(QStringLiteral("x"), QStringLiteral("y")).outcome, LogOnRule::Outcome::TryAgain);
    QCOMPARE(second.press(QStringLiteral("ahmet"), QStringLiteral("gizli1")).outcome, LogOnRule::Outcome::Granted);
    QVERIFY(second.LOGONOK());
    QCOMPARE(second.LOGONID(), QStringLiteral("AHMET").leftJustified(20));
    // cancel() drops the log-on, clearing both the flag and the id.
    second.cancel();
    QVERIFY(!second.LOGONOK());
    QVERIFY(second.LOGONID().isEmpty());
  }

  void edits_data()
  {
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("retyped");
    QTest::addColumn<QString>("name");
    // An empty message with focus None means the edit was done.
    QTest::addColumn<QString>("message");  // empty and focus None: done
    QTest::addColumn<int>("focus");
    // The fields are held as ints, since the table columns are ints.
    const int none = int(UsersTable::Field::None), cur = int(UsersTable::Field::CurrentPassword),
              pw = int(UsersTable::Field::NewPassword), nm = int(UsersTable::Field::NewName);
    const QString wrongCurrent = QStringLiteral("Mevcut parola girişi geçersiz!");
    const QString noPassword = QStringLiteral("Yeni parola girmeniz gerekir!");
    const QString mismatch = QStringLiteral("Yeni parola girişi geçersiz!");
    const QString noName = QStringLiteral("Yeni kullanıcı ismi girilmedi!");
    const QString taken = QStringLiteral("Aynı isimde bir kullanıcı var!");

    QTest::newRow("add") << true << "MV83" << "YENI" << "YENI" << "mehmet" << "" << none;
    // Trailing blanks on the current and retyped passwords do not matter; a leading blank on the
    // retyped one does.
    QTest::newRow("add, current in lower case") << true << "mv83 " << "YENI" << "YENI  " << "Mehmet" << "" << none;
    QTest::newRow("add, beginning of a name is free") << true << "MV83" << "YENI" << "YENI" << "AHM" << "" << none;
    QTest::newRow("current empty") << true << "" << "YENI" << "YENI" << "MEHMET" << "" << cur;
    QTest::newRow("current wrong") << true << "GIZLI1" << "YENI" << "YENI" << "MEHMET" << wrongCurrent << cur;
    QTest::newRow("new blank") << true << "MV83" << "   " << "   " << "MEHMET" << noPassword << pw;
    // The retyped password has a dotted capital I, so it differs from the new one.
    QTest::newRow("retyped differs") << true << "MV83" << "YENI" << "YENİ" << "MEHMET" << mismatch << pw;
    QTest::newRow("leading blank differs") << true << "MV83" << "YENI" << " YENI" << "MEHMET" << mismatch << pw;
    QTest::newRow("add, no name") << true << "MV83" << "YENI" << "YENI" << "  " << noName << nm;
    QTest::newRow("add, taken") << true << "MV83" << "YENI" << "YENI" << " ahmet" << taken << nm;
    // The logged-on user's own name counts as taken when adding.
    QTest::newRow("add, own name") << true << "MV83" << "YENI" << "YENI" << "DAXU" << taken << nm;
    QTest::newRow("rename") << false << "MV83" << "SIFRE" << "SIFRE" << "yeniad" << "" << none;
    // A change may keep the user's own name in any case and change the password alone.
    QTest::newRow("password only") << false << "MV83" << "YENI" << "YENI" << "daxu" << "" << none;
    QTest::newRow("rename, empty") << false << "MV83" << "YENI" << "YENI" << "" << noName << nm;
    QTest::newRow("rename, taken") << false << "MV83" << "YENI" << "YENI" << "AHMET" << taken << nm;
    QTest::newRow("rename, wrong current") << false << "YENI" << "YENI" << "YENI" << "X" << wrongCurrent << cur;
  }

  void edits()
  {
    QFETCH(bool, adding);
    QFETCH(QString, current);
    QFETCH(QString, fresh);
    QFETCH(QString, retyped);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(int, focus);
    twoUsers();
    const QByteArray before = fileBytes(table());

    UsersTable::Edit edit;
    edit.adding = adding;
    // The logged-on id is given padded, as the table stores it.
    edit.loggedOnUserId = QStringLiteral("DAXU").leftJustified(20);
    edit.currentPassword = current;
    edit.newPassword = fresh;
    edit.retypedPassword = retyped;
    edit.newName = name;
    const UsersTable users(dir());
    const UsersTable::EditResult r = users.apply(edit);
    QCOMPARE(r.message, message);
    QCOMPARE(int(r.focus), focus);
    QCOMPARE(r.isError, focus != int(UsersTable::Field::NewName));
    if (!r.done) {
      // A refused edit leaves the file byte for byte.
      QCOMPARE(fileBytes(table()), before);
      return;
    }
    const QString stored = name.trimmed().toUpper();
    QCOMPARE(r.userId, stored.leftJustified(20));
    // The new name and password log on, and the password is stored only hashed.
    QVERIFY(users.checkLogOn(name, fresh).ok);
    QVERIFY(!fileBytes(table()).contains(fresh.toUtf8()));
    // The other user is untouched.
    QVERIFY(users.checkLogOn(QStringLiteral("AHMET"), QStringLiteral("GIZLI1")).ok);
    const int count = int(storedUsers(table()).size());
    // Adding makes three records, a change keeps two.
    QCOMPARE(count, adding ? 3 : 2);
    // Adding leaves the logged-on user as it was; changing replaces the old
    // name and password.
    QCOMPARE(users.checkLogOn(QStringLiteral("DAXU"), QStringLiteral("MV83")).ok, adding);
  }

  void rewriteLeavesNoPlainPassword()
  {
    // A table with one hashed user and one plain password the start did not
    // convert: the next change hashes it too.
    twoUsers();
    const auto users = storedUsers(table());
    // The first record is copied as hashed, the second holds a plain password.
    QVERIFY(DbfTable::writeTable(table(), {{QStringLiteral("KULL_ID"), QLatin1Char('C'), 20, 0},
                                           {QStringLiteral("PASSWORD"), QLatin1Char('C'), 128, 0}},
                                 {{false, {users.at(0).first, users.at(0).second}},
                                  {false, {QStringLiteral("ESKI"), QStringLiteral("DUZMETIN7")}}}));
    QVERIFY(UsersTable(dir()).apply(addingAsDefaultUser(QStringLiteral("YENI"), QStringLiteral("P1"))).done);
    QVERIFY(!fileBytes(table()).contains("DUZMETIN7"));
    // The plain password still logs on after the rewrite hashes it.
    QVERIFY(UsersTable(dir()).checkLogOn(QStringLiteral("ESKI"), QStringLiteral("DUZMETIN7")).ok);
  }

  // Every log-on check costs one Argon2id run, whatever it finds, so its time
  // does not tell whether a name exists.
  void everyLogOnCostsOneHash_data()
  {
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("ok");
    QTest::newRow("unknown name") << false << "KIMSE" << "MV83" << false;
    QTest::newRow("empty name") << false << "" << "MV83" << false;
    QTest::newRow("wrong password") << false << "DAXU" << "YANLIS" << false;
    QTest::newRow("right password") << false << "DAXU" << "MV83" << true;
    QTest::newRow("plain, unknown name") << true << "KIMSE" << "MV83" << false;
    QTest::newRow("plain, wrong password") << true << "DAXU" << "YANLIS" << false;
    QTest::newRow("plain, right password") << true << "daxu" << " mv83" << true;
  }

  void everyLogOnCostsOneHash()
  {
    QFETCH(bool, plain);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, ok);
    // The plain table holds DAXU's password unhashed; the hashed one comes from twoUsers.
    if (plain)
      QVERIFY(writeLegacyTable(table(), {{QStringLiteral("DAXU"), QStringLiteral("MV83")}}));
    else
      twoUsers();
    const int before = PasswordHash::computations();
    QCOMPARE(UsersTable(dir()).checkLogOn(name, password).ok, ok);
    // Exactly one hash per check, on each row.
    QCOMPARE(PasswordHash::computations() - before, 1);
  }

  // A table of the Windows program that this user cannot rewrite: its users
  // still log on with their plain passwords, the start says once why it
  // could not convert it, and the first start that can write converts it.
  void plainTableThatCannotBeConverted_data()
  {
    QTest::addColumn<bool>("folderToo");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only file") << false << readOnlyFileReason();
    QTest::newRow("read-only folder and file") << true << readOnlyFileReason();
  }

  void plainTableThatCannotBeConverted()
  {
    QFETCH(bool, folderToo);
    QFETCH(QString, reason);
    QVERIFY(writeLegacyTable(table(), {{QStringLiteral("DAXU"), QStringLiteral("MV83")},
                                       {QStringLiteral("AHMET"), QStringLiteral("GIZLI1")}}));
    const QByteArray before = fileBytes(table());
    // Read access for all and no write access; with folderToo the folder keeps execute so the file
    // stays readable.
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(table(), readOnly));
    if (folderToo)
      QVERIFY(QFile::setPermissions(dir(), readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    // Write access comes back at the end, even on failure, so the temporary folder can be removed.
    const auto writable = qScopeGuard([this] {
      QFile::setPermissions(dir(), QFile::permissions(dir()) | QFile::WriteOwner);
      QFile::setPermissions(table(), QFile::permissions(table()) | QFile::WriteOwner);
    });

    QString message;
    const int hashed = PasswordHash::computations();
    // The start can't rewrite the file, so it reports NotConverted without hashing anything.
    QCOMPARE(UsersTable(dir()).ensure(&message), UsersTable::State::NotConverted);
    QCOMPARE(PasswordHash::computations(), hashed);  // nothing hashed in vain
    // The message says the table was not converted, gives the reason and names the file.
    QVERIFY2(message.contains(QStringLiteral("çevrilemedi")) && message.contains(reason)
                 && message.contains(QDir::toNativeSeparators(table())),
             qPrintable(message));
    QCOMPARE(fileBytes(table()), before);
    const UsersTable users(dir());
    QVERIFY(users.checkLogOn(QStringLiteral("DAXU"), QStringLiteral("MV83")).ok);
    QVERIFY(users.checkLogOn(QStringLiteral("ahmet"), QStringLiteral("gizli1")).ok);
    // A password must belong to its own user, and an empty one never matches.
    QVERIFY(!users.checkLogOn(QStringLiteral("AHMET"), QStringLiteral("MV83")).ok);
    QVERIFY(!users.checkLogOn(QStringLiteral("DAXU"), QString()).ok);

    // The next start that can write converts it, telling its progress.
    QVERIFY(QFile::setPermissions(dir(), QFile::permissions(dir()) | QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(table(), readOnly | QFile::WriteOwner));
    QList<QPair<int, int>> steps;
    // Progress is reported as (done, total): once before the first user and once after each, so
    // two users give three calls.
    QCOMPARE(users.ensure(&message, [&steps](int done, int total) { steps.append({done, total}); }),
             UsersTable::State::Ready);
    QCOMPARE(steps, (QList<QPair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
    QVERIFY(!fileBytes(table()).contains("GIZLI1"));
    QVERIFY(users.checkLogOn(QStringLiteral("AHMET"), QStringLiteral("GIZLI1")).ok);
  }

  // A table whose fields are narrower than ours would cut what is stored (a
  // user added who could never log on): refused at open, in plain words.
  void narrowTableRefused_data()
  {
    QTest::addColumn<int>("nameWidth");
    QTest::addColumn<int>("passwordWidth");
    QTest::addColumn<QString>("reason");
    QTest::newRow("name of 5") << 5 << 128 << "kullanıcı adı alanı 5 karakter";
    QTest::newRow("name of 19") << 19 << 20 << "kullanıcı adı alanı 19 karakter";
    QTest::newRow("password of 10") << 20 << 10 << "parola alanı 10 karakter";
    QTest::newRow("no name field") << 0 << 20 << "kullanıcı adı ve parola alanları yok";
  }

  void narrowTableRefused()
  {
    QFETCH(int, nameWidth);
    QFETCH(int, passwordWidth);
    QFETCH(QString, reason);
    // A zero width writes the name field as AD, width 20, so the table has no KULL_ID field.
    const QString nameField = nameWidth > 0 ? QStringLiteral("KULL_ID") : QStringLiteral("AD");
    QVERIFY(DbfTable::writeTable(table(), {{nameField, QLatin1Char('C'), nameWidth > 0 ? nameWidth : 20, 0},
                                           {QStringLiteral("PASSWORD"), QLatin1Char('C'), passwordWidth, 0}},
                                 {{false, {QStringLiteral("DAXU"), QStringLiteral("MV83")}}}));
    const QByteArray before = fileBytes(table());
    const UsersTable users(dir());
    QString message;
    QCOMPARE(users.ensure(&message), UsersTable::State::Unusable);
    QVERIFY2(message.contains(reason), qPrintable(message));
    // The message speaks of the fields in plain words and does not use their stored names.
    for (const char *field : {"KULL_ID", "PASSWORD"})
      QVERIFY2(!message.contains(QLatin1String(field)), qPrintable(message));

    // Adding is refused for the same reason, and the file is unchanged.
    const UsersTable::EditResult r = users.apply(addingAsDefaultUser(QStringLiteral("UZUNBIRAD"), QStringLiteral("P1")));
    QVERIFY(!r.done);
    QVERIFY2(r.message.contains(reason), qPrintable(r.message));
    QCOMPARE(fileBytes(table()), before);
    // A log-on check on such a table gives the very message ensure() gave.
    QCOMPARE(users.checkLogOn(QStringLiteral("DAXU"), QStringLiteral("MV83")).error, message);
  }

  // Sessions on one program folder change the table at the same moment:
  // every change answered OK is in the table afterwards.
  void concurrentSessionsLoseNothing_data()
  {
    QTest::addColumn<bool>("adding");
    QTest::newRow("add user") << true;
    QTest::newRow("password change") << false;
  }

  void concurrentSessionsLoseNothing()
  {
    QFETCH(bool, adding);
    constexpr int Sessions = 4;
    QList<User> users{{QStringLiteral("DAXU"), QStringLiteral("MV83")}};
    // For the password change, users U1 to U4 are written with passwords ESKI1 to ESKI4.
    for (int i = 1; i <= Sessions && !adding; ++i)
      users.append({QStringLiteral("U%1").arg(i), QStringLiteral("ESKI%1").arg(i)});
    QVERIFY(writeLegacyTable(table(), users));
    QCOMPARE(UsersTable(dir()).ensure(), UsersTable::State::Ready);

    // Each writer is given this path; the file is made only once all four have started.
    const QString go = dir() + QStringLiteral("/go");
    std::vector<std::unique_ptr<QProcess>> sessions;
    for (int i = 1; i <= Sessions; ++i) {
      auto p = std::make_unique<QProcess>();
      p->setProcessChannelMode(QProcess::MergedChannels);
      const QString n = QString::number(i);
      if (adding)
        p->start(QStringLiteral(VZ_USERSWRITER), {dir(), go, QStringLiteral("add"), QStringLiteral("YENI") + n,
                                                  QStringLiteral("P") + n});
      else
        p->start(QStringLiteral(VZ_USERSWRITER), {dir(), go, QStringLiteral("password"), QStringLiteral("U") + n,
                                                  QStringLiteral("ESKI") + n, QStringLiteral("YENI") + n});
      QVERIFY(p->waitForStarted());
      sessions.push_back(std::move(p));
    }
    QFile(go).open(QIODevice::WriteOnly);
    for (auto &p : sessions) {
      // Each writer gets up to two minutes and must exit with 0; its merged output is the failure
      // message.
      QVERIFY(p->waitForFinished(120000));
      QVERIFY2(p->exitCode() == 0, p->readAll().constData());
    }

    const UsersTable after(dir());
    for (int i = 1; i <= Sessions; ++i) {
      const QString n = QString::number(i);
      if (adding)
        QVERIFY2(after.checkLogOn(QStringLiteral("YENI") + n, QStringLiteral("P") + n).ok, qPrintable(n));
      else
        QVERIFY2(after.checkLogOn(QStringLiteral("U") + n, QStringLiteral("YENI") + n).ok, qPrintable(n));
    }
    // Five records either way: DAXU with four added users, or DAXU with the four changed ones.
    QCOMPARE(storedUsers(table()).size(), Sessions + 1);
  }

  void passwordKeptToTwentyCharacters()
  {
    twoUsers();
    UsersTable::Edit edit;
    // The logged-on id is given unpadded here.
    edit.loggedOnUserId = QStringLiteral("DAXU");
    edit.currentPassword = QStringLiteral("MV83");
    // 25 characters are typed; the table keeps the first 20.
    edit.newPassword = edit.retypedPassword = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
    edit.newName = QStringLiteral("DAXU");
    QVERIFY(UsersTable(dir()).apply(edit).done);
    // The first 20 characters log on, and 19 do not, so exactly 20 are kept.
    QVERIFY(UsersTable(dir()).checkLogOn(QStringLiteral("DAXU"), QStringLiteral("ABCDEFGHIJKLMNOPQRST")).ok);
    QVERIFY(!UsersTable(dir()).checkLogOn(QStringLiteral("DAXU"), QStringLiteral("ABCDEFGHIJKLMNOPQRS")).ok);
  }
};

// QTEST_GUILESS_MAIN makes a QCoreApplication, as these cases need no widgets.
QTEST_GUILESS_MAIN(TstUsersTable)
#include "tst_userstable.moc"
