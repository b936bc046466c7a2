/*
 * Turns the program's numeric codes for points, houses, signs, zodiacs and house systems into
 * words, position texts and element ids, and some of these back into codes. Names mostly come from
 * the texts table at a fixed offset from the code, varied by the language and the settings in
 * Vars. Ids are folded from those names, and the reverse lookups rebuild each candidate and
 * compare, so they match only under the same language and settings. DescribingSecondChart is a
 * shared switch that marks ids of the second chart, and ResolveHouseSystem must run on a thread
 * before ResolvedHouseSystem is read there.
 */
#include "foundation/Names.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

#include <swephexp.h>

#include "foundation/AngleArithmetic.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/ShownAngles.h"
#include "foundation/StringUtils.h"
#include "foundation/TextCodec.h"

namespace {

// Given by code point, so the marks do not depend on the encoding of the source. Minutes and
// seconds use the curly closing quotes.
const QString kDegreeMark = QString(QChar(0x00B0));
const QString kMinuteMark = QString(QChar(0x2019));
const QString kSecondMark = QString(QChar(0x201D));

// Ayanamsas 0..17 have their names in the texts table (2329 ..); the texts
// after them (2347, 2348) are the tropical zodiac and the zodiac line.
constexpr int kNamedAyanamsas = 18;

// Each thread has its own value, 0 until that thread calls ResolveHouseSystem.
thread_local int g_resolvedHouseSystem = 0;

QString BlanksToUnderscores(QString s) {
  s.replace(u' ', u'_');
  return s;
}

QString SecondChartSuffix() { return DescribingSecondChart() ? QStringLiteral("_C2") : QString(); }

}  // namespace

// ------------------------------------------------------------------ points and houses

QString HouseName(int n) {
  // Accepts a house number or a cusp's point number: 32 becomes 1 and 43 becomes 12.
  if (n > 12) n -= 31;
  if (Vars.NoRomansNb) return QString::number(n);
  return GetResTextNum(n + 16521);
}

QString HouseNumberInText(int n) {
  if (n > 12) n -= 31;
  return IsEnglish() ? QString::number(n) + EnglishOrdinalSuffix(n) : HouseName(n);
}

// Ignores NoRomansNb and does not convert cusp points, so n must be the house number itself: 1
// reads text 16522.
QString HouseNameText(int n) { return GetResTextNum(n + 16521); }

QString PointNameRaw(int p) {
  QString name = p < 32 ? GetResTextNum(16330 + BodyGlyphIndex(p)) : HouseName(p);
  const bool blackMoon = p >= 12 && p <= 14;
  const bool priapus = p >= 23 && p <= 25;
  if (!blackMoon && !priapus) return name;
  // Both families run mean, true, corrected: point 13 gives 1 ("True " before the name in English,
  // " vraie" after it otherwise) and point 25 gives 2.
  const int variant = blackMoon ? p - 12 : p - 23;
  if (IsEnglish()) {
    static const char* const kBefore[3] = {"Mean ", "True ", "Corrected "};
    return QString::fromUtf8(kBefore[variant]) + name;
  }
  // The Black Moon is feminine in French ("Lune Noire"), Priapus masculine.
  static const char* const kFeminine[3] = {" moyenne", " vraie", " corrigée"};
  static const char* const kMasculine[3] = {" moyen", " vrai", " corrigé"};
  return name + QString::fromUtf8(blackMoon ? kFeminine[variant] : kMasculine[variant]);
}

QString PlanetName(int p) {
  // Points 30 and 31 and numbers out of range give an empty name.
  if ((p >= 0 && p < 30) || (p >= 32 && p <= 43)) return PointNameRaw(p);
  return QString();
}

int PointIndexOfName(const QString& text) {
  // Points 30 and 31 have no name: an empty text names no point.
  if (text.isEmpty()) return 31;
  // The first match wins, against names as they are now: with NoRomansNb set, "7" is the name of
  // point 38. 31 is the answer for no match.
  for (int p = 0; p <= 43; ++p)
    if (PointNameRaw(p) == text) return p;
  return 31;
}

