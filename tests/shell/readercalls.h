#pragma once
// The public calls through which the program reads a user's file, each
// giving back what the user was shown: for the tests of every reader under
// a fault.
#include "shellfixture.h"

#include "problem/appsession.h"
#include "scriptedinteraction.h"
#include "shell/problemfilecommands.h"
#include "shell/ui/reporteditor.h"

#include <QMainWindow>
#include <QMdiArea>

namespace vz::test {

inline QString shown(const ScriptedInteraction &ui)
{
  return ui.messages().join(QStringLiteral("\n---\n"));
}

inline ProblemFileCommands::Hooks quietHooks()
{
  ProblemFileCommands::Hooks hooks;
  hooks.problemChanged = [] {};
  hooks.setCaption = [](const QString &) {};
  return hooks;
}

// "&Aç..." of folder/P.RVD; the problem stays open where it opened.
inline QString openProblem(const QString &folder)
{
  AppSession &session = AppSession::instance();
  closeSessionProblem();
  session.setProgramDir(folder);
  ScriptedInteraction ui;
  ScriptedFileDialogs dialogs;
  ProblemFileCommands files(session, ui, dialogs, quietHooks());
  files.doOpenFile(folder + QStringLiteral("/P.RVD"));
  return shown(ui);
}

// The report window's open of `path`.
inline QString reportOpen(const QString &path)
{
  QMainWindow main;
  auto *area = new QMdiArea(&main);
  main.setCentralWidget(area);
  ScriptedInteraction ui;
  ReportEditor editor(&main, area, ui);
  editor.openFile(path);
  return shown(ui);
}

} // namespace vz::test
