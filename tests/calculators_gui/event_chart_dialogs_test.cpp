// The event-chart dialogs, headless: the date dialog over the atlas of the build
// tree, its options, the planet, step and phase dialogs, the wait box, and a whole
// solar return asked through the installed dialogs.

#include "atlas/DataModule.h"
#include "calculators/AstroCalculs.h"
#include "calculators/EventChartDialogs.h"
#include "calculators/MomentChartDialog.h"
#include "chartfiles/gui/NewChartDlg.h"
#include "calculators/gui/CalculatorDialogs.h"
#include "calculators/gui/DateNewThmDlg.h"
#include "atlas/gui/CityPanel.h"
#include "calculators/gui/PhaslDlg.h"
#include "calculators/gui/PlanesDlg.h"
#include "calculators/gui/ProgDivDlg.h"
#include "calculators/gui/WaitCloseDlg.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartSetup.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include "../shared/test_atlas.h"
#include "foundation/gui/UpDownEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <swephexp.h>

#include <functional>
#include <memory>

namespace {

tcity Paris() {
  TDataModule2& atlas = BuildTreeAtlas();
  EXPECT_TRUE(atlas.LocateCityInCountry(33, "Paris", -1));
  return atlas.GetCurrentCity();
}

// Acts on the dialog of class D once it runs modally.
template <class D>
void WhenShown(std::function<void(D*)> act) {
  QTimer::singleShot(0, [act] {
    auto* dlg = qobject_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    act(dlg);
  });
}

class EventChartDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    BuildTreeAtlas();
    swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
    kept = std::make_unique<TVariables>(Vars);
    keptBoxes = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    SetUpStandardChartOptions();
    Vars.FormatCalendar = 0;
    Vars.ZodUsedRSRL = 0;
    Vars.Charts_kind = 0;
    natal.Date.SetCity(Paris());
    natal.Date.SpecialZone = 0;  // Universal Time kept
    natal.Date.SetJjulien(JulDayOfDateTime(17, 5, 1980, 6, 30, 0));
    natal.Date.SetTrueJulDay(natal.Date.Jjulien());
    natal.Names[D_nom] = QStringLiteral("Anne");
    natal.Kind = 107;
  }
  void TearDown() override {
    InstallMessageBoxService(std::move(keptBoxes));
    Vars = *kept;
  }
  TRecordingMessageBoxService& Boxes() { return *RecordingMessageBoxService(); }

  std::unique_ptr<TVariables> kept;
  std::unique_ptr<TMessageBoxService> keptBoxes;
  TEphem natal;
};

// A solar return: only the year is asked; OK gives the birthday of that year at the
// clock time of birth, at the place chosen, and the year becomes the events' year.
TEST_F(EventChartDialogs, SolarReturnDateAndPlace) {
  TEphem chart = natal;
  TDlgDateNewThm1 dlg;
  dlg.Setup(&chart, 156, 1980, false, false, 2020, 2005, 5, 17);
  EXPECT_EQ(dlg.windowTitle(), GetResTextNum(ChartKindTextNumber(156)));
  EXPECT_EQ(dlg.Label12->text(), QStringLiteral("Anne"));
  EXPECT_FALSE(dlg.EJ->isEnabled());
  EXPECT_FALSE(dlg.EM->isEnabled());
  EXPECT_EQ(dlg.EA->value(), 2020);
  EXPECT_EQ(dlg.Edit1->value(), 40);
  // Without day and month the year stands where the day stood.
  EXPECT_TRUE(dlg.EJ->isHidden());
  EXPECT_EQ(dlg.EA->x(), dlg.EJ->x());
  EXPECT_TRUE(dlg.TDBPanelCities1->isEnabled());
  dlg.Button1->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  const TSplitJulDay d = SplitJulDay(chart.Date.Jjulien());
  EXPECT_EQ(d.day, 17);
  EXPECT_EQ(d.month, 5);
  EXPECT_EQ(d.year, 2020);
  EXPECT_EQ(d.hour, 6);
  EXPECT_EQ(d.minutes, 30);
  EXPECT_EQ(chart.Date.Jjulien(), chart.Date.GetTrueJulDay());
  EXPECT_TRUE(chart.IsDerived);
  EXPECT_EQ(chart.Date.Place.CityName, QStringLiteral("Paris"));
  EXPECT_NEAR(chart.Date.Place.Latitude, natal.Date.Place.Latitude, 1e-5);
  EXPECT_EQ(Vars.EventsYear, 2020);
}

