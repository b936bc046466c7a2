/*
 * Writes two HTML pages comparing charts A and B, one of positions and aspects, one of
 * seventh-house rulers with a verdict looked up in a text file. Both put A and B into a temporary
 * chart object through TSynastryPair, which the builder uses until the page is finished.
 * Longitudes depend on shared settings (the sidereal option, the portion setting and the first
 * record's variant type), so the code sets these for a block and lets TKeptValue put them back at
 * its end. Which block a call stands in therefore decides which zodiac and which divisional chart
 * it reads.
 */
#include "texts/SynastryPages.h"

#include "analysis/Synastry.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/CombinedCharts.h"
#include "chart/Dignities.h"
#include "chart/OrbSets.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/AppSettings.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/KeptValue.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"

#include <memory>

namespace {

constexpr int kSun = 0, kMoon = 1, kAscendant = 16, kSeventhCusp = 38;
constexpr int kNavamsa = 8;

// The builder works on a chart object of the page's own: A as its chart, B as its second
// record, copies of both as the third and fourth wheels. The builder's chart comes back.
class TSynastryPair {
public:
  // The old chart and the old horary setting are saved by the initialisers, before the body
  // replaces them.
  TSynastryPair(TConstructInfos& infos, const TEphem& a, const TEphem& b)
      : infos_(infos), kept_(infos.Chart), horaryTropical_(Vars.HoraryTropical), pair_(std::make_unique<TAstroEvent>()) {
    // A horary chart (the chart of the moment) read here is read in the zodiac each line
    // names, as any other chart: its own tropical reading does not apply.
    Vars.HoraryTropical = false;
    AssignEphems(*pair_, a, b);
    NewEphemCopy(&a, pair_->Wheel3);
    NewEphemCopy(&b, pair_->Wheel4);
    infos.SetChart(pair_.get());
  }
  // The body runs before the members are destroyed, so the builder is off pair_ before that object
  // is freed.
  ~TSynastryPair() { infos_.SetChart(kept_); }
  TAstroEvent& operator*() { return *pair_; }

private:
  TConstructInfos& infos_;
  TAstroEvent* kept_;
  TKeptValue<bool> horaryTropical_;
  std::unique_ptr<TAstroEvent> pair_;
};

QString NameOf(TAstroEvent& pair, bool second) { return (second ? pair.Second : pair.Chart).Names[D_nom]; }
// Reads under the zodiac option and variant type in force at the moment of the call, so a caller
// sets them first. The result is brought into one turn of the circle.
double LongitudeIn(TAstroEvent& pair, bool second, int point) {
  return Mod360(second ? pair.GetLongitude2(point) : pair.GetLongitude(point));
}

// The ruler of a point of the first or second chart, in the chart's zodiac and type.
int RulerOfPoint(TAstroEvent& pair, bool second, int point) { return ActiveRulerOf(LongitudeIn(pair, second, point)); }

}  // namespace

// Gives finished HTML: the name is escaped here, so callers pass it raw and must not escape the
// result again.
QString OfChartName(const QString& name, bool leadingBlank) {
  const QString escaped = HtmlEscape(name);
  QString text;
  if (AppSettings().Lang != 0) {
    // Editions with a language number other than 0 take their wording from the resource text; the
    // two branches below serve the built-in English and French.
    text = FormatResTextNum(2517, escaped);
  } else if (Language() == 1) {
    text = QStringLiteral("of ") + escaped;
  } else {
    const QString folded = name.trimmed().isEmpty() ? QString() : QString(UpCaseNoAccent(name.trimmed().at(0)));
    // The empty test is needed because contains() is true for an empty string, and a blank name
    // would get "d'". The accent is folded first, so "Élodie" gives "d'Élodie", while "Henri"
    // gives "de Henri".
    const bool vowel = !folded.isEmpty() && QStringLiteral("AEIOUY").contains(folded);
    text = (vowel ? QStringLiteral("d'") : QStringLiteral("de ")) + escaped;
  }
  return AccentsToHtml((leadingBlank ? QStringLiteral(" ") : QString()) + text);
}

