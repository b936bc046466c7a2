// The best-place window's text pages: the rows of its results table, the ".locate" files
// that keep a list (ours, an older saved page, hostile and damaged ones), and the links of
// a row.
#include "analysis/FindCitiesPage.h"

#include <QRegularExpression>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

std::vector<TAList> ThreePlaces() {
  return {{812, QStringLiteral("France"), QStringLiteral("Saint-Étienne"), 33, 2980291},
          {640, QStringLiteral("France"), QStringLiteral("Aix <& \"Provence\">"), 33, 3038354},
          {-15, QStringLiteral("France"), QString::fromUtf8("Pont\u00B8 Nord"), 33, 42}};
}

int Count(const QString& text, const QString& what) { return int(text.count(what)); }

}  // namespace

TEST(FindCitiesRows, RowsLinksStripesAndTheirEdgeCases) {
  const QString rows = FindCitiesRowsHtml(ThreePlaces(), false, "none", "chart", "map");
  EXPECT_EQ(Count(rows, "<tr>"), 3);
  EXPECT_TRUE(rows.contains(R"(href = "rs_33,2980291")"));
  EXPECT_TRUE(rows.contains(R"(href = "world_33,3038354")"));
  // Names escaped; the list's stand-in for a comma shown as a comma.
  EXPECT_TRUE(rows.contains("Aix &lt;&amp; &quot;Provence&quot;&gt;"));
  EXPECT_FALSE(rows.contains("<&"));
  EXPECT_TRUE(rows.contains("Pont, Nord"));
  // Odd rows striped, row 0 not; rank and score in their cells.
  const QStringList each = rows.split("</tr>", Qt::SkipEmptyParts);
  EXPECT_FALSE(each[0].contains("#e1eeff"));
  EXPECT_TRUE(each[1].contains("#e1eeff"));
  EXPECT_FALSE(each[2].contains("#e1eeff"));
  EXPECT_TRUE(each[2].contains(">3</td>"));
  EXPECT_TRUE(each[2].contains("&nbsp;-15&nbsp;"));

  // For mail: no links, two empty cells instead.
  const QString mail = FindCitiesRowsHtml(ThreePlaces(), true, "none", "chart", "map");
  EXPECT_FALSE(mail.contains("href"));
  EXPECT_EQ(Count(mail, "<td> </td>"), 6);

  // No entry: the one row that says so; an empty entry: a row without cells.
  const QString none = FindCitiesRowsHtml({}, false, "Rien <encore>", "chart", "map");
  EXPECT_EQ(Count(none, "<tr>"), 1);
  EXPECT_TRUE(none.contains("Rien &lt;encore&gt;"));
  EXPECT_EQ(FindCitiesRowsHtml({TAList{}}, false, "none", "chart", "map"), "<tr>\r\n</tr>\r\n");

  const QString page = FindCitiesPageHtml("<INFOS><table><!--TableValues--></table>", "<p>A</p>", rows);
  EXPECT_TRUE(page.startsWith("<p>A</p><table><tr>"));
}

TEST(LocateFiles, SavedListReadsBackRowForRow) {
  const std::vector<TAList> places = ThreePlaces();
  const auto back = ReadLocateFile(LocateFileBytes(places, "Anne"));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), places.size());
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ((*back)[i].Score, places[i].Score);
    EXPECT_EQ((*back)[i].Country, places[i].Country);
    EXPECT_EQ((*back)[i].City, places[i].City);
    EXPECT_EQ((*back)[i].CountryNumber, places[i].CountryNumber);
    EXPECT_EQ((*back)[i].CityIndex, places[i].CityIndex);
  }
  // Places whose names hold the markers of a text substitution keep them, and every value its cell.
  const std::vector<TAList> marked = {{5, QStringLiteral("Pays %1 %2"), QStringLiteral("Ville %3%4%5 %L1"), 7, 8},
                                      {6, QStringLiteral("%5"), QStringLiteral("%1"), 9, 10}};
  const auto markedBack = ReadLocateFile(LocateFileBytes(marked, "%1 %2"));
  ASSERT_TRUE(markedBack);
  ASSERT_EQ(markedBack->size(), marked.size());
  for (size_t i = 0; i < marked.size(); ++i) {
    EXPECT_EQ((*markedBack)[i].Score, marked[i].Score);
    EXPECT_EQ((*markedBack)[i].Country, marked[i].Country);
    EXPECT_EQ((*markedBack)[i].City, marked[i].City);
    EXPECT_EQ((*markedBack)[i].CountryNumber, marked[i].CountryNumber);
    EXPECT_EQ((*markedBack)[i].CityIndex, marked[i].CityIndex);
  }
  // An empty list is a list.
  const auto empty = ReadLocateFile(LocateFileBytes({}, "x"));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

