#pragma once
// Texts by key: every text the program shows is read by key from the table
// `ressources`, in the column of the edition's language; around the lookup, the
// patterns with arguments, the names of divisional charts, the texts of degrees,
// hours and coordinates, and the folding of texts for searches and file names.
// A key that has no row gives the empty text.
#include <QChar>
#include <QString>
#include <QVariantList>

#include "foundation/FormatText.h"

QString GetResText(const QString& key);
// GetResText of "_" followed by the trimmed key.
QString GetResTextKey(const QString& key);
// The numbered text: the key made of "_" and the number.
QString GetResTextNum(int n);
// What natal house 1..12 signifies, in a few words (the texts of the pages that name a
// house's domain).
QString HouseMeaningText(int house);
QString GetResTextPara(const QString& key);
QString GetResTextNumPara(int n);

// The text of a key used as a pattern of FormatText; a pattern that does not
// match its arguments throws EFormatError, except in FormatResTextNumPara,
// which then gives the empty text.
QString FormatResTextV(const QString& key, const QVariantList& args);
QString FormatResTextParaV(const QString& key, const QVariantList& args);
QString FormatResTextKeyV(const QString& key, const QVariantList& args);
QString FormatResTextNumV(int n, const QVariantList& args);
QString FormatResTextNumParaV(int n, const QVariantList& args);

template <typename... A>
QString FormatResText(const QString& key, const A&... args) { return FormatResTextV(key, FormatArgs(args...)); }
template <typename... A>
QString FormatResTextPara(const QString& key, const A&... args) { return FormatResTextParaV(key, FormatArgs(args...)); }
template <typename... A>
QString FormatResTextKey(const QString& key, const A&... args) { return FormatResTextKeyV(key, FormatArgs(args...)); }
template <typename... A>
QString FormatResTextNum(int n, const A&... args) { return FormatResTextNumV(n, FormatArgs(args...)); }
template <typename... A>
QString FormatResTextNumPara(int n, const A&... args) { return FormatResTextNumParaV(n, FormatArgs(args...)); }

// For the computations that must not stop on a stored text (a chart, its states, its
// labels): a pattern whose placeholders do not match its arguments is reported once per
// text (a warning box naming it) and given back as it stands.
QString FormatResTextCheckedV(const QString& key, const QVariantList& args);
template <typename... A>
QString FormatResTextChecked(const QString& key, const A&... args) {
  return FormatResTextCheckedV(key, FormatArgs(args...));
}
template <typename... A>
QString FormatResTextNumChecked(int n, const A&... args) {
  return FormatResTextCheckedV(QStringLiteral("_%1").arg(n), FormatArgs(args...));
}

// The first character of the trimmed GetResTextKey(key); a blank when it is empty.
QChar ResTextInitial(const QString& key);
// "default" in the English edition, "defaut" in the French one: the base of default file names.
QString DefaultWord();
// A configuration's name as a reader sees it: the file's name without folder and extension,
// and the program's own configuration ("defaut" or "default" on disk) in words ("Défaut").
QString ConfigurationShownName(const QString& fileName);
// The action text of the current row of the angels table in the edition's language.
QString AngelActionText();
void SetInterpFileName(const QString& name);

// Names of divisional charts by their type code.
QString DivChartNameRaw(int code);
QString DivChartAbbrev(int code);
QString DivChartName(int code);
QString DivChartName2(int code);
QString DivChartShortName(int code);
QString DivChartTitle(int code);
QString DivChartLabel(int code);
QString DivChartSubtitle(int code);

// "12h 05m 09s"
QString HmsTextRounded(double hours);
// Latitudes north positive, longitudes east positive, in degrees.
QString LatitudeText(double x);
QString LatitudeTextTight(double x);
QString LatitudeTextAscii(double x);
QString LongitudeText(double x);
QString LongitudeTextTight(double x);
QString LongitudeTextAscii(double x);
QString LongitudeAsHoursText(double x);
QString LongitudeAsHoursTight(double x);

// Plain lower-case (upper-case) letters for searching and file names.
QString FoldLowerForSearch(const QString& text);
QString FoldUpperForSearch(const QString& text);
QChar LowerAsciiChar(QChar c);
QChar LowerNoAccentChar(QChar c);
QChar UpCaseNoAccent2(QChar c);
