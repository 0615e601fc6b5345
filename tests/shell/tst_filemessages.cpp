// Every message about a file the program could not read or write, as the
// user gets it: the commands chosen with real keys in the main window, the
// dialogs on the way typed into, the program's own message box read and
// answered. Each message names the file it is about once (a long path wraps
// only after a "/"), says why in Turkish, and where the reason is about
// another file (the copy in a chosen folder, the print module) names that
// one. What is copied out of the box is the text as the user reads it,
// paths whole. Faults that root does not meet (no read permission, a folder
// that takes no new files) are met as "nobody", in a child process. A file
// someone grew to 64 GiB is refused unread, in the box of the command.
#include "../editing/referencefixture.h"
#include "../platform/faulttesting.h"
#include "../problem_ui/modalhelper.h"
#include "lockwaitwatch.h"
#include "shellfixture.h"

#include "editing/ui/jqfolderdialogwindow.h"
#include "editing/ui/stddatawindow.h"
#include "platform/boundedread.h"
#include "platform/savelock.h"
#include "problem/ui/yenidosyawindow.h"
#include "shell/ui/logondialog.h"
#include "shell/ui/printmodule.h"
#include "shell/ui/shellinteraction.h"
#include "shell/ui/standardshellwindow.h"
#include "shell/userstable.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTextBoundaryFinder>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include <cstring>

using namespace vz;
using namespace vz::test;

