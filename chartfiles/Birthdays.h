#pragma once
// The birthday search: among chart files, the people whose birthday falls within eight
// days of today, as lines of a working list and as the information page that lists them
// with links opening their charts.
#include <QString>
#include <QStringList>

// Days either side of today that the search looks at (bounds included).
inline constexpr int kBirthdayWindowDays = 8;

// Today's julian day (local clock) for the search; tests set another day with
// SetBirthdaysToday, and 0 gives the clock back.
double BirthdaysToday();
void SetBirthdaysToday(double jd);

// One found birthday. `Line` is the working list's line: "MMDD.YYYY" of the birth date,
// "¦", the name, "&&", the date text, "@@", the path.
struct TBirthday {
  QString Name;
  QString DateText;  // date and hh:mm of the birth (local time)
  QString Path;
  QString Line;
  double Anniversary = 0;  // julian day (local) of the birthday within the window searched
};

// The people of the chart files whose anniversary lies within today ± kBirthdayWindowDays.
// The anniversary is tried in the year before, the year of and the year after today, so
// that a search near New Year finds the birthdays across it; the list is in the order of
// the days of the window (28 December before 2 January). A person (name and date) found in
// several files is listed once. Missing or unreadable files are skipped.
QList<TBirthday> FindBirthdays(const QStringList& paths, double today);

// Writes the page "__TempFile__BirthDays.htm" of the language folder for the list and
// returns its path. The heading names the window searched.
QString WriteBirthdaysPage(const QList<TBirthday>& found, double today);
