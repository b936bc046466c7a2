#include "chartfiles/gui/NewChartDlg.h"

#include "atlas/CityNames.h"
#include "atlas/DataModule.h"
#include "atlas/gui/CityPanel.h"
#include "chartfiles/gui/JulianCalendar.h"
#include "chartfiles/gui/OptionsNewThmDlg.h"
#include "foundation/DatedPlace.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/DateControl.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

bool CityChoiceAllowed = true;
bool NewChartDialogOpen = false;

namespace {

constexpr int kNameLength = 50;
constexpr int kCommentLength = 512;

// A special zone replaces the zone history of the place.
bool IsCustomOffset(double hours) { return IsFixedZone(hours); }

}  // namespace

TDlgDateNewThm::TDlgDateNewThm(QWidget* owner)
    : QDialog(owner), undo_(std::make_unique<TEphem>()), work_(std::make_unique<TEphem>()) {
  setObjectName(QStringLiteral("DlgDateNewThm"));
  setWindowTitle(QStringLiteral("Créer un thème"));
  setFixedSize(830, 470);
  LabelName = NewFormChild<QLabel>(this, "LabelName", 12, 12, 200, 20);
  Edit1 = NewFormChild<QLineEdit>(this, "Edit1", 12, 34, 290, 24);
  Edit1->setMaxLength(kNameLength);
  PanelSexe = NewFormChild<QFrame>(this, "PanelSexe", 310, 30, 120, 56);
  SexeM = NewFormChild<QRadioButton>(PanelSexe, "SexeM", 4, 2, 112, 24);
  SexeF = NewFormChild<QRadioButton>(PanelSexe, "SexeF", 4, 28, 112, 24);
  // Neither button is checked until the user chooses: the two are not an exclusive group.
  SexeM->setAutoExclusive(false);
  SexeF->setAutoExclusive(false);
  LabelComment = NewFormChild<QLabel>(this, "LabelComment", 12, 64, 200, 20);
  Comment = NewFormChild<QPlainTextEdit>(this, "Comment", 12, 86, 418, 60);
  // The month's caption over the grid: the days alone do not say which month they are.
  CalendarMonth = NewFormChild<QLabel>(this, "CalendarMonth", 12, 150, 230, 18);
  CalendarMonth->setAlignment(Qt::AlignCenter);
  QFont captionFont = CalendarMonth->font();
  captionFont.setBold(true);
  CalendarMonth->setFont(captionFont);
  JulianCalendar1 = new TJulianCalendar(this);
  JulianCalendar1->setGeometry(12, 170, 230, 170);
  JulianCalendar1->SetStartOfWeek(1);
  JulianCalendar1->SetCaptionLabel(CalendarMonth);
  DateControl1 = new TDateControl(this);
  DateControl1->setObjectName(QStringLiteral("DateControl1"));
  DateControl1->move(254, 170);
  PDJchangeHour1 = NewFormChild<QToolButton>(this, "PDJchangeHour1", 254, 240, 162, 28);
  PDJchangeHour1->setText(QStringLiteral("⏱"));
  PDJButton2 = NewFormChild<QToolButton>(this, "PDJButton2", 254, 274, 162, 28);
  PDJButton2->setText(QStringLiteral("⌂"));
  Label1 = NewFormChild<QLabel>(this, "Label1", 254, 310, 176, 30);
  Label1->setWordWrap(true);
  DBPanelCities1 = new TDBPanelCities(this);
  DBPanelCities1->setObjectName(QStringLiteral("DBPanelCities1"));
  DBPanelCities1->move(440, 12);
  Panel1 = NewFormChild<QFrame>(this, "Panel1", 12, 350, 690, 46);
  Panel1->setFrameShape(QFrame::StyledPanel);
  Label2 = NewFormChild<QLabel>(Panel1, "Label2", 6, 4, 678, 38);
  Label2->setWordWrap(true);
  Ok = NewFormChild<QPushButton>(this, "Ok", 716, 12, 100, 26);
  Button1 = NewFormChild<QPushButton>(this, "Button1", 716, 44, 100, 26);
  ButtonHelp = NewFormChild<QPushButton>(this, "ButtonHelp", 716, 76, 100, 26);
  PDJButton7 = NewFormChild<QPushButton>(this, "PDJButton7", 716, 120, 100, 26);
  Ok->setDefault(true);

  // Create.
  TranslateForm(this);
  Ok->setText(GetResText(QStringLiteral("_30064")));
  Button1->setText(GetResText(QStringLiteral("_30065")));
  ButtonHelp->setText(GetResText(QStringLiteral("_30066")));
  NewChartDialogOpen = true;
  DBPanelCities1->SetButtonsVisible(true);
  DataModule2().OpenCountries();

  connect(Ok, &QPushButton::clicked, this, &TDlgDateNewThm::Button1Click);
  connect(ButtonHelp, &QPushButton::clicked, this, &TDlgDateNewThm::ButtonHelpClick);
  connect(Button1, &QPushButton::clicked, this, &TDlgDateNewThm::Button2Click);
  connect(SexeM, &QRadioButton::clicked, this, [this] { SexeClick(SexeM); });
  connect(SexeF, &QRadioButton::clicked, this, [this] { SexeClick(SexeF); });
  connect(JulianCalendar1, &TJulianCalendar::OnChange, this, &TDlgDateNewThm::JulianCalendar1Change);
  connect(DateControl1, &TDateControl::OnChange, this, &TDlgDateNewThm::DateDlgChange);
  connect(PDJchangeHour1, &QToolButton::clicked, this, &TDlgDateNewThm::PDJchangeHour1Click);
  connect(PDJButton2, &QToolButton::clicked, this, &TDlgDateNewThm::PDJButton2Click);
  connect(PDJButton7, &QPushButton::clicked, this, &TDlgDateNewThm::PDJButton7Click);
  // Enter and Escape reach the dialog first, whichever field has the focus.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

TDlgDateNewThm::~TDlgDateNewThm() {
  CityChoiceAllowed = true;
  NewChartDialogOpen = false;
}

void TDlgDateNewThm::SexeClick(QRadioButton* clicked) {
  clicked->setChecked(true);
  (clicked == SexeM ? SexeF : SexeM)->setChecked(false);
}

void TDlgDateNewThm::LoadChart(const TEphem& chart, bool clear) {
  loading_ = true;
  TDataModule2& atlas = DataModule2();
  // 1. The working record and the undo copy.
  *work_ = chart;
  work_->Date.SetJjulien(chart.Date.TrueJulDay != 0 ? chart.Date.TrueJulDay : chart.Date.Jjulien());
  *undo_ = *work_;
  horary_ = chart.Kind == 109;
  // 2. The options.
  ClearDialog = Vars.ClearDialog;
  SaveThmAfterCreate = Vars.SaveThmAfterCreate;
  UseEqTimeInCity = Vars.UseEqTimeInCity;
  CustomOffset = IsCustomOffset(chart.Date.SpecialZone);
  if (CustomOffset) customOffset_ = chart.Date.SpecialZone;
  DBPanelCities1->SetSpecialDec(chart.Date.SpecialZone);
  // 3. The chart's place.
  atlas.SelectCountry(chart.Date.Place.CountryNumber);
  atlas.QueryAllCities();
  DBPanelCities1->ShowCity(chart.Date.Place, !Vars.COORD_EN_DEGMIN);
  if (!CityChoiceAllowed) {
    DBPanelCities1->setEnabled(false);
    DBPanelCities1->setVisible(false);
    Comment->setEnabled(false);
    Panel1->setVisible(false);
    Label1->setVisible(false);
    PDJButton2->setVisible(false);
  }
  // 4. The date entry follows the settings.
  DateControl1->SetFormatHour(Vars.FormatHour == 1 ? 1 : 0);
  DateControl1->SetFormatDate(Vars.FormatCalendar);
  savedUseEqTime_ = Vars.UseEqTimeInCity;
  SexeM->setChecked(false);
  SexeF->setChecked(false);
  if (clear) {
    // 5. Empty fields, 1 January 1950 at 0h, the default city.
    Edit1->clear();
    Comment->clear();
    const double jd = JulDayOfDateTime(1, 1, 1950, 0, 0, 0);
    JulianCalendar1->SetJulDay(jd);
    DateControl1->SetJjulien(jd + 1e-7);
    work_->Date.SetJjulien(jd + 1e-7);
    // A blank form ticks no sex: the readings depend on it, and a user who did not look
    // is stopped at OK rather than saving a sex nobody chose.
    if (CityChoiceAllowed) {
      const tcity defaultCity = ToCity(Vars.VillePredefine);
      atlas.SelectCountry(defaultCity.CountryNumber);
      atlas.QueryAllCities();
      atlas.LocateCityOfRecord(defaultCity);
      DBPanelCities1->ShowCity(defaultCity, !Vars.COORD_EN_DEGMIN);
    }
  } else {
    // 6. The chart's data.
    Edit1->setText(chart.Names[D_nom]);
    Comment->setPlainText(chart.Names[d_commentaire]);
    JulianCalendar1->SetJulDay(work_->Date.Jjulien());
    DateControl1->SetJjulien(work_->Date.Jjulien());
    SexeClick(chart.Sex != 0 ? SexeF : SexeM);
  }
  Comment->setEnabled(CityChoiceAllowed);
  // 7. The offset shown at the chart's day.
  DBPanelCities1->SetDateJD(DateControl1->Jjulien());
  DBPanelCities1->UpdateGmtLabel();
  loading_ = false;
}

void TDlgDateNewThm::Button1Click() {
  // 1, 2. The sex first, then the name.
  if (!SexeM->isChecked() && !SexeF->isChecked()) {
    ShowErrorBox(GetResTextKey(QStringLiteral("ErrorSexe")));
    SexeM->setFocus();
    return;
  }
  QString name = Edit1->text().trimmed();
  if (name.isEmpty()) {
    ShowErrorBox(GetResTextKey(QStringLiteral("ErrorNom")));
    Edit1->setFocus();
    return;
  }
  // The date as typed, read whole: a date or time that does not exist stops here.
  if (!DateControl1->TakeTyped()) return;
  // 3. Date, texts, sex.
  TEphem& w = *work_;
  w.Date.SpecialZone = -24.0;
  const double jd = DateControl1->Jjulien() + 1e-7;
  w.Date.SetJjulien(jd);
  w.Date.SetTrueJulDay(jd);
  w.Names[d_commentaire] = Comment->toPlainText().left(kCommentLength);
  name[0] = name.at(0).toUpper();
  w.Names[D_nom] = name;
  w.Sex = SexeM->isChecked() ? 0 : 1;
  Vars.UseEqTimeInCity = UseEqTimeInCity;
  TDataModule2& atlas = DataModule2();
  // 4, 5. The place: the panel's city, which must be in the atlas.
  if (CityChoiceAllowed) {
    tcity city;
    DBPanelCities1->GetCity(city);
    if (city.CityName.isEmpty() || !atlas.CityRecordExists(city)) {
      const QString typed = DBPanelCities1->SearchText().trimmed();
      ShowWarningBox(FormatResText(QStringLiteral("hdnt_2"), city.CityName.isEmpty() ? typed : city.CityName));
      return;
    }
    w.Date.SetCity(city);
  }
  atlas.SelectCountry(w.Date.Place.CountryNumber);
  atlas.LocateTCity(w.Date.Place);
  // 6. The place record as the atlas holds it.
  if (CityChoiceAllowed && atlas.HasCurrentCity()) {
    place_ = atlas.GetCurrentCity();
    atlas.LocateTCity(place_);
    w.Date.SetCity(place_);
  }
  // 7.
  Vars.COORD_EN_DEGMIN = !DBPanelCities1->CheckBox1->isChecked();
  // 8. The record.
  w.Date.SetTrueJulDay(w.Date.Jjulien());
  w.OtherLongitude = false;
  w.FileName.clear();
  w.Modified = true;
  w.StatusByte = 1;
  w.WeekdayName = GetResTextNum(16515 + WeekDayOfJulDay(w.Date.Jjulien()));
  if (horary_) w.Kind = 109;
  w.Date.SpecialZone = CustomOffset ? customOffset_ : -23.0;
  accept();
}

void TDlgDateNewThm::Button2Click() {
  TDataModule2& atlas = DataModule2();
  tcity place = undo_->Date.Place;
  if (place.CountryNumber == 0) place = ToCity(Vars.VillePredefine);
  atlas.SelectCountry(place.CountryNumber);
  if (!atlas.LocateTCity(place) || !atlas.HasCurrentCity()) {
    // The atlas keeps a current city whatever happens.
    if (!atlas.Countries().empty()) atlas.SelectCountry(atlas.Countries().front().IndexCountry);
    atlas.QueryAllCities();
  }
  *work_ = *undo_;
  Vars.UseEqTimeInCity = savedUseEqTime_;
  closing_ = true;
  QDialog::reject();
}

void TDlgDateNewThm::reject() {
  if (!closing_) Button2Click();
}

void TDlgDateNewThm::FollowDate(double jd) {
  work_->Date.SetJjulien(jd);
  DBPanelCities1->SetDateJD(jd);
  DBPanelCities1->SetSpecialDec(customOffset_);
  DBPanelCities1->UpdateGmtLabel();
}

void TDlgDateNewThm::JulianCalendar1Change() {
  if (loading_ || JulianCalendar1->JulDay() == DateControl1->Jjulien()) return;
  const double jd = JulianCalendar1->JulDay();
  DateControl1->SetJjulien(jd);
  FollowDate(jd);
}

void TDlgDateNewThm::DateDlgChange() {
  if (loading_ || JulianCalendar1->JulDay() == DateControl1->Jjulien()) return;
  const double jd = DateControl1->Jjulien();
  loading_ = true;
  JulianCalendar1->SetJulDay(jd);
  loading_ = false;
  FollowDate(jd);
}

void TDlgDateNewThm::PDJchangeHour1Click() {
  int d, m, y, h, mi, s;
  DecodeNow(d, m, y, h, mi, s);
  loading_ = true;
  JulianCalendar1->SetJulDay(JulDayOf(d, m, y));
  loading_ = false;
  DateControl1->SetJjulien(JulDayOfDateTime(d, m, y, h, mi, s));
  FollowDate(DateControl1->Jjulien());
}

void TDlgDateNewThm::PDJButton2Click() {
  const tcity defaultCity = ToCity(Vars.VillePredefine);
  DataModule2().SelectCountry(defaultCity.CountryNumber);
  DBPanelCities1->ShowCity(defaultCity, !Vars.COORD_EN_DEGMIN);
}

void TDlgDateNewThm::PDJButton7Click() {
  // The options show the offset at the date: the typed date first.
  if (!DateControl1->TakeTyped()) return;
  tcity city;
  DBPanelCities1->GetCity(city);
  if (!city.CityName.isEmpty()) work_->Date.SetCity(city);
  work_->Date.SetJjulien(DateControl1->Jjulien());
  work_->Date.TrueJulDay = DateControl1->Jjulien();
  TEphem probe = *work_;
  probe.Date.SpecialZone = -24.0;  // the place's own offset for the list
  TDlgOptionsNewTHM options(this, probe);
  options.SetChecked(0, ClearDialog);
  options.SetChecked(1, SaveThmAfterCreate);
  options.SetChecked(2, UseEqTimeInCity);
  options.SetChecked(3, CustomOffset || IsCustomOffset(work_->Date.SpecialZone));
  options.SetOffset(options.Checked(3) && IsCustomOffset(customOffset_) ? customOffset_ : options.CurrentOffset());
  if (options.exec() != QDialog::Accepted) return;
  ClearDialog = options.Checked(0);
  SaveThmAfterCreate = options.Checked(1);
  UseEqTimeInCity = options.Checked(2);
  CustomOffset = options.Checked(3);
  // Only an offset of -12..12 hours can stand for the place's zone.
  customOffset_ = CustomOffset && IsCustomOffset(options.Offset()) ? options.Offset() : -23.0;
  CustomOffset = IsCustomOffset(customOffset_);
  work_->Date.SpecialZone = customOffset_;
  FollowDate(DateControl1->Jjulien() + 1e-7);
  loading_ = true;
  JulianCalendar1->SetJulDay(DateControl1->Jjulien());
  loading_ = false;
}

namespace {

// The widget itself or the one it is part of (a drop-down's own field, a list's viewport).
template <class T>
T* PartOf(QObject* o) {
  for (; o; o = o->parent()) {
    if (auto* w = qobject_cast<T*>(o)) return w;
    if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) break;
  }
  return nullptr;
}

}  // namespace

