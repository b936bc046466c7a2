#pragma once
// The run-time globals that live beside the chart records: the settings' two
// work buffers, the folder names and link title read once from the texts, the
// cycle lengths of the sidereal clocks, the tab-bar state that the pages report,
// and the shared line list. Prepared once the database is open, given back at exit.
#include "foundation/ChartRecords.h"
#include "foundation/Variables.h"

#include <QString>
#include <array>

// Work buffers of the settings, blocks of the shared block allocator (nullptr
// before the start-up and after ReleaseSettings).
inline constexpr int SettingsBuffer1Size = 1024;
inline constexpr int SettingsBuffer2Size = 928;
extern void* SettingsBuffer1;
extern void* SettingsBuffer2;

// Texts read once at start-up: the user charts folder name (2561), the examples
// folder name (2562) and the title of a planetary-period link (2193).
extern QString ChartsFolderName;
extern QString ExamplesFolderName;
extern QString PeriodLinkTitle;

// Cycle lengths of the sidereal clocks (hours, days); the "VAZ" section may
// replace these defaults.
extern double ValueTSV;
extern double ValueTSU;
extern double ValueTSG;
// Year of progressions and directions ("vaz_DaysByYear"): 1 tropical, 2 sidereal, else 365.25 days.
extern int32_t VazDaysByYear;

// Background colour of the program's own controls.
extern TColor ControlColor;

// What the page command "nexttabclicked" leaves for the tab bar: its three
// values, and the flags of the next and previous tab commands.
extern std::array<QString, 3> NextTabTexts;
extern bool NextTabClicked;
extern bool PrevTabClicked;

// The shared line list of the pages and reports.
extern TstringListA GlobalStringList;

// Prepares the globals above and the start values of `Vars`; reads the texts, so
// it runs once the data module is open. Calling it again first gives back the
// buffers of the previous call.
void InitChartRecordsUnit();
// Gives the settings' buffers back to the block allocator and empties the shared list.
void ReleaseSettings();
