#include "foundation/StringUtils.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>

#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/TextCodec.h"

namespace {

QString Trim(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s.at(b).unicode() <= 0x20) ++b;
  while (e > b && s.at(e - 1).unicode() <= 0x20) --e;
  return s.mid(b, e - b);
}

int IndexFrom(const QString& search, const QString& text, int offset, Qt::CaseSensitivity cs) {
  if (search.isEmpty() || offset < 1 || offset > text.size()) return 0;
  const qsizetype i = text.indexOf(search, offset - 1, cs);
  return i < 0 ? 0 : int(i + 1);
}

const QString kDegreeSign = QStringLiteral("\u00B0");
const QString kMinuteSign = QStringLiteral("\u00B4");
const QString kSecondSign = QStringLiteral("\u201D");

int StrictInt(const QString& field, const QString& whole) {
  bool ok = false;
  const int v = Trim(field).toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("\"%1\" is not an integer (in \"%2\")").arg(field, whole));
  return v;
}

}  // namespace

// ----------------------------------------------------- searching and replacing

QString ReplaceEachMatch(const QString& text, const QRegularExpression& expression,
                         const std::function<QString(const QRegularExpressionMatch&)>& with) {
  QString out;
  qsizetype from = 0;
  for (auto it = expression.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += text.mid(from, m.capturedStart() - from);
    out += with(m);
    from = m.capturedEnd();
  }
  return out + text.mid(from);
}

QString ReplaceText(const QString& text, const QString& search, const QString& replacement, bool ignoreCase) {
  if (search.isEmpty()) {
    if (text.isEmpty()) return text;
    throw EConvertError(QStringLiteral("empty search text"));
  }
  QString out = text;
  out.replace(search, replacement, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
  return out;
}

bool ReplaceAllIn(const QString& search, const QString& replacement, QString& text) {
  text = ReplaceText(text, search, replacement, true);
  return true;
}

void ReplaceAllExact(const QString& search, const QString& replacement, QString& text) {
  if (text.isEmpty() || search.isEmpty()) return;
  text.replace(search, replacement, Qt::CaseSensitive);
}

int PosFrom(const QString& search, const QString& text, int offset) {
  return IndexFrom(search, text, offset, Qt::CaseSensitive);
}

int PosExNoCase(const QString& search, const QString& text, int offset) {
  return IndexFrom(search.toUpper(), text.toUpper(), offset, Qt::CaseSensitive);
}

int CharPosFrom(const QString& text, QChar c, int start) {
  if (start < 1) start = 1;
  for (qsizetype i = start - 1; i < text.size(); ++i)
    if (text.at(i) == c) return int(i + 1);
  return 0;
}

int CharPosBackward(const QString& text, QChar c, int length, int start) {
  if (start == -1 || start > length || start > text.size()) return 0;
  for (int i = start; i >= 1; --i)
    if (text.at(i - 1) == c) return i;
  return 0;
}

void TextBetween(const QString& text, const QString& startMark, const QString& endMark, QString& result,
                 int offset) {
  result.clear();
  const int p = PosExNoCase(startMark, text, offset);
  if (p == 0) return;
  // The end mark is looked for from the second-to-last character of the start mark on.
  const int q = PosExNoCase(endMark, text, qMax(1, p + int(startMark.size()) - 2));
  if (q == 0) return;
  const int from = p + int(startMark.size());
  if (q < from) return;
  result = CopyTrimmed(text, from, q - from);
}

QString CopyTrimmed(const QString& text, int position, int count) {
  if (text.isEmpty()) return QStringLiteral("0");
  if (position < 1) position = 1;
  return Trim(text.mid(position - 1, qMax(0, count)));
}

QString RemoveChar(QChar c, const QString& text) {
  QString out = text;
  out.remove(c);
  return out;
}

QString StripSlashes(const QString& text) {
  QString out = text;
  out.remove(u'/');
  out.remove(u'\\');
  return out;
}

QString StripPathChars(const QString& text) {
  QString out;
  for (const QChar c : text)
    if (c != u'.' && c != u'\\' && c != u'/' && c != u':') out += c;
  return out;
}

QString ReplaceCharsInSet(const QString& text, const QString& characters) {
  QString out = text;
  for (QChar& c : out)
    if (characters.contains(c)) c = u'_';
  return out;
}

QString TextAsIs(const QString& text) { return text; }

// ------------------------------------------------------------- case and shape

QString LowerStr(const QString& text) { return text.toLower(); }

QChar UpCaseNoAccent(QChar c) { return UpCaseNoAccent2(c); }

QString UpperNoAccents(const QString& text) {
  QString out = text;
  for (QChar& c : out) c = UpCaseNoAccent(c);
  return out;
}

QChar UpperAccentedChar(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'a' && u <= u'z') return QChar(char16_t(u - 32));
  // Latin-1 small letters with accents sit 0x20 above their capitals.
  if ((u >= 0xE0 && u <= 0xE5) || u == 0xE7 || (u >= 0xE8 && u <= 0xEF) || u == 0xF1 || (u >= 0xF2 && u <= 0xF6) ||
      (u >= 0xF9 && u <= 0xFC))
    return QChar(char16_t(u - 0x20));
  if (u == 0x0153) return QChar(0x0152);
  return c;
}

