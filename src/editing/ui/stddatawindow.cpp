/*
 * Implements the reference matrix editor: an MDI child window that edits an in-memory copy of the
 * matrix file, shown as a grid or, one record at a time, as a form. ReferenceMatrixModel maps the
 * grid's 0-based rows and columns onto the copy's 1-based records and fields. Every typed value,
 * from a grid cell or a form field, goes through the copy's ENDEDIT. Menu, toolbar and context
 * actions call the slot named by their event string, so each event must match a slot exactly.
 * load() must run before the window is shown, and it builds the form before the menus because the
 * menus hook the form area; closing then offers to save, and resolves a file changed on disk
 * meanwhile.
 */
#include "stddatawindow.h"
#include "celleditdelegate.h"
#include "mdiplacement.h"
#include "controls/jqdatacolumn.h"
#include "controls/jqtoolbar.h"
#include "windowcommands.h"
#include "controls/windowicons.h"
#include "editing/calculatorlauncher.h"
#include "platform/rtext.h"
#include "problem/interaction.h"
#include "problem/ui/qtinteraction.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace vz {

namespace {

// One menu entry: the event string is passed to QMetaObject::invokeMethod as a slot name, and the
// id is the key the action is stored under in m_actions.
struct Item {
  int id = 0;  // 0: separator
  const char *caption = nullptr;
  const char *event = nullptr;
  const char *description = nullptr;
  QKeySequence key = {};
};

// A pull-down: its own caption and event, plus its entries in display order.
struct Popup {
  int id;
  const char *caption;
  const char *event;
  const char *description;
  QList<Item> items;
};

// Menu ids looked up in m_actions or compared with a popup's id, so each must equal the id used in
// windowMenu().
constexpr int IdTools = 28603;
constexpr int IdForm = 28600;
constexpr int IdTable = 28602;
// Column arithmetic works on the grid's current column: off in the form view
// with "&Araçlar", on the toolbar (Σ) and in the context menu alike.
constexpr int IdColumnMaths = 28607;
// The context menu's own column arithmetic entry, which must match its id in contextMenuLayout()
// so that setToolsEnabled finds it alongside the window menu's entry.
constexpr int IdContextColumnMaths = 30834;

// The menu bar layout; toolbarLayout() reuses these ids, so renumbering an entry here means
// renumbering its button too.
QList<Popup> windowMenu()
{
  return {
      {28581, "&Pencere", "WINDOW", "Alt pencereyi düzenle",
       {{28582, "&Küçült", "WINDOWCASCADE", "Referans matris yazım penceresini küçült"},
        {28583, "&Diz...", "WINDOWTILE", "Referans matris yazım penceresini dizili olarak düzenle"},
        {},
        {28585, "Ka&pat", "CLOSE", "Referans matris dosyasını kapat"}}},
      // "&Araçlar" keeps its A; Z is no other pull-down's letter.
      {28586, "Ya&zım", "EDIT", "Yazım işlemleri",
       {{28587, "&Kes\tCtrl+X", "CUT", "Panoya kopyala ve sil", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {28588, "Ko&pyala\tCtrl+C", "COPY", "Panoya kopyala", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {28589, "&Yapıştır\tCtrl+V", "PASTE", "Panodan yapıştır", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {28590, "&Temizle\tCtrl+T", "CLEAR", "Seçili girişi temizle, sil", QKeySequence(Qt::CTRL | Qt::Key_T)},
        {},
        {28592, "Yem Maddesi  &Ekle\tF5", "APPEND", "Yeni yem maddesi ekle", QKeySequence(Qt::Key_F5)},
        {28593, "Yem Maddesi S&il\tF6", "RMDELETE", "Seçili yem maddesini sil", QKeySequence(Qt::Key_F6)},
        {},
        {28595, "&Başa Git\tCtrl+Home", "GOTOP", "İlk yem maddesine git", QKeySequence(Qt::CTRL | Qt::Key_Home)},
        {28596, "&Öncekine Git ", "SKIPPREVIOUS", "Bir önceki yem maddesi ne git"},
        {28597, "Son&rakine Git", "SKIPNEXT", "Bir sonraki yem maddesine git"},
        {28598, "&Sona Git\tCtrl+End", "GOBOTTOM", "Son yem maddesine git", QKeySequence(Qt::CTRL | Qt::Key_End)}}},
      {28599, "&Görünüş", "VIEW", "Görünüş",
       {{IdForm, "&Form\tCtrl+F", "VIEWFORM", "Bir kaydı form olarak göster", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {},
        // Ctrl+T is "&Temizle"'s, the key that acts; shown here too it would
        // promise the table and clear a field instead.
        {IdTable, "&Tablo", "VIEWTABLE", "Kayıtları tablo şeklinde göster"}}},
      {IdTools, "&Araçlar", "_ARAÇLAR", "Muhtelif kolon ve satır işlemleri ",
       {{28604, "&Hesap Makinesi", "WIN_HESMAK", "Hesap makinesini çağır"},
        {},
        {28606, "Kolon &Dondur", "PBSPLIT", "Kolon dondur"},
        {28607, "Kolon &Aritmetiği", "COLMATHBM", "Seçili kolona dörtişlem uygula"},
        {},
        {28609, "&Besin Maddesi Bağla", "BMBAGLA", "Bir satır boyunca bir BM'ye bağlı olarak muhtevaları değiştir"}}},
      {28610, "&Yardım", "HELP", "Yardım",
       {{28611, "&İndeks\tF1", "HELPINDEX", "Yardım indeksi diyaloğunu çağır", QKeySequence(Qt::Key_F1)},
        {28612, "İl&gili Yardım\tF2", "CONTEXTHELP", "İlgili yardımı çağır", QKeySequence(Qt::Key_F2)},
        {28613, "Yardım &Kullanımı\tF3", "HELPUSINGHELP", "Yardım nasıl alınır diyaloğunu çağır", QKeySequence(Qt::Key_F3)},
        {},
        {28615, "&Hakkında...\tF4", "KWHAKKINDA", "Vesk_Zyr 2.0 Hakkında ", QKeySequence(Qt::Key_F4)}}},
  };
}

// The grid's right-click menu; its ids differ from the window menu's, so both sets of actions live
// in m_actions side by side without overwriting each other.
Popup contextMenuLayout()
{
  return {30824, "&Yazım", "EDIT", "Yem maddelerinin besin maddesi muhtevaları yazımı",
          {{30825, "&Başa Git\tCtrl+Home", "GOTOP", "İlk kayda konumlan"},
           {30826, "&Öncekine Git", "SKIPPREVIOUS", "Önceki kayda konumlan"},
           {30827, "Son&rakine Git", "SKIPNEXT", "Sonraki kayda konumlan"},
           {30828, "&Sona Git\tCtrl+End", "GOBOTTOM", "Son kayda konumlan"},
           {},
           {30830, "Yem Maddesi &Ekle\tF5", "APPEND", "Yeni yem maddesi ekle"},
           {30831, "Yem Maddesi  S&il\tF6", "RMDELETE", "Seçili yem maddesini sil"},
           {},
           {30833, "Kolon &Dondur", "PBSPLIT", "Kolon dondur"},
           {30834, "Kolon &Aritmetiği", "COLMATHBM", "Seçili kolona dörtişlem uygula"},
           {30835, "Besin Maddesi Bağ&la", "BMBAGLA", "Bir satır boyunca bir BM'ye bağlı olarak muhtevaları değiştir"}}};
}

// A toolbar button: the image index and the id of the menu action it shares.
struct Button {
  int image;  // 0: separator
  int itemId;
  const char *tip;
};

// Each itemId is looked up in m_actions by buildToolBar's callback, so it must name a window-menu
// entry, since those are stored before the toolbar is built.
QList<Button> toolbarLayout()
{
  return {{3, 28585, "Kapat"},   {0, 0, nullptr},          {101, 28587, "Kes"},
          {31, 28588, "Kopyala"}, {102, 28589, "Yapıştır"}, {69, 28592, "Yem maddesi ekle"},
          {121, 28593, "Yem maddesi sil"}, {0, 0, nullptr},  {129, 28595, "Başa git"},
          {127, 28596, "Bir önceki kayda git"}, {128, 28597, "Sonraki kayda git"}, {130, 28598, "Sona git"},
          {0, 0, nullptr},        {132, IdForm, "Form"},    {131, IdTable, "Tablo"},
          {0, 0, nullptr},        {48, 28604, "Hesap makinesi"}, {107, 28606, "Kolon dondur"},
          {89, 28607, "Kolon aritmetiği"}, {0, 0, nullptr},  {120, 28611, "Yardım indeksi"}};
}

using windowcommands::text;

} // namespace

// ---- model ----

ReferenceMatrixModel::ReferenceMatrixModel(ReferenceMatrixCopy &copy, Interaction &ui, QObject *parent)
    : QAbstractTableModel(parent), m_copy(copy), m_ui(ui)
{
}

// A flat table: only the invisible root has children, and it has one row per record of the copy.
int ReferenceMatrixModel::rowCount(const QModelIndex &parent) const
{
  return parent.isValid() ? 0 : m_copy.recordCount();
}

// One column per field of the copy; children of a valid index have none.
int ReferenceMatrixModel::columnCount(const QModelIndex &parent) const
{
  return parent.isValid() ? 0 : m_copy.fieldCount();
}

// Row r and column c of the grid read record r+1 and field c+1 of the copy, so grid cell (0,0) is
// the first field of record 1.
QVariant ReferenceMatrixModel::data(const QModelIndex &index, int role) const
{
  if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
    return QVariant();
  // Trailing blanks of the stored value are cut for both showing and editing, so an editor opens
  // on the trimmed text.
  if (role == Qt::DisplayRole || role == Qt::EditRole)
    return rt::RTrim(m_copy.cell(index.row() + 1, index.column() + 1));
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
  return QVariant();
}

// Column headers come from the copy's field names, and value() yields an empty string past the
// end; row headers count from 1, matching record numbers.
QVariant ReferenceMatrixModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  if (role != Qt::DisplayRole)
    return QVariant();
  if (orientation == Qt::Horizontal)
    return m_copy.fieldNames().value(section);
  return section + 1;
}

Qt::ItemFlags ReferenceMatrixModel::flags(const QModelIndex &index) const
{
  if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
    return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

// Writes go through the copy's end-of-edit rules; a refusal returns false so the view sees no
// change and no dataChanged is sent.
bool ReferenceMatrixModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
  if (role != Qt::EditRole || !index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
    return false;
  if (m_copy.ENDEDIT(index.row() + 1, index.column() + 1, value.toString(), m_ui)
      == ReferenceMatrixCopy::EditOutcome::Refused)
    return false;
  // Only the one cell is announced; changes to the copy as a whole go through refresh() instead.
  emit dataChanged(index, index);
  return true;
}

// The copy has already changed by the time this runs, so an empty reset is enough to make views
// reread counts and cells. A reset drops the view's current index, which is why each caller sets a
// current cell again right after.
void ReferenceMatrixModel::refresh()
{
  beginResetModel();
  endResetModel();
}

// ---- grid ----

ORMAT_BROWSER::ORMAT_BROWSER(QWidget *owner) : OABS_BROWSER(EntryKind::Feeds, owner) {}

// Sets the model, then gives each column a JQDATACOLUMN and a width; it must run after the model
// holds the copy's rows, since the widths are measured from every cell.
void ORMAT_BROWSER::attachReference(ReferenceMatrixModel *model)
{
  setModel(model);
  // The cast relies on the grid's delegate being a CellEditDelegate; each column is registered
  // with it by index.
  auto *delegate = static_cast<CellEditDelegate *>(itemDelegate());
  const int charWidth = fontMetrics().averageCharWidth();
  for (int c = 0; c < model->columnCount(); ++c) {
    // The name column is as wide as the 25 characters a name may have.
    auto *column = new JQDATACOLUMN(c == 0 ? 25 : 11);
    column->setCAPTION(model->headerData(c, Qt::Horizontal).toString());
    column->setFieldName(column->CAPTION());
    column->setFieldSpec(FieldSpec{column->CAPTION(), QLatin1Char('C'), c == 0 ? 25 : 11, 0});
    column->attach(this, c);
    delegate->setColumn(c, column);
    // The columns live as long as the grid.
    connect(this, &QObject::destroyed, [column] { delete column; });
    // The header's own width, with 16 pixels of padding.
    const int title = fontMetrics().horizontalAdvance(column->CAPTION()) + 16;
    // Whole names and whole numbers: the widest text the column holds, and
    // for the number columns the widest number a cell can take.
    int widest = c == 0 ? 0 : fontMetrics().horizontalAdvance(QStringLiteral("-99999.9999")) + 16;
    for (int r = 0; r < model->rowCount(); ++r)
      widest = qMax(widest, fontMetrics().horizontalAdvance(model->index(r, c).data().toString()) + 16);
    // The widest of three measures wins. With an average character width of 7, a number column
    // starts at 11*7+8 = 85 pixels, and it grows if its title or a wider number needs more room.
    setColumnWidth(c, std::max({column->WIDTH() * charWidth + 8, title, widest}));
  }
  // Only valid rows are passed on, converted to 1-based record numbers, so listeners never receive
  // 0.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex &current) {
            if (current.isValid())
              emit currentRowChanged(current.row() + 1);
          });
}

// ---- window ----

STDDATAWINDOW *STDDATAWINDOW::find(QMdiArea *area)
{
  // Returns the first subwindow holding a STDDATAWINDOW whose close has not already been accepted;
  // m_closed keeps a window that is closing, but not yet deleted, from being reused.
  if (!area)
    return nullptr;
  for (QMdiSubWindow *sub : area->subWindowList()) {
    auto *w = qobject_cast<STDDATAWINDOW *>(sub->widget());
    if (w && !w->m_closed)
      return w;
  }
  return nullptr;
}

// At most one editor per area: an open one is activated and returned, and path is ignored in that
// case.
STDDATAWINDOW *STDDATAWINDOW::open(QMdiArea *area, const QString &path, Interaction *ui)
{
  if (STDDATAWINDOW *w = find(area)) {
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
      area->setActiveSubWindow(sub);
    return w;
  }
  auto *w = new STDDATAWINDOW(path, ui);
  // Only a nonempty openError is reported here; either way the half-built window is deleted,
  // before WA_DeleteOnClose is set, and null is returned.
  if (!w->load()) {
    if (!w->m_copy.openError().isEmpty())
      w->m_ui->errorMessage(refmaint::openFailedText(path, w->m_copy.openError()));
    delete w;
    return nullptr;
  }
  w->setAttribute(Qt::WA_DeleteOnClose);
  showFillingArea(area, w);
  w->m_grid->setFocus();
  return w;
}

// With no ui given, the window owns a QtInteraction in m_ownUi; m_ui always points at whichever
// one is in use.
STDDATAWINDOW::STDDATAWINDOW(const QString &path, Interaction *ui) : m_path(path)
{
  if (!ui) {
    m_ownUi = std::make_unique<QtInteraction>(this);
    ui = m_ownUi.get();
  }
  m_ui = ui;
  setObjectName(QStringLiteral("STDDATAWINDOW"));
  setWindowTitle(QStringLiteral("Referans Matris Yazımı"));
  setAccessibleName(windowTitle());
  setWindowIcons(this, VSKTOD());
}

// m_copy is a member and is destroyed before the model and grid that QObject deletes as children
// afterwards, so the grid is cut off from the model first and nothing reads the copy once it is
// gone.
STDDATAWINDOW::~STDDATAWINDOW()
{
  if (m_grid)
    m_grid->setModel(nullptr);
}

// Order matters: the copy is opened before the model counts its rows, the form is built before
// buildMenus hooks m_formArea, and the row signal is connected before the first current cell is
// set, so selecting cell (0,0) fills the form with record 1.
bool STDDATAWINDOW::load()
{
  if (!m_copy.open(m_path, nullptr, m_ui))
    return false;
  m_views = new QStackedWidget(this);
  m_grid = new ORMAT_BROWSER(m_views);
  m_grid->setAccessibleName(windowTitle());
  m_model = new ReferenceMatrixModel(m_copy, *m_ui, this);
  m_grid->attachReference(m_model);
  // The grid's own record moves go through moveTo, which also refreshes the form.
  m_grid->setRowMover([this](int row) { moveTo(row); });
  m_views->addWidget(m_grid);
  buildForm();
  setCentralWidget(m_views);
  setContentsMargins(2, 2, 2, 2);
  buildMenus();
  connect(m_grid, &OABS_BROWSER::currentRowChanged, this, [this](int row) { showRecord(row); });
  // An empty copy gets no current cell, and currentRecord() then returns 0.
  if (m_model->rowCount() > 0)
    m_grid->setCurrentIndex(m_model->index(0, 0));
  m_grid->ENABLECELLCURSOR(true);
  return true;
}

void STDDATAWINDOW::buildMenus()
{
  // Builds one action; it is used for both the menu bar and the context menu, so the same event
  // gets the same slot from either place.
  auto makeAction = [this](const Item &item, QObject *owner) {
    auto *a = new QAction(text(item.caption), owner);
    a->setStatusTip(text(item.description));
    // The id and event are carried on the action as properties, so they stay readable from the
    // action alone.
    a->setProperty("vzMenuId", item.id);
    const QByteArray event(item.event);
    a->setProperty("vzEvent", event);
    // Arranging the workspace and help on help belong to the main window.
    if (event != "WINDOWCASCADE" && event != "WINDOWTILE" && event != "HELPUSINGHELP") {
      a->setProperty("vzRouted", true);
      // The event string names the slot: "CUT" calls CUT() directly. A name with no matching slot
      // makes invokeMethod do nothing.
      connect(a, &QAction::triggered, this,
              [this, event] { QMetaObject::invokeMethod(this, event.constData(), Qt::DirectConnection); });
    }
    return a;
  };
  // The callback records every menu-bar action by id and remembers the Tools pull-down for
  // setToolsEnabled.
  windowcommands::buildMenuBar(this, windowMenu(), [&](const Item &item) { return makeAction(item, this); },
                               [this](const Popup &popup, QMenu *menu, const Item &item, QAction *a) {
                                 if (popup.id == IdTools)
                                   m_toolsMenu = menu;
                                 m_actions.insert(item.id, a);
                               });
  // The window opens on the grid, so Table starts checked and Form unchecked.
  m_actions.value(IdForm)->setCheckable(true);
  m_actions.value(IdTable)->setCheckable(true);
  m_actions.value(IdTable)->setChecked(true);

  m_toolBar = windowcommands::buildToolBar(this, windowTitle(), toolbarLayout(),
                                           [this](int id) { return m_actions.value(id); });

  // The context menu repeats the window's commands; its keys are the window
  // menu's, shown but not bound twice.
  const Popup context = contextMenuLayout();
  m_contextMenu = new QMenu(text(context.caption), this);
  m_contextMenu->menuAction()->setProperty("vzMenuId", context.id);
  m_contextMenu->menuAction()->setStatusTip(text(context.description));
  // Separators have id 0 and create no action, so they never reach m_actions.
  for (const Item &item : context.items) {
    if (item.id == 0) {
      m_contextMenu->addSeparator();
      continue;
    }
    QAction *a = makeAction(item, m_contextMenu);
    m_contextMenu->addAction(a);
    m_actions.insert(item.id, a);
  }
  // The grid is a scroll area, so the position arrives in viewport coordinates and is mapped from
  // the viewport.
  connect(m_grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { m_contextMenu->popup(m_grid->viewport()->mapToGlobal(pos)); });
  // The form area only emits customContextMenuRequested under this policy; the same menu then
  // serves both views.
  m_formArea->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_formArea, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { m_contextMenu->popup(m_formArea->mapToGlobal(pos)); });
}

// One label and one line edit per field; the edit for field f sits at m_formEdits[f-1], matching
// the copy's 1-based field numbers.
void STDDATAWINDOW::buildForm()
{
  m_formArea = new QScrollArea(m_views);
  m_formArea->setWidgetResizable(true);
  auto *page = new QWidget(m_formArea);
  auto *layout = new QFormLayout(page);
  layout->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  const int charWidth = fontMetrics().averageCharWidth();
  for (int f = 1; f <= m_copy.fieldCount(); ++f) {
    const DbfField &field = m_copy.fields().at(f - 1);
    auto *label = new QLabel(field.name, page);
    auto *edit = new QLineEdit(page);
    edit->setObjectName(field.name);
    // Typing is capped at the field's stored length.
    edit->setMaxLength(field.length);
    // Wide enough for the longest text the field holds, a name of 25
    // characters included.
    int widest = (field.length + 2) * charWidth + 12;
    for (int r = 1; r <= m_copy.recordCount(); ++r)
      widest = qMax(widest, edit->fontMetrics().horizontalAdvance(rt::RTrim(m_copy.cell(r, f))) + 24);
    edit->setFixedWidth(widest);
    edit->setAccessibleName(field.name);
    label->setBuddy(edit);
    layout->addRow(label, edit);
    // Enter ends the edit (see eventFilter for the other ways).
    connect(edit, &QLineEdit::returnPressed, this, [this, f] { formEditFinished(f); });
    // Tab and focus loss are caught in eventFilter, alongside the returnPressed hook above.
    edit->installEventFilter(this);
    m_formEdits.append(edit);
  }
  m_formArea->setWidget(page);
  m_views->addWidget(m_formArea);
}

// Only the form's line edits are handled here; indexOf returns -1 for anything else, which becomes
// field 0 and passes straight through.
bool STDDATAWINDOW::eventFilter(QObject *watched, QEvent *event)
{
  const int field = int(m_formEdits.indexOf(qobject_cast<QLineEdit *>(watched))) + 1;
  if (field == 0)
    return QMainWindow::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    // Tab and Shift+Tab end the edit before the focus moves on.
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
      formEditFinished(field);
  } else if (event->type() == QEvent::FocusOut) {
    // A refusal's message runs an event loop of its own: opened inside a
    // focus change (a menu on its way open, another window taking the
    // activation) it would run under the feet of whoever changes the focus.
    // A menu leaves the edit going, as in the grid; anything else ends it
    // once the change is over.
    if (!CellEditDelegate::focusGoesToMenu(static_cast<QFocusEvent *>(event)))
      QTimer::singleShot(0, watched, [this, field] { formEditFinished(field); });
  }
  // The event is never consumed, so Tab still moves the focus after the edit has been ended.
  return QMainWindow::eventFilter(watched, event);
}

