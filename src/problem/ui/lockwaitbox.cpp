#include "lockwaitbox.h"

#include "platform/savelock.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QWidget>

#include <memory>

namespace vz {

namespace {
QString g_program;
} // namespace

QString lockWaitBoxProgram()
{
  return g_program.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(VZ_LOCK_WAIT_BOX_NAME))
                             : g_program;
}

void setLockWaitBoxProgram(const QString &path)
{
  g_program = path;
}

LockWaitBox::~LockWaitBox()
{
  end();
}

void LockWaitBox::begin(QWidget *owner)
{
  if (m_drawer || !owner)
    return;
  const QWidget *window = owner->window();
  const QRect frame = window->frameGeometry();
  // Nothing here may wait for the drawer or hear from it: the program runs
  // none of its events until the wait is over, and the drawer's end is
  // taken in then.
  auto *drawer = new QProcess;
  drawer->setProcessChannelMode(QProcess::ForwardedChannels);
  QObject::connect(drawer, &QProcess::finished, drawer, &QObject::deleteLater);
  QObject::connect(drawer, &QProcess::errorOccurred, drawer, [drawer](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart)
      drawer->deleteLater();
  });
  drawer->start(lockWaitBoxProgram(),
                {QString::number(window->internalWinId()), QString::number(frame.x()), QString::number(frame.y()),
                 QString::number(frame.width()), QString::number(frame.height())});
  m_drawer = drawer;
}

void LockWaitBox::end()
{
  if (!m_drawer)
    return;
  // Its input ends: the drawer takes the box down and ends too.
  m_drawer->closeWriteChannel();
  m_drawer = nullptr;
}

void showLockWaitsOver(QWidget *window)
{
  const auto box = std::make_shared<LockWaitBox>();
  const QPointer<QWidget> owner(window);
  setLockWaitNotice([box, owner] { box->begin(owner); }, [box] { box->end(); });
}

} // namespace vz