QString CapitalizeFirst(const QString& text) {
  if (text.isEmpty()) return text;
  QString out = text;
  out[0] = UpCaseNoAccent(out.at(0));
  return out;
}

QString CapitalizeWords(const QString& text) {
  QString out = text.toLower().trimmed();
  for (qsizetype i = 0; i < out.size(); ++i)
    if (i == 0 || out.at(i - 1) == u' ' || out.at(i - 1) == u'-') out[i] = out.at(i).toUpper();
  return out;
}

void AppendUpperLetters(const QString& text, QString& result) {
  for (const QChar c : text) {
    const QChar u = UpCaseNoAccent(c);
    if (u >= u'A' && u <= u'Z') result += u;
  }
}

QString MiddleEllipsis(const QString& text, int maximum) {
  if (text.size() <= maximum) return text;
  const int head = qMax(0, maximum / 2 - 2);
  const int tail = qMax(0, maximum / 2 - 1);
  return text.left(head) + QStringLiteral("...") + text.right(tail);
}

void ShortenLongName(QString& name) {
  name = name.trimmed();
  if (name.contains(QStringLiteral("...")) || name.size() < 20) return;
  const qsizetype blank = name.indexOf(u' ');
  name = (blank >= 0 ? name.left(blank) : name.left(19)) + QStringLiteral("...");
}

QString ApplyFrenchElision(const QString& word, const QString& text) {
  if (Language() != LangFrench || word.isEmpty()) return text;
  const QChar first = UpCaseNoAccent(word.at(0));
  if (!QStringLiteral("AEIOUY").contains(first)) return text;
  QString out = text;
  out.replace(QStringLiteral("de ") + word, QStringLiteral("d'") + word, Qt::CaseSensitive);
  out.replace(QStringLiteral("que ") + word, QStringLiteral("qu'") + word, Qt::CaseSensitive);
  out.replace(QStringLiteral("Que ") + word, QStringLiteral("Qu'") + word, Qt::CaseSensitive);
  return out;
}

QString LeadForName(const QString& lead, const QString& name) {
  QString text = lead;
  if (text.isEmpty() || text.endsWith(u'\'') || text.endsWith(QChar(0x2019))) return text;
  while (text.endsWith(u' ')) text.chop(1);
  if (Language() == LangFrench && !name.isEmpty() && QStringLiteral("AEIOUY").contains(UpCaseNoAccent(name.at(0)))) {
    for (const QString& word : {QStringLiteral("de"), QStringLiteral("que"), QStringLiteral("Que")}) {
      const qsizetype at = text.size() - word.size();
      if (text.endsWith(word) && (at == 0 || !text.at(at - 1).isLetter())) return text.left(text.size() - 1) + u'\'';
    }
  }
  return text + u' ';
}

QString TextWithName(const QString& lead, const QString& name) { return LeadForName(lead, name) + name; }

QString EnglishOrdinalSuffix(int n) {
  const int last2 = std::abs(n) % 100;
  // 11th, 12th and 13th, unlike 1st, 2nd and 3rd.
  if (last2 >= 11 && last2 <= 13) return QStringLiteral("th");
  switch (std::abs(n) % 10) {
    case 1: return QStringLiteral("st");
    case 2: return QStringLiteral("nd");
    case 3: return QStringLiteral("rd");
    default: return QStringLiteral("th");
  }
}

