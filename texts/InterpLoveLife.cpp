#include "texts/InterpLoveLife.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/ChartStrengths.h"
#include "chart/DivisionalSwitch.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "texts/ConstructInfos.h"
#include "texts/PageFrame.h"

#include <QFileInfo>
#include <swephexp.h>

namespace {

QString LoveLifePictureName(const QString& chartPicture) {
  return chartPicture.isEmpty() ? QString() : QFileInfo(FileUrlToPath(chartPicture)).fileName();
}

QString LoveLifeHtmPath() {
  QString path = NewInterpTempFileName();
  path.replace(path.size() - 4, 4, QStringLiteral(".htm"));
  return path;
}

const QString kErotique = QStringLiteral("Filename:erotique");

}  // namespace

bool SaturnInFifthPlacidusHouse(TAstroEvent& chart) {
  double cusps[13], ascmc[10];
  const tcity& place = chart.Chart.Date.Place;
  // The place's longitude as the chart itself computes with (east positive).
  if (swe_houses(chart.Chart.Date.Jjulien(), place.Latitude, place.Longitude, 'P', cusps, ascmc) < 0) return false;
  return LongitudeInArc(chart.GetLongitude(6), cusps[5], cusps[6]);
}

// ---- Retrograde planets ----

TinterpRetrogrades::TinterpRetrogrades(TAstroEvent& chart, const QString& chartPicture) : TInterpBase(chart) {
  ChartImageName = LoveLifePictureName(chartPicture);
  Title = NamedResText(QStringLiteral("k23"));
  FrenchElision(EscapedFirstName(), Title);
  Title = AccentsToHtml(Title);
  OutputPath = LoveLifeHtmPath();
  OpenOutput();
  // The page is shown as it stands in a browser tab: it carries its own head, so
  // that the browser reads it as UTF-8.
  WriteLine(HtmlPageHeader(Title, QString(), true, QString()) + QStringLiteral("\r\n"));
  Build();
  WriteLine(QStringLiteral("\r\n</body>\r\n</html>\r\n"));
  CloseOutput();
}

void TinterpRetrogrades::Build() {
  struct TEnd {
    ~TEnd() { InterpretationPageFlag() = false; }
  } end;
  TAstroEvent& chart = *Chart;
  WriteLine(HtmlH2(Title));
  WriteChartIdentity();
  if (!ChartImageName.isEmpty()) WriteLine(ChartImageHtml());
  if (RetrogradeCount(chart) != 0) {
    for (int p = 2; p <= 9; ++p) {
      if (!IsPointActive(p) || chart.Chart.Points[p].Speed >= 0) continue;
      WriteLine(InterpPictureHtml(p + 100, QStringLiteral("align=\"left\""), true));
      WriteLine(HtmlH2(PlanetName(p)));
      SourceName = QStringLiteral("Retrog");
      WriteInterpretation(chart.Chart.Sex, SourceName, InterpPlanetKey(p), QString(), QString(), -1, false, false);
    }
    return;
  }
  TextBuffer = NamedResText(QStringLiteral("k22")) + QStringLiteral("<p>&nbsp;</p>");
  FrenchElision(EscapedFirstName(), TextBuffer);
  WriteText();
  WriteLine(QStringLiteral("<P>&nbsp;</P>"));
}

// ---- Love life ----

TinterpErotique::TinterpErotique(TAstroEvent& chart, const QString& chartPicture) : TInterpBase(chart) {
  ChartImageName = LoveLifePictureName(chartPicture);
  Title = NamedResText(QStringLiteral("k62"));
  FrenchElision(EscapedFirstName(), Title);
  Title = AccentsToHtml(Title);
  OutputPath = LoveLifeHtmPath();
  OpenOutput();
  WriteLine(HtmlPageHeader(Title, QString(), true, QString()) + QStringLiteral("\r\n"));
  Title = AccentsToHtml(GetResText(QStringLiteral("k63")));
  Build();
  WriteLine(QStringLiteral("\r\n</body>\r\n</html>\r\n"));
  CloseOutput();
}

void TinterpErotique::AddAspectKind(int a, int b) {
  const int type = StrongestAspect(*Chart, a, b, true);
  if (type != 51) FoundAspects.push_back(type);
}

bool TinterpErotique::HasAspectKind(int a, int b) {
  FoundAspects.clear();
  AddAspectKind(a, b);
  return !FoundAspects.empty();
}

