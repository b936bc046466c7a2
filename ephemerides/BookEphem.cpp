/*
 * Computes one month of daily body positions, searches it for eclipses and lunar phases, and
 * writes the result as an HTML page. ComputeMonth fills the day table and then runs both searches;
 * BuildMonthPage reads what they left, so it must follow ComputeMonth when Month or Year changes.
 * Display picks the stored field a cell prints, so another coordinate needs a new page but no new
 * computation. The work moves the date and city of the object's own Event and changes global
 * options; two scope classes put back the options and, after each search, the chart records.
 */
#include "ephemerides/BookEphem.h"

#include "calculators/CalcPhaseLune.h"
#include "calculators/SkyEvents.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartRulers.h"
#include "chart/IndianTables.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/AtlasService.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"

#include <algorithm>
#include <cmath>

namespace {

// Puts the options the month table must not follow back when it is done, also when a
// step raises.
class TBookOptionsScope {
public:
  // Member initializers run before the constructor body, so the three options are saved before
  // they are overwritten.
  TBookOptionsScope() : ra(Vars.UseARPosition), type(Vars.ChartType), stars(Vars.CalcStarsRisingCulminating) {
    Vars.UseARPosition = false;
    Vars.ChartType = 0;
    Vars.CalcStarsRisingCulminating = false;
  }
  ~TBookOptionsScope() {
    Vars.UseARPosition = ra;
    Vars.ChartType = type;
    Vars.CalcStarsRisingCulminating = stars;
  }

private:
  bool ra;
  uint8_t type;
  bool stars;
};

// The chart records saved and put back around the searches that move the chart.
class TSavedCharts {
public:
  // Holds a reference to the event and full copies of both records. The event must outlive this
  // object, and what a search writes into Chart or Second is lost at the end of the scope, so
  // results have to be kept elsewhere.
  explicit TSavedCharts(TAstroEvent& e) : event(e), chart(e.Chart), second(e.Second) {}
  ~TSavedCharts() {
    event.Chart = chart;
    event.Second = second;
  }

private:
  TAstroEvent& event;
  TEphem chart, second;
};

// The value of a display and the value whose sign the previous day is compared with.
double DisplayValue(const TBookEphemEntry& e, uint8_t display) {
  // These codes are the ones BookEphemDisplay returns, and they also index kTitles and select the
  // layout in CellText. A new code has to be added in all of these places.
  switch (display) {
    case 1: return e.SiderealLongitude;
    case 2: return e.Latitude;
    case 3: return e.Declination;
    case 4: return e.ChartDeclination;
    case 5: return e.RightAscension;
    case 6: return e.HelioLongitude;
    case 7: return e.HelioLongitudeZodiac;
    default: return e.Longitude;
  }
}

QString Cell(const QString& width, const QString& text) {
  return QStringLiteral("<td width=\"%1\" class=\"tnb\">%2</td>").arg(width, text);
}

QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString HmsCells(double hours, const QString& w1, const QString& w2, const QString& w3) {
  const TAngleParts h = SplitAngle(hours, TShownTo::Second, 24);
  return Cell(w1, TwoDigits(h.Degrees)) + Cell(w2, TwoDigits(h.Minutes)) + Cell(w3, TwoDigits(h.Seconds));
}

QString RightAlignedRow(const QString& tableOpen, const QString& cells) {
  return tableOpen + QStringLiteral("<tr align=\"right\">") + cells + QStringLiteral("</tr></table>");
}

const QString& PlainTableOpen() {
  static const QString open =
      QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">");
  return open;
}

}  // namespace

