// A chart as a user keeps it, through the real main window offscreen: entered with
// "Nouveau" (name, sex, date, time and town typed in the dialog), saved to a file, its
// tab closed, then opened again from the recent charts, from "Ouvrir", and by a second
// start of the program naming the file; each time the chart is the one entered.
#include "../shared/modal_answer.h"
#include "atlas/gui/CityPanel.h"
#include "chart/AstroEvent.h"
#include "chartfiles/ChartFile.h"
#include "chartfiles/gui/DlgOpenFilethm.h"
#include "chartfiles/gui/JulianCalendar.h"
#include "chartfiles/gui/NewChartDlg.h"
#include "foundation/DatedPlace.h"
#include "foundation/FileUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/DateControl.h"
#include "foundation/gui/UpDownEdit.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/SecondInstance.h"
#include "platform/gui/SingleInstance.h"
#include "private_base.h"
#include "private_runtime.h"

#include "page_wait.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <functional>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Types the text into the widget key by key, accented letters included.
void TypeInto(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 128) QTest::keyClick(widget, char(c.unicode()));
    else QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// Runs `act` on the modal dialog of class D once it shows.
template <class D>
void WhenShown(std::function<void(D*)> act, int triesLeft = 1000) {
  AnswerModal<D>(std::move(act), triesLeft);
}

// What must survive the file: who, when, where, and the wheel it gives.
struct KeptChart {
  QString name;
  int sex = -1;
  int kind = 0;
  double trueJulDay = 0;
  tcity place;
  double zoneOffset = 0;  // days, west positive
  double ascendant = 0;
};

KeptChart Kept(const TEphem& c) {
  KeptChart k;
  k.name = c.Names[D_nom];
  k.sex = c.Sex;
  k.kind = c.Kind;
  k.trueJulDay = c.Date.TrueJulDay;
  k.place = c.Date.Place;
  k.zoneOffset = ZoneOffsetAt(c.Date, c.Date.TrueJulDay);
  k.ascendant = c.Points[P_Ascendant].Longitude;
  return k;
}

void ExpectSameChart(const KeptChart& a, const KeptChart& b, const char* how) {
  SCOPED_TRACE(how);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.sex, b.sex);
  EXPECT_EQ(a.kind, b.kind);
  // Reals go to the file as the shortest text that reads back the same double.
  EXPECT_EQ(a.trueJulDay, b.trueJulDay);
  EXPECT_EQ(a.place.CityName, b.place.CityName);
  EXPECT_EQ(a.place.CountryNumber, b.place.CountryNumber);
  EXPECT_EQ(a.place.Latitude, b.place.Latitude);
  EXPECT_EQ(a.place.Longitude, b.place.Longitude);
  EXPECT_EQ(a.zoneOffset, b.zoneOffset);
  EXPECT_NEAR(a.ascendant, b.ascendant, 1e-9);
}

class ChartFileRoundTrip : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(runtime.IsValid());
    StartOnTheChartOfTheMoment(window, false);
    Vars.SaveThmAfterCreate = false;
    Vars.ClearDialog = false;
  }
  void TearDown() override {
    for (int i = window->Windows().Count() - 1; i >= 0; --i)
      if (T_chartWin_* w = window->Windows().ChartWinAt(i)) w->Event->Chart.Modified = false;
    RemoveMainWindowServices();
    window.reset();
    HistoryList().clear();
  }
  QAction* Item(const char* name) {
    QAction* a = window->findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  // The chart menu opens, as the user's click does.
  void OpenChartMenu() {
    auto* menu = window->findChild<QMenu*>(QStringLiteral("Thmes1"));
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
  }
  T_chartWin_* Current() { return window->Windows().ChartWinAt(-1); }
  // "Ouvrir", the file `name` of the test's folder picked in the open-chart dialog.
  void OpenThroughTheDialog(const QString& name) {
    WhenShown<TDlgOpenFilethm>([this, name](TDlgOpenFilethm* dlg) {
      dlg->GoToFolder(dir.path());
      ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->ListedNames().contains(name); }, 60000));
      ASSERT_TRUE(dlg->SelectFile(name, false));
      QTest::mouseClick(dlg->Button2, Qt::LeftButton);
    });
    Item("Ouvrirdanslerpertoirecourant1")->trigger();
  }
  // A second start of the program naming `file`: it hands the file to this one and ends;
  // `handled` tells when this one has taken it.
  void SecondStartNaming(const QString& file, const std::function<bool()>& handled) {
    TSingleInstance first;
    ASSERT_EQ(first.Start(QString()), TSingleInstance::TOutcome::First) << first.ErrorString().toStdString();
    ForwardLaterStarts(first);
    QProcess later;
    later.start(QStringLiteral(MYREL_PROGRAM), {file});
    ASSERT_TRUE(QTest::qWaitFor([&] { return later.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), 0) << later.readAll().toStdString();
    ASSERT_TRUE(QTest::qWaitFor(handled, 60000));
  }
  // The tab bar's close button of window `index`, as the page sends it.
  void ClickClose(int index) {
    const int before = window->Windows().Count();
    const QString page = QUrl::fromLocalFile(LangResPath("closewindow_%1").arg(index)).toString();
    EXPECT_TRUE(window->DispatchNavigation(page));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == before - 1; }, 60000));
  }

  PrivateRuntime runtime;  // the running program's socket in a folder of this test alone
  PrivateBase base;
  QTemporaryDir dir;
  std::unique_ptr<TMyrel_Astro_2> window;
};

