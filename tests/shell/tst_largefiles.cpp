// Every reader of a user's file, through its own public call, on a file
// someone grew far past what it holds (truncate -s 64G on a shared table or
// report: a sparse file, which costs no disk): the read is refused by the
// file's size before anything is read, with a message naming the file by
// its path (once), its size and the limit, and nothing large is held meanwhile. Each case runs
// in a child whose address space has little room to spare, so that reading
// such a file whole would end the child, not pass; the most its memory grew
// is looked at too. The limit of each reader: a table's is what its header
// declares (records, end mark) and a record and 4 KiB more, a report's what
// the report window loads, any other file's WholeFileLimit. The settings,
// which live in the user's configuration folder, are read with that folder
// pointed at the case's own.
#include "../editing/referencefixture.h"
#include "../platform/faulttesting.h"
#include "readercalls.h"
#include "shellfixture.h"

#include "editing/referencecommands.h"
#include "editing/referencemaintenance.h"
#include "editing/referencematrixcopy.h"
#include "platform/boundedread.h"
#include "platform/dbftable.h"
#include "platform/singlecopy.h"
#include "problem/appsession.h"
#include "scriptedinteraction.h"
#include "services/arrayserver.h"
#include "services/class_hkcu.h"
#include "services/inifile.h"
#include "shell/problemfilecommands.h"
#include "shell/shellstartup.h"
#include "shell/startupsettings.h"
#include "shell/textreportfile.h"
#include "shell/ui/reporteditor.h"
#include "shell/userstable.h"

#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <unistd.h>

using namespace vz;
using namespace vz::test;