// The dialog as it opens in each edition: its notes above and below the city panel are
// read whole (a note wrapped onto two lines is not cut), they stay clear of the panel and
// of the dialog's edge, and the panel's check box shows its whole caption.
TEST_F(EventChartDialogs, DateDialogTextsShowWholeInBothEditions) {
  for (int lang : {LangFrench, LangEnglish}) {
    SetLanguage(lang);
    TEphem chart = natal;
    TDlgDateNewThm1 dlg;
    dlg.Setup(&chart, 156, 1980, false, false, 2020, 2005, 5, 17);
    dlg.show();
    QApplication::processEvents();
    for (QLabel* note : {dlg.Label2, dlg.Label4}) {
      ASSERT_FALSE(note->text().isEmpty()) << lang;
      EXPECT_LE(note->heightForWidth(note->width()), note->height())
          << lang << " " << note->text().toStdString();
    }
    const QRect panel = dlg.TDBPanelCities1->geometry();
    EXPECT_LE(dlg.Label2->geometry().bottom(), panel.top()) << lang;
    EXPECT_GE(dlg.Label4->geometry().top(), panel.bottom()) << lang;
    EXPECT_LE(dlg.Label4->geometry().bottom(), dlg.height()) << lang;
    QCheckBox* hours = dlg.TDBPanelCities1->CheckBox1;
    EXPECT_LE(hours->sizeHint().width(), hours->width()) << lang << " " << hours->text().toStdString();
    dlg.reject();
  }
  SetLanguage(LangFrench);
}

// The age moves the year; spinning the day past the month's end rolls into the next
// month (31 January + 1 is 1 February).
TEST_F(EventChartDialogs, AgeAndDayRollOver) {
  TEphem chart = natal;
  TDlgDateNewThm1 dlg;
  dlg.Setup(&chart, 157, 1980, false, false, 2020, 2020, 1, 31);
  ASSERT_TRUE(dlg.EJ->isEnabled());
  EXPECT_FALSE(dlg.EJ->isHidden());
  EXPECT_GT(dlg.EA->x(), dlg.EM->x());
  EXPECT_EQ(dlg.EJ->value(), 31);
  EXPECT_EQ(dlg.EM->value(), 1);
  dlg.EJ->stepBy(1);
  EXPECT_EQ(dlg.EJ->value(), 1);
  EXPECT_EQ(dlg.EM->value(), 2);
  EXPECT_EQ(dlg.StoredDay(), 1);
  EXPECT_EQ(dlg.StoredMonth(), 2);
  dlg.Edit1->stepBy(1);
  EXPECT_EQ(dlg.EA->value(), 2021);
  EXPECT_EQ(dlg.StoredYear(), 2021);
  dlg.Button1->click();
  const TSplitJulDay d = SplitJulDay(chart.Date.Jjulien());
  EXPECT_EQ(d.day, 1);
  EXPECT_EQ(d.month, 2);
  EXPECT_EQ(d.year, 2021);
}

// With the American date order the first field is the month.
TEST_F(EventChartDialogs, MonthFirst) {
  Vars.FormatCalendar = 1;
  TEphem chart = natal;
  TDlgDateNewThm1 dlg;
  dlg.Setup(&chart, 157, 1980, false, false, 2020, 2020, 3, 9);
  EXPECT_EQ(dlg.EJ->value(), 3);
  EXPECT_EQ(dlg.EM->value(), 9);
  dlg.Button1->click();
  const TSplitJulDay d = SplitJulDay(chart.Date.Jjulien());
  EXPECT_EQ(d.day, 9);
  EXPECT_EQ(d.month, 3);
}