TEST_F(ChartFileRoundTrip, NewChartSavedClosedAndReopenedFromEveryEntry) {
  // "Nouveau": Noël, a woman, 25/12/1990 09:10 in Paris, typed and picked as a user does.
  WhenShown<TDlgDateNewThm>([](TDlgDateNewThm* dlg) {
    dlg->Edit1->clear();
    TypeInto(dlg->Edit1, QString::fromUtf8("Noël"));
    QTest::mouseClick(dlg->SexeF, Qt::LeftButton);
    dlg->JulianCalendar1->SetJulDay(JulDayOf(1, 12, 1990));
    dlg->JulianCalendar1->SetDay(25);
    dlg->DateControl1->Field(0)->setValue(9);
    dlg->DateControl1->Field(1)->setValue(10);
    dlg->DateControl1->Field(2)->setValue(0);
    dlg->DBPanelCities1->Edit2->clear();
    TypeInto(dlg->DBPanelCities1->Edit2, QStringLiteral("Paris"));
    const auto items = dlg->DBPanelCities1->ListBox1->findItems(QStringLiteral("Paris ("), Qt::MatchStartsWith);
    ASSERT_FALSE(items.isEmpty());
    dlg->DBPanelCities1->ListBox1->setCurrentItem(items.front());
    dlg->Ok->click();
    if (dlg->isVisible()) {
      ADD_FAILURE() << "the new chart was refused";
      dlg->Button1->click();
    }
  });
  Item("Nouveau1")->trigger();
  ASSERT_EQ(window->Windows().Count(), 2);
  const KeptChart entered = Kept(Current()->Event->Chart);
  EXPECT_EQ(entered.name, QString::fromUtf8("Noël"));
  EXPECT_EQ(entered.sex, 1);
  EXPECT_EQ(entered.kind, 107);
  EXPECT_EQ(entered.place.CityName, QStringLiteral("Paris"));
  // Local civil time as entered, to the second the dialog shows; Paris keeps UT+1 in
  // winter (IANA Europe/Paris, 1990).
  EXPECT_NEAR(entered.trueJulDay, JulDayOfDateTime(25, 12, 1990, 9, 10, 0), 0.5 / 86400);
  EXPECT_NEAR(entered.zoneOffset * 24.0, -1.0, 1e-9);

  // Saved under the proposed folder's file chosen in the save dialog, then closed.
  const QString file = dir.filePath(QStringLiteral("Noël 25-12-1990 09h10m00.astro"));
  WhenShown<QFileDialog>([file](QFileDialog* dlg) {
    EXPECT_EQ(dlg->objectName(), QStringLiteral("SaveThemes1"));
    TypePathAndAccept(dlg, file);
  });
  OpenChartMenu();
  ASSERT_TRUE(Item("Sauver1")->isEnabled());
  Item("Sauver1")->trigger();
  ASSERT_TRUE(QFileInfo::exists(file));
  EXPECT_FALSE(Current()->Event->Chart.Modified);
  ClickClose(1);
  ASSERT_EQ(window->Windows().Count(), 1);

  // From the recent charts of the chart menu.
  OpenChartMenu();
  QAction* recent = nullptr;
  for (QAction* a : window->RecentMenu()->actions())
    if (a->text().startsWith(QString::fromUtf8("Noël "))) recent = a;
  ASSERT_NE(recent, nullptr) << "the saved chart is not among the recent charts";
  recent->trigger();
  ASSERT_EQ(window->Windows().Count(), 2);
  EXPECT_EQ(QFileInfo(Current()->Event->Chart.FileName).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
  ExpectSameChart(entered, Kept(Current()->Event->Chart), "recent charts");
  ClickClose(1);

  // From "Ouvrir", the file picked in the open-chart dialog.
  OpenThroughTheDialog(QString::fromUtf8("Noël 25-12-1990 09h10m00.astro"));
  ASSERT_EQ(window->Windows().Count(), 2);
  ExpectSameChart(entered, Kept(Current()->Event->Chart), "open dialog");
  ClickClose(1);

  // A second start of the program naming the file hands it to this one and ends.
  SecondStartNaming(file, [&] { return window->Windows().Count() == 2; });
  ASSERT_EQ(window->Windows().Count(), 2);
  EXPECT_EQ(QFileInfo(Current()->Event->Chart.FileName).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
  ExpectSameChart(entered, Kept(Current()->Event->Chart), "second start");
}

// A chart file whose kind number the program does not know is refused, by a box naming the
// file and the number as written, from every way a chart file is opened: "Ouvrir", the recent
// charts, a second start naming it and the command line of a first start; no tab opens.
TEST_F(ChartFileRoundTrip, AChartFileOfAnUnknownKindIsRefusedFromEveryEntry) {
  auto& boxes = RecordingMessageBoxService()->requests;
  const QString file = dir.filePath(QStringLiteral("Odd 01-01-2000 12h00m00.astro"));
  auto write = [&](const char* kind) {
    ASSERT_TRUE(SaveStrToFile(file, QStringLiteral("[CHART]\nnom=Odd\nCalc=%1\nCity=Paris\npays=33\nindx=-1\n"
                                                   "Hloc=2451545\n[CHART2]\nlat=48.8566\nlong=2.3522\n")
                                        .arg(QLatin1String(kind))));
  };
  auto refusedWith = [&](const char* kind) {
    const QString words = FormatResText(QStringLiteral("cferr_kind"), QDir::toNativeSeparators(file), QLatin1String(kind));
    int n = 0;
    for (const auto& r : boxes) n += r.kind == TMessageKind::Error && r.message == words;
    return n;
  };
  write("999");
  boxes.clear();

  OpenThroughTheDialog(QStringLiteral("Odd 01-01-2000 12h00m00.astro"));
  EXPECT_EQ(window->Windows().Count(), 1);
  EXPECT_EQ(refusedWith("999"), 1);

  // The recent charts: the file opened while it was a birth chart, then its kind changed.
  write("107");
  ASSERT_TRUE(window->OpenChartFile(file));
  ASSERT_EQ(window->Windows().Count(), 2);
  ClickClose(1);
  OpenChartMenu();
  QAction* recent = nullptr;
  for (QAction* a : window->RecentMenu()->actions())
    if (a->text().startsWith(QStringLiteral("Odd "))) recent = a;
  ASSERT_NE(recent, nullptr);
  write("231");
  recent->trigger();
  EXPECT_EQ(window->Windows().Count(), 1);
  EXPECT_EQ(refusedWith("231"), 1);

  // A second start of the program naming the file.
  write("-1");
  SecondStartNaming(file, [&] { return refusedWith("-1") == 1; });
  EXPECT_EQ(window->Windows().Count(), 1);

  // The command line of a first start.
  write("abc");
  RemoveMainWindowServices();
  window.reset();
  window = std::make_unique<TMyrel_Astro_2>(QStringList{file});
  InstallMainWindowServices(*window);
  QSignalSpy started(window.get(), &TMyrel_Astro_2::startupFinished);
  ASSERT_TRUE(started.wait(30000));
  EXPECT_EQ(window->Windows().Count(), 1);
  EXPECT_EQ(refusedWith("abc"), 1);
}

}  // namespace