bool TDlgDateNewThm::PlaceChosen() const {
  if (!CityChoiceAllowed || !DBPanelCities1) return true;
  const QString typed = NormalizeCityName(DBPanelCities1->SearchText().trimmed());
  const tcity city = DBPanelCities1->City();
  return !typed.isEmpty() && !city.CityName.isEmpty() && NormalizeCityName(city.CityName).startsWith(typed);
}

bool TDlgDateNewThm::EnterPressed(QObject* watched) {
  if (watched == Comment || watched == Comment->viewport()) return false;
  if (DBPanelCities1 && (watched == DBPanelCities1->ComboBox1 || PartOf<QComboBox>(watched) == DBPanelCities1->ComboBox1)) {
    // The country typed or shown becomes the country; its cities are searched next.
    if (DBPanelCities1->ComboBox1->view() && DBPanelCities1->ComboBox1->view()->isVisible()) return false;
    DBPanelCities1->Edit1Change();
    DBPanelCities1->Edit2->setFocus();
    return true;
  }
  if (DBPanelCities1 && (watched == DBPanelCities1->ListBox1 || watched == DBPanelCities1->ListBox1->viewport())) {
    DBPanelCities1->ListBox1Click();
    Ok->setFocus();
    return true;
  }
  if (PartOf<QComboBox>(watched) || PartOf<QAbstractItemView>(watched)) return false;
  if (!PlaceChosen()) {
    // Enter never makes a chart at a place the user did not choose: the city comes first.
    DBPanelCities1->Edit2->setFocus();
    DBPanelCities1->Edit2->selectAll();
    return true;
  }
  Button1Click();
  return true;
}

