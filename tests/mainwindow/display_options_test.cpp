// The display options of every chart tab (wheel mode, design, lunar and derived
// houses, step unit) and the menus as the chart asks, on the real window offscreen.
#include "../shared/modal_answer.h"
#include "chart/AstroEvent.h"
#include "chart/DerivedHouses.h"
#include "chartfiles/ChartFile.h"
#include "foundation/Folders.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "drawing/gui/ChartDisplayDialogs.h"
#include "mainwindow/ChartWin.h"
#include "drawing/gui/DesignDialogs.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "private_base.h"
#include "page_wait.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "anne_window.h"

namespace {

// Runs `act` on the next modal dialog once it is up.
void OnNextDialog(std::function<void(QDialog*)> act, int triesLeft = 1000) {
  AnswerModal<QDialog>(std::move(act), triesLeft, TNoDialog::Passes);
}

// The multiple-chart dialog given a mode and, unless negative, a design; then OK.
void ChooseInMultipleChartDialog(int mode, int design) {
  OnNextDialog([mode, design](QDialog* d) {
    auto* dialog = qobject_cast<TDlgChrtMultiples*>(d);
    if (!dialog) return d->reject();
    dialog->ListBox1->setCurrentRow(mode);
    if (design >= 0) {
      QListWidget* grid = dialog->Picker->Grid;
      int row = -1;
      for (int i = 0; i < grid->count(); ++i)
        if (grid->item(i)->data(Qt::UserRole).toInt() == design) row = i;
      if (row < 0) {
        // After a deletion the list offers every design, these too.
        auto* item = new QListWidgetItem(QString::number(design), grid);
        item->setData(Qt::UserRole, design);
        row = grid->count() - 1;
      }
      grid->setCurrentRow(row);
    }
    dialog->accept();
  });
}

class DisplayOptions : public TAnneWindowTest {
protected:
  TBrowserPage* PageOf(int index) {
    const int tab = window->FindDocTab(index);
    return tab < 0 ? nullptr : window->Tab(tab).Browser->Page();
  }
  size_t WarningsSaying(const QString& text) {
    size_t n = 0;
    for (const auto& r : RecordingMessageBoxService()->requests) n += r.message == text;
    return n;
  }
};

}  // namespace

