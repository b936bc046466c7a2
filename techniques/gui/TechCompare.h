#pragma once
// The compared-techniques window (kind "TechComp"): for the chart it was opened on and
// the year the user gave, a table with one row per chosen technique; from each row the
// repeated aspects, valorised planets, sign and house occupation and lunar mansions of
// that technique's chart open in the information box, or the chart itself in a chart
// tab. "prepare_calcs" chooses the techniques and their dates (TDlgToolTechComp); the
// table is computed on "calculate". The settings the computations change (returns'
// zodiac, daily dates) are put back when the window closes.
#include "ephemerides/DocumentWindow.h"
#include "foundation/KeptValue.h"
#include "techniques/TechCompare.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

class TTechCompare : public TDocumentWindow {
public:
  // The window on a copy of `chart`, its techniques read, its page written (the table
  // empty); nullptr when the page could not be written (the user was told).
  static std::unique_ptr<TTechCompare> Create(const TAstroEvent& chart, const QString& title);

  bool HandleCommand(const QString& url) override;
  // The chosen techniques and their dates, moved into the year of the events.
  void LoadTechniques();
  // Computes every chosen technique and shows the table. False when a file failed.
  bool Calculate();
  // The choice dialog; on OK the choices and dates are stored and the table must be
  // computed again.
  void PrepareCalcs();
  // Page 2 repeated aspects, 3 lunar mansions, 4 valorised planets, 6 sign occupation,
  // 7 house occupation of row `row` (0-based) in the information box; nothing before
  // a computation or for a row outside the table.
  void ShowRowPage(int page, int row);
  // The chart of row `row` (0-based) in a chart tab.
  void OpenRowChart(int row);
  // The table as a page to print, through the print window.
  bool Print();
  // The page of the information box written by the last ShowRowPage.
  QString RowPageFile() const;

  QWidget* Owner = nullptr;
  // The dialog of PrepareCalcs: tests answer it; by default it is shown modally.
  std::function<bool(class TDlgToolTechComp&)> RunDialog;
  // The information box of ShowRowPage: by default shown modally.
  std::function<void(const QString& caption, const QString& page)> ShowInfoBox;

  std::vector<TTechRow> Rows;
  bool Computed = false;
  QString TableFile;
  QString FramePage;

private:
  TTechCompare(const TAstroEvent& chart, const QString& title);
  QString IdentityHtml();
  // Put back by the destructor whatever happened meanwhile.
  TKeptValue<int32_t> KeptZodiac;
  TKeptValue<bool> KeptDailyDate;
  TEphem Natal;
};

// "Intercalculs": which techniques the table holds and the date of each.
class TDlgToolTechComp : public QDialog {
  Q_OBJECT
public:
  explicit TDlgToolTechComp(QWidget* owner);
  // Technique 0 on today's date, every other on `jd`'s date.
  void FillDates(double jd);
  // The Julian day (0 h) of item n's date; nothing when it cannot be read.
  std::optional<double> ItemDate(int n) const;
  // Opens the date dialog on item n; on OK the item takes the new date.
  void EditDate(int n);
  // The choices as ticked: "1" for a ticked technique, "0" otherwise.
  QString Choices() const;

  QListWidget* CheckListBox1;
  QListWidget* ListBox1;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;
  QPushButton* ResetBtn;

private:
  QStringList names_;
  double resetDay_ = 0;
};