// A place missing from the atlas keeps the dialog open with the warning naming it;
// Cancel gives the chart back as it was.
TEST_F(EventChartDialogs, MissingCityAndCancel) {
  TEphem chart = natal;
  tcity nowhere;
  nowhere.CityName = QStringLiteral("Nullepart-sur-Rien");
  nowhere.CountryNumber = 33;
  chart.Date.SetCity(nowhere);
  const TEphem before = chart;
  TDlgDateNewThm1 dlg;
  dlg.Setup(&chart, 156, 1980, false, false, 2020, 2005, 5, 17);
  dlg.Button1->click();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  ASSERT_FALSE(Boxes().requests.empty());
  EXPECT_EQ(Boxes().requests.back().message,
            FormatResText(QStringLiteral("ErrCity"), QStringLiteral("Nullepart-sur-Rien")));
  // Picking a city of the list makes it the chart's.
  dlg.TDBPanelCities1->Edit2->setText(QStringLiteral("Lyon"));
  ASSERT_GT(dlg.TDBPanelCities1->ListBox1->count(), 0);
  dlg.TDBPanelCities1->ListBox1->setCurrentRow(0);
  chart.Date.Place.CityName = QStringLiteral("changed");
  dlg.Button2->click();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(chart.Date.Place.CityName, before.Date.Place.CityName);
  EXPECT_EQ(chart.Date.Jjulien(), before.Date.Jjulien());
}

// A day and month asked (a lunar return) are taken as typed: 31 April typed is refused with
// its day focused, never made 1 May; 30 April typed is the chart's date. With the year alone
// asked (a solar return) a birth on 29 February takes a common year.
TEST_F(EventChartDialogs, TypedDateIsTakenOrRefused) {
  TEphem chart = natal;
  TDlgDateNewThm1 dlg;
  dlg.Setup(&chart, 157, 1980, false, false, 2020, 2020, 1, 31);
  dlg.show();
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  auto type = [](TUpDownEdit* field, const char* digits) {
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClicks(field, QLatin1String(digits));
  };
  type(dlg.EM, "04");
  type(dlg.EJ, "31");
  Boxes().requests.clear();
  dlg.Button1->click();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  ASSERT_EQ(Boxes().requests.size(), 1u);
  EXPECT_EQ(Boxes().requests[0].message, FormatResText(QStringLiteral("typed_day"), QStringLiteral("31/04/2020"), 30));
  EXPECT_TRUE(dlg.EJ->hasFocus());
  EXPECT_EQ(dlg.EJ->text(), QStringLiteral("31"));
  type(dlg.EJ, "30");
  dlg.Button1->click();
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  const TSplitJulDay d = SplitJulDay(chart.Date.Jjulien());
  EXPECT_EQ(QString::asprintf("%d/%d/%d", d.day, d.month, d.year), QStringLiteral("30/4/2020"));

  TEphem leapling = natal;
  leapling.Date.SetJjulien(JulDayOfDateTime(29, 2, 1980, 6, 30, 0));
  leapling.Date.SetTrueJulDay(leapling.Date.Jjulien());
  TDlgDateNewThm1 solar;
  solar.Setup(&leapling, 156, 1980, false, false, 2025, 2025, 2, 29);
  ASSERT_FALSE(solar.EJ->isEnabled());
  Boxes().requests.clear();
  solar.Button1->click();
  EXPECT_EQ(solar.result(), QDialog::Accepted);
  EXPECT_TRUE(Boxes().requests.empty());
  EXPECT_EQ(Vars.EventsYear, 2025);
}

// The options: daily progressions open day and month of a progression; the anlunar
// year, the zodiac of returns and the natal houses are taken on OK.
TEST_F(EventChartDialogs, Options) {
  TEphem chart = natal;
  TDlgDateNewThm1 dlg;
  dlg.Setup(&chart, 153, 1980, false, false, 2020, 2020, 5, 17);
  EXPECT_FALSE(dlg.EJ->isEnabled());
  WhenShown<Tdlg_OptionsEvents>([](Tdlg_OptionsEvents* o) {
    EXPECT_EQ(o->RadioItems[0]->text(), GetResText(QStringLiteral("oevitem1")));
    EXPECT_TRUE(o->RadioItems[0]->isChecked());
    o->CheckBox3->setChecked(true);
    o->CheckBox4->setChecked(true);
    o->Edit4->setValue(2018);
    o->RadioItems[1]->setChecked(true);
    o->OKBtn->click();
  });
  dlg.PDJButton1->click();
  EXPECT_TRUE(dlg.DailyProgressions());
  EXPECT_TRUE(dlg.EJ->isEnabled());
  EXPECT_TRUE(dlg.EM->isEnabled());
  EXPECT_EQ(AnlunarBaseYear(), 2018);
  EXPECT_EQ(Vars.ZodUsedRSRL, 1);
  dlg.Button1->click();
  EXPECT_TRUE(Vars.NatalDomif);
  EXPECT_EQ(chart.ReturnKind, 2018);
  SetAnlunarBaseYear(0);
}

