#pragma once
// The small text, number and list functions every window calls. Positions are
// 1-based and 0 means absent, as the page builders count. Conversion failures
// (a bad integer, an empty search text) throw EConvertError; the functions that
// say so answer 0, "0" or "0.0" instead.
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QRegularExpression;
class QRegularExpressionMatch;

#include "foundation/ChartRecords.h"
#include "foundation/FormatText.h"

// --- searching and replacing ---
// Every occurrence replaced; an empty search text in a non-empty text throws EConvertError.
QString ReplaceText(const QString& text, const QString& search, const QString& replacement, bool ignoreCase);
bool ReplaceAllIn(const QString& search, const QString& replacement, QString& text);
void ReplaceAllExact(const QString& search, const QString& replacement, QString& text);
int PosFrom(const QString& search, const QString& text, int offset);
int PosExNoCase(const QString& search, const QString& text, int offset);
int CharPosFrom(const QString& text, QChar c, int start);
int CharPosBackward(const QString& text, QChar c, int length, int start);
void TextBetween(const QString& text, const QString& startMark, const QString& endMark, QString& result,
                 int offset = 1);
QString CopyTrimmed(const QString& text, int position, int count);
QString RemoveChar(QChar c, const QString& text);
QString StripSlashes(const QString& text);
QString StripPathChars(const QString& text);
QString ReplaceCharsInSet(const QString& text, const QString& characters);
QString TextAsIs(const QString& text);
// Every match of the expression replaced, in one pass, by what `with` makes of it: a
// replacement never takes part in a later match.
QString ReplaceEachMatch(const QString& text, const QRegularExpression& expression,
                         const std::function<QString(const QRegularExpressionMatch&)>& with);

// --- case and shape ---
QString LowerStr(const QString& text);
QChar UpCaseNoAccent(QChar c);
QString UpperNoAccents(const QString& text);
QChar UpperAccentedChar(QChar c);
QString CapitalizeFirst(const QString& text);
QString CapitalizeWords(const QString& text);
void AppendUpperLetters(const QString& text, QString& result);
QString MiddleEllipsis(const QString& text, int maximum);
void ShortenLongName(QString& name);
QString ApplyFrenchElision(const QString& word, const QString& text);
// A name after a lead that ends with "de" or "que" ("Aspects de ", "Distances de"): one
// space between them, and in French the elision before a vowel ("Aspects d'Emma").
QString TextWithName(const QString& lead, const QString& name);
// The lead as it stands before the name: "Thème de " or, in French before a vowel, "Thème d'"
// (for a name set apart by a tag: LeadForName(lead, name) + "<b>" + name + "</b>").
QString LeadForName(const QString& lead, const QString& name);
QString EnglishOrdinalSuffix(int n);
QString MailFooterText(bool shopFooter);

// --- numbers and angles ---
QString IntToRoman(int n);
QString IntToStrPadded(int n, int digits);
QString FloatToStrDigits(double x, int decimals);
QString FloatToStrDot(double x);
double StrToFloatOrZero(const QString& text);
bool IsNumber(const QString& text);
struct TNameIntInt {
  QString name;
  int a = 0;
  int b = 0;
};
// "name, a, b"; a missing or bad number throws EConvertError.
TNameIntInt ParseNameIntInt(const QString& text);
QString HoursToHmsText(double hours);
QString HoursToHmsText24(double hours);
QString DegreesToDmsText(double degrees);
// "12°30´36”" and the like to degrees; a field that is not an integer throws EConvertError.
double DmsTextToDegrees(const QString& text);
// A stored blue-green-red colour to the red-green-blue number of page colours.
quint32 ColorToRgb(quint32 colour);
// Texts in the 8-bit Windows-1252 code page.
QString AnsiArrayToText(const char* chars, int highIndex);
QString AnsiToText(const char* text);
QByteArray TextToAnsiPChar(const QString& text);

// --- lists and records ---
void SplitToList(const QString& text, QChar delimiter, QStringList& list);
QStringList SplitByText(const QString& separator, const QString& text, int limit = 0);
bool BuildLocateArgs(const QStringList& fieldNames, const QStringList& fieldValues, QString& keyFields,
                     QVariant& keyValues);

class TStringListEx : public TstringListA {
public:
  using TstringListA::TstringListA;
  bool Sorted = false;
  // Halving search of a sorted list in ordinal order of the 16-bit characters:
  // true and the lowest index of an equal entry, or false and the insertion index.
  bool Find(const QString& text, int& index) const;
  // Unsorted: first entry equal without regard to ASCII case; sorted: Find. -1 when absent.
  int IndexOf(const QString& text) const;
};

// The lines of an import configuration file are stored through a fixed
// substitution of 46 characters; the table is its own inverse.
QString UnscrambleConfigLine(const QString& text);
QString ScrambleConfigLine(const QString& text);

void EmptyProc();
void EmptyProc2();
