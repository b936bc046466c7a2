#include "mainwindow/ThemesList.h"

#include "analysis/HylegAlcocoden.h"
#include "chart/AstroEvent.h"
#include "chart/ChartAnalysis.h"
#include "chart/ChartKindNames.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/WindowObject.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/TempFiles.h"
#include "platform/WindowMessages.h"

#include <QFile>
#include <QFileInfo>

namespace {

TThemesList* g_list = nullptr;

// The 54 window kinds: name, object slot, object freed with the record, chart found,
// chart menus, a hosted widget in place of a page.
constexpr int None = -1;
const std::array<TWindowKind, WindowKindCount> kKinds = {{
    {"FormChart", None, true, true, true, false},
    {"Aspectarian", SlotTransitsWindows, true, true, true, false},
    {"BookEphem", SlotBookEphem, true, true, false, false},
    {"TabAspects", SlotTabAspects, true, true, true, false},
    {"TabInterAspects", SlotTabAspects, true, true, true, false},
    {"TabMidPoints", SlotTabAspects, true, true, true, false},
    {"TabDistance", SlotTabAspects, true, true, true, false},
    {"TabSymb", SlotDocumentHtml, true, false, false, false},
    {"Trutine", SlotTrutine, true, true, true, false},
    {"Eclipses", SlotEclipses, true, true, false, false},
    {"PhaseLunaison", SlotPhaseLunaison, true, true, true, false},
    {"ShadBalas", None, false, false, false, false},
    {"Arab", SlotPartsArabes, true, true, true, false},
    {"RisePlanes", SlotLevers, true, true, true, false},
    {"RiseStars", SlotLevers, true, true, true, false},
    {"StarsList", SlotBrowseFixedStars, true, true, true, false},
    {"FullStarList", SlotBrowseFixedStars, true, true, true, false},
    {"AstronomicalFM", SlotAstronomicalEphemeris, true, true, false, false},
    {"CompleteFM", SlotEphemeridesCompletes, true, true, true, false},
    {"SymbolicDg", SlotDegSymb, true, true, true, false},
    {"PlanetaryHours", SlotPlanetaryHour, true, true, true, false},
    {"MidPointsTree", SlotMidPointTrees, true, true, true, false},
    {"Rulers", SlotPlanetaryChains, true, true, true, false},
    {"AstroCartography", None, false, false, false, true},
    {"Localization", SlotFindBestCities, true, true, false, false},
    {"Angels", SlotDocumentHtml, true, true, true, false},
    {"Domains", SlotDocumentHtml, true, true, true, false},
    {"IndiceGouchon", SlotCyclesIndices, true, false, false, false},
    {"Bio", SlotBioRythm, true, false, false, false},
    {"Atlas", None, false, false, false, false},
    {"Datations", SlotDocumentHtml, true, false, false, false},
    {"Interpretations", SlotDocumentHtml, true, true, true, false},
    {"DeclProg", SlotTabDeclin, true, true, true, false},
    {"Intercalculs", None, false, false, false, false},
    {"DatesDir", None, false, false, false, false},
    {"CalendarMonth", SlotWinCalendar, true, true, false, false},
    {"TransCourtTerme", SlotAnimateTransits, true, true, false, false},
    {"EpheGraph", SlotEphemGraph, true, true, true, false},
    {"Famous", SlotDocumentHtml, true, false, false, false},
    {"Encyclo", None, false, false, false, true},
    {"Course", SlotDocumentHtml, true, false, false, false},
    {"RectifPP", SlotRectification, true, true, true, false},
    {"Didact", SlotDocumentHtml, true, true, false, false},
    {"AnaSyn", SlotDocumentHtml, true, true, true, false},
    {"TabCompare", SlotDocumentHtml, true, true, true, false},
    {"FAQ", SlotDocumentHtml, true, true, false, false},
    {"QHelp", SlotDocumentHtml, true, true, false, false},
    {"Horary", SlotAstroHoraire, true, true, false, false},
    {"moonCal", SlotDocumentHtml, true, true, false, false},
    {"TechComp", SlotTechCompare, true, true, false, false},
    {"DatesDirections", SlotDocumentHtml, true, true, false, false},
    {"WorldMap", None, false, false, false, true},
    {"AstroGeo", None, false, false, false, true},
    {"3Months", SlotInterp3Months, true, true, false, false},
}};

// AddWindow's object types 0..15 in their order.
constexpr std::array<int, 16> kObjectTypeSlots = {
    SlotPlanetaryChains, SlotPlanetaryHour, SlotMidPointTrees, SlotFindBestCities, SlotDegSymb,
    SlotDocumentHtml,    SlotEphemGraph,    SlotAnimateTransits, SlotWinCalendar, SlotTabDeclin,
    SlotRectification,   SlotBioRythm,      SlotCyclesIndices,   SlotAstroHoraire, SlotTechCompare,
    SlotInterp3Months};

// The record of a chart that a wheel number names: 1 the second chart, 2 and 3 the
// third and fourth wheels, 4 the fifth, any other the chart itself.
TEphem* RecordOfWheel(TAstroEvent& event, int wheel) { return wheel == 4 ? event.Wheel5 : GetEphemOfWheel(event, wheel); }

// Deletes a window's file only when the program made it: a temporary page or
// picture of the language folder. A resource page or a user's file stays.
void DeleteOwnTemporaryFile(const QString& fileOrUrl) {
  if (fileOrUrl.isEmpty()) return;
  const QString path =
      fileOrUrl.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ? FileUrlToPath(fileOrUrl) : fileOrUrl;
  if (IsProgramTemporaryFile(path) && QFileInfo::exists(path)) QFile::remove(path);
}

}  // namespace