void TDlgDateNewThm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    EnterPressed(focusWidget());
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    Button2Click();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TDlgDateNewThm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool inComment = watched == Comment || watched == Comment->viewport();
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !inComment) return EnterPressed(watched);
    if (key->key() == Qt::Key_Escape) {
      Button2Click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TDlgDateNewThm::ButtonHelpClick() {
  switch (work_->Kind) {
    case 105: RequestHelpTopic(HelpTopic::TransitChartDate); return;
    case 106:
      RequestHelpTopic(CityChoiceAllowed ? HelpTopic::TransitChartDateAndPlace : HelpTopic::TransitChartDate);
      return;
    case 109: RequestHelpTopic(HelpTopic::HoraryChartDate); return;
    default: RequestHelpTopic(HelpContext);
  }
}

std::optional<TEphem> AskNewChart(QWidget* owner, const TEphem& start, bool clear, const QString& caption,
                                  bool* clearDialog, bool* saveAfterCreate, int helpContext) {
  if (NewChartDialogOpen) return std::nullopt;
  TDlgDateNewThm dlg(owner);
  dlg.HelpContext = helpContext;
  dlg.setWindowTitle(caption.isEmpty() ? GetResTextNum(2245) : caption);
  dlg.LoadChart(start, clear);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  if (clearDialog) *clearDialog = dlg.ClearDialog;
  if (saveAfterCreate) *saveAfterCreate = dlg.SaveThmAfterCreate;
  return dlg.Chart();
}
