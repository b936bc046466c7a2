// The markup filter of the user's texts: the markup a text may carry is kept, every way of
// running script, making another element, leaving the program or covering the page is taken
// out, the text itself stays, and what comes out is a text the filter leaves as it is.
#include "foundation/UserMarkup.h"

#include "../shared/hostile_names.h"
#include "../shared/random_markup.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
  const char* input;
  const char* filtered;  // the text as a page takes it
};

const Case kKept[] = {
    {"<p>Le <b>Soleil</b> en <i>Bélier</i>.</p>", "<p>Le <b>Soleil</b> en <i>Bélier</i>.</p>"},
    {"Ligne#suivante, %s et {note} &#233;t&eacute;", "Ligne#suivante, %s et {note} &#233;t&eacute;"},
    {"<ul><li>un</li><li>deux</li></ul><br/><br />", "<ul><li>un</li><li>deux</li></ul><br /><br />"},
    {"<P ALIGN=center>x</P>", "<p align=\"center\">x</p>"},
    {"<span class=\"gras\" style=\"color:red; position: relative\">x</span>",
     "<span class=\"gras\" style=\"color:red; position: relative\">x</span>"},
    {"<font face=\"Myrel4AstroFont\">a</font>", "<font face=\"Myrel4AstroFont\">a</font>"},
    {"<a href=\"encyclo/signes.htm#belier\">lien</a> <a href='#haut'>haut</a>",
     "<a href=\"encyclo/signes.htm&#35;belier\">lien</a> <a href=\"&#35;haut\">haut</a>"},
    {"<a href=\"encyclo/../signes.htm\">a</a><a href=\"./a/b/../c.htm?x=1\">b</a>",
     "<a href=\"encyclo/../signes.htm\">a</a><a href=\"./a/b/../c.htm?x=1\">b</a>"},
    {"</ b>gras", "</b>gras"},
    {"2 < 3 et 5 > 4", "2 &lt; 3 et 5 &gt; 4"},
    {"Il a dit \"oui\" > non", "Il a dit &quot;oui&quot; &gt; non"},
    // A reference in a value stays as written; a lone "&" is written as one, once.
    {"<a title=\"Tom & Jerry\">x</a>", "<a title=\"Tom &amp; Jerry\">x</a>"},
    {"<a title=\"Tom &amp; Jerry &eacute;t&#233; &#x41\">x</a>",
     "<a title=\"Tom &amp; Jerry &eacute;t&#233; &#x41\">x</a>"},
};

const Case kTakenOut[] = {
    {"<img src=x onerror=alert(1)>Texte", "Texte"},
    {"<script>alert(1)</script>Texte", "Texte"},
    {"<SCRIPT type=text/javascript>alert(1)</SCRIPT >Texte", "Texte"},
    {"<script>a</scriptx>b</script>Texte", "Texte"},
    {"<a href=\"javascript:alert(1)\">lien</a>", "<a>lien</a>"},
    {"<a href=\" JaVa&#115;cript&#x3a;alert(1)\">lien</a>", "<a>lien</a>"},
    {"<a href=\"java\tscript:alert(1)\">lien</a>", "<a>lien</a>"},
    // Named references are read as the browser reads them.
    {"<a href=\"javascript&colon;alert(1)\">lien</a>", "<a>lien</a>"},
    {"<a href=\"&Tab;//exemple.org/x\">lien</a>", "<a>lien</a>"},
    {"<a href=\"&sol;&sol;exemple.org/x\">lien</a>", "<a>lien</a>"},
    {"<a href=\"data:text/html,<script>alert(1)</script>\">lien</a>", "<a>lien</a>"},
    {"<a href=\"https://exemple.org/\">lien</a>", "<a>lien</a>"},
    {"<a href=\"//exemple.org/x\">lien</a>", "<a>lien</a>"},
    {"<a href=\"file:///etc/passwd\">lien</a>", "<a>lien</a>"},
    {"<b onclick=\"alert(1)\" onmouseover=alert(1)>gras</b>", "<b>gras</b>"},
    {"<b/onclick=alert(1)>gras</b>", "<b>gras</b>"},
    {"<p style=\"background:url(javascript:alert(1))\">x</p>", "<p>x</p>"},
    {"<p style=\"width:expression(alert(1))\">x</p>", "<p>x</p>"},
    {"<span class=\"a\\\" onclick=x\">x</span>", "<span>x</span>"},
    {"<iframe src=\"page.htm\"></iframe>Texte", "Texte"},
    {"<svg onload=alert(1)><circle/></svg>Texte", "Texte"},
    {"<object data=x></object><embed src=x>Texte", "Texte"},
    {"<style>body{display:none}</style>Texte", "Texte"},
    {"<!-- <script>alert(1)</script> -->Texte", "Texte"},
    {"<body onload=alert(1)>Texte", "Texte"},
    {"<meta http-equiv=refresh content=0;url=x>Texte", "Texte"},
    {"<form action=x><input type=submit></form>Texte", "Texte"},
    {"<scr<script>ipt>alert(1)</script>Texte", "ipt&gt;alert(1)Texte"},
    {"<b>gras<script>alert(1)", "<b>gras"},
    {"<img src=x onerror=alert(1)", "&lt;img src=x onerror=alert(1)"},
    {"<a href=\"x\" href=\"javascript:alert(1)\">lien</a>", "<a href=\"x\">lien</a>"},
    // Out of the language folder.
    {"<a href=\"../../../../etc/passwd\">lien</a>", "<a>lien</a>"},
    {"<a href=\"encyclo/../../x.htm\">lien</a>", "<a>lien</a>"},
    {"<a href=\"..\\..\\x.htm\">lien</a>", "<a>lien</a>"},
    {"<a href=\"%2e%2e/x.htm\">lien</a><a href=\".%2E/x\">l</a><a href=\"a/..%2f..%2fx\">l</a>",
     "<a>lien</a><a>l</a><a>l</a>"},
    {"<a href=\"&#46;&#46;/x.htm\">lien</a><a href=\"&period;.&sol;x\">l</a>", "<a>lien</a><a>l</a>"},
    // Styles that load a picture or lay a layer over the page.
    {"<p style=\"background-image:image-set('x.png' 1x)\">x</p>", "<p>x</p>"},
    {"<p style=\"background-image:-webkit-image-set(&quot;x.png&quot; 1x)\">x</p>", "<p>x</p>"},
    {"<div style=\"position:fixed;top:0;left:0;width:100%;height:100%\">x</div>", "<div>x</div>"},
    {"<div style=\"position: ABSOLUTE; inset: 0\">x</div>", "<div>x</div>"},
    {"<div style=\"position:fi&#120;ed\">x</div><div style=\"position:/**/fixed\">y</div>", "<div>x</div><div>y</div>"},
};

