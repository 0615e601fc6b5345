#include "lockwaitbox.h"

#include "platform/savelock.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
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
  // No wait is on: their input is closed, and they end at once.
  for (const auto &drawer : m_ending)
    drawer->waitForFinished(2000);
}

void LockWaitBox::begin(QWidget *owner)
{
  if (m_drawer || !owner)
    return;
  std::erase_if(m_ending, [](const auto &drawer) { return drawer->state() == QProcess::NotRunning; });
  const QWidget *window = owner->window();
  const QRect frame = window->frameGeometry();
  // Nothing here waits for the drawer or hears from it: the program runs
  // none of its events until the wait is over.
  m_drawer = std::make_unique<QProcess>();
  m_drawer->setProcessChannelMode(QProcess::ForwardedChannels);
  m_drawer->start(lockWaitBoxProgram(),
                  {QString::number(window->internalWinId()), QString::number(frame.x()),
                   QString::number(frame.y()), QString::number(frame.width()), QString::number(frame.height())});
}

void LockWaitBox::end()
{
  if (!m_drawer)
    return;
  // Its input ends: the drawer takes the box down and ends too.
  m_drawer->closeWriteChannel();
  m_ending.push_back(std::move(m_drawer));
}

void showLockWaitsOver(QWidget *window)
{
  const auto box = std::make_shared<LockWaitBox>();
  const QPointer<QWidget> owner(window);
  setLockWaitNotice([box, owner] { box->begin(owner); }, [box] { box->end(); });
}

} // namespace vz