// False before load() has built the stacked views.
bool STDDATAWINDOW::isFormView() const { return m_views && m_views->currentWidget() == m_formArea; }

// Converts the grid's 0-based current row to a record number, or 0 when no cell is current.
int STDDATAWINDOW::currentRecord() const
{
  const QModelIndex i = m_grid ? m_grid->currentIndex() : QModelIndex();
  return i.isValid() ? i.row() + 1 : 0;
}

// Loads every form field from one record; a record below 1 disables the edits so nothing can be
// typed without a record to hold it.
void STDDATAWINDOW::showRecord(int record)
{
  for (int f = 1; f <= m_formEdits.size(); ++f) {
    QLineEdit *edit = m_formEdits.at(f - 1);
    edit->setText(rt::RTrim(m_copy.cell(record, f)));
    // Cleared so a value that was only loaded is never written back by formEditFinished.
    edit->setModified(false);
    edit->setEnabled(record >= 1);
  }
}

// Does nothing unless the field was changed by the user and a record is current, so repeated calls
// from Enter, Tab and focus loss write at most once.
void STDDATAWINDOW::formEditFinished(int field)
{
  QLineEdit *edit = m_formEdits.value(field - 1);
  const int record = currentRecord();
  if (!edit || !edit->isModified() || record < 1)
    return;
  // Cleared before ENDEDIT, which may show a message with its own event loop; a focus-out arriving
  // meanwhile then finds nothing to write.
  edit->setModified(false);
  // The form's twin of the grid's end-of-edit rule; a refusal puts the
  // stored value back.
  m_copy.ENDEDIT(record, field, edit->text(), *m_ui);
  // Shows what the copy now holds: the accepted value as stored, or the old value after a refusal.
  edit->setText(rt::RTrim(m_copy.cell(record, field)));
  m_model->refresh();
  // The reset dropped the current cell; it is put back on the same record, in the column of the
  // edited field.
  m_grid->setCurrentIndex(m_model->index(record - 1, qMax(0, field - 1)));
}