namespace {

constexpr qint64 MiB = 1024 * 1024;
constexpr qint64 GiB = 1024 * MiB;

enum class Limit { Table, Report, WholeFile };

struct Reader {
  QString file;                                         // its path in the folder
  Limit limit;
  // The message around the reason; %1: the file's path, %2: the reason.
  QString message;
  std::function<bool(const QString &folder)> makeFile;  // a good file there
  // In the child, before the file grows: what the reader opened earlier
  // (a problem, the matrix window's copy), kept for the read.
  std::function<void(const QString &folder)> before;
  std::function<QString(const QString &folder)> read;  // what the user is shown
};

bool makeProblem(const QString &folder)
{
  return ProblemFile::createNew(folder + QStringLiteral("/P.RVD"));
}

bool makeMatrix(const QString &folder)
{
  return writeReference(folder);
}

// The program's settings, and a key of the registry's kept in a file of its
// own (HKEY_CURRENT_USER "Vesk\Ayarlar"), with `folder` as the
// configuration folder.
const QString SettingsFile = QStringLiteral("Tervolu/VKSetings.conf");
const QString KeyFile = QStringLiteral("HKEY_CURRENT_USER/Vesk/Ayarlar.conf");

bool makeSettings(const QString &folder, const QString &file, const QByteArray &content)
{
  return QDir(folder).mkpath(QFileInfo(file).path()) && writeBytes(folder + QLatin1Char('/') + file, content);
}

void configurationIn(const QString &folder)
{
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
}

// What a reader opened before the file grew, for its read afterwards.
ReferenceMatrixCopy &matrixCopy()
{
  static ReferenceMatrixCopy copy;
  return copy;
}

std::unique_ptr<refmaint::ColumnEditor> &columnEditor()
{
  static std::unique_ptr<refmaint::ColumnEditor> editor;
  return editor;
}

const QMap<QString, Reader> &readers()
{
  static const QMap<QString, Reader> all{
      {QStringLiteral("problem file, opened"),
       {QStringLiteral("P.RVD"), Limit::Table, QStringLiteral("%1 veri dosyasını açmada hata!\n\nDosya okunamadı: %2"),
        makeProblem, {}, openProblem}},
      {QStringLiteral("problem file, saved after it grew"),
       {QStringLiteral("P.RVD"), Limit::Table,
        QStringLiteral("Dosyaya kaydetme sırasında hata!\n\n%1 dosyasına kaydedilemedi: Dosya okunamadı: %2"),
        makeProblem, [](const QString &folder) { openProblem(folder); },
        [](const QString &) {
          AppSession &session = AppSession::instance();
          session.problem().changed.feedNames = true;
          ScriptedInteraction ui;
          ScriptedFileDialogs dialogs;
          ProblemFileCommands files(session, ui, dialogs, quietHooks());
          files.save();
          return shown(ui);
        }}},
      {QStringLiteral("reference matrix"),
       {QStringLiteral("MATKUMAD.DBF"), Limit::Table,
        QStringLiteral("%1 referans matris dosyasını açmada hata!\n\nDosya okunamadı: %2"), makeMatrix, {},
        [](const QString &folder) {
          ScriptedInteraction ui;
          RationProblem p;
          refcommands::AMAT_OLUSTUR_GR(folder, p, ui);
          return shown(ui);
        }}},
      {QStringLiteral("reference matrix window, saved after it grew"),
       {QStringLiteral("MATKUMAD.DBF"), Limit::Table, QStringLiteral("Dosya okunamadı: %2"), makeMatrix,
        [](const QString &folder) { matrixCopy().open(folder + QStringLiteral("/MATKUMAD.DBF")); },
        [](const QString &) {
          matrixCopy().markChanged();
          QString why;
          matrixCopy().save(&why);
          return why;
        }}},
      {QStringLiteral("nutrient columns, changed after it grew"),
       {QStringLiteral("MATKUMAD.DBF"), Limit::Table,
        QStringLiteral("Mevcut RM dosyası açılamıyor\n\n%1\nDosya okunamadı: %2"), makeMatrix,
        [](const QString &folder) {
          columnEditor() = std::make_unique<refmaint::ColumnEditor>(folder + QStringLiteral("/MATKUMAD.DBF"));
          columnEditor()->load();
        },
        [](const QString &) {
          ScriptedInteraction ui;
          columnEditor()->PBTAMAM(refmaint::ColumnOperation::Append, QStringLiteral("YENI"), 0, ui);
          return shown(ui);
        }}},
      {QStringLiteral("reference matrix back-up"),
       {QStringLiteral("MATKUMAD.DBF"), Limit::Table,
        QStringLiteral("Dosya kopyalama hatası!\r\rProgramın referans matris dosyası %1 okunamadı: %2"),
        [](const QString &folder) { return makeMatrix(folder) && QDir(folder).mkdir(QStringLiteral("yedek")); }, {},
        [](const QString &folder) {
          ScriptedInteraction ui;
          refmaint::backUp(folder, folder + QStringLiteral("/yedek"), ui);
          return shown(ui);
        }}},
      {QStringLiteral("users table"),
       {QStringLiteral("KULLANICIID.DBF"), Limit::Table,
        QStringLiteral("Kullanıcı tablosu açılamadı:\n%1\nDosya okunamadı: %2"),
        [](const QString &folder) { return UsersTable(folder).ensure() == UsersTable::State::Ready; }, {},
        [](const QString &folder) {
          return UsersTable(folder).checkLogOn(QStringLiteral("DAXU"), QStringLiteral("MV83")).error;
        }}},
      {QStringLiteral("table appended from"),
       {QStringLiteral("EK.DBF"), Limit::Table, QStringLiteral("%1 okunamadı: Dosya okunamadı: %2"),
        [](const QString &folder) {
          return DbfTable::writeTable(folder + QStringLiteral("/EK.DBF"), referenceFields(), referenceRecords())
                 && DbfTable::writeTable(folder + QStringLiteral("/HEDEF.DBF"), referenceFields(), {});
        },
        {},
        [](const QString &folder) {
          DbfTable target;
          if (!target.open(folder + QStringLiteral("/HEDEF.DBF"), DbfTable::OpenMode::Exclusive))
            return target.errorString();
          target.appendFrom(folder + QStringLiteral("/EK.DBF"));
          return target.errorString();
        }}},
      {QStringLiteral("array server, a table added"),
       {QStringLiteral("EK.DBF"), Limit::Table, QStringLiteral("%1 açılamadı: Dosya okunamadı: %2"),
        [](const QString &folder) {
          return DbfTable::writeTable(folder + QStringLiteral("/EK.DBF"), referenceFields(), referenceRecords());
        },
        {},
        [](const QString &folder) {
          ARRAYSERVER server(referenceFields(), {});
          server.APPENDDB(folder + QStringLiteral("/EK.DBF"));
          return server.errorString();
        }}},
      {QStringLiteral("array server, a text added"),
       {QStringLiteral("EK.TXT"), Limit::WholeFile, QStringLiteral("%1 okunamadı: %2"),
        [](const QString &folder) { return writeBytes(folder + QStringLiteral("/EK.TXT"), "Arpa      5.000\r\n"); },
        {},
        [](const QString &folder) {
          ARRAYSERVER server(referenceFields(), {});
          server.APPENDSDF(folder + QStringLiteral("/EK.TXT"));
          return server.errorString();
        }}},
      {QStringLiteral("array server, a delimited text added"),
       {QStringLiteral("EK.CSV"), Limit::WholeFile, QStringLiteral("%1 okunamadı: %2"),
        [](const QString &folder) { return writeBytes(folder + QStringLiteral("/EK.CSV"), "\"Arpa\",5\r\n"); },
        {},
        [](const QString &folder) {
          ARRAYSERVER server(referenceFields(), {});
          server.APPENDDELIMITED(folder + QStringLiteral("/EK.CSV"));
          return server.errorString();
        }}},
      {QStringLiteral("array server, rows copied into a table"),
       {QStringLiteral("HEDEF.DBF"), Limit::Table, QStringLiteral("%1 açılamadı: Dosya okunamadı: %2"),
        [](const QString &folder) {
          return DbfTable::writeTable(folder + QStringLiteral("/HEDEF.DBF"), referenceFields(), referenceRecords());
        },
        {},
        [](const QString &folder) {
          ARRAYSERVER server(referenceFields(), {});
          server.COPYDB(folder + QStringLiteral("/HEDEF.DBF"));
          return server.errorString();
        }}},
      {QStringLiteral("INI file"),
       {QStringLiteral("AYAR.INI"), Limit::WholeFile, QStringLiteral("%1 okunamadı: %2"),
        [](const QString &folder) { return writeBytes(folder + QStringLiteral("/AYAR.INI"), "[Genel]\r\nA=1\r\n"); },
        {},
        [](const QString &folder) {
          INIFILE ini(folder + QStringLiteral("/AYAR.INI"));
          ini.GETSTRING(QStringLiteral("Genel"), QStringLiteral("A"));
          return ini.errorString();
        }}},
      {QStringLiteral("program settings, read at the start"),
       {SettingsFile, Limit::WholeFile,
        QStringLiteral("Program ayarları %1 dosyasından alınamadı.\n\nDosya okunamadı: %2"),
        [](const QString &folder) {
          return makeSettings(folder, SettingsFile, "[General]\nVKpath=/opt/Vesk_Zyr\nVKlogo=1\n");
        },
        configurationIn,
        [](const QString &) {
          ScriptedInteraction ui;
          SingleCopyLock lock;
          ShellStartup::prepare(ui, lock, {QStringLiteral("vesk_zyr")});
          return shown(ui);
        }}},
      {QStringLiteral("program settings, an option saved"),
       {SettingsFile, Limit::WholeFile,
        QStringLiteral("Başlangıç ayarı kaydedilemedi; seçenek değişmedi.\n\n%1 dosyasına yazılamadı: "
                       "Dosya okunamadı: %2"),
        [](const QString &folder) {
          return makeSettings(folder, SettingsFile, "[General]\nVKpath=/opt/Vesk_Zyr\nVKlogo=1\n");
        },
        configurationIn,
        [](const QString &) {
          QString why;
          STARTLOGOSHOWCONT(false, &why);
          return settingsNotWrittenText(QStringLiteral("Başlangıç ayarı kaydedilemedi; seçenek değişmedi."), why);
        }}},
      {QStringLiteral("registry, a value of a key of its own file"),
       {KeyFile, Limit::WholeFile, QStringLiteral("Dosya okunamadı: %2"),
        [](const QString &folder) { return makeSettings(folder, KeyFile, "[General]\nDeger=bir\n"); },
        configurationIn,
        [](const QString &) {
          CLASS_HKCU registry;
          registry.GETSTRING(QStringLiteral("Vesk\\Ayarlar"), QStringLiteral("Deger"));
          return registry.LASTERRORTEXT();
        }}},
      {QStringLiteral("registry, the names of the values of such a key"),
       {KeyFile, Limit::WholeFile, QStringLiteral("Dosya okunamadı: %2"),
        [](const QString &folder) { return makeSettings(folder, KeyFile, "[General]\nDeger=bir\n"); },
        configurationIn,
        [](const QString &) {
          CLASS_HKCU registry;
          registry.GET_VALUENAMES(QStringLiteral("Vesk\\Ayarlar"));
          return registry.LASTERRORTEXT();
        }}},
      {QStringLiteral("text report"),
       {QStringLiteral("R.TXT"), Limit::Report, QStringLiteral("%1 dosyası açılamıyor...\n\n%2"),
        [](const QString &folder) { return writeBytes(folder + QStringLiteral("/R.TXT"), "rapor\r\n"); }, {},
        [](const QString &folder) { return reportOpen(folder + QStringLiteral("/R.TXT")); }}},
      {QStringLiteral("rich-text report"),
       {QStringLiteral("R.RTF"), Limit::Report, QStringLiteral("%1 dosyası açılamıyor...\n\n%2"),
        [](const QString &folder) { return writeBytes(folder + QStringLiteral("/R.RTF"), "{\\rtf1 rapor}"); }, {},
        [](const QString &folder) { return reportOpen(folder + QStringLiteral("/R.RTF")); }}},
  };
  return all;
}

// What the header of the table at `path` declares: the records it counts,
// and its length with them and the end mark.
struct Declared {
  quint32 count = 0;
  qint64 length = 0;
  int recordLength = 0;
};

Declared declaredBy(const QString &path)
{
  const QByteArray head = readBytes(path).left(32);
  if (head.size() < 32)
    return {};
  const auto u = [&](int at) { return quint32(quint8(head.at(at))); };
  Declared d;
  d.count = u(4) | u(5) << 8 | u(6) << 16 | u(7) << 24;
  d.recordLength = int(u(10) | u(11) << 8);
  d.length = qint64(u(8) | u(9) << 8) + qint64(d.count) * d.recordLength + 1;
  return d;
}

} // namespace

