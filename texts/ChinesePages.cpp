// The pages of Chinese astrology and numerology in the information panel: the five
// pillars of the birth with a link to each animal (kind 44), the page of one Chinese
// sign with the way back (kinds 101 to 113) and the life-path number (kind 42). Their
// texts are rows of table Interpretations chosen by fields ("china", "chemin").
#include "texts/ChinesePages.h"

#include "chart/AstroEvent.h"
#include "chart/ChineseCalendar.h"
#include "chart/PlanetaryHours.h"
#include "foundation/DatedPlace.h"
#include "foundation/JulianDate.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/InfoPageKinds.h"
#include "texts/InterpBase.h"
#include "texts/PageFrame.h"

#include <cmath>

namespace {

// Text number of the animal with index 0. The index is added to it, so the names must stay
// consecutive and in the order of the pillar indexes.
constexpr int kAnimalTexts = 58000;

// The sum of the decimal digits of n (n >= 0).
int DigitSum(int n) {
  int s = 0;
  // Takes the digits from the low end: 1987 gives 7 + 8 + 9 + 1 = 25. For 0 the loop does not run
  // and the sum is 0.
  for (; n > 0; n /= 10) s += n % 10;
  return s;
}

// One row of the pillars table: the animal's picture and its linked name in the row's text.
QString PillarRowHtml(int animal, const QString& rowText, const char* width, const QString& errorKey) {
  // The link carries the animal's index from 0, while the picture files count from 1: animal 0
  // links to china/0.china and shows china-1.png. The tag is left open here because it is used
  // twice, around the picture and around the name, and each use closes it.
  const QString link = QStringLiteral("<a href=\"china/") + QString::number(animal) + QStringLiteral(".china\">");
  QString picture;
  try {
    picture = Format(QStringLiteral("<img border=\"0\" src=\"images/china-%d.png\">"), animal + 1);
  } catch (const EFormatError&) {
    picture = QStringLiteral("<img border=\"0\" src=\"images/china-1.png\">");
  }
  QString cell;
  try {
    // The row's text is part of the format string and has to hold the placeholder that receives
    // the linked name. The doubled percent sign comes out as one after formatting.
    cell = Format(QStringLiteral("<td width=\"") + QLatin1String(width) + QStringLiteral("%%\"  valign=\"middle\"><p>") +
                      rowText + QStringLiteral("</p></td>"),
                  link + GetResTextNum(kAnimalTexts + animal) + QStringLiteral("</a>"));
  } catch (const EFormatError&) {
    // When the row's text cannot be formatted, the cell shows the text of errorKey instead, and
    // the picture keeps its link. This string is not formatted, so its percent sign stands alone.
    cell = QStringLiteral("<td width=\"") + QLatin1String(width) + QStringLiteral("%\"  valign=\"middle\"><p>") +
           GetResText(errorKey) + QStringLiteral("</p></td>");
  }
  return QStringLiteral("<tr>\r\n<td width=\"4%\" valign=\"top\">") + link + picture + QStringLiteral("</a></td>\r\n") +
         cell + QStringLiteral("\r\n</tr>");
}

}  // namespace

// The test for 11 and 22 is repeated after each round, so a master number reached on the way also
// stops the reduction: 1/9/1990 adds up to 29, then 11, and stays 11. 15/8/1990 gives 33, which is
// not kept, then 6.
int LifePathNumber(int day, int month, int year) {
  // Every digit of the date as it is written, day, month and year one after the other.
  int sum = 0;
  // The numbers are joined without padding, which is harmless since zeros add nothing. The digit
  // test skips the minus sign of a negative year.
  for (const QChar c : Format(QStringLiteral("%d%d%d"), day, month, year))
    if (c.isDigit()) sum += c.digitValue();
  while (sum > 9 && sum != 11 && sum != 22) sum = DigitSum(sum);
  return sum;
}

