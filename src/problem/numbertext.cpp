/*
 * Converts typed and computed values into number text and judges what a number cell may take.
 * SDAYA is the converter, and numberInputFault judges typed text through it. numberInputRefusal,
 * computedNumber and enteredNumberRefusal all build on that fault, so typed and computed values
 * meet the same rules. The signed helpers strip one leading minus, judge the rest as unsigned, and
 * count the sign against the width.
 */
#include "numbertext.h"

#include "platform/rtext.h"

#include <cmath>

namespace vz {

namespace {

QString blanks()
{
  return QString(NumberTextWidth, QLatin1Char(' '));
}

bool hasDigit(const QString &s)
{
  for (QChar c : s)
    if (c.isDigit())
      return true;
  return false;
}

// Digits with at most one decimal point ("." or ","), at least one digit.
bool isPlainNumber(const QString &s)
{
  // Any blank, sign or letter fails at once. "." alone and empty text fail for want of a digit;
  // "5." passes.
  bool point = false;
  bool digit = false;
  for (QChar c : s) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
      digit = true;
    else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !point)
      point = true;
    else
      return false;
  }
  return digit;
}

// Ties keep the earlier element because `better` is strict, and the result is 1-based so that 0
// can mean empty.
template <typename List, typename Better>
int bestPosition(const List &a, Better better)
{
  if (a.isEmpty())
    return 0;
  int best = 0;
  for (int i = 1; i < a.size(); ++i)
    if (better(a.at(i), a.at(best)))
      best = i;
  return best + 1;
}

} // namespace