// Counts how many of the two houses are 6, 8 or 12, so the order of the arguments doesn't matter.
// Houses 8 and 3 count one and give "D9_moy"; 6 and 12 count two and give "D9_bad"; 1 and 7 give
// "D9__ok". The keys must match the text file, double underscore included.
QString D9VerdictKey(int houseA, int houseB) {
  auto dusthana = [](int h) { return h == 6 || h == 8 || h == 12; };
  const int hard = (dusthana(houseA) ? 1 : 0) + (dusthana(houseB) ? 1 : 0);
  return hard == 2 ? QStringLiteral("D9_bad") : hard == 1 ? QStringLiteral("D9_moy") : QStringLiteral("D9__ok");
}

void AddSynastryPointLines(TConstructInfos& infos, TAstroEvent& pair, int point, bool second) {
  const TEphem& record = second ? pair.Second : pair.Chart;
  const double speed = record.Points[point].Speed;
  const QString of = OfChartName(NameOf(pair, second), true);
  // The kept values go back on every way out, including the early return for a divisional chart,
  // so callers find their own zodiac unchanged.
  TKeptValue<bool> sidereal(Vars.Opts[0]);
  Vars.Opts[0] = false;
  // A divisional chart's degrees are its own (the navamsa's, not the birth chart's),
  // whatever the wheel is set to show.
  TKeptValue<int32_t> portion(Vars.PortionOfDc);
  if (pair.Chart.VariantType != 0) Vars.PortionOfDc = 1;
  double x = LongitudeIn(pair, second, point);
  infos.Builder.AddLine(FormatResTextNum(2518, CachedPointGlyphHtml(point), of, SignGlyphHtml(SignNumberOf(x)),
                                         LongitudeWithSignGlyph(x, speed)));
  // The first record's type decides for both charts. A divisional chart ends its line here; a
  // birth chart goes on to the sidereal part, which closes the same line with its own break.
  if (pair.Chart.VariantType != 0) {
    infos.Builder.AddLine(QStringLiteral("<br />"));
    return;
  }
  Vars.Opts[0] = true;
  // The longitude must be read again after the option changes; x still holds the tropical value
  // until then.
  x = LongitudeIn(pair, second, point);
  const int sign = SignNumberOf(x);
  infos.Builder.AddLine(QStringLiteral(", ") + GetResText(QStringLiteral("synsidereal")) + QStringLiteral("  ") +
                        SignTextByNum(sign) + u' ' + SignGlyphHtml(sign) + QStringLiteral(", ") +
                        LongitudeWithSignGlyph(x, speed) + QStringLiteral(" <br />"));
}

void AddSynastryAspects(TConstructInfos& infos, TAstroEvent& pair, int a, int b) {
  // The aspects, their orbs and the positions of their rows are those of the tropical
  // lines above them; the sidereal zodiac only chooses the rulers of the seventh house.
  TKeptValue<bool> sidereal(Vars.Opts[0]);
  Vars.Opts[0] = false;
  TOrbes& orbs = Orbes();
  // Orbes() is shared, so its chart is put back on return; left in place, it would point to the
  // page's temporary pair after that is gone.
  TKeptValue<TAstroEvent*> orbsChart(orbs.Event);
  orbs.Event = &pair;
  // Point a is taken from the first chart and b from the second, so the Moon of A to the Sun of B
  // is a different search from the Sun of A to the Moon of B.
  orbs.FindAspectsBetweenCharts(a, b, pair.Chart.Date.Jjulien(), pair.Second.Date.Jjulien(), pair.Chart, pair.Second);
  TStringsBuilder& out = infos.Builder;
  if (orbs.FoundCount == 0) {
    out.AddLine(QStringLiteral("<br />") + FormatResTextNum(2520, CachedPointGlyphHtml(a), CachedPointGlyphHtml(b)) +
                QStringLiteral("<br /><br />"));
    return;
  }
  // The rows are written from a copy: the row writer reads the chart, which may search again.
  const int count = orbs.FoundCount;
  const auto found = orbs.Found;
  out.AddLine(QStringLiteral("<span style=\"font-weight: bold\">") + GetResTextNum(30001) +
              QStringLiteral("</span><br />"));
  out.AddLine(HtmlTableOpenTag(QStringLiteral("350"), QStringLiteral("\"0\""), QString()));
  for (int i = 0; i < count; ++i) {
    const TFoundAspect& f = found[size_t(i)];
    TAsp asp;
    asp.Point1 = a;
    asp.Point2 = b;
    // Read with the tropical option set above, so the signs and longitudes of the row agree with
    // the aspects found.
    asp.Longitude1 = LongitudeIn(pair, false, a);
    asp.Longitude2 = LongitudeIn(pair, true, b);
    asp.Sign1 = SignNumberOf(asp.Longitude1);
    asp.Sign2 = SignNumberOf(asp.Longitude2);
    asp.Orb = f.Orb;
    asp.AspectType = f.Type;
    asp.SetStrength(f.Strength);
    asp.Applying = f.Applying != 0;
    asp.Dissociate = f.Dissociate != 0;
    // A negative speed means retrograde motion.
    asp.Retro1 = pair.Chart.Points[a].Speed < 0;
    asp.Retro2 = pair.Second.Points[b].Speed < 0;
    infos.AddAspectRow(2, asp);
  }
  out.AddLine(QStringLiteral("</table>"));
}