namespace {

enum class Case {
  SaveReadOnlyFile,
  SaveAsIntoReadOnlyFolder,
  SaveAsOntoFolder,
  OpenUnreadable,
  OpenFolder,
  NewOntoFolder,
  BackUpOntoFolderInFolder,
  BackUpIntoMissingFolder,
  BackUpIntoReadOnlyFolder,
  BackUpSourceUnreadable,
  PrintModuleMissing,
  UsersTableUnreadable,
  StartupOptionReadOnlySettings,
  StartupOptionSettingsFolder,
  MatrixSaveLocked,
  OpenHugeProblemFile,
  SaveProblemFileGrownHuge,
  HugeReport,
  HugeMatrix,
  BackUpHugeMatrix,
  HugeUsersTable,
};

constexpr qint64 Huge = qint64(64) << 30;  // as truncate -s 64G leaves a file

// Grows the file at `path` to `size` bytes, as truncate does: a sparse file,
// which costs no disk.
void grow(const QString &path, qint64 size)
{
  QVERIFY(::truncate(QFile::encodeName(path).constData(), off_t(size)) == 0);
}

// Why a table of `size` bytes whose header is the one at `path` now is not
// read: its header declares far less.
QString largerThanDeclared(const QString &path, qint64 size)
{
  const QByteArray head = readBytes(path).left(32);
  const auto u = [&](int at) { return quint32(quint8(at < head.size() ? head.at(at) : 0)); };
  const quint32 count = u(4) | u(5) << 8 | u(6) << 16 | u(7) << 24;
  const qint64 recordLength = u(10) | u(11) << 8;
  const qint64 limit = (u(8) | u(9) << 8) + count * recordLength + 1 + recordLength + 4096;
  return QStringLiteral("Dosya okunamadı: Dosya %1; başlığına göre %2 kayıt tutan bir tablo en çok %3 olur.")
      .arg(sizeText(size), QLocale(QLocale::Turkish).toString(count), sizeText(limit));
}

// The main window's interaction with the program's real boxes and dialogs;
// the reference matrix commands' log-on is granted, except where the users
// table is what the case is about.
class BoxUser : public ShellInteraction {
public:
  bool realLogOn = false;
  LogOnAnswer logOn(const QString &caption) override
  {
    if (realLogOn)
      return ShellInteraction::logOn(caption);
    LogOnAnswer granted;
    granted.ok = true;
    return granted;
  }
};

// A box as the user met it.
struct Box {
  QString text;         // as shown, marks that steer line breaks left out
  QString copied;       // what Ctrl+C on the box's selected text gave
  QString breakFaults;  // where a path named in it may break other than after a "/"
};

// Where the marked text of a label may break, as positions of the text
// without its marks: before each position that is true.
QList<bool> breaksOf(const QString &marked, QString *plain)
{
  const auto isMark = [](QChar c) { return c.unicode() == 0x2060 || c.unicode() == 0x200B; };
  QList<qsizetype> plainAt;
  plain->clear();
  for (QChar c : marked) {
    plainAt.append(plain->size());
    if (!isMark(c))
      plain->append(c);
  }
  plainAt.append(plain->size());
  QList<bool> breaks(plain->size() + 1, false);
  QTextBoundaryFinder lines(QTextBoundaryFinder::Line, marked);
  for (qsizetype at = lines.toNextBoundary(); at > 0; at = lines.toNextBoundary())
    breaks[plainAt.at(at)] = true;
  return breaks;
}

// Inside every occurrence of each of `paths` in the text a line breaks
// after each "/", and nowhere else.
QString breakFaultsOf(const QString &marked, const QStringList &paths)
{
  QString plain;
  const QList<bool> breaks = breaksOf(marked, &plain);
  QStringList faults;
  for (const QString &path : paths) {
    for (qsizetype from = plain.indexOf(path); from >= 0; from = plain.indexOf(path, from + 1)) {
      for (qsizetype k = from + 1; k < from + path.size(); ++k) {
        const bool afterSlash = plain.at(k - 1) == QLatin1Char('/');
        if (breaks.at(k) != afterSlash)
          faults << QStringLiteral("%1 at \"%2|%3\"")
                        .arg(afterSlash ? QStringLiteral("no break") : QStringLiteral("a break inside a name"),
                             plain.mid(from, k - from), plain.mid(k, from + path.size() - k));
      }
    }
  }
  return faults.join(QLatin1Char('\n'));
}

// The system's own texts of its error numbers, in the test's locale and in
// Qt's words: none of them may reach the user.
QString systemTextIn(const QString &text)
{
  for (int err = 1; err < 134; ++err) {
    const QString own = QString::fromLocal8Bit(::strerror(err));
    if (text.contains(own, Qt::CaseInsensitive))
      return own;
  }
  return QString();
}

const QString FieldSeparator = QStringLiteral("\x1e");
const QString BoxSeparator = QStringLiteral("\x1d");

QString joined(const QList<Box> &boxes)
{
  QStringList out;
  for (const Box &b : boxes)
    out << b.text + FieldSeparator + b.copied + FieldSeparator + b.breakFaults;
  return out.join(BoxSeparator);
}

QList<Box> split(const QString &text)
{
  QList<Box> boxes;
  for (const QString &b : text.split(BoxSeparator, Qt::SkipEmptyParts)) {
    const QStringList f = b.split(FieldSeparator);
    boxes.append({f.value(0), f.value(1), f.value(2)});
  }
  return boxes;
}

// What happens in the main window, and what it must say.
struct Scene {
  QString path;            // the file the message is about: named once
  QString expected;        // the whole message
  bool asNobody = false;
  bool realLogOn = false;
  QString openAnswer;      // the file chosen in "&Aç..."
  QString saveAsAnswer;    // the name chosen in "&Farklı Kaydet"
  QString typed;           // typed into the dialog the command opens
  QString printModule;     // the print module's file, when the case prints
  // The keys, after the example problem was opened when `openFirst`.
  bool openFirst = false;
  bool problemStays = false;  // the problem opened first is still open after the message
  int questionsFirst = 0;     // boxes answered "&Evet" (Return) before the message
  std::function<void(QWidget *window)> keys;
};

void press(QWidget *w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
  QTest::keyClick(w, key, modifiers);
}

} // namespace

class TstFileMessages : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> m_base;
  QString m_program;
  QString m_openAfter;  // the problem file open when the command was over

  QString data(const QString &name) const { return m_program + QStringLiteral("/Data/") + name; }
  QString example() const { return data(QStringLiteral("ORNEK-SUT-INEGI.RVD")); }
  static QString settingsFile()
  {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Tervolu/VKSetings.conf");
  }

  // Sets the files up for `which` and says what to do and expect.
  void scene(Case which, Scene &s);
  // Runs `s` in a main window made for it: the boxes it showed.
  QList<Box> run(const Scene &s);