uint8_t BookEphemDisplay(int coordinateItem, bool sidereal) {
  // Rows are coordinate items, columns tropical and sidereal. Latitude and right ascension have
  // the same code in both columns because the zodiac does not alter them. Item 4 with the sidereal
  // box ticked gives 7, which DisplayValue reads as HelioLongitudeZodiac.
  static constexpr uint8_t kDisplay[5][2] = {{0, 1}, {2, 2}, {3, 4}, {5, 5}, {6, 7}};
  // An item outside 0..4 falls back to longitude instead of reading past the table.
  if (coordinateItem < 0 || coordinateItem > 4) coordinateItem = 0;
  return kDisplay[coordinateItem][sidereal ? 1 : 0];
}

// Walks the display positions and keeps the bodies of the chosen set, so the result follows the
// display order and not the body numbers. Its order fixes the columns of the page. A set other
// than 0, 1 or 2 gives an empty list.
std::vector<int> BookEphemShownBodies(int bodySet, bool orderToHindu) {
  std::vector<int> bodies;
  for (int position = 0; position < BookEphemBodyCount; ++position) {
    const int b = IndianOrderPlanet(position, orderToHindu);
    // Bodies 15 to 17 are left out of every set. The upper bound matters because ComputeMonth
    // fills rows 0..22 of Days and no others.
    if (b == 15 || b == 16 || b == 17 || b >= BookEphemBodyCount) continue;
    const bool shown = bodySet == 0   ? b <= 9
                       : bodySet == 1 ? (b <= 6 || b == 10 || b == 11)
                       : bodySet == 2 ? ((b >= 10 && b <= 14) || (b >= 18 && b <= 22))
                                      : false;
    if (shown) bodies.push_back(b);
  }
  return bodies;
}

QString BookEphemScreenStyle(QString css, int width) {
  if (width < 1200 && css.contains(QLatin1String("3mm"))) {
    css.replace(QStringLiteral("3mm"), QStringLiteral("9px"));
    css.replace(QStringLiteral("27.0cm"), QStringLiteral("26.0cm"));
  } else if (width > 1200 && css.contains(QLatin1String("9px"))) {
    css.replace(QStringLiteral("26.0cm"), QStringLiteral("27.0cm"));
  }
  return css;
}

QString BookEphemDayText(double jd) {
  // The nudge is under a hundredth of a second (0.0000001 day is 0.00864 s). It keeps a moment
  // meant as midnight, but stored a hair below it, from being given the previous day's number.
  const QString day = QString::number(DayOfJulDay(jd + 0.0000001));
  if (Language() == LangFrench) return QStringLiteral("le ") + day + QStringLiteral(" &agrave; ") + TimeStrOfJulDay(jd);
  return day + QStringLiteral(" at ") + TimeStrOfJulDay(jd);
}

TBookEphemMonth::TBookEphemMonth(const TAstroEvent& chart) : Event(std::make_unique<TAstroEvent>()) {
  Event->LoadEphems(&chart.Chart, &chart.Second, chart.Wheel3, chart.Wheel4, chart.Wheel5);
}

// Defined here because the header only forward-declares TAstroEvent, and unique_ptr needs the
// complete type to delete it.
TBookEphemMonth::~TBookEphemMonth() = default;

// Changes Month and Year only; Days and the lines keep the old month until ComputeMonth runs.
void TBookEphemMonth::StepMonth(int delta) {
  // Works on a month counted from 0. From January 2000 with delta -1, m is -1: the floor takes one
  // year off, and the double modulo turns -1 into 11, giving December 1999. Plain integer division
  // would round -1/12 to 0 and leave the year unchanged.
  int m = Month - 1 + delta;
  Year += int(std::floor(m / 12.0));
  m = ((m % 12) + 12) % 12;
  Month = m + 1;
}