// Every "<" of a filtered text opens one of the kept elements, as the filter writes them.
void ExpectOnlyKeptTags(const QString& out, const QString& input) {
  static const QRegularExpression tag(QStringLiteral(
      "\\G<(?:/(?:b|i|u|em|strong|s|sub|sup|small|big|ul|li|blockquote|center|h[1-6]|p|div|span|font|ol|a)>"
      "|(?:b|i|u|em|strong|s|sub|sup|small|big|ul|li|blockquote|center|h[1-6])>|(?:br|hr) />"
      "|(?:p|div)(?: (?:align|class|style)=\"[^\"<>]*\")*>|span(?: (?:class|style)=\"[^\"<>]*\")*>"
      "|font(?: (?:face|color|size)=\"[^\"<>]*\")*>|ol(?: (?:type|start)=\"[^\"<>]*\")*>"
      "|a(?: (?:href|title|name)=\"[^\"<>]*\")*>)"));
  for (qsizetype at = out.indexOf(u'<'); at >= 0; at = out.indexOf(u'<', at + 1))
    ASSERT_TRUE(tag.match(out, at).hasMatch())
        << "at " << at << " of " << out.toStdString() << "\nfrom " << input.toStdString();
  EXPECT_EQ(out.count(u'>'), out.count(u'<')) << out.toStdString();
}

TEST(UserMarkup, KeepsTheTextsMarkupAndTheirWords) {
  for (const Case& c : kKept)
    EXPECT_EQ(FilterUserMarkup(QString::fromUtf8(c.input)).toStdString(), c.filtered) << c.input;
}

TEST(UserMarkup, TakesOutEveryWayToRunScriptMakeAnotherElementOrLeaveTheProgram) {
  for (const Case& c : kTakenOut) {
    const QString out = FilterUserMarkup(QString::fromUtf8(c.input));
    EXPECT_EQ(out.toStdString(), c.filtered) << c.input;
    ExpectOnlyKeptTags(out, QString::fromUtf8(c.input));
  }
}

