// What another program on the X display sees, and does to, a window of the
// program under test:
//   vz_screengrab FILE          writes what the X server shows on its whole
//                               screen now, what the programs there really
//                               drew, as a PNG file;
//   vz_screengrab X Y W H       lays a black window over that part of the
//                               screen for a moment, as a window the user
//                               moves over another would.
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QRasterWindow>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace {

class Cover : public QRasterWindow {
protected:
  void paintEvent(QPaintEvent *) override
  {
    QPainter(this).fillRect(QRect(QPoint(), size()), Qt::black);
    // Gone a moment after it has been drawn.
    if (!std::exchange(m_drawn, true))
      QTimer::singleShot(200, qApp, &QCoreApplication::quit);
  }

private:
  bool m_drawn = false;
};

} // namespace

int main(int argc, char *argv[])
{
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  QScreen *screen = QGuiApplication::primaryScreen();
  if (!screen)
    return 2;
  if (args.size() == 2)
    return screen->grabWindow(0).save(args.at(1), "PNG") ? 0 : 1;
  if (args.size() != 5)
    return 2;
  Cover cover;
  cover.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
  cover.setGeometry(args.at(1).toInt(), args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt());
  cover.show();
  return QGuiApplication::exec();
}
