// The coming transits grouped by local day (the ShiftedJD of each event).
#include "transits/TransitDayTables.h"

#include "foundation/AngleArithmetic.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "texts/HtmlFragments.h"

QString TransitDayLine(const TTransinfos& t) {
  const QString time = QStringLiteral(" ") + TimeStrOfJulDay(t.ShiftedJD);
  const QString glyph1 = LittlePointGlyphHtml(t.Body1, 1);
  QString line;
  switch (t.EventKind) {
    case TransitStationDirect:
      line = glyph1 + QStringLiteral("&nbsp;D") + time;
      break;
    case TransitStationRetrograde:
      line = glyph1 + QStringLiteral("&nbsp;") + RetrogradeMarkHtml() + time;
      break;
    case TransitAspect: {
      // The natal point of the pair is underlined.
      const auto underline = [](const QString& g) {
        return QStringLiteral("<span class=\"underline\">") + g + QStringLiteral("</span>");
      };
      QString first = glyph1, second = LittlePointGlyphHtml(t.Body2, 1);
      if (t.ToNatal)
        second = underline(second);
      else if (t.NatalFlagB)
        first = underline(first);
      line = first + SmallAspectGlyphHtml(t.AspectType) + second + time;
      break;
    }
    case TransitHouseIngress:
      if (t.Body1 == 1 && t.HouseNumber >= 1 && t.HouseNumber <= 12)
        line = glyph1 + LittlePointGlyphHtml(t.HouseNumber + 31, 1) + time;
      break;
    case TransitSignIngress:
      if (t.Body1 == 1) line = glyph1 + QStringLiteral("&nbsp;") + LittleSignGlyphHtml(SignOfLongitude(t.Lon2)) + time;
      break;
    default:
      break;
  }
  return line;
}

double TTransitDaySection::TransitDayOfEntry(int offset) const {
  const int i = Index + offset;
  if (i < 0 || i >= List.Count()) return 0;
  return JulDayAtMidnight(List[i].ShiftedJD);
}

void TTransitDaySection::WriteTransitDay(int& index) {
  if (index < 0 || index >= List.Count()) return;
  const double day = JulDayAtMidnight(List[index].ShiftedJD);
  QString weekday = WeekdayNameOfJulDay(day);
  // Two headings in a row never carry one weekday name: the second takes the next day's.
  if (weekday == PreviousWeekday) weekday = WeekdayNameOfJulDay(day + 1);
  PreviousWeekday = weekday;
  Out.Add(HtmlH3(weekday + QStringLiteral(" ") + QString::number(DayOfJulDay(day))));
  while (index < List.Count() && JulDayAtMidnight(List[index].ShiftedJD) == day) {
    const QString line = TransitDayLine(List[index]);
    if (!line.isEmpty())
      Out.Add(QStringLiteral("<p style=\"text-align: center\">") + line + QStringLiteral("</p>"));
    ++index;
  }
}

void TTransitDaySection::GroupTransitsByDay() {
  // The days follow the order of the moments, whatever key a list window last used.
  const int kept = TTransitList::SortKey();
  TTransitList::SetSortKey(0);
  List.Sort();
  List.RemoveDuplicates();
  List.Sort();
  TTransitList::SetSortKey(kept);
  for (Index = 0; Index < List.Count();) WriteTransitDay(Index);
}
