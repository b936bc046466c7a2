// The synastry commands: two open charts chosen by the user give a composite, the
// chart at the middle of time and space, what each brings the other, the planets of
// one in the houses of the other, or both on one wheel, each in a chart tab of its own.
#include "techniques/gui/TwoChartCommands.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/CombinedCharts.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "foundation/gui/WindowService.h"
#include "texts/gui/InfoPanel.h"
#include "texts/gui/TipsDialog.h"

#include <QApplication>
#include <QCursor>
#include <algorithm>

QString NameInitials(const QString& name) {
  if (name.isEmpty()) return QString();
  QString out(name[0]);
  auto oneOf = [](QChar c, const char* set) {
    for (const char* s = set; *s; ++s)
      if (c == QLatin1Char(*s)) return true;
    return false;
  };
  for (qsizetype p = 1; p < name.size(); ++p) {
    const QChar c = name[p], b = name[p - 1];
    if (oneOf(c, " ,-:") && b != u'.') out += u'.';
    if (oneOf(b, " -.")) out += c;
  }
  return out + QStringLiteral(". ");
}

QString TextBeforeLastSlash(const QString& text) {
  QString t = text.trimmed();
  const qsizetype at = std::max(t.lastIndexOf(u'/'), t.lastIndexOf(u'\\'));
  if (at > 0) t.truncate(at);
  return t.trimmed();
}

namespace {

TTwoChartCombiner& Combiner() {
  static TTwoChartCombiner combiner;
  return combiner;
}

// The mode (or modes, for the two windows) of each two-chart code.
struct TTwoChartCode {
  int code;
  int first, second;  // second -1: one window
  bool swapped;       // the second window takes the charts the other way round
};
constexpr TTwoChartCode kCodes[] = {
    {0, 1, 2, false}, {2, 0, -1, false}, {3, 3, -1, false}, {4, 4, 5, true}, {14, 14, -1, false}};

// The reset panel set: pages that two combined charts cannot show.
bool InResetPanelSet(int kind) {
  for (int k : {5, 18, 28, 29, 34, 35, 36, 43})
    if (k == kind) return true;
  return false;
}

}  // namespace

const TTwoChartCombiner& TwoChartCombiner() {
  static const TTwoChartCombiner standard = [](TAstroEvent& t, const TEphem& a, const TEphem& b, int mode) {
    return CombineTwoCharts(t, a, b, mode);
  };
  return Combiner() ? Combiner() : standard;
}

void SetTwoChartCombiner(TTwoChartCombiner combiner) { Combiner() = std::move(combiner); }

bool OpenTwoChartChart(int code) {
  const TTwoChartCode* entry = nullptr;
  for (const TTwoChartCode& c : kCodes)
    if (c.code == code) entry = &c;
  TWindowService* service = WindowService();
  if (!entry || !service) return false;
  const bool pair = TwoChartsOpenOrSay(*service, [service] {
    if (Vars.ShowSynastryTip)
      ConfirmWithTip(service->DialogParent(), QStringLiteral("astu_synastry"), Vars.ShowSynastryTip);
  });
  if (!pair) {
    QApplication::restoreOverrideCursor();
    return false;
  }
  const int houses = Vars.UsedDomification;
  Vars.RecTransChart.active = false;
  TEphem a, b;
  struct TEnd {
    TWindowService& window;
    int houses;
    ~TEnd() {
      window.SyncTabRow();
      Vars.UsedDomification = houses;
    }
  } end{*service, houses};
  if (!service->ChooseTwoCharts(a, b)) return false;
  if (InResetPanelSet(Vars.Infos_En_Cours)) Vars.Infos_En_Cours = DefaultInfoKind();
  // Two charts named alike: a derived chart takes its title and the initials, so that the
  // combined chart's title tells them apart.
  const QString initialsA = NameInitials(a.Names[D_nom]), initialsB = NameInitials(b.Names[D_nom]);
  QString nameA = a.Names[D_nom], nameB = b.Names[D_nom];
  ShortenLongName(nameA);
  ShortenLongName(nameB);
  a.Names[D_nom] = nameA;
  b.Names[D_nom] = nameB;
  if (nameA == nameB) {
    if (a.Kind != 107) a.Names[D_nom] = (TextBeforeLastSlash(a.Label) + u' ' + initialsA).trimmed();
    if (b.Kind != 107) b.Names[D_nom] = (TextBeforeLastSlash(b.Label) + u' ' + initialsB).trimmed();
  }
  // Every combination is made before a window is shown (the frame opens none when one
  // fails); the mode that failed is named.
  int failedMode = -1;
  auto combine = [&failedMode](const TEphem& x, const TEphem& y, int mode) {
    return [&failedMode, &x, &y, mode](TAstroEvent& target) {
      if (TwoChartCombiner()(target, x, y, mode)) return true;
      failedMode = mode;
      return false;
    };
  };
  std::vector<std::function<bool(TAstroEvent&)>> charts{combine(a, b, entry->first)};
  if (entry->second >= 0) charts.push_back(entry->swapped ? combine(b, a, entry->second) : combine(a, b, entry->second));
  if (!service->OpenComputedCharts(charts)) {
    ShowErrorBox(FormatResText(QStringLiteral("errcombine"), ChartKindName(CombinedChartKind(failedMode))));
    return false;
  }
  return true;
}