// The grid's open editor is always ended; the form fields only matter while the form is showing.
void STDDATAWINDOW::endEdits()
{
  m_grid->endEdit();
  if (isFormView()) {
    for (int f = 1; f <= m_formEdits.size(); ++f)
      formEditFinished(f);
  }
}

// Record numbers outside 1..rowCount are ignored; the current column is kept, or column 0 when
// there is none.
void STDDATAWINDOW::moveTo(int record)
{
  if (record < 1 || record > m_model->rowCount())
    return;
  const QModelIndex i = m_grid->currentIndex();
  m_grid->setCurrentIndex(m_model->index(record - 1, i.isValid() ? i.column() : 0));
  showRecord(record);
}

// The default answer is No, so pressing Enter keeps the value.
bool STDDATAWINDOW::askBeforeDeleting()
{
  return m_ui->askYesNoDefaultNo(QStringLiteral("Seçili hücredeki değer silinecek!\n\nSilinmesini istiyor musunuz?"),
                                 QStringLiteral("Uyarı"));
}

// While a line edit of this window has focus (the grid's open editor or a form field), only its
// selected text is cut. Otherwise the whole cell is copied, and emptied only if it held something
// and the user confirms.
void STDDATAWINDOW::CUT()
{
  if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
      edit && (edit == m_grid->openEditor() || m_formEdits.contains(edit))) {
    edit->cut();
    return;
  }
  const QModelIndex i = m_grid->currentIndex();
  if (!i.isValid())
    return;
  COPY();
  if (!i.data().toString().trimmed().isEmpty() && askBeforeDeleting())
    m_grid->typeIntoCurrent(QString());
}

