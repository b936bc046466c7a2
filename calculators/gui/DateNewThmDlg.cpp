#include "calculators/gui/DateNewThmDlg.h"

#include "atlas/DataModule.h"
#include "atlas/gui/CityPanel.h"
#include "calculators/AstroCalculs.h"
#include "calculators/EventChartDialogs.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartKinds.h"
#include "foundation/DateControlCalc.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/DateControl.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"
#include "foundation/gui/UpDownEdit.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <initializer_list>

namespace {

namespace K = ChartKind;
using ChartKind::Between;
using ChartKind::In;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w) {
  auto* l = NewFormChild<QLabel>(parent, name, x, y, w, 20);
  l->setText(text);
  return l;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* b = NewFormChild<QPushButton>(parent, name, x, y, 90, 25);
  b->setText(text);
  return b;
}

TUpDownEdit* MakeEdit(QWidget* parent, const char* name, int x, int y, int w, int low, int high) {
  auto* e = NewFormChild<TUpDownEdit>(parent, name, x, y, w, 22);
  e->setRange(low, high);
  return e;
}

// Only digits, signs and the editing keys are typed into the date fields.
class TDigitsFilter : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    // Escape goes on to the dialog, which it cancels.
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) return false;
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (text.isEmpty()) return false;  // backspace, tab, arrows and the like
    const QChar c = text.at(0);
    if (c.isDigit() || c == u'+' || c == u'-' || c == u'\b' || c == u'\t' || c == u'\r') return false;
    return true;
  }
};

// Kinds whose place is not asked: the chart keeps the natal place.
bool PlaceHidden(int kind) {
  return In(kind, {K::SolarReturnAndNatal, K::LunarReturnAndNatal, K::MidTimeMidSpace, K::FixedPositions, K::Juctin, K::NaibodDirections, K::Profections, K::SymbolicDirections, K::ChosenRateProgression, K::SymbolicProgression, K::ConverseSymbolicProgression, K::ExactTimeChart}) || Between(kind, K::Composite, K::LastCompositeVariant);
}

// Kinds whose day and month are asked.
bool DayAsked(int kind) {
  return In(kind, {K::LunarReturnOverNatal, K::LunarReturnOverNatalVariant, K::LunarReturnAndNatal, K::MoonOnNatalAscendant, K::PrenatalProgression, K::Profections, K::SoliLunarReturn, K::PrimaryDirections, K::SecondaryProgressions, K::ConverseProgressions, K::LunarReturn, K::LunarHalfReturn, K::ConverseSymbolicProgression, K::MoonIngress, K::AnlunarOfSolarReturn, K::ProgressedSolarReturn, K::Anlunar, K::LunarReturnLastQuarter, K::LunarReturnFirstQuarter}) ||
         Between(kind, K::ChosenRateProgression, K::NewMoon);
}

// Kinds that propose the given day (and, but for the Moon on the Ascendant and the soli-lunar return, month).
bool GivenDay(int kind) {
  return In(kind, {K::LunarReturnOverNatal, K::LunarReturnOverNatalVariant, K::MoonOnNatalAscendant, K::PrenatalProgression, K::SoliLunarReturn, K::PrimaryDirections, K::SymbolicDirections, K::LunarReturn, K::LunarHalfReturn, K::ConverseSymbolicProgression, K::MoonIngress, K::AnlunarOfSolarReturn, K::ProgressedSolarReturn}) || Between(kind, K::ChosenRateProgression, K::NewMoon);
}

// Kinds whose place need not be in the atlas.
bool AnyPlace(int kind) {
  return In(kind, {K::MidTimeMidSpace, K::Juctin, K::NaibodDirections, K::Profections, K::PrimaryDirections, K::SymbolicDirections, K::ChosenRateProgression, K::SymbolicProgression, K::ConverseSymbolicProgression, K::SteppedSolarReturn, K::ProgressedChart, K::SteppedSolarReturnVariant, K::SolarProgressions}) || Between(kind, K::PrenatalProgression, K::LastCompositeVariant);
}

}  // namespace

// ---- Tdlg_OptionsEvents ----

