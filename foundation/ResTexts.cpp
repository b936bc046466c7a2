#include "foundation/ResTexts.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <cmath>

#include "foundation/DataModule.h"
#include "foundation/FoldTable.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ShownAngles.h"

namespace {

const QString kLookupSql = QStringLiteral("SELECT * FROM ressources WHERE IndxKey = ?1");

QString Para(const QString& text) { return QStringLiteral("<p>") + text + QStringLiteral("</p>"); }

const QString kDegree = QStringLiteral("\u00B0");
const QString kMinute = QStringLiteral("\u2019");
const QString kSecond = QStringLiteral("\u201D");

QString TrimControls(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s.at(b).unicode() <= 0x20) ++b;
  while (e > b && s.at(e - 1).unicode() <= 0x20) --e;
  return s.mid(b, e - b);
}

// First row of the fold table holding the character, for each fold.
struct FoldIndex {
  QHash<char16_t, QChar> lower, upper;
};

const FoldIndex& Index() {
  static const FoldIndex index = [] {
    FoldIndex ix;
    for (const TFoldRow& r : FoldTable()) {
      if (!ix.lower.contains(r.lowerSource.unicode())) ix.lower.insert(r.lowerSource.unicode(), r.lower);
      if (!ix.upper.contains(r.upperSource.unicode())) ix.upper.insert(r.upperSource.unicode(), r.upper);
    }
    return ix;
  }();
  return index;
}

}  // namespace

QString GetResText(const QString& key) {
  // One prepared query serves every caller; scoring threads name points and charts too.
  static QMutex mutex;
  const QMutexLocker lock(&mutex);
  TDataModuleBase& module = DataModule();
  const QString form = SqlKeyForm(key);
  auto& cache = module.ResTextCache();
  auto it = cache.constFind(form);
  if (it == cache.constEnd()) {
    SqlQuery& q = module.Ressources();
    q.Close();
    if (q.Sql() != kLookupSql && !q.Prepare(kLookupSql)) return QString();
    q.Bind(1, form);
    // A failed look-up is not kept: the next call asks the table again.
    if (!q.Open()) return QString();
    std::pair<QString, QString> texts;
    if (!q.Eof()) texts = {q.FieldText(1), q.FieldText(2)};
    q.Close();
    it = cache.insert(form, std::move(texts));
  }
  return Language() == LangEnglish ? it->second : it->first;
}

QString GetResTextKey(const QString& key) { return GetResText(u'_' + TrimControls(key)); }
QString GetResTextNum(int n) { return GetResTextKey(QString::number(n)); }
QString HouseMeaningText(int house) {
  constexpr int kHouseMeanings = 18010;  // texts 18011..18022
  return GetResTextNum(kHouseMeanings + house);
}
QString GetResTextPara(const QString& key) { return Para(GetResText(key)); }
QString GetResTextNumPara(int n) { return Para(GetResTextNum(n)); }

QString FormatResTextV(const QString& key, const QVariantList& args) { return FormatText(GetResText(key), args); }
QString FormatResTextParaV(const QString& key, const QVariantList& args) { return Para(FormatResTextV(key, args)); }
QString FormatResTextKeyV(const QString& key, const QVariantList& args) {
  return FormatText(GetResTextKey(key), args);
}
QString FormatResTextNumV(int n, const QVariantList& args) { return FormatText(GetResTextNum(n), args); }
QString FormatResTextNumParaV(int n, const QVariantList& args) {
  try {
    return Para(FormatResTextNumV(n, args));
  } catch (const EFormatError&) {
    return QString();
  }
}

QString FormatResTextCheckedV(const QString& key, const QVariantList& args) {
  const QString pattern = GetResText(key);
  try {
    return FormatText(pattern, args);
  } catch (const EFormatError&) {
    static QSet<QString> reported;
    if (!reported.contains(key)) {
      reported.insert(key);
      ShowWarningBox(GetResText(QStringLiteral("errtextformat")) + QLatin1Char(' ') + key);
    }
    return pattern;
  }
}

