#pragma once
// The protocol of the pages' commands: the texts a page navigates to are looked up
// in one keyword table, in its order, and the first keyword the text holds wins
// (so "rl_juldate}…" is a "juldate}" command, and "history.back" is only reached
// by a text without "historyback"). These helpers need no window.
#include <QString>
#include <array>
#include <optional>

inline constexpr int NavKeywordCount = 170;
const std::array<const char*, NavKeywordCount>& NavKeywords();
// The position in the table of the first keyword that the search text holds (-1 none);
// `at` receives where the keyword stands in the text.
int FindNavCommand(const QString& searchText, int* at = nullptr);

// The two forms of a command: `command`, the page's address Latin-1 %-encoded and
// lower-cased, one trailing "/" removed (what the actions read their arguments from
// and what messages carry), and `search`, the same decoded where no letter was
// encoded (the blanks come back), where keywords are looked for. `fileName` is the
// last element of the address, lower-cased.
struct TNavTexts {
  QString command;
  QString search;
  QString fileName;
};
TNavTexts NavCommandTexts(const QString& address);

// The eight prefixes by which a page names the window a command opens.
const std::array<const char*, 8>& WindowPrefixes();
// Whether the text holds none of the window prefixes other than number `n`.
bool IsOwnWindowCommand(const QString& text, int n);

// The next division of a wheel's division buttons: 20 divisions cycling, 0 none.
int StepWheelDivision(int division, int delta);
// The next ashtakavarga display (-1 the sum, 0-6 the planets, 7 Rahu, 8 the
// Ascendant), skipping what the settings leave out.
int StepAshtakavargaIndex(int index, int delta, bool useRahu, bool useAsc);

// The whole number of at most `maxChars` characters right after `key` in `text`
// (blanks around it allowed); nothing when the key is absent or no number follows.
std::optional<int> NavNumberAfter(const QString& text, const QString& key, int maxChars = 10);
// The window number of a close command ("closeaspects_4"): the number after the
// first "_" of the text from the keyword on, the current window when it ends with "_".
std::optional<int> NavCloseNumber(const QString& fromKeyword, int currentIndex);

// What the page commands keep between two commands.
struct TPageCommandState {
  QString LastCommand;         // the command text of the last keyword dispatch
  QString SelectedElement;     // the wheel element a right-click named
  QString LatestVersion;       // the versions the maker's page announced
  QString DatabaseVersion;
  QString TabBarValues[3] = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
  bool NextTabClicked = false;
  bool PrevTabClicked = false;
  double Level4Date = -1.0;
  double PeriodDate = -1.0;    // the julian day the planetary periods are shown for, -1 for none    // the date of the fourth dasa level, -1 for none
  int AshtakavargaDisplay = -1;  // -1 the sum, 0-6 the planets, 7 Rahu, 8 the Ascendant
};
