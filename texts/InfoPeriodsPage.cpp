// The Indian planetary periods of a chart as a dated table (information kind 0)
// and the periods in which the selected point rules (kind 27).
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/IndianPeriods.h"
#include "chart/TimeLords.h"
#include "drawing/DrawGraph.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/Folders.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <array>

namespace {

QString PeriodSystemName() {
  switch (Vars.iPeriodes) {
  case 1: return QStringLiteral("Kalachakra dasas");
  case 2: return QStringLiteral("Yogini dasas");
  case 3: return QStringLiteral("Ashottari dasas");
  default: return QStringLiteral("Vimshottari dasas");
  }
}

bool IsKalachakra() { return Vars.iPeriodes == 1; }

// The hourglass while a long table is written, put back however the writer ends.
struct TPeriodsWaitCursor {
  TPeriodsWaitCursor() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
      active = true;
    }
  }
  ~TPeriodsWaitCursor() {
    if (active) QGuiApplication::restoreOverrideCursor();
  }
  bool active = false;
};

// A lord of a period: a point glyph linked to the periods of that planet, or with
// Kalachakra a small sign glyph without link.
QString PeriodLordHtml(const TDasa& dasa, int lord, bool little, bool linked) {
  if (IsKalachakra()) return LittleSignGlyphHtml((lord & 0x7F) + 1);
  const int point = dasa.LordPoint(lord & 0x7F);
  const QString glyph = little ? LittlePointGlyphHtml(point, 1) : CachedPointGlyphHtml(point);
  if (!linked) return glyph;
  return Format(QStringLiteral("<a href=\"MSG PERIODES %.2d\" alt=\"%s\">%s</a>"), point, GetResTextNum(2193), glyph);
}

}  // namespace

bool TConstructInfos::BuildPlanetaryPeriodsPage() {
  if (!Chart || !Chart->Cycles) return false;
  TAstroEvent& c = *Chart;
  const int kind = c.GetChartKind();
  const bool ownDate = !Vars.ShowRadixDashas && (kind == 107 || kind == 109);
  double base = ownDate ? c.Chart.Date.GetJjulien() : c.Second.Date.GetJjulien();
  const bool returnMode = (IsSolarReturn(c) || IsLunarReturn(c)) && !Vars.ShowRadixDashas;
  if (returnMode) c.SwapMainAndSecond();
  c.Cycles->CreateDasaExpert();
  TGenericNakshatraDasaExpert* expert = c.Cycles->Expert();
  if (returnMode) {
    base = c.Second.Date.GetJjulien();
    // The periods of the return's first year.
    if (expert) expert->DeletePeriodsAfter(366.0);
  }
  double start = base - 2.0;
  const double cycle = expert ? expert->GetCycleYears() * CycleYearLength(base) : 0.0;
  const double end = returnMode ? base + 366.0 : base + 2.0 + cycle + 2.0;
  double shift = 0.0;
  bool shifted = false;
  if (cycle > 0.0) {
    const double today = CurrentJulDay();
    while (base + shift < today - cycle) {
      shift += cycle;
      shifted = true;
    }
  }
  double shown = Vars.UsePeriodesOnDate ? shift : 0.0;
  if (Vars.CyclesHindousAfficher == 3) {
    // Whole cycles until the date window starts inside the range shown; when no
    // whole shift can get there (no shift, or the window lies before the range)
    // the range of the birth is shown.
    const double wanted = Vars.StartPeriodesDate;
    shown = 0.0;
    while (wanted < start + shown || wanted > end + shown) {
      if (shift <= 0.0 || wanted < start + shown) {
        shown = 0.0;
        break;
      }
      shown += shift;
    }
  }
  WritePlanetaryPeriods(true, true, start + shown, end + shown, shown, shifted, returnMode);
  if (returnMode) {
    c.SwapMainAndSecond();
    // The chart keeps the periods of its own birth for the wheel and the other pages.
    c.Cycles->CreateDasaExpert();
  }
  return true;
}

