#include "texts/DivisionalTexts.h"

#include "analysis/Analyse.h"
#include "analysis/AspectTexts.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/Dignities.h"
#include "chart/IndianChart.h"
#include "chart/IndianPeriods.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DataModule.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/KeptValue.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/StringsBuilder.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "texts/ConstructInfos.h"
#include "texts/DivisionalTextCounters.h"
#include "texts/HtmlFragments.h"
#include "texts/InterpBase.h"
#include "texts/PageFrame.h"

#include <QFile>

#include <cmath>
#include <optional>

namespace {

int g_divisionalPageCounter = 0;

// A planet read in the divisions: the Sun to Saturn and the lunar nodes.
bool IsDivisionalPlanet(int p) { return (p >= 0 && p <= 6) || p == 10 || p == 11; }
bool IsGoodCode(int g) { return g == 0 || g == 3 || g == 4 || g == 5 || g == 8; }
bool IsBadHouse(int h) { return h == 6 || h == 8 || h == 12; }
const QString kDc = QStringLiteral("dc");

// Puts the chart's division back, whatever ends the routine.
class TDivisionKeeper {
public:
  explicit TDivisionKeeper(TAstroEvent& chart) : chart_(chart), kept_(chart.Chart.VariantType) {}
  ~TDivisionKeeper() { chart_.Chart.VariantType = kept_; }
  TDivisionKeeper(const TDivisionKeeper&) = delete;
  TDivisionKeeper& operator=(const TDivisionKeeper&) = delete;

private:
  TAstroEvent& chart_;
  int32_t kept_;
};

// A setting of the options record kept and put back.
template <typename T>
using TKeep = TKeptValue<T>;

// Adds text `counter` of "dc" (or of `source`) as a paragraph unless the page holds it
// already; in the variant of the second record's subject, or of the chart's own.
void AddText(TStringsBuilder& b, TAstroEvent& chart, int counter, bool own = false, const QString& source = kDc) {
  const TEphem& subject = own ? chart.Chart : chart.Second;
  QString text;
  if (ReadPersonalInterpretationText(counter, source, subject.Names[D_nom], SubjectTextField(subject), text) &&
      !text.trimmed().isEmpty())
    b.AddUnique(text, true);
}

int SignInDivision(TAstroEvent& chart, int division, int point) {
  TVariantScope scope(chart, division);
  return chart.GetSign(point);
}

// The ruler of house 1 in a division (the second-domicile ruler when there is none).
int AscendantRuler(TAstroEvent& chart) {
  int r = CuspRuler(chart, 1);
  if (r == P_None) r = CuspSecondRuler(chart, 1);
  return r;
}

// The lord of a period entry and its start.
struct TPeriodList {
  const TDasa* dasa = nullptr;
  int count = 0;
  int Lord(int n) const { return dasa->GetPeriodLord(n, 1); }
  double Start(int n) const { return dasa->GetPeriodStart(n); }
};

TPeriodList PeriodsOf(TAstroEvent& chart) {
  TPeriodList list;
  if (chart.Cycles) {
    chart.Cycles->EnsureDasaExpert();
    list.dasa = chart.Cycles->Expert();
    list.count = list.dasa ? chart.Cycles->PeriodCount() : 0;
  }
  return list;
}

// The day the period texts are read from: today less 700 days, or the birth when later.
double ReferenceDay(TAstroEvent& chart) { return std::max(CurrentJulDay() - 700.0, chart.Chart.Date.Jjulien()); }
bool TooOld(TAstroEvent& chart, double c) { return c > chart.Chart.Date.Jjulien() + 36525.0; }

// The first entry starting after c whose lord is a; -1 when none.
int NextEntryOfLord(const TPeriodList& l, double c, int a) {
  for (int n = 0; n < l.count; ++n)
    if (l.Start(n) > c && l.Lord(n) == a) return n;
  return -1;
}
// From entry j, forward while the lord is a (and j < N - 1).
int EndOfRun(const TPeriodList& l, int j, int a) {
  while (j < l.count - 1 && l.Lord(j) == a) ++j;
  return j;
}
// Back from i - 1 over other lords, then over the lord's own entries: the entry
// before an earlier run of the lord (1 or less when there is none).
int BeforeEarlierRun(const TPeriodList& l, int i, int a) {
  int k = i - 1;
  while (k > 1 && l.Lord(k) != a) --k;
  while (k > 1 && l.Lord(k) == a) --k;
  return k;
}

QString DateText(double jd) { return DateStrOfJulDay(jd); }

// The period paragraph of DivisionalPlanetText: the runs of the point's lord and the
// line naming the division.
void DivisionPeriodText(TAstroEvent& chart, TStringsBuilder& b, int point) {
  const double c = ReferenceDay(chart);
  if (TooOld(chart, c)) {
    b.AddUnique(GetResText(QStringLiteral("K70")), true);
    return;
  }
  const TPeriodList l = PeriodsOf(chart);
  const int a = PointToIndianLord(point);
  const int i = l.dasa ? NextEntryOfLord(l, c, a) : -1;
  if (i >= 0) {
    const double L = l.Start(i);
    const double R = l.Start(EndOfRun(l, i + 1, a));
    const int k = BeforeEarlierRun(l, i, a);
    b.AddUnique(SubstitutedPlanetText(), false);
    if (k > 1) {
      const double S = l.Start(k + 1);
      const double T = l.Start(EndOfRun(l, k + 1, a));
      b.AddUnique(FormatResText(QStringLiteral("kdate71"), DateText(S), DateText(T), DateText(L), DateText(R)), true);
    } else {
      b.AddUnique(FormatResText(QStringLiteral("kdate72"), DateText(L), DateText(R)), true);
    }
  }
  const int division = chart.Chart.VariantType;
  b.Add(QStringLiteral("<hr />") +
        HtmlParagraph(FormatResText(QStringLiteral("KDiv"), DivChartTitle(division), DivChartAbbrev(division))));
}

// A point's name for a page, made safe.
QString NameOf(int p) { return AccentsToHtml(PlanetName(p)); }

}  // namespace

