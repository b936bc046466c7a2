#include "chartfiles/gui/JulianCalendar.h"

#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"

#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>

namespace {

constexpr int kLineWidth = 1;

// The 1st of October 1582 is followed by the 15th: cells after the 4th show ten days more.
bool IsReformMonth(int month, int year) { return month == 10 && year == 1582; }

}  // namespace

int GregorianRuleMonthLength(int month, int year) {
  static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) return 29;
  return lengths[month - 1];
}

TJulianCalendar::TJulianCalendar(QWidget* parent) : QTableWidget(7, 7, parent) {
  setObjectName(QStringLiteral("JulianCalendar1"));
  horizontalHeader()->setVisible(false);
  verticalHeader()->setVisible(false);
  // Hidden headers still hold their style's least section size (wider than a seventh of
  // the grid), which pushed the seventh column out of sight.
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setLineWidth(kLineWidth);
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 7; ++c) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignCenter);
      if (r == 0) {
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(palette().button());
      }
      setItem(r, c, item);
    }
  connect(this, &QTableWidget::cellClicked, this, &TJulianCalendar::CellClicked);
  jd_ = CurrentJulDay();
  Layout();
}

int TJulianCalendar::Day() const { return SplitJulDay(jd_).day; }
int TJulianCalendar::Month() const { return SplitJulDay(jd_).month; }
int TJulianCalendar::Year() const { return SplitJulDay(jd_).year; }

QString TJulianCalendar::WeekdayLetter(int column) const {
  // The initials of the weekday names, Sunday first: D L M M J V S, or S M T W T F S.
  const int day = (column + startOfWeek_) % 7;
  return GetResText(QStringLiteral("_js%1").arg(day)).left(1).toUpper();
}

QString TJulianCalendar::MonthCaption() const {
  const TSplitJulDay d = SplitJulDay(jd_);
  return MonthNameOf(d.month) + u' ' + QString::number(d.year);
}

void TJulianCalendar::SetCaptionLabel(QLabel* label) {
  caption_ = label;
  if (caption_) caption_->setText(MonthCaption());
}

int TJulianCalendar::DayOfCell(int column, int row) const {
  if (row < 1 || column < 0 || column > 6 || row > 6) return 0;
  const TSplitJulDay d = SplitJulDay(jd_);
  const int n = column + offset_ + 7 * row - 7;
  if (n < 1 || n > MonthLength(d.month, d.year)) return 0;
  return IsReformMonth(d.month, d.year) && n > 4 ? n + 10 : n;
}

void TJulianCalendar::Layout() {
  updating_ = true;
  const TSplitJulDay d = SplitJulDay(jd_);
  const int w = WeekDayOfJulDay(JulDayOf(1, d.month, d.year));
  offset_ = 2 - ((w - startOfWeek_ + 8) % 7);
  if (offset_ == 2) offset_ = -5;
  for (int c = 0; c < 7; ++c) {
    item(0, c)->setText(WeekdayLetter(c));
    for (int r = 1; r < 7; ++r) {
      const int n = DayOfCell(c, r);
      QTableWidgetItem* cell = item(r, c);
      cell->setText(n > 0 ? QString::number(n) : QString());
      cell->setFlags(n > 0 && !readOnly_ ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
    }
  }
  // The cell of the day: in October 1582 the 15th stands right after the 4th.
  const int position = IsReformMonth(d.month, d.year) && d.day > 4 ? d.day - 10 : d.day;
  const int k = position - offset_;
  clearSelection();
  if (k >= 0) {
    setCurrentCell(k / 7 + 1, k % 7);
    if (readOnly_) clearSelection();
  }
  if (caption_) caption_->setText(MonthCaption());
  viewport()->update();
  updating_ = false;
}

void TJulianCalendar::SetJulDay(double jd) {
  if (jd == jd_) return;
  jd_ = jd;
  Layout();
  emit OnChange();
}

void TJulianCalendar::SetDate(int day, int month, int year) {
  const TSplitJulDay d = SplitJulDay(jd_);
  if (day == d.day && month == d.month && year == d.year) return;
  jd_ = JulDayOf(day, month, year);
  useCurrentDate_ = false;
  Layout();
  emit OnChange();
}

void TJulianCalendar::SetDay(int day) {
  const TSplitJulDay d = SplitJulDay(jd_);
  if (day < 1 || day > GregorianRuleMonthLength(d.month, d.year)) return;
  SetDate(day, d.month, d.year);
}

void TJulianCalendar::SetMonth(int month) {
  const TSplitJulDay d = SplitJulDay(jd_);
  if (month < 1 || month > 12) return;
  SetDate(std::min(d.day, GregorianRuleMonthLength(month, d.year)), month, d.year);
}

void TJulianCalendar::SetYear(int year) {
  const TSplitJulDay d = SplitJulDay(jd_);
  SetDate(std::min(d.day, GregorianRuleMonthLength(d.month, year)), d.month, year);
}

void TJulianCalendar::SetStartOfWeek(int day) {
  if (day < 0 || day > 6 || day == startOfWeek_) return;
  startOfWeek_ = day;
  Layout();
}

void TJulianCalendar::SetUseCurrentDate(bool on) {
  useCurrentDate_ = on;
  if (on) SetJulDay(CurrentJulDay());
}

void TJulianCalendar::SetReadOnly(bool on) {
  if (on == readOnly_) return;
  readOnly_ = on;
  setSelectionMode(on ? QAbstractItemView::NoSelection : QAbstractItemView::SingleSelection);
  Layout();
}

void TJulianCalendar::CellClicked(int row, int column) {
  if (readOnly_ || updating_) return;
  const int n = DayOfCell(column, row);
  if (n > 0) SetDay(n);
}

void TJulianCalendar::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  FitCells();
}

void TJulianCalendar::showEvent(QShowEvent* event) {
  QTableWidget::showEvent(event);
  FitCells();
}

void TJulianCalendar::FitCells() {
  // The cells share the area inside the frame, so that the seventh column (Sunday, the
  // week starting on Monday) is seen whole.
  const QSize area = viewport()->size();
  const int w = (area.width() - 6 * kLineWidth) / 7;
  const int h = (area.height() - 6 * kLineWidth) / 7;
  for (int k = 0; k < 7; ++k) {
    setColumnWidth(k, w);
    setRowHeight(k, h);
  }
}