Tdlg_OptionsEvents::Tdlg_OptionsEvents(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("dlg_OptionsEvents"));
  setWindowTitle(QStringLiteral("Options des événements"));
  setFixedSize(420, 330);
  GroupBox1 = NewFormChild<QGroupBox>(this, "GroupBox1", 8, 8, 300, 310);
  GroupBox1->setTitle(QStringLiteral(" Options "));
  Label8 = MakeLabel(GroupBox1, "Label8", QStringLiteral("Année de base"), 12, 24, 120);
  Label1 = MakeLabel(GroupBox1, "Label1", QStringLiteral("Anlunar"), 12, 48, 120);
  Edit4 = MakeEdit(GroupBox1, "Edit4", 140, 46, 80, -5399, 5399);
  Edit4->installEventFilter(new TDigitsFilter(Edit4));
  Label2 = MakeLabel(GroupBox1, "Label2", QStringLiteral("Progressions secondaires"), 12, 80, 280);
  CheckBox3 = NewFormChild<QCheckBox>(GroupBox1, "CheckBox3", 12, 100, 280, 20);
  CheckBox3->setText(QStringLiteral("Progressions secondaires journalières"));
  Label15 = MakeLabel(GroupBox1, "Label15", QStringLiteral("(Annuelles si décoché)"), 30, 120, 260);
  Label3 = MakeLabel(GroupBox1, "Label3", QStringLiteral("Divers"), 12, 148, 280);
  CheckBox4 = NewFormChild<QCheckBox>(GroupBox1, "CheckBox4", 12, 168, 280, 20);
  CheckBox4->setText(QStringLiteral("Garder les maisons radicales"));
  RadioGroup1 = NewFormChild<QGroupBox>(GroupBox1, "RadioGroup1", 12, 196, 280, 104);
  RadioGroup1->setTitle(QStringLiteral("Révolutions solaires ou lunaires"));
  for (int i = 0; i < 3; ++i) {
    RadioItems[i] = new QRadioButton(RadioGroup1);
    RadioItems[i]->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
    RadioItems[i]->setGeometry(10, 22 + 26 * i, 260, 22);
  }
  OKBtn = MakeButton(this, "OKBtn", QStringLiteral("OK"), 320, 16);
  CancelBtn = MakeButton(this, "CancelBtn", QStringLiteral("Annuler"), 320, 48);
  HelpBtn = MakeButton(this, "HelpBtn", QStringLiteral("&Aide"), 320, 80);
  OKBtn->setDefault(true);
  // FormCreate: translation, then the items of the zodiac of returns.
  TranslateForm(this);
  const char* items[3] = {"oevitem1", "oevitem2", "oevitem3"};
  for (int i = 0; i < 3; ++i) RadioItems[i]->setText(GetResText(QString::fromLatin1(items[i])));
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, &Tdlg_OptionsEvents::HelpBtnClick);
}

// The options belong to the date dialog of the derived charts: its page tells them.
void Tdlg_OptionsEvents::HelpBtnClick() { RequestHelpTopic(HelpTopic::EventChartDate); }

int Tdlg_OptionsEvents::RadioIndex() const {
  for (int i = 0; i < 3; ++i)
    if (RadioItems[i]->isChecked()) return i;
  return -1;
}

void Tdlg_OptionsEvents::SetRadioIndex(int index) {
  if (index >= 0 && index < 3) RadioItems[index]->setChecked(true);
}

// ---- TDlgDateNewThm1 ----

