/*
 * Edits the recorded zone changes of one town inside a user transaction that the main dialog opens
 * at the start and settles when it closes. TDlgCreateFus keeps the town's rows in rows_ and
 * refills its grid from the atlas after each change it writes, so the table follows the database
 * and not the reverse. Two smaller dialogs feed it: TDlgInsertFus gathers a yearly rule that
 * ZoneFillRows turns into dated rows, and TDlgDateHm_tz edits the date and offset of one row.
 * Offsets are typed and shown in hours east positive, but stored west positive in units of 1/900
 * hour, so the sign turns between screen and atlas.
 */
#include "atlas/gui/ZoneChangeDlgs.h"

#include "atlas/gui/CountryFlags.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/Variables.h"
#include "foundation/gui/DateControl.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"
#include "platform/gui/BrowserPage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// 1 January of year 0: the first row of every zone, local mean time.
constexpr double kYearZeroDay = 1721057.5;

// One stored unit is 1/900 hour, or 4 seconds: 2 hours give 1800 and minus half an hour gives
// -450. Rounding goes to the nearest unit, so an offset of 0:09:21 (561 s, 140.25 units) is kept
// as 140 and reads back as 0:09:20. The sign passes through unchanged; callers must already have
// turned it to west positive.
int Decal(double hours) { return int(std::lround(hours * 900.0)); }

}  // namespace

// Walks day by day from one end of the month, forward from the 1st or back from the last day,
// until the weekday number is 0; that takes at most six steps. In April 2024 the 1st is a Monday,
// so the first Sunday is found on the 7th; in October 2024 the 31st is a Thursday, so the last one
// is the 27th. The result has no time of day added; ZoneFillRows does that.
double SundayOfMonth(int month, int year, bool first) {
  if (first) {
    double jd = JulDayOf(1, month, year);
    while (WeekDayOfJulDay(jd) != 0) jd += 1;
    return jd;
  }
  double jd = JulDayOf(MonthLength(month, year), month, year);
  while (WeekDayOfJulDay(jd) != 0) jd -= 1;
  return jd;
}

// Gives two rows a year, the start of the shift and then its end, for Count years. When the start
// month is not before the end month, the end falls in the following year: October to March from
// 1990 with Count 2 gives October 1990, March 1991, October 1991, March 1992. Equal months also
// put the end one year later. A Count of zero gives an empty list.
std::vector<TZoneRowValue> ZoneFillRows(const TZoneFill& f) {
  std::vector<TZoneRowValue> rows;
  int startYear = f.FirstYear;
  // Summer time that ends in the next year (southern hemisphere).
  int endYear = f.StartMonth < f.EndMonth ? f.FirstYear : f.FirstYear + 1;
  for (int k = 0; k < f.Count; ++k, ++startYear, ++endYear) {
    // The time is in hours and the date in days, hence the division: 02:00 adds 2/24 of a day. The
    // offsets in the fill are already west positive, so -2 becomes -1800 here.
    rows.push_back({SundayOfMonth(f.StartMonth, startYear, f.StartFirstSunday) + f.StartTime / 24.0, Decal(f.StartOffset)});
    rows.push_back({SundayOfMonth(f.EndMonth, endYear, f.EndFirstSunday) + f.EndTime / 24.0, Decal(f.EndOffset)});
  }
  return rows;
}

// Returns no value when the text does not have the form of hours, colon, minutes, which lets the
// caller tell a bad entry from a true zero.
std::optional<double> ParseHoursMinutes(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)\\s*(\\d{1,2})\\s*:\\s*(\\d{1,2})\\s*$"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  const double v = m.captured(2).toInt() + m.captured(3).toInt() / 60.0;
  // The sign is applied to the whole sum, so "-3:30" is -3.5 and not -2.5, and "-0:30" keeps its
  // sign although its hour is zero.
  return m.captured(1) == QLatin1String("-") ? -v : v;
}

