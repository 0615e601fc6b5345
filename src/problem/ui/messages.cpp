#include "messages.h"
#include "controls/dottedimnemonics.h"
#include "controls/windowicons.h"
#include "soundmodule.h"
#include "platform/programmodule.h"
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTextBoundaryFinder>

#if QT_CONFIG(xcb)
#include <QDeadlineTimer>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#endif

namespace vz {

namespace {

#if QT_CONFIG(xcb)
// The X connection of the program's windows; null on another platform.
xcb_connection_t *xConnection()
{
  auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// The outermost window of `window` below the root: the frame a window
// manager put it in, or the window itself.
xcb_window_t outermost(xcb_connection_t *x, xcb_window_t window)
{
  for (;;) {
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr);
    if (!tree)
      return window;
    const xcb_window_t parent = tree->parent;
    const xcb_window_t root = tree->root;
    std::free(tree);
    if (parent == root || parent == XCB_NONE)
      return window;
    window = parent;
  }
}

// Until the X server has taken `window` off the screen (unmapped or gone),
// half a second at most: a window manager takes its frame away only once
// it has heard that the window in it went.
void waitUntilOffScreen(xcb_connection_t *x, xcb_window_t window)
{
  const QDeadlineTimer until(500);
  for (;;) {
    xcb_get_window_attributes_reply_t *seen =
        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr);
    const bool shown = seen && seen->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(seen);
    if (!shown || until.hasExpired())
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Until the X server has carried out every request the program sent it.
void syncWithServer(xcb_connection_t *x)
{
  std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
}
#endif

// The outermost window of a box on the screen, noted at its first paint
// (it is on the screen then, in the frame a window manager put it in): by
// the time the answered box is taken down, its own window is gone, and a
// window manager takes the frame away only once it has heard so.
class OnScreenNote : public QObject
{
public:
  explicit OnScreenNote(QWidget &box) : QObject(&box)
  {
    setObjectName(name());
    box.installEventFilter(this);
  }
  static QString name() { return QStringLiteral("vz-on-screen-note"); }
  // Of `box`'s, where noteWhereShown() was called on it; else null.
  static const OnScreenNote *of(const QWidget &box)
  {
    return static_cast<const OnScreenNote *>(box.findChild<QObject *>(name(), Qt::FindDirectChildrenOnly));
  }
  quint32 outermost() const { return m_outermost; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override
  {
#if QT_CONFIG(xcb)
    auto *box = static_cast<QWidget *>(watched);
    if (event->type() == QEvent::Paint && box->internalWinId()) {
      if (xcb_connection_t *x = xConnection())
        m_outermost = vz::outermost(x, xcb_window_t(box->internalWinId()));
      box->removeEventFilter(this);
    }
#else
    Q_UNUSED(watched);
    Q_UNUSED(event);
#endif
    return false;
  }

private:
  quint32 m_outermost = 0;
};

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

// A label's selection as text: its paragraph and line separators as line
// feeds, as the clipboard holds them, and without the marks.
QString plainSelection(const QLabel *label)
{
  QString text = label->selectedText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return withoutBreakMarks(text);
}

// What a screen reader is told of a box: Qt's own account of a message
// box (the alert's name, its text as value, the informative text as help),
// the text without the marks, which it would read or spell out.
class MessageBoxAccessible : public QAccessibleWidget {
public:
  explicit MessageBoxAccessible(QMessageBox *box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}

  QString text(QAccessible::Text t) const override
  {
    const auto *box = static_cast<const QMessageBox *>(widget());
    QString str;
    switch (t) {
    case QAccessible::Name:
      str = QAccessibleWidget::text(t);
      if (str.isEmpty())
        str = box->text();
      break;
    case QAccessible::Value: str = box->text(); break;
    case QAccessible::Description: str = box->accessibleDescription(); break;
    case QAccessible::Help: str = box->informativeText(); break;
    default: str = QAccessibleWidget::text(t); break;
    }
    return withoutBreakMarks(str);
  }
};

QAccessibleInterface *messageBoxAccessible(const QString &className, QObject *object)
{
  if (className == QLatin1String("QMessageBox"))
    if (auto *box = qobject_cast<QMessageBox *>(object))
      return new MessageBoxAccessible(box);
  return nullptr;
}

void installMessageBoxAccessible()
{
  static bool installed = false;
  if (!installed)
    QAccessible::installFactory(messageBoxAccessible);
  installed = true;
}

} // namespace

void setMessageText(QMessageBox &box, const QString &text)
{
  installMessageBoxAccessible();
  answerDottedIMnemonics();  // the boxes' "&İptal"
  box.setTextFormat(Qt::PlainText);
  const QString marked = steerPathBreaks(text);
  box.setText(marked);
  QLabel *label = nullptr;
  for (QLabel *l : box.findChildren<QLabel *>())
    if (l->text() == marked)
      label = l;
  if (!label)
    return;
  label->setAccessibleName(text);

  // Copying from a box gives the message as plain text, as desktop message
  // boxes do: what is selected of it, else the whole of it.
  auto copy = [label, text] {
    const QString selected = plainSelection(label);
    QGuiApplication::clipboard()->setText(selected.isEmpty() ? text : selected);
  };
  auto *copyKey = new QShortcut(QKeySequence::Copy, &box);
  QObject::connect(copyKey, &QShortcut::activated, &box, copy);
  auto *selectAllKey = new QShortcut(QKeySequence::SelectAll, &box);
  QObject::connect(selectAllKey, &QShortcut::activated, label,
                   [label] { label->setSelection(0, int(label->text().size())); });
  // What the label copies on its own (its context menu, the selection a
  // mouse makes) carries the marks: that, and nothing another program or
  // window puts on the clipboard meanwhile, is made plain.
  QClipboard *clipboard = QGuiApplication::clipboard();
  QObject::connect(clipboard, &QClipboard::changed, label, [clipboard, label](QClipboard::Mode mode) {
    const QString copied = clipboard->text(mode);
    if (copied == withoutBreakMarks(copied) || withoutBreakMarks(copied) != plainSelection(label))
      return;
    clipboard->setText(withoutBreakMarks(copied), mode);
  });
}

void noteWhereShown(QWidget &box)
{
  new OnScreenNote(box);
}

void takeDownAnswered(QWidget &box)
{
  const QRect covered = box.frameGeometry();
#if QT_CONFIG(xcb)
  xcb_connection_t *x = xConnection();
  const OnScreenNote *note = OnScreenNote::of(box);
  const xcb_window_t outer = x && note ? xcb_window_t(note->outermost()) : XCB_NONE;
#endif
  box.hide();
#if QT_CONFIG(xcb)
  // What lies under the box paints itself once the box, and the frame it
  // was in, are off the screen: painted before, the part the frame still
  // covered would keep the box's picture when the frame goes, for as long
  // as the window thread runs nothing after this.
  if (outer != XCB_NONE)
    waitUntilOffScreen(x, outer);
#endif
  // A window paints again only what its opaque children leave of it, and
  // takes theirs as they last painted it: every widget that lay under the
  // box paints its own part.
  const auto repaintUnder = [&covered](QWidget *widget) {
    const QRect part = covered.intersected(QRect(widget->mapToGlobal(QPoint()), widget->size()));
    if (!part.isEmpty())
      widget->repaint(QRect(widget->mapFromGlobal(part.topLeft()), part.size()));
    return !part.isEmpty();
  };
  for (QWidget *top : QApplication::topLevelWidgets()) {
    if (top == &box || !top->isVisible() || top->isMinimized() || !repaintUnder(top))
      continue;
    for (QWidget *inside : top->findChildren<QWidget *>())
      if (!inside->isWindow() && inside->isVisible())
        repaintUnder(inside);
  }
#if QT_CONFIG(xcb)
  // On the screen before the caller goes on, not only sent.
  if (x)
    syncWithServer(x);
#endif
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
  noteWhereShown(box);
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
  takeDownAnswered(box);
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
