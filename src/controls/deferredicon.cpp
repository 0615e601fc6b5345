#include "deferredicon.h"

#include <QGuiApplication>
#include <QIconEngine>

namespace vz {

namespace {

class DeferredIconEngine : public QIconEngine
{
public:
  DeferredIconEngine(std::function<QIcon()> make, bool exists) : m_make(std::move(make)), m_exists(exists) {}

  void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
  {
    // The rectangle is aligned to the icon's size already, which the icon
    // made keeps: its own alignment leaves it as it is.
    made().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  // An icon asks its engine in the device's pixels on a screen of more than
  // one device pixel a pixel; the icon made would scale such a size by the
  // ratio a second time. Its picture at a ratio of one is what its engine
  // gives, and has the size the engine's actualSize() does.
  QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
  {
    if (!(qApp->devicePixelRatio() > 1.0))
      return made().actualSize(size, mode, state);
    return made().pixmap(size, 1.0, mode, state).size();
  }
  QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
  {
    return made().pixmap(size, 1.0, mode, state);
  }
  void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override
  {
    made();
    m_icon.addPixmap(pixmap, mode, state);
  }
  void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override
  {
    made();
    m_icon.addFile(fileName, size, mode, state);
  }
  QString key() const override { return QStringLiteral("vz::DeferredIcon"); }
  QIconEngine *clone() const override { return new DeferredIconEngine(*this); }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
  {
    return made().availableSizes(mode, state);
  }
  QString iconName() override { return made().name(); }
  bool isNull() override { return m_made || !m_exists ? made().isNull() : false; }

private:
  DeferredIconEngine(const DeferredIconEngine &other) = default;

  const QIcon &made()
  {
    if (!m_made) {
      m_made = true;
      m_icon = m_make();
      m_make = nullptr;
    }
    return m_icon;
  }

  std::function<QIcon()> m_make;
  bool m_exists;
  bool m_made = false;
  QIcon m_icon;
};

} // namespace

QIcon deferredIcon(std::function<QIcon()> make, bool exists)
{
  return QIcon(new DeferredIconEngine(std::move(make), exists));
}

} // namespace vz
