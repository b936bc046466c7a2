#pragma once
// The tables behind the chart page's generic commands: each routine looks for its
// keywords in the command text in its own order (a keyword that holds a shorter
// one comes first, so "_calc_rs_dq" is never the solar return "_calc_rs") and the
// first one found names a menu item, an information panel or a message. These
// lookups need no window; the main window runs what they find.
#include <QString>
#include <span>

// What a keyword of a command table asks for.
enum class TPageAction {
  MenuItem,      // the menu item `Name` runs, as a click would
  InfoPanel,     // the information panel of kind `Value` is shown
  PostMessage,   // the message `Value` is posted to the main window
  ReturnYear,    // "_calc_rs_" + year: the active wheel's chart moves to that year
  RecomputeYear, // the current derived chart is computed again and its date sent to the page
  ChangeCityRs,  // another city for the current return chart
};

struct TPageKeywordRow {
  const char* Keyword;
  TPageAction Action;
  const char* Name;  // menu item's object name (MenuItem)
  int Value;         // panel kind or message id
};

// The tables of the generic page command, each in its search order.
std::span<const TPageKeywordRow> PrintCommandRows();       // "printto_…"
std::span<const TPageKeywordRow> ShowTableRows();          // "_show_tab_…" (WM_SHOWTABLE)
std::span<const TPageKeywordRow> InfoListRows();           // "_infos_…"
std::span<const TPageKeywordRow> EphemeridesMenuRows();    // "menu_eph_…"
std::span<const TPageKeywordRow> TechniquesMenuRows();     // "menu_inde_…", "menu_event_…", "menu_perso_…"
std::span<const TPageKeywordRow> CalcCommandRows();        // "_calc_…", "menu_rectification_…"

// The first row whose keyword the text holds, nullptr when none. With `lowered`,
// keywords are lower-cased before the search (the text is a lower-cased address).
const TPageKeywordRow* FindPageKeyword(std::span<const TPageKeywordRow> rows, const QString& text, bool lowered);

// The division code a command names ("d24" → 14): the longer names are searched
// first; 0 (the chart itself) when none.
int DivisionCodeOf(const QString& text);
// The harmonic a command names as "menu_harmo_N" (1 to 12), as a division code
// (99 + N); 0 when none.
int HarmonicCodeOf(const QString& text);

// The chart-page option buttons of the information panel ("BTNONLYPLANES" …), in
// their order; what each sets (-1 leaves a setting as it is).
struct TInfoPanelOption {
  const char* Button;
  int ShowAsp;           // aspects shown: 0 planets and cusps, 1 planets, 2 cusps, 3 percentages
  int Periods;           // planetary-period level shown (CyclesHindousAfficher)
  bool TogglePeriodDate; // switches UsePeriodesOnDate
  int InfoKind;          // Infos_En_Cours
};
std::span<const TInfoPanelOption> InfoPanelOptions();
// The option button the upper-cased command holds, nullptr when none.
const TInfoPanelOption* FindInfoPanelOption(const QString& upperCommand);
