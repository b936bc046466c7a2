// The menu items the menu-state rules govern, in the real window: each item greyed
// or offered as the user finds it when the submenu opens on a birth chart and on the
// charts derived from it, and the items doing what their captions say.
#include "chart/AstroEvent.h"
#include "chartfiles/gui/Infos.h"
#include "foundation/ConfigurationPresets.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/DateDialogs.h"
#include "mainwindow/ChartWin.h"
#include "texts/gui/DocumentHtml.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "anne_window.h"
#include "when_modal.h"

namespace {

// Acts on the next modal dialog once it is up.
void OnNextModalDialog(std::function<void(QDialog*)> act, int triesLeft = 1000) {
  QTimer::singleShot(10, [act, triesLeft] {
    if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) return act(dlg);
    if (triesLeft > 0) OnNextModalDialog(act, triesLeft - 1);
  });
}

// Accepts the next modal dialog (the moment a derived chart asks for) as it is offered.
void AcceptNextModalDialog() {
  OnNextModalDialog([](QDialog* dlg) { dlg->accept(); });
}

class MenuItems : public TAnneWindowTest {
protected:
  // The item as the user meets it: its submenu opened first, its rules applied.
  QAction* Opened(const char* submenu, const char* item) {
    QMenu* menu = window->findChild<QMenu*>(QLatin1String(submenu));
    EXPECT_NE(menu, nullptr) << submenu;
    if (!menu) return nullptr;
    emit menu->aboutToShow();
    QAction* a = window->findChild<QAction*>(QLatin1String(item));
    EXPECT_NE(a, nullptr) << item;
    return a;
  }
  bool OpenDerived(int kind) {
    AcceptNextModalDialog();
    return window->OpenEventChart(kind);
  }
};

}  // namespace

// Birth chart, solar return, progressions and transits × the items of "Interprétations",
// "Représentations > Infos" and "Calculs": each enabled where its chart kind suits it.
TEST_F(MenuItems, ItemsFollowTheChartKindInTheRealMenus) {
  struct Case {
    int kind;  // 107 birth chart, else the derived chart opened from it
    const char* submenu;
    const char* item;
    bool enabled;
  };
  const Case cases[] = {
      {107, "Interprter1", "Karma1", true},
      {107, "Interprter1", "Thmerotique1", true},
      {107, "Interprter1", "Plantesnatalesrtrogrades1", true},
      {107, "Interprter1", "InterpreterRS", false},
      {107, "Interprter1", "Interprterlarvolution1", false},
      {107, "Interprter1", "Interprterlesprogressionssecondaires1", false},
      {107, "Interprter1", "Interprterletransit1", false},
      {107, "Interprter1", "Interprterlestransitsimportants1", false},
      {107, "Interprter1", "Interpttationrelationnelle1", false},
      {107, "Infos1", "Comparaison1", true},
      {107, "Infos1", "Priodesplantaires2", true},
      {107, "Infos1", "Dominanteducomportement1", true},
      {107, "Infos1", "Azimuthethauteur1", true},
      {107, "Infos1", "Aspects1", true},
      {107, "Infos1", "Ephmrides1", true},
      {107, "Infos1", "Aspectsdemipoints1", true},
      {107, "Calculs2", "Natal2", false},
      {156, "Interprter1", "Karma1", false},
      {156, "Interprter1", "Thmerotique1", false},
      {156, "Interprter1", "Plantesnatalesrtrogrades1", false},
      {156, "Interprter1", "InterpreterRS", true},
      {156, "Interprter1", "Interprterlarvolution1", true},
      {156, "Infos1", "Comparaison1", false},
      {156, "Infos1", "Priodesplantaires2", true},
      {153, "Interprter1", "Interprterlesprogressionssecondaires1", true},
      {153, "Interprter1", "Interprterletransit1", false},
      {106, "Interprter1", "Interprterletransit1", true},
      {106, "Interprter1", "Interprterlestransitsimportants1", true},
      {106, "Interprter1", "Interprterlesprogressionssecondaires1", false},
  };
  int shown = 107;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.item);
    if (c.kind != shown) {
      // Each derived chart from the birth chart, in a tab of its own.
      window->Windows().SetCurrentIndex(0);
      ASSERT_TRUE(OpenDerived(c.kind));
      ASSERT_EQ(window->Windows().GetChartEvent(-1)->GetChartKind(), c.kind);
      shown = c.kind;
    }
    QAction* a = Opened(c.submenu, c.item);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->isEnabled(), c.enabled);
  }
}

