// "&Benimkileri At" as the user meets it: another session saved the problem
// file since this one read it, the user edits the same part in a window of
// the program, saves (with "&Kaydet...", with the save question of
// "Ka&pat..." or of leaving the program) and answers "&Benimkileri At".
// Nothing of his goes into the file, and a box says so, whatever the
// windows raised besides the change itself. The program's own boxes are
// read and answered as a user does.
#include "../problem_ui/modalhelper.h"
#include "shellfixture.h"

#include "editing/ui/entrywindow.h"
#include "editing/ui/kw_manwin.h"
#include "editing/ui/mmat_browser.h"
#include "editing/ui/oabs_browser.h"
#include "gridtesting.h"
#include "shell/ui/shellinteraction.h"
#include "shell/ui/standardshellwindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace vz;
using namespace vz::test;

namespace {

enum class Edit { NutrientLimit, ManualAmount };
enum class Save { Kaydet, Kapat, Exit };

void press(QWidget *w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
  QTest::keyClick(w, key, modifiers);
}

int rowOf(const QList<QStringList> &rows, const QString &name)
{
  for (int i = 0; i < rows.size(); ++i)
    if (rows.at(i).value(0).trimmed() == name)
      return i;
  return -1;
}

} // namespace

class TstDiscardMine : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  QString example() const { return m_dir.path() + QStringLiteral("/Data/ORNEK_SUT_INEGI.RVD"); }