TDlgDateNewThm1::TDlgDateNewThm1(QWidget* owner) : QDialog(owner), backup(std::make_unique<TEphem>()) {
  setObjectName(QStringLiteral("DlgDateNewThm1"));
  setWindowTitle(QStringLiteral("Créer un thème événementiel"));
  // The two notes above and below the city panel may take two lines in either edition.
  setFixedSize(560, 510);
  inUpdate = true;
  Label9 = MakeLabel(this, "Label9", QStringLiteral("Pour :"), 16, 12, 60);
  Label12 = MakeLabel(this, "Label12", QString(), 80, 12, 300);
  Label1 = MakeLabel(this, "Label1", QStringLiteral("Date"), 16, 44, 60);
  EJ = MakeEdit(this, "EJ", 80, 42, 50, 0, 32);
  EM = MakeEdit(this, "EM", 140, 42, 50, 0, 13);
  EA = MakeEdit(this, "EA", 200, 42, 80, -5000, 3000);
  Label3 = MakeLabel(this, "Label3", QStringLiteral("Âge"), 300, 44, 40);
  Edit1 = MakeEdit(this, "Edit1", 344, 42, 60, -9999, 9999);
  Labelanlunar = MakeLabel(this, "Labelanlunar", QStringLiteral("Année de l'anlunar :"), 16, 72, 380);
  Labelanlunar->setVisible(false);
  Label2 = MakeLabel(this, "Label2", QString(), 16, 92, 420);
  Label2->resize(420, 38);
  Label2->setWordWrap(true);
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  TDBPanelCities1 = new TDBPanelCities(this);
  TDBPanelCities1->move(16, 132);
  Label4 = MakeLabel(this, "Label4", QString(), 16, 466, 420);
  Label4->resize(420, 38);
  Label4->setWordWrap(true);
  Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Button1 = MakeButton(this, "Button1", QStringLiteral("OK"), 452, 16);
  Button2 = MakeButton(this, "Button2", QStringLiteral("Annuler"), 452, 48);
  Button3 = MakeButton(this, "Button3", QStringLiteral("&Aide"), 452, 80);
  PDJButton1 = MakeButton(this, "PDJButton1", QStringLiteral("Options"), 452, 124);
  Button1->setDefault(true);
  for (TUpDownEdit* e : {EJ, EM, EA, Edit1}) e->installEventFilter(new TDigitsFilter(e));
  yearLeft = EA->x();

  // FormCreate: translation, then the texts by key.
  TranslateForm(this);
  Button1->setText(GetResText(QStringLiteral("_30064")));
  Button2->setText(GetResText(QStringLiteral("_30065")));
  Button3->setText(GetResText(QStringLiteral("_30066")));
  Label9->setText(GetResText(QStringLiteral("lab9dd")));
  Label1->setText(GetResText(QStringLiteral("lab1dd")));
  Label3->setText(GetResText(QStringLiteral("lab3dd")));
  Label4->setText(GetResText(QStringLiteral("lab4dd")));
  Label2->setText(GetResText(QStringLiteral("lab2dd")));

  connect(Button1, &QPushButton::clicked, this, &TDlgDateNewThm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TDlgDateNewThm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TDlgDateNewThm1::Button3Click);
  connect(PDJButton1, &QPushButton::clicked, this, &TDlgDateNewThm1::PDJButton1Click);
  for (TUpDownEdit* e : {EJ, EM, EA, Edit1}) connect(e, &TUpDownEdit::stepped, this, &TDlgDateNewThm1::SjDown1Click);
  connect(Edit1, &QSpinBox::textChanged, this, [this] { Edit1Change(); });
}

TDlgDateNewThm1::~TDlgDateNewThm1() = default;

TUpDownEdit* TDlgDateNewThm1::DayEdit() const { return Vars.FormatCalendar == 1 ? EM : EJ; }
TUpDownEdit* TDlgDateNewThm1::MonthEdit() const { return Vars.FormatCalendar == 1 ? EJ : EM; }

void TDlgDateNewThm1::RefreshAnlunarLabel() {
  Labelanlunar->setText(FormatResText(QStringLiteral("labanlu"), AnlunarBaseYear()));
}

void TDlgDateNewThm1::PlaceYearEdit() {
  if (!EJ->isHidden() && !EM->isHidden())
    EA->move(yearLeft, EA->y());
  else
    EA->move(EJ->x(), EA->y());
  // The explanation says what the dialog asks: a year alone, or a year with its day and
  // month; the progressions asked by the year say where their day is chosen.
  const bool dayShown = !EJ->isHidden() && !EM->isHidden();
  const bool progression = In(kind, {K::PrimaryDirections, K::SecondaryProgressions, K::ConverseProgressions});
  Label2->setText(GetResText(dayShown      ? QStringLiteral("lab2dd")
                             : progression ? QStringLiteral("lab2ddprog")
                                           : QStringLiteral("lab2ddyear")));
}