bool BuildSynastryAnalysisPage(TConstructInfos& infos, const TEphem& a, const TEphem& b) {
  TStringsBuilder& out = infos.Builder;
  out.Clear();
  const QString title = GetResTextNum(2513);
  out.AddLine(HtmlPageHeader(title, QString(), true, QString()));
  out.AddLine(HtmlH2(title));
  // Stays in scope until after FinishPage, so the page is completed while the builder still works
  // on the pair.
  TSynastryPair holder(infos, a, b);
  TAstroEvent& pair = *holder;
  const QString ofA = OfChartName(NameOf(pair, false)), ofB = OfChartName(NameOf(pair, true));

  out.AddLine(QStringLiteral("<table width=\"100%\">"));
  out.AddLine(QStringLiteral("<tr>"));
  for (TEphem* record : {&pair.Chart, &pair.Second}) {
    QString data;
    pair.ChartDataHtml(*record, true, false, data);
    out.AddLine(QStringLiteral("    <td width=\"50%\">"));
    out.AddLine(AccentsToHtml(data));
    out.AddLine(QStringLiteral("    </td>"));
  }
  out.AddLine(QStringLiteral("</tr>"));
  out.AddLine(QStringLiteral("</table>"));
  out.AddLine(QStringLiteral("<p>&nbsp;</p>"));

  // Shows the same point in A and then in B; with aspects on, it searches A's point against that
  // same point of B. The Ascendant section asks for positions only.
  auto section = [&](const QString& heading, int point, bool aspects) {
    out.AddLine(HtmlH3(heading));
    out.AddLine(QStringLiteral("<span>"));
    AddSynastryPointLines(infos, pair, point, false);
    AddSynastryPointLines(infos, pair, point, true);
    if (aspects) AddSynastryAspects(infos, pair, point, point);
    out.AddLine(QStringLiteral("</span>"));
  };
  section(GetResTextNum(2521), kMoon, true);
  section(GetResTextNum(2522), kAscendant, false);
  section(GetResTextNum(2918), kSun, true);

  // The Ascendants and their rulers in the navamsa.
  out.AddLine(HtmlH3(DivChartAbbrev(kNavamsa)));
  int rulerA = 31, rulerB = 31;
  {
    TKeptValue<int32_t> type(pair.Chart.VariantType);
    // Set on the first record alone, which is the one AddSynastryPointLines tests for both charts.
    pair.Chart.VariantType = kNavamsa;
    out.AddLine(QStringLiteral("<span>"));
    AddSynastryPointLines(infos, pair, kAscendant, false);
    AddSynastryPointLines(infos, pair, kAscendant, true);
    // The position lines have put the zodiac option back by now, so the rulers follow the setting
    // in force for the page, not the tropical reading just printed.
    rulerA = RulerOfPoint(pair, false, kAscendant);
    rulerB = RulerOfPoint(pair, true, kAscendant);
    out.AddLine(QStringLiteral("<br />&nbsp;") + FormatResTextNum(2523, CachedPointGlyphHtml(rulerA), ofA) +
                QStringLiteral("<br />"));
    out.AddLine(QStringLiteral("&nbsp;") + FormatResTextNum(2523, CachedPointGlyphHtml(rulerB), ofB) +
                QStringLiteral("<br /><br />"));
  }
  // Stands outside the block on purpose: the rulers come from the navamsa, but the type is
  // restored, so the aspects between them are searched in the charts as given.
  AddSynastryAspects(infos, pair, rulerA, rulerB);
  out.AddLine(QStringLiteral("</span>"));

  // The rulers of the seventh house, read in the sidereal zodiac.
  {
    TKeptValue<bool> sidereal(Vars.Opts[0]);
    // Affects the choice of rulers only: the two functions called below set the option themselves
    // and restore it to true when they return.
    Vars.Opts[0] = true;
    rulerA = RulerOfPoint(pair, false, kSeventhCusp);
    rulerB = RulerOfPoint(pair, true, kSeventhCusp);
    out.AddLine(HtmlH3(FormatResTextNum(2151, PlanetName(kSeventhCusp))));
    out.AddLine(QStringLiteral("<span>"));
    // The rulers may be two different planets; each is shown in the chart whose seventh house it
    // rules, then A's is searched against B's.
    AddSynastryPointLines(infos, pair, rulerA, false);
    AddSynastryPointLines(infos, pair, rulerB, true);
    AddSynastryAspects(infos, pair, rulerA, rulerB);
    out.AddLine(QStringLiteral("</span>"));
  }
  out.AddLine(QStringLiteral("</body></html>"));
  return infos.FinishPage();
}