const std::array<TWindowKind, WindowKindCount>& WindowKinds() { return kKinds; }

int WindowKindIndex(const QString& text) {
  for (int i = 0; i < WindowKindCount; ++i)
    if (text == QLatin1String(kKinds[size_t(i)].Name)) return i;
  for (int i = 0; i < WindowKindCount; ++i)
    if (text.contains(QLatin1String(kKinds[size_t(i)].Name), Qt::CaseSensitive)) return i;
  return -1;
}

int SlotOfObjectType(int objectType) {
  if (objectType < 0 || objectType >= int(kObjectTypeSlots.size())) return -1;
  return kObjectTypeSlots[size_t(objectType)];
}

TThemesList* ThemesList() { return g_list; }
void SetThemesList(TThemesList* list) { g_list = list; }

TThemesList::TThemesList() = default;

TThemesList::~TThemesList() {
  // From the last window to the first: a chart tab gives back a wheel it shows for a
  // while (animated transits), then the window is released.
  for (int i = Count() - 1; i >= 0; --i) {
    m_current = i;
    if (T_chartWin_* w = ChartWinAt(i)) w->RestoreTransitState();
    FreeWindowObject(i);
  }
}

TRecTheme TThemesList::GetCurrentRecord() {
  if (m_windows.empty()) return m_empty;
  if (m_current >= Count()) m_current = Count() - 1;
  if (m_current < 0) m_current = 0;
  return Record(m_current);
}

int TThemesList::IndexOfId(TWindowId id) const {
  if (id == 0) return -1;
  for (int i = 0; i < Count(); ++i)
    if (Record(i).Id == id) return i;
  return -1;
}

int TThemesList::WindowKindAt(int index) const {
  index = Resolve(index);
  return IsValidIndex(index) ? WindowKindIndex(Record(index).KindName) : -1;
}

bool TThemesList::IsFormChart(int index) const {
  index = Resolve(index);
  return IsValidIndex(index) && Record(index).KindName == QLatin1String("FormChart");
}

int TThemesList::CountChartWindows() const {
  int n = 0;
  for (int i = 0; i < Count(); ++i)
    if (Record(i).KindName == QLatin1String("FormChart")) ++n;
  return n;
}

T_chartWin_* TThemesList::ChartWinAt(int index) const {
  index = Resolve(index);
  return IsValidIndex(index) && IsFormChart(index) ? Record(index).ChartWin : nullptr;
}

TAstroEvent* TThemesList::GetChartEvent(int index) const {
  index = Resolve(index);
  if (!IsValidIndex(index)) return nullptr;
  const TRecTheme& rec = Record(index);
  const int kind = WindowKindIndex(rec.KindName);
  if (kind < 0 || !kKinds[size_t(kind)].HasChart) return nullptr;
  if (kind == KindFormChart) return rec.ChartWin ? rec.ChartWin->Event.get() : nullptr;
  return rec.Object ? rec.Object->Chart() : nullptr;
}

int TThemesList::GetActiveWheel(int index) const {
  index = Resolve(index);
  return IsValidIndex(index) ? Record(index).ActiveWheel : 0;
}

void TThemesList::SetActiveWheel(int wheel) {
  if (IsValidIndex(m_current)) Record(m_current).ActiveWheel = wheel;
}

TEphem* TThemesList::ChartEphemAt(int index) {
  TAstroEvent* event = GetChartEvent(index);
  if (!event) return nullptr;
  // The chart-window test and the active wheel are those of the current window.
  if (IsFormChart(-1)) return RecordOfWheel(*event, GetActiveWheel(-1));
  return &event->Chart;
}

TEphem* TThemesList::CurrentChartEphem() { return ChartEphemAt(m_current); }

