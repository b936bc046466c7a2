// The HTML fragments of the pages: point, sign, aspect and Moon-phase glyphs with
// their colours, titles and glyph choices, angles, links, note pictures and sizes.
#include "foundation/AppSettings.h"
#include "foundation/BodyGlyphs.h"
#include "foundation/Folders.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Checks the HTML fragments against written-out text in two table-driven tests that share this
// fixture. SetUp copies Vars and AppSettings() and brings the text modes to a known state;
// TearDown assigns both copies back. In the first test a row picks a language, the glyph caches
// are refilled, the row changes its settings, and one fragment is built and compared whole or by
// pieces, after which the standard settings return for the next row. The second test stays in
// French with the standard settings and runs the angle formatters on one set of values, among them
// angles just short of the end of a sign or of the circle.
class HtmlFragmentsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    // Both copies must be taken before a row runs, since the rows write straight into the globals,
    // for example Vars.PlanesColors[0] or AppSettings().SymbolePluton.
    kept = std::make_unique<TVariables>(Vars);
    keptApp = AppSettings();
    // The pixel sizes in the table rest on this value: 20 points at 96 dpi are 20 * 96 / 72 =
    // 26.67, written as 26px with the fraction dropped, while 144 dpi gives exactly 40px.
    SetScreenPixelsPerInch(96);
    CompactTextMode() = false;
    GlyphCursorPointer() = false;
  }
  // Whole copies are assigned back, so a row may change any field of Vars or AppSettings() without
  // a matching line here. The language returns to French as a fixed value, not to whatever was set
  // before the test.
  void TearDown() override {
    Vars = *kept;
    AppSettings() = keptApp;
    SetLanguage(LangFrench);
    CompactTextMode() = false;
  }
  // Null until SetUp fills it. The framework builds a new fixture for each test, so the copy dates
  // from the start of that test; it is read after each row as well as in TearDown.
  std::unique_ptr<TVariables> kept;
  TAppSettings keptApp;
};

// One row of the first test. The two functions are stored and not yet run, so that settings can
// take effect before fragment builds its text; the strings beside them are already fixed when the
// row is made.
struct Case {
  const char* what;
  int edition;
  std::function<void()> settings;
  std::function<QString()> fragment;
  // Left empty, this is not compared at all, so a row without it has to state its demands in holds
  // or lacks.
  QString expected;     // the whole fragment, or
  QStringList holds;    // pieces it must hold
  // Used where the wrong choice would leave a trace, as with the second Pluto in a row that wants
  // the first, or the lit colour in a Moon disc that must be dark.
  QStringList lacks;    // and pieces it must not
};

