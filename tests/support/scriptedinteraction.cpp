/*
 * The test's Interaction answers every dialog from queues the test fills, appending a Shown record
 * for each message and question, and an entry in `events` for the boxes and beeps that carry no
 * text. A question whose queue is empty falls back to its refusing answer: No, Cancel, 0, nothing
 * chosen or empty text. The report parameter, value, column arithmetic and name pairing dialogs
 * loop over their queue, setting a refused entry aside (mostly with a recorded message) and taking
 * the next, as the real dialog stays open. texts() and messages() then read the record back for
 * the test to compare.
 */
#include "scriptedinteraction.h"
#include "problem/numbertext.h"
#include "platform/rtext.h"
#include "problem/rationproblem.h"
#include <algorithm>

namespace vz::test {

void ScriptedInteraction::errorMessage(const QString &text, const QString &caption)
{
  shown.append({QStringLiteral("error"), caption, text});
}

void ScriptedInteraction::warning(const QString &text, const QString &caption)
{
  shown.append({QStringLiteral("warning"), caption, text});
}

void ScriptedInteraction::information(const QString &text, const QString &caption)
{
  shown.append({QStringLiteral("information"), caption, text});
}

bool ScriptedInteraction::askYesNo(const QString &text, const QString &caption)
{
  shown.append({QStringLiteral("yesno"), caption, text});
  // An empty queue answers No, so a test that scripts no answer follows the refusing path.
  return yesNoAnswers.isEmpty() ? false : yesNoAnswers.dequeue();
}

bool ScriptedInteraction::askYesNoDefaultNo(const QString &text, const QString &caption, Icon icon)
{
  shown.append({QStringLiteral("yesno"), caption, text, icon, true});
  return yesNoAnswers.isEmpty() ? false : yesNoAnswers.dequeue();
}

Interaction::Answer ScriptedInteraction::askYesNoCancel(const QString &text, const QString &caption)
{
  shown.append({QStringLiteral("yesnocancel"), caption, text});
  // The hook runs after the question is recorded and before it is answered, so whatever it changes
  // is already in place when the caller acts on the answer.
  if (whileYesNoCancelIsUp)
    whileYesNoCancelIsUp();
  return yesNoCancelAnswers.isEmpty() ? Answer::Cancel : yesNoCancelAnswers.dequeue();
}

bool ScriptedInteraction::askYesNoWithIcon(const QString &text, const QString &caption, Icon icon)
{
  shown.append({QStringLiteral("yesno"), caption, text, icon});
  return yesNoAnswers.isEmpty() ? false : yesNoAnswers.dequeue();
}

void ScriptedInteraction::showPleaseWait()
{
  events.append(QStringLiteral("pleasewait+"));
  // A flag, not a count: two shows in a row are undone by one close.
  pleaseWaitOpen = 1;
}

void ScriptedInteraction::closePleaseWait()
{
  // A close with no box open, or a second close, records nothing.
  if (pleaseWaitOpen)
    events.append(QStringLiteral("pleasewait-"));
  pleaseWaitOpen = 0;
}

void ScriptedInteraction::errorBeep() { events.append(QStringLiteral("errorbeep")); }
void ScriptedInteraction::doneBeep() { events.append(QStringLiteral("donebeep")); }

void ScriptedInteraction::statusMessage(const QString &text)
{
  shown.append({QStringLiteral("status"), QString(), text});
}

std::optional<ReportParameters> ScriptedInteraction::askReportParameters(RationProblem &problem)
{
  events.append(QStringLiteral("reportparams"));
  // The flag as it stood before any entry, handed to cancel() on both cancelling paths below.
  const bool flagBefore = problem.changed.params;
  const ReportParameters preset = ReportParameterRules::presets(problem);
  bool tried = false;
  while (!reportParameterAnswers.isEmpty()) {
    tried = true;
    auto answer = reportParameterAnswers.dequeue();
    if (!answer) {
      ReportParameterRules::cancel(problem, flagBefore);
      return std::nullopt;
    }
    ReportParameters typed = *answer;
    // Only a count that differs from the preset is normalised; an untouched preset passes as it
    // is.
    if (typed.animalCount != preset.animalCount)
      typed.animalCount = ReportParameterRules::normaliseAnimalCount(typed.animalCount);
    // Typing in any edit raises the flag, even while the dialog stays open.
    if (!(typed == preset))
      problem.changed.params = true;
    // The flag is already raised here, so an entry refused below still leaves it set.
    const QString refusal = ReportParameterRules::unitError(typed);
    if (!refusal.isEmpty()) {
      errorMessage(refusal);
      continue;
    }
    ReportParameterRules::confirm(problem, typed);
    return typed;
  }
  // `tried` tells an empty queue (confirmed with the presets) from one whose every entry was
  // refused.
  if (tried) {
    // Every scripted entry was refused: the user gave up with Cancel.
    ReportParameterRules::cancel(problem, flagBefore);
    return std::nullopt;
  }
  ReportParameterRules::confirm(problem, preset);
  return preset;
}

int ScriptedInteraction::chooseOne(const QString &caption, const QStringList &items)
{
  shown.append({QStringLiteral("chooseone"), caption, items.join(QLatin1Char('\n'))});
  if (chooseOneAnswers.isEmpty())
    return 0;
  const int n = chooseOneAnswers.dequeue();
  // An answer outside 1..items.size() counts as nothing chosen: 5 with three items answers 0.
  return n >= 1 && n <= items.size() ? n : 0;
}

QList<int> ScriptedInteraction::chooseMany(const QString &caption, const QStringList &items,
                                           bool offerSelectAll)
{
  Q_UNUSED(offerSelectAll);
  shown.append({QStringLiteral("choosemany"), caption, items.join(QLatin1Char('\n'))});
  if (chooseManyAnswers.isEmpty())
    return {};
  QList<int> picked;
  // Out-of-range and repeated numbers are dropped and the rest sorted: {3, 1, 3, 9} with three
  // items gives {1, 3}.
  for (int n : chooseManyAnswers.dequeue())
    if (n >= 1 && n <= items.size() && !picked.contains(n))
      picked.append(n);
  std::sort(picked.begin(), picked.end());
  return picked;
}

QString ScriptedInteraction::askValue(const QString &prompt, const QString &preset)
{
  shown.append({QStringLiteral("value"), QStringLiteral("Makro BM Yeni Değer Girişi"), prompt});
  while (!valueAnswers.isEmpty()) {
    const std::optional<QString> typed = valueAnswers.dequeue();
    // Cancel, or text equal to the preset, answers the preset as it is, never normalised.
    if (!typed || *typed == preset)
      return preset;
    // OK on text that is no number, or too wide: the dialog names it and
    // stays open for the next answer.
    const QString why = signedNumberRefusal(*typed, 4);
    if (!why.isEmpty()) {
      warning(why);
      continue;
    }
    // Accepted text comes back normalised by signedNumberText() with the same 4 the refusal check
    // used.
    return signedNumberText(*typed, 4);
  }
  return preset;
}

QString ScriptedInteraction::askNewProblemName()
{
  shown.append({QStringLiteral("newname"), QStringLiteral("Yeni..."), QString()});
  // A scripted name is cut to its first 65 characters.
  return newNameAnswers.isEmpty() ? QString() : newNameAnswers.dequeue().left(65);
}

ColumnOperation ScriptedInteraction::askColumnArithmetic(const QStringList &fieldNames)
{
  const QStringList names = columnArithmeticNames(fieldNames);
  shown.append({QStringLiteral("columnmaths"), QStringLiteral("Kolon Aritmetiği"),
                names.join(QLatin1Char('\n'))});
  while (!columnAnswers.isEmpty()) {
    const ColumnInput in = columnAnswers.dequeue();
    QString text = in.text.trimmed();
    // No operator (the cancel button) or blank text after trimming answers an empty operation,
    // ending the loop at once.
    if (in.op.isEmpty() || text.isEmpty())
      return ColumnOperation();
    const QString why = columnOperandRefusal(text, names);
    if (!why.isEmpty()) {
      warning(why);
      continue;  // the dialog stays open
    }
    const QString kind = classifyColumnOperand(text, names);
    // Leaving the combo box turns a number into number text.
    if (kind == QLatin1String("N"))
      text = signedNumberText(text, 4).trimmed();
    // The zero check comes after normalising, so it sees the operand as the dialog would hand it
    // on; any other operator, or a field operand, passes.
    if (in.op == QLatin1String("/") && kind == QLatin1String("N") && rt::Val(text) == 0.0) {
      errorMessage(QStringLiteral("Sıfıra bölme yapılamaz!"));
      continue;
    }
    return ColumnOperation{in.op, text, kind};
  }
  return ColumnOperation();
}

void ScriptedInteraction::showAbout() { events.append(QStringLiteral("about")); }

NamePairing ScriptedInteraction::askNamePairing(const QString &name, const QStringList &candidates)
{
  shown.append({QStringLiteral("pairing"), QStringLiteral("Eşleştirme Diyaloğu"),
                (QStringList{name} + candidates).join(QLatin1Char('\n'))});
  while (!pairingAnswers.isEmpty()) {
    const NamePairing a = pairingAnswers.dequeue();
    // A Pair outside 1..candidates.size() is skipped without a message; every other kind is
    // returned as scripted.
    if (a.kind == NamePairing::Kind::Pair && (a.selected < 1 || a.selected > candidates.size()))
      continue;
    return a;
  }
  return NamePairing::cancel();
}

QStringList ScriptedInteraction::texts(const QString &kind) const
{
  QStringList out;
  // Only the text of each record of `kind`, in the order recorded; captions are dropped.
  for (const Shown &s : shown)
    if (s.kind == kind)
      out.append(s.text);
  return out;
}

QStringList ScriptedInteraction::messages() const
{
  QStringList out;
  for (const Shown &s : shown)
    if (s.kind == QLatin1String("error") || s.kind == QLatin1String("warning")
        || s.kind == QLatin1String("information"))
      out.append(s.text);
  return out;
}

LogOnAnswer ScriptedInteraction::logOn(const QString &caption)
{
  // An empty caption is recorded as the caption the dialog shows by default.
  shown.append({QStringLiteral("logon"), caption.isEmpty() ? QStringLiteral("Giriş") : caption, QString()});
  return logOnAnswers.isEmpty() ? LogOnAnswer() : logOnAnswers.dequeue();
}

} // namespace vz::test
