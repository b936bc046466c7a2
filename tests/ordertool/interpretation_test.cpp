// The interpretation page of an order from the example's templates: the segments of the
// points' signs in their order, the Ascendant between the Moon and Mercury only when asked,
// the page's placeholders filled in any case, and more segments than a fixed table held.
#include "ordertool/Interpretation.h"
#include "ordertool_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace ordertool_test;

namespace {

QString PageOf(const TToolFolder& folder, bool withAsc, TCommande order = {}) {
  TArtworkChart chart;
  // Sun 10° Aries, Moon Taurus, Mercury Gemini ... Saturn Libra, Ascendant Pisces.
  for (int p = 0; p <= 6; ++p) chart.longitudes[p] = 10 + 30 * p;
  chart.longitudes[kArtAsc] = 359.9999;
  chart.name = "Jean & Marie";
  order.OrderNo = order.OrderNo.isEmpty() ? "A12" : order.OrderNo;
  order.FirstName = "Jean";
  order.BirthCity = "Paris";
  const TInterpretationPage page = WriteInterpretationPage(ReadOrderToolSettings(folder.Tool()), order, chart, withAsc,
                                                           "mercredi 15/05/1985", "France", folder.Output());
  EXPECT_TRUE(page.ok) << page.error.toStdString();
  EXPECT_EQ(page.htmlPath, folder.Output() + "a12_jean.html");
  EXPECT_EQ(page.pdfPath, folder.Output() + "a12_jean.pdf");
  QFile f(page.htmlPath);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return QString::fromUtf8(f.readAll());
}

}  // namespace

TEST(Interpretation, SegmentsFollowTheSignsAndTheAscendantComesOnlyWhenAsked) {
  TToolFolder folder;
  const QString with = PageOf(folder, true);
  const QStringList titles = {"Le Soleil en Bélier", "La Lune en Taureau", "L'Ascendant en Poissons",
                              "Mercure en Gémeaux",  "Vénus en Cancer",    "Mars en Lion",
                              "Jupiter en Vierge",   "Saturne en Balance"};
  qsizetype at = 0;
  for (const QString& t : titles) {
    const qsizetype next = with.indexOf("<h2>" + t + "</h2>", at);
    EXPECT_GT(next, at) << t.toStdString();
    at = std::max(at, next);
  }
  EXPECT_EQ(with.count("<h2>"), 8);
  EXPECT_TRUE(with.contains("url(images/s12.png)") && with.contains("background-position-y: -79px"));
  EXPECT_TRUE(with.contains("url(images/s01.png)") && with.contains("background-position-y: 0px"));
  EXPECT_FALSE(with.contains("getElementById(\"ascendant\")"));
  EXPECT_TRUE(with.contains("<title>Commande A12</title>") && with.contains("Commande A12</p>"));
  EXPECT_TRUE(with.contains("Jean &amp; Marie") && with.contains("Paris, France"));
  EXPECT_TRUE(with.contains("<h1>Devedizuvur n'est pas un hasard</h1>"));

  const QString without = PageOf(folder, false);
  EXPECT_EQ(without.count("<h2>"), 7);
  EXPECT_FALSE(without.contains("L'Ascendant en"));
  EXPECT_TRUE(without.contains("<script>document.getElementById(\"ascendant\").style.display = \"none\";</script>"));
}

TEST(Interpretation, PlaceholdersInAnyCaseAndSegmentsBeyondAHundredAreRead) {
  TToolFolder folder;
  QFile base(folder.Tool() + "interp_base.html");
  ASSERT_TRUE(base.open(QIODevice::WriteOnly));
  base.write("<html><body><p>Ref <?> et <?>.</p>\n");
  base.close();
  // 150 segments: the Saturn in Libra segment (6 x 12 + 7 - 1 = 78) and one past a hundred.
  QString text = "en-tête";
  for (int k = 0; k < 150; ++k) text += QChar(0x00A6) + QStringLiteral("<h2>segment %1</h2>").arg(k);
  QFile segments(folder.Tool() + "devedizuvur.html");
  ASSERT_TRUE(segments.open(QIODevice::WriteOnly));
  segments.write(text.toUtf8());
  segments.close();
  const QString page = PageOf(folder, false);
  EXPECT_TRUE(page.contains("Ref A12 et A12.")) << page.toStdString();
  EXPECT_TRUE(page.contains("segment 78"));
  EXPECT_EQ(InterpretationSegments(text).size(), 150);
  // Without its base the document is not made.
  QFile::remove(folder.Tool() + "interp_base.html");
  TCommande order;
  order.OrderNo = "B1";
  const TInterpretationPage none = WriteInterpretationPage(ReadOrderToolSettings(folder.Tool()), order, {}, true, "",
                                                           "", folder.Output());
  EXPECT_FALSE(none.ok);
  EXPECT_TRUE(none.error.contains("interp_base.html"));
}