// The planet chosen is the point whose name is selected; a name of no active point is 0.
TEST_F(EventChartDialogs, Planes) {
  TDlgPlanes dlg;
  ASSERT_GT(dlg.ListBox1->count(), 1);
  EXPECT_EQ(dlg.ListBox1->currentRow(), 0);
  EXPECT_EQ(dlg.Label1->text(), GetResText(QStringLiteral("paschoisi")));
  dlg.ListBox1->setCurrentRow(1);
  dlg.OKBtn->click();
  EXPECT_EQ(dlg.Result(), 1);
  EXPECT_EQ(dlg.ListBox1->item(1)->text(), PlanetName(1));
  TDlgPlanes other;
  other.ListBox1->setCurrentRow(3);
  other.ListBox1->currentItem()->setText(QStringLiteral("???"));
  other.OKBtn->click();
  EXPECT_EQ(other.Result(), 0);
}

// The step dialog: 1 degree 60 minutes is a step of 2 degrees shown as 2, 0, 0.
TEST_F(EventChartDialogs, ProgressionStep) {
  std::unique_ptr<TDlgProgDiv> dlg(TDlgProgDiv::CreateWithStep(nullptr, 1.5));
  EXPECT_EQ(dlg->Edit1->value(), 1);
  EXPECT_EQ(dlg->Edit2->value(), 30);
  EXPECT_EQ(dlg->Edit3->value(), 0);
  dlg->SetStep(1, 60, 0);
  EXPECT_DOUBLE_EQ(dlg->Step(), 2.0);
  EXPECT_EQ(dlg->Edit1->value(), 2);
  EXPECT_EQ(dlg->Edit2->value(), 0);
  EXPECT_EQ(dlg->Edit3->value(), 0);
  // Seconds rolled below 0 borrow a minute.
  dlg->Edit3->setValue(0);
  dlg->Edit3->stepBy(-1);
  EXPECT_NEAR(dlg->Step(), 2.0 - 1.0 / 3600, 1e-12);
  EXPECT_EQ(dlg->Edit1->value(), 1);
  EXPECT_EQ(dlg->Edit2->value(), 59);
  EXPECT_EQ(dlg->Edit3->value(), 59);
  dlg->Edit2->setValue(10);
  dlg->Button1->click();
  EXPECT_NEAR(dlg->Step(), 1 + 10.0 / 60 + 59.0 / 3600, 1e-12);
  EXPECT_EQ(dlg->Edit2->value(), 10);
}

// The phase dialog takes its items from the language folder and gives the choice.
TEST_F(EventChartDialogs, LunarPhase) {
  TDlgPhasl dlg;
  EXPECT_EQ(dlg.windowTitle(), GetResText(QStringLiteral("dphl1")));
  EXPECT_EQ(dlg.RadioItems[0]->text(), QStringLiteral("Nouvelle Lune"));
  EXPECT_EQ(dlg.RadioItems[3]->text(), QStringLiteral("Dernier quartier"));
  EXPECT_TRUE(dlg.RadioItems[0]->isChecked());
  dlg.RadioItems[2]->setChecked(true);
  dlg.Button1->click();
  EXPECT_EQ(dlg.Choice(), 2);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// The wait box asks before it stops the operation.
TEST_F(EventChartDialogs, WaitBox) {
  TWaitCloseBoxDlg box(364);
  TDlgWaitClose& dlg = box.Dialog();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.Label1->text(), GetResText(QStringLiteral("pwait")));
  EXPECT_EQ(dlg.PDJButton1->toolTip(), GetResText(QStringLiteral("cancelop")));
  box.SetPosition(100);
  EXPECT_EQ(dlg.ProgressBar1->value(), 100);
  EXPECT_EQ(dlg.ProgressBar1->maximum(), 364);
  Boxes().questionAnswer = mrNo;
  dlg.PDJButton1->click();
  EXPECT_FALSE(box.CancelRequested());
  EXPECT_EQ(Boxes().requests.back().message, GetResText(QStringLiteral("ArretOp")));
  Boxes().questionAnswer = mrYes;
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&dlg, &escape);
  EXPECT_TRUE(box.CancelRequested());
}