private slots:
  void init()
  {
    // A folder with a long name full of hyphens, where a line would break
    // inside a name were it let.
    m_base = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/Vesk-Zyr-dosya-iletileri-XXXXXX"));
    QVERIFY(m_base->isValid());
    QVERIFY(setMode(m_base->path(), 0755));
    m_program = m_base->filePath(QStringLiteral("Vesk-Zyr-program-klasoru"));
    QVERIFY(QDir().mkpath(m_program + QStringLiteral("/Data")));
    QVERIFY(QFile::copy(qEnvironmentVariable("VZ_SOURCE_DIR") + QStringLiteral("/examples/ORNEK_SUT_INEGI.RVD"),
                        example()));
    QVERIFY(setMode(example(), 0644));
    writeReference(m_program);
    QCOMPARE(UsersTable(m_program).ensure(), UsersTable::State::Ready);
    closeSessionProblem();
    AppSession::instance().setProgramDir(m_program);
  }

  void cleanup()
  {
    SaveLock::setFolderWaitMs(FolderLockWaitMs);
    AppSession::instance().setCurrentReportFile(QString());
    QDir(settingsFile()).removeRecursively();
    clearSettings();
    closeSessionProblem();
    setPrintModulePath(QString());
    m_base.reset();
  }

  void messageNamesItsFileOnceAndSaysWhy_data();
  void messageNamesItsFileOnceAndSaysWhy();
};

