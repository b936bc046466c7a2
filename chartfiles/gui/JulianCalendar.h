#pragma once
// A month grid whose date is a julian day, so that it shows any year, those before the
// Gregorian reform included (October 1582 goes from the 4th to the 15th). Row 0 holds the
// weekday letters; the days of the month fill the other six rows from the column of the
// weekday of the 1st.
#include <QPointer>
#include <QTableWidget>

class QLabel;

class TJulianCalendar : public QTableWidget {
  Q_OBJECT
public:
  explicit TJulianCalendar(QWidget* parent = nullptr);

  double JulDay() const { return jd_; }
  // Keeps the time of day of the value; a change lays the grid out and raises OnChange.
  void SetJulDay(double jd);
  int Day() const;
  int Month() const;
  int Year() const;
  // Each moves the date to 0h of the new day; a month above 12 or a day the month does not
  // have (Gregorian leap rule) is ignored. A month or year that the day does not fit takes
  // the last day of that month.
  void SetDay(int day);
  void SetMonth(int month);
  void SetYear(int year);
  // 0 Sunday .. 6 Saturday: the weekday of the first column.
  int StartOfWeek() const { return startOfWeek_; }
  void SetStartOfWeek(int day);
  bool UseCurrentDate() const { return useCurrentDate_; }
  // Switched on, the calendar jumps to the current date and time.
  void SetUseCurrentDate(bool on);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool on);

  // The day shown in a cell (0 for none) and the weekday letter of a column.
  int DayOfCell(int column, int row) const;
  QString WeekdayLetter(int column) const;
  // The month shown and its year in the edition's language ("Décembre 2026"); a label
  // given here shows it and follows every change of month.
  QString MonthCaption() const;
  void SetCaptionLabel(QLabel* label);

signals:
  void OnChange();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void Layout();
  void FitCells();
  void SetDate(int day, int month, int year);
  void CellClicked(int row, int column);

  double jd_ = 0;
  int startOfWeek_ = 1;
  bool useCurrentDate_ = true;
  bool readOnly_ = false;
  int offset_ = 0;
  bool updating_ = false;
  QPointer<QLabel> caption_;
};

// Days of a month in the calendar's own check (31, 28 or 29 by the Gregorian rule, 30 …).
int GregorianRuleMonthLength(int month, int year);
