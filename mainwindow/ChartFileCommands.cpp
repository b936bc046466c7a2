// The chart menu's file commands: opening chart files, saving the current chart,
// exporting it as a quick chart, the recent charts, a new chart, and the state of
// the menu when it opens.
#include "mainwindow/MainWindow.h"
#include "foundation/gui/FileDialogs.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKinds.h"
#include "calculators/ChartQueries.h"
#include "chart/ChartAnalysis.h"
#include "chart/CombinedCharts.h"
#include "atlas/DataModule.h"
#include "chartfiles/ChartFile.h"
#include "chartfiles/QuickCharts.h"
#include "chartfiles/gui/ChartEntryCommands.h"
#include "chartfiles/gui/DlgCallChartOrInterps.h"
#include "chartfiles/gui/DlgOpenFilethm.h"
#include "chartfiles/gui/NewChartDlg.h"
#include "foundation/DatedPlace.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/ThemesList.h"
#include "ordertool/gui/OrderToolWindows.h"
#include "platform/WindowMessages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <optional>
#include <QStandardPaths>

namespace {

// The help topic of the recent charts' items.
constexpr int kRecentChartsHelpTopic = HelpTopic::RecentCharts;

// At most this many files of one selection are opened.
constexpr int kMaxOpenedAtOnce = 301;

// Two chart files are the same file when their canonical paths are equal, case kept
// (two files may differ by case alone on this system).
bool SameChartFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
  if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
  return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// The icon of the recent charts: a small wheel, drawn here.
QIcon RecentChartIcon() {
  static const QIcon icon = [] {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 70, 140), 1.2));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.drawEllipse(QRectF(5, 5, 6, 6));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
    return QIcon(pm);
  }();
  return icon;
}

}  // namespace

bool TMyrel_Astro_2::CanSaveCurrentChart() {
  if (m_list->Count() == 0 || !m_list->IsFormChart(-1)) return false;
  T_chartWin_* w = m_list->ChartWinAt(-1);
  if (!w || !w->Event) return false;
  const int kind = w->Event->Chart.Kind;
  return IsChartFileKind(kind);
}

void TMyrel_Astro_2::Ouvrirdanslerpertoirecourant1Click() {
  if (!m_openDialog) m_openDialog = new TDlgOpenFilethm(this);
  if (m_openDialog->exec() != QDialog::Accepted) return;
  ResetMenusWhenNoWindow();
  setWindowTitle(AppName());
  QStringList selected = m_openDialog->Results();
  if (selected.size() > kMaxOpenedAtOnce) selected = selected.mid(0, kMaxOpenedAtOnce);
  // The window that shows a file is its own chart's (natal or horary): a return or a
  // progression keeps the name of the file it was derived from but shows another chart.
  const auto showsFile = [this](int i, const QString& file) {
    T_chartWin_* w = m_list->ChartWinAt(i);
    if (!w || !w->Event) return false;
    const int kind = w->Event->Chart.Kind;
    return IsChartFileKind(kind) && SameChartFile(w->Event->Chart.FileName, file);
  };
  int shown = -1;
  if (!selected.isEmpty()) {
    for (const QString& file : selected) {
      bool open = false;
      for (int i = 0; i < m_list->Count() && !open; ++i) open = showsFile(i, file);
      if (!open) OpenChartFile(file);
    }
    // The last chosen file's window becomes current, and its history entry first.
    const QString last = selected.last();
    for (int i = m_list->Count() - 1; i >= 0 && shown < 0; --i) {
      if (!showsFile(i, last)) continue;
      shown = i;
      if (HistoryList().size() > 1) PutFirstInHistory(m_list->ChartWinAt(i)->Event->Chart.FileName);
    }
  }
  // Brought forward with its title and menus, also when it was the window shown; a file
  // that did not open leaves the window that was shown as it was.
  if (shown < 0) shown = m_list->GetCurrentIndex();
  if (m_list->IsValidIndex(shown)) ActivateDocTab(shown);
}

bool TMyrel_Astro_2::Sauver1Click() {
  if (!CanSaveCurrentChart()) return false;
  T_chartWin_* w = m_list->ChartWinAt(-1);
  TAstroEvent& event = *w->Event;
  TEphem& chart = event.Chart;
  const bool horary = chart.Kind == ChartKind::Horary;
  // A natal chart window shows its natal record second; that record is what is saved.
  TEphem& record = horary ? event.Chart : event.Second;
  QString proposed;
  // A chart read from a file is offered its own file again, changed or not; a new one a
  // name made of its data, in the chart folder.
  if (chart.FileName.isEmpty() || chart.OpenMark == 1) {
    QString name = record.Names[D_nom] + QLatin1Char(' ') + ChartFileDateText(record.Date.TrueJulDay) +
                   QLatin1Char(' ') + record.Date.Place.CityName + QStringLiteral(", ") +
                   GetPlaceStr(record.Date, 3);
    name = StripPathChars(name) + QLatin1String(kChartFileExtension);
    proposed = MakeSafeFileName(ChartsFolder() + name, true);
  } else {
    // Blanks for "_" in the name alone: the folder is the file's, whatever it is called.
    const QFileInfo offered(DefaultChartFileName(chart.FileName, record));
    proposed = offered.path() + QLatin1Char('/') + offered.fileName().replace(QLatin1Char('_'), QLatin1Char(' '));
  }
  const QString file = AskChartFileToSave(this, proposed, GetResText(QStringLiteral("dlgsave2")));
  if (file.isEmpty()) return false;
  Vars.nomdufichierthemes = file;
  m_lastOpenedChart = file;
  QString error;
  if (!SaveChartFile(file, record, true, &error)) {
    ShowErrorBox(error);
    return false;
  }
  for (TEphem* r : {&event.Chart, &event.Second}) {
    r->FileName = file;
    r->Modified = false;
  }
  HistoryChanged() = true;
  return true;
}