void TstFileMessages::scene(Case which, Scene &s)
{
  const QString backUpFolder = m_base->filePath(QStringLiteral("Yedek-klasoru-2024"));
  const auto backUp = [&s](const QString &typed) {
    s.typed = typed;
    s.keys = [](QWidget *window) { menuItem(window, Qt::Key_M, Qt::Key_Y); };  // "RM Dosyası (dBF) &Yedekle"
  };
  switch (which) {
  case Case::SaveReadOnlyFile:
    s.path = example();
    s.openFirst = true;
    s.keys = [this](QWidget *window) {
      AppSession::instance().problem().changed.feedNames = true;
      // Opening gave the file its write permission back; it has lost it since.
      QVERIFY(setMode(example(), 0444));
      press(window, Qt::Key_K, Qt::ControlModifier);  // "&Kaydet..."
    };
    s.expected = QStringLiteral("Dosyaya kaydetme sırasında hata!\n\n%1 dosyasına kaydedilemedi: Dosya salt okunur "
                                "(yazma izni yok); değiştirilmedi").arg(s.path);
    break;
  case Case::SaveAsIntoReadOnlyFolder:
    // The Data folder is root's: nobody may change the problem file in it,
    // not add one.
    QVERIFY(setMode(example(), 0666));
    s.asNobody = true;
    s.openFirst = true;
    s.saveAsAnswer = data(QStringLiteral("KOPYA.RVD"));
    s.path = data(QStringLiteral("KOPYA1.RVD"));
    s.keys = [](QWidget *window) { press(window, Qt::Key_F, Qt::ControlModifier); };  // "&Farklı Kaydet"
    s.expected = QStringLiteral("Dosyaya kaydetme sırasında hata!\n\n%1 dosyasına kaydedilemedi: Dosyanın bulunduğu "
                                "klasöre yazma izni yok").arg(s.path);
    break;
  case Case::SaveAsOntoFolder:
    // "Farklı Kaydet" writes the chosen name with "1" added: a folder is there.
    s.openFirst = true;
    s.saveAsAnswer = data(QStringLiteral("FKLASOR"));
    s.path = data(QStringLiteral("FKLASOR1.RVD"));
    QVERIFY(QDir().mkdir(s.path));
    s.keys = [](QWidget *window) { press(window, Qt::Key_F, Qt::ControlModifier); };
    s.expected = QStringLiteral("Dosyaya kaydetme sırasında hata!\n\n%1 dosyasına kaydedilemedi: Bu bir klasör, dosya "
                                "değil").arg(s.path);
    break;
  case Case::OpenUnreadable:
    s.asNobody = true;
    s.path = example();
    QVERIFY(setMode(s.path, 0));
    s.openAnswer = s.path;
    s.keys = [](QWidget *window) { press(window, Qt::Key_A, Qt::ControlModifier); };  // "&Aç..."
    s.expected = QStringLiteral("%1 veri dosyasını açmada hata!\n\nOkuma ve yazma izni yok").arg(s.path);
    break;
  case Case::OpenFolder:
    // Known to be no problem file before the open one is closed: it stays.
    s.openFirst = true;
    s.problemStays = true;
    s.path = data(QStringLiteral("KLASOR.RVD"));
    QVERIFY(QDir().mkdir(s.path));
    s.openAnswer = s.path;
    s.keys = [](QWidget *window) { press(window, Qt::Key_A, Qt::ControlModifier); };
    s.expected = QStringLiteral("%1 bir klasör; Vesk_Zyr 2.0 veri dosyası değil...").arg(s.path);
    break;
  case Case::NewOntoFolder:
    s.path = data(QStringLiteral("YENI-RASYON.RVD"));
    QVERIFY(QDir().mkdir(s.path));
    s.typed = QStringLiteral("YENI-RASYON");
    s.keys = [](QWidget *window) { press(window, Qt::Key_Y, Qt::ControlModifier); };  // "&Yeni..."
    s.expected = QStringLiteral("Dosya Oluşturmada hata...\n\n%1 dosyası oluşturulamadı: Bu bir klasör, dosya değil")
                     .arg(s.path);
    break;
  case Case::BackUpOntoFolderInFolder:
    // The user chose the folder on purpose; what is in the way is the
    // folder MATKUMAD.DBF in it.
    s.path = backUpFolder + QStringLiteral("/MATKUMAD.DBF");
    QVERIFY(QDir().mkpath(s.path));
    backUp(backUpFolder);
    s.expected = QStringLiteral("Dosya kopyalama hatası!\n\nYedek %1 dosyasına yazılamadı: Bu bir klasör, dosya değil")
                     .arg(s.path);
    break;
  case Case::BackUpIntoMissingFolder:
    s.path = backUpFolder;
    backUp(backUpFolder);
    s.expected = QStringLiteral("%1 klasörü hazır değil!\n\nHazırlayıp tekrar deneyiniz.\n\nBöyle bir klasör yok.")
                     .arg(s.path);
    break;
  case Case::BackUpIntoReadOnlyFolder:
    s.asNobody = true;
    s.path = backUpFolder;
    QVERIFY(QDir().mkdir(s.path));
    QVERIFY(setMode(s.path, 0755));
    backUp(backUpFolder);
    s.expected = QStringLiteral("%1 klasörü hazır değil!\n\nHazırlayıp tekrar deneyiniz.\n\nKlasöre yazma izni yok.")
                     .arg(s.path);
    break;
  case Case::BackUpSourceUnreadable:
    s.asNobody = true;
    s.path = m_program + QStringLiteral("/MATKUMAD.DBF");
    QVERIFY(setMode(s.path, 0));
    QVERIFY(QDir().mkdir(backUpFolder));
    QVERIFY(setMode(backUpFolder, 0777));
    backUp(backUpFolder);
    // The matrix is only read: what else the file refuses is no matter here.
    s.expected = QStringLiteral("Dosya kopyalama hatası!\n\nProgramın referans matris dosyası %1 okunamadı: Okuma "
                                "izni yok").arg(s.path);
    break;
  case Case::PrintModuleMissing:
    // The module is looked for in the program's folder, where it is not.
    s.path = m_program;
    s.printModule = m_program + QStringLiteral("/vz_print.so");
    s.keys = [](QWidget *window) {
      press(window, Qt::Key_E, Qt::ControlModifier);  // "&Editörde Gözlem": an untitled report
      menuItem(window, Qt::Key_D, Qt::Key_Z);          // "Ya&zdır..."
    };
    s.expected = QStringLiteral("Yazdırma modülü açılamadı; yazdırılamıyor.\n\nvz_print.so modülü %1 klasöründe yok.")
                     .arg(s.path);
    break;
  case Case::UsersTableUnreadable:
    s.asNobody = true;
    s.realLogOn = true;
    s.path = m_program + QStringLiteral("/KULLANICIID.DBF");
    QVERIFY(setMode(s.path, 0));
    s.keys = [](QWidget *window) { menuItem(window, Qt::Key_M, Qt::Key_Y); };  // asks for the log-on first
    s.expected = QStringLiteral("Kullanıcı tablosu açılamadı:\n%1\nOkuma izni yok").arg(s.path);
    break;
  case Case::StartupOptionReadOnlySettings:
  case Case::StartupOptionSettingsFolder:
    s.path = settingsFile();
    if (which == Case::StartupOptionReadOnlySettings) {
      writeSetting(QStringLiteral("VKlogo"), QStringLiteral("0"));
      QVERIFY(setMode(s.path, 0444));
    } else {
      QVERIFY(QDir().mkpath(s.path));
    }
    s.keys = [](QWidget *window) {
      menuItem(window, Qt::Key_Y, Qt::Key_B);  // "&Yardım", "&Başlarken"
      QTRY_VERIFY(QApplication::activePopupWidget());
      press(QApplication::activePopupWidget(), Qt::Key_L);  // "&Logo Göster"
    };
    s.expected = QStringLiteral("Başlangıç ayarı kaydedilemedi; seçenek değişmedi.\n\n%1 dosyasına yazılamadı: %2")
                     .arg(s.path, which == Case::StartupOptionReadOnlySettings
                                      ? QStringLiteral("Dosya salt okunur (yazma izni yok); değiştirilmedi")
                                      : QStringLiteral("Bu bir klasör, dosya değil"));
    break;
  case Case::MatrixSaveLocked:
    // Another session holds the matrix's save lock past the wait: the
    // window's question, answered "&Evet", ends in the refusal.
    s.path = m_program + QStringLiteral("/MATKUMAD.DBF");
    s.questionsFirst = 1;
    s.keys = [path = s.path](QWidget *window) {
      menuItem(window, Qt::Key_M, Qt::Key_M);  // "Referans &Matris", "&Matris Yazımı"
      STDDATAWINDOW *w = STDDATAWINDOW::find(static_cast<STANDARDSHELLWINDOW *>(window)->mdiArea());
      QVERIFY(w);
      QTest::keyClick(w->browser(), Qt::Key_F5);  // a feedstuff added
      const LockingProcess other(path);
      QVERIFY(other.held());
      SaveLock::setFolderWaitMs(500);
      menuItem(window, Qt::Key_P, Qt::Key_P);  // "&Pencere", "Ka&pat"
    };
    s.expected = QStringLiteral("Referans matris dosyası kaydedilemedi!\n\n%1 dosyasına kaydedilemedi: Dosya başka bir "
                                "kullanıcı tarafından kullanılıyor.").arg(s.path);
    break;
  // Files someone grew to 64 GiB: each read is refused, and says so in the
  // box of the command that read.
  case Case::OpenHugeProblemFile:
    s.path = example();
    s.openAnswer = s.path;
    s.expected = QStringLiteral("%1 veri dosyasını açmada hata!\n\n").arg(s.path) + largerThanDeclared(s.path, Huge);
    grow(s.path, Huge);
    s.keys = [](QWidget *window) { press(window, Qt::Key_A, Qt::ControlModifier); };  // "&Aç..."
    break;
  case Case::SaveProblemFileGrownHuge:
    s.path = example();
    s.openFirst = true;
    s.problemStays = true;
    s.expected = QStringLiteral("Dosyaya kaydetme sırasında hata!\n\n%1 dosyasına kaydedilemedi: ").arg(s.path)
                 + largerThanDeclared(s.path, Huge);
    s.keys = [path = s.path](QWidget *window) {
      AppSession::instance().problem().changed.feedNames = true;
      grow(path, Huge);
      press(window, Qt::Key_K, Qt::ControlModifier);  // "&Kaydet..."
    };
    break;
  case Case::HugeReport:
    s.path = data(QStringLiteral("RAPOR.TXT"));
    QVERIFY(writeBytes(s.path, "rapor\r\n"));
    grow(s.path, Huge);
    AppSession::instance().setCurrentReportFile(s.path);
    s.keys = [](QWidget *window) { press(window, Qt::Key_E, Qt::ControlModifier); };  // "&Editörde Gözlem"
    s.expected = QStringLiteral("%1 dosyası açılamıyor...\n\nDosya 65.536,0 MB; program en çok 8,0 MB büyüklüğündeki "
                                "bir dosyayı okur.").arg(s.path);
    break;
  case Case::HugeMatrix:
    s.path = m_program + QStringLiteral("/MATKUMAD.DBF");
    s.expected = QStringLiteral("Referans matris dosyası açma hatası!\n\n%1\n").arg(s.path)
                 + largerThanDeclared(s.path, Huge);
    grow(s.path, Huge);
    s.keys = [](QWidget *window) { menuItem(window, Qt::Key_M, Qt::Key_M); };  // "&Matris Yazımı"
    break;
  case Case::BackUpHugeMatrix:
    s.path = m_program + QStringLiteral("/MATKUMAD.DBF");
    QVERIFY(QDir().mkdir(backUpFolder));
    backUp(backUpFolder);
    s.expected = QStringLiteral("Dosya kopyalama hatası!\n\nProgramın referans matris dosyası %1 okunamadı: ").arg(s.path)
                 + largerThanDeclared(s.path, Huge).mid(QStringLiteral("Dosya okunamadı: ").size());
    grow(s.path, Huge);
    break;
  case Case::HugeUsersTable:
    s.realLogOn = true;
    s.path = m_program + QStringLiteral("/KULLANICIID.DBF");
    s.expected = QStringLiteral("Kullanıcı tablosu açılamadı:\n%1\n").arg(s.path) + largerThanDeclared(s.path, Huge);
    grow(s.path, Huge);
    s.keys = [](QWidget *window) { menuItem(window, Qt::Key_M, Qt::Key_Y); };  // asks for the log-on first
    break;
  }
}

