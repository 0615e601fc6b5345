#include "cb_hsec.h"
#include "controls/dialogunits.h"
#include "controls/dottedimnemonics.h"
#include "controls/jqcombobox.h"
#include "controls/windowicons.h"
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace vz {

namespace {

// Word wrap breaks only between words: a word wider than the label (a long
// feedstuff name typed without blanks) is broken where the width ends.
QString breakLongWords(const QString &text, const QFontMetrics &fm, int width)
{
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString &line : lines) {
    QStringList words = line.split(QLatin1Char(' '));
    for (QString &word : words) {
      if (fm.horizontalAdvance(word) <= width)
        continue;
      QString broken;
      QString part;
      for (QChar c : std::as_const(word)) {
        if (!part.isEmpty() && fm.horizontalAdvance(part + c) > width) {
          broken += part + QLatin1Char('\n');
          part.clear();
        }
        part += c;
      }
      word = broken + part;
    }
    line = words.join(QLatin1Char(' '));
  }
  return lines.join(QLatin1Char('\n'));
}

} // namespace

CB_HSEC::CB_HSEC(QWidget *owner, const QString &name, const QStringList &candidates)
    : QDialog(owner)
{
  setWindowTitle(QStringLiteral("Eşleştirme Diyaloğu"));
  setWindowIcons(this, VSKTOD());
  const QFont font = DialogUnits::shellDlgFont();
  setFont(font);
  const DialogUnits du(font);
  setFixedSize(du.size(214, 72));

  m_text = new QLabel(this);
  m_text->setObjectName(QStringLiteral("FT_BM_UN"));
  m_text->setWordWrap(true);
  m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Down to the dialog's foot, so that a 25-character feedstuff name and the
  // request under it are never cut.
  DialogUnits::place(m_text, du, 6, 6, 67, 60);

  m_combo = new JQCOMBOBOX(this);
  m_combo->setObjectName(QStringLiteral("CB_HSEC"));
  m_combo->setMaxVisibleItems(8);
  // A name is taken only when picked from the list or typed whole: the
  // combo box's own completion would fill in "Mısır Silajı" after "Mısır"
  // and let "Tamam" take a feedstuff the user never named.
  m_combo->setCompleter(nullptr);
  // The template's height includes the drop-down list; the box is one line.
  const QRect r = du.rect(80, 6, 73, 67);
  m_combo->setGeometry(r.x(), r.y(), r.width(), m_combo->sizeHint().height());
  m_text->setBuddy(m_combo);

  auto button = [&](const QString &objectName, const QString &text, int y, int h) {
    auto *b = new QPushButton(text, this);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    DialogUnits::place(b, du, 160, y, 46, h);
    return b;
  };
  // Letters of their own, as the program's other dialogs have: Alt and the
  // letter presses the button, where without one it typed the letter into
  // the name field.
  m_tamam = button(QStringLiteral("PBTAMAM"), QStringLiteral("&Tamam"), 7, 12);
  m_tamam->setDefault(true);
  m_atla = button(QStringLiteral("PB_ATLA"), QStringLiteral("&Atla"), 29, 12);
  m_iptal = button(QStringLiteral("PBIPTAL"), QStringLiteral("&İptal"), 51, 13);
  answerDottedIMnemonics();

  setTabOrder(m_combo, m_tamam);
  setTabOrder(m_tamam, m_atla);
  setTabOrder(m_atla, m_iptal);

  connect(m_tamam, &QPushButton::clicked, this, &CB_HSEC::PBTAMAM);
  connect(m_atla, &QPushButton::clicked, this, &CB_HSEC::PB_ATLA);
  connect(m_iptal, &QPushButton::clicked, this, &CB_HSEC::PBIPTAL);
  // A reference name is wider than the field, and the field shows the end
  // of a text put into it: "‹eker Pancarı Posası". A chosen name shows its
  // beginning, where the user reads which feedstuff it is, whole selected so
  // that typing replaces it; so does the name when the field gets the focus
  // back with Tab, which selects it.
  connect(m_combo, &QComboBox::currentIndexChanged, this, &CB_HSEC::showNameBeginning);
  connect(m_combo, &JQCOMBOBOX::focusChanged, this, [this](bool gained) {
    const QLineEdit *edit = m_combo->lineEdit();
    if (gained && edit->hasSelectedText() && edit->selectedText() == edit->text())
      showNameBeginning();
  });

  POSTINIT(name, candidates);
  m_combo->setFocus();
}

void CB_HSEC::POSTINIT(const QString &name, const QStringList &candidates)
{
  const QString text = name + QStringLiteral(" ->\nEşini Seçiniz");
  m_text->setText(breakLongWords(text, m_text->fontMetrics(), m_text->contentsRect().width()));
  m_combo->setAccessibleName(text);
  m_combo->addItems(candidates);
  m_combo->setCurrentIndex(-1);
  m_combo->setEditText(QString());
  // The reference names run to 25 characters, far wider than the edit part
  // of the box, and a list only as wide as the box cuts them in the middle
  // ("Kuru Şek…ı Posası"), where the user reads which feedstuff it is. The
  // list opens as wide as its longest name, with room for the scroll bar a
  // long list has.
  QAbstractItemView *list = m_combo->view();
  const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  list->setMinimumWidth(list->sizeHintForColumn(0) + scrollBar + 2 * list->frameWidth());
}

CB_HSEC::~CB_HSEC()
{
  // The name field outlives this part of the dialog while the dialog is
  // taken apart, and its list emptied then tells of a new current item.
  disconnect(m_combo, nullptr, this, nullptr);
}

void CB_HSEC::showNameBeginning()
{
  QLineEdit *edit = m_combo->lineEdit();
  const int length = int(edit->text().size());
  edit->setSelection(length, -length);
}

void CB_HSEC::PBTAMAM()
{
  m_selected = 0;
  // Only an entry of the list counts: a text typed into the edit part that
  // names no candidate is no choice.
  const int index = m_combo->findText(m_combo->currentText(), Qt::MatchExactly);
  if (m_combo->currentText().isEmpty() || index < 0) {
    m_combo->setFocus();
    return;
  }
  m_selected = quint32(index + 1);
  finish(1);
}

void CB_HSEC::PB_ATLA()
{
  m_selected = 0;
  finish(2);
}

void CB_HSEC::PBIPTAL()
{
  m_selected = 0;
  finish(0);
}

void CB_HSEC::finish(int result)
{
  m_result = result;
  QDialog::done(result);
}

} // namespace vz