// Form fields copy their own selection; everything else, the grid's open editor included, is left
// to the grid.
void STDDATAWINDOW::COPY()
{
  if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()); edit && m_formEdits.contains(edit)) {
    edit->copy();
    return;
  }
  m_grid->COPY();
}

void STDDATAWINDOW::PASTE()
{
  if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()); edit && m_formEdits.contains(edit)) {
    edit->paste();
    return;
  }
  m_grid->PASTE();
}

// Setting the modified flag makes the cleared field count as an edit, so formEditFinished writes
// the empty value when the edit ends.
void STDDATAWINDOW::CLEAR()
{
  if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
      edit && (edit == m_grid->openEditor() || m_formEdits.contains(edit))) {
    edit->clear();
    edit->setModified(true);
    return;
  }
  const QModelIndex i = m_grid->currentIndex();
  if (i.isValid() && !i.data().toString().trimmed().isEmpty() && askBeforeDeleting())
    m_grid->typeIntoCurrent(QString());
}

// Pending edits are stored first, while the current record still identifies where they belong;
// APPEND returns the new record's 1-based number.
void STDDATAWINDOW::APPEND()
{
  endEdits();
  const int record = m_copy.APPEND();
  m_model->refresh();
  m_grid->setCurrentIndex(m_model->index(record - 1, 0));
  showRecord(record);
  // The new record is typed in from its name on.
  if (isFormView() && !m_formEdits.isEmpty())
    m_formEdits.first()->setFocus();
  else
    m_grid->setFocus();
}

