/*
 * Helpers for file names and the problem file: splitting a name into folder, base and three-letter
 * extension, replacing characters a name may not hold, comparing names, and reading the open
 * problem file's names through AppSession. They also make an owner's read-only file writable
 * before a write and put its mode back afterwards, check a folder for use, and delete files from a
 * folder. The deletions refuse drive letters, the root and names that are not plain.
 */
#include "filehelpers.h"

#include "appsession.h"
#include "platform/rtext.h"
#include "problemfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace vz {

namespace {

// Both separators count, so paths written either way split alike; -1 when there is neither.
qsizetype lastSeparator(const QString &path)
{
  return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

// True for drive-letter forms such as "C:" or "C:/", and for any folder that is the root or
// resolves to it.
bool isDriveOrRoot(const QString &folder)
{
  static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]?$"));
  if (drive.match(folder).hasMatch())
    return true;
  const QFileInfo info(folder);
  return info.isRoot() || QDir(folder).canonicalPath() == QDir::rootPath();
}

// A name that can only reach a file inside the folder it is joined to: not empty, with no
// separator, and neither "." nor "..".
bool isPlainName(const QString &name)
{
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
         name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

// Only a dot and three letters count: " data.prb " gives ".prb", while "a.xlsx" gives an empty
// string.
QString SFILEEXT(const QString &name)
{
  const QString last = rt::AllTrim(name).right(4);
  if (last.size() == 4 && last.startsWith(QLatin1Char('.')))
    return last;
  return QString();
}

// The extension's last occurrence is cut from the untrimmed name, so trailing spaces go with it:
// "data.prb " gives "data".
QString SFILEBASE(const QString &name)
{
  const QString e = SFILEEXT(name);
  if (e.isEmpty())
    return name;
  return name.left(name.lastIndexOf(e));
}

QString CHRCONT(const QString &name)
{
  QString out = rt::AllTrim(name);
  for (QChar c : QStringLiteral("|:.\\*/<>"))
    out.replace(c, QLatin1Char('_'));
  return out;
}

// Only the name part is changed; the folder and extension are kept: "d/x.y.prb" gives "d/x_y.prb".
QString SCHARFROMBASE(const QString &path)
{
  const QString e = SFILEEXT(path);
  const QString base = SFILEBASE(path);
  const qsizetype sep = lastSeparator(base);
  const QString folder = sep < 0 ? QString() : base.left(sep + 1);
  const QString name = sep < 0 ? base : base.mid(sep + 1);
  return folder + CHRCONT(name) + e;
}

// An empty path leaves every output untouched. The extension runs from the last dot of the file
// part and keeps the dot: "C:\a\b.txt" gives "C:", "\a\", "b" and ".txt".
void MYSPLITPATH(const QString &path, QString *drive, QString *folder, QString *name, QString *extension)
{
  if (path.isEmpty())
    return;
  QString rest = path;
  QString d;
  if (rest.size() >= 2 && rest.at(1) == QLatin1Char(':')) {
    d = rest.left(2);
    rest = rest.mid(2);
  }
  const qsizetype sep = lastSeparator(rest);
  const QString dir = sep < 0 ? QString() : rest.left(sep + 1);
  QString file = sep < 0 ? rest : rest.mid(sep + 1);
  const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
  const QString ext = dot < 0 ? QString() : file.mid(dot);
  if (dot >= 0)
    file = file.left(dot);
  if (drive)
    *drive = d.left(2);
  if (folder)
    *folder = dir.left(255);
  if (name)
    *name = file.left(255);
  if (extension)
    *extension = ext.left(7);
}

// The extensions are compared without case and the bases with case: "A.PRB" matches "A.prb", but
// "a.prb" does not match "A.prb".
bool ISSAMEFILE(const QString &a, const QString &b)
{
  return a.right(4).compare(b.right(4), Qt::CaseInsensitive) == 0 && SFILEBASE(a) == SFILEBASE(b);
}

// Empty when no problem file is open; the two functions below do the same.
QString PROBFILEBASE()
{
  const ProblemFile *f = AppSession::instance().problemFile();
  return f ? f->PROBFILEBASE() : QString();
}

QString PROBFILEDIR()
{
  const ProblemFile *f = AppSession::instance().problemFile();
  return f ? f->PROBFILEDIR() : QString();
}

QString PROBFILENAME()
{
  const ProblemFile *f = AppSession::instance().problemFile();
  return f ? f->PROBFILENAME() : QString();
}

// Always true. `before` is the old mode only when the owner write bit was added here, else -1.
bool RFATRIB(const QString &file, int *before)
{
  if (before)
    *before = -1;
  const QByteArray path = QFile::encodeName(file);
  struct stat st;
  if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
    return true;
  // A file its owner may not read is more than read-only: a write bit
  // alone would open it to no one.
  if ((st.st_mode & (S_IRUSR | S_IWUSR)) == S_IRUSR && ::chmod(path.constData(), (st.st_mode & 07777) | S_IWUSR) == 0
      && before)
    *before = int(st.st_mode & 07777);
  return true;
}

// The mode is restored only while it is still exactly `before` plus the owner write bit: before
// 0444 restores from 0644, and any other change is left alone.
void undoRFATRIB(const QString &file, int before)
{
  if (before < 0)
    return;
  const QByteArray path = QFile::encodeName(file);
  struct stat st;
  if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
      && (st.st_mode & 07777) == (mode_t(before) | S_IWUSR))
    ::chmod(path.constData(), mode_t(before));
}

// Drive-letter forms are never ready; any other folder must be readable and searchable.
bool ISDRIVEREADY(const QString &drive)
{
  const QString d = drive.trimmed();
  if (d.isEmpty() || QRegularExpression(QStringLiteral("^[A-Za-z]:[\\\\/]?$")).match(d).hasMatch())
    return false;
  const QFileInfo info(d);
  return info.isDir() && info.isReadable() && info.isExecutable();
}

bool DELETEFILES(const QString &folder, const QString &mask)
{
  if (folder.trimmed().isEmpty() || isDriveOrRoot(folder) || !QFileInfo(folder).isDir())
    return false;
  // An empty mask or "*.*" means every file, hidden ones included.
  const QString filter = (mask.isEmpty() || mask == QLatin1String("*.*")) ? QStringLiteral("*") : mask;
  if (filter.contains(QLatin1Char('/')) || filter.contains(QLatin1Char('\\')))
    return false;
  const QDir dir(folder);
  const QStringList names = dir.entryList({filter}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  return DELETEFILES(folder, names);
}

bool DELETEFILES(const QString &folder, const QStringList &names)
{
  if (folder.trimmed().isEmpty() || isDriveOrRoot(folder) || !QFileInfo(folder).isDir())
    return false;
  // Every name is checked before anything is removed. The first failed removal returns false, with
  // the earlier files already gone.
  for (const QString &n : names)
    if (!isPlainName(n))
      return false;
  const QDir dir(folder);
  for (const QString &n : names)
    if (!QFile::remove(dir.filePath(n)))
      return false;
  return true;
}

} // namespace vz