// The items the settings, the chart files and the transits register stand where the
// frame's menus put them, in their order: the searches after the horary chart, the
// schools' configurations in their own submenu before the named configuration, the
// transit list before the month calendar and the timeline after the three months, the
// export and the configuration import among the last commands, the order tool's item
// then the closing of the event charts and the entry of several charts before the quit
// item, the chart designer after the choice of designs, the new city and the printer
// set-up around the user's switches; each once, whatever the edition's list of
// configurations holds.
TEST_F(MenuItems, RegisteredItemsStandInTheirMenusInOrder) {
  auto names = [](const QMenu* menu) {
    QStringList list;
    for (const QAction* a : menu->actions())
      list << (a->isSeparator() ? QStringLiteral("-")
               : a->menu()      ? a->menu()->objectName()
                                : a->objectName());
    return list;
  };
  // The names of `menu` from `first` on, `count` of them, one blank apart.
  auto run = [&](const char* menu, const char* first, int count) {
    const QMenu* m = window->findChild<QMenu*>(QLatin1String(menu));
    EXPECT_NE(m, nullptr) << menu;
    if (!m) return std::string();
    const QStringList all = names(m);
    const qsizetype at = all.indexOf(QLatin1String(first));
    EXPECT_GE(at, 0) << first << " in " << menu;
    return at < 0 ? std::string() : all.mid(at, count).join(u' ').toStdString();
  };
  EXPECT_EQ(run("Thmes1", "Thmehoraire1", 4), "Thmehoraire1 Anniversaires1 Statistiques1 -");
  EXPECT_EQ(run("Transits1", "Thmequotidienlunaire1", 6),
            "Thmequotidienlunaire1 - TransitsListedaspects1 Calcendrier1 ransitspour3mois1 Transitsanims1");
  EXPECT_EQ(run("Options1", "Paramtrages1", 2), "Paramtrages1 Ouvriruneconfiguration1");
  // The export of charts before the order tool's line; the import of an older
  // configuration first among the options' last commands.
  EXPECT_EQ(run("Thmes1", "Exporter_1", 3), "Exporter_1 - CrerJPEGS1");
  EXPECT_EQ(run("Options1", "Importerconfiguration1", 2),
            "Importerconfiguration1 Importerlestextesdelaversionprcdente1");
  EXPECT_EQ(run("Options1", "Choisirlacarteduciel1", 2), "Choisirlacarteduciel1 Crateurdemodlesdecartesduciel1");
  EXPECT_EQ(run("Options1", "Insrerunenouvelleville1", 4),
            "Insrerunenouvelleville1 Utilisateurnoviceenastrologie1 Misejourautomatiques1 Paramtresdimpression1");
  EXPECT_EQ(run("Thmes1", "CrerJPEGS1", 4),
            "CrerJPEGS1 Fermertouteslescartesevenementielles1 Saisiedeplusieursthmes1 Quitter1");
  QStringList presets;
  for (const TConfigurationPreset& p : ConfigurationPresets(Language(), true))
    presets << QLatin1String(p.item);
  ASSERT_FALSE(presets.isEmpty());
  const QMenu* submenu = window->findChild<QMenu*>(QStringLiteral("Paramtrages1"));
  ASSERT_NE(submenu, nullptr);
  EXPECT_EQ(names(submenu).join(u' ').toStdString(), presets.join(u' ').toStdString());
  for (const char* item : {"Anniversaires1", "Statistiques1", "TransitsListedaspects1", "Transitsanims1",
                           "Ouvriruneconfiguration1", "Paramtragepardfaut1", "Exporter_1",
                           "Importerconfiguration1", "CrerJPEGS1", "Nbar_1", "Crateurdemodlesdecartesduciel1",
                           "Insrerunenouvelleville1", "Paramtresdimpression1", "Saisiedeplusieursthmes1"})
    EXPECT_EQ(window->findChildren<QAction*>(QLatin1String(item)).size(), 1) << item;
}