// Each wheel mode of the multiple-chart dialog redraws every chart tab; the
// progression tab shows the panels of that mode (one chart side by side with its
// natal chart, one wheel of rings, three or four separate charts).
TEST_F(DisplayOptions, EveryWheelModeRedrawsEveryChartTab) {
  OnNextDialog([](QDialog* d) { d->accept(); });
  ASSERT_TRUE(window->OpenEventChart(153));
  ASSERT_EQ(window->Windows().Count(), 2);
  ASSERT_EQ(window->Windows().ChartWinAt(1)->Event->Chart.Kind, 153);
  struct Case {
    int mode;
    const char* model;  // the page's layout code
    int panels;
  };
  const Case cases[] = {{0, "1", 2}, {1, "0", 1}, {2, "0", 1}, {3, "0", 1}, {4, "0", 1}, {5, "2", 3}, {6, "3", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    QSignalSpy shown(window.get(), &TMyrel_Astro_2::chartPageShown);
    ChooseInMultipleChartDialog(c.mode, 0);
    window->Cartesmultiples1Click();
    EXPECT_EQ(Vars.Charts_kind, c.mode);
    QSet<int> redrawn;
    for (const auto& args : shown) redrawn.insert(args.at(0).toInt());
    EXPECT_TRUE(redrawn.contains(0) && redrawn.contains(1));
    EXPECT_TRUE(PageSays(PageOf(1), QStringLiteral("String(modelChart)=='%1' && panelControl.length==%2")
                                        .arg(QLatin1String(c.model))
                                        .arg(c.panels)));
    if (c.mode == 0) {
      // Mode 0 hides the information panel of the chart pages. Checked here: the pages of
      // the later modes report their own panel state once loaded, whenever that is.
      EXPECT_FALSE(Vars.ShowPanelInfos);
      EXPECT_FALSE(window->findChild<QAction*>(QStringLiteral("Fentredinformations1"))->isChecked());
    }
  }
}

// The dial beside a second chart, or the short-term transits as a wheel, are refused
// with their warning: the former design stays; the dial alone is taken.
TEST_F(DisplayOptions, RefusedDesignsKeepTheFormerOne) {
  Vars.ChartType = 0;
  struct Case {
    int mode, design;
    const char* warningKey;  // nullptr: accepted
    int typeAfter;
  };
  const Case cases[] = {{0, 4, "_2014-a", 0}, {1, 10, "_2015", 0}, {1, 4, nullptr, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.design);
    const QString warning = c.warningKey ? GetResText(QLatin1String(c.warningKey)) : QString();
    if (c.warningKey) { ASSERT_FALSE(warning.isEmpty()); }
    const size_t before = c.warningKey ? WarningsSaying(warning) : 0;
    ChooseInMultipleChartDialog(c.mode, c.design);
    window->Cartesmultiples1Click();
    EXPECT_EQ(int(Vars.ChartType), c.typeAfter);
    EXPECT_EQ(window->Windows().ChartWinAt(0)->GetChartType(), c.typeAfter);
    if (c.warningKey) { EXPECT_EQ(WarningsSaying(warning), before + 1); }
  }
  EXPECT_EQ(Vars.Infos_En_Cours, 23);
  // Cancel changes nothing.
  Vars.Charts_kind = 3;
  OnNextDialog([](QDialog* d) { d->reject(); });
  window->Cartesmultiples1Click();
  EXPECT_EQ(Vars.Charts_kind, 3);
  EXPECT_EQ(int(Vars.ChartType), 4);
}

// Lunar houses check their item alone; the dial and the square Indian designs grey
// it out; undoing derived houses gives the chart its own cusps back.
TEST_F(DisplayOptions, LunarAndDerivedHouses) {
  window->DemeuresLunaires1Click();
  EXPECT_EQ(Vars.UsedDomification, 14);
  EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("DemeuresLunaires1"))->isChecked());
  EXPECT_FALSE(window->findChild<QAction*>(QStringLiteral("Placidus1"))->isChecked());
  QAction* lunar = window->findChild<QAction*>(QStringLiteral("DemeuresLunaires1"));
  for (int type : {0, 1, 3, 5, 2, 4, 6, 7, 8}) {
    Vars.ChartType = uint8_t(type);
    window->Domification1Click();
    EXPECT_EQ(lunar->isEnabled(), type != 2 && type != 4 && type != 6 && type != 7 && type != 8) << type;
  }
  Vars.ChartType = 0;

  window->SetHouseSystem(6, false);
  TAstroEvent& natal = *window->Windows().ChartWinAt(0)->Event;
  const auto own = natal.Chart.Cusps;
  // The seventh house counted from the Moon becomes the first.
  DerivedHouses(natal, 1, 7, 0);
  ASSERT_NE(natal.Chart.Cusps, own);
  window->Revenirladomificationdebase1Click();
  EXPECT_EQ(natal.Chart.Cusps, own);
  for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(natal.Chart.Points[size_t(32 + i)].Longitude, own[size_t(i)]);
  EXPECT_FALSE(window->findChild<QAction*>(QStringLiteral("Revenirladomificationdebase1"))->isEnabled());
}

// The step unit: one pair of items checked; progressions and directions move by the
// day or the year only, their daily dates following the unit.
TEST_F(DisplayOptions, StepUnitAndItsMenu) {
  struct Case {
    int kind, unit;
    const char* checked;
    bool dailyAfter;  // IsDailyDate after, starting from the opposite
  };
  const Case cases[] = {{153, 0, "Pasenjours1", true},   {153, 2, "Pasannuel1", false},
                        {107, 1, "Pasmensuel1", false},  {107, 0, "Pasenjours1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.unit);
    Vars.IsDailyDate = !c.dailyAfter;
    EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_SETTRANSITSTEP, c.kind, c.unit), 1);
    EXPECT_EQ(Vars.PasTransits, c.unit);
    for (const char* item : {"Pasenjours1", "Pasmensuel1", "Pasannuel1"})
      EXPECT_EQ(window->findChild<QAction*>(QLatin1String(item))->isChecked(), QLatin1String(item) == QLatin1String(c.checked));
    if (c.kind == 153) { EXPECT_EQ(Vars.IsDailyDate, c.dailyAfter); }
  }

  QAction* monthly = window->findChild<QAction*>(QStringLiteral("Pasmensuel1"));
  TAstroEvent progression;
  progression.Chart.Kind = 153;
  progression.Chart.PrevKind = 107;
  Vars.PasTransits = 1;
  Vars.IsDailyDate = false;
  window->UpdateStepMenu(&progression);
  EXPECT_FALSE(monthly->isEnabled());
  EXPECT_EQ(Vars.PasTransits, 2);  // a month is no step of a progression: the year
  TAstroEvent natal;
  natal.Chart.Kind = 107;
  window->UpdateStepMenu(&natal);
  EXPECT_TRUE(monthly->isEnabled());
}