// The array is built first, then the loop runs it. Calls in the expected columns, such as
// HouseName(1) or TextFontFamilyStyle(), are evaluated while the array is built, before the loop
// sets a row's language; the lambdas run later, under the row's language and settings. A new row
// whose expected text depends on the language should therefore spell it out, as the "Taurus" title
// does.
TEST_F(HtmlFragmentsTest, FragmentsByCase) {
  // Point 9 is Pluto. Three rows show that its second symbol needs both PlutonStyle 2 and
  // SymbolePluton: style 0 ignores the flag, and style 2 without the flag keeps this symbol.
  const QString pluto = BodyGlyphText(9);
  // Written as a code point, so the rows do not depend on the code that chooses between the two
  // symbols.
  const QString plutoTwo = QStringLiteral("\u2BD3");
  // Points 12 and 13 are told apart by the letter beside the symbol: M for the mean one, and for
  // the true one V in French and T in English. The small form writes T even in French.
  const QString blackMoon = BodyGlyphText(12);
  // The loop calls settings without a test for emptiness, and an empty std::function would throw,
  // so rows with nothing to change pass this.
  auto none = [] {};
  // Cusps are numbered house + 31, so point 32 is house 1 and 43 is house 12. Out-of-range input
  // still yields a fragment: sign 13 is a blank, note 0 shows picture 1 and note 9 picture 6. A
  // colour is read from its low byte up: 0x00A74010 has red 10, green 40 and blue A7, hence
  // #1040A7. A longitude is rounded before it is split into signs: 45°59'59.6" becomes 46°00'00",
  // and 46 - 30 = 16° of Taurus. In the glyph-code row, characters 160 and 255 together give sign
  // 1 inside the underline span.
  const Case cases[] = {
      {"point 31 is a blank span of body size", LangFrench, none, [] { return BuildPointGlyphHtml(31); },
       QStringLiteral("<span style=\"font-size: 13px;; ") + TextFontFamilyStyle() + QStringLiteral("\">&nbsp;</span>"),
       {}, {}},
      {"the cusp of house 1 is its label titled with text 2151", LangFrench, none,
       [] { return BuildPointGlyphHtml(32); }, {},
       {QStringLiteral(">") + HouseName(1) + QStringLiteral("</span>"),
        QStringLiteral("title=\"Cuspide de la maison ") + HouseName(1) + QStringLiteral("\"")},
       {}},
      {"the Sun is one symbol in its colour, titled", LangFrench, [] { Vars.PlanesColors[0] = 12; },
       [] { return BuildPointGlyphHtml(0); }, {},
       {QStringLiteral("title=\"Soleil\""), QStringLiteral("color: #FF0000;"), QStringLiteral(">\u2609</span>"),
        QStringLiteral("class=\"glyphPlane\""), QStringLiteral("cursor: default")},
       {QStringLiteral("glyphPlaneLum")}},
      {"clickable pages show the pointer", LangFrench, [] { GlyphCursorPointer() = true; },
       [] { return BuildPointGlyphHtml(1); }, {}, {QStringLiteral("cursor: pointer"), QStringLiteral(">\u263D<")}, {}},
      {"PlutonStyle 0: Pluto's monogram whatever SymbolePluton says", LangFrench,
       [] { Vars.PlutonStyle = 0; AppSettings().SymbolePluton = true; }, [] { return BuildPointGlyphHtml(9); }, {},
       {QStringLiteral(">") + pluto + QStringLiteral("</span>")}, {plutoTwo}},
      {"PlutonStyle 2 with SymbolePluton: the second Pluto", LangFrench,
       [] { Vars.PlutonStyle = 2; AppSettings().SymbolePluton = true; }, [] { return BuildPointGlyphHtml(9); }, {},
       {QStringLiteral(">") + plutoTwo + QStringLiteral("</span>")}, {}},
      {"PlutonStyle 2 without SymbolePluton: the font's own Pluto", LangFrench,
       [] { Vars.PlutonStyle = 2; AppSettings().SymbolePluton = false; }, [] { return BuildPointGlyphHtml(9); }, {},
       {QStringLiteral(">") + pluto + QStringLiteral("</span>")}, {plutoTwo}},
      {"the true Black Moon is marked V in French", LangFrench, none, [] { return BuildPointGlyphHtml(13); }, {},
       {QStringLiteral(">") + blackMoon + QStringLiteral("</span>"), QStringLiteral(">V</span>")}, {}},
      {"the true Black Moon is marked T in English", LangEnglish, none, [] { return BuildPointGlyphHtml(13); }, {},
       {QStringLiteral(">T</span>")}, {QStringLiteral(">V</span>")}},
      {"the small Black Moon is always marked T", LangFrench, none, [] { return Little2PointGlyphHtml(13); }, {},
       {QStringLiteral("> T</span>")}, {}},
      {"the mean Black Moon is marked M", LangEnglish, none, [] { return BuildPointGlyphHtml(12); }, {},
       {QStringLiteral(">M</span>")}, {}},
      {"the East point is EP in English", LangEnglish, none, [] { return BuildPointGlyphHtml(26); }, {},
       {QStringLiteral(">EP</span>")}, {}},
      {"the East point is PE in French", LangFrench, none, [] { return BuildPointGlyphHtml(26); }, {},
       {QStringLiteral(">PE</span>")}, {}},
      {"a natal point on a two-chart page is underlined and marked natal", LangFrench, none,
       [] { return BuildRadixPointGlyphHtml(4); }, {},
       {QStringLiteral("text-decoration: underline"), QStringLiteral("title=\"Mars (natal)\"")}, {}},
      {"the little glyph of a cusp", LangFrench, none, [] { return LittlePointGlyphHtml(43); }, {},
       {QStringLiteral("font-size: 10px;"), QStringLiteral(">") + HouseName(12) + QStringLiteral("</span>")}, {}},
      {"a sign outside 1..12 is a blank", LangFrench, none, [] { return SignGlyphHtml(13); },
       QStringLiteral("&nbsp;"), {}, {}},
      {"Taurus titled and coloured", LangEnglish, [] { Vars.signeColor[2] = 2; }, [] { return SignGlyphHtml(2); }, {},
       {QStringLiteral("title=\"Taurus\""), QStringLiteral("color: #008000"), SignGlyph(2)}, {}},
      {"kinds 43..50 are their angles", LangFrench, none, [] { return AspectGlyphHtml(44); }, {},
       {QStringLiteral(">15</span>"), QStringLiteral("font-size: 2.25mm")}, {}},
      {"kind 49 is 165", LangFrench, none, [] { return TinyAspectGlyphHtml(49); }, {}, {QStringLiteral(">165</span>")},
       {}},
      {"kind 51 is no aspect, titled with text 2153", LangFrench, none, [] { return AspectGlyphHtml(51); }, {},
       {QStringLiteral("title=\"Aucun aspect\""), QStringLiteral("font-size: 20px;")}, {}},
      {"the square of either type of the pair", LangEnglish, none, [] { return AspectGlyphHtml(4); }, {},
       {QStringLiteral(">\u25A1</span>"), QStringLiteral("title=\"")}, {}},
      {"the conjunction is one symbol", LangFrench, none, [] { return SmallAspectGlyphHtml(1); }, {},
       {QStringLiteral(">\u260C</span>")}, {QStringLiteral("#FF0000")}},
      {"the full Moon is a lit disc", LangFrench, none, [] { return MoonPhaseGlyphHtml(4); }, {},
       {QStringLiteral("<svg"), QStringLiteral("width=\"20\""), QStringLiteral("<circle r=\"9\" fill=\"#f0eb96\"/>"),
        QStringLiteral("title=\"Phase de la Lune\"")},
       {}},
      {"any other phase draws the new moon, unlit", LangFrench, none, [] { return MoonPhaseGlyphHtml(11); }, {},
       {QStringLiteral("<svg")}, {QStringLiteral("#f0eb96")}},
      {"FormatSignedDms(12.5)", LangFrench, none, [] { return FormatSignedDms(12.5); },
       QStringLiteral("&nbsp; 12&deg;&nbsp;30&#8217;&nbsp;00&#8221;"), {}, {}},
      {"FormatSignedDms of a negative angle", LangFrench, none, [] { return FormatSignedDms(-3.25); },
       QStringLiteral("&#8209; 03&deg;&nbsp;15&#8217;&nbsp;00&#8221;"), {}, {}},
      {"LongitudeInSignText(45.5)", LangFrench, none, [] { return LongitudeInSignText(45.5); },
       QStringLiteral("15&deg; Taureau 30&#8217; 00&#8221;"), {}, {}},
      {"a latitude in the N/S form", LangEnglish, none, [] { return FormatLatitudeDms(false, -48.5); },
       QStringLiteral("48&deg;&nbsp;S&nbsp;30&#8217;&nbsp;00&#8221;"), {}, {}},
      // Angles round once to the precision shown with their carries, into the next sign too.
      {"an angle a breath under the minute carries", LangFrench, none,
       [] { return FormatSignedDms(12.0 + 29.0 / 60 + 59.7 / 3600); },
       QStringLiteral("&nbsp; 12&deg;&nbsp;30&#8217;&nbsp;00&#8221;"), {}, {}},
      {"a latitude of 48.7 degrees is 42 minutes", LangEnglish, none, [] { return FormatLatitudeDms(false, -48.7); },
       QStringLiteral("48&deg;&nbsp;S&nbsp;42&#8217;&nbsp;00&#8221;"), {}, {}},
      {"a place carries into the next degree", LangFrench, none,
       [] { return LongitudeInSignText(45.0 + 59.0 / 60 + 59.6 / 3600); },
       QStringLiteral("16&deg; Taureau 00&#8217; 00&#8221;"), {}, {}},
      // 59.99999° is 59°59'59.964": 00°00'00" of Gemini.
      {"the end of a sign carries into the next", LangFrench, none, [] { return LongitudeInSignText(59.99999); },
       QStringLiteral("00&deg; Gémeaux 00&#8217; 00&#8221;"), {}, {}},
      {"the short form rounds to the minute with its carry", LangFrench, none,
       [] { return ShortLongitudeLittleSpan(12.0 + 59.7 / 60); }, {},
       {QStringLiteral(">13&deg;"), QStringLiteral("&nbsp;00&#8217;</span>")}, {}},
      // 29.9999° is 29°59.994': 00°00' of Taurus, with Taurus's glyph.
      {"the short form at the end of a sign", LangFrench, none, [] { return ShortLongitudeLittleSpan(29.9999); }, {},
       {QStringLiteral(">00&deg;") + LittleSignGlyphHtml(2), QStringLiteral("&nbsp;00&#8217;</span>")}, {}},
      {"NoteImageHtml(0) shows note 1", LangFrench, none, [] { return NoteImageHtml(0); },
       QStringLiteral("<img src=\"images/1.png\" alt=\"note 1\" align=\"left\" />"), {}, {}},
      {"NoteImageHtml(9) shows note 6", LangFrench, none, [] { return NoteImageHtml(9); },
       QStringLiteral("<img src=\"images/6.png\" alt=\"note 6\" align=\"left\" />"), {}, {}},
      {"the palette value 12 in lower-case digits", LangFrench, none, [] { return PaletteColorToQuotedHtml(12); },
       QStringLiteral("\"#ff0000\""), {}, {}},
      {"a plain colour $00BBGGRR as #RRGGBB", LangFrench, none, [] { return TColorToHtml(0x00A74010); },
       QStringLiteral("#1040A7"), {}, {}},
      {"body text at 96 dpi", LangFrench, none, [] { return TextFontSizeStyle(); }, QStringLiteral("font-size: 13px;"),
       {}, {}},
      {"body text in compact mode", LangFrench, [] { CompactTextMode() = true; }, [] { return TextFontSizeStyle(); },
       QStringLiteral("font-size: 12px;"), {}, {}},
      {"20 points at 96 dpi", LangFrench, none, [] { return FontSizeStyle20(); }, QStringLiteral("font-size: 26px;"),
       {}, {}},
      {"20 points at 144 dpi", LangFrench, [] { SetScreenPixelsPerInch(144); }, [] { return FontSizeStyle20(); },
       QStringLiteral("font-size: 40px;"), {}, {}},
      {"a table of 100% is written 96%", LangFrench, none,
       [] { return HtmlTableOpenTag(QStringLiteral("100%"), QStringLiteral("\"0\""), QString()); },
       QStringLiteral("<table width=\"96%\" border=\"0\" >"), {}, {}},
      {"glyph codes: a point, an underlined sign, code 31 dropped, ^ removed", LangFrench, none,
       [] { return GlyphCodesToHtml(QString(QChar(1)) + QChar(31) + QChar(160) + QChar(255) + QStringLiteral("a^b")); },
       CachedPointGlyphHtml(0) + QStringLiteral("<span class=\"underline\"><u>") + SignGlyphHtml(1) +
           QStringLiteral("</u></span>ab"),
       {}, {}},
      {"a head without body has no tools marker", LangFrench, none,
       [] { return HtmlPageHeader(QStringLiteral("Titre"), QString(), false, QString()); }, {},
       {QStringLiteral("<meta charset=\"utf-8\"/>"), QStringLiteral("<TITLE>Titre</TITLE>")},
       {QStringLiteral("<!--tools-->"), QStringLiteral("<body")}},
      {"a head with body: the page functions, then the tools marker", LangFrench, none,
       [] { return HtmlPageHeader(QStringLiteral("Titre"), QString(), true, QString()); }, {},
       {QStringLiteral("<!--tools-->")}, {QStringLiteral("<body  style=")}},
  };
  for (const Case& c : cases) {
    SetLanguage(c.edition);
    // Refilled after the language is set, because glyph titles are in the page's language, and
    // before the row's own settings. The rows that change settings call the builders directly and
    // do not read a cached glyph.
    FillPointGlyphCaches();
    c.settings();
    // Built once, so that the comparison and the piece checks all look at the same text.
    const QString html = c.fragment();
    if (!c.expected.isEmpty()) { EXPECT_EQ(html, c.expected) << c.what; }
    // contains() yields only true or false, so the whole fragment is printed to show what was
    // built instead. These are EXPECT checks: a failure lets the remaining pieces run and the
    // reset below still happens, where an ASSERT would leave the test at once.
    for (const QString& piece : c.holds) EXPECT_TRUE(html.contains(piece)) << c.what << "\n" << qPrintable(html);
    for (const QString& piece : c.lacks) EXPECT_FALSE(html.contains(piece)) << c.what << "\n" << qPrintable(html);
    // Each case starts from the standard settings again.
    Vars = *kept;
    AppSettings() = keptApp;
    // Set one by one after the two copies are assigned. Without this the 144 dpi row, the compact
    // row and the pointer row would carry over into the rows after them. The language needs no
    // reset, as the loop sets it for every row.
    SetScreenPixelsPerInch(96);
    CompactTextMode() = false;
    GlyphCursorPointer() = false;
  }
}