QList<Box> TstFileMessages::run(const Scene &s)
{
  BoxUser ui;
  ui.realLogOn = s.realLogOn;
  ScriptedFileDialogs dialogs;
  if (!s.openAnswer.isEmpty())
    dialogs.openAnswers.enqueue(s.openAnswer);
  if (!s.saveAsAnswer.isEmpty())
    dialogs.saveAsAnswers.enqueue({s.saveAsAnswer, 1});
  if (!s.printModule.isEmpty())
    setPrintModulePath(s.printModule);
  STANDARDSHELLWINDOW window(ui, dialogs, StartupSettings());
  ui.setOwner(&window);
  window.resize(900, 640);
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window))
    return {};
  if (s.openFirst) {
    dialogs.openAnswers.prepend(example());
    press(&window, Qt::Key_A, Qt::ControlModifier);
    if (!AppSession::instance().problemFile())
      return {};
  }

  // Each window the command opens, answered as the user would: the
  // dialogs typed into, a box read and closed with Return; a log-on shown
  // again after its message is left with Escape.
  QList<Box> boxes;
  QPointer<QWidget> last;
  qsizetype boxesThen = -1;
  QTimer watch;
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || (modal == last && boxes.size() == boxesThen))
      return;
    last = modal;
    boxesThen = boxes.size();
    QWidget *focus = modal->focusWidget() ? modal->focusWidget() : modal;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
      QLabel *label = nullptr;
      for (QLabel *l : box->findChildren<QLabel *>())
        if (l->text() == box->text())
          label = l;
      Box seen;
      QString plain;
      breaksOf(box->text(), &plain);
      seen.text = plain;
      seen.breakFaults = breakFaultsOf(box->text(), QStringList{s.path});
      if (!qEnvironmentVariableIsEmpty("VZ_GRAB_DIR"))
        box->grab().save(qEnvironmentVariable("VZ_GRAB_DIR") + QStringLiteral("/filemessage-%1-%2.png")
                             .arg(QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')))
                             .arg(boxes.size() + 1));
      if (label) {
        QApplication::clipboard()->clear();
        label->setSelection(0, int(label->text().size()));
        QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
        seen.copied = QApplication::clipboard()->text();
      }
      boxes.append(seen);
      QTest::keyClick(focus, Qt::Key_Return);
    } else if (qobject_cast<LOGONDIALOG *>(modal) && boxes.isEmpty()) {
      // The dialog's own focus, not the application's: the window the menu
      // closed into may still be the active one when the dialog shows.
      typeText(focus, QStringLiteral("DAXU"));
      QTest::keyClick(focus, Qt::Key_Tab);
      typeText(modal->focusWidget(), QStringLiteral("MV83"));
      QTest::keyClick(modal->focusWidget(), Qt::Key_Return);
    } else if (qobject_cast<YENIDOSYAWINDOW *>(modal) || qobject_cast<JQFOLDERDIALOGWINDOW *>(modal)) {
      typeText(focus, s.typed);
      QTest::keyClick(focus, Qt::Key_Return);
    } else {
      QTest::keyClick(focus, Qt::Key_Escape);
    }
  });
  watch.start();
  s.keys(&window);
  watch.stop();
  const ProblemFile *open = AppSession::instance().problemFile();
  m_openAfter = open ? open->path() : QString();
  closeSessionProblem();
  return boxes;
}

