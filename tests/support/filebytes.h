#pragma once
// A file's bytes as a test compares them; empty when it cannot be read.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace vz::test {

inline QByteArray fileBytes(const QString &path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace vz::test