// Every degree form of the pages on the values of the foundation's table (worked by hand
// there): 3.99437° = 3°59'39.732", 29.99999° = 29°59'59.964", 359.99999° =
// 359°59'59.964", -3.99437° (356°00'20.268" as a longitude), -23.4392911° = 23°26'21.448"
// south, -0.0083° = 0°00'29.88" south. No form ever reads 60, and a sign glyph beside a
// place in the sign is that of the rounded place.
TEST_F(HtmlFragmentsTest, EveryDegreeFormOnTheTableOfValues) {
  // Must come before the array: the expected pieces call SignGlyphHtml, whose title follows the
  // language, while the array is being built, and the lambdas call it again later. Both sides have
  // to be in the same language, and the sign names are spelled in French.
  SetLanguage(LangFrench);
  // The marks as the pages write them. The loop joins them to "60" and "30" to look for readings
  // that must not occur.
  const QString deg = QStringLiteral("&deg;"), min = QStringLiteral("&#8217;"), sec = QStringLiteral("&#8221;");
  // Like Case but without language or settings, since these rows share one state, and without
  // lacks, since the forbidden readings are the same for the whole table and are tested in the
  // loop.
  struct Form {
    const char* what;
    std::function<QString()> fragment;
    QString expected;   // the whole fragment, or
    QStringList holds;  // pieces it must hold
  };
  // The same value reads differently by precision and by form. 3.99437° is 3°59.66', so to the
  // minute it is 04°00', but to the second 03°59'40". 29.99999° is 30°00' as a plain angle, yet
  // 00° of Taurus as a longitude. 359.99999° rounds to the full circle and returns to 00° of
  // Aries. -3.99437° as a longitude is 356°00'20", and 356 - 330 = 26° of Pisces. FormatDegMin
  // drops the sign, while FormatSignedDms and FormatLatitudeDms keep it even when degrees and
  // minutes are both zero, as for -0.0083°.
  const Form forms[] = {
      {"FormatDegMin 3.99437", [] { return FormatDegMin(3.99437); }, QStringLiteral("04&deg;&nbsp;00&#8217;"), {}},
      {"FormatDegMin -3.99437", [] { return FormatDegMin(-3.99437); }, QStringLiteral("04&deg;&nbsp;00&#8217;"), {}},
      {"FormatDegMin 29.99999", [] { return FormatDegMin(29.99999); }, QStringLiteral("30&deg;&nbsp;00&#8217;"), {}},
      {"FormatSignedDms 3.99437", [] { return FormatSignedDms(3.99437); },
       QStringLiteral("&nbsp; 03&deg;&nbsp;59&#8217;&nbsp;40&#8221;"), {}},
      {"FormatSignedDms -0.0083", [] { return FormatSignedDms(-0.0083); },
       QStringLiteral("&#8209; 00&deg;&nbsp;00&#8217;&nbsp;30&#8221;"), {}},
      {"FormatSignedDms 359.99999 as a longitude", [] { return FormatSignedDms(359.99999, 360); },
       QStringLiteral("&nbsp; 00&deg;&nbsp;00&#8217;&nbsp;00&#8221;"), {}},
      {"FormatLatitudeDms N/S -23.4392911", [] { return FormatLatitudeDms(false, -23.4392911); },
       QStringLiteral("23&deg;&nbsp;S&nbsp;26&#8217;&nbsp;21&#8221;"), {}},
      {"FormatLatitudeDms signed -3.99437", [] { return FormatLatitudeDms(true, -3.99437); },
       QStringLiteral("-03&deg;&nbsp;59&#8217;&nbsp;40&#8221;"), {}},
      {"FormatLatitudeDms N/S -0.0083", [] { return FormatLatitudeDms(false, -0.0083); },
       QStringLiteral("00&deg;&nbsp;S&nbsp;00&#8217;&nbsp;30&#8221;"), {}},
      {"LongitudeInSignText 29.99999", [] { return LongitudeInSignText(29.99999); },
       QStringLiteral("00&deg; Taureau 00&#8217; 00&#8221;"), {}},
      {"LongitudeInSignText 359.99999", [] { return LongitudeInSignText(359.99999); },
       QStringLiteral("00&deg; Bélier 00&#8217; 00&#8221;"), {}},
      {"LongitudeInSignText -3.99437", [] { return LongitudeInSignText(-3.99437); },
       QStringLiteral("26&deg; Poissons 00&#8217; 20&#8221;"), {}},
      {"LongitudeWithSignGlyph 29.99999", [] { return LongitudeWithSignGlyph(29.99999, 1); }, {},
       {QStringLiteral("00&deg; ") + SignGlyphHtml(2) + QStringLiteral(" 00&#8217; 00&#8221;")}},
      {"LongitudeGlyphSpan 359.99999", [] { return LongitudeGlyphSpan(359.99999); }, {},
       {QStringLiteral("00&deg;&nbsp;") + SignGlyphHtml(1) + QStringLiteral("&nbsp;00&#8217;&nbsp;00&#8221;")}},
      {"LongitudeGlyphSpan 3.99437", [] { return LongitudeGlyphSpan(3.99437); }, {},
       {QStringLiteral("03&deg;&nbsp;") + SignGlyphHtml(1) + QStringLiteral("&nbsp;59&#8217;&nbsp;40&#8221;")}},
      {"ShortLongitudeLittleSpan 3.99437", [] { return ShortLongitudeLittleSpan(3.99437); }, {},
       {QStringLiteral(">04&deg;") + LittleSignGlyphHtml(1) + QStringLiteral("&nbsp;00&#8217;</span>")}},
      {"ShortLongitudeLittleSpan 29.99999", [] { return ShortLongitudeLittleSpan(29.99999); }, {},
       {QStringLiteral(">00&deg;") + LittleSignGlyphHtml(2) + QStringLiteral("&nbsp;00&#8217;</span>")}},
      {"ShortLongitudeLittleSpan 359.99999", [] { return ShortLongitudeLittleSpan(359.99999); }, {},
       {QStringLiteral(">00&deg;") + LittleSignGlyphHtml(1) + QStringLiteral("&nbsp;00&#8217;</span>")}},
      {"DmsHtml of -3.99437 as a longitude", [] { return DmsHtml(SplitLongitude(-3.99437, TShownTo::Second)); },
       QStringLiteral("26&deg;&nbsp;00&#8217;&nbsp;20&#8221;"), {}},
  };
  for (const Form& f : forms) {
    const QString got = f.fragment();
    if (!f.expected.isEmpty()) { EXPECT_EQ(got, f.expected) << f.what; }
    for (const QString& piece : f.holds) EXPECT_TRUE(got.contains(piece)) << f.what << ": " << got.toStdString();
    // Catches a form that rounds its last part without carrying: 59'59.964" must move on to the
    // next degree and not read 60. It runs on each row, whatever the row expects.
    EXPECT_FALSE(got.contains(QStringLiteral("60") + min)) << f.what;
    EXPECT_FALSE(got.contains(QStringLiteral("60") + sec)) << f.what;
    // Inside a sign the degrees run from 0 to 29, so 30° there means a missed carry into the next
    // sign. The row's label decides whether this applies: it must contain "Longitude" with a
    // capital L, which leaves out FormatDegMin, where 30° is the right answer for 29.99999°.
    // Renaming a row can therefore switch the check on or off.
    EXPECT_FALSE(got.contains(QStringLiteral("30") + deg) && QString::fromLatin1(f.what).contains(QLatin1String("Longitude")))
        << f.what;
  }
}

}  // namespace