// The items the texts, the ephemerides and the analysis register stand where the frame's
// menus put them, in their order, once each: the panel pages in the submenus of
// "Représentations" with the return's analysis after the planetary drawings, the two
// ephemeris documents first among the ephemerides, the previous version's texts and the
// tips after the configuration import, the about box after the astrology help and the
// questions after the encyclopedia. The return's analysis then shows its page on a solar
// return.
TEST_F(MenuItems, TextsEphemeridesAndAnalysisItemsStandInTheirMenus) {
  // The names of `menu` from `first` on, `count` of them, one blank apart.
  auto run = [&](const char* menu, const char* first, int count) {
    const QMenu* m = window->findChild<QMenu*>(QLatin1String(menu));
    EXPECT_NE(m, nullptr) << menu;
    if (!m) return std::string();
    QStringList all;
    for (const QAction* a : m->actions())
      all << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? a->menu()->objectName() : a->objectName());
    const qsizetype at = all.indexOf(QLatin1String(first));
    EXPECT_GE(at, 0) << first << " in " << menu;
    return at < 0 ? std::string() : all.mid(at, count).join(u' ').toStdString();
  };
  struct Case {
    const char* menu;
    const char* first;
    const char* names;  // from `first` on
  };
  const Case cases[] = {
      {"Infos1", "Dessinsplantaires1", "Dessinsplantaires1 Anlyserdelarvolution1"},
      {"Informationsdiverses1", "Ephemeridesdescorpsparticuliers1", "Ephemeridesdescorpsparticuliers1 Valorisations1"},
      {"Dominantes1", "Dominantes_Volguine2", "Dominantes_Volguine2 DominantesNicolas1 DominantesQVVaskor1"},
      {"Astrologieindienne1", "Analysedelapriode1", "Analysedelapriode1 Ashtakavarga_gochar VimsopakaBala1"},
      {"Ephemerides2", "Ephmridescompltes1",
       "Ephmridescompltes1 Gnrerdesphmrides1 Declinaisons2 Ephemridesgraphiques1 EclipsesdeSoleiletdeLune1"},
      {"Options1", "Importerconfiguration1",
       "Importerconfiguration1 Importerlestextesdelaversionprcdente1 fficherlesbotesdemessagesdinformations1"},
      {"MenuHelps", "Problmesastrologiquesettechniques1", "Problmesastrologiquesettechniques1 AideAstrologique1 Apropos1"},
      {"MenuHelps", "Encyclopedie1", "Encyclopedie1 QuestionsposesFAQ1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    EXPECT_EQ(run(c.menu, c.first, int(QString::fromLatin1(c.names).count(u' ')) + 1), c.names);
  }
  for (const char* item : {"Chemindevie1", "Anlyserdelarvolution1", "Ephmridescompltes1", "Gnrerdesphmrides1",
                           "Importerlestextesdelaversionprcdente1", "fficherlesbotesdemessagesdinformations1",
                           "Apropos1", "QuestionsposesFAQ1"})
    EXPECT_EQ(window->findChildren<QAction*>(QLatin1String(item)).size(), 1) << item;

  // The analysis of a solar return: its panel page asked, no refusal.
  ASSERT_TRUE(OpenDerived(156));
  QAction* analysis = Opened("Infos1", "Anlyserdelarvolution1");
  ASSERT_NE(analysis, nullptr);
  ASSERT_TRUE(analysis->isEnabled());
  Vars.Infos_En_Cours = 0;
  analysis->trigger();
  EXPECT_EQ(Vars.Infos_En_Cours, 17);
  for (const auto& box : RecordingMessageBoxService()->requests)
    EXPECT_NE(box.message, GetResText(QStringLiteral("Errnotcalc")));
}

