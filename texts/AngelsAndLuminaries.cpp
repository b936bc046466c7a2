/*
 * Builds small HTML pages about a birth chart: the three angels drawn from the Sun's longitude and
 * the birth hour, the Moon's phase, and the Sun or Moon in its sign. Each page builder sets the
 * output path, assembles the text in a string builder and returns whether the file was saved. The
 * angel functions share one table object: LocateAngel places it on a row, and the text getters and
 * placeholder filling then read that row until the table is closed.
 */
#include "texts/AngelsAndLuminaries.h"

#include "chart/AstroEvent.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/StringsBuilder.h"
#include "texts/InterpBase.h"
#include "texts/InterpSignesMaison.h"
#include "texts/PageFrame.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kAngelsCrLf = QStringLiteral("\r\n");

// Reads the row the shared table stands on, so LocateAngel must come first. Any language other
// than English gets the French column.
QString AngelColumn(const QString& french, const QString& english) {
  return DataModule().TableAngels().FieldText(Language() == LangEnglish ? english : french);
}

// The chart's identity in plain lines, escaped, one line per break, the name in bold.
QString AngelsChartDataHtml(TAstroEvent& chart) {
  QString plain;
  chart.AppendChartData(false, QString(), plain, false);
  // Escaping comes before the markup is added, otherwise the span and the breaks would themselves
  // be escaped. The name is escaped too so that it still matches: "A & B" stands as "A &amp; B" on
  // both sides.
  QString html = HtmlEscape(plain);
  const QString name = HtmlEscape(chart.Chart.Names[D_nom]);
  // Only a name at the very start is made bold; the same words further down stay plain.
  if (!name.isEmpty() && html.startsWith(name))
    html.replace(0, name.size(), QStringLiteral("<span class=\"pweight\">") + name + QStringLiteral("</span>"));
  html.replace(kAngelsCrLf, QStringLiteral("<br />"));
  return html;
}

// The page of one luminary in its sign: title, heading, the text of the point in the
// sign for the subject's sex, completed with the name.
bool BuildLuminarySignPage(TAstroEvent& chart, int point, const QString& titleKey, const QString& heading,
                           const QString& fileName, QString& path) {
  // The path is set before anything can fail, so the caller has it even when the save returns
  // false.
  path = LangResPath(fileName);
  const int sign = chart.GetSign(point);
  TStringsBuilder b(20000);
  b.Add(HtmlPageHeader(AccentsToHtml(GetResText(titleKey)), QString(), true, QString()) + kAngelsCrLf);
  b.Add(HtmlH4(AccentsToHtml(heading)));
  QString text;
  InterpretationTextWhere(SubjectTextField(chart.Chart), chart.Chart.Names[D_nom],
                          {QStringLiteral("Filename:oldinterp1"), QStringLiteral("i1:") + InterpPlanetKey(point),
                           QStringLiteral("i2:Rien"), QStringLiteral("i3:") + InterpSignKey(sign)},
                          true, false, QString(), text);
  b.Add(text);
  b.Add(kAngelsCrLf + QStringLiteral("</body></html>"));
  return b.SaveToFile(path);
}

}  // namespace

// Returns a reference to the function's static, so a caller can advance the count as well as read
// it; it starts at 0 and lasts as long as the process.
int& ShortPagesCounter() {
  static int counter = 0;
  return counter;
}

TGuardianAngels GuardianAngelsOf(double sunLongitude, double civilJulDay) {
  int16_t year = 0, month = 0, day = 0;
  double hour = 0;
  // Only the hour is used below; the calendar flag matters to the date parts alone.
  RevJulDay(civilJulDay, IsGregorianJulDay(civilJulDay) ? GregorianCalendarFlag : JulianCalendarFlag, year, month,
            day, hour);
  TGuardianAngels angels;
  // With a longitude from 0 up to 360, both numbers run from 0 to 71. The first gives each angel 5
  // degrees in a row, the second one degree at a time, starting again every 72 degrees: 100
  // degrees gives 20 and 28.
  angels.BySpan = int(std::trunc(sunLongitude / 5.0));
  angels.ByDegree = int(std::trunc(FloatMod(sunLongitude, 72.0)));
  // The hour comes back from the Julian day a hair short of a round time (13h as
  // 12:59:59.99…): taken to the nearest second, a birth at 13h keeps the angel of 13h.
  const double seconds = std::round(hour * 3600.0);
  // Each angel holds 20 minutes, or 1200 seconds: 13h is 46800 seconds and gives 39, where
  // 46799.99 would give 38. The clamp is for the last half second of the day, which rounds to
  // 86400 and would give 72.
  angels.ByHour = std::clamp(int(std::trunc(seconds / 1200.0)), 0, 71);
  return angels;
}

// Numbers count from 0 while Indx counts from 1. A separate query checks that the row exists
// first, so an unknown number returns false and leaves the shared table on its former row.
bool LocateAngel(int number) {
  SqlQuery probe(DataModule().Connection());
  if (!probe.Prepare(QStringLiteral("SELECT Indx FROM angels WHERE Indx = ?1")) || !probe.Bind(1, number + 1) ||
      !probe.Open() || probe.Eof())
    return false;
  SqlQuery& table = DataModule().TableAngels();
  return table.Prepare(QStringLiteral("SELECT * FROM angels WHERE Indx = ?1")) && table.Bind(1, number + 1) &&
         table.Open() && !table.Eof();
}