// Reads the hours, minutes and seconds form that SignedHmsText writes; the sign may be absent and
// then counts as plus. "-03:30:00" gives -3.5. Minutes or seconds above 59 are refused with no
// value, like text of another form.
std::optional<double> ParseSignedHms(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)\\s*(\\d{1,2}):(\\d{1,2}):(\\d{1,2})\\s*$"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  const int minutes = m.captured(3).toInt(), seconds = m.captured(4).toInt();
  if (minutes > 59 || seconds > 59) return std::nullopt;
  const double v = m.captured(2).toInt() + minutes / 60.0 + seconds / 3600.0;
  return m.captured(1) == QLatin1String("-") ? -v : v;
}

// The sign is written apart from the numbers, so half an hour west or east stays distinct even
// with a zero hour: -0.5 becomes "-00:30:00". A plus is written too, which fills the sign position
// at the head of the edit mask in TDlgDateHm_tz.
QString SignedHmsText(double hours) {
  const TAngleParts a = SplitAngle(hours, TShownTo::Second);
  return QString::asprintf("%c%.2d:%.2d:%.2d", a.Negative ? '-' : '+', a.Degrees, a.Minutes, a.Seconds);
}

// ---------------------------------------------------------------- TDlgInsertFus

TDlgInsertFus::TDlgInsertFus(QWidget* owner, int firstYear) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgInsertFus"));
  setWindowTitle(QStringLiteral("Remplir les lignes"));
  setFixedSize(560, 300);
  auto* l1 = NewFormChild<QLabel>(this, "Label1", 12, 14, 60, 20);
  l1->setText(QStringLiteral("Ajouter"));
  UpDown1 = NewFormChild<QSpinBox>(this, "UpDown1", 76, 12, 60, 24);
  UpDown1->setRange(1, 200);
  UpDown1->setValue(1);
  auto* l2 = NewFormChild<QLabel>(this, "Label2", 144, 14, 170, 20);
  l2->setText(QStringLiteral("année(s) depuis l'année"));
  UpDown2 = NewFormChild<QSpinBox>(this, "UpDown2", 318, 12, 80, 24);
  UpDown2->setRange(1890, 2100);
  UpDown2->setGroupSeparatorShown(false);
  // The caller proposes the year after the selected row; for the year-zero row that is 1, which
  // the clamp raises to 1890.
  UpDown2->setValue(std::clamp(firstYear, 1890, 2100));
  // These tables of pointers to the members let one loop build both groups: index 0 is the start
  // and 1 the end. The radio buttons go in pairs, 2g for the first Sunday and 2g + 1 for the last.
  QComboBox** combos[2] = {&ComboStart, &ComboEnd};
  QRadioButton** radios[4] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4};
  QLineEdit** times[2] = {&StartTime, &EndTime};
  QLineEdit** offsets[2] = {&StartOffset, &EndOffset};
  const char* groupNames[2] = {"GroupBox1", "GroupBox2"};
  const char* groupTitles[2] = {"Début", "Fin"};
  const char* comboNames[2] = {"ComboBox1", "ComboBox2"};
  const char* radioNames[4] = {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"};
  const char* timeNames[2] = {"MaskEdit1", "MaskEdit2"};
  const char* offsetNames[2] = {"MaskEdit3", "MaskEdit4"};
  const char* timeLabels[2][2] = {{"Label3", "Heure du début du décalage"}, {"Label4", "Heure de fin du décalage"}};
  const char* fromLabels[2] = {"Label5", "Label6"};
  const char* sinceLabels[2] = {"Label7", "Label8"};
  // Each pair of radio buttons is created in its own group box, so choosing a Sunday for the start
  // leaves the choice for the end alone.
  for (int g = 0; g < 2; ++g) {
    auto* box = NewFormChild<QGroupBox>(this, groupNames[g], 12 + g * 270, 46, 262, 200);
    box->setTitle(QString::fromUtf8(groupTitles[g]));
    auto* from = NewFormChild<QLabel>(box, fromLabels[g], 10, 24, 90, 20);
    from->setText(QStringLiteral("À partir de"));
    *combos[g] = NewFormChild<QComboBox>(box, comboNames[g], 100, 22, 150, 24);
    // The month names are twelve consecutive texts, 7093 to 7104, added in order, so the list
    // index is the month number minus one. Button1Click relies on this when it adds 1.
    for (int m = 0; m < 12; ++m) (*combos[g])->addItem(GetResTextNum(7093 + m));
    *radios[2 * g] = NewFormChild<QRadioButton>(box, radioNames[2 * g], 10, 52, 240, 22);
    (*radios[2 * g])->setText(QStringLiteral("Premier dimanche"));
    *radios[2 * g + 1] = NewFormChild<QRadioButton>(box, radioNames[2 * g + 1], 10, 76, 240, 22);
    (*radios[2 * g + 1])->setText(QStringLiteral("Dernier dimanche"));
    (*radios[2 * g + 1])->setChecked(true);
    auto* tl = NewFormChild<QLabel>(box, timeLabels[g][0], 10, 104, 180, 20);
    tl->setText(QString::fromUtf8(timeLabels[g][1]));
    *times[g] = NewFormChild<QLineEdit>(box, timeNames[g], 190, 102, 60, 24);
    (*times[g])->setInputMask(QStringLiteral("90:00;_"));
    auto* sl = NewFormChild<QLabel>(box, sinceLabels[g], 10, 136, 180, 36);
    sl->setWordWrap(true);
    sl->setText(QStringLiteral("Le décalage horaire est alors de "));
    *offsets[g] = NewFormChild<QLineEdit>(box, offsetNames[g], 190, 140, 60, 24);
    (*offsets[g])->setInputMask(QStringLiteral("#90:00;_"));
  }
  ComboStart->setCurrentIndex(3);  // April
  ComboEnd->setCurrentIndex(9);    // October
  StartTime->setText(QStringLiteral("02:00"));
  EndTime->setText(QStringLiteral("03:00"));
  // Offsets are typed east positive (UT+2 in a European summer), as they are shown.
  StartOffset->setText(QStringLiteral("02:00"));
  EndOffset->setText(QStringLiteral("01:00"));
  Button1 = NewFormChild<QPushButton>(this, "Button1", 240, 260, 96, 26);
  Button2 = NewFormChild<QPushButton>(this, "Button2", 344, 260, 96, 26);
  Button3 = NewFormChild<QPushButton>(this, "Button3", 448, 260, 96, 26);
  Button1->setText(QStringLiteral("OK"));
  Button2->setText(QStringLiteral("Annuler"));
  Button3->setText(QStringLiteral("&Aide"));
  Button1->setDefault(true);
  TranslateForm(this);
  connect(Button3, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::InsertZoneChange); });
  connect(Button1, &QPushButton::clicked, this, &TDlgInsertFus::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// All four fields are parsed before values_ is touched: one bad field shows the error, leaves the
// dialog open and keeps values_ as it was.
void TDlgInsertFus::Button1Click() {
  const auto startTime = ParseHoursMinutes(StartTime->text()), endTime = ParseHoursMinutes(EndTime->text());
  const auto startOffset = ParseHoursMinutes(StartOffset->text()), endOffset = ParseHoursMinutes(EndOffset->text());
  if (!startTime || !endTime || !startOffset || !endOffset) {
    ShowErrorBox(GetResTextKey(QStringLiteral("ErrDB005")));
    return;
  }
  values_.FirstYear = UpDown2->value();
  values_.Count = UpDown1->value();
  values_.StartMonth = ComboStart->currentIndex() + 1;
  values_.EndMonth = ComboEnd->currentIndex() + 1;
  // One button of each pair is enough to read, since the other is its opposite: unchecked here
  // means the last Sunday.
  values_.StartFirstSunday = RadioButton1->isChecked();
  values_.EndFirstSunday = RadioButton3->isChecked();
  values_.StartTime = *startTime;
  values_.EndTime = *endTime;
  // Kept west positive, as the atlas stores them.
  values_.StartOffset = -*startOffset;
  values_.EndOffset = -*endOffset;
  accept();
}

// ---------------------------------------------------------------- TDlgDateHm_tz

TDlgDateHm_tz::TDlgDateHm_tz(QWidget* owner, int minutes, int hours, int year, int month, int day, double offsetHours)
    : QDialog(owner), offset_(offsetHours) {
  setObjectName(QStringLiteral("DlgDateHm_tz"));
  setFixedSize(300, 170);
  DateControl1 = new TDateControl(this);
  DateControl1->setObjectName(QStringLiteral("DateControl1"));
  DateControl1->move(12, 12);
  Label1 = NewFormChild<QLabel>(this, "Label1", 12, 86, 100, 22);
  MaskEdit1 = NewFormChild<QLineEdit>(this, "MaskEdit1", 120, 84, 100, 24);
  MaskEdit1->setInputMask(QStringLiteral("#00:00:00;_"));
  OKBtn = NewFormChild<QPushButton>(this, "OKBtn", 96, 130, 90, 26);
  CancelBtn = NewFormChild<QPushButton>(this, "CancelBtn", 196, 130, 90, 26);
  OKBtn->setDefault(true);
  TranslateForm(this);
  DateControl1->SetFormatHour(Vars.FormatHour == 1 ? 1 : 0);
  DateControl1->SetFormatDate(Vars.FormatCalendar);
  // The seconds are set to zero, so a row opened in this dialog is edited to the minute.
  jd_ = JulDayOfDateTime(day, month, year, hours, minutes, 0);
  DateControl1->SetJjulien(jd_);
  // These texts are set after TranslateForm, so they are the ones that stand.
  Label1->setText(GetResText(QStringLiteral("lag1")));
  setWindowTitle(GetResText(QStringLiteral("hmn2")));
  OKBtn->setText(GetResText(QStringLiteral("_30064")));
  CancelBtn->setText(GetResText(QStringLiteral("_30065")));
  MaskEdit1->setText(SignedHmsText(offsetHours));
  // Sends the field's key presses through eventFilter before the line edit sees them.
  MaskEdit1->installEventFilter(this);
  connect(OKBtn, &QPushButton::clicked, this, &TDlgDateHm_tz::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Nothing is stored until both the offset and the date have been taken, so a refusal leaves the
// dialog open with jd_ and offset_ unchanged.
void TDlgDateHm_tz::OKBtnClick() {
  const auto offset = ParseSignedHms(MaskEdit1->text());
  if (!offset) {
    ShowErrorBox(GetResTextKey(QStringLiteral("ErrDB005")));
    return;
  }
  // Takes in what was typed in the date control before Jjulien is read; the other order could
  // return the date from before the typing.
  if (!DateControl1->TakeTyped()) return;
  jd_ = DateControl1->Jjulien();
  offset_ = *offset;
  accept();
}

// Returning true swallows the key. Keys without text, such as the arrows, pass, as do digits,
// signs, tab, return and backspace. A typed colon is swallowed as well, since the mask already
// supplies the separators.
bool TDlgDateHm_tz::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MaskEdit1 && event->type() == QEvent::KeyPress) {
    const QString t = static_cast<QKeyEvent*>(event)->text();
    if (!t.isEmpty()) {
      const QChar c = t.at(0);
      if (!(c.isDigit() || c == u'+' || c == u'-' || c == u'\t' || c == u'\r' || c == u'\b')) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- TDlgCreateFus

TDlgCreateFus::TDlgCreateFus(QWidget* owner, const tcity& city) : QDialog(owner), city_(city) {
  setObjectName(QStringLiteral("DlgCreateFus"));
  setFixedSize(700, 440);
  LabelCity = NewFormChild<QLabel>(this, "LabelCity", 12, 10, 380, 22);
  LabelCountry = NewFormChild<QLabel>(this, "LabelCountry", 12, 32, 380, 22);
  DBImage1 = NewFormChild<QLabel>(this, "DBImage1", 400, 10, 48, 36);
  DBGrid1 = NewFormChild<QTableWidget>(this, "DBGrid1", 12, 60, 330, 330);
  DBGrid1->setColumnCount(3);
  DBGrid1->setColumnWidth(0, 110);
  DBGrid1->setColumnWidth(1, 150);
  DBGrid1->setColumnWidth(2, 60);
  DBGrid1->verticalHeader()->setVisible(false);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->installEventFilter(this);
  Browser = new TBrowserView(this);
  Browser->setGeometry(352, 60, 336, 250);
  Button6 = NewFormChild<QPushButton>(this, "Button6", 352, 318, 164, 26);
  Button1 = NewFormChild<QPushButton>(this, "Button1", 524, 318, 164, 26);
  Button2 = NewFormChild<QPushButton>(this, "Button2", 352, 350, 164, 26);
  Button4 = NewFormChild<QPushButton>(this, "Button4", 524, 350, 164, 26);
  Button3 = NewFormChild<QPushButton>(this, "Button3", 352, 382, 164, 26);
  Button5 = NewFormChild<QPushButton>(this, "Button5", 12, 400, 96, 26);
  okbtn = NewFormChild<QPushButton>(this, "okbtn", 524, 400, 164, 26);
  Button1->setText(QStringLiteral("Nouvelle ligne"));
  Button6->setText(QStringLiteral("Remplir"));
  Button2->setText(QStringLiteral("Effacer ligne"));
  Button4->setText(QStringLiteral("Accepter"));
  Button3->setText(QStringLiteral("Annuler modifications"));
  Button5->setText(QStringLiteral("&Aide"));
  okbtn->setText(QStringLiteral("Fermer"));
  // FormCreate.
  TranslateForm(this);
  setWindowTitle(GetResTextNum(7030));
  DBGrid1->setHorizontalHeaderLabels({GetResText(QStringLiteral("lag1")).trimmed(),
                                      GetResText(QStringLiteral("_from")).trimmed(), QStringLiteral("IndexFus")});
  connect(Button5, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::ZoneHistory); });
  TDataModule2& atlas = DataModule2();
  // The transaction opens before EnsureFirstRow can insert anything, so even that automatic row is
  // undone if the user gives up.
  atlas.BeginUserTransaction();
  // Opening.
  atlas.SelectCountry(city.CountryNumber);
  if (atlas.HasCurrentCity() && atlas.GetCurrentCity().Indx != city.Indx) atlas.LocateCityOfRecord(city);
  country_ = city.CountryNumber;
  LabelCity->setText(city.CityName + QStringLiteral("  (") + QString::number(city.IndexCity) + QLatin1Char(')'));
  LabelCountry->setText(atlas.CurrentCountryName());
  DBImage1->setPixmap(CountryFlag(atlas.CurrentCountryIso(), DBImage1->size()));
  // The order matters: EnsureFirstRow judges by rows_, which is empty until Reload has read the
  // atlas.
  Reload();
  EnsureFirstRow();
  Browser->Page()->LoadFile(PolicyPageCopy(LangResPath(QStringLiteral("helpdlgfus.html"))));

  connect(Button6, &QPushButton::clicked, this, &TDlgCreateFus::Button6Click);
  connect(Button1, &QPushButton::clicked, this, &TDlgCreateFus::Button6Click);
  connect(Button2, &QPushButton::clicked, this, &TDlgCreateFus::Button2Click);
  // The button captioned "Accepter" is tied to CancelBtnClick, which commits in spite of its name.
  connect(Button4, &QPushButton::clicked, this, &TDlgCreateFus::CancelBtnClick);
  connect(Button3, &QPushButton::clicked, this, &TDlgCreateFus::Button3Click);
  connect(okbtn, &QPushButton::clicked, this, &TDlgCreateFus::okbtnClick);
}

// Both reject and okbtnClick set closed_ once they have settled the transaction, so the rollback
// here does not run a second time.
TDlgCreateFus::~TDlgCreateFus() {
  // A dialog left any other way than "Fermer" keeps nothing of what it did.
  if (!closed_) DataModule2().RollbackUserTransaction();
}

// QDialog also brings the Esc key and the window's close button here, so leaving that way drops
// what was done since the last commit.
void TDlgCreateFus::reject() {
  DataModule2().RollbackUserTransaction();
  closed_ = true;
  QDialog::reject();
}

// Rereads the rows after a write or a rollback. The query is given just the town's index, so the
// country is selected first. The vector is replaced, so references into rows_ and row numbers
// taken before the call must not be used after it.
void TDlgCreateFus::Reload() {
  TDataModule2& atlas = DataModule2();
  atlas.SelectCountry(country_);
  rows_ = atlas.EditableZoneRows(city_.IndexCity);
  FillGrid();
}

// Keeps the rule that the list begins with the year-zero row, on which the refusals to edit or
// delete row 0 depend. It does nothing when that row is already in front, and reloads after
// inserting so that rows_ and the grid include it.
bool TDlgCreateFus::EnsureFirstRow() {
  // Comparing doubles for equality works for a date stored unchanged, because a day number ending
  // in .5 is held exactly.
  if (!rows_.empty() && rows_.front().FromDate == kYearZeroDay) return false;
  DataModule2().InsertZoneChange(country_, city_.IndexCity, 900, kYearZeroDay);
  Reload();
  return true;
}

void TDlgCreateFus::FillGrid() {
  // The current row is -1 when nothing is selected, so it is raised to 0; at the end the kept row
  // is limited to the new last one. Deleting the last of five rows, index 4, thus selects index 3.
  const int keep = std::max(DBGrid1->currentRow(), 0);
  DBGrid1->clearContents();
  DBGrid1->setRowCount(int(rows_.size()));
  for (int k = 0; k < int(rows_.size()); ++k) {
    const TZoneEditRow& r = rows_[size_t(k)];
    const TZoneChangeRow shown{r.NumPaysFus, r.IndexFus, r.FromDate, r.decal};
    const QString texts[2] = {TDataModule2::fsStrDecGetText(shown), TDataModule2::fsDateJMAGetText(shown)};
    for (int c = 0; c < 2; ++c) {
      // The cell's text with its button, which opens the date-and-offset dialog.
      auto* cell = new QWidget;
      auto* layout = new QHBoxLayout(cell);
      layout->setContentsMargins(2, 0, 0, 0);
      auto* text = new QLabel(texts[c], cell);
      if (c == 0) text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      auto* button = new QToolButton(cell);
      button->setObjectName(QStringLiteral("EditButton%1_%2").arg(k).arg(c));
      button->setText(QStringLiteral("…"));
      layout->addWidget(text, 1);
      layout->addWidget(button);
      // The button captures its row number, not the row's id. That holds because each refill
      // builds new buttons, numbered to match the new rows_.
      connect(button, &QToolButton::clicked, this, [this, k] {
        DBGrid1->selectRow(k);
        DBGrid1EditButtonClick(k);
      });
      DBGrid1->setItem(k, c, new QTableWidgetItem(texts[c]));
      DBGrid1->setCellWidget(k, c, cell);
    }
    DBGrid1->setItem(k, 2, new QTableWidgetItem(QString::number(r.IndexFus)));
  }
  if (!rows_.empty()) DBGrid1->selectRow(std::min(keep, int(rows_.size()) - 1));
}

// Proposes the year after the selected row: a row in 1976 offers 1977. With no valid selection it
// starts from year zero, which the fill dialog raises to its lowest year. Cancelling writes
// nothing; otherwise the generated rows are inserted one by one and the grid is reloaded once at
// the end.
void TDlgCreateFus::Button6Click() {
  const int row = DBGrid1->currentRow();
  const double from = row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)].FromDate : kYearZeroDay;
  TDlgInsertFus fill(this, JulDayYear(from) + 1);
  if (fill.exec() != QDialog::Accepted) return;
  TDataModule2& atlas = DataModule2();
  atlas.SelectCountry(country_);
  for (const TZoneRowValue& v : ZoneFillRows(fill.Values()))
    atlas.InsertZoneChange(country_, city_.IndexCity, v.decal, v.FromDate);
  Reload();
  DBGrid1->selectRow(int(rows_.size()) - 1);
}

