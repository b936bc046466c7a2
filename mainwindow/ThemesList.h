#pragma once
// The open windows of the main window: one record per chart or document shown in a
// tab, in opening order, with the index of the current one. Positions in the list
// are the window indexes of the tab bar ("closewindow_3"); messages name windows by
// the record's stable id instead, which stays valid while earlier windows close.
//
// Each record owns its window object (the chart tab of a "FormChart" window, the
// controller of a document) and the temporary files it names; callers get copies
// that own nothing.
#include "foundation/ChartRecords.h"
#include "drawing/ChartDesigns.h"
#include "drawing/DrawDefaults.h"
#include "foundation/WindowObject.h"
#include "platform/MessageQueue.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TAstroEvent;
class TWindowObject;
class T_chartWin_;

// ---- Window kinds ----
// What the fixed table says of each of the 54 kinds.
struct TWindowKind {
  const char* Name;
  int ObjectSlot;     // slot of the window object (TWindowObjectSlot), -1 for none
  bool FreesObject;   // the object is freed with the record
  bool HasChart;      // GetChartEvent answers the object's chart
  bool ChartMenus;    // the chart menus serve the window
  bool HostsWidget;   // the tab hosts a widget of its own instead of a page
};
constexpr int WindowKindCount = 54;
const std::array<TWindowKind, WindowKindCount>& WindowKinds();
// The index of a kind name: an exact name first, else the first name of the table
// contained in the text (case-sensitive); -1 when none.
int WindowKindIndex(const QString& text);
inline constexpr int KindFormChart = 0;
inline constexpr int KindDatesDirections = 50;
inline constexpr int KindAstroGeo = 52;

// The object slots of a record (TWindowObjectSlot) are in foundation/WindowObject.h.
// The slot of AddWindow's object type 0..15; -1 for any other type.
int SlotOfObjectType(int objectType);

// ---- Records ----
// Page data of one wheel of a chart window.
struct TChartInfos {
  QString StateKey;
  QStringList Files = QStringList(10);  // element 0: the page shown for the wheel; each names a file of the window
  QStringList Parts;                    // images of the wheel's page parts (line 5 the chart image)
  QString PrevInfoPage;
  QString InfoPage;
  int32_t HistoryIndex = 0;
  QStringList History;                  // pages visited in the wheel, oldest first
};

// What the chart-page options store with their choice.
struct TPageState {
  int32_t FirstPoint = 0, SecondPoint = 0, DerivedPoint = 0, SecondDigit = 0, Number = 0;
  uint8_t FirstDigit = 0;
  double Value = 0;
};

// The multi-chart layouts (TDrawDefaults) and their saved defaults are the drawing's
// (drawing/DrawDefaults.h).

struct TRecTheme {
  QString Title;
  int32_t ActiveWheel = 0;
  T_chartWin_* ChartWin = nullptr;  // not owned by copies
  // What the chart page's links chose for the wheel to show: a midpoint pair, an
  // Arabic part's needle, one aspect (PageState holds their points and values).
  std::array<uint8_t, 3> PageFlags{};
  int32_t SecondDivision = 0;
  int32_t PageCell = 0;
  void* PageObject = nullptr;
  int32_t Zoom = 100;
  QString KindName;
  QString ExtraText;
  QString PageUrl;
  QString ChartFile;
  TPageState PageState;
  std::array<TChartInfos, 4> Wheels;
  TDrawDefaults DrawDefaults{};
  // The window object and its slot (one reference of the 27, the others are none).
  TWindowObject* Object = nullptr;  // not owned by copies
  int32_t ObjectSlot = -1;
  QString Description;
  QString ChartData;
  // The stable id by which messages name the window; 0 for the empty record.
  TWindowId Id = 0;
};

// ---- The registry ----
class TThemesList {
public:
  TThemesList();
  ~TThemesList();
  TThemesList(const TThemesList&) = delete;
  TThemesList& operator=(const TThemesList&) = delete;

  int Count() const { return int(m_windows.size()); }
  int GetCurrentIndex() const { return m_current; }
  void SetCurrentIndex(int index) { m_current = index; }
  void SaveCurrentIndex() { m_saved = m_current; }
  void RestoreCurrentIndex() { m_current = m_saved; }
  bool IsValidIndex(int index) const { return index >= 0 && index < Count(); }
  // -1 stands for the current window.
  int Resolve(int index) const { return index < 0 ? m_current : index; }

  // The record in place (callers pass valid indexes).
  TRecTheme& Record(int index) { return m_windows[size_t(index)]->rec; }
  const TRecTheme& Record(int index) const { return m_windows[size_t(index)]->rec; }
  TRecTheme GetRecord(int index) const { return Record(index); }
  // A copy of the current record, the index first brought inside the list; the empty
  // record while no window is open.
  TRecTheme GetCurrentRecord();
  // The window whose stable id this is; -1 when it is closed (or never was).
  int IndexOfId(TWindowId id) const;