// Deletes the current record after confirmation. Record 1, the units record, is never deleted, and
// nothing happens with no current record.
void STDDATAWINDOW::RMDELETE()
{
  endEdits();
  const int n = currentRecord();
  if (n <= 1)
    return;
  if (!m_ui->askYesNoDefaultNo(QStringLiteral("Seçili yem maddesi siliniyor!"), QStringLiteral("Uyarı")))
    return;
  const int column = qMax(0, m_grid->currentIndex().column());
  m_copy.removeRecord(n);
  m_model->refresh();
  // The cursor stays at the same position, or moves to the new last record: deleting record 5 of 5
  // lands on 4, and deleting record 3 lands on the record that moved up into 3.
  const int next = qMin(n, m_copy.recordCount());
  m_grid->setCurrentIndex(m_model->index(next - 1, column));
  showRecord(next);
}

// Every move ends pending edits first, so a typed value is stored in the record it was typed in.
void STDDATAWINDOW::GOTOP() { endEdits(); m_grid->GOTOP(); }
void STDDATAWINDOW::SKIPPREVIOUS() { endEdits(); m_grid->SKIPPREVIOUS(); }
void STDDATAWINDOW::SKIPNEXT() { endEdits(); m_grid->SKIPNEXT(); }
void STDDATAWINDOW::GOBOTTOM() { endEdits(); m_grid->GOBOTTOM(); }