int TThemesList::GetWheelYear(int wheel) {
  TAstroEvent* event = GetChartEvent(-1);
  if (!event || !IsFormChart(-1)) return 0;
  const TEphem* e = RecordOfWheel(*event, wheel >= 1 && wheel <= 3 ? wheel : 0);
  return e ? e->EventsYear : 0;
}

void TThemesList::SetWheelYear(int wheel, int year) {
  TAstroEvent* event = GetChartEvent(-1);
  if (!event || !IsFormChart(-1)) return;
  if (TEphem* e = RecordOfWheel(*event, wheel >= 1 && wheel <= 3 ? wheel : 0)) e->EventsYear = int16_t(year);
}

int TThemesList::GetActiveWheelYear() { return GetWheelYear(GetActiveWheel(-1)); }

QString TThemesList::GetCurrentTitle() {
  if (m_windows.empty() || !IsValidIndex(m_current)) return QStringLiteral("Myrel-Astro 2.0");
  QString title = Record(m_current).Title;
  WindowTitleAt(m_current, title);
  return title;
}

void TThemesList::WindowTitleAt(int index, QString& text) {
  index = Resolve(index);
  if (!IsValidIndex(index)) return;
  const TRecTheme& rec = Record(index);
  const int kind = WindowKindIndex(rec.KindName);
  if (kind == KindFormChart && rec.ChartWin) {
    text = rec.ChartWin->ChartTitle();
    return;
  }
  if (kind == 23 || kind == 51 || kind == 52) {
    text = rec.Title;
    return;
  }
  // A window's own title; the text that tells it apart from its kind's others is a key.
  if (rec.Object) text = rec.Title.isEmpty() ? rec.Object->IdentifyingText() : rec.Title;
}

bool TThemesList::CurrentUsesChartMenus() const {
  if (!IsValidIndex(m_current) || !GetChartEvent(m_current)) return false;
  const int kind = WindowKindAt(m_current);
  return kind >= 0 && kKinds[size_t(kind)].ChartMenus;
}

void TThemesList::NotifyMenus() const {
  if (m_current < 0) return;
  PostToMain(WM_REFRESHMENUS, 0, CurrentUsesChartMenus() ? 3 : 0);
}

int TThemesList::Append(std::unique_ptr<TEntry> entry) {
  // The id lives as long as the record; messages for a closed window find no record.
  entry->rec.Id = RegisterMessageWindow([](const TMessage&) -> qint64 { return 0; });
  m_windows.push_back(std::move(entry));
  m_current = Count() - 1;
  return m_current;
}

int TThemesList::AddChartWindow(const QString& title, std::unique_ptr<T_chartWin_> chartWin,
                                const QString& kindName, const QString& pageUrl) {
  auto entry = std::make_unique<TEntry>();
  TRecTheme& rec = entry->rec;
  rec.Title = title;
  rec.KindName = kindName;
  rec.PageUrl = pageUrl;
  rec.ActiveWheel = 0;
  rec.Zoom = Vars.ZoomPosition;
  rec.ChartWin = chartWin.get();
  if (chartWin && chartWin->Event) rec.ChartFile = chartWin->Event->Chart.FileName;
  entry->chartWin = std::move(chartWin);
  const int index = Append(std::move(entry));
  LoadDrawDefaults(index);
  Record(index).Wheels[0].StateKey = WheelStateKey(index, 0);
  return index;
}

int TThemesList::AddWindowInSlot(const QString& title, TWindowObjectSlot slot, const QString& kindName,
                                 const QString& pageUrl, std::unique_ptr<TWindowObject> object) {
  auto entry = std::make_unique<TEntry>();
  entry->rec.Title = title;
  entry->rec.KindName = kindName;
  entry->rec.PageUrl = pageUrl;
  entry->rec.Zoom = Vars.ZoomPosition;
  entry->rec.Object = object.get();
  entry->rec.ObjectSlot = object ? int(slot) : -1;
  entry->object = std::move(object);
  return Append(std::move(entry));
}

int TThemesList::AddWindow(const QString& title, int objectType, const QString& kindName, const QString& pageUrl,
                           std::unique_ptr<TWindowObject> object) {
  const int slot = SlotOfObjectType(objectType);
  // Any other type keeps no object.
  if (slot < 0) object.reset();
  return AddWindowInSlot(title, TWindowObjectSlot(std::max(slot, 0)), kindName, pageUrl, std::move(object));
}

int TThemesList::AddBookEphemWindow(const QString& title, std::unique_ptr<TWindowObject> object,
                                    const QString& pageUrl, const QString& kindName) {
  return AddWindowInSlot(title, SlotBookEphem, kindName, pageUrl, std::move(object));
}

int TThemesList::AddCompleteEphemWindow(const QString& title, std::unique_ptr<TWindowObject> object,
                                        const QString& pageUrl, const QString& kindName) {
  return AddWindowInSlot(title, SlotEphemeridesCompletes, kindName, pageUrl, std::move(object));
}