// Adds whole numbers instead of digits, because a number and its digit sum leave the same
// remainder by 9: 15 + 8 + 2024 = 2047 gives 4, as does 2 + 0 + 4 + 7 = 13. Unlike the life path,
// 11 and 22 are reduced too.
int PersonalYearNumber(int day, int month, int year) {
  const int s = day + month + year;
  // The numerologist's reduction: a sum that is a multiple of 9 is the year 9.
  return s <= 0 ? 9 : (s - 1) % 9 + 1;
}

QString ChinaBackLinkHtml() {
  return QStringLiteral("<br /><br /><a href=\"ChinaReturn\"><span style=\"color: #006699;\">&#8592; </span>") +
         GetResText(QStringLiteral("ret")) + QStringLiteral("</a>");
}

QString WithChinaBackLink(QString text) {
  const QString back = ChinaBackLinkHtml();
  bool replaced = false;
  for (const char* word : {"Go back", "Retour"})
    for (const char* end : {"</p>", " </p>"}) {
      // The paragraph is matched character for character, in both languages and with or without a
      // blank before its end. One written otherwise stays in the text, and the link is then added
      // at the end as well.
      const QString own = QStringLiteral("<p><font face=\"Wingdings\" color=\"#006699\">\u00E7 </font><a href=\"ChinaReturn\">") +
                          QLatin1String(word) + QStringLiteral("</a>") + QLatin1String(end);
      if (text.contains(own)) {
        text.replace(own, back);
        replaced = true;
      }
    }
  // A text without a way back of its own gets one at its end.
  return replaced ? text : text + back;
}

// Saves to the FileName set beforehand; with an empty name nothing is written and the result is
// still true.
bool TConstructInfos::BuildChinesePillarsPage() {
  if (!Chart) return false;
  TChinesePillars pillars;
  Chart->ChinesePillars(pillars);
  TStringsBuilder& b = Builder;
  const QString title = GetResText(QStringLiteral("china1"));
  // The buffer belongs to the builder object and may hold an earlier page.
  b.Clear();
  b.AddLine(HtmlPageHeader(title, QString(), true, QString()));
  b.AddLine(HtmlH3(title));
  b.AddLine(QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"2\" cellpadding=\"4\">"));
  const QString blank = QStringLiteral(" ");
  // Each row has its own error key, so a text that fails to format spoils one row and shows which.
  b.AddLine(PillarRowHtml(pillars.YearIndex, GetResTextNum(2498), "95", QStringLiteral("errchina")));
  b.AddLine(PillarRowHtml(pillars.DayIndex, GetResTextNum(2499), "95", QStringLiteral("errchina2")));
  b.AddLine(PillarRowHtml(pillars.MonthIndex, GetResTextNum(2500), "95", QStringLiteral("errchina3")));
  // The added text joins the format string too, so a percent sign in it would be read as a
  // placeholder.
  b.AddLine(PillarRowHtml(pillars.ChinaHour, GetResTextNum(2501) + blank + GetResText(QStringLiteral("china2")), "95",
                          QStringLiteral("errchina4")));
  b.AddLine(PillarRowHtml(pillars.LocalHour, GetResTextNum(2502) + blank + GetResText(QStringLiteral("china3")), "96",
                          QStringLiteral("errchina5")));
  b.AddLine(QStringLiteral("<tr><td colspan=\"2\"><form name=\"form1\" method=\"post\" action=\"\">"));
  // The box only shows the current setting; building the page does not change it.
  b.AddLine(QStringLiteral("<p><input type=\"checkbox\" name=\"UseSolarHChina\" id=\"UseSolarHChina\"") +
            (Vars.UseSolarHoursChina ? QStringLiteral(" checked ") : QStringLiteral(" ")) +
            QStringLiteral("data-toggle-command=\"china_options_\" />&nbsp;<label for=\"UseSolarHChina\">") +
            GetResText(QStringLiteral("china4")) + QStringLiteral("</label></p>"));
  b.AddLine(QStringLiteral("</form></td></tr>"));
  b.AddLine(QStringLiteral("</table>"));
  // Which day and which month the pillars count, so that a reader can check them.
  b.AddLine(QStringLiteral("<p id=\"chinadaynote\">") + GetResText(QStringLiteral("china5")) + QStringLiteral("</p>"));
  // A month start of 0 or one that is not finite counts as unknown, and the note is left out.
  if (pillars.MonthStart != 0 && std::isfinite(pillars.MonthStart)) {
    TTrueDate& date = Chart->Chart.Date;
    // The month start is in universal time and is turned into the clock time of the chart's date
    // for the reader.
    const double civil = ClockJulDayOfUt(date, pillars.MonthStart);
    b.AddLine(QStringLiteral("<p id=\"chinamonthnote\">") +
              FormatResText(QStringLiteral("china6"), QString::number(qRound(pillars.MonthTermLongitude)) + QChar(0x00B0),
                            FormatJulDayText(1, civil)) +
              QStringLiteral("</p>"));
  }
  return FinishPage();
}