void TDlgCreateFus::Button2Click() {
  const int row = DBGrid1->currentRow();
  if (row < 0 || row >= int(rows_.size())) return;
  // The first row must stay, as EnsureFirstRow would otherwise have to put it back, so deleting it
  // is refused before the question is asked.
  if (row == 0) {
    ShowErrorBox(GetResTextKey(QStringLiteral("ErrDB002")));
    return;
  }
  if (AskYesNo(GetResTextKey(QStringLiteral("eraselined"))) != mrYes) return;
  // The row is deleted by its database id, taken from rows_ before Reload replaces it.
  DataModule2().DeleteZoneRow(rows_[size_t(row)].rowid);
  Reload();
}

// Commits what was done so far and opens a new transaction at once, since the dialog stays open.
// Cancelling later goes back to this point, not to the opening of the dialog.
void TDlgCreateFus::CancelBtnClick() {
  TDataModule2& atlas = DataModule2();
  atlas.CommitUserTransaction();
  atlas.BeginUserTransaction();
}

// Goes back to the last commit and opens a new transaction for further edits. The rollback may
// also have removed the automatic first row, so it is checked again after the reload.
void TDlgCreateFus::Button3Click() {
  TDataModule2& atlas = DataModule2();
  atlas.RollbackUserTransaction();
  atlas.BeginUserTransaction();
  Reload();
  EnsureFirstRow();
}