int TThemesList::AddPlainWindow(const QString& title, const QString& pageUrl, const QString& kindName) {
  return AddWindowInSlot(title, SlotDocumentHtml, kindName, pageUrl, nullptr);
}

void TThemesList::FreeWindowObject(int index) {
  if (!IsValidIndex(index)) return;
  std::unique_ptr<TEntry> entry = std::move(m_windows[size_t(index)]);
  m_windows.erase(m_windows.begin() + index);
  if (!entry) return;
  // Files another open window still names (a chart opened twice shares its file
  // names) stay for that window.
  auto namedElsewhere = [this](const QString& file) {
    for (const auto& other : m_windows) {
      if (!other) continue;
      if (other->rec.PageUrl == file || FileUrlToPath(other->rec.PageUrl) == file) return true;
      for (const TChartInfos& w : other->rec.Wheels)
        if (w.Files.contains(file)) return true;
    }
    return false;
  };
  // The window object is released with its record, whatever its kind.
  entry->object.reset();
  entry->chartWin.reset();
  for (const TChartInfos& w : entry->rec.Wheels)
    for (const QString& file : w.Files)
      if (!file.isEmpty() && !namedElsewhere(file)) DeleteOwnTemporaryFile(file);
  if (!namedElsewhere(entry->rec.PageUrl) && !namedElsewhere(FileUrlToPath(entry->rec.PageUrl)))
    DeleteOwnTemporaryFile(entry->rec.PageUrl);
  UnregisterMessageWindow(entry->rec.Id);
}

void TThemesList::SetCurrentPageUrl(const QString& path) {
  if (IsValidIndex(m_current)) Record(m_current).PageUrl = PathToFileUrl(path);
}

void TThemesList::SetCurrentExtraText(const QString& text) {
  if (IsValidIndex(m_current)) Record(m_current).ExtraText = text;
}

void TThemesList::SetDescription(int index, const QString& description, const QString& chartData) {
  index = Resolve(index);
  if (!IsValidIndex(index)) return;
  Record(index).Description = description;
  Record(index).ChartData = chartData;
}

void TThemesList::PushHistory(const QString& address) {
  if (!IsValidIndex(m_current)) return;
  TRecTheme& rec = Record(m_current);
  TChartInfos& w = rec.Wheels[size_t(std::clamp(rec.ActiveWheel, 0, 3))];
  const int found = int(w.History.indexOf(address));
  if (found >= 0) {
    w.HistoryIndex = found;
    return;
  }
  if (w.HistoryIndex >= 0)
    while (w.History.size() > w.HistoryIndex + 1) w.History.removeLast();
  w.History.append(address);
  w.HistoryIndex = int(w.History.size()) - 1;
}

void TThemesList::HistoryBack(int index) {
  index = Resolve(index);
  if (!IsValidIndex(index)) return;
  TChartInfos& w = Record(index).Wheels[size_t(std::clamp(GetActiveWheel(-1), 0, 3))];
  if (w.History.isEmpty() || w.HistoryIndex < 0) return;
  w.Files[0] = w.History.at(std::max(w.HistoryIndex - 1, 0));
}

void TThemesList::HistoryForward(int index) {
  index = Resolve(index);
  if (!IsValidIndex(index)) return;
  TChartInfos& w = Record(index).Wheels[size_t(std::clamp(GetActiveWheel(-1), 0, 3))];
  const int count = int(w.History.size());
  if (w.HistoryIndex < count - 1) w.Files[0] = w.History.at(std::min(w.HistoryIndex + 1, count - 1));
}

void TThemesList::RefreshCurrentAnalysis() {
  TAstroEvent* event = GetChartEvent(-1);
  if (!event || !event->Analysis) return;
  event->Analysis->Event = event;
  event->Analysis->Build();
}

QString TThemesList::IsActiveWheelNotSymbolic(int wheel) {
  TAstroEvent* event = GetChartEvent(-1);
  if (!event) return QStringLiteral("false");
  const TEphem* e = RecordOfWheel(*event, wheel);
  return e && !IsSymbolicKind(e->Kind) ? QStringLiteral("true") : QStringLiteral("false");
}

void TThemesList::LoadDrawDefaults(int index) {
  if (!IsValidIndex(index)) return;
  const std::optional<TDrawDefaults> saved = ReadSavedDrawDefaults();
  if (!saved) return;
  Record(index).DrawDefaults = *saved;
  SaveDrawDefaults(index);
}

void TThemesList::SaveDrawDefaults(int index) {
  if (!IsValidIndex(index)) return;
  WriteSavedDrawDefaults(Record(index).DrawDefaults);
}

TEphem* TThemesList::WheelRecord(TAstroEvent& event, int wheel) const { return RecordOfWheel(event, wheel); }