// The rules for the kinds the window test does not open: two charts compared, a horary chart.
TEST(MenuStateTable, ItemsOfTwoChartsAndHoraryCharts) {
  struct Case {
    const char* submenu;
    int kind;
    const char* item;
    int state;
  };
  const Case cases[] = {
      {"Interprter1", 68, "Interpttationrelationnelle1", 1},
      {"Interprter1", 68, "Interprterlestransitsimportants1", 0},
      {"Infos1", 68, "Dominanteducomportement1", 0},
      {"Infos1", 68, "Azimuthethauteur1", 1},
      {"Infos1", 134, "Azimuthethauteur1", 0},
      {"Infos1", 109, "Comparaison1", 0},
      {"Calculs2", 109, "Natal2", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.submenu) + " " + c.item + " " + std::to_string(c.kind));
    TMenuContext context;
    context.anyWindow = context.chartWindow = context.chartShown = true;
    context.kind = c.kind;
    int state = -1;
    for (const auto& [name, on] : SubmenuItemStates(QLatin1String(c.submenu), context))
      if (name == QLatin1String(c.item)) state = on ? 1 : 0;
    EXPECT_EQ(state, c.state);
  }
}

// A panel item shows its page beside the wheel and takes the one check mark.
TEST_F(MenuItems, PanelItemsShowTheirPageAndCheckThemselves) {
  struct Case {
    const char* item;
    int kind;
  };
  const Case cases[] = {{"Aspectsdemipoints1", 37}, {"Priodesplantaires2", 0}, {"Azimuthethauteur1", 16},
                        {"Aspects1", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    QAction* a = Opened("Infos1", c.item);
    ASSERT_NE(a, nullptr);
    a->trigger();
    EXPECT_EQ(Vars.Infos_En_Cours, c.kind);
    for (const char* other : {"Aspectsdemipoints1", "Priodesplantaires2", "Azimuthethauteur1", "Aspects1"})
      EXPECT_EQ(window->findChild<QAction*>(QLatin1String(other))->isChecked(), QLatin1String(other) == c.item)
          << other;
  }
}

// "Thème karmique" opens its reading in a document tab of the birth chart.
TEST_F(MenuItems, ReadingItemOpensItsDocument) {
  TThemesList& list = window->Windows();
  const int before = list.Count();
  Opened("Interprter1", "Karma1")->trigger();
  ASSERT_EQ(list.Count(), before + 1);
  auto* doc = dynamic_cast<TDocumentHtml*>(list.GetCurrentRecord().Object);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
  EXPECT_TRUE(PageSays(window->CurrentBrowser()->Page(),
                       QStringLiteral("document.getElementById('content').innerText.length > 300")));
}

// A division shown offers "Annuler les divisions ou projections", which brings the wheel back.
TEST_F(MenuItems, CancelDivisionItemGoesBackToTheChart) {
  SendWindowMessage(window->WindowId(), WM_CHANGEDIVISION, 9, 0);
  ASSERT_EQ(window->Windows().CurrentChartEphem()->VariantType, 9);
  QAction* natal = Opened("Calculs2", "Natal2");
  ASSERT_TRUE(natal->isEnabled());
  natal->trigger();
  EXPECT_EQ(window->Windows().CurrentChartEphem()->VariantType, 0);
  EXPECT_FALSE(Opened("Calculs2", "Natal2")->isEnabled());
}

// Ctrl+C on a chart tab reaches "Copier dans le presse-papiers": the wheel's picture.
TEST_F(MenuItems, CopyShortcutPutsTheWheelOnTheClipboard) {
  QApplication::clipboard()->clear();
  EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_SHORTCUTKEY, 'C', 0), 1);
  const QImage copied = QApplication::clipboard()->image();
  EXPECT_FALSE(copied.isNull());
  EXPECT_GT(copied.width(), 100);
}