QString SubstitutedPlanetText() {
  return Language() == LangEnglish ? QStringLiteral("<p class=\"gras\">The planet is substituted.</p>")
                                   : QStringLiteral("<p class=\"gras\">La plan\u00E8te est substitu\u00E9e.</p>");
}

void ShowPageInWindow(TWindowId window, const QString& pagePath) {
  PostWindowMessage(window, WM_SHOWINFOTEXT, QVariant(), pagePath);
}

void DivisionalPlanetText(bool& firstCall, TStringsBuilder& b, int division, int pagePlanet, int point,
                          TAstroEvent& chart, bool periodFlag) {
  TDivisionKeeper keep(chart);
  bool rulerMode = false;
  if (point == -1) {
    chart.Chart.VariantType = division;
    point = HouseMaster(chart, 1);
    rulerMode = true;
  }
  if (!IsDivisionalPlanet(point)) return;

  chart.Chart.VariantType = 0;
  if (firstCall) {
    if (chart.Cycles) chart.Cycles->CreateDasaExpert();
    firstCall = false;
  }
  const double natalLongitude = chart.GetLongitude(point);
  const int natalSign = SignOfLongitude(natalLongitude);

  chart.Chart.VariantType = division;
  const int base = DcCounter::PlanetBase(division);
  int score = 0;
  int g = DignityCode(chart, point);
  const double degreeInSign = std::fmod(natalLongitude, 30.0);
  if ((point == 10 || point == 11) && g == 5 && !(degreeInSign >= 5 && degreeInSign <= 25)) g = 2;
  const int divisionSign = chart.GetSign(point);
  if (g == 0 || g == 3 || g == 4 || g == 5) score = 2 + (g != 5 && divisionSign == natalSign ? 1 : 0);
  const bool fall = g == 1;
  if (fall) score = -2;
  const int house = VargaSignHouse(chart, division, point, false);
  const bool badHouse = IsBadHouse(house);
  if (badHouse) score = -1;

  const bool based = DcCounter::HasPlanetBase(division);
  if (score == 0 && based) return;
  int offset;
  if (division == 4)
    offset = DcCounter::D5Offset(point, fall ? 1 : badHouse ? 2 : 0);
  else
    offset = DcCounter::PlanetOffset(point, score < 0);

  bool periodDone = false;
  auto period = [&]() {
    if (periodFlag && !periodDone) {
      periodDone = true;
      DivisionPeriodText(chart, b, point);
    }
  };

  if (rulerMode && based) {
    if (pagePlanet != point) return;
    period();
    if (division != 4) AddText(b, chart, DcCounter::RulerRow(division, score < 0));
    return;
  }

  int counter = offset;
  if (!based) {
    const int ascendantSign = [&] {
      TVariantScope natal(chart, 0);
      return chart.GetSign2(16);
    }();
    const bool sameSign = ascendantSign == divisionSign;
    counter = DcCounter::OtherDivision(division, rulerMode && sameSign ? 0 : score < 0 ? 2 : 1);
    if (house != 1 || (rulerMode && !sameSign)) return;
  }

  const bool quietPagePlanet = (pagePlanet >= 7 && pagePlanet <= 9) || (pagePlanet >= 12 && pagePlanet <= 14) ||
                               pagePlanet == 16 || pagePlanet == 17;
  if (counter > 0 || (counter == 0 && pagePlanet == 0 && (g != 2 || badHouse))) {
    if (!quietPagePlanet) period();
    AddText(b, chart, counter + base);
  }

  if (division == 4) {
    int level;
    if (g == 2 && !badHouse)
      level = 0;
    else if (fall || badHouse)
      level = 2;
    else if (g == 0 || g == 3 || g == 4)
      level = 1;
    else
      level = -1;
    if (!quietPagePlanet) period();
    AddText(b, chart, level < 0 ? offset + base : DcCounter::ConditionD5(point, level));
  }
}