void TDlgDateNewThm1::Setup(TEphem* c, int k, int natal, bool precessionFlag, bool dailyFlag, int shownYear,
                            int rememberedYear, int m, int d) {
  chart = c;
  kind = k;
  *backup = *chart;
  natalYear = natal;
  precession = precessionFlag;
  day = d;
  month = m;
  year = shownYear;

  settingUp = true;
  DayEdit()->SetValueQuietly(day);
  MonthEdit()->SetValueQuietly(month);
  EA->SetValueQuietly(shownYear);
  Edit1->SetValueQuietly(shownYear - natalYear);
  SyncDate();

  const TSplitJulDay chartDate = SplitJulDay(chart->Date.Jjulien());
  if (PlaceHidden(kind)) {
    TDBPanelCities1->setEnabled(false);
    TDBPanelCities1->setVisible(false);
  } else {
    TDBPanelCities1->ShowCity(chart->Date.Place, !Vars.COORD_EN_DEGMIN);
  }

  if (kind == K::DailySolarChart)
    setWindowTitle(GetResText(QStringLiteral("cbmainded1")));
  else if (kind == K::DailyLunarChart)
    setWindowTitle(GetResText(QStringLiteral("cbmainded2")));
  else {
    const int number = ChartKindTextNumber(kind);
    setWindowTitle(number == 10000 ? QStringLiteral("Speculum") : GetResTextNum(number));
  }
  Label12->setText(chart->Names[D_nom]);

  keepNatalHouses = Vars.NatalDomif;
  const bool dayEnabled = DayAsked(kind);
  DayEdit()->setEnabled(dayEnabled);
  daily = dailyFlag;
  progressionKind = In(kind, {K::PrimaryDirections, K::SecondaryProgressions, K::ConverseProgressions});
  MonthEdit()->setEnabled(dayEnabled);
  if (progressionKind) SetDayMonthEnabled(daily);

  firstJulDay = JulDayOf(day, month, shownYear);
  const bool noDate = chart->Date.Jjulien() == 0;
  day = GivenDay(kind) ? d : (noDate ? 1 : chartDate.day);
  month = GivenDay(kind) && kind != K::MoonOnNatalAscendant && kind != K::SoliLunarReturn ? m : chartDate.month;
  const bool shown = In(kind, {K::SolarReturnVariant7, K::PrenatalProgression, K::ConverseSymbolicProgression, K::SteppedSolarReturn, K::FaganReturn, K::AnlunarOfSolarReturn, K::ProgressedSolarReturn, K::SteppedSolarReturnVariant}) || Between(kind, K::SolarReturnOverNatal, K::LunarReturnOverNatalVariant) ||
                     Between(kind, K::PrimaryDirections, K::PlanetaryReturn);
  Vars.EventsYear = static_cast<int16_t>(shown ? shownYear : chartDate.year);
  if (In(kind, {K::PrenatalProgression, K::PrimaryDirections, K::LunarReturn, K::LunarHalfReturn, K::MoonIngress})) Vars.EventsYear = static_cast<int16_t>(rememberedYear);
  DayEdit()->SetValueQuietly(day);
  MonthEdit()->SetValueQuietly(month);
  EA->SetValueQuietly(shownYear);

  Labelanlunar->setVisible(kind == K::Anlunar);
  if (kind == K::Anlunar) RefreshAnlunarLabel();
  // Each field is shown exactly when it is asked.
  for (TUpDownEdit* e : {EJ, EM}) e->setVisible(e->isEnabled());
  PlaceYearEdit();

  TDBPanelCities1->ShowCity(chart->Date.Place, !Vars.COORD_EN_DEGMIN);
  settingUp = false;
  SyncDate();
}

void TDlgDateNewThm1::SetDayMonthEnabled(bool on) {
  EJ->setEnabled(on);
  EM->setEnabled(on);
  EJ->setVisible(on);
  EM->setVisible(on);
  PlaceYearEdit();
}

void TDlgDateNewThm1::SyncDate() {
  if (EJ->isEnabled() && EM->isEnabled()) {
    const int d = DayEdit()->value(), m = MonthEdit()->value(), y = EA->value();
    if (d != day || m != month || y != year || settingUp) {
      if (!inUpdate || !chart) return;
      inUpdate = false;
      int newYear = y;
      if (newYear < -5401 || newYear > 5399) {
        ShowErrorBox(GetResTextNum(8635));
        newYear = newYear < -5401 ? -5401 : 5399;
      }
      if (!settingUp) {
        day = d;
        month = m;
        year = newYear;
      }
      // 31 February is 3 March, day 32 of January is 1 February.
      const TSplitJulDay n = SplitJulDay(JulDayOf(day, month, year));
      day = n.day;
      month = n.month;
      year = n.year;
      if (DayEdit()->value() != day) DayEdit()->SetValueQuietly(day);
      if (MonthEdit()->value() != month) MonthEdit()->SetValueQuietly(month);
      if (EA->value() != year) {
        EA->SetValueQuietly(year);
        Edit1->SetValueQuietly(year - natalYear);
      }
    }
  } else {
    year = EA->value();
  }
  inUpdate = true;
  if (day != sentDay || month != sentMonth || year != sentYear) {
    sentDay = day;
    sentMonth = month;
    sentYear = year;
    Edit1->SetValueQuietly(year - natalYear);
    TDBPanelCities1->SetDateJD(JulDayOf(day == 10000 ? 1 : day, month == 10000 ? 1 : month, year));
    TDBPanelCities1->SetSpecialDec(-24.0);
  }
}