void TstFileMessages::messageNamesItsFileOnceAndSaysWhy_data()
{
  QTest::addColumn<Case>("which");
  QTest::newRow("Kaydet, a read-only problem file") << Case::SaveReadOnlyFile;
  QTest::newRow("Farklı Kaydet, a folder that takes no new files") << Case::SaveAsIntoReadOnlyFolder;
  QTest::newRow("Farklı Kaydet, a folder of the target's name") << Case::SaveAsOntoFolder;
  QTest::newRow("Aç, a problem file of mode 000") << Case::OpenUnreadable;
  QTest::newRow("Aç, a folder named as a problem file") << Case::OpenFolder;
  QTest::newRow("Yeni, a folder of the new file's name") << Case::NewOntoFolder;
  QTest::newRow("back-up, a folder MATKUMAD.DBF in the chosen folder") << Case::BackUpOntoFolderInFolder;
  QTest::newRow("back-up, a missing folder") << Case::BackUpIntoMissingFolder;
  QTest::newRow("back-up, a folder that takes no new files") << Case::BackUpIntoReadOnlyFolder;
  QTest::newRow("back-up, the matrix unreadable") << Case::BackUpSourceUnreadable;
  QTest::newRow("printing, no print module") << Case::PrintModuleMissing;
  QTest::newRow("log-on, a users table of mode 000") << Case::UsersTableUnreadable;
  QTest::newRow("Başlarken, a read-only settings file") << Case::StartupOptionReadOnlySettings;
  QTest::newRow("Başlarken, a folder in the settings file's place") << Case::StartupOptionSettingsFolder;
  QTest::newRow("matrix window's save, the matrix held by another session") << Case::MatrixSaveLocked;
  QTest::newRow("Aç, a problem file of 64 GiB") << Case::OpenHugeProblemFile;
  QTest::newRow("Kaydet, the problem file grown to 64 GiB since it was opened") << Case::SaveProblemFileGrownHuge;
  QTest::newRow("Editörde Gözlem, a report of 64 GiB") << Case::HugeReport;
  QTest::newRow("Matris Yazımı, a matrix of 64 GiB") << Case::HugeMatrix;
  QTest::newRow("back-up, a matrix of 64 GiB") << Case::BackUpHugeMatrix;
  QTest::newRow("log-on, a users table of 64 GiB") << Case::HugeUsersTable;
}