// A link whose blanks or control characters (typed, or written as references by number or
// by name) hide that it leaves the program: the browser drops them around an address and
// tabs and line ends within it, so the link is read without them. Each is tried before the
// address and inside it; the same link with a letter there stays the program's own.
TEST(UserMarkup, ALinkWithBlanksOrControlCharactersThatLeavesTheProgramIsNeverItsOwn) {
  const char* leaving[] = {"//exemple.org/x", "/\\exemple.org/x", "\\\\exemple.org\\x", "javascript:x",
                           "http://exemple.org/", "../x.htm"};
  std::vector<QString> forms;
  // (A NUL, typed or as a number, is read as U+FFFD: no blank, the address stays a page.)
  for (char16_t c = 1; c <= 0x20; ++c) {
    forms.push_back(QString(QChar(c)));
    forms.push_back(QStringLiteral("&#%1;").arg(int(c)));
    forms.push_back(QStringLiteral("&#x%1;").arg(int(c), 0, 16));
    forms.push_back(QStringLiteral("&#%1").arg(int(c), 2, 10, QLatin1Char('0')));
    forms.push_back(QStringLiteral("&#X%1;").arg(int(c), 4, 16, QLatin1Char('0')));
  }
  forms.push_back(QStringLiteral("&Tab;"));
  forms.push_back(QStringLiteral("&NewLine;"));
  int tried = 0;
  for (const char* link : leaving) {
    const QString target = QString::fromLatin1(link);
    for (const QString& blank : forms)
      for (const qsizetype at : {qsizetype(0), qsizetype(1), qsizetype(2), target.size() - 1}) {
        const QString href = target.left(at) + blank + target.mid(at);
        const QString text = QStringLiteral("<a href=\"") + href + QStringLiteral("\">lien</a>");
        EXPECT_EQ(FilterUserMarkup(text), QStringLiteral("<a>lien</a>")) << href.toStdString();
        ++tried;
      }
  }
  EXPECT_GT(tried, 3000);
  // With a letter in the blank's place the address is a page of the folder: kept.
  for (const char* link : {"a//exemple.org/x", "a/\\exemple.org/x", "javascripta/x", "a/../x.htm"})
    EXPECT_NE(FilterUserMarkup(QStringLiteral("<a href=\"%1\">lien</a>").arg(QLatin1String(link))),
              QStringLiteral("<a>lien</a>"))
        << link;
}

// As a page takes it, before the pages' own rewriting (author's notes in braces removed, "#"
// a line break, "|" deleted): no rewriting can join the text to an element.
TEST(UserMarkup, APageTakesTextsThatItsRewritingCannotTurnIntoMarkup) {
  const Case cases[] = {
      {"<a href=\"{\">}\" onmouseover=\"alert(1)\" x=\"</a>",
       "<a href=\"&#123;\">}&quot; onmouseover=&quot;alert(1)&quot; x=&quot;</a>"},
      {"<a href=\"#haut\">haut</a>", "<a href=\"&#35;haut\">haut</a>"},
      {"<p class=\"x\">a > b \"c\"</p>", "<p class=\"x\">a &gt; b &quot;c&quot;</p>"},
      {"<span style=\"color:#f00\">x</span>", "<span style=\"color:&#35;f00\">x</span>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FilterUserMarkup(QString::fromUtf8(c.input)).toStdString(), c.filtered) << c.input;
  // The notes removed afterwards as the pages remove them: no element gains an attribute.
  QString page = FilterUserMarkup(QString::fromUtf8(cases[0].input));
  page.remove(QRegularExpression(QStringLiteral("\\{[^}]*\\}")));
  EXPECT_FALSE(page.contains(QStringLiteral("onmouseover=\""))) << page.toStdString();
}

// Filtering what the filter gave changes nothing, over every text above, the names a user's
// machine will hold, and random markup; and what it gives holds only the kept elements.
TEST(UserMarkup, FilteringTwiceIsFilteringOnce) {
  std::vector<QString> texts;
  for (const Case& c : kKept) texts.push_back(QString::fromUtf8(c.input));
  for (const Case& c : kTakenOut) texts.push_back(QString::fromUtf8(c.input));
  for (const QString& name : HostileNames()) texts.push_back(name);
  TRandomMarkup random(0x106u);
  for (int i = 0; i < 20000; ++i) texts.push_back(random.Text());
  for (const QString& text : texts) {
    const QString once = FilterUserMarkup(text);
    const QString twice = FilterUserMarkup(once);
    ASSERT_EQ(twice.toStdString(), once.toStdString()) << "from " << text.toStdString();
    ExpectOnlyKeptTags(once, text);
  }
}

// A text of unclosed tags or unclosed quotes is read in one pass: every "<" that opens no
// element is text, every word stays (the time it takes is measured in bench/markup_bench).
TEST(UserMarkup, UnclosedTagsAndQuotesStayText) {
  const QString tags = QStringLiteral("<a ").repeated(4000);
  EXPECT_EQ(FilterUserMarkup(tags), QStringLiteral("&lt;a ").repeated(4000));
  const QString quotes = QStringLiteral("<a title=\"x ").repeated(3) + QStringLiteral("fin");
  // Each tag's quote closes on the next tag's, and the last one runs off the text: none is
  // an element.
  EXPECT_EQ(FilterUserMarkup(quotes),
            QStringLiteral("&lt;a title=&quot;x &lt;a title=&quot;x &lt;a title=&quot;x fin"));
  EXPECT_EQ(FilterUserMarkup(QStringLiteral("<a title=\"x <i>\">lien</a> <a ")),
            QStringLiteral("<a title=\"x &lt;i&gt;\">lien</a> &lt;a "));
  // A quote left open after the text's last quote: the tag runs off there, and no reading
  // goes back before it.
  EXPECT_EQ(FilterUserMarkup(QStringLiteral("a><a title=\"x")), QStringLiteral("a&gt;&lt;a title=&quot;x"));
}

}  // namespace
