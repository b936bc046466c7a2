/*
 * Follows rulership from planet to planet through seven slots and writes the result, with the
 * rulers and occupants of the twelve houses, into a page template. ComputePlanetaryChains
 * recalculates the houses first, since the starting planet and the house of each slot depend on
 * them. BuildPage then walks slots and houses, takes colour and state text from ChainStateOf and
 * gathers all placeholder values for a single write. Screen and print share this path but differ
 * in template, in the showing of mutual receptions and in what happens to the file. Links on the
 * page come back to HandleCommand as planet numbers.
 */
#include "ephemerides/PlanetaryChains.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/DegreeDignities.h"
#include "chart/Dignities.h"
#include "foundation/DocumentPageActions.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/PagePrintMailService.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "texts/HtmlFragments.h"
#include "texts/InterpBase.h"

#include <QApplication>
#include <set>

namespace {

constexpr int kChainsHelp = 1096;
int g_chainsCounter = 0;

double LongitudeOf(TAstroEvent& chart, int point) { return chart.GetLongitude(point); }

// Resets the whole record first, so a slot used again keeps nothing of its former planet. A number
// outside 0..30 is stored with the defaults for the rest, and its Dispositor is then
// ChainNoPlanet.
void Fill(TAstroEvent& chart, TChainRecord& r, int planet) {
  r = TChainRecord{};
  r.Planet = planet;
  if (planet < 0 || planet >= ChainNoPlanet) return;
  const double x = LongitudeOf(chart, planet);
  r.Sign = SignOfLongitude(x);
  r.House = HouseOfPointLead(chart, false, planet);
  // Bit h stands for house h, so bit 0 stays unused.
  for (int h = 1; h <= 12; ++h)
    if (ChainHouseRuler(chart, h) == planet) r.RuledHouses.set(size_t(h));
  r.Dispositor = ActiveRulerOf(x);
}

QString Glyph(int p) { return CachedPointGlyphHtml(p); }

QString DignityLines(const TDignities& d, bool pointForm) {
  // This option removes the lines from the slots and the houses alike.
  if (Vars.Opts[0]) return QString();
  QString lines = QStringLiteral("<br />") + FormatResText(QStringLiteral("tripof"), Glyph(d.Triplicity)) +
                  QStringLiteral("<br />") + FormatResText(QStringLiteral("decof"), Glyph(d.Face)) +
                  QStringLiteral("<br />") + FormatResText(QStringLiteral("terof"), Glyph(d.Term)) + QStringLiteral("<br />");
  // A CoAlmuten below 10 is a second planet to name. The point form passes the two glyphs as
  // separate arguments, the degree form joins them into the single argument of its text.
  if (d.CoAlmuten < 10)
    lines += pointForm ? FormatResText(QStringLiteral("almare"), Glyph(d.Almuten), Glyph(d.CoAlmuten))
                       : FormatResText(QStringLiteral("almuof"), Glyph(d.Almuten) + QStringLiteral(" ") +
                                                                     GetResText(QStringLiteral("chn_and")) +
                                                                     QStringLiteral(" ") + Glyph(d.CoAlmuten));
  else
    lines += FormatResText(QStringLiteral("almuof"), Glyph(d.Almuten));
  return lines;
}

QString PlanetLink(const char* command, int p) {
  // Both %2 markers are filled by the same arg call, so p names the link target and the picture:
  // openchain_ with 4 gives openchain_4 and p_4.png.
  return QStringLiteral("<a href=\"%1%2\"><img src=\"css/img/p_%2.png\" style=\"cursor:Hand;\" border=\"0\" title=\"%3\"></a>")
      .arg(QLatin1String(command))
      .arg(p)
      .arg(HtmlEscape(PlanetName(p)));
}

}  // namespace

// The cusps are points 32 to 43, house 1 being 31 + 1.
int ChainHouseRuler(TAstroEvent& chart, int h) {
  const int r = HouseMaster(chart, h);
  return r > 9 ? TraditionalRulerOf(LongitudeOf(chart, 31 + h)) : r;
}

