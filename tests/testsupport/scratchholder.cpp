// A test process in miniature, for the test of the scratch folders: it
// tells where its scratch folder is and where TMPDIR and Qt's temporary
// folder point, then holds the folder until its standard input ends, and
// ends as a test does.
#include "scratchfolder.h"

#include <QDir>

#include <cstdio>

int main()
{
  std::printf("%s\n%s\n%s\n", qPrintable(vz::test::scratchFolder()), qgetenv("TMPDIR").constData(),
              qPrintable(QDir::tempPath()));
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  return 0;
}
