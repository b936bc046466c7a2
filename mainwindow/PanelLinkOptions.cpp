// The links of the information panel's pages that act on the chart: an aspect row
// (its reading, or the aspect drawn alone on the wheel), a midpoint, an Arabic part's
// needle, a period lord's periods, a lunar mansion's text. They arrive as chart-page
// options ("msg " and the option), upper-cased.
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartDateStepping.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/PageCommandText.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "texts/AshtakavargaCharts.h"
#include "texts/InfoTextPages.h"
#include "texts/InfoWindowPage.h"

#include <cmath>
#include <optional>

namespace {

// The leading digits of `text` as a number, taken off with `eaten` characters after
// them (at least the digits themselves); empty when `text` does not start with a digit.
std::optional<int> TakeLeadingNumber(QString& text, int eaten) {
  int n = 0;
  while (n < text.size() && text[n].isDigit()) ++n;
  if (n == 0) return std::nullopt;
  const int value = text.left(n).toInt();
  text.remove(0, std::max(n, eaten));
  return value;
}

// An aspect of a row: the two points (from 0) and the aspect, after "01-02-03".
struct TRowAspect {
  int first = 0, second = 0, aspect = 0;
  // The house of the second point when it is a cusp (13..24, house code − 12), else −1.
  int HouseCode() const { return second >= 32 ? second - 19 : -1; }
};

std::optional<TRowAspect> ReadRowAspect(QString text) {
  const std::optional<int> a = TakeLeadingNumber(text, 3);
  const std::optional<int> b = TakeLeadingNumber(text, 3);
  const std::optional<int> k = TakeLeadingNumber(text, 0);
  if (!a || !b || !k) return std::nullopt;
  // Numbered from 1: a number outside the chart's points names none of them.
  if (*a < 1 || *a > PointCount || *b < 1 || *b > PointCount) return std::nullopt;
  return TRowAspect{*a - 1, *b - 1, *k};
}

}  // namespace

TMyrel_Astro_2::TPanelLink TMyrel_Astro_2::RunPanelLinkOption(const QString& command, const QString& lower) {
  TRecTheme& rec = m_list->Record(m_list->GetCurrentIndex());
  TAstroEvent& chart = *m_list->ChartWinAt(-1)->Event;
  // One marker at a time on the wheel: the last link clicked shows alone.
  auto mark = [&rec](int flag) {
    rec.PageFlags = {0, 0, 0};
    rec.PageFlags[size_t(flag)] = 1;
  };
  auto refused = [](const QString& text) {
    ShowNotANumber(text);
    return TPanelLink::Done;
  };
  const bool aspects = command.startsWith(QLatin1String("ASPECTS "));
  if (aspects || command.startsWith(QLatin1String("ASP_PLANEID "))) {
    QString rest = command.mid(aspects ? 8 : 12);
    int wheelMode = 0, quality = 0;
    if (!aspects) {
      // Two one-digit numbers, each with its separator: the wheel mode and the nature.
      if (rest.size() < 4 || !rest[0].isDigit() || !rest[2].isDigit()) return refused(command);
      wheelMode = rest[0].digitValue();
      quality = rest[2].digitValue();
      rest.remove(0, 4);
    }
    const std::optional<TRowAspect> row = ReadRowAspect(rest);
    if (!row) return refused(command);
    if (aspects) {
      // Its reading: the second point read first, as the reading's request wants them.
      PostWindowMessage(WindowId(), WM_ASPECTINTERP,
                        QVariant(InterpRequest(0, row->second, row->HouseCode(), -1, row->first, chart.Chart.Names[D_nom],
                                               chart.Second.Names[D_nom])),
                        QVariant());
      return TPanelLink::Done;
    }
    rec.PageState.FirstPoint = row->first;
    rec.PageState.SecondPoint = row->second;
    rec.PageState.DerivedPoint = row->HouseCode();
    rec.PageState.FirstDigit = uint8_t(wheelMode);
    rec.PageState.SecondDigit = quality;
    rec.PageState.Number = row->aspect;
    mark(2);
    return TPanelLink::Redraw;
  }
  if (command.startsWith(QLatin1String("ARABICPARTS "))) {
    if (Vars.ChartType == 6 || Vars.ChartType == 7) return TPanelLink::Done;
    // Written by our pages with a decimal point, whatever the user's locale.
    bool ok = false;
    const double longitude = command.mid(12).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(longitude)) return refused(command);
    rec.PageState.Value = longitude;
    mark(1);
    return TPanelLink::Redraw;
  }
  if (command.startsWith(QLatin1String("MIPOINTS "))) {
    QString rest = command.mid(9);
    const std::optional<int> a = TakeLeadingNumber(rest, 3);
    const std::optional<int> b = TakeLeadingNumber(rest, 0);
    if (!a || !b || *a >= PointCount || *b >= PointCount) return refused(command);
    if (Vars.ChartType == 2 || Vars.ChartType >= 6) return TPanelLink::Done;
    rec.PageState.FirstPoint = *a;
    rec.PageState.SecondPoint = *b;
    mark(0);
    return TPanelLink::Redraw;
  }
  if (command.startsWith(QLatin1String("STARS ")) || command.startsWith(QLatin1String("STAR "))) {
    if (IsInKindSet(chart.GetChartKind())) {
      ShowErrorBox(GetResText(QStringLiteral("starsynastry")));
      return TPanelLink::Done;
    }
    ShowChartStar(chart, command.mid(command.indexOf(u' ') + 1).trimmed(), true);
    return TPanelLink::Done;
  }
  if (command.startsWith(QLatin1String("MOONASHTA"))) return TPanelLink::Done;
  if (command.startsWith(QLatin1String("ASHTA_PREV")) || command.startsWith(QLatin1String("ASHTA_NEXT"))) {
    // The Ashtakavarga charts' page steps through the sarva chart and the points.
    int& selection = AshtakavargaPageSelection();
    selection = StepAshtakavargaSelection(selection, command.startsWith(QLatin1String("ASHTA_NEXT")) ? 1 : -1);
    ShowInfoPanel(48);
    return TPanelLink::Done;
  }
  if (command.startsWith(QLatin1String("PERIODES "))) {
    const std::optional<int> lord = ReadPageWholeNumber(command.mid(9));
    if (!lord || *lord < 0 || *lord > 43) return refused(command);
    // The periods that lord rules, in the panel.
    chart.Chart.SelectedPoint = *lord;
    ShowInfoPanel(27);
    return TPanelLink::Done;
  }
  if (lower.contains(QLatin1String("linkdemeures "))) {
    const QString key = MansionKeyOfInfoLink(lower).trimmed();
    if (!key.isEmpty())
      ShowInterpretationPage(WindowId(), QStringLiteral("demeures"), key, key, GetResText(QStringLiteral("demLune")), false);
    return TPanelLink::Done;
  }
  return TPanelLink::None;
}