// Messages that ask for a reading: the page's keyword runs its menu item (a document
// tab opens), an item greyed for the chart or without a window does nothing.
TEST_F(MenuItems, ReadingMessagesRunTheirItems) {
  struct Case {
    quint32 id;
    const char* text;
    bool opens;
    bool asksDate = false;
  };
  const Case cases[] = {
      {WM_INTERPMENU, "menu_interp_karma", true},
      {WM_INTERPMENU, "menu_interp_importantstransits", false},  // no transits on a birth chart
      {WM_INTERPMENU, "menu_interp_sousperiode", true, true},     // the period in force today
      {WM_INTERPMENU, "menu_interp_", false},
      {WM_NATALINTERP, "", true},
  };
  TThemesList& list = window->Windows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    list.SetCurrentIndex(0);
    const int before = list.Count();
    if (c.asksDate) WhenModal<TDlgDate>([](TDlgDate* dlg) { dlg->OKBtn->click(); });
    const qint64 result = SendWindowMessage(window->WindowId(), c.id, 0, QString::fromLatin1(c.text));
    EXPECT_EQ(result, c.opens ? 1 : 0);
    // The natal reading runs once the message loop takes it back, as a click would.
    if (c.opens) { EXPECT_TRUE(QTest::qWaitFor([&] { return list.Count() == before + 1; }, 60000)); }
    EXPECT_EQ(list.Count(), before + (c.opens ? 1 : 0));
    if (c.opens) { EXPECT_NE(dynamic_cast<TDocumentHtml*>(list.GetCurrentRecord().Object), nullptr); }
  }
  EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
}

// The progressions computed from the birth chart, then their reading in a tab of its own.
TEST_F(MenuItems, ProgressionsMessageOpensTheChartThenItsReading) {
  TThemesList& list = window->Windows();
  AcceptNextModalDialog();
  EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_CALCPROGRESSIONS, 0, 0), 1);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetChartEvent(1)->GetChartKind(), 153);
  EXPECT_NE(dynamic_cast<TDocumentHtml*>(list.GetCurrentRecord().Object), nullptr);
  EXPECT_TRUE(PageSays(window->CurrentBrowser()->Page(),
                       QStringLiteral("document.getElementById('content').innerText.length > 300")));
}

// The solar return and the transits asked by message: each opens its chart from the birth
// chart, then that chart's reading in a tab of its own; over a document (no chart tab in
// front) the message opens nothing and answers 0.
TEST_F(MenuItems, ChartThenReadingMessagesOpenBothOrNothing) {
  struct Case {
    quint32 id;
    qint64 l;
    int kind;
  };
  const Case cases[] = {{WM_CALCSOLARRETURN, 0, 156}, {WM_CALCTRANSITS, 105, 106}};
  TThemesList& list = window->Windows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    list.SetCurrentIndex(0);
    const int before = list.Count();
    AcceptNextModalDialog();
    EXPECT_EQ(SendWindowMessage(window->WindowId(), c.id, 0, c.l), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.Count() == before + 2; }, 60000)) << list.Count();
    ASSERT_NE(list.GetChartEvent(before), nullptr);
    EXPECT_EQ(list.GetChartEvent(before)->GetChartKind(), c.kind);
    EXPECT_NE(dynamic_cast<TDocumentHtml*>(list.GetCurrentRecord().Object), nullptr);
  }
  // The reading in front is no chart: nothing is computed.
  const int before = list.Count();
  for (const Case& c : cases) EXPECT_EQ(SendWindowMessage(window->WindowId(), c.id, 0, c.l), 0);
  EXPECT_EQ(list.Count(), before);
  EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
}

// "Propriétés du thème" in the charts menu shows the properties of the chart shown.
TEST_F(MenuItems, PropertiesItemShowsTheChartsProperties) {
  QAction* properties = window->findChild<QAction*>(QStringLiteral("Propritsduthmeactif1"));
  ASSERT_NE(properties, nullptr);
  EXPECT_TRUE(properties->isEnabled());
  bool shown = false;
  OnNextModalDialog([&shown](QDialog* dlg) {
    shown = qobject_cast<TInfos*>(dlg) != nullptr;
    dlg->reject();
  });
  properties->trigger();
  EXPECT_TRUE(shown);
}
