// Every reader of a user's file, through its own public call, under every
// fault that keeps a file from being read: no file, a folder of its name, no
// read permission, a folder on the way that may not be entered (the last two
// as "nobody", in a child process: root reads everything). Each row checks
// the whole message the user gets: the reader's own words, then why, in
// Turkish, and none of the system's or Qt's own texts. And a failed open
// leaves the file as it was.
#include "../editing/referencefixture.h"
#include "../platform/faulttesting.h"
#include "readercalls.h"
#include "shellfixture.h"

#include "editing/referencecommands.h"
#include "editing/referencemaintenance.h"
#include "problem/appsession.h"
#include "scriptedinteraction.h"
#include "shell/problemfilecommands.h"
#include "shell/ui/reporteditor.h"
#include "shell/userstable.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>

using namespace vz;
using namespace vz::test;

namespace {

enum class Fault {
  Missing,
  Folder,        // a folder where the file should be
  NoRead,        // the file may be written, not read (as nobody)
  ClosedFolder,  // its folder may not be entered (as nobody)
};

struct Reader {
  QString file;                                        // its name in the folder
  std::function<bool(const QString &folder)> makeFile;  // a good file there
  std::function<QString(const QString &folder)> read;   // what the user is shown
};

QString problemFileOpen(const QString &folder)
{
  const QString text = openProblem(folder);
  closeSessionProblem();
  return text;
}

const QMap<QString, Reader> &readers()
{
  static const QMap<QString, Reader> all{
      {QStringLiteral("problem file"),
       {QStringLiteral("P.RVD"),
        [](const QString &folder) { return ProblemFile::createNew(folder + QStringLiteral("/P.RVD")); },
        problemFileOpen}},
      {QStringLiteral("text report"),
       {QStringLiteral("R.TXT"),
        [](const QString &folder) { return writeBytes(folder + QStringLiteral("/R.TXT"), "rapor\r\n"); },
        [](const QString &folder) { return reportOpen(folder + QStringLiteral("/R.TXT")); }}},
      {QStringLiteral("rich-text report"),
       {QStringLiteral("R.RTF"),
        [](const QString &folder) { return writeBytes(folder + QStringLiteral("/R.RTF"), "{\\rtf1 rapor}"); },
        [](const QString &folder) { return reportOpen(folder + QStringLiteral("/R.RTF")); }}},
      {QStringLiteral("reference matrix"),
       {QStringLiteral("MATKUMAD.DBF"), [](const QString &folder) { return writeReference(folder); },
        [](const QString &folder) {
          ScriptedInteraction ui;
          RationProblem p;
          refcommands::AMAT_OLUSTUR_GR(folder, p, ui);
          return shown(ui);
        }}},
      {QStringLiteral("nutrient columns"),
       {QStringLiteral("MATKUMAD.DBF"), [](const QString &folder) { return writeReference(folder); },
        [](const QString &folder) {
          ScriptedInteraction ui;
          refmaint::ColumnEditor editor(folder + QStringLiteral("/MATKUMAD.DBF"));
          editor.load();
          editor.PBTAMAM(refmaint::ColumnOperation::Append, QStringLiteral("YENI"), 0, ui);
          return shown(ui);
        }}},
      {QStringLiteral("users table"),
       {QStringLiteral("KULLANICIID.DBF"),
        [](const QString &folder) { return UsersTable(folder).ensure() == UsersTable::State::Ready; },
        [](const QString &folder) {
          return UsersTable(folder).checkLogOn(QStringLiteral("DAXU"), QStringLiteral("MV83")).error;
        }}},
  };
  return all;
}

} // namespace

class TestReaderFaults : public QObject {
  Q_OBJECT

private slots:
  void readerSaysWhy_data()
  {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("message");  // %1: the file's path, %2: its folder
    const QString folder = QStringLiteral("Bu bir klasör, dosya değil");
    const QString noRead = QStringLiteral("Okuma izni yok");
    const QString closed = QStringLiteral("Dosyanın bulunduğu klasöre erişim izni yok");
    // The messages of one reader: with no file, a folder, no read
    // permission, a closed folder.
    const auto reader = [](const char *name, const QStringList &messages) {
      const QList<std::pair<const char *, Fault>> faults{{"missing", Fault::Missing},
                                                         {"a folder", Fault::Folder},
                                                         {"no read permission", Fault::NoRead},
                                                         {"closed folder", Fault::ClosedFolder}};
      for (qsizetype i = 0; i < faults.size(); ++i)
        QTest::addRow("%s, %s", name, faults.at(i).first)
            << QString::fromLatin1(name) << faults.at(i).second << messages.at(i);
    };

    // Files looked for before they are opened: not found is said alone when
    // nothing is there. A folder in the place of a problem file is no
    // problem file, not a missing one. The reference matrix is looked for in
    // the program's folder whatever its case. Each message names its file
    // once: the reason under the line that names it adds the reason alone.
    const auto lookedFor = [&](const char *name, const QString &notFound, const QString &isFolder,
                               const QString &cannotOpen) {
      const QString why = notFound + QStringLiteral("\n\n");
      reader(name, {notFound, isFolder, cannotOpen + QStringLiteral("\n\n") + noRead, why + closed});
    };
    lookedFor("problem file", QStringLiteral("%1 dosyası bulunamıyor..."),
              QStringLiteral("%1 bir klasör; Vesk_Zyr 2.0 veri dosyası değil..."),
              QStringLiteral("%1 veri dosyasını açmada hata!"));
    lookedFor("reference matrix", QStringLiteral("MATKUMAD.DBF dosyası yok..!"),
              QStringLiteral("MATKUMAD.DBF dosyası yok..!\n\n") + folder,
              QStringLiteral("%1 referans matris dosyasını açmada hata!"));

    const QString report = QStringLiteral("%1 dosyası açılamıyor...\n\n");
    for (const char *name : {"text report", "rich-text report"})
      reader(name, {report + QStringLiteral("Böyle bir dosya ya da klasör yok"), report + folder, report + noRead,
                    report + closed});

    // Tables opened by the path they are given: the table's own reason
    // follows the line that names the table.
    const QList<std::pair<const char *, QString>> tables{
        {"nutrient columns", QStringLiteral("Referans matris dosyası açma hatası!\n\n%1\n")},
        {"users table", QStringLiteral("Kullanıcı tablosu açılamadı:\n%1\n")}};
    for (const auto &[name, head] : tables)
      reader(name, {head + QStringLiteral("Böyle bir dosya ya da klasör yok"), head + folder, head + noRead,
                    head + closed});
  }