void LordPeriodDatesText(TAstroEvent& chart, TStringsBuilder& b, int a) {
  const double c = ReferenceDay(chart);
  if (TooOld(chart, c)) {
    b.AddUnique(GetResText(QStringLiteral("k70")), true);
    return;
  }
  const TPeriodList l = PeriodsOf(chart);
  if (!l.dasa || l.count == 0) return;
  const int i = NextEntryOfLord(l, c, a);
  const int k = i >= 0 ? BeforeEarlierRun(l, i, a) : 1;
  if (i >= 0 && k > 1) {
    // An earlier run of the lord, and its next run after that one.
    const double g = l.Start(k + 1);
    int j = EndOfRun(l, k + 1, a);
    const double e = l.Start(j);
    j = std::min(j + 3, l.count - 1);
    while (j < l.count - 1 && l.Lord(j) != a) ++j;
    const double h = l.Start(j);
    const double f = l.Start(EndOfRun(l, j, a));
    b.AddUnique(QStringLiteral("<br />") +
                    HtmlParagraph(FormatResText(QStringLiteral("kdate71"), DateText(g), DateText(e), DateText(h),
                                                DateText(f))) +
                    QStringLiteral("<br />"),
                false);
    return;
  }
  // No earlier run: the run of the lord in force at the reference day, else its next run.
  int start = -1;
  for (int n = 0; n < l.count && l.Start(n) <= c; ++n) start = n;
  if (start >= 0 && l.Lord(start) == a) {
    while (start > 0 && l.Lord(start - 1) == a) --start;
  } else {
    start = i;
  }
  if (start < 0) return;
  const int end = EndOfRun(l, start, a);
  const double from = l.Start(start), to = l.Start(end);
  if (from != 0 && to != 0 && to > from)
    b.AddUnique(FormatResText(QStringLiteral("kdate72"), DateText(from), DateText(to)), true);
}