// The index r is the next slot to fill. Suppose planet 4 rules house 1, its dispositor is 3, and
// that of 3 is 4 again: slots 0 and 1 take 4 and 3, slot 2 takes the repeated 4 and closes the
// chain with r = 2. Planet 0, the lowest not yet placed, then overwrites slot 2, r becomes 3, and
// the next round goes on from the dispositor of 0.
TChainSlots ComputePlanetaryChains(TAstroEvent& chart) {
  chart.ComputeDomification(false);
  TChainSlots chain{};
  std::set<int> placed;
  auto inSlots = [&chain](int planet, int below) {
    for (int k = 0; k < below; ++k)
      if (chain[size_t(k)].Planet == planet) return true;
    return false;
  };
  Fill(chart, chain[0], ChainHouseRuler(chart, 1));
  placed.insert(chain[0].Planet);
  int r = 1;
  // Each round places a new planet of Sun to Saturn or ends; the bound only guards
  // against a rulership table that gives no ruler at all.
  for (int rounds = 0; r < 7 && rounds < 16; ++rounds) {
    bool closed = false;
    for (int p = r; p <= 6; ++p) {
      const int planet = chain[size_t(p - 1)].Dispositor;
      Fill(chart, chain[size_t(p)], planet);
      placed.insert(planet);
      // The search covers all earlier slots, so a later chain also closes when it runs into a
      // planet of a previous chain. Leaving r on the repeat lets the next starting planet
      // overwrite it.
      if (inSlots(planet, p)) {
        r = p;
        closed = true;
        break;
      }
    }
    if (!closed) r = 7;
    for (int planet = 0; planet <= 6; ++planet)
      if (!placed.count(planet)) {
        Fill(chart, chain[size_t(std::min(r, 6))], planet);
        // Placed at once: a chain started late must not be started again in slot 6.
        placed.insert(planet);
        ++r;
        break;
      }
    if (r < 6)
      for (int k = 0; k <= r; ++k)
        if (chain[size_t(k)].Planet <= 6) placed.insert(chain[size_t(k)].Planet);
  }
  return chain;
}

// The first test that holds decides, so the order is a ranking: a planet both in domicile and
// exalted at x gets the domicile colour. In print the reception test is skipped and the state by
// sign shows instead.
TChainState ChainStateOf(TAstroEvent& chart, int p, double x, bool screen) {
  if (screen) {
    const int partner = MutualReceptionPartner(chart, p);
    if (partner != ChainNoPlanet && partner >= 0) return {QStringLiteral("#E6DCE9"), QStringLiteral("rmut"), partner};
  }
  if (IsInFall(p, x)) return {QStringLiteral("#CEFFCE"), QStringLiteral("infall")};
  if (IsInDetriment(p, x)) return {QStringLiteral("#dae5ea"), QStringLiteral("inexil")};
  if (IsInDomicile(p, x)) return {QStringLiteral("#FFE4AC"), QStringLiteral("_2529")};
  if (IsInSecondDomicile(p, x)) return {QStringLiteral("#ffd400"), QStringLiteral("insecdom")};
  if (IsExalted(p, x)) return {QStringLiteral("#ffff00"), QStringLiteral("inexalt")};
  // Colour is inserted as the value of a CSS background, so an image can stand where the others
  // have a colour code.
  return {QStringLiteral(" url(css/img/blanc-trans.png);"), QStringLiteral("pereg")};
}

QString TDocPlanetaryChains::ExplanationPage(int n) {
  // Numbers 4 and 104 lead to the same page, help/3005.htm.
  if (n >= 100) n -= 100;
  return QStringLiteral("help/%1.htm").arg(3001 + n);
}

TDocPlanetaryChains::TDocPlanetaryChains(const TAstroEvent& chart, const QString& title)
    : TDocumentWindow(chart, title, kChainsHelp), PrintHeader(title) {}

std::unique_ptr<TDocPlanetaryChains> TDocPlanetaryChains::Create(const TAstroEvent& chart, const QString& title) {
  std::unique_ptr<TDocPlanetaryChains> w(new TDocPlanetaryChains(chart, title));
  if (!w->BuildPage(false)) return nullptr;
  return w;
}