QString AngelName() { return DataModule().TableAngels().FieldText(QStringLiteral("Nom")).trimmed(); }
QString AngelMeaning() { return AngelColumn(QStringLiteral("Traduction"), QStringLiteral("ETrad")).trimmed(); }
QString AngelEffects() { return AngelActionText(); }
QString AngelDates() { return AngelColumn(QStringLiteral("jour"), QStringLiteral("Ejour")).trimmed(); }
QString AngelHours() { return AngelColumn(QStringLiteral("Heure"), QStringLiteral("EHeure")).trimmed(); }

// The suffix picks one angel's markers: "ag" fills <!--ag-->, <!--signif_ag--> and so on with the
// current row's texts, whatever their case in the template.
void FillAngelPlaceholders(const QString& suffix, QString& text) {
  // The table's texts are ours, but they go into markup all the same.
  const auto put = [&](const QString& stem, const QString& value) {
    text.replace(QStringLiteral("<!--") + stem + suffix + QStringLiteral("-->"), HtmlEscape(value),
                 Qt::CaseInsensitive);
  };
  put(QString(), AngelName());
  put(QStringLiteral("signif_"), AngelMeaning());
  put(QStringLiteral("effets_"), AngelEffects());
  put(QStringLiteral("dates_"), AngelDates());
  put(QStringLiteral("heures_"), AngelHours());
}

bool BuildAngelsPage(TAstroEvent& chart, QString& path) {
  // The destructor closes the shared table on every way out, including the early return for an
  // empty template.
  struct TCloseAngels {
    ~TCloseAngels() { DataModule().TableAngels().Close(); }
  } closeAngels;
  path = LangResPath(QStringLiteral("__TempFile__Angels") + QString::number(ShortPagesCounter()) +
                     QStringLiteral(".htm"));
  // Advanced before the template is read, so a failed build uses up its number too.
  ++ShortPagesCounter();
  TStringsBuilder b(20000);
  QString page = ReadPageTemplate(LangResPath(QStringLiteral("base_a.htm")));
  if (page.isEmpty()) return false;
  page.replace(QStringLiteral("<!--#Datas#-->"), AngelsChartDataHtml(chart), Qt::CaseInsensitive);

  const TGuardianAngels angels = GuardianAngelsOf(chart.Chart.Points[0].Longitude, chart.Chart.Date.GetTrueJulDay());
  const struct {
    const char* suffix;
    int number;
  } angelSlots[] = {{"ag", angels.BySpan}, {"ac", angels.ByDegree}, {"ae", angels.ByHour}};
  // Filling has to follow locating within each turn, because all three angels pass through the
  // same table.
  for (const auto& slot : angelSlots) {
    LocateAngel(slot.number);
    FillAngelPlaceholders(QString::fromLatin1(slot.suffix), page);
  }
  b.SetText(AccentsToHtml(page));
  return b.SaveToFile(path);
}

bool BuildMoonPhasePage(TAstroEvent& chart, QString& path) {
  path = LangResPath(QStringLiteral("__tempfile__ lunaison.htm"));
  double angle = chart.GetLongitude(1) - chart.GetLongitude(0);
  // Brings the Moon's lead over the Sun into one turn: Moon at 10 and Sun at 350 give -340, then
  // 20, phase 0 and the text "_ph_1". A tiny negative difference can round to 360 exactly, which
  // the clamp keeps at phase 7.
  if (angle < 0) angle += 360.0;
  const int phase = std::clamp(int(std::trunc(angle / 45.0)), 0, 7);
  TStringsBuilder b(20000);
  b.Add(HtmlPageHeader(AccentsToHtml(GetResText(QStringLiteral("lunson"))), QString(), true, QString()) + kAngelsCrLf);
  b.Add(HtmlH4(AccentsToHtml(GetResText(QStringLiteral("phLune")).trimmed()) + QStringLiteral(" &mdash; ") +
               AccentsToHtml(GetResText(QStringLiteral("_ph_%1").arg(phase + 1)))));
  b.Add(LunationText(chart));
  b.Add(kAngelsCrLf + QStringLiteral("</body></html>"));
  return b.SaveToFile(path);
}

bool BuildSunSignPage(TAstroEvent& chart, QString& path) {
  // The point passed and the sign named in the heading must use the same index, 0 here and 1 for
  // the Moon, or heading and text would disagree.
  return BuildLuminarySignPage(chart, 0, QStringLiteral("ssol"),
                               FormatResText(QStringLiteral("suninsign"), ZodiacSignName(chart.GetSign(0))),
                               QStringLiteral("__tempfile__SunSign.htm"), path);
}

bool BuildMoonSignPage(TAstroEvent& chart, QString& path) {
  return BuildLuminarySignPage(chart, 1, QStringLiteral("moonsi"),
                               FormatResText(QStringLiteral("moonsi1"), ZodiacSignName(chart.GetSign(1))),
                               QStringLiteral("__tempfile__MoonSign.htm"), path);
}