void TDlgDateNewThm1::SjDown1Click() {
  // The age field moves the year with it.
  if (sender() == Edit1) EA->SetValueQuietly(natalYear + Edit1->value());
  SyncDate();
  TDBPanelCities1->SetSpecialDec(-24.0);
  if (!settingUp && Edit1->value() != year - natalYear) Edit1->SetValueQuietly(year - natalYear);
}

void TDlgDateNewThm1::Edit1Change() {
  // Typing an age does not move the year: the year follows the up-down buttons only.
  const QString text = Edit1->cleanText().trimmed();
  if (text.isEmpty()) return;
  bool ok = false;
  const int age = text.toInt(&ok);
  if (ok && age != Edit1->value()) Edit1->SetValueQuietly(age);
}

void TDlgDateNewThm1::Button1Click() {
  if (!chart) return;
  if (EJ->isEnabled()) {
    day = DayEdit()->value();
    month = MonthEdit()->value();
  }
  year = EA->value();
  // A day and month asked are taken as typed, or refused when they name no day of that
  // year: never rolled into the next month. When only the year is asked, the day is the
  // chart's own and any year takes it (29 February of a common year is the day after 28).
  if (EJ->isEnabled()) {
    if (const TTypedFault fault = TypedDateFault(day, month, year); fault != TTypedFault::None) {
      RefuseTypedField(fault == TTypedFault::Month ? MonthEdit() : DayEdit(),
                       TypedDateFaultText(fault, day, month, year, Vars.FormatCalendar == 1 ? 1 : 0));
      return;
    }
  }
  Vars.NatalDomif = keepNatalHouses;
  Vars.EventsYear = static_cast<int16_t>(year);

  // The panel's city is the atlas's current one; with none (a place the atlas lacks) the
  // chart keeps its own.
  tcity city;
  TDBPanelCities1->GetCity(city);
  if (city.CityName.isEmpty()) city = chart->Date.Place;
  TDataModule2& atlas = DataModule2();
  const bool atlasOpen = atlas.IsOpen();
  bool known = atlasOpen && atlas.CityRecordExists(city);
  if (known) {
    chart->Date.PlaceLatitude = city.Latitude;
    chart->Date.PlaceLongitude = city.Longitude;
    atlas.LocateTCity(city);
  }
  if (!PlaceHidden(kind) && !AnyPlace(kind) && !known) {
    if (!known) {
      const QString typed = TDBPanelCities1->SearchText().trimmed();
      ShowWarningBox(FormatResText(QStringLiteral("ErrCity"), typed.isEmpty() ? city.CityName : typed));
      return;
    }
  }
  if (PlaceHidden(kind)) {
    // The place is not asked: the chart keeps its own.
    city = chart->Date.Place;
  } else {
    city.Latitude = chart->Date.PlaceLatitude + 1e-6;
    city.Longitude = chart->Date.PlaceLongitude + 1e-6;
    if (atlasOpen) atlas.LocateTCity(city);
  }
  Vars.COORD_EN_DEGMIN = !TDBPanelCities1->CheckBox1->isChecked();
  ApplyEventDate(*chart, day, month, year, &city);
  accept();
}

void TDlgDateNewThm1::Button2Click() {
  if (chart) *chart = *backup;
  reject();
}

void TDlgDateNewThm1::Button3Click() { RequestHelpTopic(HelpTopic::EventChartDate); }

void TDlgDateNewThm1::ApplyOptions(const Tdlg_OptionsEvents& options) {
  daily = options.CheckBox3->isChecked();
  if (progressionKind) SetDayMonthEnabled(daily);
  SetAnlunarBaseYear(options.Edit4->value());
  if (kind == K::Anlunar) RefreshAnlunarLabel();
  if (options.RadioIndex() >= 0) Vars.ZodUsedRSRL = options.RadioIndex();
  keepNatalHouses = options.CheckBox4->isChecked();
}

void TDlgDateNewThm1::PDJButton1Click() {
  Tdlg_OptionsEvents options(this);
  options.Edit4->SetValueQuietly(AnlunarBaseYear());
  options.SetRadioIndex(Vars.ZodUsedRSRL);
  options.CheckBox3->setChecked(daily);
  options.CheckBox4->setChecked(keepNatalHouses);
  if (kind == K::Anlunar) RefreshAnlunarLabel();
  if (options.exec() == QDialog::Accepted) ApplyOptions(options);
}