bool TDocPlanetaryChains::BuildPage(bool forPrint) {
  TAstroEvent& c = *Event;
  Slots = ComputePlanetaryChains(c);
  const bool screen = !forPrint;
  auto stateText = [&c, screen](int p, double x) {
    const TChainState s = ChainStateOf(c, p, x, screen);
    if (s.Key == QLatin1String("rmut")) return FormatResText(s.Key, Glyph(s.Partner));
    // A key with a leading underscore carries a text number, so _2529 looks up text 2529; other
    // keys are looked up by name.
    return s.Key.startsWith(u'_') ? GetResTextNum(s.Key.mid(1).toInt()) : GetResText(s.Key);
  };
  // The first two pairs replace template markup rather than markers: the columns go from 35 and 65
  // percent to 30 and 70, still 100 together.
  TPlaceholders values{{QStringLiteral("width=\"35%\""), QStringLiteral("width=\"30%\"")},
                       {QStringLiteral("width=\"65%\""), QStringLiteral("width=\"70%\"")},
                       {QStringLiteral("<!--chain1-->"), ChartIdentityHtml(c)}};
  for (int k = 0; k < 7; ++k) {
    const int p = Slots[size_t(k)].Planet;
    if (p < 0 || p >= ChainNoPlanet) continue;
    const double x = LongitudeOf(c, p);
    values.push_back({QStringLiteral("<c%1>").arg(k + 1),
                      QStringLiteral("style=\"background : %1\"").arg(ChainStateOf(c, p, x, screen).Colour)});
    QString cell = PlanetLink("openchain_", p);
    // A planet in a sign of its own is described by that sign, since naming its dispositor would
    // tell nothing new.
    if (IsInDomicile(p, x) || IsInSecondDomicile(p, x))
      cell += QStringLiteral("<br />") + GetResText(QStringLiteral("P_Rule")) + SignGlyphHtml(SignOfLongitude(x));
    else
      cell += QStringLiteral("<br />") + GetResText(QStringLiteral("RuledBy")) + Glyph(Slots[size_t(k)].Dispositor);
    cell += QStringLiteral("<br />") + stateText(p, x);
    TDignities d;
    DignitiesOfPoint(c, p, d);
    cell += DignityLines(d, true);
    values.push_back({QStringLiteral("<M%1>").arg(k + 1), cell});
  }
  for (int h = 1; h <= 12; ++h) {
    const double cusp = LongitudeOf(c, 31 + h);
    // The same function gives the dispositors, so v can be compared directly with the rulers of
    // the occupants below.
    const int v = ActiveRulerOf(cusp);
    if (v < 0 || v >= ChainNoPlanet) continue;
    values.push_back({QStringLiteral("<bgm%1>").arg(h),
                      QStringLiteral("style=\"background: %1\"").arg(ChainStateOf(c, v, LongitudeOf(c, v), screen).Colour)});
    QString occupants;
    for (int i = 0; i <= 29; ++i) {
      if (!IsPointActive(i) || HouseOfPointLead(c, false, i) != h) continue;
      occupants += QStringLiteral("<br />") + Glyph(i) + QStringLiteral(" ");
      const int d = ActiveRulerOf(LongitudeOf(c, i));
      // The occupant's own ruler is added in brackets only when it differs from the ruler of the
      // house.
      if (d != v && d >= 0 && d < ChainNoPlanet) occupants += QStringLiteral("(") + Glyph(d) + QStringLiteral(")");
    }
    // A house without active points shows the state of its ruler instead of a list.
    QString text = occupants.isEmpty() ? QStringLiteral("<br />") + stateText(v, LongitudeOf(c, v))
                                       : QStringLiteral("<br />") + FormatResText(QStringLiteral("ctsw"), occupants);
    TDignities d;
    // These are the dignities of the cusp's degree, not of the ruler, hence the other form of
    // DignityLines.
    DignitiesOfDegree(c, d, cusp);
    text += DignityLines(d, false);
    values.push_back({QStringLiteral("<!--M%1-->").arg(h),
                      QStringLiteral("<p style=\"font-weight: bold\">") +
                          FormatResText(QStringLiteral("nh"), HouseName(h)) + QStringLiteral("</p><p>") +
                          GetResText(QStringLiteral("ruled")) + QStringLiteral("</p>") + PlanetLink("open_chain_", v) +
                          text});
  }
  const std::optional<QString> file =
      WritePage(forPrint ? QStringLiteral("baseprintchains.htm") : QStringLiteral("basechains.htm"), values,
                forPrint ? QStringLiteral("printchainsp") : QStringLiteral("chainsp"), g_chainsCounter);
  if (!file) return false;
  if (!forPrint) {
    ShowPage();
    return true;
  }
  PrintFile = *file;
  // Without a print service the page is still written and the build counts as successful.
  if (TPagePrintMailService* service = PagePrintMailService())
    service->PrintPageFile(QApplication::activeWindow(), PrintFile, HtmlToAccents(PrintHeader) + QStringLiteral(" &b-&p-"),
                           PrintFooterLine(), QStringLiteral("yes"));
  return true;
}

bool TDocPlanetaryChains::HandleCommand(const QString& url) {
  const QString c = url.toLower();
  if (c.contains(QLatin1String(".htm"))) return IsResourceFolderUrl(url);
  if (c.contains(QLatin1String("print"))) {
    BuildPage(true);
    return true;
  }
  // The slot pictures send openchain_ and the house pictures open_chain_. Neither contains the
  // other, so the order of the two does not matter.
  for (const QLatin1String keyword : {QLatin1String("open_chain_"), QLatin1String("openchain_")}) {
    const int at = int(c.indexOf(keyword));
    if (at < 0) continue;
    bool ok = false;
    // Numbers 0 to 9 and 100 to 109 pass the check below: 104 is accepted, 15 and 200 are not.
    const int n = c.mid(at + keyword.size(), 100).trimmed().toInt(&ok);
    // A link without its number is ignored (the page asked for nothing).
    if (!ok || n < 0 || n >= 200 || (n % 100) > 9) return true;
    ChainNumber = n;
    RunScriptInMain(QStringLiteral("loadIFrame(%1)").arg(JsStringLiteral(ExplanationPage(n))));
    PumpMessages20ms();
    return true;
  }
  if (c.contains(QLatin1String("call_help"))) return HandleCommonCommand(QStringLiteral("help"));
  if (c.contains(QLatin1String("clipboard")) || c.contains(QLatin1String("saveas")) || c.contains(QLatin1String("close")))
    return HandleCommonCommand(url);
  return IsResourceFolderUrl(url);
}