// Only the grid's editor is ended, since the form is not yet showing. Form is disabled while it is
// shown, and column arithmetic is switched off.
void STDDATAWINDOW::VIEWFORM()
{
  m_grid->endEdit();
  m_actions.value(IdTable)->setChecked(false);
  m_actions.value(IdForm)->setChecked(true);
  m_actions.value(IdForm)->setEnabled(false);
  setToolsEnabled(false);
  // The form is filled before it is shown; with no current record its fields come up disabled.
  showRecord(currentRecord());
  m_views->setCurrentWidget(m_formArea);
  if (!m_formEdits.isEmpty())
    m_formEdits.first()->setFocus();
  else
    m_formArea->setFocus();
}

void STDDATAWINDOW::VIEWTABLE()
{
  // Form edits are ended only when leaving the form; coming from the grid there are none pending.
  if (isFormView())
    endEdits();
  m_actions.value(IdForm)->setChecked(false);
  m_actions.value(IdForm)->setEnabled(true);
  m_actions.value(IdTable)->setChecked(true);
  setToolsEnabled(true);
  m_views->setCurrentWidget(m_grid);
  m_grid->setFocus();
}

// Disables the whole Tools pull-down along with both column arithmetic actions; the toolbar button
// shares the menu's action and follows it.
void STDDATAWINDOW::setToolsEnabled(bool on)
{
  m_toolsMenu->menuAction()->setEnabled(on);
  m_actions.value(IdColumnMaths)->setEnabled(on);
  m_actions.value(IdContextColumnMaths)->setEnabled(on);
}

