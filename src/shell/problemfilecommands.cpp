#include "problemfilecommands.h"

#include "filecommanddialogs.h"
#include "platform/dbftable.h"
#include "platform/fileerror.h"
#include "platform/savefile.h"
#include "problem/appsession.h"
#include "problem/filehelpers.h"
#include "problem/interaction.h"
#include "problem/problemfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace vz {

namespace {

bool sameFile(const QString &a, const QString &b)
{
  if (a == b)
    return true;
  const QString ca = QFileInfo(a).canonicalFilePath();
  return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The reasons of a refused or failed save, under the command's own line,
// which names no file: the file is named here, once.
QString notSaved(const QString &path, const QString &why)
{
  return path + QStringLiteral(" dosyasına kaydedilemedi: ") + why;
}

QString notCreated(const QString &path, const QString &why)
{
  return path + QStringLiteral(" dosyası oluşturulamadı: ") + why;
}

QString notAProblemFile(const QString &f)
{
  return f + QStringLiteral(" dosyası bir Vesk_Zyr 2.0 veri dosyası değil...");
}

} // namespace

ProblemFileCommands::ProblemFileCommands(AppSession &session, Interaction &ui,
                                         FileCommandDialogs &dialogs, Hooks hooks)
    : m_session(session), m_ui(ui), m_dialogs(dialogs), m_hooks(std::move(hooks))
{
}

QString ProblemFileCommands::defaultCaption()
{
  return QStringLiteral("Vesk_Zyr 2.0 - Optimal & Manuel Sığır Rasyonu Hazırlama Programı");
}

void ProblemFileCommands::vkDefaults(const QString &programDir)
{
  if (!programDir.isEmpty() && QDir::currentPath() != QDir(programDir).absolutePath())
    QDir::setCurrent(programDir);
}

bool ProblemFileCommands::closeWindows()
{
  return !m_hooks.closeProblemWindows || m_hooks.closeProblemWindows();
}

bool ProblemFileCommands::doOpenFile(const QString &f)
{
  if (f.isEmpty())
    return false;
  if (f.size() <= 3 || f.right(4).toUpper() != QLatin1String(".RVD")) {
    m_ui.errorMessage(notAProblemFile(f));
    return false;
  }
  // A folder (or a device) of that name is there, not missing: it is no
  // problem file, known as soon as the name is, and the open problem stays.
  if (const QFileInfo there(f); there.isDir()) {
    m_ui.errorMessage(f + QStringLiteral(" bir klasör; Vesk_Zyr 2.0 veri dosyası değil..."));
    return false;
  } else if (there.exists() && !there.isFile()) {
    m_ui.errorMessage(withReason(notAProblemFile(f), notFoundReason(f)));
    return false;
  }
  if (ProblemFile *open = m_session.problemFile()) {
    if (open->path() == f)
      return false;
    if (!closeWindows() || !askSaveAndClose())
      return false;
  }

  int modeBefore = -1;
  RFATRIB(f, &modeBefore);
  // An open that fails leaves the file's permission bits as they were.
  auto keepMode = qScopeGuard([&] { undoRFATRIB(f, modeBefore); });
  if (!QFileInfo(f).isFile()) {
    m_ui.errorMessage(withReason(f + QStringLiteral(" dosyası bulunamıyor..."), notFoundReason(f)));
    return false;
  }
  auto *file = new ProblemFile;
  bool opened = file->open(f);
  // Marked half written, and no record of this user's put it back: the
  // user decides whether to take it as it is.
  if (!opened && file->refusedHalfWritten()) {
    if (!m_ui.askYesNoDefaultNo(DbfTable::halfWrittenQuestion(f), QStringLiteral("Yarım Yazılmış Olabilir"),
                                Interaction::Icon::Exclamation)) {
      delete file;
      return false;
    }
    opened = file->open(f, true);
  }
  if (!opened) {
    // The reason goes with it: a file the program will not open as it is
    // needs the user to know why.
    const QString why = file->errorString();
    delete file;
    m_ui.errorMessage(withReason(f + QStringLiteral(" veri dosyasını açmada hata!"), why));
    return false;
  }
  keepMode.dismiss();
  m_session.setProblemFile(file);
  file->AKTPRODIZOLUSTUR(m_session.problem());
  m_hooks.problemChanged();
  m_hooks.setCaption(QStringLiteral("Vesk_Zyr 2.0 - ") + f);
  return true;
}

bool ProblemFileCommands::fileOpen()
{
  if (!closeWindows())
    return false;
  const QString chosen = m_dialogs.askOpenFile(m_session.dataDir());
  vkDefaults(m_session.programDir());
  return !chosen.isEmpty() && doOpenFile(chosen);
}

bool ProblemFileCommands::newFile()
{
  if (!closeWindows())
    return false;
  const QString typed = m_ui.askNewProblemName();
  if (typed.trimmed().isEmpty())
    return false;
  const QString path = m_session.dataDir() + QLatin1Char('/') + CHRCONT(typed) + QStringLiteral(".RVD");

  if (ProblemFile *open = m_session.problemFile(); open && sameFile(path, open->path())) {
    m_ui.errorMessage(path + QStringLiteral(" Dosyası şu an açık!\n\n"
                                            "Açık dosyanın yerine yeni dosya oluşturulamaz."));
    return false;
  }
  // A refused create is said in a box, as a refused save is: the status bar
  // is easily missed, and has no room for the file's name.
  const QString cannotCreate = QStringLiteral("Dosya Oluşturmada hata...");
  if (const QString why = saveTargetRefusal(path); !why.isEmpty()) {
    m_ui.errorMessage(withReason(cannotCreate, notCreated(path, why)));
    return false;
  }
  if (!askOverwrite(m_ui, path))
    return false;
  // Replaces an older file only once the new one is complete.
  if (QString why; !ProblemFile::createNew(path, &why)) {
    m_ui.errorMessage(withReason(cannotCreate, notCreated(path, why)));
    return false;
  }
  if (!doOpenFile(path))
    return false;

  RationProblem &problem = m_session.problem();
  problem.params = RationProblem::defaultParams();
  problem.changed.params = true;
  m_hooks.problemChanged();
  if (!save())
    return false;
  m_ui.statusMessage(QStringLiteral("Dosya oluşturuldu!"));
  return true;
}

bool ProblemFileCommands::save()
{
  ProblemFile *file = m_session.problemFile();
  if (!file)
    return false;
  RationProblem &problem = m_session.problem();
  bool saved = file->PROBDBFUPDATE(problem);
  // Asked again where another session saved the file between a question
  // and its answer: the answer was given for what the question showed.
  while (!saved && !file->changedOnDisk().isEmpty()) {
    // Another session saved a part since we read it that cannot stand
    // beside ours: the user decides whose change stays, knowing what either
    // answer costs.
    QString text;
    if (file->changedSinceQuestion())
      text = QStringLiteral("Siz yanıtlarken dosya başka bir oturumda yeniden kaydedildi; yanıtınız yeniden "
                            "soruluyor.\n\n");
    text += file->path() + QStringLiteral(" dosyasındaki ") + file->changedOnDisk().join(QStringLiteral(", "))
            + QStringLiteral(" siz okuduktan sonra başka bir oturumda değiştirilip kaydedilmiş.\n\n"
                             "Üzerine Yaz: Sizin değişiklikleriniz bu bölümlerle birlikte dosyaya yazılsın; öteki "
                             "oturumun bu bölümlerdeki değişiklikleri silinir.\n"
                             "Benimkileri At: Bu bölümler dosyadaki gibi alınsın; sizin bu bölümlerdeki "
                             "değişiklikleriniz atılır.\n"
                             "İptal: Hiçbir şey yazılmasın; değişiklikleriniz pencerelerde kalsın.");
    if (const QStringList alsoDiscarded = file->droppedIf(ProblemFile::ChangedOnDisk::DiscardMine);
        !alsoDiscarded.isEmpty())
      text += QStringLiteral("\n\nSizinkiler atılırsa, bunlarla bir arada tutarlı bir problem olmayacağı için şu "
                             "bölümlerdeki değişiklikleriniz de atılır: ")
              + alsoDiscarded.join(QStringLiteral(", ")) + QLatin1Char('.');
    switch (m_ui.askChangedOnDisk(text, QStringLiteral("Uyarı..."))) {
    case Interaction::ChangedOnDisk::WriteOver:
      saved = file->PROBDBFUPDATE(problem, ProblemFile::ChangedOnDisk::WriteOver);
      break;
    case Interaction::ChangedOnDisk::DiscardMine:
      saved = file->PROBDBFUPDATE(problem, ProblemFile::ChangedOnDisk::DiscardMine);
      break;
    case Interaction::ChangedOnDisk::Cancel:
      return false;
    }
  }
  if (saved && file->wasReread())
    m_hooks.problemChanged();
  if (!saved) {
    m_ui.errorMessage(withReason(QStringLiteral("Dosyaya kaydetme sırasında hata!"),
                                 notSaved(file->path(), file->errorString())));
    return false;
  }
  if (file->keptNoneOfMine())
    m_ui.information(file->path() + QStringLiteral(" dosyasındaki içerik alındı; sizin değişiklikleriniz atıldı."),
                     QStringLiteral("Bilgi..."));
  else if (const QStringList discarded = file->discardedParts(); !discarded.isEmpty())
    m_ui.warning(file->path() + QStringLiteral(" dosyasına değişikliklerinizin bir kısmı kaydedildi. Şu bölümlerdeki "
                                               "değişiklikleriniz, sorulduğu gibi, dosyadakiler alınarak atıldı: ")
                     + discarded.join(QStringLiteral(", ")) + QLatin1Char('.'),
                 QStringLiteral("Uyarı..."));
  return true;
}

bool ProblemFileCommands::saveAs()
{
  ProblemFile *file = m_session.problemFile();
  if (!file || !closeWindows())
    return false;
  const FileCommandDialogs::SaveAsChoice choice = m_dialogs.askSaveAs(file->path(), m_session.dataDir());
  vkDefaults(m_session.programDir());

  const QString cleaned = choice.path.trimmed().isEmpty() ? QString() : SCHARFROMBASE(choice.path);
  if (cleaned.isEmpty()) {
    m_ui.statusMessage(QStringLiteral("Geçerli dosya adı girilmedi..."));
    return true;
  }
  const bool rvd = choice.filterIndex != 2;
  const QString target = SFILEBASE(cleaned) + QStringLiteral("1")
                         + (rvd ? QStringLiteral(".RVD") : QStringLiteral(".VVD"));
  if (sameFile(target, file->path())) {
    m_ui.statusMessage(QStringLiteral("Açık dosyayı kendi üzerine kaydetme teşbbüsü..."));
    return false;
  }
  // The target is the chosen name with "1" added: the message names it,
  // the file that was not written.
  const auto failed = [&](const QString &why) {
    m_ui.errorMessage(rvd ? withReason(QStringLiteral("Dosyaya kaydetme sırasında hata!"), notSaved(target, why))
                          : withReason(QStringLiteral("Dosya oluşturmada hata!"), notCreated(target, why)));
    return false;
  };
  if (const QString why = saveTargetRefusal(target); !why.isEmpty())
    return failed(why);
  if (!askOverwrite(m_ui, target, Interaction::Icon::Stop))
    return false;
  // The open file keeps its own content: a user saving under a new name may
  // want the original as it was.
  if (rvd) {
    if (!file->saveAs(target, m_session.problem()))
      return failed(file->errorString());
    m_ui.statusMessage(QStringLiteral("Dosya başarıyla kaydedildi..."));
    // The changes live on in the target; closing the original must not offer
    // to write them there too.
    const ChangedFlags flags = m_session.problem().changed;
    m_session.problem().changed.clear();
    if (!doOpenFile(target) && m_session.problemFile() == file)
      m_session.problem().changed = flags;
    return true;
  }
  if (!file->CREATE_VSK_DBFFILE(target, &m_session.problem()))
    return failed(file->errorString());
  m_ui.statusMessage(QStringLiteral("Dosya başarıyla kaydedildi..."));
  return true;
}

bool ProblemFileCommands::askSaveAndClose()
{
  ProblemFile *file = m_session.problemFile();
  if (!file)
    return true;
  if (m_session.problem().changed.any()
      && m_ui.askYesNo(file->path() + QStringLiteral(" Dosyasındaki veriler değişmiş.\n\n"
                                                     "Değişiklikleri kaydetmek istiyor musunuz?"),
                       QStringLiteral("Uyarı..."))
      && !save()) {
    return false;
  }
  file->close();
  m_session.setProblemFile(nullptr);
  delete file;
  m_session.problem().reset();
  m_hooks.setCaption(defaultCaption());
  m_hooks.problemChanged();
  return true;
}

bool ProblemFileCommands::fileClose()
{
  if (!m_session.problemFile())
    return true;
  return closeWindows() && askSaveAndClose();
}

bool ProblemFileCommands::closeForExit()
{
  return fileClose();
}

} // namespace vz
