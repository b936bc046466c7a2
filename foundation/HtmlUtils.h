#pragma once
// Texts of pages and page addresses: accented letters and typographic signs to
// HTML references and back, markup removed or rewritten, Latin-1 letters
// percent-coded for addresses. Plain functions; none keeps state.
#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

// One row of the accent table: a character and its HTML text.
struct TRecAccents {
  QChar character;
  const char* html;
};
// The 68 rows in their order; a character that occurs twice is encoded by its first row.
const std::vector<TRecAccents>& AccentTable();

QString AccentsToHtml(const QString& text);
QString HtmlToAccents(const QString& text);
// "&#233;" and "&#xe9;" to their characters. An "&#" that begins no reference (no ";"
// within its ten characters, no number before it) stays as it is written: outside text
// (a name, an order's field) often holds one, and it never stops a caller.
QString DecodeDecimalRefs(const QString& text);
QString DecodeHtmlRefs(const QString& text);
QString StripResourcePaths(const QString& text);
void DegreeSignsToHtml(QStringList& lines);
QString HtmlH1(const QString& text);
QString HtmlH2(const QString& text);
QString HtmlH3(const QString& text);
QString HtmlH4(const QString& text);
QString IntToHtmlSigned(int n);
QString IntOrNbsp(int n);

// Outside text put into markup: & < > " ' as references.
QString HtmlEscape(const QString& text);

QString StripHtmlTags(const QString& text);
QString& RemoveLinks(QString& page);
QString& RemoveComments(QString& page);
void ExtractHtmlBody(QString& page, bool removeComments);
QString RemoveNbsp(const QString& text);
QString RemoveBraces(const QString& text);
void CleanupFontMarkup(QString& page);
// CleanupFontMarkup, then the text of every element in the older glyph font becomes
// the Unicode glyphs of BodyGlyphs.h (letter 97 + glyph index a point, 65..76 a sign,
// 200 + family an aspect, "M" and "N" the Sun and the Moon) and the element names the
// program's glyph font stack. Characters the font had no glyph for stay as they are.
void NormalizeGlyphFontMarkup(QString& page);

// The 86 characters of the address set (the blank and the Latin-1 letters and
// signs listed) as "%" and two upper-case hexadecimal digits, and back.
QString UrlEncodeLatin1(const QString& text);
QString UrlDecodeLatin1(const QString& text);
QString UrlEncodeText(const QString& text);
QString UrlDecodeText(const QString& text);
// The characters of the address set, in code order.
QString UrlEncodedSet();