// Yes commits and any other answer rolls back; the dialog closes in both cases. Setting closed_
// keeps the destructor from rolling back again.
void TDlgCreateFus::okbtnClick() {
  TDataModule2& atlas = DataModule2();
  if (AskYesNo(GetResTextKey(QStringLiteral("661"))) != mrYes) atlas.RollbackUserTransaction();
  else atlas.CommitUserTransaction();
  closed_ = true;
  accept();
}

void TDlgCreateFus::DBGrid1EditButtonClick(int row) {
  if (row < 0 || row >= int(rows_.size())) return;
  // The first row stands for local mean time before any recorded change.
  if (row == 0) {
    ShowErrorBox(GetResTextKey(QStringLiteral("ErrDB002")));
    return;
  }
  const TZoneEditRow& r = rows_[size_t(row)];
  // The added 1e-7 day is about 0.009 second. It keeps a time held a hair too low in binary, such
  // as 02:00, from being split as 01:59.
  const TSplitJulDay d = SplitJulDay(r.FromDate + 1e-7);
  // The dialog shows and reads the offset east positive; the atlas keeps it west positive.
  TDlgDateHm_tz dlg(this, d.minutes, d.hour, d.year, d.month, d.day, -r.decal / 900.0);
  if (dlg.exec() != QDialog::Accepted) return;
  // The offset's sign is turned back before conversion: "+02:00:00" gives 2, then -1800. A stored
  // -900 had been shown as "+01:00:00" by the opposite step.
  DataModule2().UpdateZoneRow(r.rowid, dlg.JulDay(), Decal(-dlg.Offset()));
  Reload();
}

// Only warns: the key is not swallowed and goes on to the grid, which has its edit triggers
// switched off.
bool TDlgCreateFus::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
    const QString t = static_cast<QKeyEvent*>(event)->text();
    // Rows are not typed into: a digit or a sign says how to change them.
    if (!t.isEmpty() && (t.at(0).isDigit() || t.at(0) == u'+' || t.at(0) == u'-'))
      ShowWarningBox(GetResTextKey(QStringLiteral("ErrDB001")));
  }
  return QDialog::eventFilter(watched, event);
}