void DivisionalChartNotes(TAstroEvent& chart, TStringsBuilder& b) {
  TDivisionKeeper keep(chart);
  bool firstCall = true;
  const int planets[] = {0, 1, 2, 3, 4, 5, 6, 10, 11};

  // D5.
  b.AddUnique(HtmlH3(GetResText(QStringLiteral("k73"))), false);
  AddText(b, chart, DcCounter::AscendantSignD5(VargaAscendantSign(chart, 4)), true);
  chart.Chart.VariantType = 4;
  const int ruler = AscendantRuler(chart);
  if (IsDivisionalPlanet(ruler)) {
    const int g = DignityCode(chart, ruler);
    const int h = VargaSignHouse(chart, 4, ruler, false);
    const int level = g == 1 ? 1 : IsBadHouse(h) ? 2 : IsGoodCode(g) ? 0 : -1;
    if (level >= 0) AddText(b, chart, DcCounter::RulerConditionD5(level));
  }
  for (int p : planets) {
    const int g = DignityCode(chart, p);
    const int h = VargaSignHouse(chart, 4, p, false);
    if (h == 1) AddText(b, chart, DcCounter::HouseOneD5(p, g == 1 ? 1 : 0));
    const int level = IsGoodCode(g) ? 1 : (g == 1 || IsBadHouse(h)) ? 2 : 0;
    if (level > 0) AddText(b, chart, DcCounter::ConditionD5(p, level));
  }

  // D9.
  b.AddUnique(HtmlH3(GetResTextNum(35257)), false);
  chart.Chart.VariantType = 8;
  const int ruler9 = AscendantRuler(chart);
  if (IsDivisionalPlanet(ruler9)) {
    const int g = DignityCode(chart, ruler9);
    const int h = VargaSignHouse(chart, 8, ruler9, false);
    const int level = (g == 0 || g == 3 || g == 4 || g == 5) ? 0 : (g == 1 || IsBadHouse(h)) ? 1 : -1;
    if (level >= 0) AddText(b, chart, DcCounter::RulerConditionD9(level));
  }
  AddText(b, chart, DcCounter::MoonSignD9(SignInDivision(chart, 8, 1)));
  for (int p : planets) {
    DivisionalPlanetText(firstCall, b, 8, p, -1, chart, false);
    DivisionalPlanetText(firstCall, b, 8, p, p, chart, false);
  }

  // D10.
  chart.Chart.VariantType = 0;
  b.AddUnique(HtmlH3(GetResText(QStringLiteral("Tdc1"))), false);
  AddText(b, chart, DcCounter::AscendantSignD10(VargaAscendantSign(chart, 9)), true);
  for (int p : planets) {
    DivisionalPlanetText(firstCall, b, 9, p, -1, chart, false);
    DivisionalPlanetText(firstCall, b, 9, p, p, chart, false);
  }
}

