#pragma once
// Reports as plain text on disk: code page 1254, lines ended with CR LF, form
// feeds between pages. In memory a line ends with '\n' alone (a text document
// would split CR LF into two paragraphs), so a report read and written back
// unchanged comes out byte for byte as it was.
#include <QByteArray>
#include <QString>

namespace vz {

// The most of a report file, text or rich text, that the report window
// loads, and so the most it saves: a report it saved it can open again.
// Its text control lays a report of this size out in little more
// than a second and some 60 MB; the largest report of a problem (a matrix of
// 85 feedstuffs and 85 nutrients) is some 150 KB, and the reference matrix
// report of a matrix of some 6,000 feedstuffs fits. A larger
// file (a report someone grew to gigabytes) is refused unread, where
// loading it would hold the window for minutes or exhaust the machine.
constexpr qsizetype ReportFileLimit = qsizetype(8) * 1024 * 1024;

// Writes `bytes`, a report file as it is stored (text or rich text), through
// the atomic writer. Returns false and sets `error` when it cannot be
// written, and refuses, writing nothing, one larger than ReportFileLimit
// (the reason names its size and the limit; the message it goes under
// names the file).
bool writeReportFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

class TextReportFile {
public:
  // Returns false and sets `error` when the file cannot be read, and
  // refuses unread one larger than ReportFileLimit (the reason names its
  // size and the limit).
  static bool read(const QString &path, QString *text, QString *error = nullptr);
  // Returns false and sets `error` when the file cannot be written; an older
  // file is replaced only when every byte was written. Characters with no
  // code in 1254 are written as '?': check canWrite() first. As
  // writeReportFile(), one larger than ReportFileLimit is refused.
  static bool write(const QString &path, const QString &text, QString *error = nullptr);
  // True when every character of `text` has a code in 1254.
  static bool canWrite(const QString &text);

  static QString fromDisk(const QByteArray &bytes);
  static QByteArray toDisk(const QString &text);
};

} // namespace vz
