// The synastry commands: two open charts chosen by the user give a composite, the
// chart at the middle of time and space, what each brings the other, the planets of
// one in the houses of the other, or both on one wheel, each in a chart tab of its own.
#include "mainwindow/TwoChartCommands.h"

#include "foundation/DatedPlace.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/CombinedCharts.h"
#include "chartfiles/gui/ListThms.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "texts/gui/InfoPanel.h"
#include "mainwindow/MenuItems.h"
#include "ephemerides/gui/AspectTableCommands.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ThemesList.h"
#include "texts/gui/TipsDialog.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>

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

int TMyrel_Astro_2::FindChartWindowByDescription(const QString& description) {
  m_list->SaveCurrentIndex();
  int found = -1;
  for (int i = 0; i < m_list->Count() && found < 0; ++i) {
    if (!m_list->IsFormChart(i)) continue;
    T_chartWin_* w = m_list->ChartWinAt(i);
    if (w && ChartDescription(&w->Event->Chart) == description) found = i;
  }
  m_list->RestoreCurrentIndex();
  return found;
}

int TMyrel_Astro_2::ChooseOpenChart(const QStringList& descriptions, const QString& caption) {
  QStringList lines;
  const QChar bar(0x00A6);
  for (const QString& d : descriptions) {
    const int i = FindChartWindowByDescription(d);
    T_chartWin_* w = i >= 0 ? m_list->ChartWinAt(i) : nullptr;
    if (!w) {
      lines << d;
      continue;
    }
    const TEphem& c = w->Event->Chart;
    lines << QStringList{c.Names[D_nom], ChartTitle(c), FormatJulDayText(1, c.Date.TrueJulDay), c.Date.Place.CityName,
                         GetPlaceStr(c.Date, 3)}
                 .join(bar);
  }
  TListWindows dialog(this, lines);
  dialog.setWindowTitle(caption);
  if (dialog.exec() != QDialog::Accepted || dialog.ChosenIndex < 0 || dialog.ChosenIndex >= descriptions.size())
    return -1;
  return dialog.ChosenIndex;
}

QStringList TMyrel_Astro_2::ChartDescriptions() {
  QStringList list;
  for (int i = 0; i < m_list->Count(); ++i)
    if (m_list->IsFormChart(i))
      if (T_chartWin_* w = m_list->ChartWinAt(i)) list << ChartDescription(&w->Event->Chart);
  return list;
}

bool TMyrel_Astro_2::ChooseTwoCharts(TEphem& a, TEphem& b) {
  const int remembered = m_list->GetCurrentIndex();
  QStringList list = ChartDescriptions();
  bool first = false, second = false;
  QString d1, d2;
  const int row = ChooseOpenChart(list, GetResTextNum(2268));
  if (row >= 0) {
    d1 = list[row];
    if (T_chartWin_* w = m_list->ChartWinAt(FindChartWindowByDescription(d1))) {
      CopyEphem(&w->Event->Chart, &a);
      first = true;
    }
  }
  if (first) {
    list.removeOne(d1);
    const int next = ChooseOpenChart(list, GetResTextNum(6256));
    if (next >= 0) {
      const int window = FindChartWindowByDescription(list[next]);
      if (T_chartWin_* w = window >= 0 ? m_list->ChartWinAt(window) : nullptr) {
        CopyEphem(&w->Event->Chart, &b);
        d2 = list[next];
        second = true;
      }
    }
  }
  m_list->SetCurrentIndex(std::min(remembered, m_list->Count() - 1));
  return first && second && d1 != d2;
}

void TMyrel_Astro_2::OpenTwoChartWindow(std::unique_ptr<T_chartWin_> chartWin) {
  ResetPageState(*chartWin);
  T_chartWin_* chart = chartWin.get();
  const int index = ChartWindowTitle(std::move(chartWin));
  m_list->SetCurrentIndex(index);
  try {
    chart->Recompute();
  } catch (...) {
  }
  PumpMessages20ms();
  AddDocTab(index, true);
  RegisterChartPage(index, chart, true);
  QCoreApplication::processEvents();
}

