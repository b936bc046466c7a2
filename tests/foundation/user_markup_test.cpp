// The markup filter of the user's texts: the markup a text may carry is kept, every way of
// running script or making another element is taken out, the text itself stays.
#include "foundation/UserMarkup.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct Case {
  const char* input;
  const char* stored;  // the text as kept
};

TEST(UserMarkup, KeepsTheTextsMarkupAndTheirWords) {
  const Case cases[] = {
      {"<p>Le <b>Soleil</b> en <i>Bélier</i>.</p>", "<p>Le <b>Soleil</b> en <i>Bélier</i>.</p>"},
      {"Ligne#suivante, %s et {note} &#233;t&eacute;", "Ligne#suivante, %s et {note} &#233;t&eacute;"},
      {"<ul><li>un</li><li>deux</li></ul><br/><br />", "<ul><li>un</li><li>deux</li></ul><br /><br />"},
      {"<P ALIGN=center>x</P>", "<p align=\"center\">x</p>"},
      {"<span class=\"gras\" style=\"color:red\">x</span>", "<span class=\"gras\" style=\"color:red\">x</span>"},
      {"<font face=\"Myrel4AstroFont\">a</font>", "<font face=\"Myrel4AstroFont\">a</font>"},
      {"<a href=\"encyclo/signes.htm#belier\">lien</a> <a href='#haut'>haut</a>",
       "<a href=\"encyclo/signes.htm#belier\">lien</a> <a href=\"#haut\">haut</a>"},
      {"</ b>gras", "</b>gras"},
      {"2 < 3 et 5 > 4", "2 &lt; 3 et 5 > 4"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FilterUserMarkup(QString::fromUtf8(c.input)).toStdString(), c.stored) << c.input;
}

TEST(UserMarkup, TakesOutEveryWayToRunScriptOrMakeAnotherElement) {
  const Case cases[] = {
      {"<img src=x onerror=alert(1)>Texte", "Texte"},
      {"<script>alert(1)</script>Texte", "Texte"},
      {"<SCRIPT type=text/javascript>alert(1)</SCRIPT >Texte", "Texte"},
      {"<script>a</scriptx>b</script>Texte", "Texte"},
      {"<a href=\"javascript:alert(1)\">lien</a>", "<a>lien</a>"},
      {"<a href=\" JaVa&#115;cript&#x3a;alert(1)\">lien</a>", "<a>lien</a>"},
      {"<a href=\"java\tscript:alert(1)\">lien</a>", "<a>lien</a>"},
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
      {"<scr<script>ipt>alert(1)</script>Texte", "ipt>alert(1)Texte"},
      {"<b>gras<script>alert(1)", "<b>gras"},
      {"<img src=x onerror=alert(1)", "&lt;img src=x onerror=alert(1)"},
      {"<a href=\"x\" href=\"javascript:alert(1)\">lien</a>", "<a href=\"x\">lien</a>"},
  };
  for (const Case& c : cases) {
    const QString out = FilterUserMarkup(QString::fromUtf8(c.input));
    // Whatever is kept, no element of the result can run a script.
    EXPECT_FALSE(out.contains("<script", Qt::CaseInsensitive)) << c.input;
    EXPECT_FALSE(out.contains("<img", Qt::CaseInsensitive)) << c.input;
    EXPECT_FALSE(out.contains("javascript:", Qt::CaseInsensitive) && out.contains("href", Qt::CaseInsensitive)) << c.input;
    EXPECT_FALSE(out.contains(" on", Qt::CaseInsensitive) && out.contains("=\"alert", Qt::CaseInsensitive)) << c.input;
    EXPECT_EQ(out.toStdString(), c.stored) << c.input;
  }
  // Filtering twice changes nothing more.
  for (const Case& c : cases) {
    const QString once = FilterUserMarkup(QString::fromUtf8(c.input));
    EXPECT_EQ(FilterUserMarkup(once), once) << c.input;
  }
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
    EXPECT_EQ(FilterUserMarkup(QString::fromUtf8(c.input), TUserMarkupUse::Page).toStdString(), c.stored) << c.input;
  // The notes removed afterwards as the pages remove them: no element gains an attribute.
  QString page = FilterUserMarkup(QString::fromUtf8(cases[0].input), TUserMarkupUse::Page);
  page.remove(QRegularExpression(QStringLiteral("\\{[^}]*\\}")));
  EXPECT_FALSE(page.contains(QStringLiteral("onmouseover=\""))) << page.toStdString();
}

}  // namespace
