/*
 * Builds the shell's menus and tool bar for when no problem is open, as QActions owned by the
 * owner widget and recorded by numeric id. Each item carries its id and an event name as dynamic
 * properties. Choosing an item emits commandChosen with that name, so the owner dispatches on text
 * rather than on the action. The tool bar reuses the menu items' own actions, so enableItem and
 * the check state reach a menu entry and its button together. Many items start disabled and are
 * turned on later through enableItem.
 */
#include "emptyshellmenu.h"

#include "controls/dottedimnemonics.h"
#include "controls/toolbaredges.h"
#include "controls/toolbarpictures.h"
#include "shell/menuids.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QWidget>

namespace vz {

namespace {
// These are the names of the dynamic properties set on each QAction. eventName and itemId read
// them back, so code handed only an action can tell which command and menu id it belongs to.
const char *const kEventProperty = "vzEvent";
const char *const kIdProperty = "vzMenuId";
}

QByteArray EMPTYSHELLMENU::eventName(const QAction *action)
{
  // A null action gives an empty name. So does one with no event property, which includes every
  // popup's menu action.
  return action ? action->property(kEventProperty).toByteArray() : QByteArray();
}

int EMPTYSHELLMENU::itemId(const QAction *action)
{
  // Null, or an action without the id property, gives 0, because toInt on an invalid QVariant
  // yields 0.
  return action ? action->property(kIdProperty).toInt() : 0;
}

QMenu *EMPTYSHELLMENU::addPopup(QMenu *parentMenu, int id, const QString &caption,
                               const QString &description)
{
  // The menu is parented to the owner widget, not to the parent menu, so it lives as long as the
  // owner. Its menuAction is what gets recorded, so a popup can be enabled by id like any item.
  auto *menu = new QMenu(caption, m_owner);
  QAction *action = menu->menuAction();
  action->setProperty(kIdProperty, id);
  action->setStatusTip(description);
  m_items.insert(id, action);
  // Top-level popups are only collected in m_menus, in creation order. Nested ones are attached to
  // their parent menu straight away.
  if (parentMenu)
    parentMenu->addMenu(menu);
  else
    m_menus.append(menu);
  return menu;
}

QAction *EMPTYSHELLMENU::addItem(QMenu *menu, int id, const QString &caption,
                                 const QString &description, const char *event, bool off)
{
  auto *action = new QAction(caption, m_owner);
  action->setProperty(kIdProperty, id);
  action->setProperty(kEventProperty, QByteArray(event));
  action->setStatusTip(description);
  // Passing `off` as true makes the item start disabled until enableItem turns it on.
  action->setEnabled(!off);
  menu->addAction(action);
  m_items.insert(id, action);
  // The event name is copied into a QByteArray and captured by value, so the lambda holds its own
  // copy instead of the char pointer it was given.
  const QByteArray name(event);
  // `this` is the connection's context, so the connection ends when this object is destroyed.
  connect(action, &QAction::triggered, this, [this, name] { emit commandChosen(name); });
  return action;
}

// The QObject parent is the owner, so this object goes away with the owner widget.
EMPTYSHELLMENU::EMPTYSHELLMENU(QWidget *owner) : QObject(owner), m_owner(owner)
{
  using namespace menuid;
  answerDottedIMnemonics();  // "&İndeks"

  // Menus are built top to bottom in display order: each addItem call appends to its menu, so
  // moving a call moves the entry. The key text after the tab in a caption is only shown; the
  // working shortcuts are set further down.
  QMenu *dosya = addPopup(nullptr, Dosya, QStringLiteral("&Dosya"), QStringLiteral("Dosya işlemleri"));
  addItem(dosya, Yeni, QStringLiteral("&Yeni...\tCtrl+Y"), QStringLiteral("Yeni bir veri dosyası aç"), "YENIDOSYAGIR");
  dosya->addSeparator();
  addItem(dosya, Ac, QStringLiteral("&Aç...\tCtrl+A"), QStringLiteral("Mevcut bir veri dosysını aç"), "FILEOPEN");
  addItem(dosya, Kapat, QStringLiteral("Ka&pat...\tCtrl+P"), QStringLiteral("Açık veri dosyasını kapat"), "FILECLOSE", true);
  dosya->addSeparator();
  addItem(dosya, Kaydet, QStringLiteral("&Kaydet...\tCtrl+K"), QStringLiteral("Değişiklikler kaydet"), "KAYDET", true);
  addItem(dosya, FarkliKaydet, QStringLiteral("&Farklı Kaydet\tCtrl+F"),
          QStringLiteral("Açık veri dosyasını istenilen dizine-sürücüye kaydet"), "FKAYDET", true);
  dosya->addSeparator();
  addItem(dosya, Cikis, QStringLiteral("&Çıkış...\tCtrl+X"), QStringLiteral("Programı sonlandır"), "FILEEXIT");

  QMenu *giris = addPopup(nullptr, VeriGiris, QStringLiteral("Veri &Giriş"), QStringLiteral("Aktif problem verileri girilir"));
  addItem(giris, YemMaddesi, QStringLiteral("&Yem Maddesi"),
          QStringLiteral("Yem maddesi adı, fiyat  ve sınırlarını gir"), "YM_GIRIS", true);
  addItem(giris, BesinMaddesi, QStringLiteral("&Besin Maddesi\tCtrl+B"),
          QStringLiteral("Besin maddesi adı, birim ve sınırlarını gir"), "BM_GIRIS", true);
  addItem(giris, MatrisYazimi, QStringLiteral("&Matris Yazımı\tCtrl+M"),
          QStringLiteral("Aktif problem matrisi yazımı penceresini çağır"), "AMAT_GIRIS", true);
  addItem(giris, BesinMaddesiOrani, QStringLiteral("Besin Maddesi &Oranı\tCtrl+O"),
          QStringLiteral("Besin maddeleri arasında oranlar belirle"), "BMO_GIRIS", true);
  giris->addSeparator();
  QMenu *referans = addPopup(giris, ReferansMatristenAl, QStringLiteral("&Referans Matristen  Al"),
                             QStringLiteral("İlgili referans matristen yararlanma"));
  addItem(referans, SecerekOlustur, QStringLiteral("Seçerek &Oluştur"),
          QStringLiteral("BM & YM seçerek, referans matristen, aktiktif matrisi oluştur"), "AMAT_OLUSTUR", true);
  referans->addSeparator();
  addItem(referans, YemMaddesiEkle, QStringLiteral("&Yem Maddesi Ekle"),
          QStringLiteral("Aktif  probleme, referans matristen, yem maddesi ekle"), "AMAT_YMEKLE", true);
  addItem(referans, BesinMaddesiEkle, QStringLiteral("&Besin Maddesi Ekle"),
          QStringLiteral("Aktif probleme, referans matristen, besin maddesi ekle"), "AMAT_BMEKLE", true);
  QMenu *tahmin = addPopup(giris, IhtiyacTahmini, QStringLiteral("BM İhtiyaçları &Tahmini"), QString());
  addItem(tahmin, SutSigiri, QStringLiteral("&Süt Sığırı "),
          QStringLiteral("NRC eşitlikleriyle süt sığırları için BM ihtiyaç tahmini yap"), "NRESTOFDC1", true);
  tahmin->addSeparator();
  addItem(tahmin, BesiSigiri, QStringLiteral("&Besi Sığırı"),
          QStringLiteral("NRC eşitlikleriyle besi sığırları için BM ihtiyaç tahmini yap"), "NRESTOFBC1", true);

  QMenu *cozum = addPopup(nullptr, Cozum, QStringLiteral("&Çözüm"), QStringLiteral("Program raporları hazırlanır"));
  addItem(cozum, Optimal, QStringLiteral("&Optimal"),
          QStringLiteral("Optimal çözüm iterasyonlarını başlat ve sonuç raporu hazırla"), "KW_OPT_COZUM", true);
  cozum->addSeparator();
  addItem(cozum, Manuel, QStringLiteral("&Manuel"), QStringLiteral("Manuel çözüm penceresini çağır"),
          "KW_MANUEL_COZUM", true);

  QMenu *sonuc = addPopup(nullptr, Sonuc, QStringLiteral("&Sonuç"), QStringLiteral("Sonuç gözlemi"));
  addItem(sonuc, EditordeGozlem, QStringLiteral("&Editörde Gözlem\tCtrl+E"),
          QStringLiteral("Sonuçları rapor editörününde gözle ve yazdır"), "REPORTPAD");
  QMenu *rapor = addPopup(sonuc, Rapor, QStringLiteral("&Rapor "), QString());
  addItem(rapor, YmFiyatlari, QStringLiteral("YM &Fiyatları"), QStringLiteral("Yem maddeleri fiyat raporu hazırla"), "HMFIATLIST");
  rapor->addSeparator();
  addItem(rapor, AktifMatris, QStringLiteral("Aktif &Matris"), QStringLiteral("Açık veri dosyası matris raporu hazırla"),
          "AMATREPORT", true);
  addItem(rapor, ReferansMatrisRaporu, QStringLiteral("&Referans Matris"),
          QStringLiteral("Referans (hazır) matris raporu hazırla"), "KMMREPORT");
  rapor->addSeparator();
  addItem(rapor, SutSigiriIhtiyaclari, QStringLiteral("&Süt Sığırı BM İhtiyaçları"),
          QStringLiteral("Süt sığırları için BM ihtiyaçları tahmin raporu hazırla"), "NRESTOFDC2");
  addItem(rapor, BesiSigiriIhtiyaclari, QStringLiteral("&Besi Sığırı BM İhtiyaçları"),
          QStringLiteral("Besi sığırları için BM ihtiyaçları tahmin raporu hazırla"), "NRESTOFBC2");

  QMenu *rm = addPopup(nullptr, ReferansMatris, QStringLiteral("Referans &Matris"), QStringLiteral("Referans matris işlemleri"));
  addItem(rm, RmMatrisYazimi, QStringLiteral("&Matris Yazımı"),
          QStringLiteral("Seçili referans matris yazım penceresini çağır"), "RM_YAZIM");
  addItem(rm, RmBesinMaddesiEkleSil, QStringLiteral("Besin Maddesi &Ekle-Sil"),
          QStringLiteral("Seçili referans matrise BM ekle-sil"), "RM_BMEKLESIL");
  rm->addSeparator();
  addItem(rm, RmYedekle, QStringLiteral("RM Dosyası (dBF) &Yedekle"),
          QStringLiteral("Seçili referans matris dosyasını yedekle"), "RM_YEDEKLE");

  QMenu *yardim = addPopup(nullptr, Yardim, QStringLiteral("&Yardım"), QString());
  addItem(yardim, Indeks, QStringLiteral("&İndeks\tF1"), QStringLiteral("Yardım indeksini çağır"), "HELPINDEX");
  addItem(yardim, Icindekiler, QStringLiteral("İ&çindekiler\tF2"), QStringLiteral("İçindekiler listesini çağır"), "HELPCONTENTS");
  addItem(yardim, YardimKullanimi, QStringLiteral("Yardım &Kullanımı\tF3"),
          QStringLiteral("Windows'un yardım nasıl alınır diyaloğunu çağır"), "HELPUSINGHELP");
  yardim->addSeparator();
  QMenu *baslarken = addPopup(yardim, Baslarken, QStringLiteral("&Başlarken"),
                              QStringLiteral("Program başlatıldığında çağrılabilecek rutinler"));
  addItem(baslarken, TuyoGoster, QStringLiteral("&Tüyo Göster"),
          QStringLiteral("Program başlarken 'Tüyo Göster' diyaloğunu çağır"), "TUYOGOSTER");
  addItem(baslarken, LogoGoster, QStringLiteral("&Logo Göster"),
          QStringLiteral("Program başlarken 'program logosu' ekranını çağır"), "LOGOGOSTER");
  baslarken->addSeparator();
  addItem(baslarken, AdVeParolaSor, QStringLiteral("Ad ve &Parola Sor"),
          QStringLiteral("Program başlarken 'ad ve parola sor'  diyaloğunu çağır"), "ADPAROLASOR");
  // The three Başlarken options become check items, and isChecked reads their state. All three
  // were added just above, so value() finds each one.
  for (int id : {TuyoGoster, LogoGoster, AdVeParolaSor})
    m_items.value(id)->setCheckable(true);
  yardim->addSeparator();
  addItem(yardim, YeniKullaniciEkle, QStringLiteral("Yeni Kullanıcı &Ekle"),
          QStringLiteral("Yeni bir Vesk_Zyr kullanıcısı ekle"), "ADDNEWUSER");
  addItem(yardim, AdVeParolaDegistir, QStringLiteral("Ad ve &Parola Değiştir"),
          QStringLiteral("Aktif kullanıcı ad ve parolasını değiştir"), "CHANGEUANDP");
  yardim->addSeparator();
  addItem(yardim, Hakkinda, QStringLiteral("&Hakkında...\tF4"),
          QStringLiteral("Vesk_Zyr 2.0 hakkında genel bilgi diyaloğunu çağır"), "KWHAKKINDA");

  // Accelerators. Ctrl+Y belongs to "&Yeni..." alone, so the feedstuff item
  // does not show it: a key in a caption must run that item. The keys live while the menu is in the menu
  // bar (and, for the tool bar's commands, while the tool bar shows), so a
  // child's or the report editor's menu brings its own keys without clashes.
  const QList<QPair<int, QKeySequence>> keys{
      {Yeni, QKeySequence(Qt::CTRL | Qt::Key_Y)},     {Ac, QKeySequence(Qt::CTRL | Qt::Key_A)},
      {Kapat, QKeySequence(Qt::CTRL | Qt::Key_P)},    {Kaydet, QKeySequence(Qt::CTRL | Qt::Key_K)},
      {FarkliKaydet, QKeySequence(Qt::CTRL | Qt::Key_F)}, {Cikis, QKeySequence(Qt::CTRL | Qt::Key_X)},
      {BesinMaddesi, QKeySequence(Qt::CTRL | Qt::Key_B)}, {MatrisYazimi, QKeySequence(Qt::CTRL | Qt::Key_M)},
      {BesinMaddesiOrani, QKeySequence(Qt::CTRL | Qt::Key_O)}, {EditordeGozlem, QKeySequence(Qt::CTRL | Qt::Key_E)},
      {Indeks, QKeySequence(Qt::Key_F1)},             {Icindekiler, QKeySequence(Qt::Key_F2)},
      {YardimKullanimi, QKeySequence(Qt::Key_F3)},    {Hakkinda, QKeySequence(Qt::Key_F4)},
  };
  // Every id listed must already have an item added above. value() gives null for an unknown id,
  // and the result is used without a check.
  for (const auto &[id, key] : keys) {
    QAction *action = m_items.value(id);
    action->setShortcut(key);
    // WindowShortcut limits each key to the window holding the action, so other top-level windows
    // can use the same keys.
    action->setShortcutContext(Qt::WindowShortcut);
  }

  // The tool bar is parented to the owner. This constructor only fills it and does not place it in
  // any window.
  m_toolBar = new QToolBar(QStringLiteral("Araç Çubuğu"), owner);
  m_toolBar->setObjectName(QStringLiteral("EmptyShellMenuToolBar"));
  m_toolBar->setMovable(false);
  m_toolBar->setIconSize(QSize(16, 16));
  paintToolBarEdgesOnGuiThread(m_toolBar);
  // The program's own pictures, drawn: the desktop's icons for the two
  // without one cost a tenth of the start, decoding every size of each.
  struct Button {
    // Zero marks a separator row in the table below.
    int id;
    // The picture number passed to toolbarPicture for the button's icon.
    int picture;
    QString tip;
  };
  // The order here is the order on the tool bar, and {0, 0, QString()} rows become separators.
  // Each button is the menu item's own QAction, so it shares that item's enabled state, shortcut
  // and triggered signal.
  const QList<Button> buttons{
      {Yeni, 100, QStringLiteral("Yeni veri dosyası")},
      {0, 0, QString()},
      {Ac, 2, QStringLiteral("Mevcut bir veri dosyasını aç")},
      {Kapat, 3, QStringLiteral("Açık veri dosyasını kapat")},
      {Kaydet, 4, QStringLiteral("Değişiklikleri kaydet")},
      {0, 0, QString()},
      {Optimal, 90, QStringLiteral("Çözüm")},
      {EditordeGozlem, 6, QStringLiteral("Rapor editörü")},
      {0, 0, QString()},
      {Indeks, 120, QStringLiteral("Yardım indeksi")},
  };
  for (const Button &b : buttons) {
    if (b.id == 0) {
      m_toolBar->addSeparator();
      continue;
    }
    QAction *action = m_items.value(b.id);
    // The icon and tool tip go on the shared action, so the menu entry also shows the icon
    // wherever the style shows icons in menus.
    action->setIcon(toolbarPicture(b.picture));
    action->setToolTip(b.tip);
    m_toolBar->addAction(action);
  }
}

bool EMPTYSHELLMENU::isChecked(int id) const
{
  const QAction *action = m_items.value(id);
  // An id with no action counts as checked, so asking about an unknown option gives true.
  // Otherwise the result is the action's own check state, which stays false for items never made
  // checkable.
  return !action || action->isChecked();
}

void EMPTYSHELLMENU::enableItem(int id, bool enabled)
{
  // An id with no action is ignored.
  if (QAction *action = m_items.value(id))
    action->setEnabled(enabled);
}

} // namespace vz