  void readerSaysWhy()
  {
    QFETCH(QString, reader);
    QFETCH(Fault, fault);
    QFETCH(QString, message);
    const Reader r = readers().value(reader);
    const bool asNobody = fault == Fault::NoRead || fault == Fault::ClosedFolder;
    if (asNobody && !isRoot())
      QSKIP("the file is read as nobody, which needs root to switch to");
    QTemporaryDir here;
    QVERIFY(setMode(here.path(), 0755));
    const QString folder = here.filePath(QStringLiteral("klasor"));
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(r.makeFile(folder));
    const QString path = folder + QLatin1Char('/') + r.file;
    QVERIFY(QFileInfo(path).isFile());
    switch (fault) {
    case Fault::Missing:
      QVERIFY(QFile::remove(path));
      break;
    case Fault::Folder:
      QVERIFY(QFile::remove(path));
      QVERIFY(QDir().mkdir(path));
      break;
    case Fault::NoRead:
      QVERIFY(setMode(path, 0222));
      break;
    case Fault::ClosedFolder:
      QVERIFY(setMode(folder, 0700));
      break;
    }

    QString got;
    if (asNobody) {
      const ChildAnswer a = inChildAsNobody([&](QString *text) {
        *text = r.read(folder);
        return true;
      });
      QVERIFY(a.finished);
      if (a.skipped)
        QSKIP(qPrintable(whyNotNobody()));
      got = a.text;
    } else {
      got = r.read(folder);
    }
    QCOMPARE(got, QString(message).replace(QLatin1String("%1"), path).replace(QLatin1String("%2"), folder));
  }

  // An open of a problem file makes a file of the user's that lacks only its
  // write bit writable again; an open that fails all the same (a file its
  // owner may not read, a file that is no problem) leaves the file's bits as
  // they were. The file is nobody's, opened as nobody.
  void failedOpenKeepsTheFileMode_data()
  {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("problem");  // a problem file, or a text
    QTest::addColumn<bool>("opened");
    QTest::addColumn<int>("modeAfter");
    QTest::newRow("0000, a problem file: refused") << 0000 << true << false << 0000;
    QTest::newRow("0400, no problem file: refused") << 0400 << false << false << 0400;
    QTest::newRow("0400, a problem file: opened, made writable") << 0400 << true << true << 0600;
  }

  void failedOpenKeepsTheFileMode()
  {
    QFETCH(int, mode);
    QFETCH(bool, problem);
    QFETCH(bool, opened);
    QFETCH(int, modeAfter);
    if (!isRoot())
      QSKIP("the file is opened as nobody, its owner, which needs root to switch to");
    QTemporaryDir here;
    QVERIFY(setMode(here.path(), 0755));
    const QString path = here.filePath(QStringLiteral("P.RVD"));
    QVERIFY(problem ? ProblemFile::createNew(path) : writeBytes(path, "bu bir problem dosyası değil\r\n"));
    QVERIFY(::chown(QFile::encodeName(path).constData(), NobodyId, NobodyId) == 0);
    QVERIFY(setMode(path, mode_t(mode)));
    const ChildAnswer a = inChildAsNobody([&](QString *text) {
      AppSession &session = AppSession::instance();
      closeSessionProblem();
      session.setProgramDir(here.path());
      ScriptedInteraction ui;
      ScriptedFileDialogs dialogs;
      ProblemFileCommands::Hooks hooks;
      hooks.problemChanged = [] {};
      hooks.setCaption = [](const QString &) {};
      ProblemFileCommands files(session, ui, dialogs, hooks);
      const bool ok = files.doOpenFile(path);
      closeSessionProblem();
      *text = shown(ui);
      return ok;
    });
    QVERIFY(a.finished);
    if (a.skipped)
      QSKIP(qPrintable(whyNotNobody()));
    QVERIFY2(a.ok == opened, qPrintable(a.text));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(modeAfter));
  }
};

QTEST_MAIN(TestReaderFaults)
#include "tst_readerfaults.moc"