QString PlanetPreposition(int p) {
  // Texts 2629 and 2632 onwards are other texts (the ephemeris warning, the labels of
  // two-chart charts): the prenatal full moon and the cusps have keys of their own.
  if (p == 29) return GetResText(QStringLiteral("prepos29"));
  // Tested before the range check below, which would otherwise answer the cusps with an empty
  // text.
  if (p >= 32 && p <= 43) return GetResText(QStringLiteral("preposcusp"));
  if (p < 0 || p > 28) return QString();
  return GetResTextNum(2600 + p);
}

QString PointPreposition(int p) {
  // French contractions, whatever the language: point 0, the Sun, takes "au". The form for 16, the
  // ascendant, ends in an apostrophe with no blank, so the name must follow directly.
  switch (p) {
    case 0: case 10: case 11: case 17: case 26: case 27:
      return QStringLiteral(" au ");
    case 16:
      return QString::fromUtf8(" à l'");
    default:
      return QString::fromUtf8(" à ");
  }
}

// ------------------------------------------------------------------ signs, zodiacs, systems

QString ZodiacSignName(int s) {
  if (s < 1 || s > 12) return QString();
  return GetResTextNum(16533 + s);
}

QString SignTextByNum(int s) { return GetResTextNum(s + 2422); }

QString SignPreposition(int s) { return GetResText(QStringLiteral("a_s%1").arg(s)); }

QString ZodiacName(int n) {
  // With Opts[0] off, n plays no part and the tropical zodiac is named. The last named ayanamsa,
  // 17, reads text 2346, just before that one.
  if (!Vars.Opts[0]) return GetResTextNum(2347);
  if (n >= 0 && n < kNamedAyanamsas) return GetResTextNum(2329 + n);
  // Further ayanamsas of the ephemeris have no text of their own: the texts after
  // the named ones are the tropical zodiac and the zodiac line, so the library names them.
  const char* name = swe_get_ayanamsa_name(n);
  return name ? QString::fromLatin1(name) : QString::number(n);
}

QString ZodiacNameText(int n) { return FormatResTextNum(2348, ZodiacName(n)); }

QString HouseSystemName(int system, bool add) {
  // Codes above 4500 are the same systems shifted: 4503 is 1 and 4517 is 15. A code outside 1 to
  // 15 has no name. System 15 skips 16603 because that is the text `add` appends.
  if (system > 4500) system -= 4502;
  QString name;
  if (system >= 1 && system <= 11)
    name = GetResTextNum(system + 16499);
  else if (system == 12)
    name = GetResTextNum(16600);
  else if (system == 13)
    name = GetResTextNum(16601);
  else if (system == 14)
    name = GetResTextNum(16602);
  else if (system == 15)
    name = GetResTextNum(16604);
  if (add) name += u' ' + GetResTextNum(16603);
  return name;
}

void ResolveHouseSystem() {
  // Systems 14 and 15 defer to the default one. The result is a snapshot: call this again after
  // either setting changes.
  g_resolvedHouseSystem =
      (Vars.UsedDomification == 14 || Vars.UsedDomification == 15) ? Vars.DefaultDomif : Vars.UsedDomification;
}

int ResolvedHouseSystem() { return g_resolvedHouseSystem; }

QString LunarMansionName(int n) { return GetResTextNum(2570 + n); }

QString LunarMansionLine(int n) {
  // Read once; read again only when the language folder changes (the tests switch editions).
  thread_local QString readFrom;
  thread_local QStringList lines;
  const QString path = LangResPath(QStringLiteral("28dem.txt"));
  // The path is noted before reading, so a file that cannot be read is not tried again on this
  // thread until the path changes; meanwhile every line is empty.
  if (path != readFrom) {
    readFrom = path;
    lines.clear();
    if (const auto text = ReadTextFile(path)) {
      // "\r\n" must come first in the pattern, or each such ending would count as two breaks and
      // put an empty line after every real one, shifting the numbers.
      lines = text->split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
      // A file ending with a line break yields one empty piece too many.
      if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    }
  }
  return n >= 0 && n < lines.size() ? lines.at(n) : QString();
}