QString MailFooterText(bool shopFooter) {
  QString out;
  const QString crlf = QStringLiteral("\r\n");
  if (shopFooter) {
    for (int i = 1; i <= 10; ++i) out += GetResText(QStringLiteral("sfw%1").arg(i)) + crlf;
  } else {
    for (int i = 1; i <= 6; ++i) out += GetResText(QStringLiteral("sfv%1").arg(i)) + crlf;
    out += crlf + GetResText(QStringLiteral("sfv7")) + crlf;
  }
  return out;
}

// --------------------------------------------------------- numbers and angles

QString IntToRoman(int n) {
  static const struct { int value; const char* text; } pairs[] = {
      {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
      {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
  QString out;
  for (const auto& p : pairs)
    while (n >= p.value) {
      out += QLatin1String(p.text);
      n -= p.value;
    }
  return out;
}

QString IntToStrPadded(int n, int digits) { return Format(QStringLiteral("%.*d"), digits, n); }

QString FloatToStrDigits(double x, int decimals) { return Format(QStringLiteral("%.*f"), decimals, x); }

QString FloatToStrDot(double x) {
  if (!std::isfinite(x)) return QStringLiteral("0.0");
  QString s = QString::number(x, 'g', 15);
  // The exponent as the program always wrote it: "1E-5", "2.5E20".
  const qsizetype e = s.indexOf(u'e');
  if (e >= 0) {
    const QString mantissa = s.left(e);
    const int exponent = s.mid(e + 1).toInt();
    s = mantissa + u'E' + QString::number(exponent);
  }
  s.replace(u',', u'.');
  return s;
}

double StrToFloatOrZero(const QString& text) {
  bool ok = false;
  const double v = Trim(text).toDouble(&ok);
  return ok && std::isfinite(v) ? v : 0.0;
}

bool IsNumber(const QString& text) {
  bool ok = false;
  const double v = Trim(text).toDouble(&ok);
  return ok && std::isfinite(v);
}

TNameIntInt ParseNameIntInt(const QString& text) {
  const QStringList parts = text.split(u',');
  if (parts.size() < 3) throw EConvertError(QStringLiteral("\"%1\": name, integer, integer expected").arg(text));
  TNameIntInt r;
  r.name = parts[0];
  r.a = StrictInt(parts[1], text);
  r.b = StrictInt(parts[2], text);
  return r;
}

namespace {
QString HmsText(const TAngleParts& a) {
  return Format(QStringLiteral("%s%.2dh %.2dm %.2ds"), a.Negative ? QStringLiteral("-") : QString(), a.Degrees, a.Minutes,
                a.Seconds);
}
}  // namespace

QString HoursToHmsText(double x) { return HmsText(SplitAngle(x, TShownTo::Second)); }

QString HoursToHmsText24(double x) { return HmsText(SplitAngle(x, TShownTo::Second, 24)); }

QString DegreesToDmsText(double x) {
  const TAngleParts a = SplitAngle(x, TShownTo::Second);
  return Format(QStringLiteral("%s%.2d") + kDegreeSign + QStringLiteral(" %.2d\u2019 %.2d\u201D"),
                a.Negative ? QStringLiteral("-") : QString(), a.Degrees, a.Minutes, a.Seconds);
}

double DmsTextToDegrees(const QString& input) {
  QString text = input;
  const auto endsWithDigit = [&] { return !text.isEmpty() && text.back().isDigit(); };
  if (text.contains(kDegreeSign) && !text.contains(kMinuteSign) && !text.contains(kSecondSign) && endsWithDigit())
    text += kMinuteSign;
  if (text.contains(kDegreeSign) && text.contains(kMinuteSign) && !text.contains(kSecondSign) && endsWithDigit())
    text += kSecondSign;
  if (!text.contains(kDegreeSign) && !text.contains(kMinuteSign) && !text.contains(kSecondSign))
    return StrToFloatOrZero(text);
  int fields[3] = {0, 0, 0};
  const QString signs[3] = {kDegreeSign, kMinuteSign, kSecondSign};
  for (int i = 0; i < 3; ++i) {
    const qsizetype at = text.indexOf(signs[i]);
    if (at < 0) continue;
    fields[i] = StrictInt(text.left(at), input);
    text.remove(0, at + 1);
  }
  return FloatMod(fields[0] + fields[1] / 60.0 + fields[2] / 3600.0, 360.0) + 0.00001;
}

quint32 ColorToRgb(quint32 colour) { return (((colour & 255u) << 16) | (colour & 65280u)) + (colour >> 16); }

QString AnsiArrayToText(const char* chars, int highIndex) {
  if (!chars || highIndex < 0) return QString();
  int n = 0;
  while (n <= highIndex && chars[n] != 0) ++n;
  return DecodeWindows1252(QByteArray(chars, n));
}

QString AnsiToText(const char* text) { return text ? DecodeWindows1252(QByteArray(text)) : QString(); }

QByteArray TextToAnsiPChar(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (const QChar c : text) out += Windows1252Byte(c).value_or('?');
  return out;
}

// ----------------------------------------------------------- lists and records

void SplitToList(const QString& text, QChar delimiter, QStringList& list) {
  list.clear();
  if (text.isEmpty()) return;
  QString field;
  bool quoted = false, wasQuoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (quoted) {
      if (c == u'"') {
        if (i + 1 < text.size() && text.at(i + 1) == u'"') {
          field += u'"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
    } else if (c == delimiter) {
      list << field;
      field.clear();
      wasQuoted = false;
    } else if (c == u'"' && field.isEmpty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else {
      field += c;
    }
  }
  list << field;
}

QStringList SplitByText(const QString& separator, const QString& text, int limit) {
  if (text.isEmpty() || limit < 0) return {};
  if (separator.isEmpty()) return {text};
  QStringList parts = text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
  if (limit > 0 && parts.size() > limit) parts = parts.mid(0, limit);
  return parts;
}

bool BuildLocateArgs(const QStringList& fieldNames, const QStringList& fieldValues, QString& keyFields,
                     QVariant& keyValues) {
  keyFields.clear();
  keyValues = QVariant();
  if (fieldNames.size() != fieldValues.size()) return false;
  QStringList names;
  QVariantList values;
  for (int i = 0; i < fieldNames.size(); ++i) {
    if (fieldValues[i].isEmpty()) continue;
    names << fieldNames[i];
    values << fieldValues[i];
  }
  if (values.isEmpty()) return false;
  keyFields = names.join(u';');
  keyValues = values.size() == 1 ? values.first() : QVariant(values);
  return true;
}

bool TStringListEx::Find(const QString& text, int& index) const {
  int lo = 0, hi = int(size()) - 1;
  bool found = false;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int cmp = QString::compare(at(mid), text, Qt::CaseSensitive);
    if (cmp < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      // Keep halving to the left: the lowest of equal entries is the answer.
      if (cmp == 0) found = true;
    }
  }
  index = lo;
  return found;
}

int TStringListEx::IndexOf(const QString& text) const {
  if (Sorted) {
    int index = -1;
    return Find(text, index) ? index : -1;
  }
  const auto asciiLower = [](const QString& s) {
    QString out = s;
    for (QChar& c : out) c = LowerAsciiChar(c);
    return out;
  };
  const QString wanted = asciiLower(text);
  for (int i = 0; i < size(); ++i)
    if (asciiLower(at(i)) == wanted) return i;
  return -1;
}

// The substitution of import configuration lines: each character of the first
// half stands for the one at the same place in the second half and back.
namespace {
const QString& ScrambleTable() {
  static const QString table = QStringLiteral(
      "aeiouAEIOUnrstlNRSTL012"
      "\u00E9\u00E8\u00E0\u00F9\u00E7\u00C9\u00C8\u00C0xzXZ56789=;,.#k");
  return table;
}
QChar Substitute(QChar c) {
  const QString& t = ScrambleTable();
  const qsizetype half = t.size() / 2;
  const qsizetype i = t.indexOf(c);
  if (i < 0) return c;
  return i < half ? t.at(i + half) : t.at(i - half);
}
}  // namespace

QString UnscrambleConfigLine(const QString& text) {
  QString out = text;
  for (QChar& c : out) c = Substitute(c);
  return out;
}

QString ScrambleConfigLine(const QString& text) { return UnscrambleConfigLine(text); }

void EmptyProc() {}
void EmptyProc2() {}
