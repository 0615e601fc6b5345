#pragma once
// The report editor's dialogs, scripted: answers come from queues the test
// fills, and each call is recorded.
#include "shell/ui/reporteditordialogs.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace vz::test {

class ScriptedDialogs : public ReportEditorDialogs {
public:
  QQueue<QString> openAnswers;          // empty queue: cancelled
  QQueue<SaveChoice> saveAnswers;       // empty queue: cancelled
  QQueue<std::optional<Margins>> marginAnswers;
  QStringList calls;
  QString lastProposedName;

  QString openReportFile(QWidget *, const QString &) override
  {
    calls << QStringLiteral("open");
    return openAnswers.isEmpty() ? QString() : openAnswers.dequeue();
  }
  SaveChoice saveReportFile(QWidget *, const QString &proposed, const QString &) override
  {
    calls << QStringLiteral("save");
    lastProposedName = proposed;
    return saveAnswers.isEmpty() ? SaveChoice() : saveAnswers.dequeue();
  }
  std::optional<std::pair<QFont, QColor>> fontAnswer;  // nullopt: cancelled
  bool chooseFont(QWidget *, QFont &font, QColor &colour) override
  {
    calls << QStringLiteral("font");
    if (!fontAnswer)
      return false;
    font = fontAnswer->first;
    colour = fontAnswer->second;
    return true;
  }
  std::optional<Margins> askMargins(QWidget *) override
  {
    calls << QStringLiteral("margins");
    return marginAnswers.isEmpty() ? std::nullopt : marginAnswers.dequeue();
  }
  QList<QPrinter *> printsAsked;    // the printer of each print dialog
  QList<QPrinter *> setUpsAsked;    // and of each printer set-up
  bool askPrint(QWidget *, QPrinter &printer) override
  {
    printsAsked << &printer;
    return false;
  }
  void printerSetup(QWidget *, QPrinter &printer) override { setUpsAsked << &printer; }
};

} // namespace vz::test
