#include "dottedimnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include <algorithm>

namespace vz {

namespace {

constexpr char16_t DottedCapitalI = 0x130;

bool showsDottedI(const QString &text)
{
  if (!text.contains(QLatin1Char('&')))
    return false;
  const QKeySequence mnemonic = QKeySequence::mnemonic(text);
  return !mnemonic.isEmpty() && mnemonic[0].key() == Qt::Key(DottedCapitalI);
}

// The dotted "i": Qt::Key_I with its own text. Without a text (some input
// methods send none along with Alt) the key is taken for it as well.
bool isDottedIKey(const QKeyEvent *e)
{
  return e->key() == Qt::Key_I && (e->text() == QLatin1String("i") || e->text().isEmpty());
}

// Where Qt would let a mnemonic of `window` press `b`: seen and enabled, in
// the active document where it lies in an MDI area.
bool reachable(const QAbstractButton *b, const QWidget *window)
{
  if (b->window() != window || !b->isVisible() || !b->isEnabled())
    return false;
  for (const QWidget *w = b; w && w != window; w = w->parentWidget()) {
    if (auto *sub = qobject_cast<const QMdiSubWindow *>(w); sub && sub->mdiArea()
        && sub->mdiArea()->activeSubWindow() != sub)
      return false;
  }
  return true;
}

QList<QAbstractButton *> dottedIButtons(QWidget *window)
{
  QList<QAbstractButton *> out;
  for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
    if (reachable(b, window) && showsDottedI(b->text()))
      out.append(b);
  return out;
}

bool menuShowsDottedI(const QMenu *menu)
{
  const QList<QAction *> actions = menu->actions();
  return std::any_of(actions.cbegin(), actions.cend(),
                     [](const QAction *a) { return a->isVisible() && showsDottedI(a->text()); });
}

// As Qt presses a mnemonic: the one button is clicked; of several, the
// focus moves on to the next, and the next press moves it again.
void pressButtons(const QList<QAbstractButton *> &buttons)
{
  if (buttons.size() == 1) {
    buttons.first()->animateClick();
    return;
  }
  const qsizetype at = buttons.indexOf(qobject_cast<QAbstractButton *>(QApplication::focusWidget()));
  QAbstractButton *next = buttons.at((at + 1) % buttons.size());
  next->setFocus(Qt::ShortcutFocusReason);
  next->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

class DottedIFilter : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override
  {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
      return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The window gets the key before its focused widget does: the widget's
    // turn is taken, where the window is known.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !isDottedIKey(key))
      return false;
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool pressing = event->type() == QEvent::KeyPress;
    if (auto *menu = qobject_cast<QMenu *>(widget)) {
      if ((modifiers != Qt::NoModifier && modifiers != Qt::AltModifier) || !menuShowsDottedI(menu))
        return false;
      // The menu matches the letter typed, upper-cased, with its items'
      // letters: it is given the "İ" that the key stands for.
      if (pressing) {
        QKeyEvent dotted(QEvent::KeyPress, Qt::Key(DottedCapitalI), modifiers, QString(QChar(DottedCapitalI)));
        QCoreApplication::sendEvent(menu, &dotted);
      }
      event->accept();
      return true;
    }
    if (modifiers != Qt::AltModifier)
      return false;
    const QList<QAbstractButton *> buttons = dottedIButtons(widget->window());
    if (buttons.isEmpty())
      return false;
    // Claimed before Qt's shortcuts see the key, and pressed when it comes:
    // the focused field does not type it, and a mnemonic on the Latin "I"
    // of the same window is left to the dotless key.
    if (pressing)
      pressButtons(buttons);
    event->accept();
    return true;
  }
};

} // namespace

void answerDottedIMnemonics()
{
  static QPointer<DottedIFilter> filter;
  if (filter || !qApp)
    return;
  filter = new DottedIFilter(qApp);
  qApp->installEventFilter(filter);
}

} // namespace vz