// Steps Event through the month at 0h, one day at a time, and copies the values the page can show
// into Days. The option scope lasts to the end of the method, so it covers the two searches as
// well.
void TBookEphemMonth::ComputeMonth() {
  TBookOptionsScope options;
  TEphem& c = Event->Chart;
  const double start = JulDayOf(1, Month, Year);
  const int length = MonthLength(Month, Year);
  tcity none;
  none.CountryNumber = -1;
  c.Date.PutCityRecord(none);
  c.VariantType = 0;
  double jd = start;
  DayCount = 0;
  // The month test ends the loop at the first day of the next month; the count keeps DayCount
  // within the second dimension of Days.
  while (JulDayMonth(jd) == Month && DayCount < BookEphemMaxDays) {
    c.Date.SetJjulien(jd);
    c.Date.SetTrueJulDay(jd);
    // The bodies and the sidereal time only: houses, magnitudes and the Uranian bodies
    // of a chart would cost twice the month and show nowhere in the book.
    Event->ComputeBodyPositions();
    c.Date.SetJjulien(jd);
    c.Date.SetTrueJulDay(jd);
    for (int b = 0; b < BookEphemBodyCount; ++b) {
      const TPointEntry& p = c.Points[size_t(b)];
      TBookEphemEntry& e = Days[size_t(b)][size_t(DayCount)];
      e.JulDay = jd;
      e.Longitude = p.Longitude;
      e.HelioLongitude = p.HelioLongitude;
      // The chart keeps right ascension in degrees and the book in hours: 180 degrees become 12
      // hours.
      e.RightAscension = p.RightAscension / 360.0 * 24.0;
      e.Latitude = p.Latitude;
      e.Declination = p.Declination;
      e.SiderealTime = c.SiderealTime;
      // A speed of exactly 0 counts as direct.
      e.Retrograde = p.Speed < 0 ? 1 : 0;
      // The switch lives until the end of this body's pass, so the three values below are read
      // under it. The tropical values above are taken before it exists.
      TSiderealSwitch sidereal(true);
      e.SiderealLongitude = Event->GetLongitude(b);
      e.HelioLongitudeZodiac = Event->ToChartZodiac(p.HelioLongitude);
      e.ChartDeclination = Event->GetDeclination(b);
    }
    ++DayCount;
    jd += 1.0;
  }
  // The searches come after the day loop because they use the same Event and set its date
  // themselves. The end passed is 0h of the day after the last one, so the whole last day is
  // covered.
  FindEclipses(start, start + length);
  FindPhases(start, start + length);
}

void TBookEphemMonth::FindEclipses(double start, double end) {
  // The eclipse search works on Event itself; its records are put back on return, so FindPhases
  // starts from the state the day loop left.
  TSavedCharts saved(*Event);
  EclipseLines.clear();
  Eclipses.clear();
  // The searches start at the month (a search over the whole year and the next finds
  // the same eclipses at a dozen times the cost); solar eclipses come first.
  for (const bool solar : {true, false}) {
    std::vector<TEclipseEntry> entries;
    if (solar)
      SolarEclipsesBetween(*Event, start, end, entries);
    else
      LunarEclipsesBetween(*Event, start, end, entries);
    for (const TEclipseEntry& entry : entries) {
      QString type;
      EclipseTypeText(entry.Type, type);
      // Eclipses and EclipseLines grow together, so the same index names the same eclipse in both.
      Eclipses.push_back({entry.JulDay, entry.Type, solar});
      EclipseLines << AccentsToHtml(GetResTextKey(QStringLiteral("2108")) + QLatin1Char(' ') +
                                    Little2PointGlyphHtml(solar ? 0 : 1, 1) + QLatin1Char(' ') + type.toLower() +
                                    QStringLiteral("<br />") + BookEphemDayText(entry.JulDay));
    }
  }
}

