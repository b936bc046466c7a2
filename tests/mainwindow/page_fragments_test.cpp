// What the chart page is made of, without a window: the keys that name a wheel's
// files, page-relative addresses, the hot-spot maps, the tab row and the words of
// the templates.
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartPanelMaps.h"
#include "mainwindow/PageCommandText.h"
#include "mainwindow/PageTexts.h"
#include "mainwindow/TabBar.h"
#include "mainwindow/ThemesList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class SettingsGuard {
public:
  SettingsGuard() : saved_(std::make_unique<TVariables>(Vars)) {}
  ~SettingsGuard() { Vars = *saved_; }

private:
  std::unique_ptr<TVariables> saved_;
};

void FillChart(TAstroEvent& e) {
  e.Chart.Names[D_nom] = QStringLiteral("J. d'Arc/Lorraine: \"la Pucelle\"");
  e.Chart.Date.TrueJulDay = JulDayOfDateTime(6, 1, 1412, 12, 30, 0);
  e.Chart.Date.Place.CityName = QStringLiteral("Domrémy");
  e.Chart.Date.Place.CountryNumber = 33;
  e.Chart.Kind = 107;
  e.Second = e.Chart;
}

TEST(ChartFileKeys, SettingsThatShapeThePageChangeTheLongKeyOnly) {
  SettingsGuard guard;
  TAstroEvent e;
  FillChart(e);
  const QString long0 = ChartStateFileKey(0, 0, e, 31, -1);
  const QString short0 = ChartShortFileKey(0, 0, e);
  ASSERT_FALSE(long0.isEmpty());
  // No "." anywhere; the name without path characters and quotes.
  for (const QString& key : {long0, short0}) {
    EXPECT_FALSE(key.contains(u'.')) << key.toStdString();
    EXPECT_FALSE(key.contains(u'/')) << key.toStdString();
    EXPECT_FALSE(key.contains(u'"')) << key.toStdString();
    EXPECT_FALSE(key.contains(u'\'')) << key.toStdString();
  }
  // The name without path characters and quotes, folded to lower-case ASCII.
  EXPECT_TRUE(long0.contains(QStringLiteral("_j darclorraine la pucelle_"))) << long0.toStdString();
  EXPECT_EQ(ChartStateFileKey(0, 0, e, 31, -2), long0);
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"house system", [] { Vars.UsedDomification += 1; }},
      {"sidereal switch", [] { Vars.Opts[0] = !Vars.Opts[0]; }},
      {"design", [] { ++DesignVersion(); }},
      {"chart-page type", [] { Vars.ChartType = uint8_t(Vars.ChartType + 1); }},
      {"image size", [&e] { e.Work.ImageSize += 10; }},
  };
  for (const auto& [what, change] : changes) {
    const QString before = ChartStateFileKey(0, 0, e, 31, -1);
    change();
    EXPECT_NE(ChartStateFileKey(0, 0, e, 31, -1), before) << what;
    EXPECT_EQ(ChartShortFileKey(0, 0, e), short0) << what;
  }
  EXPECT_NE(ChartStateFileKey(0, 0, e, 31, 3), ChartStateFileKey(0, 0, e, 31, -1));
  // A wheel without its chart record has no key.
  EXPECT_TRUE(ChartStateFileKey(0, 2, e, 31, -1).isEmpty());
  EXPECT_FALSE(ChartStateFileKey(0, 1, e, 31, -1).isEmpty());
}

TEST(PageAddresses, RelativeToTheLanguageFolder) {
  const QString file = LanguageFolder() + QStringLiteral("__tempfile__chart_a b.png");
  EXPECT_EQ(PageRelativeUrl(file), QStringLiteral("__tempfile__chart_a%20b.png"));
  EXPECT_EQ(PageCommandText(QStringLiteral("file:///x/FR/closewindow_3")), QStringLiteral("closewindow_3"));
  EXPECT_EQ(PageCommandText(QStringLiteral("file:///x/FR/openfname%3Afile%3A%2F%2F%2Fx%2Fa.html")),
            QStringLiteral("openfname:file:///x/a.html"));
  EXPECT_TRUE(PageCommandText(QStringLiteral("about:blank")).isEmpty());
}

