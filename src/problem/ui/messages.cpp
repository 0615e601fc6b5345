#include "messages.h"
#include "controls/windowicons.h"
#include "soundmodule.h"
#include "platform/programmodule.h"
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBoundaryFinder>

namespace vz {

namespace {

QString orDefault(const QString &caption, const char *fallback)
{
  return caption.isNull() ? QString::fromUtf8(fallback) : caption;
}

// Marks that steer where a line may break and show nothing: a word joiner
// takes a break away, a zero-width space gives one.
constexpr char16_t WordJoiner = 0x2060;
constexpr char16_t ZeroWidthSpace = 0x200B;

// Whether a path begins at `at`: a "/" that starts a word.
bool opensPath(const QString &text, qsizetype at)
{
  if (text.at(at) != QLatin1Char('/'))
    return false;
  if (at == 0)
    return true;
  const QChar before = text.at(at - 1);
  return before.isSpace() || before == QLatin1Char('(') || before == QLatin1Char('"');
}

// The text with the breaks inside its paths steered: the line-breaking
// rules would break a path after a "-" in the middle of a folder's name
// ("Vesk-" / "Zyr"), and not after a "/" that a digit follows.
QString steerPathBreaks(const QString &text)
{
  QString out;
  out.reserve(text.size() + text.size() / 4);
  qsizetype i = 0;
  while (i < text.size()) {
    if (!opensPath(text, i)) {
      out += text.at(i++);
      continue;
    }
    qsizetype end = i;
    while (end < text.size() && !text.at(end).isSpace())
      ++end;
    const QString path = text.sliced(i, end - i);
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, path);
    out += path.at(0);
    for (qsizetype k = 1; k < path.size(); ++k) {
      lines.setPosition(k);
      const bool breaks = lines.isAtBoundary();
      const bool afterSlash = path.at(k - 1) == QLatin1Char('/');
      if (afterSlash && !breaks)
        out += QChar(ZeroWidthSpace);
      else if (!afterSlash && breaks)
        out += QChar(WordJoiner);
      out += path.at(k);
    }
    i = end;
  }
  return out;
}

QString withoutBreakMarks(QString text)
{
  text.remove(QChar(WordJoiner));
  text.remove(QChar(ZeroWidthSpace));
  return text;
}

} // namespace

void setMessageText(QMessageBox &box, const QString &text)
{
  box.setTextFormat(Qt::PlainText);
  box.setText(steerPathBreaks(text));
  // The marks are the box's alone: a selection copied out of it carries
  // the path as it is.
  QClipboard *clipboard = QGuiApplication::clipboard();
  QObject::connect(clipboard, &QClipboard::changed, &box, [clipboard](QClipboard::Mode mode) {
    const QString copied = clipboard->text(mode);
    if (copied.contains(QChar(WordJoiner)) || copied.contains(QChar(ZeroWidthSpace)))
      clipboard->setText(withoutBreakMarks(copied), mode);
  });
}

int TEXTBOX(QWidget *owner, const QString &caption, const QString &text, int type)
{
  QMessageBox box(owner);
  box.setWindowTitle(caption);
  // Some messages break their lines with carriage returns alone; the box
  // shows every break as a new line.
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  setMessageText(box, shown);
  box.setWindowIcon(VSKTOD());
  switch (type & 0xF0) {
  case MbIconStop: box.setIcon(QMessageBox::Critical); break;
  case MbIconQuestion: box.setIcon(QMessageBox::Question); break;
  case MbIconExclamation: box.setIcon(QMessageBox::Warning); break;
  case MbIconInformation: box.setIcon(QMessageBox::Information); break;
  default: box.setIcon(QMessageBox::NoIcon); break;
  }
  QPushButton *yes = nullptr;
  QPushButton *no = nullptr;
  QPushButton *cancel = nullptr;
  QPushButton *ok = nullptr;
  switch (type & 0x0F) {
  case MbYesNoCancel:
    yes = box.addButton(QStringLiteral("&Evet"), QMessageBox::YesRole);
    no = box.addButton(QStringLiteral("&Hayır"), QMessageBox::NoRole);
    cancel = box.addButton(QStringLiteral("&İptal"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    break;
  case MbYesNo:
    yes = box.addButton(QStringLiteral("&Evet"), QMessageBox::YesRole);
    no = box.addButton(QStringLiteral("&Hayır"), QMessageBox::NoRole);
    box.setDefaultButton((type & MbDefButton2) ? no : yes);
    box.setEscapeButton(no);
    break;
  default:
    ok = box.addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    break;
  }
  box.exec();
  QAbstractButton *clicked = box.clickedButton();
  if (clicked && clicked == yes) return IdYes;
  if (clicked && clicked == no) return IdNo;
  if (clicked && clicked == ok) return IdOk;
  if (cancel) return IdCancel;
  return no ? IdNo : IdOk;
}

void ERRMESS(QWidget *owner, const QString &caption, const QString &text)
{
  TEXTBOX(owner, orDefault(caption, "Hata..."), text, MbIconStop | MbOk);
}

void MESS2(const QString &text)
{
  TEXTBOX(nullptr, QStringLiteral("Hata..."), text, MbIconStop | MbOk);
}

void MESS(const QString &text)
{
  TEXTBOX(nullptr, QStringLiteral("Mesaj"), text, MbIconInformation | MbOk);
}

void UYARI(QWidget *owner, const QString &caption, const QString &text)
{
  TEXTBOX(owner, orDefault(caption, "Uyarı..."), text, MbIconExclamation | MbOk);
}

namespace {

ProgramModule &soundModule()
{
  static ProgramModule sound(VZ_SOUND_MODULE_NAME, PlayTonesEntryName, SoundInterfaceName, SoundInterfaceVersion);
  return sound;
}

} // namespace

QString soundModulePath()
{
  return soundModule().path();
}

void setSoundModulePath(const QString &path)
{
  soundModule().setPath(path);
}

PlayTonesEntry soundModuleEntry(QString *error)
{
  return reinterpret_cast<PlayTonesEntry>(soundModule().entry(error));
}

bool playTones(const QList<Tone> &tones)
{
  const PlayTonesEntry play = soundModuleEntry();
  if (play && play(tones, &toneSamples))
    return true;
  QApplication::beep();
  return false;
}

void ERRBEEP() { playTones(errBeepTones()); }

void DONEBEEP() { playTones(doneBeepTones()); }

} // namespace vz
