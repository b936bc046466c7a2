/*
 * Asks for the moment, the place and the question of a horary chart. The constructor starts from
 * the predefined city and the present time there, and fills the list with the questions read by
 * ReadHoraryQuestions. City and JulDay change as soon as their own dialogs are accepted, while
 * House and QuestionIndex are set only by Button1Click, just before the dialog closes. The caller
 * reads these four fields after exec returns Accepted.
 */
#include "techniques/gui/DlgAstroHoraire.h"

#include "atlas/gui/SelectCityDlg.h"
#include "foundation/AtlasService.h"
#include "foundation/DatedPlace.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/DateDialogs.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QFileInfo>
#include <QUrl>

TDlgAstroHoraire::TDlgAstroHoraire(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgAstroHoraire"));
  setWindowTitle(GetResText(QStringLiteral("dgah_caption")));
  setFixedSize(640, 470);
  // The background is created first because Qt stacks later siblings above earlier ones; created
  // last, it would cover the controls.
  auto* image = NewFormChild<QLabel>(this, "Image1", 0, 0, 640, 470);
  image->setScaledContents(true);
  LoadFormBackground(image);
  auto* when = NewFormChild<QGroupBox>(this, "GroupBox1", 12, 8, 616, 84);
  when->setTitle(GetResText(QStringLiteral("dgah_when")));
  LabelDate = NewFormChild<QLabel>(when, "LabelDate", 12, 22, 400, 22);
  LabelPlace = NewFormChild<QLabel>(when, "LabelPlace", 12, 50, 400, 22);
  PDJButton1 = NewFormChild<QPushButton>(when, "PDJButton1", 430, 20, 174, 26);
  PDJButton1->setText(GetResText(QStringLiteral("dgah_date")));
  PDJButton1->setToolTip(GetResText(QStringLiteral("dgah_datehint")));
  PDJButton2 = NewFormChild<QPushButton>(when, "PDJButton2", 430, 50, 174, 26);
  PDJButton2->setText(GetResText(QStringLiteral("dgah_place")));
  PDJButton2->setToolTip(GetResText(QStringLiteral("dgah_placehint")));
  ListBox1 = NewFormChild<QListWidget>(this, "ListBox1", 12, 100, 330, 300);
  HelpView = NewFormChild<QTextBrowser>(this, "HelpView", 352, 100, 276, 300);
  HelpView->setOpenLinks(false);
  auto* describe = NewFormChild<QGroupBox>(this, "GroupBox2", 12, 404, 390, 56);
  describe->setTitle(GetResText(QStringLiteral("dgah_description")));
  LabelDescription = NewFormChild<QLabel>(describe, "LabelDescription", 10, 20, 370, 30);
  LabelDescription->setWordWrap(true);
  Button1 = NewFormChild<QPushButton>(this, "Button1", 410, 428, 70, 27);
  Button1->setDefault(true);
  Button2 = NewFormChild<QPushButton>(this, "Button2", 484, 428, 70, 27);
  Button3 = NewFormChild<QPushButton>(this, "Button3", 558, 428, 70, 27);
  Button1->setText(GetResText(QStringLiteral("_30064")));
  Button2->setText(GetResText(QStringLiteral("_30065")));
  Button3->setText(GetResText(QStringLiteral("_30066")));

  // The city must be set before NowAtCity, which reads the time on that city's clock.
  City = ToCity(Vars.VillePredefine);
  JulDay = NowAtCity();
  ShowDate();
  ShowPlace();
  // The help page is shown as text: its links lead nowhere from the dialog.
  const QString help = LangResPath(QStringLiteral("help_ah.htm"));
  // The search path is the help page's own folder, where the browser looks for the files the page
  // refers to by relative name.
  HelpView->setSearchPaths({QFileInfo(help).absolutePath()});
  HelpView->setSource(QUrl::fromLocalFile(help));
  // Houses and the list rows are filled in step, so that a row number indexes both. Sorting or
  // filtering the list alone would attach questions to the wrong houses.
  for (const THoraryQuestion& q : ReadHoraryQuestions()) {
    Houses.push_back(q.House);
    ListBox1->addItem(q.Text);
  }
  if (ListBox1->count() > 0) {
    ListBox1->setCurrentRow(0);
    // Called by hand because the row signal is not connected yet; otherwise the first question
    // would have no description.
    ListBox1Click();
  }
  // The row signal also covers moves made with the keyboard, not just clicks.
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { Button1Click(); });
  connect(PDJButton1, &QPushButton::clicked, this, [this] { PDJButton1Click(); });
  connect(PDJButton2, &QPushButton::clicked, this, [this] { PDJButton2Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

double TDlgAstroHoraire::NowAtCity() const {
  // The computer's universal clock read on the place's clock, whatever zone the
  // computer itself is set to (as the chart of the moment does).
  TTrueDate date;
  date.SetCity(City);
  return NowAtPlace(date);
}

void TDlgAstroHoraire::ShowDate() { LabelDate->setText(FormatJulDayText(2, JulDay)); }

// The country follows the city name after a comma, as in "Paris, France"; when no country text is
// found the city stands alone, without the comma.
void TDlgAstroHoraire::ShowPlace() {
  TTrueDate date;
  date.PutCityRecord(City);
  const QString country = GetPlaceStr(date, 3);
  LabelPlace->setText(country.isEmpty() ? City.CityName : City.CityName + QStringLiteral(", ") + country);
}

// The row is -1 when nothing is selected; the description is then emptied. Otherwise it gives the
// question followed by its house in brackets.
void TDlgAstroHoraire::ListBox1Click() {
  const int row = ListBox1->currentRow();
  if (row < 0 || row >= int(Houses.size())) {
    LabelDescription->clear();
    return;
  }
  LabelDescription->setText(ListBox1->item(row)->text() + QStringLiteral(" (") + GetResText(QStringLiteral("hous")) +
                            QStringLiteral(" ") + HouseName(Houses[size_t(row)]) + QStringLiteral(")"));
}

// The dialog opens on the present JulDay split into its fields. Seconds are not asked: 14:30:45
// accepted unchanged comes back as 14:30:00. Accepting counts as choosing a date even when nothing
// was altered, and from then on a change of place leaves JulDay as it is.
void TDlgAstroHoraire::PDJButton1Click() {
  const TSplitJulDay d = SplitJulDay(JulDay);
  TDlgDateHm dlg(this, d.day, d.month, d.year, d.hour, d.minutes);
  if (dlg.exec() != QDialog::Accepted) return;
  JulDay = JulDayOfDateTime(dlg.Day, dlg.Month, dlg.Year, dlg.Hour, dlg.Minutes, 0);
  m_dateChosen = true;
  ShowDate();
}

void TDlgAstroHoraire::PDJButton2Click() {
  TSelectCity dlg(this, City);
  if (dlg.exec() != QDialog::Accepted) return;
  City = dlg.Result();
  // The question is asked now wherever it is asked: the moment follows the new place's
  // clock until the user sets a date of their own.
  if (!m_dateChosen) {
    // The clock is read afresh, so City must already hold the new place. A dialog opened at 14:00
    // and moved at 14:05 to a place one hour ahead shows 15:05.
    JulDay = NowAtCity();
    ShowDate();
  }
  ShowPlace();
}

// Reached from the button and from a double click on a question. With no valid row, as when the
// list is empty, it warns and leaves the dialog open with House and QuestionIndex untouched.
void TDlgAstroHoraire::Button1Click() {
  const int row = ListBox1->currentRow();
  if (row < 0 || row >= int(Houses.size())) {
    ShowWarningBox(GetResText(QStringLiteral("dgahor1")));
    return;
  }
  // Both results are stored before accept, which ends the exec call the caller is waiting on.
  House = Houses[size_t(row)];
  QuestionIndex = row;
  accept();
}

void TDlgAstroHoraire::Button3Click() {
  // The opener supplies this callback after construction; as long as it is not set, the help
  // button does nothing.
  if (ShowHelpTopic) ShowHelpTopic(TAstroHoraire::HelpTopic);
}