QString PlanetTypeAdjective(int t) {
  if (t < 0 || t >= int(Vars.AdjectifsPlanetes.size())) return QString();
  return Vars.AdjectifsPlanetes[size_t(t)].trimmed().toLower();
}

TColor DignityColor(int code) {
  // Red sits in the low byte: (255, 240, 187) packs to 0xBBF0FF. Codes without a case, 2 and 6
  // among them, are white.
  auto rgb = [](uint32_t r, uint32_t g, uint32_t b) { return TColor(r | (g << 8) | (b << 16)); };
  switch (code) {
    case 0: return rgb(255, 255, 0);
    case 1: return rgb(206, 255, 206);
    case 3: return rgb(255, 240, 187);
    case 4: return rgb(255, 223, 140);
    case 5: return rgb(206, 255, 255);
    case 7: return rgb(218, 229, 234);
    case 8: return rgb(230, 220, 233);
    default: return rgb(255, 255, 255);
  }
}

// ------------------------------------------------------------------ position texts

QString ZodiacPositionStr(double x) {
  const TAngleParts a = SplitLongitude(x, TShownTo::Second);
  // The sign's name stands between degrees and minutes, and numbers are padded to two digits: 5
  // degrees 3 minutes reads 05, the sign, 03.
  return Format(QStringLiteral("%.2d") + kDegreeMark + QStringLiteral(" %s %.2d") + kMinuteMark + QStringLiteral(" %.2d") +
                    kSecondMark,
                a.Degrees, ZodiacSignName(a.Sign), a.Minutes, a.Seconds);
}

QString DegreesMinSecStr(double x) {
  const TAngleParts a = SplitAngle(x, TShownTo::Second, 360);
  return Format(QStringLiteral("%.2d") + kDegreeMark + QStringLiteral(" %.2d") + kMinuteMark + QStringLiteral(" %.2d") + kSecondMark,
                a.Degrees, a.Minutes, a.Seconds);
}

QString DeclinationValueStr(double x) {
  // With this setting off both declination texts are empty, so callers must accept an empty
  // string.
  if (!Vars.AspectsUsed[0]) return QString();
  const TAngleParts a = SplitAngle(x, TShownTo::Second);
  // The minus comes from the flag, not from the degrees: -0.5 has 0 degrees, which could not carry
  // a sign.
  return Format(QStringLiteral("%s%.2d") + kDegreeMark + QStringLiteral(" %.2d") + kMinuteMark + QStringLiteral(" %.2d") + kSecondMark,
                a.Negative ? QStringLiteral("-") : QString(), a.Degrees, a.Minutes, a.Seconds);
}

QString DeclinationNsStr(double x) {
  if (!Vars.AspectsUsed[0]) return QString();
  const TAngleParts a = SplitAngle(x, TShownTo::Second);
  const QString side = u' ' + GetResTextKey(a.Negative ? QStringLiteral("sud") : QStringLiteral("nord")) + u' ';
  return Format(QStringLiteral("%.2d") + kDegreeMark + QStringLiteral(" %s %.2d") + kMinuteMark + QStringLiteral(" %.2d") +
                    kSecondMark,
                a.Degrees, side, a.Minutes, a.Seconds);
}

// ------------------------------------------------------------------ element identifiers

bool& DescribingSecondChart() {
  // One flag for all threads, set through the returned reference. It stays on until set back, and
  // every id built meanwhile gets "_C2".
  static bool second = false;
  return second;
}