QString PlanetDivisionsPage(TAstroEvent& chart, int point, bool withOldTexts, bool pageFlag, bool noHeading) {
  TDivisionKeeper keep(chart);
  TStringsBuilder b(120000);
  if (point >= 23 && point <= 25) point = Vars.LilithAnalysed;
  if (pageFlag) {
    TKeep<bool> flag(InterpretationPageFlag());
    InterpretationPageFlag() = true;
    b.AddLine(HtmlPageHeader(NameOf(point), QString(), true, QString()));
  }
  if (!noHeading) b.AddLine(HtmlH2(PlanetName(point)));
  bool firstCall = true;

  if (point == 16) {
    chart.Chart.VariantType = 0;
    AddText(b, chart, DcCounter::AscendantSignD5(VargaAscendantSign(chart, 4)));
    const int ruler = HouseMaster(chart, 1);
    if (ruler >= 0 && ruler < PointCount)
      AddText(b, chart, DcCounter::RulerHouseD7(VargaSignHouse(chart, 6, ruler, false)));
    AddText(b, chart, DcCounter::ChartAscendantSign(chart.GetSign(16)));
    for (int p : {0, 1, 2, 3, 4, 5, 6, 10, 11}) {
      if (VargaSignHouse(chart, 4, p, false) != 1) continue;
      TVariantScope d5(chart, 4);
      AddText(b, chart, DcCounter::HouseOneD5(p, DignityCode(chart, p) == 1 ? 1 : 0));
    }
  }

  if (IsDivisionalPlanet(point)) {
    for (int division = 1; division <= 16; ++division) {
      if (division == 10) continue;
      if (point == 1 && division == 8) AddText(b, chart, DcCounter::MoonSignD9(SignInDivision(chart, 8, 1)), true);
      DivisionalPlanetText(firstCall, b, division, point, -1, chart, true);
      DivisionalPlanetText(firstCall, b, division, point, point, chart, true);
    }
  }

  chart.Chart.VariantType = 0;
  if (withOldTexts && point < 12 && IsPointActive(point)) {
    b.AddLine(QStringLiteral("<h4>") + AccentsToHtml(GetResText(QStringLiteral("k74"))) + QStringLiteral("</h4>"));
    DataModule().InterpFileName = QStringLiteral("oldinterp1");
    const int nature = chart.Chart.States[point].Nature;
    const int s = chart.GetSign2(point);
    const int h = HouseOfLongitudeIn2(chart, chart.GetLongitude2(point));
    const int sIndex = SignHouseTextIndex(point, s, nature), hIndex = SignHouseTextIndex(point, h + 12, nature);
    QString text;
    const QString field = TDataModuleBase::InterpretationTextField(SubjectTextField(chart.Second));
    if (sIndex >= 0 && ReadInterpretationText(point == 0 ? sIndex + 1 : sIndex, field,
                                              point == 0 ? QStringLiteral("signes") : QString(), text) &&
        !text.isEmpty() && !b.Contains(text))
      b.Add(QStringLiteral("<h4>") + CachedPointGlyphHtml(point) + QStringLiteral(" - ") + SignGlyphHtml(s) +
            QStringLiteral("</h4>") + HtmlParagraph(text));
    text.clear();
    if (hIndex >= 0 && ReadInterpretationText(point == 0 ? hIndex + 1 : hIndex, field,
                                              point == 0 ? QStringLiteral("signes") : QString(), text) &&
        !text.isEmpty() && !b.Contains(text))
      b.Add(QStringLiteral("<h4>") + CachedPointGlyphHtml(point) + QStringLiteral(" - ") + HouseName(h) +
            QStringLiteral("</h4>") + HtmlParagraph(text));
    DataModule().InterpFileName = kDc;
  } else if (point == 16) {
    TKeep<bool> sidereal(Vars.Opts[0]);
    Vars.Opts[0] = false;
    AddText(b, chart, SignHouseTextIndex(16, chart.GetSign2(16), 0), false, QStringLiteral("oldinterp1"));
  } else if (withOldTexts) {
    b.AddParagraph(AccentsToHtml(GetResText(QStringLiteral("k75"))));
  }

  const QString path =
      LangResPath(QStringLiteral("__TempFile___interp_Vaskor%1.htm").arg(g_divisionalPageCounter));
  if (!b.SaveToFile(path)) return QString();
  ++g_divisionalPageCounter;
  if (pageFlag) ShowPageInWindow(MainMessageWindow(), path);
  return path;
}

QString BuildDivisionalChartsInterpretation(TAstroEvent& chart, const QString& pictureFileName) {
  TKeep<bool> flag(InterpretationPageFlag());
  TKeep<bool> sidereal(Vars.Opts[0]);
  TDivisionKeeper keep(chart);
  InterpretationPageFlag() = true;
  Vars.Opts[0] = true;
  chart.Chart.VariantType = 0;
  DataModule().InterpFileName = kDc;

  TStringsBuilder notes(120000);
  notes.AddLine(HtmlH2(GetResText(QStringLiteral("Tdc2"))));
  const QString ascendantPage = PlanetDivisionsPage(chart, 16, false, false, true);
  if (!ascendantPage.isEmpty()) notes.Add(LoadFileToStr(ascendantPage));
  for (int division : {8, 9}) {
    chart.Chart.VariantType = division;
    DivisionalChartNotes(chart, notes);
  }
  chart.Chart.VariantType = 0;

  QString data;
  chart.AppendChartData(false, QString(), data, false);
  QString intro;
  ReadPersonalInterpretationText(2, QStringLiteral("divers"), chart.Chart.Names[D_nom],
                                 SubjectTextField(chart.Chart), intro);
  const QString page = HtmlPageHeader(AccentsToHtml(GetResText(QStringLiteral("k71"))), QString(), true, QString()) +
                       HtmlH1(GetResText(QStringLiteral("k72"))) + QStringLiteral("<p>") +
                       HtmlEscape(data).replace(QStringLiteral("\r\n"), QStringLiteral("<br />\r\n")) +
                       QStringLiteral("</p>") +
                       (pictureFileName.isEmpty() ? QString() : CenteredImageHtml(pictureFileName)) +
                       QStringLiteral("<p>") + intro + QStringLiteral("</p>") + QStringLiteral("\r\n") +
                       QStringLiteral("<p>&nbsp;</p>") + QStringLiteral("\r\n") + notes.GetText();
  const QString path =
      LangResPath(QStringLiteral("__TempFile___interp_all_Vaskor%1.htm").arg(g_divisionalPageCounter));
  if (!WriteTextFile(path, page)) return QString();
  ++g_divisionalPageCounter;
  return path;
}