bool BuildD9NotesPage(TConstructInfos& infos, const TEphem& a, const TEphem& b) {
  TStringsBuilder& out = infos.Builder;
  out.Clear();
  const QString title = GetResTextNum(2513);
  out.AddLine(HtmlPageHeader(title, QString(), true, QString()));
  out.AddLine(HtmlH3(title));
  TSynastryPair holder(infos, a, b);
  TAstroEvent& pair = *holder;
  const QString nameA = HtmlEscape(NameOf(pair, false)), nameB = HtmlEscape(NameOf(pair, true));
  out.AddLine(GetResTextNumPara(2514));

  // The ruler of each seventh house in the navamsa: A's seventh cusp, the point opposite
  // B's Ascendant; a sign without a first ruler gives its second.
  int rulerA = 31, rulerB = 31;
  {
    TKeptValue<int32_t> type(pair.Chart.VariantType);
    pair.Chart.VariantType = kNavamsa;
    auto ruler = [](double x) {
      const int r = DomicileRulerOf(x);
      // 31 stands for no ruler found, hence the second lookup.
      return r == 31 ? SecondDomicileRulerOf(x) : r;
    };
    rulerA = ruler(LongitudeIn(pair, false, kSeventhCusp));
    // Mod360 keeps the opposite point in range: an Ascendant at 250 gives 430, which becomes 70.
    rulerB = ruler(Mod360(LongitudeIn(pair, true, kAscendant) + 180.0));
  }
  out.AddLine(FormatResTextNumPara(2515, nameA, CachedPointGlyphHtml(rulerA)));
  out.AddLine(FormatResTextNumPara(2515, nameB, CachedPointGlyphHtml(rulerB)));

  // Where each ruler falls among the other's whole-sign houses.
  auto houseIn = [&pair](bool second, int point) {
    // Runs after the block above, so houses are counted under the type the charts came with, not
    // the navamsa. With the Ascendant in the tenth sign, a planet in the third is in house 6.
    const int pointSign = SignNumberOf(LongitudeIn(pair, second, point));
    return WholeSignHouse(pointSign, SignNumberOf(LongitudeIn(pair, second, kAscendant)));
  };
  // The charts are crossed: A's ruler is looked up as a point of B, and B's ruler as a point of A.
  const int houseB = houseIn(true, rulerA), houseA = houseIn(false, rulerB);
  out.AddLine(FormatResTextNumPara(2516, CachedPointGlyphHtml(rulerA), nameA, HouseName(houseB), nameB));
  out.AddLine(FormatResTextNumPara(2516, CachedPointGlyphHtml(rulerB), nameB, HouseName(houseA), nameA));

  const QString key = D9VerdictKey(houseA, houseB);
  QString verdict;
  for (const QString& line : LoadFileToStr(LangResPath(QStringLiteral("NotesDc.txt"))).split(u'\n')) {
    const QString l = line.trimmed();
    // Everything after the first "=" is the verdict, so it may hold further "=" signs: "D9_moy = a
    // = b" gives "a = b". A later line with the same key replaces an earlier one, and a key not
    // found leaves an empty paragraph.
    if (l.section(u'=', 0, 0).trimmed().compare(key, Qt::CaseInsensitive) == 0) verdict = l.section(u'=', 1).trimmed();
  }
  out.AddLine(HtmlParagraph(verdict));
  out.AddLine(QStringLiteral("</body></html>"));
  return infos.FinishPage();
}