QString SDAYA(const QString &text, int decimals)
{
  if (decimals < 0)
    decimals = 0;
  const QString trimmed = rt::AllTrim(text);
  if (trimmed.isEmpty())
    return blanks();

  // Only digits and points survive, so "-12a3" reads as 123; callers that must see the sign look
  // for it before calling.
  QString kept;
  for (QChar c : trimmed) {
    if (c == QLatin1Char(','))
      c = QLatin1Char('.');
    if (c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
      kept.append(c);
  }
  if (kept.isEmpty())
    return blanks();

  // Leading zeros are stripped here. "0.5" becomes ".5" and gets its "0" back below, and "000"
  // becomes "0".
  qsizetype lead = 0;
  while (lead < kept.size() && kept.at(lead) == QLatin1Char('0'))
    ++lead;
  kept = kept.mid(lead);
  if (kept.isEmpty())
    kept = QStringLiteral("0");

  const qsizetype point = kept.indexOf(QLatin1Char('.'));
  const QString whole = point < 0 ? kept : kept.left(point);
  QString result;
  if (decimals > 0) {
    // Points after the first are dropped: "1.2.3" with 2 decimals gives "1.23", and "12,345" gives
    // "12.34".
    QString fraction = point < 0 ? QString() : kept.mid(point + 1);
    fraction.remove(QLatin1Char('.'));
    fraction = rt::PadR(fraction, decimals, QLatin1Char('0'));  // cut, never rounded
    result = whole + QLatin1Char('.') + fraction;
    if (result.startsWith(QLatin1Char('.')))
      result.prepend(QLatin1Char('0'));
  } else {
    // With no decimals the whole part is the value: reading "12.5" as 125
    // would multiply what was typed by ten. A lone point holds no number.
    if (whole.isEmpty())
      return hasDigit(kept) ? rt::PadL(QStringLiteral("0"), NumberTextWidth) : blanks();
    result = whole;
  }
  // With 4 decimals at most six whole digits fit. "123456" gives "123456.0000", 11 characters,
  // while "1234567" gives 12 and so blanks.
  if (result.size() > NumberTextWidth)
    return blanks();
  return rt::PadL(result, NumberTextWidth);
}

QString numberTooWideMessage()
{
  return QStringLiteral("Sayı 11 karakterden uzun olamaz!");
}

NumberFault numberInputFault(const QString &typed, int decimals)
{
  const QString trimmed = typed.trimmed();
  if (trimmed.isEmpty())
    return NumberFault::None;
  // "- 5" counts as negative as well, since blanks after the minus are trimmed. "--5" and "+5" are
  // no number.
  if (!isPlainNumber(trimmed)) {
    // A number with a minus is a number: the user is told what is wrong with it.
    const bool negative = trimmed.startsWith(QLatin1Char('-')) && isPlainNumber(trimmed.mid(1).trimmed());
    return negative ? NumberFault::Negative : NumberFault::NotANumber;
  }
  // A plain number always holds a digit, so blanks from SDAYA can only mean the number is too
  // wide.
  if (rt::AllTrim(SDAYA(trimmed, decimals)).isEmpty())
    return NumberFault::TooWide;
  return NumberFault::None;
}

QString numberInputRefusal(const QString &typed, int decimals, const QString &column)
{
  const QString trimmed = typed.trimmed();
  switch (numberInputFault(trimmed, decimals)) {
  case NumberFault::None:
    return QString();
  case NumberFault::Negative:
    return QStringLiteral("%1 kolonuna yazılan \"%2\" negatif olamaz!\n\nEski değer korunuyor.")
        .arg(rt::AllTrim(column), trimmed);
  case NumberFault::NotANumber:
    return QStringLiteral("%1 kolonuna yazılan \"%2\" bir sayı değil!\n\nEski değer korunuyor.")
        .arg(rt::AllTrim(column), trimmed);
  case NumberFault::TooWide:
    return numberTooWideMessage();
  }
  return QString();
}

ComputedNumber computedNumber(double value, int decimals)
{
  // NaN and infinities get a word as their text, so the refusal message still shows a value.
  if (!std::isfinite(value))
    return {std::isnan(value) ? QStringLiteral("tanımsız")
                              : value > 0 ? QStringLiteral("sonsuz") : QStringLiteral("-sonsuz"),
            NumberFault::NotANumber};
  double rounded = rt::Round(value, decimals);
  // What rounds to zero is zero, whichever side it came from: "-0.0000" is
  // no value below zero.
  if (rounded == 0.0)
    rounded = 0.0;
  // The text is judged as if typed: -3.2 with 4 decimals gives "-3.2000", Negative, and 1234567
  // gives "1234567.0000", TooWide. A refused text stays unpadded for the message.
  const QString text = QString::number(rounded, 'f', decimals);
  const NumberFault fault = numberInputFault(text, decimals);
  return {fault == NumberFault::None ? rt::PadL(text, NumberTextWidth) : text, fault};
}

QString computedNumberRefusal(const QString &feed, const QString &column, const ComputedNumber &computed)
{
  QString why;
  switch (computed.fault) {
  case NumberFault::None:
    return QString();
  case NumberFault::Negative: why = QStringLiteral("negatif olamaz!"); break;
  case NumberFault::NotANumber: why = QStringLiteral("bir sayı değil!"); break;
  case NumberFault::TooWide: why = QStringLiteral("11 karakterden uzun olamaz!"); break;
  }
  return QStringLiteral("%1 için %2 değeri %3 olur; %4\n\nHiçbir değer değiştirilmedi.")
      .arg(rt::AllTrim(feed), rt::AllTrim(column), rt::AllTrim(computed.text), why);
}

QString enteredNumberRefusal(const QString &feed, const QString &column, const QString &typed, int decimals)
{
  // Typed text goes through the cell rules, not the signed ones, so a minus here is refused as
  // Negative.
  return computedNumberRefusal(feed, column, {typed.trimmed(), numberInputFault(typed, decimals)});
}

namespace {

// The digits of a signed number without its sign, and whether it had one.
QString unsignedPart(const QString &trimmed, bool *negative)
{
  *negative = trimmed.startsWith(QLatin1Char('-'));
  // Only one minus is taken off: "--5" leaves "-5", which isPlainNumber then refuses.
  return *negative ? trimmed.mid(1) : trimmed;
}

} // namespace

QString signedNumberRefusal(const QString &typed, int decimals)
{
  const QString trimmed = typed.trimmed();
  if (trimmed.isEmpty())
    return QString();
  bool negative = false;
  const QString body = unsignedPart(trimmed, &negative);
  if (!isPlainNumber(body))
    return QStringLiteral("\"%1\" bir sayı değil!").arg(trimmed);
  const QString digits = rt::AllTrim(SDAYA(body, decimals));
  // The sign needs a place too. "-123456" with 4 decimals is 11 characters plus the minus, too
  // wide, though "123456" fits.
  if (digits.isEmpty() || digits.size() + (negative ? 1 : 0) > NumberTextWidth)
    return numberTooWideMessage();
  return QString();
}

QString signedNumberText(const QString &typed, int decimals)
{
  const QString trimmed = typed.trimmed();
  if (trimmed.isEmpty() || !signedNumberRefusal(trimmed, decimals).isEmpty())
    return blanks();
  bool negative = false;
  const QString digits = rt::AllTrim(SDAYA(unsignedPart(trimmed, &negative), decimals));
  // "-0" is no value below zero.
  if (!negative || rt::Val(digits) == 0.0)
    return rt::PadL(digits, NumberTextWidth);
  return rt::PadL(QLatin1Char('-') + digits, NumberTextWidth);
}

double MROUND(double value, int decimals)
{
  // x is cut to its whole part, and one is added when the cut fraction is above a half or within
  // 1e-10 of it. So 2.345 at 2 decimals gives 2.35 even if 234.5 comes out a hair below. A
  // negative fraction is never above a half.
  const double scale = std::pow(10.0, decimals);
  double x = value * scale;
  const double f = x - std::trunc(x);
  x -= f;
  if (f - 0.5 > 0 || std::fabs(f - 0.5) < 1e-10)
    x += 1;
  return x / scale;
}

bool FLOATEQUAL(double a, double b, int decimals)
{
  if (decimals < 0)
    decimals = 0;
  // e is one unit of the last place (0.01 for 2 decimals), and the difference is rounded again so
  // float noise cannot reach e. For example, 1.004 and 0.996 both round to 1.00.
  const double e = rt::Round(1.0 / std::pow(10.0, decimals), decimals);
  const double diff = rt::Round(std::fabs(rt::Round(a, decimals) - rt::Round(b, decimals)), decimals);
  return diff < e;
}

int AMAX(const QList<double> &a)
{
  return bestPosition(a, [](double x, double best) { return x > best; });
}

int AMIN(const QList<double> &a)
{
  return bestPosition(a, [](double x, double best) { return x < best; });
}

int AMAX(const QStringList &a)
{
  // QString::compare is case-sensitive here, by UTF-16 code units, so "Z" sorts before "a".
  return bestPosition(a, [](const QString &x, const QString &best) { return QString::compare(x, best) > 0; });
}

int AMIN(const QStringList &a)
{
  return bestPosition(a, [](const QString &x, const QString &best) { return QString::compare(x, best) < 0; });
}

QList<int> ADIMENS(const QList<QStringList> &a)
{
  if (a.isEmpty())
    return {};
  // Only the first row's length is given; the other rows are not checked.
  return {int(a.size()), int(a.first().size())};
}

QList<int> ADIMENS(const QStringList &a)
{
  if (a.isEmpty())
    return {};
  return {int(a.size())};
}

} // namespace vz