int TinterpErotique::FidelityScore() {
  TAstroEvent& chart = *Chart;
  int f = 0;
  if (SaturnInFifthPlacidusHouse(chart)) f += 4;
  const int venusSign = chart.GetSign(3);
  if (venusSign == 2 || venusSign == 5) f += 3;
  if (HasAspectKind(3, 6) && !IsPointWeak(chart, 3))
    f += 4;
  else if (!IsPointWeak(chart, 6))
    f += 4;
  const int r = HouseMaster(chart, 5);
  if (r >= 0 && r < PointCount && HasAspectKind(r, 6) && !IsPointWeak(chart, r))
    f += 4;
  else if (!IsPointWeak(chart, 6))
    f += 4;
  return f;
}

void TinterpErotique::Build() {
  TAstroEvent& chart = *Chart;
  const int sex = chart.Chart.Sex;
  struct TEnd {
    ~TEnd() { InterpretationPageFlag() = false; }
  } end;
  // The page reads the tropical birth chart itself, whatever the chart shows now.
  TDivisionalAllScope divisional(chart, 0);
  TSiderealSwitch tropical(false);

  WriteLine(HtmlH2(Title));
  WriteChartIdentity();
  if (!ChartImageName.isEmpty()) WriteLine(ChartImageHtml());
  FoundAspects.clear();

  const QString s = InterpSignKey(chart.GetSign(0));
  QString m = InterpSignKey(chart.GetSign(1));
  QString a = InterpSignKey(chart.GetSign(16));
  if (m == s) m.clear();
  if (a == m || a == s) a.clear();

  auto bySigns = [&](const QString& topic, bool paragraph) {
    for (const QString& sign : {s, m, a}) {
      if (sign.isEmpty()) continue;
      WriteInterpretationWhere(sex, {kErotique, QStringLiteral("i1:") + topic, QStringLiteral("i2:") + sign},
                               paragraph, false, QString());
    }
  };

  WriteInterpretationWhere(sex, {kErotique, QStringLiteral("I1:Intro")}, false, false, QString());
  WriteLine(HtmlH2(AccentsToHtml(GetResText(QStringLiteral("k64")))));
  bySigns(QStringLiteral("comportemen"), false);
  WriteLine(HtmlH2(AccentsToHtml(GetResText(sex != 0 ? QStringLiteral("k66") : QStringLiteral("k65")))));
  bySigns(QStringLiteral("seduction"), true);

  WriteLine(HtmlH2(AccentsToHtml(GetResText(QStringLiteral("k67")))));
  WriteLine(QStringLiteral("<p>"));
  for (int d : {0, 1, 2, 3, 4, 5, 6, 10, 11}) {
    if (SignHouseOf(chart, d) != 7) continue;
    QString key = InterpPlanetKey(d);
    if (d == 1) key += IsPointNegative(chart, 1, 1) ? u'-' : u'+';
    WriteInterpretationWhere(sex, {kErotique, QStringLiteral("i1:maison"), QStringLiteral("i2:") + key}, false,
                             false, QString());
  }

  static const int kTensionPairs[][2] = {{1, 9}, {3, 6}, {4, 6}, {6, 9}, {4, 10}, {3, 10}, {4, 11}, {3, 11}};
  for (const auto& pair : kTensionPairs) AddAspectKind(pair[0], pair[1]);
  if (FoundAspects.size() > 4)
    WriteInterpretationWhere(sex, {kErotique, QStringLiteral("i1:tensions"), QStringLiteral("i2:tensions")}, false,
                             false, QString());

  if (FidelityScore() > 0)
    WriteInterpretationWhere(sex, {kErotique, QStringLiteral("i1:fidélité"), QStringLiteral("i2:fidélité")}, false,
                             false, QString());

  struct TPair {
    int a, b;
    const char* key;
  };
  static const TPair kPairs[] = {{1, 3, "lunevenus"}, {3, 4, "marsvenus"},  {3, 5, "venusjupi"},
                                 {3, 6, "venussatu"}, {3, 10, "venusrahu"}, {3, 11, "venuskethu"}};
  for (const TPair& p : kPairs) {
    if (!HasAspectKind(p.a, p.b)) continue;
    const QString key = QString::fromLatin1(p.key);
    WriteInterpretationWhere(sex, {kErotique, QStringLiteral("i1:") + key, QStringLiteral("i2:") + key}, false, false,
                             QString());
  }
  WriteLine(QStringLiteral("</p>"));
}
