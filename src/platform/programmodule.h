#pragma once
// A module of the program's own, kept in a file beside the program and
// loaded on first use: code that only some sessions need (the sound device,
// the print system) stays out of every start.
//
// The entry points take the program's C++ types, so a module built for
// another version of them (an older module left beside a newer program)
// would be called with arguments it reads otherwise. Each module therefore
// also exports a C function that answers the version of the interface it
// was built for, and no entry point is called before it matched.
#include <QString>
#include <QtGlobal>

namespace vz {

// The type of a module's interface version function.
using ModuleInterfaceEntry = quint32 (*)();

class ProgramModule {
public:
  // `fileName` in the program's folder, whose entry point is `entryName`
  // and whose function `interfaceName` answers `interfaceVersion`.
  ProgramModule(const char *fileName, const char *entryName, const char *interfaceName,
                quint32 interfaceVersion);

  // The module's file: the one in the program's own folder unless set.
  QString path() const;
  // Another module file (an empty path: the program's own again); the next
  // use loads it. A module loaded before stays loaded: what it made may
  // still be held.
  void setPath(const QString &path);
  // The entry point, the module loaded on the first call; null when the
  // file is missing, is no module of ours, or was built for another
  // interface version (or names none, as modules before the check did).
  // `error`, when given, says why, naming the module's file and the folder
  // it was looked for in. Tried once: a missing module stays
  // missing for the rest of the run.
  QFunctionPointer entry(QString *error = nullptr);

private:
  const char *m_fileName;
  const char *m_entryName;
  const char *m_interfaceName;
  quint32 m_interfaceVersion;
  QString m_path;  // empty: the program's own
  bool m_tried = false;
  QFunctionPointer m_entry = nullptr;
  QString m_error;
};

} // namespace vz