  int WindowKindAt(int index) const;
  bool IsFormChart(int index) const;
  int CountChartWindows() const;
  TAstroEvent* GetChartEvent(int index) const;
  T_chartWin_* ChartWinAt(int index) const;
  int GetActiveWheel(int index) const;
  void SetActiveWheel(int wheel);
  // The chart record of the active wheel of the current window.
  TEphem* CurrentChartEphem();
  TEphem* ChartEphemAt(int index);
  int GetWheelYear(int wheel);
  void SetWheelYear(int wheel, int year);
  int GetActiveWheelYear();
  QString GetCurrentTitle();
  // The identifying text of a window (chart windows: their chart title).
  void WindowTitleAt(int index, QString& text);
  bool CurrentUsesChartMenus() const;
  // Posts WM_REFRESHMENUS to the main window when a window is current.
  void NotifyMenus() const;

  // ---- Registration: the record is appended, becomes current and its index is returned. ----
  int AddChartWindow(const QString& title, std::unique_ptr<T_chartWin_> chartWin, const QString& kindName,
                     const QString& pageUrl);
  // `objectType` 0..15 selects the slot as the table of SlotOfObjectType says.
  int AddWindow(const QString& title, int objectType, const QString& kindName, const QString& pageUrl,
                std::unique_ptr<TWindowObject> object);
  // With the object in a slot of its own class.
  int AddWindowInSlot(const QString& title, TWindowObjectSlot slot, const QString& kindName, const QString& pageUrl,
                      std::unique_ptr<TWindowObject> object);
  // The ephemeris book and the full ephemeris, each in the slot of its class.
  int AddBookEphemWindow(const QString& title, std::unique_ptr<TWindowObject> object, const QString& pageUrl,
                         const QString& kindName);
  int AddCompleteEphemWindow(const QString& title, std::unique_ptr<TWindowObject> object, const QString& pageUrl,
                             const QString& kindName);
  int AddPlainWindow(const QString& title, const QString& pageUrl, const QString& kindName);

  // Frees the window object, deletes the record's files and removes the record.
  void FreeWindowObject(int index);

  void SetCurrentPageUrl(const QString& path);
  void SetCurrentExtraText(const QString& text);
  void SetDescription(int index, const QString& description, const QString& chartData);

  // Page history of the current window's active wheel.
  void PushHistory(const QString& address);
  void HistoryBack(int index);
  void HistoryForward(int index);

  void RefreshCurrentAnalysis();
  // "true" when the chart kind of the wheel's record is not symbolic.
  QString IsActiveWheelNotSymbolic(int wheel);

  void LoadDrawDefaults(int index);
  void SaveDrawDefaults(int index);

  // ---- Chart-window page fragments and date moves ----
  QString WheelStateKey(int index, int wheel);
  QString WheelShortKey(int index, int wheel);
  // The key that names the page files of a chart window's wheel (its long state key).
  QString ChartFileKey(int index, int wheel) { return WheelStateKey(index, wheel); }
  void WriteHeaderTextFile(const QString& suffix, const QString& key, const QString& content);
  // The four header files of one wheel of a chart window (wheel -1: of every wheel shown).
  void WriteWheelHeaderFiles(int index, int wheel);
  void BuildChartHeaderHtml(int index, int wheel, QString& lines03, QString& lines47);
  void ApplyJulianDate(int code, double julianDay);

private:
  struct TEntry {
    TRecTheme rec;
    std::unique_ptr<T_chartWin_> chartWin;
    std::unique_ptr<TWindowObject> object;
  };
  int Append(std::unique_ptr<TEntry> entry);
  // The record of a wheel made the chart of the chart tab (1..4); nullptr for an absent wheel.
  TEphem* WheelRecord(TAstroEvent& event, int wheel) const;

  std::vector<std::unique_ptr<TEntry>> m_windows;
  TRecTheme m_empty;
  int m_current = 0;
  int m_saved = 0;
};

// The main window's list of open windows (nullptr while there is no main window).
TThemesList* ThemesList();
void SetThemesList(TThemesList* list);

// ---- Page addresses and file keys of chart windows ----
// A file's address relative to the pages of the language folder, percent-encoded.
QString PageRelativeUrl(const QString& path);
// The long and short keys naming a wheel's temporary files (wheel 1 the second
// chart, 2 and 3 the further wheels, any other the chart itself). Empty when the
// wheel has no record.
QString ChartStateFileKey(int windowIndex, int wheel, TAstroEvent& chart, int selectedPoint, int pageNumber);
QString ChartShortFileKey(int windowIndex, int wheel, TAstroEvent& chart);
// DesignVersion(), raised whenever a chart design changes so that every wheel's files get
// new names, is the designs' own (drawing/ChartDesigns.h).