void STDDATAWINDOW::WIN_HESMAK() { CalculatorLauncher::WIN_HESMAK(*m_ui); }

void STDDATAWINDOW::PBSPLIT()
{
  m_grid->toggleFrozenColumn();
}

// Works on the current column, or on field 1 when no cell is current. The grid stops repainting
// while the copy is changed beneath it.
void STDDATAWINDOW::COLMATHBM()
{
  endEdits();
  const QModelIndex i = m_grid->currentIndex();
  const int field = i.isValid() ? i.column() + 1 : 1;
  m_grid->setUpdatesEnabled(false);
  const bool changed = refmaint::COLMATHBM(m_copy, field, *m_ui);
  m_grid->setUpdatesEnabled(true);
  // The model is reset only when the operation reports a change; qMax turns the row -1 of an
  // invalid index into row 0.
  if (changed) {
    m_model->refresh();
    m_grid->setCurrentIndex(m_model->index(qMax(0, i.row()), field - 1));
  }
}

void STDDATAWINDOW::BMBAGLA()
{
  endEdits();
  const QModelIndex i = m_grid->currentIndex();
  // The current record is passed as a 1-based number; after a change, the cursor returns to the
  // same cell or to 0,0.
  if (refmaint::BMBAGLA(m_copy, currentRecord(), *m_ui)) {
    m_model->refresh();
    m_grid->setCurrentIndex(m_model->index(qMax(0, i.row()), qMax(0, i.column())));
  }
}

