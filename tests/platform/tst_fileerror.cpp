// The reasons a file error gives the user are Turkish, whatever failed:
// every error number the system has; the texts Qt keeps of real failures,
// with and without Qt's own Turkish translation loaded, as the program loads
// it; a refused access, told as what is refused, for a user who is not root;
// the loader's and a started program's texts. And no source hands the user
// a text of the system's or of Qt's as it is.
#include "faulttesting.h"

#include "platform/fileerror.h"
#include "platform/programmodule.h"

#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

using namespace vz;
using namespace vz::test;

namespace {

// Every text the system or Qt has for an error number, in the locale's
// language and in English.
QStringList systemTexts()
{
  QStringList texts;
  for (int err = 1; err < 200; ++err) {
    if (!::strerrorname_np(err))
      continue;
    texts << QString::fromLocal8Bit(std::strerror(err)) << qt_error_string(err)
          << QString::fromLatin1(::strerrordesc_np(err));
  }
  texts.removeDuplicates();
  return texts;
}

// The first of the system's texts `text` holds; empty when none.
QString systemTextIn(const QString &text)
{
  static const QStringList all = systemTexts();
  for (const QString &s : all)
    if (text.contains(s))
      return s;
  return QString();
}

enum class Failure {
  FolderRead,       // a folder opened for reading
  FolderWrite,      // and for writing
  Missing,          // no such file
  FileOnTheWay,     // a file where a folder is meant ("P.RVD/x")
  NameTooLong,
  LinkLoop,
  NoName,           // no file name at all: Qt's own text, no error number
  SaveOverFolder,   // QSaveFile onto a folder
  CopyOntoFile,     // QFile::copy onto a file that exists
};

// Makes `failure` happen on a file of `dir` and answers the reason given.
QString reasonOf(Failure failure, const QString &dir)
{
  const QString plain = dir + QStringLiteral("/P.RVD");
  writeBytes(plain, "P");
  switch (failure) {
  case Failure::FolderRead:
  case Failure::FolderWrite: {
    QFile f(dir);
    if (f.open(failure == Failure::FolderRead ? QIODevice::ReadOnly : QIODevice::ReadWrite))
      return QStringLiteral("opened");
    return fileErrorReason(f);
  }
  case Failure::Missing:
  case Failure::FileOnTheWay:
  case Failure::NameTooLong:
  case Failure::LinkLoop:
  case Failure::NoName: {
    QString name;
    if (failure == Failure::Missing)
      name = dir + QStringLiteral("/YOK.RVD");
    else if (failure == Failure::FileOnTheWay)
      name = plain + QStringLiteral("/x");
    else if (failure == Failure::NameTooLong)
      name = dir + QLatin1Char('/') + QString(300, QLatin1Char('a'));
    else if (failure == Failure::LinkLoop) {
      name = dir + QStringLiteral("/A.RVD");
      QFile::link(QStringLiteral("B.RVD"), name);
      QFile::link(QStringLiteral("A.RVD"), dir + QStringLiteral("/B.RVD"));
    }
    QFile f(name);
    if (f.open(QIODevice::ReadOnly))
      return QStringLiteral("opened");
    return fileErrorReason(f);
  }
  case Failure::SaveOverFolder: {
    QSaveFile f(dir);
    if (f.open(QIODevice::WriteOnly))
      return QStringLiteral("opened");
    return fileErrorReason(f);
  }
  case Failure::CopyOntoFile: {
    QFile f(plain);
    writeBytes(dir + QStringLiteral("/Q.RVD"), "Q");
    if (f.copy(dir + QStringLiteral("/Q.RVD")))
      return QStringLiteral("copied");
    return fileErrorReason(f);
  }
  }
  return QString();
}

// The ways a user who is not root is refused.
enum class Refusal {
  NoRead,         // a file that may be written, not read
  NoWrite,        // a file that may be read, not written
  NoReadNoWrite,  // a file that allows nothing
  ClosedFolder,   // the file's folder may not be entered
  ClosedAbove,    // a folder further up the way may not be entered
  NoNewFiles,     // a new file in a folder that takes none
};

} // namespace