QString DivisionalTextPage(bool withIdentity, TAstroEvent& chart, int p, double s, double e) {
  TKeep<bool> sidereal(Vars.Opts[0]);
  TDivisionKeeper keep(chart);
  Vars.Opts[0] = true;
  chart.Chart.VariantType = 0;
  TStringsBuilder b(120000);
  b.AddLine(HtmlPageHeader(AccentsToHtml(GetResText(QStringLiteral("k76")) + PlanetName(p)), QString(), true,
                           QString()));
  if (withIdentity) b.AddLine(ChartIdentityHtml(chart));
  b.AddLine(HtmlH2(FormatResText(QStringLiteral("k77"), PlanetName(p))));
  if (s > 0)
    b.AddParagraph(AccentsToHtml(FormatResText(QStringLiteral("k78"), FormatJulDayText(0, s), FormatJulDayText(0, e))));
  b.AddLine(InterpPictureHtml(p + 100, QStringLiteral("align=\"left\""), false));
  const QString name = chart.Chart.Names[D_nom];
  const int field = SubjectTextField(chart.Chart);
  if (withIdentity) b.AddLine(QueryInterpretationText(QStringLiteral("dashas"), QStringLiteral("intro"),
                                                      QStringLiteral("intro"), QStringLiteral("intro"), -1, field,
                                                      name, false));
  const int nature = chart.Chart.States[p].Nature;
  const QString polarity = (nature == Malefique || nature == MMP) ? QStringLiteral("-") : QStringLiteral("+");
  b.AddLine(QueryInterpretationText(QStringLiteral("dashas"), InterpPlanetKey(p), polarity, InterpPlanetKey(p), -1,
                                    field, name, true));

  int substitute = P_None;
  const int node = p;
  if (p == 10 || p == 11) {
    std::vector<TAsp> aspects;
    CollectAspectsOfPoint(chart, p, aspects, true, nullptr);
    for (const TAsp& a : aspects) {
      const int other = a.Point1 == p ? a.Point2 : a.Point1;
      if (a.AspectType == 1 && other >= 0 && other <= 6 && std::fabs(a.Orb) < 5.0) {
        substitute = other;
        break;
      }
    }
    if (substitute == P_None) substitute = TraditionalRulerOf(chart.GetLongitude(p));
    b.AddLine(HtmlH3(GetResText(QStringLiteral("k79"))));
    b.AddParagraph(AccentsToHtml(FormatResText(QStringLiteral("k80"), PlanetName(substitute), PlanetName(node))));
    p = substitute;
  }

  if ((p >= 0 && p <= 6) || p == substitute) {
    static const int A[13] = {0, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5};
    static const int B[13] = {0, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int h = 1; h <= 12; ++h) {
      if (ActiveRulerOf(chart.GetCusp2(A[h])) != p && ActiveRulerOf(chart.GetCusp2(B[h])) != p) continue;
      const QString numeral = HouseRomanNumeral(h);
      QString text = QueryInterpretationText(QStringLiteral("dashas"), numeral, numeral, numeral, -1, field, name,
                                             false)
                         .trimmed();
      if (text.isEmpty()) continue;
      if (!text.startsWith(QStringLiteral("<p>"), Qt::CaseInsensitive)) text = HtmlParagraph(text);
      b.AddUnique(text, false);
    }
  }
  if (substitute != P_None) LordPeriodDatesText(chart, b, PointToIndianLord(node));

  bool firstCall = true;
  if (IsDivisionalPlanet(p)) {
    for (int division = 1; division <= 16; ++division) {
      if (division == 10) continue;
      if (p == 1 && division == 8) AddText(b, chart, DcCounter::MoonSignD9(SignInDivision(chart, 8, 1)), true);
      DivisionalPlanetText(firstCall, b, division, p, -1, chart, substitute != P_None);
      DivisionalPlanetText(firstCall, b, division, p, p, chart, substitute != P_None);
    }
  }
  b.AddLine(QStringLiteral("</body>"));
  b.AddLine(QStringLiteral("</html>"));
  QString page = b.GetText();
  page.replace(QStringLiteral("\"blur_planes.jpg\""),
               u'"' + PathToFileUrl(LangResPath(QStringLiteral("blur_planes.jpg"))) + u'"');
  AbsolutizeHtmlRefs(page);
  const QString path =
      LangResPath(QStringLiteral("__TempFile___Periodes_interp%1.htm").arg(g_divisionalPageCounter));
  if (!WriteTextFile(path, page)) return QString();
  ++g_divisionalPageCounter;
  return path;
}