// Help is requested from the top-level window, and only when it declares showHelpTopic(QString); a
// window standing on its own, where window() is itself, shows nothing.
void STDDATAWINDOW::showHelp(const QString &topic)
{
  // The main window holds the help display.
  QWidget *top = window();
  if (top && top != this && top->metaObject()->indexOfMethod("showHelpTopic(QString)") >= 0)
    QMetaObject::invokeMethod(top, "showHelpTopic", Qt::DirectConnection, Q_ARG(QString, topic));
}

void STDDATAWINDOW::HELPINDEX() { showHelp(QStringLiteral("HelpIndex")); }
void STDDATAWINDOW::CONTEXTHELP() { showHelp(QStringLiteral("Kuru Madde Esaslı Referans Matris")); }
void STDDATAWINDOW::KWHAKKINDA() { m_ui->showAbout(); }

// Inside an MDI area the frame is closed so that it goes along with the window.
void STDDATAWINDOW::CLOSE()
{
  if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
    frame->close();
  else
    close();
}

// A window already marked closed accepts at once, so a second close event does not ask again.
void STDDATAWINDOW::closeEvent(QCloseEvent *event)
{
  if (m_closed) {
    event->accept();
    return;
  }
  // Edits still open are stored first, so they count in changed().
  endEdits();
  if (m_copy.changed()) {
    const QString question = QStringLiteral("Referans matris dosyası (") + m_copy.path()
                             + QStringLiteral(") değişmiş.\n\nDeğişiklikleri kaydetmek istiyor musunuz?");
    // "No" skips saving entirely and the close goes ahead, leaving the file as it was.
    if (m_ui->askYesNo(question, QStringLiteral("Uyarı..."))) {
      QString why;
      using Answer = ReferenceMatrixCopy::ChangedOnDisk;
      ReferenceMatrixCopy::SaveOutcome outcome = m_copy.save(&why);
      // Another session saved the file since this window read it, and its
      // changes meet ours: the user decides whose stays there, knowing what
      // either answer costs, and is asked again where it was saved once
      // more while the question was up.
      while (outcome == ReferenceMatrixCopy::SaveOutcome::ChangedOnDisk) {
        switch (m_ui->askChangedOnDisk(refmaint::changedOnDiskText(m_copy), QStringLiteral("Uyarı..."))) {
        case Interaction::ChangedOnDisk::WriteOver:
          outcome = m_copy.save(&why, Answer::WriteOver);
          break;
        case Interaction::ChangedOnDisk::DiscardMine:
          outcome = m_copy.save(&why, Answer::DiscardMine);
          break;
        // Cancel keeps the window open with its edits and nothing written.
        case Interaction::ChangedOnDisk::Cancel:
          event->ignore();
          return;
        }
      }
      if (outcome == ReferenceMatrixCopy::SaveOutcome::Failed) {
        // The edits stay on screen, to be saved again or discarded.
        m_ui->errorMessage(refmaint::saveFailedText(m_copy.path(), why));
        event->ignore();
        return;
      }
      // The copy holds the file's content now, columns another session
      // added included.
      m_model->refresh();
      // A nonempty text from discardedText is shown once the save has gone through.
      if (const QString said = refmaint::discardedText(m_copy); !said.isEmpty())
        m_ui->information(said, QStringLiteral("Bilgi..."));
    }
  }
  // Marked so that find() skips this window while it waits to be deleted.
  m_closed = true;
  event->accept();
}

} // namespace vz