// A page saved by an older version (the results page itself, in Windows-1252), with a
// script, an event handler and a link of its own: only the places are read.
TEST(LocateFiles, OlderPageReadsItsPlacesOnlyAndHostileTextStaysText) {
  const QString older = QString::fromUtf8(
      "<html><head><script>alert('head')</script></head><body><p>Anne</p>"
      "<table><tr><th>x</th></tr>\r\n<tr>\r\n"
      "     <td><a href = \"rs_33,2988507\"><img src=\"images/carte3.gif\"/></a></td>\r\n"
      "     <td><a href = \"world_33,2988507\"><img src=\"css/img/earth-2.png\"/></a></td>\r\n"
      "     <td  style=\"white-space: nowrap;\">&nbsp;77&nbsp;</td>\r\n"
      "     <td >France</td>\r\n     <td >Besançon<script>document.location='http://x'</script></td>\r\n"
      "</tr>\r\n<tr>\r\n"
      "     <td><a href = \"rs_33,999999999\"><img/></a></td>\r\n     <td><a href=\"javascript:alert(1)\">m</a></td>\r\n"
      "     <td>&nbsp;70&nbsp;</td>\r\n     <td onmouseover=\"alert(2)\">France</td>\r\n     <td>&lt;b&gt;Nulle part</td>\r\n"
      "</tr></table></body></html>");
  QStringEncoder ansi("windows-1252");
  const QByteArray bytes = ansi(older);
  const auto rows = ReadLocateFile(bytes);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].Score, 77);
  EXPECT_EQ((*rows)[0].City, QString::fromUtf8("Besançon"));
  EXPECT_EQ((*rows)[0].CityIndex, 2988507);
  EXPECT_EQ((*rows)[1].CityIndex, 999999999);
  EXPECT_EQ((*rows)[1].City, "<b>Nulle part");
  // Shown again, the texts are escaped: nothing of the file becomes markup.
  const QString shown = FindCitiesRowsHtml(*rows, false, "none", "chart", "map");
  EXPECT_FALSE(shown.contains("<script", Qt::CaseInsensitive));
  EXPECT_FALSE(shown.contains("javascript:"));
  EXPECT_FALSE(shown.contains("onmouseover"));
  EXPECT_TRUE(shown.contains("&lt;b&gt;Nulle part"));
}

TEST(LocateFiles, DamagedFilesAreRefusedWithAReason) {
  const QByteArray whole = LocateFileBytes(ThreePlaces(), "Anne");
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"cut inside the table", whole.left(whole.indexOf("</table>") - 10)},
      {"cut before any row", whole.left(40)},
      {"no list at all", QByteArray("just some text")},
      {"a score that is no number", QByteArray(whole).replace("<td>812</td>", "<td>eight</td>")},
      {"empty", QByteArray()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString why;
    EXPECT_FALSE(ReadLocateFile(c.bytes, &why));
    EXPECT_FALSE(why.isEmpty());
  }
}

TEST(LocateFiles, LinksGiveTwoIntegersOrNothing) {
  const struct {
    const char* url;
    const char* prefix;
    bool ok;
    int country, city;
  } cases[] = {
      {"file:///x/Ressources/FR/rs_33,2988507", "rs_", true, 33, 2988507},
      {"world_7,12", "world_", true, 7, 12},
      {"file:///a/rs_dir/world_1,2", "rs_", false, 0, 0},  // only the last part counts
      {"rs_33", "rs_", false, 0, 0},
      {"rs_33,12,4", "rs_", false, 0, 0},
      {"rs_a,b", "rs_", false, 0, 0},
      {"rs_,", "rs_", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const auto link = ParseCityLink(c.url, c.prefix);
    ASSERT_EQ(link.has_value(), c.ok);
    if (!link) continue;
    EXPECT_EQ(link->CountryNumber, c.country);
    EXPECT_EQ(link->CityIndex, c.city);
  }
}

// The frame page of the best-place tab: one file name that the file system takes, of its
// chart alone. Names over 221 characters once gave no tab, and "Zoé" and "zoe" one page.
TEST(BestPlaceFramePage, EachChartNameGivesAFileNameOfItsOwn) {
  const QString longName = QString(300, QChar(u'é')) + "A";
  const QString otherLong = QString(300, QChar(u'é')) + "B";
  const QStringList names = {"Zoé", "zoe", "ZOE", "a/b\\c", "%1 %2", "Lot &# 5 <x>?", longName, otherLong, ""};
  QStringList files;
  for (const QString& name : names) {
    const QString file = BestPlaceFramePageName(name, 2024);
    SCOPED_TRACE(name.left(20).toStdString());
    EXPECT_TRUE(file.startsWith("__TempFile__"));
    EXPECT_TRUE(file.endsWith("_localization.htm"));
    EXPECT_LE(file.toUtf8().size(), 255);
    EXPECT_FALSE(file.contains(u'/'));
    EXPECT_FALSE(file.contains(u'\\'));
    EXPECT_FALSE(files.contains(file)) << file.toStdString();
    files << file;
  }
  EXPECT_TRUE(files[4].contains("%1 %2_2024")) << "the name is taken as it is, with no substitution";
  EXPECT_NE(BestPlaceFramePageName("Zoé", 2024), BestPlaceFramePageName("Zoé", 2025));
}