class TstLargeFiles : public QObject {
  Q_OBJECT

private slots:
  void init()
  {
    closeSessionProblem();
  }

  void hugeFileIsRefusedUnread_data()
  {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<qint64>("size");  // -1: a byte over the reader's limit
    for (const QString &reader : readers().keys()) {
      QTest::addRow("%s, 64 GiB", qPrintable(reader)) << reader << 64 * GiB;
      QTest::addRow("%s, 3 GiB", qPrintable(reader)) << reader << 3 * GiB;
      QTest::addRow("%s, a byte over its limit", qPrintable(reader)) << reader << qint64(-1);
    }
  }

  void hugeFileIsRefusedUnread()
  {
    QFETCH(QString, reader);
    QFETCH(qint64, size);
    const Reader r = readers().value(reader);
    QTemporaryDir here;
    const QString folder = here.path();
    QVERIFY(r.makeFile(folder));
    const QString path = folder + QLatin1Char('/') + r.file;
    const QLocale turkish(QLocale::Turkish);
    QString reason;
    switch (r.limit) {
    case Limit::Table: {
      const Declared d = declaredBy(path);
      QVERIFY(d.length > 32);
      const qint64 limit = d.length + d.recordLength + 4096;
      if (size < 0)
        size = limit + 1;
      reason = QStringLiteral("Dosya %1; başlığına göre %2 kayıt tutan bir tablo en çok %3 olur.")
                   .arg(sizeText(size), turkish.toString(d.count), sizeText(limit));
      break;
    }
    case Limit::Report:
    case Limit::WholeFile: {
      const qint64 limit = r.limit == Limit::Report ? ReportFileLimit : WholeFileLimit;
      if (size < 0)
        size = limit + 1;
      reason = QStringLiteral("Dosya %1; program en çok %2 büyüklüğündeki bir dosyayı okur.")
                   .arg(sizeText(size), sizeText(limit));
      break;
    }
    }
    // A child forked while a thread of Qt's pool waits for work would
    // hand work to a thread it does not have.
    QThreadPool::globalInstance()->waitForDone();
    const LeanAnswer a = inLeanChild(512 * MiB, [&](QString *text) {
      AppSession::instance().setProgramDir(folder);
      if (r.before)
        r.before(folder);
      if (::truncate(QFile::encodeName(path).constData(), off_t(size)) != 0)
        return false;
      *text = r.read(folder);
      closeSessionProblem();
      return true;
    });
    QVERIFY2(a.finished, "the reader did not end: it took more memory than the child may have, or broke");
    QVERIFY(a.ok);
    QCOMPARE(a.text, QString(r.message).replace(QLatin1String("%1"), path).replace(QLatin1String("%2"), reason));
    QVERIFY2(a.grewKiB >= 0 && a.grewKiB < 200 * 1024,
             qPrintable(QStringLiteral("the child's memory grew by %1 KiB").arg(a.grewKiB)));
    QCOMPARE(QFileInfo(path).size(), size);
  }
};

QTEST_MAIN(TstLargeFiles)
#include "tst_largefiles.moc"