QChar ResTextInitial(const QString& key) {
  const QString text = GetResTextKey(key).trimmed();
  return text.isEmpty() ? QChar(u' ') : text.at(0);
}

QString DefaultWord() { return Language() == LangEnglish ? QStringLiteral("default") : QStringLiteral("defaut"); }

QString ConfigurationShownName(const QString& fileName) {
  QString base = fileName.section(u'/', -1).section(u'\\', -1);
  const qsizetype dot = base.lastIndexOf(u'.');
  if (dot > 0) base.truncate(dot);
  // Either edition's word: a configuration made by the other edition is the same default.
  if (base.compare(QStringLiteral("defaut"), Qt::CaseInsensitive) == 0 ||
      base.compare(QStringLiteral("default"), Qt::CaseInsensitive) == 0)
    return GetResText(QStringLiteral("cfgdefaultname"));
  return base;
}

QString AngelActionText() {
  return DataModule().TableAngels().FieldText(Language() == LangEnglish ? QStringLiteral("Eactio")
                                                                         : QStringLiteral("actio"));
}

void SetInterpFileName(const QString& name) { DataModule().InterpFileName = name; }

// ------------------------------------------------------------ divisional charts

QString DivChartNameRaw(int code) {
  int n = 0;
  if (code >= 0 && code <= 19) n = 12100 + code;
  else if (code >= 20 && code <= 32) n = 12101 + code;
  else if (code >= 100 && code <= 112) n = 12120 + code;
  else if (code >= 120 && code <= 152) n = 12113 + code;
  else if (code >= 400 && code <= 419) n = 11800 + code;
  else if (code >= 500 && code <= 519) n = 11720 + code;
  else return QString();
  return GetResTextNum(n);
}

QString DivChartAbbrev(int code) { return DivChartNameRaw(code + 400); }

QString DivChartName(int code) {
  QString text = DivChartNameRaw(code);
  if (text.startsWith(u'"')) text = text.mid(1, text.size() - 2);
  return text;
}

QString DivChartName2(int code) { return DivChartName(code); }
QString DivChartShortName(int code) { return DivChartName(code + 400); }
QString DivChartTitle(int code) { return GetResTextNum(code + 12151); }
QString DivChartLabel(int code) { return GetResTextNum(code + 12020); }
QString DivChartSubtitle(int code) { return GetResTextKey(QString::number(code + 13000)); }

// ----------------------------------------------------- degrees and coordinates

QString HmsTextRounded(double x) {
  const TAngleParts a = SplitAngle(x, TShownTo::Second);
  return Format(QStringLiteral("%s%.2dh %.2dm %.2ds"), a.Negative ? QStringLiteral("-") : QString(), a.Degrees, a.Minutes,
                a.Seconds);
}

namespace {
// Places are shown to the second, the hemisphere by its letter.
QString CoordinateWith(const QString& pattern, double x, const char* positive, const char* negative) {
  const TAngleParts a = SplitAngle(x, TShownTo::Second);
  return Format(pattern, a.Degrees, QLatin1String(a.Negative ? negative : positive), a.Minutes, a.Seconds);
}
QString LatitudeWith(const QString& pattern, double x) { return CoordinateWith(pattern, x, "N", "S"); }
QString LongitudeWith(const QString& pattern, double x) { return CoordinateWith(pattern, x, "E", "W"); }
}  // namespace