// Asks for the four phases of several lunations, keeps the moments that fall inside the month,
// then looks one lunation either side of each for a second occurrence. Results go to PhaseTimes in
// the order new, full, first quarter, last quarter, and from there to PhaseLines.
void TBookEphemMonth::FindPhases(double start, double end) {
  TSavedCharts saved(*Event);
  PhaseLines.clear();
  TEphem& c = Event->Chart;
  // ComputeMonth gave the chart a record without a country; the phases need the predefined city's
  // clock. The saved records bring the earlier city back at the end.
  c.Date.PutCityRecord(ToCity(Vars.VillePredefine));
  // The clock of that city, not a fixed zone the chart may have carried.
  c.Date.SpecialZone = -24.0;
  auto momentsFrom = [&](double jd, double (&moments)[4]) {
    c.Date.SetJjulien(jd);
    c.Date.SetTrueJulDay(jd);
    TCalcPhaseLune calc(*Event, 0, 165);
    LunationPhaseMoments(calc, moments);
  };
  // The lunations of the 1st, of the 15th and of the last day. The lunation the phase
  // computation takes for a day can be the one before it: with the 1st and the last day
  // alone, January 2003 and July 2008 lose all four phases.
  double found[3][4] = {};
  momentsFrom(start, found[0]);
  momentsFrom(start + 14, found[1]);
  momentsFrom(start + MonthLength(Month, Year) - 1, found[2]);
  for (std::vector<double>& times : PhaseTimes) times.clear();
  // A phase found twice (from two of those days) is one phase.
  auto add = [&](int i, double t) {
    // This test alone decides whether a moment belongs to the month, so the searches may ask for
    // lunations that reach beyond it. Both ends are accepted.
    if (t < start || t > end) return false;
    // Two days is far below the 29.5 days between two occurrences of one phase, so the same moment
    // computed twice is dropped while a true second occurrence is kept.
    for (double known : PhaseTimes[size_t(i)])
      if (std::fabs(known - t) < 2) return false;
    PhaseTimes[size_t(i)].push_back(t);
    return true;
  };
  for (const auto& moments : found)
    for (int i = 0; i < 4; ++i) add(i, moments[i]);
  // A phase can come twice in a month (two full Moons, a "blue moon"): a lunation before
  // or after each one found is asked for from the middle of that lunation, so that the
  // computation takes it and not its neighbour.
  static constexpr double kLunation = 29.530589;
  // Mean age of each phase in days from the new moon, in the index order of moments: about 0,
  // 14.77, 7.38 and 22.15.
  static constexpr double kPhaseAge[4] = {0, kLunation / 2, kLunation / 4, 3 * kLunation / 4};
  for (int i = 0; i < 4; ++i) {
    // A copy, because add appends to the same vector and could invalidate the iterators of a loop
    // over it.
    const std::vector<double> known = PhaseTimes[size_t(i)];
    for (double t : known)
      for (double other : {t - kLunation, t + kLunation}) {
        // The estimate uses the mean lunation and can miss the true moment by some hours, so two
        // days of slack are allowed here; add then applies the exact limits. A full moon a quarter
        // day into a 31-day month puts the next estimate at start + 29.78, which is worth asking
        // for.
        if (other < start - 2 || other > end + 2) continue;
        double moments[4] = {};
        // Subtracting the age gives the new moon of that lunation, and half a lunation leads to
        // its middle. For a last quarter this is 7.38 days before the estimate, for a first
        // quarter 7.38 days after, and for a full moon the estimate itself.
        momentsFrom(other - kPhaseAge[i] + kLunation / 2, moments);
        add(i, moments[i]);
      }
    // An occurrence from the lunation before is appended after the one it was derived from, so the
    // list needs sorting.
    std::sort(PhaseTimes[size_t(i)].begin(), PhaseTimes[size_t(i)].end());
  }
  // The phase glyphs of new moon, full moon, first and last quarter.
  static constexpr int kGlyph[4] = {4, 0, 6, 2};
  for (int i = 0; i < 4; ++i) {
    QStringList lines;
    for (double t : PhaseTimes[size_t(i)])
      lines << LunarPhaseGlyphHtml(kGlyph[i]) + QStringLiteral("<br />") + BookEphemDayText(t);
    // A phase the month lacks (a February without a full moon) leaves its line empty.
    PhaseLines << lines.join(QStringLiteral("<br />"));
  }
}