bool TConstructInfos::BuildChineseSignPage(int n) {
  if (!Chart) return false;
  // The page replaces FileName, and later saves by this builder go there until another name is
  // set. The chart is tested first, so a failure leaves the name alone.
  FileName = LangResPath(QStringLiteral("__TempFile___China.txt"));
  const TEphem& subject = Chart->Second;
  TStringsBuilder& b = Builder;
  b.Clear();
  b.AddLine(HtmlPageHeader(QStringLiteral("AstroChinoise"), QString(), true, QString()));
  const QString sign = QString::number(n);
  // The sign number is given as both i1 and i2, so the row must match on both fields.
  const QString text = QueryInterpretationByFields(
      subject.Names[D_nom], SubjectTextField(subject),
      {QStringLiteral("filename:china"), QStringLiteral("i1:") + sign, QStringLiteral("i2:") + sign}, false, false);
  // An empty text still yields a page with the way back.
  b.AddLine(WithChinaBackLink(text));
  return FinishPage();
}

bool TConstructInfos::BuildLifePathPage() {
  if (!Chart) return false;
  TAstroEvent& chart = *Chart;
  // The birth date comes from the second record, whereas the personal year below takes its year
  // from the first.
  TTrueDate& birth = chart.Second.Date;
  const int day = birth.TrueDay(), month = birth.TrueMonth(), year = birth.TrueYear();
  const int number = LifePathNumber(day, month, year);
  TStringsBuilder& b = Builder;
  b.Clear();
  b.AddLine(HtmlPageHeader(GetResTextNum(2483), QString(), true, QString()));
  b.AddLine(QueryInterpretationByFields(chart.Chart.Names[D_nom], SubjectTextField(chart.Chart),
                                        {QStringLiteral("Filename:chemin"),
                                         QStringLiteral("i1:CDV ") + QString::number(number)},
                                        false, true));
  // The personal year joins the birth day and month to the year of the derived chart: born on
  // 15/8, a chart for 2024 gives 4.
  if (chart.IsDerivedChart()) {
    const int when = chart.Chart.Date.TrueYear();
    b.AddLine(QStringLiteral("<p>") + FormatResTextNum(2485, when, PersonalYearNumber(day, month, when)) +
              QStringLiteral("</p>"));
  }
  return FinishPage();
}

void RegisterChinesePages() {
  RegisterInfoPageBuilder({44}, [](TConstructInfos& infos, int, int) { return infos.BuildChinesePillarsPage(); });
  // The kinds map to signs by subtracting 101, so 101 is sign 0 and 113 is sign 12; the list and
  // the subtraction must change together.
  RegisterInfoPageBuilder({101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113},
                          [](TConstructInfos& infos, int kind, int) { return infos.BuildChineseSignPage(kind - 101); });
  RegisterInfoPageBuilder({42}, [](TConstructInfos& infos, int, int) { return infos.BuildLifePathPage(); });
}