QString PointElementId(int p, int list) {
  static const char* const kKinds[11] = {"K_Fixed",       "K_Uranians", "K_Nodes",  "K_Black",
                                         "K_Planes",      "K_NatalPlanes", "K_Triple", "K_Quadri",
                                         "k_Special",     "K_Signes",   "K_natalUranians"};
  // Cusps use texts 16358 to 16369 instead of HouseName, so their ids do not change with
  // NoRomansNb.
  QString id = (p >= 32 && p <= 43) ? FoldLowerForSearch(GetResTextNum(p + 16326)) : FoldLowerForSearch(PlanetName(p));
  // List 4 and numbers outside the table add no kind; list 2 adds "_K_Nodes".
  if (list != 4 && list >= 0 && list <= 10) id += u'_' + QString::fromLatin1(kKinds[list]);
  id += SecondChartSuffix();
  return BlanksToUnderscores(id);
}

QString HouseElementId(int n) {
  QString id = Vars.NoRomansNb ? u'h' + QString::number(n) : FoldLowerForSearch(HouseName(n));
  id += SecondChartSuffix();
  return BlanksToUnderscores(id);
}

QString SignElementId(int s) { return BlanksToUnderscores(FoldLowerForSearch(ZodiacSignName(s)) + SecondChartSuffix()); }

int PointIdOfElementName(const QString& id) {
  static const QRegularExpression house(QStringLiteral("^h(\\d{1,2})$"));
  const auto m = house.match(id);
  if (m.hasMatch()) {
    // "h7" gives point 38. Numbers outside 1 to 12 go on to the name search.
    const int n = m.captured(1).toInt();
    if (n >= 1 && n <= 12) return 31 + n;
  }
  // List 4 is used because its ids have no kind suffix; an id that carries one is not found and
  // gives 31.
  for (int p = 0; p <= 29; ++p)
    if (PointElementId(p, 4) == id) return p;
  return 31;
}

QString ElementIdBase(const QString& id) {
  QString s = FoldLowerForSearch(id);
  // Matched in either case because the folding above has already run over the suffix. The kind
  // suffix is not removed, only its underscores become blanks.
  s.replace(QStringLiteral("_C2"), QString(), Qt::CaseInsensitive);
  s.replace(u'_', u' ');
  return s;
}

QString CutTo11Chars(const QString& text) { return text.left(11); }

QString ReplaceLowerAccents(const QString& text) {
  // Only these letters change; capitals with accents, "ç" and "ô" stay as they are.
  static const QString kAccented = QString::fromUtf8("àâäèéêïûü");
  QString s = text;
  for (QChar& c : s)
    if (kAccented.contains(c)) c = LowerNoAccentChar(c);
  return s;
}

// ------------------------------------------------------------------ chart kinds

int RegletteModeOfChart(const TEphem& ephem) {
  // A chart of kind 109 with HoraryInfos on takes mode 2 over the user's setting.
  if (ephem.Kind == 109 && Vars.HoraryInfos) return 2;
  return Vars.RegletteDeclLatDegUsed;
}

namespace {
// Fixed French keys, not translated, indexed by point. The three Black Moon points 12 to 14 share
// one key.
const char* const kInterpPlanetKeys[23] = {
    "Soleil", "Lune", "Mercure", "Vénus", "Mars", "Jupiter", "Saturne", "Uranus", "Neptune", "Pluton", "Noeud Nord",
    "Noeud Sud", "Lilith", "Lilith", "Lilith", "PF", "Asc", "MC", "Chiron", "Cérès", "Pallas", "Junon", "Vesta"};
const char* const kInterpSignKeys[12] = {"Bélier",  "Taureau",  "Gémeaux",    "Cancer",     "Lion",    "Vierge",
                                         "Balance", "Scorpion", "Sagittaire", "Capricorne", "Verseau", "Poissons"};
}  // namespace

QString InterpPlanetKey(int point) {
  if (point < 0 || point > 22) return QString();
  return QString::fromUtf8(kInterpPlanetKeys[point]);
}

QString InterpSignKey(int sign) {
  if (sign < 1 || sign > 12) return QString();
  return QString::fromUtf8(kInterpSignKeys[sign - 1]);
}

QString HouseRomanNumeral(int house) {
  if (house < 1 || house > 12) return QString();
  // Roman whatever NoRomansNb says, unlike HouseName: 4 gives IV.
  return IntToRoman(house);
}