namespace {

// The state an item ends with (a later entry wins); -1 when the submenu leaves it.
int FinalState(const TItemStates& states, const char* item) {
  int on = -1;
  for (const auto& [name, value] : states)
    if (name == QLatin1String(item)) on = value ? 1 : 0;
  return on;
}

}  // namespace

// Window kind and chart kind × submenu → the state its items end with.
TEST(MenuStateTable, SubmenuItemsFollowTheChart) {
  struct Case {
    const char* submenu;
    bool chartWindow;
    int kind;
    bool solarReturn;
    int dominantes;
    const char* item;
    int state;  // 1 enabled, 0 disabled, -1 left as it is
  };
  const Case cases[] = {
      // A solar return passes the first step yet ends without periods or comparison.
      {"Infos1", true, 75, true, 0, "Priodesplantaires2", 0},
      {"Infos1", true, 75, true, 0, "Comparaison1", 0},
      {"Infos1", true, 75, true, 0, "Anlyserdelarvolution1", 1},
      {"Infos1", true, 107, false, 0, "Comparaison1", 1},
      {"Infos1", true, 107, false, 0, "Aspectsrpts1", 0},
      {"Infos1", true, 153, false, 0, "Aspectsrpts1", 1},
      {"Infos1", true, 107, false, 3, "VKChoudry1", 1},
      {"Infos1", true, 107, false, 3, "DominantesQVVaskor1", 0},
      {"Infos1", true, 107, false, 0, "VKChoudry1", 0},
      {"Infos1", true, 107, false, 0, "DominantesQVVaskor1", 1},
      {"Infos1", false, 107, false, 0, "Comparaison1", -1},
      // The horary chart greys out the whole calculation family.
      {"Calculs2", true, 109, false, 0, "Rvolutions1", 0},
      {"Calculs2", true, 109, false, 0, "Transits1", 0},
      {"Calculs2", true, 107, false, 0, "Rvolutions1", 1},
      {"Calculs2", true, 107, false, 0, "Thmenatal1", 0},
      {"Calculs2", true, 153, false, 0, "Thmenatal1", 1},
      {"Calculs2", true, 107, false, 0, "TrutinedHerms1", 1},
      {"Calculs2", true, 153, false, 0, "TrutinedHerms1", 0},
      {"Interprter1", true, 107, false, 0, "Karma1", 1},
      {"Interprter1", true, 102, false, 0, "Signesmaaisonsetaspects1", 1},
      {"Interprter1", true, 153, false, 0, "Interprterlesprogressionssecondaires1", 1},
      {"Interprter1", true, 75, true, 0, "InterpreterRS", 1},
      {"Interprter1", true, 107, false, 0, "InterpreterRS", 0},
      {"Informationsdiverses1", true, 151, false, 0, "Gographieastrale1", 0},
      {"Informationsdiverses1", true, 107, false, 0, "Gographieastrale1", 1},
      {"Informationsdiverses1", false, 107, false, 0, "Datationdepriode1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.submenu) + " " + c.item + " " + std::to_string(c.kind));
    TMenuContext context;
    context.anyWindow = true;
    context.chartWindow = c.chartWindow;
    context.chartShown = c.chartWindow;
    context.kind = c.kind;
    context.solarReturn = c.solarReturn;
    context.derivedNotHorary = c.kind == 153 || c.kind == 151;
    context.dominantesUsed = c.dominantes;
    EXPECT_EQ(FinalState(SubmenuItemStates(QLatin1String(c.submenu), context), c.item), c.state);
  }
}

// A key pressed in the window reaches the shortcut table through the application's
// filter: Alt+3 switches the open charts to Koch houses.
TEST_F(DisplayOptions, KeysReachTheShortcutTable) {
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  window->activateWindow();
  Vars.UsedDomification = 6;
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
  QTest::keyClick(target, Qt::Key_3, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([] { return Vars.UsedDomification == 3; }, 60000));
  EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("Koch1"))->isChecked());
}