class TestFileError : public QObject {
  Q_OBJECT

private slots:
  void everyErrorNumberHasATurkishReason()
  {
    // Where the system or Qt has a text, the reason is never that text.
    for (int err = 0; err < 200; ++err) {
      const QString reason = fileErrorReason(err);
      QVERIFY2(!reason.isEmpty(), qPrintable(QString::number(err)));
      const QString system = systemTextIn(reason);
      QVERIFY2(system.isEmpty(), qPrintable(QStringLiteral("%1: %2 holds \"%3\"").arg(err).arg(reason, system)));
    }
  }

  void reasonsOfTheCommonCauses_data()
  {
    QTest::addColumn<int>("err");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder") << int(EISDIR) << QStringLiteral("Bu bir klasör, dosya değil");
    QTest::newRow("a file on the way") << int(ENOTDIR) << QStringLiteral("Yoldaki adlardan biri klasör değil");
    QTest::newRow("name too long") << int(ENAMETOOLONG) << QStringLiteral("Dosya adı ya da yolu çok uzun");
    QTest::newRow("device error") << int(EIO)
                                  << QStringLiteral("Disk okunurken ya da yazılırken aygıt hatası oluştu");
    QTest::newRow("locked") << int(EAGAIN) << QStringLiteral("Dosya şu an kilitli; biraz sonra yeniden deneyin");
    // A number without a line of its own is named, not described in English.
    QTest::newRow("no line of its own") << int(ECHRNG) << QStringLiteral("Beklenmeyen sistem hatası (ECHRNG)");
  }

  void reasonsOfTheCommonCauses()
  {
    QFETCH(int, err);
    QFETCH(QString, reason);
    QCOMPARE(fileErrorReason(err), reason);
  }

  void reasonsOfRealFailures_data()
  {
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<bool>("turkishQt");
    QTest::addColumn<QString>("reason");
    const QString folder = QStringLiteral("Bu bir klasör, dosya değil");
    const QList<std::tuple<const char *, Failure, QString>> rows{
        {"folder opened for reading", Failure::FolderRead, folder},
        {"folder opened for writing", Failure::FolderWrite, folder},
        {"missing file", Failure::Missing, QStringLiteral("Böyle bir dosya ya da klasör yok")},
        {"a file on the way", Failure::FileOnTheWay, QStringLiteral("Yoldaki adlardan biri klasör değil")},
        {"name too long", Failure::NameTooLong, QStringLiteral("Dosya adı ya da yolu çok uzun")},
        {"link loop", Failure::LinkLoop, QStringLiteral("Sembolik bağlantılar bir döngü oluşturuyor")},
        {"no file name", Failure::NoName, QStringLiteral("Dosya açılamadı")},
        {"save over a folder", Failure::SaveOverFolder, folder},
        {"copy onto an existing file", Failure::CopyOntoFile, QStringLiteral("Bu adda bir dosya zaten var")},
    };
    for (const auto &[name, failure, reason] : rows) {
      QTest::addRow("%s, Qt in English", name) << failure << false << reason;
      QTest::addRow("%s, Qt in Turkish", name) << failure << true << reason;
    }
  }