// Builds one body's cell for one day as a small nested table. It looks at the day before to decide
// which marks to print, so a row cannot be built without its predecessor in Days.
QString TBookEphemMonth::CellText(int body, int day) const {
  const TBookEphemEntry& e = Days[size_t(body)][size_t(day)];
  QString mark;
  if (Display != 6) {
    const bool retro = e.Retrograde != 0;
    // The first row has no day before it, so it states a retrograde motion already under way.
    // Later rows mark changes only: retrograde on days 5 to 12 gives one mark on day 5 and the
    // direct mark on day 13.
    if (day == 0) {
      if (retro) mark = RetrogradeCarRetHtml();
    } else {
      const bool before = Days[size_t(body)][size_t(day - 1)].Retrograde != 0;
      if (retro && !before) mark = RetrogradeCarRetHtml();
      if (!retro && before) mark = DirectCarRetHtml();
    }
  }
  const double v = DisplayValue(e, Display);
  switch (Display) {
    case 0: case 1: case 6: case 7: {
      // The sign shown is that of the rounded place: 29°59'59.7" is 00°00'00" of the next sign.
      const TAngleParts place = SplitLongitude(v, TShownTo::Second);
      const int sign = place.Sign;
      // The day before is rounded in the same way, so the glyph stands where the printed sign
      // changes. A body that turns back into the sign it left gets its glyph again.
      const bool showSign =
          day == 0 ||
          SplitLongitude(DisplayValue(Days[size_t(body)][size_t(day - 1)], Display), TShownTo::Second).Sign != sign;
      const QString smallMark =
          mark.isEmpty() ? QString() : QStringLiteral("<span style=\"font-size: 6pt\">") + mark + QStringLiteral("</span>");
      QString signCell;
      if (showSign)
        signCell = Cell(QStringLiteral("26%"), LittleSignGlyphHtml(sign) + smallMark);
      else if (!mark.isEmpty())
        signCell = Cell(QStringLiteral("24%"), smallMark);
      else
        signCell = Cell(QStringLiteral("26%"), QStringLiteral("&nbsp;"));
      return RightAlignedRow(PlainTableOpen(), Cell(QStringLiteral("24%"), TwoDigits(place.Degrees)) + signCell +
                                                   Cell(QStringLiteral("25%"), TwoDigits(place.Minutes)) +
                                                   Cell(QStringLiteral("25%"), TwoDigits(place.Seconds)));
    }
    case 2: case 3: case 4: {
      // The sign becomes a letter and the parts are printed without it: -12.5 degrees reads 12 S
      // 30 00.
      const TAngleParts a = SplitAngle(v, TShownTo::Second);
      return RightAlignedRow(
          HtmlTableOpenTag(QStringLiteral("100%"), QStringLiteral("\"0\""), QStringLiteral("cellspacing=\"0\" cellpadding=\"0\"")),
          Cell(QStringLiteral("30%"), TwoDigits(a.Degrees)) +
              Cell(QStringLiteral("20%"), a.Negative ? QStringLiteral("S") : QStringLiteral("N")) +
              Cell(QStringLiteral("25%"), TwoDigits(a.Minutes)) + Cell(QStringLiteral("25%"), TwoDigits(a.Seconds)));
    }
    // Right ascension, already in hours. The fourth cell holds the motion mark, or a blank that
    // keeps the columns aligned.
    default:
      return RightAlignedRow(PlainTableOpen(), HmsCells(v, QStringLiteral("24%"), QStringLiteral("26%"), QStringLiteral("26%")) +
                                                   Cell(QStringLiteral("24%"), mark.isEmpty() ? QStringLiteral("&nbsp;") : mark));
  }
}