bool TMyrel_Astro_2::SaveChartAs(TEphem& record) {
  const QString proposed = record.FileName.isEmpty()
                               ? ChartsFolder() + StripPathChars(record.Names[D_nom]) + QLatin1String(kChartFileExtension)
                               : record.FileName;
  const QString file = AskChartFileToSave(this, proposed, GetResText(QStringLiteral("dlgsave2")));
  if (file.isEmpty()) return false;
  Vars.nomdufichierthemes = file;
  m_lastOpenedChart = file;
  QString error;
  if (!SaveChartFile(file, record, true, &error)) {
    ShowErrorBox(error);
    return false;
  }
  record.FileName = file;
  record.Modified = false;
  return true;
}

bool TMyrel_Astro_2::SauverQuickCharts1Click() {
  if (!CanSaveCurrentChart()) return false;
  TFileDialog dlg(this, Language() == LangEnglish ? QStringLiteral("Export the chart") : QStringLiteral("Exporter le thème"),
                  QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  dlg.setObjectName(QStringLiteral("OpenDialog1"));
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  // The export adds to an existing file as well as creating one.
  dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setNameFilter(QStringLiteral("Win*Star Quick*Charts (*.qck)"));
  dlg.setDefaultSuffix(QStringLiteral("qck"));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
  return AppendQuickChart(m_list->ChartWinAt(-1)->Event->Chart, dlg.selectedFiles().first());
}

void TMyrel_Astro_2::Thmes1Click() {
  // Items are set by name: an item the menu does not hold yet is left alone, and one
  // added later follows these rules as it comes.
  const bool canSave = CanSaveCurrentChart();
  const bool anyWindow = m_list->Count() > 0;
  const bool chartWindow = anyWindow && m_list->IsFormChart(-1);
  const TAstroEvent* chart = chartWindow ? m_list->GetChartEvent(-1) : nullptr;
  // A combined chart has no page of its own to export.
  const bool html = chart && !IsInKindSet(chart->Chart.Kind) && chart->IsDerivedChartEx();
  SetItemState(*this, QStringLiteral("Sauver1"), canSave);
  SetItemState(*this, QStringLiteral("SauverQuickCharts1"), canSave);
  SetItemState(*this, QStringLiteral("Carteenhtml1"), html);
  for (const char* name : {"Crerunbitmapdelacarteduciel1", "Courriel1", "Propritsduthmeactif1"})
    SetItemState(*this, QLatin1String(name), chartWindow);
  SetItemState(*this, QStringLiteral("Liste_des_thmes_ouverts"), anyWindow);
  SetItemVisible(*this, QStringLiteral("outeslescartes1"), false);
  RebuildRecentMenu();
  const bool jpegs = OrderToolInstalled();
  SetItemVisible(*this, QStringLiteral("CrerJPEGS1"), jpegs);
  SetItemVisible(*this, QStringLiteral("Nbar_1"), jpegs);
}

void TMyrel_Astro_2::RebuildRecentMenu() {
  if (!m_recentMenu || !HistoryChanged()) return;
  // Reading each chart file settles its place in the atlas and so moves the atlas's
  // current city: the one the user was on comes back afterwards, an error included.
  TDataModule2& atlas = DataModule2();
  const std::optional<tcity> keptCity =
      atlas.IsOpen() && atlas.HasCurrentCity() ? std::optional<tcity>(atlas.GetCurrentCity()) : std::nullopt;
  const auto restoreCity = qScopeGuard([&atlas, &keptCity] {
    if (keptCity && atlas.IsOpen()) atlas.LocateTCity(*keptCity);
  });
  QStringList& history = HistoryList();
  for (int i = int(history.size()) - 1; i >= 0; --i)
    if (history.at(i) != ChartOfTheMomentEntry() && !QFileInfo::exists(history.at(i))) history.removeAt(i);
  while (history.size() > std::max(0, int(Vars.HistoryListCount))) history.removeLast();
  m_recentMenu->clear();
  for (const QString& entry : std::as_const(history)) {
    TEphem chart;
    if (!LoadChartFile(entry, chart)) continue;
    const QString caption = chart.Names[D_nom] + QLatin1Char(' ') + FormatIn(chart.Date, 0, 2);
    QAction* a = m_recentMenu->addAction(RecentChartIcon(), caption);
    a->setToolTip(FormatResTextNum(2005, caption).left(200));
    a->setStatusTip(a->toolTip());
    // F1 on the item opens the help page of the recent charts.
    a->setProperty(kHelpContextProperty, kRecentChartsHelpTopic);
    connect(a, &QAction::triggered, this, [this, entry] { RecentChartClick(entry); });
  }
  HistoryChanged() = false;
}

void TMyrel_Astro_2::RecentChartClick(const QString& entry) {
  for (int i = m_list->Count() - 1; i >= 0; --i) {
    T_chartWin_* w = m_list->ChartWinAt(i);
    if (!w || !w->Event || !SameChartFile(w->Event->Chart.FileName, entry)) continue;
    PutFirstInHistory(entry);
    ActivateDocTab(i);
    return;
  }
  HistoryList().removeAll(entry);
  OpenChartFile(entry);
}

bool TMyrel_Astro_2::Nouveauthme1Click() {
  if (m_newChartRunning || NewChartDialogOpen) return false;
  m_newChartRunning = true;
  struct TDone {
    bool& flag;
    ~TDone() { flag = false; }
  } done{m_newChartRunning};
  Vars.bspeculum = false;
  TEphem start;
  if (m_list->Count() > 0 && m_list->IsFormChart(-1))
    if (TEphem* current = m_list->CurrentChartEphem()) CopyEphem(current, &start);
  const bool clear = Vars.ClearDialog || start.Names[D_nom].trimmed().isEmpty() || start.Date.Day() == 0;
  start.Date.SetCity(ToCity(Vars.VillePredefine));
  bool clearChoice = Vars.ClearDialog, saveChoice = Vars.SaveThmAfterCreate;
  std::optional<TEphem> entered =
      AskNewChart(this, start, clear, GetResTextNum(2245), &clearChoice, &saveChoice, HelpTopic::NewChart);
  EnableMainMenus(true);
  if (!entered) return false;
  TEphem record = *entered;
  record.Date.SetTrueJulDay(record.Date.Jjulien());
  record.Modified = true;
  record.Kind = ChartKind::Natal;
  record.FileName.clear();
  Vars.ClearDialog = clearChoice;
  Vars.SaveThmAfterCreate = saveChoice;
  if (Vars.SaveThmAfterCreate) SaveChartAs(record);
  // The display choice, when asked for, names the follow-up; else the beginner's setting does.
  const int followUp = Vars.BoolCallChartOrInterps ? AskDisplayChoice(this) : Vars.IntKindChartBeginner;
  // The animation steps the current chart: it ends on the chart it ran on before the new
  // tab becomes current, and the new tab starts without transits shown.
  if (m_transitAnimation) StopTransitAnimation(-1);
  OpenNewChartTab(record);
  Vars.RecTransChart.active = false;
  // The follow-up runs once, for the chart just made, once its tab is shown: each
  // message opens the chart it computes and then its reading.
  const TWindowId self = WindowId();
  switch (followUp) {
    case 1: PostWindowMessage(self, WM_NATALINTERP, 0, 0); break;
    case 2: PostWindowMessage(self, WM_CALCTRANSITS, 0, 105); break;
    case 3: PostWindowMessage(self, WM_CALCSOLARRETURN, 0, 0); break;
    case 4: PostWindowMessage(self, WM_CALCPROGRESSIONS, 0, 0); break;
    default: break;
  }
  return true;
}

void TMyrel_Astro_2::OpenNewChartTab(const TEphem& record, bool horary) {
  auto w = std::make_unique<T_chartWin_>(true, &record);
  TAstroEvent& event = *w->Event;
  try {
    ResetChart(event, horary);
  } catch (...) {
  }
  event.Chart.FileName = record.FileName;
  event.Chart.Modified = record.Modified;
  AssignEphems(event, event.Chart, event.Chart);
  event.Second.FileName = record.FileName;
  event.Second.Modified = record.Modified;
  if (horary && Vars.HoraryInfos)
    Vars.Infos_En_Cours = 32;
  else if (Vars.BoolIsBeginner)
    Vars.Infos_En_Cours = 57;
  // A horary chart is the moment alone: no transits over it.
  if (horary) Vars.RecTransChart.active = false;
  ResetPageState(*w);
  T_chartWin_* chart = w.get();
  chart->SetDefaultDivision();
  const int index = ChartWindowTitle(std::move(w));
  m_list->SetCurrentIndex(index);
  try {
    if (horary) event.ArrangeVazCharts();
    chart->Recompute();
  } catch (...) {
  }
  AddDocTab(index, true);
  RegisterChartPage(index, chart, true);
}