// A solar return through the installed dialogs: the date dialog is answered with a
// year, and the chart is the return of that year.
TEST_F(EventChartDialogs, SolarReturnThroughTheDialogs) {
  LoadStandardOrbs();
  InstallCalculators();
  InstallCalculatorDialogs();
  TAstroEvent source;
  source.Chart = natal;
  source.Chart.Date.SetCity(Paris());
  source.Chart.Date.SpecialZone = 0;
  source.SetChartKind(107);
  source.Compute();
  source.StoreAsReference();
  WhenShown<TDlgDateNewThm1>([](TDlgDateNewThm1* d) {
    d->EA->setValue(2021);
    d->Button1->click();
  });
  TAstroEvent target;
  ASSERT_TRUE(ComputeDerivedChart(target, 156, source, false));
  EXPECT_EQ(target.Chart.Kind, 156);
  EXPECT_EQ(target.Chart.EventsYear, 2021);
  EXPECT_EQ(SplitJulDay(target.Chart.Date.Jjulien()).year, 2021);
  EXPECT_NEAR(target.Chart.Points[0].Longitude, source.Chart.Points[0].Longitude, 1e-5);
  WhenShown<TDlgDateNewThm1>([](TDlgDateNewThm1* d) { d->Button2->click(); });
  TAstroEvent cancelled;
  EXPECT_FALSE(ComputeDerivedChart(cancelled, 156, source, false));
  InstallEventChartDialogs(nullptr);
  InstallDerivedChartService(nullptr);
}

// The moment charts ask their date in "Créer un thème": the caption of the kind, the name
// edit and the place panel as the calculator asks, and the city panel only where the
// chart may take a place of its own (not for transits on the natal houses).
TEST_F(EventChartDialogs, MomentDateDialogFollowsTheRequest) {
  InstallCalculatorDialogs();
  struct Case {
    int kind;
    bool nameEnabled, placePanelEnabled, switchOn;
    bool cityShown;
    bool askPlace = false;
  };
  const Case cases[] = {
      {109, true, false, true, true},    // horary: named, placed
      {106, false, false, true, false},  // transits on the natal houses keep the natal place
      {105, false, false, true, true, true},   // transits with their own houses: the place asked
      {105, false, false, true, false, false}, // ... only when their command asks for it
      {106, false, false, false, false},  // the city panel switched off
      {167, false, false, true, true},
      {109, true, true, true, true},     // the flag itself decides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TEphem chart = natal;
    chart.Kind = uint8_t(c.kind);
    TMomentDateRequest request;
    request.Chart = &chart;
    request.Kind = c.kind;
    request.Caption = QStringLiteral("moment %1").arg(c.kind);
    request.NameEnabled = c.nameEnabled;
    request.PlacePanelEnabled = c.placePanelEnabled;
    request.PlacePanelSwitch = c.switchOn;
    request.AskPlace = c.askPlace;
    bool seen = false;
    WhenShown<TDlgDateNewThm>([&](TDlgDateNewThm* d) {
      seen = true;
      EXPECT_EQ(d->windowTitle(), request.Caption);
      EXPECT_EQ(d->Edit1->isEnabled(), c.nameEnabled);
      EXPECT_EQ(d->Panel1->isEnabled(), c.placePanelEnabled);
      EXPECT_EQ(d->DBPanelCities1->isVisibleTo(d), c.cityShown);
      d->Button1->click();  // Annuler
    });
    ASSERT_NE(MomentChartDialog(), nullptr);
    EXPECT_FALSE(MomentChartDialog()->AskMomentDate(request));
    EXPECT_TRUE(seen);
  }
  InstallMomentChartDialog(nullptr);
  InstallEventChartDialogs(nullptr);
}

}  // namespace