// Fills the page from the stored results without computing positions. Display must lie in 0..7,
// since it indexes the titles. Replacements that find no match change nothing, so the literal
// strings must agree with the templates character for character.
QString TBookEphemMonth::BuildMonthPage() const {
  QString page = ReadPageTemplate(LangResPath(QStringLiteral("Base_gen.htm")));
  page.remove(QStringLiteral("bordercolorlight=\"#afb48d\" bordercolordark=\"#afb48d\""));
  page.remove(QStringLiteral("bordercolor=\"#afb48d\""));
  page.replace(QStringLiteral("line-height:110%;"), QStringLiteral("line-height:100%;"));
  page.replace(QStringLiteral("border=\".15mm\""), QStringLiteral("border=\"1\""));
  page.replace(QStringLiteral("style=\"border-collapse:collapse; border:thin solid #B9AE7B; mso-border-alt:solid #afb48d .15mm\""),
               QStringLiteral("style=\"border-collapse:collapse; border:1px solid #A0ADCF; margin:0; border-spacing:0; padding:0\""));
  // With the option off the placeholder stays in the page, where a browser treats it as an HTML
  // comment and shows nothing.
  if (Vars.UseTopocentricsPositions) {
    const tcity city = ToCity(Vars.VillePredefine);
    const QString country = AtlasService() ? AtlasService()->CountryName(city.CountryNumber) : QString();
    page.replace(QStringLiteral("<!--useparallax-->"),
                 FormatResText(QStringLiteral("tboe11"), HtmlEscape(city.CityName), HtmlEscape(country)),
                 Qt::CaseInsensitive);
  }
  QString row = LoadFileToStr(LangResPath(QStringLiteral("Create_ephem.txt")));
  // These two edits match the day and sidereal time placeholders, so they must be made before the
  // row loop fills them.
  row.replace(QStringLiteral("<p><!--day--></p>"), QStringLiteral("<p align=\"center\"><!--day--></p>"));
  row.replace(QStringLiteral("<td width=\"8%\" class=\"tnb\" ><!--ts--></td>"),
              QStringLiteral("<td width=\"8%\" class=\"tnb\"  align=\"right\"><!--ts--></td>"));

  // The index in this list ties heading to column: title_0 and p1 belong to the same body, as
  // titles count from 0 and cells from 1.
  const std::vector<int> bodies = BookEphemShownBodies(int(BodySet), Vars.OrderToHindu);
  for (size_t k = 0; k < bodies.size(); ++k)
    page.replace(QStringLiteral("<!--title_%1-->").arg(k), Little2PointGlyphHtml(bodies[k], 1), Qt::CaseInsensitive);
  // The heading of the month's page, the same place in both editions' template.
  page.replace(QStringLiteral("<!--monthtitle-->"), AccentsToHtml(MonthNameOf(Month) + QLatin1Char(' ') + QString::number(Year)));

  QString eclipse1, eclipse2;
  if (EclipseLines.size() == 1) eclipse1 = EclipseLines[0];
  if (EclipseLines.size() == 2) {
    eclipse1 = EclipseLines[0];
    eclipse2 = EclipseLines[1];
  }
  // The page has two places, so the first two lines share one. Since solar eclipses are listed
  // first, a month with two solar eclipses around a lunar one shows both solar ones together and
  // the lunar one beside them.
  if (EclipseLines.size() >= 3) {
    eclipse1 = EclipseLines[0] + QStringLiteral("<br />") + EclipseLines[1];
    eclipse2 = EclipseLines[2];
  }
  page.replace(QStringLiteral("<!--eclipse1-->"), eclipse1, Qt::CaseInsensitive);
  page.replace(QStringLiteral("<!--eclipse2-->"), eclipse2, Qt::CaseInsensitive);
  for (int i = 0; i < 4; ++i)
    page.replace(QStringLiteral("<!--ph%1-->").arg(i + 1), i < PhaseLines.size() ? PhaseLines[i] : QString(),
                 Qt::CaseInsensitive);
  // The eclipses are dated in UT, the phases on the clock of the predefined city: each
  // column says which.
  page.replace(QStringLiteral("<!--phaseclock-->"),
               HtmlEscape(FormatResText(QStringLiteral("tboe_phaseclock"), CapitalizeWords(ToCity(Vars.VillePredefine).CityName))),
               Qt::CaseInsensitive);

  const QString hmsHead = QStringLiteral("<td width=\"33%\">h&nbsp;</td><td width=\"33%\">m&nbsp;</td><td width=\"33%\">s&nbsp;</td>");
  page.replace(QStringLiteral("<ts>"), RightAlignedRow(PlainTableOpen(), hmsHead), Qt::CaseInsensitive);
  QString legend;
  // The longitude and latitude legends follow the order of the cells CellText writes, with the
  // blank above the sign glyph or the N/S letter. A change of layout there needs the same change
  // here.
  if (Display == 0 || Display == 1 || Display == 6 || Display == 7)
    legend = QStringLiteral("<td width=\"24%\">&deg;</td><td width=\"26%\">&nbsp;</td><td width=\"26%\">&#8217;</td><td width=\"24%\">&#8221;</td>");
  else if (Display == 5)
    legend = hmsHead;
  else
    legend = QStringLiteral("<td width=\"30%\">&deg;</td><td width=\"20%\">&nbsp;</td><td width=\"25%\">&#8217;</td><td width=\"25%\">&#8221;</td>");
  page.replace(QStringLiteral("<leg>"), RightAlignedRow(PlainTableOpen(), legend), Qt::CaseInsensitive);
  static const char* const kTitles[8] = {"tboe4", "tboe5", "tboe7", "tboe8", "tboe9", "tboe6", "tboe2", "tboe3"};
  page.replace(QStringLiteral("<!--ti-->"), AccentsToHtml(GetResText(QLatin1String(kTitles[Display]))), Qt::CaseInsensitive);

  QStringList rows;
  for (int d = 0; d < DayCount; ++d) {
    QString r = row;
    // The date and the sidereal time are the same for every body, so row 0 serves even when body 0
    // is not among those shown.
    const double jd = Days[0][size_t(d)].JulDay;
    // The nested tables open with a tr tag that carries an align attribute, so this match is
    // limited to bare row tags.
    r.replace(QStringLiteral("<tr>"), WeekDayOfJulDay(jd) == 0 ? QStringLiteral("<tr class=\"sunday\">")
                                                               : QStringLiteral("<tr class=\"othersdays\">"));
    r.replace(QStringLiteral("<!--day-->"), QString::number(DayOfJulDay(jd + 0.0000001)), Qt::CaseInsensitive);
    r.replace(QStringLiteral("<!--ts-->"),
              RightAlignedRow(PlainTableOpen(), HmsCells(Days[0][size_t(d)].SiderealTime, QStringLiteral("33%"),
                                                         QStringLiteral("33%"), QStringLiteral("33%"))),
              Qt::CaseInsensitive);
    // From the last number down: "<!--p1-->" must not take the start of "<!--p10-->".
    for (int k = int(bodies.size()); k >= 1; --k)
      r.replace(QStringLiteral("<!--p%1-->").arg(k), CellText(bodies[size_t(k - 1)], d), Qt::CaseInsensitive);
    rows << r;
  }
  // The rows go in after the headings and legends are filled and before the font sizes are
  // changed, so the size replacements below also reach the markup inside the cells.
  page.replace(QStringLiteral("<!--new_line-->"), rows.join(QStringLiteral("\r\n")), Qt::CaseInsensitive);
  page.replace(FontSizeStyle8(), QStringLiteral("font-size: 2.6mm"));
  page.replace(FontSizeStyle9(), QStringLiteral("font-size: 2.6mm"));
  page.replace(QStringLiteral("8pt"), QStringLiteral("2.3mm"));
  return page;
}