QString CurrentPeriodPage(TAstroEvent& chart, double jd) {
  const TPeriodList l = PeriodsOf(chart);
  if (!l.dasa || l.count == 0 || l.Start(0) > jd) return {};
  // The period in force: the one before the first that starts at or after the day.
  int current = l.count - 1;
  for (int n = 0; n < l.count; ++n)
    if (l.Start(n) >= jd) {
      current = n - 1;
      break;
    }
  if (current < 0) return {};
  // A run of entries with the same lords down to `level` (0 the main period, 1 the
  // sub-period) is one period of that level;
  // its end is the start of the next run (the last run ends with the list).
  auto run = [&](int level) {
    auto same = [&](int n) {
      for (int k = 0; k <= level; ++k)
        if (l.dasa->GetPeriodLord(n, k) != l.dasa->GetPeriodLord(current, k)) return false;
      return true;
    };
    int first = current, last = current;
    while (first > 0 && same(first - 1)) --first;
    while (last + 1 < l.count && same(last + 1)) ++last;
    const double end = last + 1 < l.count ? l.Start(last + 1) : -10000.0;
    return std::pair{l.Start(first), end};
  };
  const auto [mainStart, mainEnd] = run(0);
  const auto [subStart, subEnd] = run(1);
  const int mainLord = l.dasa->GetPeriodLordPoint(current, 0);
  const int subLord = l.dasa->GetPeriodLordPoint(current, 1);
  const QString mainPath = DivisionalTextPage(true, chart, mainLord, mainStart, mainEnd);
  if (mainPath.isEmpty()) return {};
  const std::optional<QString> read = ReadTextFile(mainPath);
  if (!read) return {};
  QString page = *read;
  // The heading of the reading comes first in the page's body.
  const QString heading = HtmlH1(AccentsToHtml(GetResTextNum(2053)));
  if (const int body = int(page.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive)); body >= 0) {
    const int open = int(page.indexOf(u'>', body));
    page.insert(open + 1, heading);
  } else {
    page.prepend(heading);
  }
  if (subLord >= 0 && subLord != mainLord) {
    const QString subPath = DivisionalTextPage(false, chart, subLord, subStart, subEnd);
    const std::optional<QString> read = subPath.isEmpty() ? std::nullopt : ReadTextFile(subPath);
    if (read) {
      const QString& sub = *read;
      QFile::remove(subPath);
      const int from = int(sub.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive));
      const int to = int(sub.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive));
      const int close = int(page.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive));
      if (from >= 0 && to > from && close >= 0)
        page.insert(close, QStringLiteral("<hr />") + sub.mid(sub.indexOf(u'>', from) + 1, to - sub.indexOf(u'>', from) - 1));
    }
  }
  if (!WriteTextFile(mainPath, page)) return {};
  return mainPath;
}