QString LatitudeText(double x) {
  return LatitudeWith(QStringLiteral("%3d") + kDegree + QStringLiteral(" %s %2d") + kMinute +
                          QStringLiteral(" %2d") + kSecond + u' ',
                      x);
}
QString LatitudeTextTight(double x) {
  return LatitudeWith(QStringLiteral("%3d") + kDegree + QStringLiteral("%s%2d") + kMinute + QStringLiteral("%2d") +
                          kSecond,
                      x);
}
QString LatitudeTextAscii(double x) { return LatitudeWith(QStringLiteral("%.2d%s%.2d'%.2d\""), x); }
QString LongitudeText(double x) {
  return LongitudeWith(QStringLiteral("%3d") + kDegree + QStringLiteral("%s%2d") + kMinute + QStringLiteral("%2d") +
                           kSecond + u' ',
                       x);
}
QString LongitudeTextTight(double x) {
  return LongitudeWith(QStringLiteral("%3d") + kDegree + QStringLiteral("%s%d") + kMinute + QStringLiteral("%d") +
                           kSecond,
                       x);
}
QString LongitudeTextAscii(double x) { return LongitudeWith(QStringLiteral("%.3d%s%.2d'%.2d\""), x); }
QString LongitudeAsHoursText(double x) { return HmsTextRounded(std::fabs(x) / 15.0); }
QString LongitudeAsHoursTight(double x) {
  const TAngleParts a = SplitAngle(std::fabs(x) / 15.0, TShownTo::Second);
  return Format(QStringLiteral("%.2dh%.2dm%.2ds"), a.Degrees, a.Minutes, a.Seconds);
}

// ------------------------------------------------------------------- folding

namespace {

// Ligatures spelt out, then every letter of the fold table mapped to its plain form in the case asked.
QString FoldForSearch(const QString& text, bool upper) {
  QString s = text;
  s.replace(QChar(0x0153), upper ? QStringLiteral("OE") : QStringLiteral("oe"));
  s.replace(QChar(0x00FC), QChar(upper ? u'U' : u'u'));
  s.replace(QChar(0x2019), QChar(u'\''));
  s.replace(QChar(0x0152), upper ? QStringLiteral("OE") : QStringLiteral("oe"));
  s.replace(QChar(0x00E6), upper ? QStringLiteral("AE") : QStringLiteral("ae"));
  s.replace(QChar(0x00C6), upper ? QStringLiteral("AE") : QStringLiteral("ae"));
  s.replace(QChar(0x00DF), upper ? QStringLiteral("SS") : QStringLiteral("ss"));
  const auto& table = upper ? Index().upper : Index().lower;
  const QChar first = upper ? u'A' : u'a', last = upper ? u'Z' : u'z';
  for (QChar& c : s) {
    if (c >= first && c <= last) continue;
    const auto it = table.constFind(c.unicode());
    if (it != table.cend()) c = it.value();
  }
  return s;
}

}  // namespace

QString FoldLowerForSearch(const QString& text) { return FoldForSearch(text, false); }
QString FoldUpperForSearch(const QString& text) { return FoldForSearch(text, true); }

QChar LowerAsciiChar(QChar c) { return (c >= u'A' && c <= u'Z') ? QChar(char16_t(c.unicode() + 32)) : c; }

namespace {
// The plain letter of the accented Latin-1 letters and œ both folds share; 0 for others.
char16_t PlainLatin1Letter(char16_t u) {
  if ((u >= 0xC0 && u <= 0xC5) || (u >= 0xE0 && u <= 0xE5)) return u'a';
  if (u == 0xC7 || u == 0xE7) return u'c';
  if ((u >= 0xC8 && u <= 0xCB) || (u >= 0xE8 && u <= 0xEB)) return u'e';
  if ((u >= 0xCC && u <= 0xCF) || (u >= 0xEC && u <= 0xEF)) return u'i';
  if (u == 0xD1 || u == 0xF1) return u'n';
  if ((u >= 0xD2 && u <= 0xD6) || (u >= 0xF2 && u <= 0xF6)) return u'o';
  if ((u >= 0xD9 && u <= 0xDC) || (u >= 0xF9 && u <= 0xFC)) return u'u';
  return 0;
}
}  // namespace

QChar LowerNoAccentChar(QChar c) {
  if (c.unicode() == 0x0153) return QChar(u'o');
  const char16_t plain = PlainLatin1Letter(c.unicode());
  return plain ? QChar(plain) : LowerAsciiChar(c);
}

QChar UpCaseNoAccent2(QChar c) {
  if (c.unicode() == 0x0153) return QChar(0x0152);
  const char16_t plain = PlainLatin1Letter(c.unicode());
  if (plain) return QChar(char16_t(plain - 32));
  return c.toUpper();
}