void TConstructInfos::WritePlanetaryPeriods(bool buttons, bool titleAndSave, double from, double to, double shift,
                                            bool shifted, bool returnMode) {
  const TPeriodsWaitCursor wait;
  TAstroEvent& c = *Chart;
  const int level = std::clamp(int(Vars.CyclesHindousAfficher), 0, 3);
  const QString system = titleAndSave ? PeriodSystemName() : QString();
  if (titleAndSave) {
    Builder.Clear();
    Builder.AddLine(HtmlPageHeader(GetResTextNum(2256), QString(), true, QString()));
    Builder.AddLine(HtmlH2(GetResTextNum(2256)) + HtmlH3(system));
  }
  SetFileName(LangResPath(QStringLiteral("__tempFile__") + system + QString::number(level) + FormatJulDayDashed(from) +
                          QStringLiteral(".txt")));
  if (buttons) {
    QString bar = ReadTextFile(LangResPath(QStringLiteral("BtnsPeriods.txt"))).value_or(QString());
    const QString button =
        shifted ? QStringLiteral("<a href=\"MSG_UsePeriodesOnDate\" data-swap=\"images/btns_UsePeriodesOnDate_l.png\">"
                                 "<img src=\"images/btns_UsePeriodesOnDate.png\" alt=\"") +
                      GetResText(QStringLiteral("btn4Periodes")) + QStringLiteral("\"  title=\"") +
                      GetResText(QStringLiteral("btn4Periodes")) +
                      QStringLiteral("\" name=\"Image32\" width=\"60\" height=\"57\" border=\"0\"></a>")
                : QStringLiteral("&nbsp;");
    bar.replace(QStringLiteral("<!--actualiser-->"), button);
    Builder.AddLine(bar);
  }
  Builder.AddLine(QStringLiteral("<table width=\"wperiodes2\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
  GlyphCursorPointer() = true;
  TGenericNakshatraDasaExpert* expert = c.Cycles ? c.Cycles->Expert() : nullptr;
  QString level4Lines;
  if (expert) {
    const auto& periods = expert->Periods();
    const int birthYear = YearFromJulDay(returnMode ? c.Chart.Date.GetJjulien() : expert->GetBirthJulianDay());
    const bool little = !titleAndSave && level <= 1;
    int lastYear = -1;
    bool firstShown = true;
    const int small = ScaleToScreen(7, false);
    for (size_t i = 0; i < periods.size(); ++i) {
      const TKPEvent& p = periods[i];
      const double when = p.Start + shift;
      if (!(when > from && when < to)) continue;
      if (level == 3) {
        if (when < Vars.StartPeriodesDate || when > Vars.EndPeriodesDate) continue;
        if (!firstShown) {
          level4Lines += QStringLiteral("<tr>");
          for (int k = 0; k < 4; ++k)
            level4Lines += QStringLiteral("<td>") + PeriodLordHtml(*expert, p.Lords[size_t(k)], false, false) +
                           QStringLiteral("</td>");
          level4Lines += QStringLiteral("<td>") + FormatJulDayText(5, when) + QStringLiteral("<td></tr>\r\n");
          continue;
        }
      } else if (!(i == 0 || p.Level <= level)) {
        continue;
      }
      const bool first = i == 0 || (level == 3 && firstShown);
      firstShown = false;
      // The lords of the three columns, by the depth shown and the period's level.
      const QString blank = QStringLiteral("&nbsp;");
      const auto lord = [&](int k) { return PeriodLordHtml(*expert, p.Lords[size_t(k)], little, true); };
      std::array<QString, 3> cells{blank, blank, blank};
      bool ageShown = true;
      if (first) {
        for (int k = 0; k <= std::min(level, 2); ++k) cells[size_t(k)] = lord(k);
        if (level == 3 && IsKalachakra()) cells[0] = SignGlyphHtml((p.Lords[0] & 0x7F) + 1);
      } else if (p.Level == 0) {
        cells = {lord(0), lord(1), blank};
      } else if (p.Level == 1) {
        cells = level == 1 ? std::array<QString, 3>{blank, lord(1), blank} : std::array<QString, 3>{lord(0), lord(1), blank};
      } else {
        cells = {blank, blank, PeriodLordHtml(*expert, p.Lords[2], little, false)};
        ageShown = false;
      }
      const int year = YearFromJulDay(when);
      const int age = year - birthYear;
      QString ageText = blank;
      if (ageShown)
        ageText = (returnMode || titleAndSave) ? Format(QStringLiteral("<span>%d&nbsp;</span>"), age)
                                               : Format(QStringLiteral("<span style=\"font-size:%dpx\">%d&nbsp;</span>"), small, age);
      QString row = Format(QStringLiteral("<tr id=\"ID_%d\" style=\"%s\" >"), int(when), TextFontSizeStyle());
      if (year != lastYear) {
        lastYear = year;
        row += titleAndSave ? Format(QStringLiteral("<td align=\"right\" width=\"24\" title=\"%s\"><a name=\"%s\"></a>%s</td>"),
                                     GetResTextNum(2194), QString::number(year), ageText)
                            : Format(QStringLiteral("<td align=\"right\" title=\"%s\">%s</td>"), GetResTextNum(2194), ageText);
      } else {
        row += (titleAndSave ? QStringLiteral("<td align=\"right\" width=\"24\">") : QStringLiteral("<td align=\"right\">")) +
               ageText + QStringLiteral("</td>");
      }
      const int columns = (level == 1 || level == 2) ? level + 1 : 1;
      for (int k = 0; k < columns; ++k) {
        const QString& text = cells[size_t(k)];
        if (!titleAndSave)
          row += QStringLiteral("<td align=\"right\">") + text + (k == 2 ? QStringLiteral("</div></td>") : QStringLiteral("</td>"));
        else if (k == 0)
          row += QStringLiteral("<td >") + text + QStringLiteral("</td>");
        else if (k == 1)
          row += QStringLiteral("<td>") + text + QStringLiteral("</td>");
        else
          row += QStringLiteral("<td><div style=\"float: left\">") + text + QStringLiteral("</div></td>");
      }
      row += titleAndSave ? QStringLiteral("   <td width=\"55%\" >&nbsp;") + FormatJulDay(false, when) + QStringLiteral("</td></tr>")
                          : Format(QStringLiteral("<td align=\"left\" style=\"font-size:%dpx;\">&nbsp;&nbsp;%s</td></tr>"),
                                   small, FormatJulDay(false, when));
      Builder.AddLine(row);
    }
  }
  Builder.AddLine(QStringLiteral("</table>"));
  if (level == 3) {
    QString list = ReadTextFile(LangResPath(QStringLiteral("pp-level4.htm"))).value_or(QString());
    list.replace(QStringLiteral("<!--lines-->"), level4Lines);
    Builder.AddLine(list);
  }
  if (titleAndSave) SaveToFile();
  GlyphCursorPointer() = false;
}

bool TConstructInfos::BuildPeriodsOfPlanetPage() {
  Builder.Clear();
  if (Chart && !FileName.isEmpty()) {
    TAstroEvent& c = *Chart;
    const int a = DescribedPoint();
    AddPointPageHead(QStringLiteral("_i7"), a);
    if (c.Cycles) c.Cycles->EnsureDasaExpert();
    const TDasa* expert = c.Cycles ? c.Cycles->Expert() : nullptr;
    Builder.AddLine(QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    if (expert) {
      const auto lordPoint = [&](const TKPEvent& p, int k) { return expert->LordPoint(p.Lords[size_t(k)] & 0x7F); };
      for (const TKPEvent& p : expert->Periods()) {
        if (IsKalachakra()) break;  // signs rule those periods, never a point
        bool rules = false;
        for (int k = 0; k < 4; ++k) rules = rules || lordPoint(p, k) == a;
        if (!rules) continue;
        if (lordPoint(p, 0) == NoPoint || lordPoint(p, 1) == NoPoint || lordPoint(p, 2) == NoPoint) continue;
        QString row = QStringLiteral("<tr >");
        for (int k = 0; k < 3; ++k)
          row += QStringLiteral("<td width=\"9%\" align=\"top\" nowrap>") + CachedPointGlyphHtml(lordPoint(p, k)) +
                 QStringLiteral("</td>");
        QString dates = FormatJulDay(false, p.Start);
        if (lordPoint(p, 2) == a) dates += QStringLiteral(" \u2022 ") + FormatJulDay(false, p.End);
        row += QStringLiteral("<td width=\"73%\" align=\"top\" nowrap>") + BodyTextSpan() + dates +
               QStringLiteral("</span></td>");
        Builder.AddLine(row + QStringLiteral("</tr>"));
      }
    }
    Builder.AddLine(QStringLiteral("</table>"));
  }
  return SaveToFile();
}