void TstFileMessages::messageNamesItsFileOnceAndSaysWhy()
{
  QFETCH(Case, which);
  Scene s;
  scene(which, s);
  if (QTest::currentTestFailed())
    return;
  if (s.asNobody && !isRoot())
    QSKIP("the fault is met as nobody, which needs root to switch to");
  QList<Box> boxes;
  if (s.asNobody) {
    // A child forked while a thread of Qt's pool waits for work (the
    // report window's) would hand the log-on check to that thread, which
    // the child does not have: the pool's threads are ended first.
    QThreadPool::globalInstance()->waitForDone();
    const ChildAnswer a = inChildAsNobody([&](QString *text) {
      *text = joined(run(s));
      return true;
    });
    QVERIFY(a.finished);
    if (a.skipped)
      QSKIP(qPrintable(whyNotNobody()));
    boxes = split(a.text);
  } else {
    boxes = run(s);
  }

  QCOMPARE(boxes.size(), 1 + s.questionsFirst);
  const Box &box = boxes.last();
  QCOMPARE(box.text, s.expected);
  QCOMPARE(box.text.count(s.path), 1);
  const QString english = systemTextIn(box.text);
  QVERIFY2(english.isEmpty(), qPrintable(english));
  QVERIFY2(box.breakFaults.isEmpty(), qPrintable(box.breakFaults));
  QCOMPARE(box.copied, s.expected);
  if (s.problemStays)
    QCOMPARE(m_openAfter, example());
}

QTEST_MAIN(TstFileMessages)
#include "tst_filemessages.moc"
