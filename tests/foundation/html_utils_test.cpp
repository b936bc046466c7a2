/*
 * Checks the conversions between plain text and HTML: character references, removal of markup,
 * rewriting of glyph-font markup, and percent codes. The accent table is compared with the W3C
 * entity files where they are installed, so its expected values have a source outside the program.
 * Most conversions are then run in both directions, on short and on long samples, because the
 * length of a text decides which references are written or read. Malformed input is expected to
 * stay text and never to throw.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include "foundation/FormatText.h"
#include "foundation/BodyGlyphs.h"
#include "foundation/HtmlUtils.h"

// Readable failures.
void PrintTo(const QString& s, std::ostream* os);  // defined once for the folder

namespace {

// The W3C's HTML 4.01 entity sets, as Debian's w3c-sgml-lib ships them.
QHash<QString, uint> W3cEntities() {
  QHash<QString, uint> names;
  const QString dir = "/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-html401-19991224/";
  // Captures the name and the decimal number of an entity: a line declaring eacute as "&#233;"
  // yields eacute and 233.
  const QRegularExpression entity(R"(<!ENTITY\s+(\w+)\s+CDATA\s+"&#(\d+);")");
  for (const char* f : {"HTMLlat1.ent", "HTMLsymbol.ent", "HTMLspecial.ent"}) {
    QFile file(dir + f);
    // A file that cannot be opened is passed over. When none can, the table stays empty, and the
    // test below skips instead of failing.
    if (!file.open(QIODevice::ReadOnly)) continue;
    auto it = entity.globalMatch(QString::fromLatin1(file.readAll()));
    while (it.hasNext()) {
      const auto m = it.next();
      names.insert(m.captured(1), m.captured(2).toUInt());
    }
  }
  return names;
}

TEST(HtmlUtils, AccentTableAgreesWithTheW3cEntities) {
  const QHash<QString, uint> w3c = W3cEntities();
  if (w3c.isEmpty()) GTEST_SKIP() << "w3c-sgml-lib is not installed (scripts/setup.sh installs it)";
  ASSERT_EQ(AccentTable().size(), 68u);
  for (const TRecAccents& row : AccentTable()) {
    const QString html = QString::fromLatin1(row.html);
    ASSERT_TRUE(html.startsWith('&') && html.endsWith(';')) << row.html;
    if (html.startsWith("&#")) {
      // Decimal references decode, as a browser reads them, to the row's character.
      EXPECT_EQ(DecodeDecimalRefs(html), QString(row.character)) << row.html;
    } else {
      // Cuts the leading "&" and the closing ";", so "&eacute;" is looked up as eacute.
      const QString name = html.mid(1, html.size() - 2);
      ASSERT_TRUE(w3c.contains(name)) << row.html;
      EXPECT_EQ(w3c.value(name), row.character.unicode()) << row.html;
    }
  }
}

TEST(HtmlUtils, AccentsToHtmlAndBack) {
  EXPECT_EQ(AccentsToHtml("été"), "&#xe9;t&#xe9;");
  // In a short text even the hyphen and ">" become hexadecimal references.
  EXPECT_EQ(AccentsToHtml("a->b"), "a&#x2d;&#x3e;b");
  EXPECT_EQ(AccentsToHtml(""), "");
  EXPECT_EQ(AccentsToHtml("♈"), "&#x2648;");
  EXPECT_EQ(AccentsToHtml("\U0001F31F"), "&#x1f31f;") << "one reference for a character outside the BMP";
  const QString longText = "Le Soleil était à l’Ascendant — œuvre… © Noël, 10 € ";
  ASSERT_GE(longText.size(), 40);
  // A long text takes the named and decimal forms of the accent table, not the hexadecimal ones of
  // the short samples; the assertion above keeps this sample long enough for that.
  const QString coded = AccentsToHtml(longText);
  EXPECT_EQ(coded,
            "Le Soleil &eacute;tait &agrave; l&#8217;Ascendant &#8212; &#156;uvre&hellip; &copy; No&euml;l, 10 &#8364; ");
  // "œ" was written as 156, its Windows-1252 code, although its Unicode number is 339. The decoder
  // therefore has to map that code back as browsers do.
  EXPECT_EQ(DecodeHtmlRefs(coded), longText);
  // Up to 254 characters only the numbered references are read.
  EXPECT_EQ(HtmlToAccents("&#233;t&eacute;"), "ét&eacute;");
  // Six copies bring the page past 254 characters, where names such as &eacute; are decoded as
  // well.
  const QString page = coded.repeated(6);
  ASSERT_GT(page.size(), 254);
  EXPECT_EQ(HtmlToAccents(page), longText.repeated(6));
  EXPECT_EQ(HtmlToAccents("&#233;t&#233;"), "été");
  EXPECT_EQ(HtmlToAccents("&#x2648;"), "♈");
  EXPECT_EQ(HtmlToAccents(AccentsToHtml("l’♈")), "l’♈");
  EXPECT_EQ(HtmlToAccents("&#12345;"), QString(QChar(12345)));
  // Unlike HtmlToAccents, this routine reads the named references in a short text too.
  EXPECT_EQ(DecodeHtmlRefs("&#65;&eacute;&euro;"), "Aé€");
}

// An "&#" that begins no reference is text: names typed on the shop's page or given to a
// chart reach window titles through these routines, and none of them may stop a caller.
TEST(HtmlUtils, AnAmpersandHashThatIsNoReferenceStaysText) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"Lot &# 5", "Lot &# 5"},
      {"a &#1234567890; b", "a &#1234567890; b"},  // no ";" within the reference's room
      {"&#ab;", "&#ab;"},
      {"&#;", "&#;"},
      {"&#x;", "&#x;"},
      {"&#xZZ;", "&#xZZ;"},
      {"&#+65;", "&#+65;"},
      {"&# 65;", "&# 65;"},
      {"fin &#", "fin &#"},
      {"&", "&"},
      {"&#&#233;", "&#é"},  // the reference after the stray one still reads
      {"&#4294967296;", "&#4294967296;"},  // beyond any number: text
      {"&#1114112;", "\uFFFD"},          // a number that names no character: the replacement
  };
  for (const Case& c : cases) {
    const QString expected = QString::fromUtf8(c.out);
    QString got;
    // The variable is declared outside the macro because the comparison after it needs the result.
    // The two routines called last only have to return without throwing; their text is not
    // compared here.
    EXPECT_NO_THROW(got = DecodeDecimalRefs(QString::fromUtf8(c.in))) << c.in;
    EXPECT_EQ(got, expected) << c.in;
    EXPECT_NO_THROW(HtmlToAccents(QString::fromUtf8(c.in))) << c.in;
    EXPECT_NO_THROW(DecodeHtmlRefs(QString::fromUtf8(c.in))) << c.in;
  }
}

TEST(HtmlUtils, Markup) {
  EXPECT_EQ(StripHtmlTags(" <b> x </b> "), "x");
  // A "<" that opens no tag is kept as text.
  EXPECT_EQ(StripHtmlTags("a < b"), "a < b");
  QString link = "<A HREF=\"MSG 1\">y</a>";
  EXPECT_EQ(RemoveLinks(link), "y");
  QString open = "x <!-- never closed";
  // Without its closing mark the comment is left in place, so the rest of the page is not
  // swallowed.
  EXPECT_EQ(RemoveComments(open), "x <!-- never closed");
  QString two = "a<!-- 1 -->b<!--2-->c";
  EXPECT_EQ(RemoveComments(two), "abc");
  QString page = "<html><BODY bgcolor=\"x\"><!-- c -->text<</body></html>";
  // Besides the tags and the comment, the stray "<<" before the closing body tag has to go.
  ExtractHtmlBody(page, true);
  EXPECT_EQ(page, "text");
  EXPECT_EQ(RemoveNbsp("a&nbsp;b&NBSP;"), "ab&NBSP;");
  EXPECT_EQ(RemoveBraces("a{x}b{y}c} d{"), "abc} d{");
  // A closing brace ahead of the first opening one stops the removal, so even the matched {b}
  // stays.
  EXPECT_EQ(RemoveBraces("}a{b}"), "}a{b}");
  // 8209 is the non-breaking hyphen, which keeps the sign and its digit on one line.
  EXPECT_EQ(IntToHtmlSigned(-5), "&#8209;5");
  EXPECT_EQ(IntOrNbsp(0), "&nbsp;");
  EXPECT_EQ(HtmlH2("Été"), "<h2>&#xc9;t&#xe9;</h2>");
  // The "&" must be replaced before the other signs, or in the same pass; otherwise the "&" of a
  // fresh &lt; would be escaped again.
  EXPECT_EQ(HtmlEscape("<a href='x'>\"&\"</a>"), "&lt;a href=&#39;x&#39;&gt;&quot;&amp;&quot;&lt;/a&gt;");
  QStringList lines{"10°", "x"};
  DegreeSignsToHtml(lines);
  EXPECT_EQ(lines.first(), "10&deg;");
}

TEST(HtmlUtils, FontMarkupOfCourseTexts) {
  QString page =
      "<p><font size=\"+2\"></font><FONT face=\"Myrel2AstroFont\" size=\"+2\">a</font> "
      "<font size=\"+1\" face=\"MyrelAstroFont\">b</font> <font face=\"Arial\">c</font> "
      "<font color=\"red\">d</font></p>";
  // Both older glyph fonts become Myrel4AstroFont, with size +2 turned into 16pt and +1 into 14pt
  // whatever the order of the attributes. The empty font element disappears, and a font tag with
  // only a colour is untouched.
  CleanupFontMarkup(page);
  EXPECT_EQ(page,
            "<p><span style=\"font-family:Myrel4AstroFont; font-size:16pt\">a</span> "
            "<span style=\"font-family:Myrel4AstroFont; font-size:14pt\">b</span> c</font> "
            "<font color=\"red\">d</font></p>");
}

// Letters of the older glyph fonts: 97 + glyph index a point (glyph 22 is point 26, the
// East point, written with its label), 64 + n a sign, 200 + family an aspect.
TEST(HtmlUtils, GlyphFontLettersBecomeUnicodeGlyphs) {
  QString page = QString::fromUtf8(
      "<p><FONT face=\"Myrel2AstroFont\" size=\"+2\">a<b>A</b></font> x "
      "<font color=\"red\" face=\"MyrelAstroFont\">b&amp;\u00C9</font> y</p>");
  NormalizeGlyphFontMarkup(page);
  const QString stack = AstroFontName();
  // "a" is 97, hence glyph 0, and "A" is 65, hence sign 1; "É" is 201, hence aspect family 1. The
  // tag with a colour keeps it and only changes its face, and &amp; passes through although its
  // letters lie in the glyph range.
  EXPECT_EQ(page, QStringLiteral("<p><span style=\"font-family:%1; font-size:16pt\">%2<b>%3</b></span> x "
                                 "<font color=\"red\" face=\"%1\">%4&amp;%5</font> y</p>")
                      .arg(stack, BodyGlyphText(0), SignGlyph(1), BodyGlyphText(1), AspectFamilyGlyph(1)));
  // "w" is 119, that is 97 + 22. As a label is ordinary text, no glyph font may remain around it.
  QString east = QStringLiteral("<font face=\"Myrel3AstroFont\">w</font>");
  NormalizeGlyphFontMarkup(east);
  EXPECT_TRUE(east.contains(BodyGlyphText(26))) << east.toStdString();
  EXPECT_FALSE(east.contains(QStringLiteral("AstroFont")));
}

TEST(HtmlUtils, PercentCodesAreTheLatin1Codes) {
  const QString set = UrlEncodedSet();
  ASSERT_EQ(set.size(), 86);
  for (const QChar c : set) {
    const QString code = UrlEncodeLatin1(QString(c));
    ASSERT_EQ(code.size(), 3);
    // The cast matters where char is signed: the byte of "é" would be negative and turn into a
    // huge unsigned number.
    EXPECT_EQ(code.mid(1).toUInt(nullptr, 16), uint(static_cast<unsigned char>(QString(c).toLatin1().at(0))));
    EXPECT_EQ(code, code.toUpper());
    EXPECT_EQ(UrlDecodeLatin1(code), QString(c));
  }
  for (const char16_t kept : {u'\u00A1', u'\u00A2', u'\u00A3', u'\u00A4', u'\u00AA', u'\u00AC', u'\u00AD', u'\u00BA',
                              u'\u00BF', u'\u00E5', u'\u00FE', u'%', u'a'})
    EXPECT_EQ(UrlEncodeLatin1(QString(QChar(kept))), QString(QChar(kept)));
  EXPECT_EQ(UrlEncodeLatin1("Noël à Paris"), "No%EBl%20%E0%20Paris");
  // Each pair of two characters grows to six, so 100 characters become 300 and the encoder must
  // cope with a result longer than its input.
  const QString grown = QString("é ").repeated(50);
  EXPECT_EQ(UrlEncodeLatin1(grown), QString("%E9%20").repeated(50));
  EXPECT_EQ(UrlDecodeText(UrlEncodeText("Noël à Paris")), "Noël à Paris");
  EXPECT_EQ(UrlDecodeLatin1("%e9"), "%e9") << "lower-case codes are not the program's";
}

}  // namespace