bool TMyrel_Astro_2::OpenTwoChartChart(int code) {
  const TTwoChartCode* entry = nullptr;
  for (const TTwoChartCode& c : kCodes)
    if (c.code == code) entry = &c;
  if (!entry) return false;
  if (m_list->CountChartWindows() < 2) {
    if (Vars.ShowSynastryTip) ConfirmWithTip(this, QStringLiteral("astu_synastry"), Vars.ShowSynastryTip);
    ShowWarningBox(GetResTextNum(6257));
    QApplication::restoreOverrideCursor();
    return false;
  }
  const int houses = Vars.UsedDomification;
  Vars.RecTransChart.active = false;
  TEphem a, b;
  struct TEnd {
    TMyrel_Astro_2& window;
    int houses;
    ~TEnd() {
      window.SyncTabButtons();
      Vars.UsedDomification = houses;
    }
  } end{*this, houses};
  if (!ChooseTwoCharts(a, b)) return false;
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
  // Every combination is made before a window is shown: a failure leaves no tab.
  auto combine = [&](const TEphem& x, const TEphem& y, int mode) -> std::unique_ptr<T_chartWin_> {
    auto w = std::make_unique<T_chartWin_>(true, nullptr);
    if (!TwoChartCombiner()(*w->Event, x, y, mode)) return nullptr;
    return w;
  };
  std::unique_ptr<T_chartWin_> firstWindow = combine(a, b, entry->first);
  std::unique_ptr<T_chartWin_> secondWindow;
  if (firstWindow && entry->second >= 0)
    secondWindow = entry->swapped ? combine(b, a, entry->second) : combine(a, b, entry->second);
  if (!firstWindow || (entry->second >= 0 && !secondWindow)) {
    ShowErrorBox(FormatResText(QStringLiteral("errcombine"), ChartKindName(CombinedChartKind(
                                                                 firstWindow ? entry->second : entry->first))));
    return false;
  }
  if (code == 14) firstWindow->PanelDivision.fill(0);
  OpenTwoChartWindow(std::move(firstWindow));
  if (secondWindow) OpenTwoChartWindow(std::move(secondWindow));
  return true;
}

void TMyrel_Astro_2::BuildTwoChartMenus() {
  QMenu* calcs = findChild<QMenu*>(QStringLiteral("Calculs2"));
  QMenu* views = findChild<QMenu*>(QStringLiteral("Calculs1"));
  if (!calcs || !views) return;
  QMenu* synastries = NamedSubmenu(this, "Comparerdeuxthmes1");
  // The submenu's own item carries the hint that the menu rules write.
  synastries->menuAction()->setObjectName(QStringLiteral("Comparerdeuxthmes1"));
  calcs->addMenu(synastries);
  struct TItem {
    const char* name;
    int code;
  };
  for (const TItem& i : {TItem{"Cequelunapportelautre1", 0}, TItem{"Cartecomposite1", 2}, TItem{"Miespacemitemps1", 3},
                         TItem{"Plantesdexdanslesmaisonsdey1", 4}, TItem{"Cartededeuxthmesdistincts1", 14}}) {
    QAction* a = NamedMenuItem(synastries, i.name);
    const int code = i.code;
    connect(a, &QAction::triggered, this, [this, code] { OpenTwoChartChart(code); });
    m_chartActions.push_back(a);
  }
  synastries->addSeparator();
  // The comparisons whose pages and windows come with other parts of the program.
  QAction* compareMany = NamedMenuItem(synastries, "Comparer_un_theme_a_plusieurs_autres1");
  connect(compareMany, &QAction::triggered, this, [this] { Comparer_un_theme_a_plusieurs_autres1Click(); });
  m_chartActions.push_back(compareMany);
  // The synastry documents (the analysis's): the analysis pages, the quick comparison and the report.
  for (const char* item : {"Analysedelasynastrie1", "Tableaudecomparaison1", "Tableaudescompatibilites1"})
    PlaceRegisteredItem(synastries, item);
  PlaceRegisteredItem(views, "Interaspectscomplets1");
}