// Every map parses as JSON, whatever the hint holds.
TEST(HotSpotMaps, ParseAsJsonWithQuotesInHints) {
  QString entries;
  entries += MapEntry(QStringLiteral("Soleil"), 0, QStringLiteral(" "),
                      QStringLiteral("<b>Soleil</b> 15° \"Bélier\" \\ l'été\t"), QRect(10, 20, 30, 40));
  entries += MapEntry(QStringLiteral("x');close();//"), 1, QStringLiteral("callInterp_vaskor=3"), QStringLiteral("Mars"),
                      QRect(1, 2, 3, 4));
  for (const QString& text : {MapJson(entries), MapJson(QString())}) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    ASSERT_TRUE(doc.object().value("position").isArray());
  }
  const QJsonArray spots = QJsonDocument::fromJson(MapJson(entries).toUtf8()).object().value("position").toArray();
  ASSERT_EQ(spots.size(), 2);
  const QJsonObject sun = spots.at(0).toObject();
  EXPECT_EQ(sun.value("id").toString(), QStringLiteral("soleil_0"));
  EXPECT_EQ(sun.value("hint").toString(), QStringLiteral("<b>Soleil</b> 15° \"Bélier\" \\ l'été\t"));
  EXPECT_EQ(sun.value("left").toInt(), 10);
  EXPECT_EQ(sun.value("width").toInt(), 30);
  EXPECT_EQ(sun.value("height").toInt(), 40);
  // An id is fit for the page: no quote or bracket survives.
  EXPECT_EQ(spots.at(1).toObject().value("id").toString(), QStringLiteral("xclose_1"));
}

TEST(TabRow, NamesAreTextAndOneButtonIsActive) {
  const QString evil = QStringLiteral("x');close();//");
  const QString item = TabBarItemHtml(2, true, evil, evil + QStringLiteral(", 01/01/2000"),
                                      QStringLiteral("openfname:file:///a.html"), QStringLiteral("closewindow_2"));
  // The name shows as text: no quote of the name closes the script string or the attribute.
  EXPECT_FALSE(item.contains(QStringLiteral("x');close()")));
  EXPECT_TRUE(item.contains(QStringLiteral("x&#39;);close();//")));
  EXPECT_TRUE(item.contains(QStringLiteral("class=\"tabactive\"")));
  EXPECT_TRUE(item.contains(QStringLiteral("closewindow_2")));
  // The commands are data of the row's script, not handlers: a page that runs no inline
  // handler (a reading document) still switches and closes by the row.
  EXPECT_TRUE(item.contains(QStringLiteral("data-command=\"openfname:file:///a.html\"")));
  EXPECT_TRUE(item.contains(QStringLiteral("data-command=\"closewindow_2\"")));
  EXPECT_FALSE(item.contains(QStringLiteral("onclick"), Qt::CaseInsensitive));
  EXPECT_FALSE(item.contains(QStringLiteral("onmouseover"), Qt::CaseInsensitive));
  EXPECT_FALSE(TabBarItemHtml(3, false, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("o"), QStringLiteral("c"))
                   .contains(QStringLiteral("tabactive")));
}

TEST(TemplateWords, KeysBecomeTextInBothForms) {
  QString page = QStringLiteral("<p>{{t:closeWinH}}</p><script>var t = {{j:closeWinH}};</script><html lang=\"{{lang}}\">");
  FillTextKeys(page);
  const QString text = GetResText(QStringLiteral("closeWinH"));
  ASSERT_FALSE(text.isEmpty());
  EXPECT_TRUE(page.contains(QStringLiteral("<p>") + text + QStringLiteral("</p>")));
  EXPECT_TRUE(page.contains(QStringLiteral("var t = \"") + text + QStringLiteral("\";")));
  EXPECT_FALSE(page.contains(QStringLiteral("{{")));
}

}  // namespace
