// The commands that put a page of their own into the information panel.
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/ThemesList.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/gui/DlgSearchInfos.h"

#include <QAction>
#include <QCoreApplication>

void TMyrel_Astro_2::BuildInfoPanelActions() {
  // Reached by the chart page's ephemeris button until a menu lists it.
  auto* ephemeris = new QAction(this);
  ephemeris->setObjectName(QStringLiteral("Ephmridesactuelles1"));
  ephemeris->setText(QStringLiteral("Ephmridesactuelles1"));
  addAction(ephemeris);
  connect(ephemeris, &QAction::triggered, this, [this] { Ephmridesactuelles1Click(); });
  m_chartActions.push_back(ephemeris);
  // Reached by the search button of its own page (kind 11) and the chart page's menu.
  auto* search = new QAction(this);
  search->setObjectName(QStringLiteral("Informationssignesmaisonsplantes1"));
  search->setText(QStringLiteral("Informationssignesmaisonsplantes1"));
  addAction(search);
  connect(search, &QAction::triggered, this, [this] { Informationssignesmaisonsplantes1Click(); });
  m_chartActions.push_back(search);
}

void TMyrel_Astro_2::Ephmridesactuelles1Click() {
  if (!m_list->IsFormChart(-1)) return;
  // The page keeps the moment it was written: the command writes it again, the panel then shows it.
  BuildCurrentEphemerisPage(m_list->ChartWinAt(-1)->Event->Chart);
  ShowInfoPanel(64);
}

void TMyrel_Astro_2::Informationssignesmaisonsplantes1Click() {
  if (!m_list->IsFormChart(-1)) {
    QCoreApplication::processEvents();
    return;
  }
  TDlgSearchInfos dialog(this);
  dialog.SetHelp([this](int topic) { ShowHelp(topic); });
  dialog.SelectTab(Vars.SearchOp.op + 1);
  if (dialog.exec() == QDialog::Accepted) {
    // Only the tab shown at OK gives a choice; "none" leaves the last choice in place.
    if (dialog.Sign() != -1) Vars.SearchOp = {0, dialog.Sign()};
    if (dialog.House() != -1) Vars.SearchOp = {1, dialog.House()};
    if (dialog.Planet() != TDlgSearchInfos::kNoPlanet) Vars.SearchOp = {2, dialog.Planet()};
  }
  ShowInfoPanel(11);
}