  void reasonsOfRealFailures()
  {
    QFETCH(Failure, failure);
    QFETCH(bool, turkishQt);
    QFETCH(QString, reason);
    QTranslator qt;
    if (turkishQt) {
      if (!qt.load(QStringLiteral("qtbase_tr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QSKIP("Qt's Turkish translation is not installed");
      QCoreApplication::installTranslator(&qt);
    }
    QTemporaryDir here;
    const QString got = reasonOf(failure, here.path());
    QCoreApplication::removeTranslator(&qt);
    QCOMPARE(got, reason);
  }

  void refusedAccessSaysWhatIsRefused_data()
  {
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<int>("tried");       // what was asked of the file
    QTest::addColumn<QString>("reason");  // %1: the folder above the file's
    // The message the reason goes under names the file, and with it the
    // file's own folder; a folder further up is named by its path. What the
    // file refuses beyond what was tried is not said.
    const int read = int(QIODevice::ReadOnly);
    const int write = int(QIODevice::WriteOnly);
    const int both = int(QIODevice::ReadWrite);
    QTest::newRow("no read permission") << Refusal::NoRead << read << QStringLiteral("Okuma izni yok");
    QTest::newRow("no write permission") << Refusal::NoWrite << both << QStringLiteral("Yazma izni yok");
    QTest::newRow("no permission at all") << Refusal::NoReadNoWrite << both
                                          << QStringLiteral("Okuma ve yazma izni yok");
    QTest::newRow("no permission at all, only read") << Refusal::NoReadNoWrite << read
                                                     << QStringLiteral("Okuma izni yok");
    QTest::newRow("no permission at all, only written") << Refusal::NoReadNoWrite << write
                                                        << QStringLiteral("Yazma izni yok");
    QTest::newRow("a folder that may not be entered") << Refusal::ClosedFolder << read
                                                      << QStringLiteral("Dosyanın bulunduğu klasöre erişim izni yok");
    QTest::newRow("a folder further up that may not be entered") << Refusal::ClosedAbove << read
                                                                 << QStringLiteral("%1 klasörüne erişim izni yok");
    QTest::newRow("a folder that takes no new files") << Refusal::NoNewFiles << write
                                                      << QStringLiteral("Dosyanın bulunduğu klasöre yazma izni yok");
  }

  void refusedAccessSaysWhatIsRefused()
  {
    QFETCH(Refusal, refusal);
    QFETCH(int, tried);
    QFETCH(QString, reason);
    if (!isRoot())
      QSKIP("the access is tried as nobody, which needs root to switch to");
    QTemporaryDir here;
    QVERIFY(setMode(here.path(), 0755));
    const QString folder = here.filePath(QStringLiteral("klasor"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/P.RVD");
    QVERIFY(writeBytes(path, "P"));
    switch (refusal) {
    case Refusal::NoRead:
      QVERIFY(setMode(path, 0222));
      break;
    case Refusal::NoWrite:
      QVERIFY(setMode(path, 0444));
      break;
    case Refusal::NoReadNoWrite:
      QVERIFY(setMode(path, 0));
      break;
    case Refusal::ClosedFolder:
      QVERIFY(setMode(folder, 0700));
      break;
    case Refusal::ClosedAbove:
      QVERIFY(setMode(here.path(), 0700));
      break;
    case Refusal::NoNewFiles:
      QVERIFY(QFile::remove(path));
      break;
    }
    const QIODevice::OpenMode mode = QIODevice::OpenMode(tried);
    // Through Qt and through the system's call alike.
    const ChildAnswer r = inChildAsNobody([&](QString *text) {
      QFile f(path);
      if (f.open(mode))
        return false;
      const int flags = mode == QIODevice::ReadOnly ? O_RDONLY
                        : mode == QIODevice::ReadWrite ? O_RDWR
                                                       : O_WRONLY | O_CREAT;
      const int fd = ::open(QFile::encodeName(path).constData(), flags, 0644);
      if (fd >= 0)
        return false;
      *text = fileErrorReason(f, mode) + QLatin1Char('|') + fileErrorReason(errno, path, mode);
      return true;
    });
    QVERIFY(r.finished);
    if (r.skipped)
      QSKIP(qPrintable(whyNotNobody()));
    QVERIFY2(r.ok, "the access was not refused");
    const QString expected = reason.contains(QLatin1String("%1")) ? reason.arg(here.path()) : reason;
    QCOMPARE(r.text, expected + QLatin1Char('|') + expected);
  }

  void reasonsOfLibrariesAndPrograms_data()
  {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");  // of a module: %f the folder it is looked for in, %n its file
    QTest::newRow("module file missing") << "missing module" << "%n modülü %f klasöründe yok.";
    QTest::newRow("module that is no library")
        << "no library" << "%f klasöründeki %n modülü yüklenemedi: Dosya bu sistemde yüklenebilen bir program kitaplığı değil";
    QTest::newRow("module without the entry point")
        << "no entry"
        << "%f klasöründeki %n modülü yüklenemedi: Dosyada programın aradığı giriş noktası yok (başka bir sürümün "
           "dosyası olabilir)";
    QTest::newRow("system library missing") << "missing soname" << "Böyle bir dosya ya da klasör yok";
    QTest::newRow("program missing") << "missing program" << "Böyle bir dosya ya da klasör yok";
  }

  void reasonsOfLibrariesAndPrograms()
  {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir here;
    QString got;
    if (kind.endsWith(QLatin1String("module")) || kind == QLatin1String("no library")
        || kind == QLatin1String("no entry")) {
      ProgramModule module("vz_yok.so", "vz_no_such_entry", "vz_no_such_interface", 1);
      if (kind == QLatin1String("no library")) {
        module.setPath(here.filePath(QStringLiteral("vz_text.so")));
        QVERIFY(writeBytes(module.path(), "not a library"));
      } else if (kind == QLatin1String("no entry")) {
        module.setPath(QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6"));
      } else {
        module.setPath(here.filePath(QStringLiteral("vz_yok.so")));
      }
      QVERIFY(!module.entry(&got));
      const QFileInfo file(module.path());
      reason.replace(QLatin1String("%f"), file.absolutePath()).replace(QLatin1String("%n"), file.fileName());
    } else if (kind == QLatin1String("missing soname")) {
      QVERIFY(!::dlopen("libvz-no-such-library.so.0", RTLD_NOW | RTLD_LOCAL));
      got = libraryErrorReason(QString::fromLocal8Bit(::dlerror()), false);
    } else {
      QProcess p;
      p.start(here.filePath(QStringLiteral("yok")), {});
      QVERIFY(!p.waitForStarted());
      got = reasonInSystemText(p.errorString(), QStringLiteral("başka"));
    }
    QCOMPARE(got, reason);
  }

  // A text of the system's or of Qt's reaches the user only through the
  // reasons above: no source takes strerror(), dlerror() or the
  // errorString() of a Qt object into a message of its own.
  void noSourceShowsTheSystemsOwnText()
  {
    const QString src = qEnvironmentVariable("VZ_SOURCE_DIR") + QStringLiteral("/src");
    QVERIFY(QFileInfo(src).isDir());
    static const QRegularExpression qtObject(
        QStringLiteral("\\b(?:QFile|QSaveFile|QTemporaryFile|QFileDevice|QIODevice|QProcess|QLibrary|"
                       "QPluginLoader|QLockFile|QLocalSocket|QLocalServer|QImageReader|QImageWriter|"
                       "QTextDocumentWriter|QMovie|QBuffer)\\s*>?\\s*[*&]?\\s*(\\w+)\\s*[({;=,)]"));
    static const QRegularExpression raw(QStringLiteral("\\b(?:strerror|strerror_r|qt_error_string|dlerror)\\s*\\("));
    static const QRegularExpression translated(
        QStringLiteral("\\b(?:fileErrorReason|libraryErrorReason|reasonInSystemText)\\s*\\("));
    QStringList found;
    QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (QFileInfo(path).baseName() == QLatin1String("fileerror"))
        continue;
      QFile f(path);
      QVERIFY(f.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(f.readAll());
      // The Qt objects of the file and of its header.
      QString declarations = text;
      if (path.endsWith(QLatin1String(".cpp"))) {
        QFile header(path.chopped(4) + QStringLiteral(".h"));
        if (header.open(QIODevice::ReadOnly))
          declarations += QString::fromUtf8(header.readAll());
      }
      QSet<QString> objects;
      for (auto m = qtObject.globalMatch(declarations); m.hasNext();)
        objects.insert(m.next().captured(1));
      const QStringList lines = text.split(QLatin1Char('\n'));
      for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.startsWith(QLatin1String("//")) || translated.match(line).hasMatch())
          continue;
        bool bad = raw.match(line).hasMatch();
        for (const QString &o : std::as_const(objects)) {
          if (QRegularExpression(QStringLiteral("\\b%1\\s*(?:\\.|->)\\s*errorString\\s*\\(").arg(o))
                  .match(line)
                  .hasMatch())
            bad = true;
        }
        if (bad)
          found << QStringLiteral("%1:%2: %3").arg(QDir(src).relativeFilePath(path)).arg(i + 1).arg(line);
      }
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
  }
};

QTEST_GUILESS_MAIN(TestFileError)
#include "tst_fileerror.moc"
