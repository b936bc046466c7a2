#include "texts/InterpPersonnalite.h"

#include "analysis/AspectTexts.h"
#include "chart/AspectFinder.h"
#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "chart/OrbSets.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/StringsBuilder.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/DivisionalTexts.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"

#include <QFileInfo>
#include <set>

namespace {
// The chart's strength at which the portrait reads "Force +": the total of the
// seven planets' six-fold strengths, in virupas.
constexpr float kStrongChart = 3026.0f;

bool IsNegativePoint(TAstroEvent& chart, int p) {
  if (p == 10 || p == 11) return false;
  const TTypePlane n = chart.Chart.States[p].Nature;
  return n == Malefique || n == MMP;
}
}  // namespace

TInterpPersonnalite::TInterpPersonnalite(TAstroEvent& chart, bool bodyOnly, const QString& chartPicture)
    : TInterpBase(chart) {
  BodyOnly = bodyOnly;
  // A chart with no subject (no name, or the chart of the moment) has a portrait
  // title of its own rather than "Portrait astrologique de" with nothing after it.
  if (HasSubjectName(chart.Chart.Names[D_nom])) {
    Title = TextWithName(GetResText(QStringLiteral("int_perso")), EscapedFirstName());
    FrenchElision(EscapedFirstName(), Title);
  } else {
    Title = GetResText(QStringLiteral("int_perso_sans"));
  }
  Title = AccentsToHtml(Title);
  OutputPath = NewInterpTempFileName();
  OutputPath.replace(OutputPath.size() - 4, 4, QStringLiteral(".htm"));
  OpenOutput();
  ChartImageName = chartPicture.isEmpty() ? QString() : QFileInfo(FileUrlToPath(chartPicture)).fileName();
}

void TInterpPersonnalite::WritePage() {
  PageFrame = HtmlPageHeader(Title, QString(), true, QString()) + QStringLiteral("\r\n");
  if (!BodyOnly) WriteLine(PageFrame);
  // The title keeps its name: the page's heading, the printed header and the tab read it.
  Build();
  PageFrame = QStringLiteral("\r\n<p>&nbsp;</p></div></body>\r\n</html>\r\n");
  if (!BodyOnly) WriteLine(PageFrame);
}

TInterpPersonnalite::~TInterpPersonnalite() { BalanceTags(); }

TInterpPersonnaliteTropique::TInterpPersonnaliteTropique(TAstroEvent& chart, bool bodyOnly,
                                                         const QString& chartPicture)
    : TInterpPersonnalite(chart, bodyOnly, chartPicture) {
  WritePage();
}

void TInterpPersonnaliteTropique::WriteKeyPlanet(int p) {
  if (p < 0 || p > 22) return;
  WriteLine(QStringLiteral("<P>") + InterpPictureHtml(p + 100, QStringLiteral("align=\"left\""), false));
  WriteInterpretation(Chart->Chart.Sex, QStringLiteral("dominantespla"), InterpPlanetKey(p), QString(),
                      IsNegativePoint(*Chart, p) ? QStringLiteral("-") : QStringLiteral("+"), -1, true, false);
}