private slots:
  void init()
  {
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Data")));
    QFile::remove(example());
    QVERIFY(QFile::copy(qEnvironmentVariable("VZ_SOURCE_DIR") + QStringLiteral("/examples/ORNEK_SUT_INEGI.RVD"),
                        example()));
    QVERIFY(QFile::setPermissions(example(), QFile::permissions(example()) | QFileDevice::WriteOwner));
    closeSessionProblem();
    AppSession::instance().setProgramDir(m_dir.path());
  }

  void cleanup() { closeSessionProblem(); }

  void discardingMineSaysWhatHappened_data()
  {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Save>("save");
    QTest::newRow("a nutrient's lower limit, Kaydet") << Edit::NutrientLimit << Save::Kaydet;
    QTest::newRow("a nutrient's lower limit, Kapat") << Edit::NutrientLimit << Save::Kapat;
    QTest::newRow("a nutrient's lower limit, leaving the program") << Edit::NutrientLimit << Save::Exit;
    QTest::newRow("a manual amount, Kaydet") << Edit::ManualAmount << Save::Kaydet;
    QTest::newRow("a manual amount, Kapat") << Edit::ManualAmount << Save::Kapat;
    QTest::newRow("a manual amount, leaving the program") << Edit::ManualAmount << Save::Exit;
  }

  void discardingMineSaysWhatHappened()
  {
    QFETCH(Edit, edit);
    QFETCH(Save, save);
    const bool nutrient = edit == Edit::NutrientLimit;
    const QString name = nutrient ? QStringLiteral("NEL") : QStringLiteral("Yonca Kuru Otu");

    ShellInteraction ui;
    ScriptedFileDialogs dialogs;
    dialogs.openAnswers.enqueue(example());
    auto window = std::make_unique<STANDARDSHELLWINDOW>(ui, dialogs, StartupSettings());
    ui.setOwner(window.get());
    window->resize(900, 640);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    press(window.get(), Qt::Key_A, Qt::ControlModifier);  // "&Aç..."
    QVERIFY(AppSession::instance().problemFile());

    // The other session saves its change of the same part.
    QString theirs;
    {
      ProblemFile other;
      QVERIFY(other.open(example()));
      RationProblem p;
      other.AKTPRODIZOLUSTUR(p);
      if (nutrient) {
        const int row = rowOf(p.nutrients, name);
        QVERIFY(row >= 0);
        p.nutrients[row][BmLower] = theirs = num(28.5, 4);
        p.changed.nutrientNames = true;
      } else {
        const int row = rowOf(p.feeds, QStringLiteral("Buğday Samanı"));
        QVERIFY(row >= 0);
        while (p.feedAmounts.size() < p.feeds.size())
          p.feedAmounts.append(QString(11, QLatin1Char(' ')));
        p.feedAmounts[row] = theirs = num(3.6, 3);
        p.changed.feedAmounts = true;
      }
      QVERIFY2(other.PROBDBFUPDATE(p), qPrintable(other.errorString()));
    }
    const QByteArray onDisk = [this] {
      QFile f(example());
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // This session types its own value into the window of that part.
    RationProblem &mine = AppSession::instance().problem();
    if (nutrient) {
      press(window.get(), Qt::Key_B, Qt::ControlModifier);  // "&Besin Maddesi"
      auto *w = qobject_cast<EntryWindow *>(window->mdiArea()->activeSubWindow()->widget());
      QVERIFY(w);
      typeInto(w->browser(), rowOf(mine.nutrients, name), BmLower, QStringLiteral("29"));
    } else {
      QVERIFY(window->routeEvent("KW_MANUEL_COZUM"));  // "&Manuel"
      auto *w = qobject_cast<KW_MANWIN *>(window->mdiArea()->activeSubWindow()->widget());
      QVERIFY(w);
      typeInto(w->upperGrid(), rowOf(mine.feeds, name), 1, QStringLiteral("9,5"));
    }
    menuItem(window.get(), Qt::Key_P, Qt::Key_P);  // the window's "&Pencere", "Ka&pat"
    QTRY_VERIFY(window->mdiArea()->subWindowList().isEmpty());
    QVERIFY(mine.changed.any());

    // Every box read; the questions answered "&Evet", the two-session one
    // "&Benimkileri At" (clicked: the box need not have the keyboard yet),
    // the rest closed with Return.
    QStringList boxes;
    QPointer<QWidget> last;
    QElapsedTimer since;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      if (!box || !box->isVisible())
        return;
      if (box == last) {
        // A box that the answer did not close fails the test, not hangs it.
        if (since.elapsed() > 5000)
          box->done(0);
        return;
      }
      last = box;
      since.start();
      boxes.append(box->text().remove(QChar(0x2060)).remove(QChar(0x200B)));
      QAbstractButton *answer = nullptr;
      for (QAbstractButton *b : box->buttons())
        if (b->text() == QStringLiteral("&Benimkileri At") || b->text() == QStringLiteral("&Evet"))
          answer = b;
      if (answer)
        QTest::mouseClick(answer, Qt::LeftButton);
      else
        press(box, Qt::Key_Return);
    });
    watch.start();
    switch (save) {
    case Save::Kaydet:
      press(window.get(), Qt::Key_K, Qt::ControlModifier);
      break;
    case Save::Kapat:
      press(window.get(), Qt::Key_P, Qt::ControlModifier);
      break;
    case Save::Exit:
      QVERIFY(window->close());
      break;
    }
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    watch.stop();

    const QString taken = example() + QStringLiteral(" dosyasındaki içerik alındı; sizin değişiklikleriniz atıldı.");
    QVERIFY2(boxes.contains(taken), qPrintable(boxes.join(QStringLiteral("\n---\n"))));
    QCOMPARE(boxes.last(), taken);
    QCOMPARE(boxes.count(taken), 1);
    // The file is the other session's, byte for byte; an open problem shows it.
    QFile f(example());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), onDisk);
    if (save == Save::Kaydet) {
      QVERIFY(!mine.changed.any());
      QCOMPARE(nutrient ? mine.nutrients.at(rowOf(mine.nutrients, name)).at(BmLower)
                        : mine.feedAmounts.value(rowOf(mine.feeds, QStringLiteral("Buğday Samanı"))),
               theirs);
    }
  }
};

QTEST_MAIN(TstDiscardMine)
#include "tst_discardmine.moc"
