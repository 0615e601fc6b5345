#pragma once
// Every test process keeps its scratch in one folder of its own,
// <temporary folder>/vz-tests-<uid>/<test>.<pid>, which it holds an flock on
// for as long as it lives: the process points TMPDIR there before main (so
// QDir::tempPath() and QTemporaryDir land in it, and every program it
// starts inherits it) and removes the folder as it ends. What a killed or
// crashed run leaves, nothing removes at its end; the next run of the same
// test removes it, a folder whose lock it can take being one whose process
// is gone. A process the test starts that is linked with this too takes
// the folder over from its environment and leaves it alone.
#include <QString>
#include <QStringList>

namespace vz::test {

// This process's scratch folder, made on the first call (before main, by
// the static initialiser that every test links in); empty where none could
// be made, TMPDIR then left as it was (a note goes to the standard error).
QString scratchFolder();

// The folder holding every scratch folder of the running user's tests.
QString scratchParent(const QString &temporaryFolder);

// Removes the scratch folders in `parent` of the test `testName` whose
// process is gone; answers the paths removed.
QStringList removeStaleScratch(const QString &parent, const QString &testName);

// Removes `path` and everything in it: links are removed, never followed;
// folders of the user's own without write or search permission are opened
// up first; a file system mounted inside (a tmpfs a killed test mounted) is
// unmounted where the user may, and else left in place, nothing removed
// from it. False, with a reason in `why`, where anything stays.
bool removeTree(const QString &path, QString *why = nullptr);

} // namespace vz::test