void TInterpPersonnaliteTropique::Build() {
  TAstroEvent& chart = *Chart;
  const int sex = chart.Chart.Sex;
  // Whatever happens, the page ends its interpretation mode.
  struct TEnd {
    ~TEnd() { InterpretationPageFlag() = false; }
  } end;
  TPointTable table;
  chart.BuildPointTable(table);
  const auto* points = reinterpret_cast<const double(*)[8]>(table.data());

  WriteLine(HtmlH1(Title));
  {
    const bool kept = BodyOnly;
    BodyOnly = false;
    WriteChartIdentity();
    BodyOnly = kept;
  }

  // The summary: Sun, Ascendant and Moon signs, and the zodiac they are read in.
  const int sun = SignOfLongitude(chart.GetLongitude(0));
  const int asc = SignOfLongitude(chart.GetLongitude(16));
  const int moon = SignOfLongitude(chart.GetLongitude(1));
  const bool sidereal = Vars.Opts[0];
  const QString zodiacMark = QStringLiteral("<span style=\"text-decoration: underline; cursor: help;\" title=\"") +
                             AccentsToHtml(GetResText(sidereal ? QStringLiteral("ik6") : QStringLiteral("ik8"))) +
                             QStringLiteral("\">") +
                             AccentsToHtml(GetResText(sidereal ? QStringLiteral("ik7") : QStringLiteral("_2347"))) +
                             QStringLiteral("</span>");
  WriteLine(QStringLiteral("<h2 align=\"center\">") + AccentsToHtml(GetResText(QStringLiteral("ik9"))) +
            QStringLiteral("</h2>"));
  QString summary;
  if (HasSubjectName(chart.Chart.Names[D_nom])) {
    summary = FormatResText(QStringLiteral("ik10"), EscapedFirstName(), ZodiacSignName(sun), ZodiacSignName(asc),
                            ZodiacSignName(moon), FontSizeStyle9(), zodiacMark);
    FrenchElision(EscapedFirstName(), summary);
  } else {
    summary = FormatResText(QStringLiteral("ik10_sans"), ZodiacSignName(sun), ZodiacSignName(asc),
                            ZodiacSignName(moon), FontSizeStyle9(), zodiacMark);
  }
  WriteLine(summary);
  if (!ChartImageName.isEmpty()) WriteLine(ChartImageHtml());

  WriteInterpretation(sex, QStringLiteral("divers"), QStringLiteral("Intro"), QString(), QString(), -1, true, false);

  WriteLine(HtmlH2(GetResText(QStringLiteral("ik11"))));
  const bool strong = chart.Chart.ShadBalaTotal >= kStrongChart;
  WriteInterpretation(sex, QStringLiteral("divers"), strong ? QStringLiteral("Force +") : QStringLiteral("Force -"),
                      QString(), QString(), -1, true, true);

  WriteLine(HtmlH3(GetResText(QStringLiteral("ik12"))));
  WriteInterpretation(sex, QStringLiteral("elements"), QString(), QString(), QString(), ComputeDominantElement(chart),
                      true, true);

  const int house = ComputeDominantHouse(chart);
  WriteLine(HtmlH3(FormatResText(QStringLiteral("ik13"), HouseNumberInText(house))));
  WriteInterpretation(sex, QStringLiteral("maisons"), IntToRoman(house), QString(), QString(), -1, true, true);

  {
    TStringsBuilder notes(120000);
    DivisionalChartNotes(chart, notes);
    WriteLine(notes.GetText());
  }

  // The planets that signify the Ascendant.
  WriteLine(HtmlH2(GetResText(QStringLiteral("ik14"))));
  FindAscendantSignificators(chart);
  const int k1 = chart.Work.SignificatorCount > 0 ? chart.Work.Significators[0] : P_None;
  const int k2 = chart.Work.SignificatorCount > 1 ? chart.Work.Significators[1] : P_None;
  const int analysed = chart.Chart.StateTotals.RulerSignificator;
  chart.Chart.StateTotals.AscSignificator = uint8_t(k2 & 0xFF);
  auto inSet = [](int p) { return (p >= 0 && p <= 11) || p == Vars.LilithAnalysed; };
  WriteKeyPlanet(k1);
  if (k2 != k1 && inSet(k2))
    WriteKeyPlanet(k2);
  else if (analysed != k1 && !inSet(k2) && inSet(analysed))
    WriteKeyPlanet(analysed);

  // The sign of the Ascendant's ruler, read in the sidereal zodiac.
  int rulerSign = 0;
  {
    TSiderealSwitch siderealLookup(true);
    const int ruler = HouseMaster(chart, 1);
    if (ruler >= 0 && ruler < PointCount) rulerSign = SignOfLongitude(chart.GetLongitude(ruler));
  }
  chart.Chart.StateTotals.FirstHouseRulerSign = rulerSign;
  if (rulerSign >= 1 && rulerSign <= 12) {
    WriteLine(HtmlH2(FormatResText(QStringLiteral("ik15"), SignPreposition(rulerSign) + ZodiacSignName(rulerSign))));
    WriteInterpretation(sex, QStringLiteral("signes"), QStringLiteral("Intro1"), QString(), QString(), -1, false,
                        false);
    WriteLine(InterpPictureHtml(rulerSign, QStringLiteral("align=\"left\""), false));
    WriteInterpretation(sex, QStringLiteral("signes"), InterpSignKey(rulerSign), QString(), QString(), -1, false,
                        false);
  }

  // The aspects, each text once.
  WriteLine(QStringLiteral("<p>&nbsp;</p>") + HtmlH1(GetResText(QStringLiteral("k16"))) + QStringLiteral("\r\n"));
  TOrbes& orbs = Orbes();
  orbs.Event = &chart;
  std::set<int> written;
  for (int p = 0; p <= 17; ++p) {
    for (int q = p; q <= 22; ++q) {
      if (!IsPointActive(q) || q == 30 || q == 11) continue;
      orbs.FindPairAspects(p, q, points, 0);
      if (orbs.FoundCount <= 0) continue;
      const int type = orbs.Found[0].Type;
      if (type != 0 && !IndianSignAspect(p, q, type, false, false, chart)) continue;
      const int lo = std::min(p, q), hi = std::max(p, q);
      const QString polarity = IsAspectHarmonious(chart, p, q) ? QStringLiteral("+") : QStringLiteral("-");
      const qint64 mark = OutputPosition();
      if (Vars.WriteTitleInterp) {
        QString aspectName;
        AspectKey(type, aspectName);
        WriteLine(HtmlH4(PlanetName(p) + QStringLiteral(" - ") + PlanetName(q) + BodyTextSpan() +
                         (Language() == LangEnglish ? QStringLiteral(" in ") : QStringLiteral(" en ")) +
                         aspectName.toLower() + QStringLiteral("</span>")) +
                  QStringLiteral("\r\n<blockquote>\r\n"));
      }
      const int counter = WriteInterpretation(sex, QStringLiteral("Aspects"), InterpPlanetKey(lo), polarity,
                                              InterpPlanetKey(hi), -1, true, false);
      if (Vars.WriteTitleInterp) WriteLine(QStringLiteral("</blockquote>"));
      // The whole counter, not its low byte: two texts 256 apart are two texts.
      if (written.count(counter)) TruncateOutput(mark);
      written.insert(counter);
    }
  }
}
