// The natal portrait as the browser shows it: it loads, and its glyphs and
// pictures take room on the page (the glyph font stack and the drawn pictures exist).
#include "analysis/Analyse.h"
#include "chart/AstroEvent.h"
#include "foundation/AppSettings.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "platform/gui/BrowserPage.h"
#include "texts/HtmlFragments.h"
#include "texts/InterpDispatcher.h"
#include "texts/PageFrame.h"
#include "texts/TextServices.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"
#include "../texts/readings_fixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The send page and the numbered pages are shared with the other test programs: the
// readings' fixture keeps them to this test.
using PortraitPageTest = TReadingServicesTest;

TEST_F(PortraitPageTest, LoadsWithGlyphsAndPictures) {
  for (int edition : {LangFrench, LangEnglish}) {
    SetLanguage(edition);
    NewFileToSendName();
    auto chart = std::make_unique<TAstroEvent>();
    chart->Chart.Names[D_nom] = QStringLiteral("Ève Martin");
    ComputeParisChart2000(*chart);
    QString title, page;
    ASSERT_TRUE(BuildChartInterpretation(*chart, title, QString(), 100, page));
    // The window shows the body in its own frame; here it is completed as a mailed page is.
    ASSERT_TRUE(CompletePageHead(PathToFileUrl(page), title));

    TBrowserPage browser;
    QSignalSpy loaded(&browser, &QWebEnginePage::loadFinished);
    browser.LoadFile(page);
    ASSERT_TRUE(loaded.wait(30000));
    ASSERT_TRUE(loaded.first().first().toBool());
    const auto pictures = browser.RunScriptAndWait(
        "(function(){var s=document.querySelectorAll('img');var n=0;"
        "for(var i=0;i<s.length;i++)if(s[i].complete&&s[i].naturalWidth>0)n++;return n+'/'+s.length;})()",
        30000);
    ASSERT_TRUE(pictures.has_value());
    const QStringList counts = pictures->toString().split(u'/');
    ASSERT_EQ(counts.size(), 2);
    EXPECT_GT(counts[1].toInt(), 0);
    EXPECT_EQ(counts[0], counts[1]) << "pictures without width";
    const auto text = browser.RunScriptAndWait("document.body.innerText", 30000);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->toString().contains(QStringLiteral("Ève"))) << "the name, decoded";
  }
}

// A page of every glyph fragment: each one takes room, so the glyph font stack
// holds the symbol and the page's style sheet does not hide it.
TEST_F(PortraitPageTest, GlyphsTakeRoom) {
  SetLanguage(LangFrench);
  FillPointGlyphCaches();
  QString body;
  int count = 0;
  auto add = [&](const QString& fragment) {
    body += QStringLiteral("<div class=\"probe\" style=\"display: inline-block\">") + fragment +
            QStringLiteral("</div> ");
    ++count;
  };
  for (int p = 0; p < 30; ++p)
    if (p != 30) add(CachedPointGlyphHtml(p));
  for (int s = 1; s <= 12; ++s) add(SignGlyphHtml(s));
  for (int k : {0, 1, 2, 3, 5, 7, 9, 11, 13, 33, 44}) add(AspectGlyphHtml(k));
  for (int phase = 0; phase <= 8; ++phase) add(MoonPhaseGlyphHtml(phase));
  add(RetrogradeMarkHtml());
  const QString path = LangResPath(QStringLiteral("__TempFile__glyph_probe.htm"));
  ASSERT_TRUE(WriteTextFile(path, HtmlPageHeader(QStringLiteral("Glyphes"), QString(), true, QString()) + body +
                                      QStringLiteral("</body></html>")));
  TBrowserPage browser;
  QSignalSpy loaded(&browser, &QWebEnginePage::loadFinished);
  browser.LoadFile(path);
  ASSERT_TRUE(loaded.wait(30000));
  const auto widths = browser.RunScriptAndWait(
      "(function(){var s=document.querySelectorAll('.probe');var w=[];"
      "for(var i=0;i<s.length;i++)w.push(Math.round(s[i].getBoundingClientRect().width));return w.join(',');})()",
      30000);
  ASSERT_TRUE(widths.has_value());
  const QStringList list = widths->toString().split(u',');
  ASSERT_EQ(list.size(), count);
  for (int i = 0; i < list.size(); ++i) EXPECT_GE(list[i].toInt(), 5) << "fragment " << i;
  QFile::remove(path);
}

}  // namespace
