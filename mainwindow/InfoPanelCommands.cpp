// The commands that put a page of their own into the information panel.
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/ThemesList.h"
#include "texts/ConstructInfos.h"

#include <QAction>

void TMyrel_Astro_2::BuildInfoPanelActions() {
  // Reached by the chart page's ephemeris button until a menu lists it.
  auto* ephemeris = new QAction(this);
  ephemeris->setObjectName(QStringLiteral("Ephmridesactuelles1"));
  ephemeris->setText(QStringLiteral("Ephmridesactuelles1"));
  addAction(ephemeris);
  connect(ephemeris, &QAction::triggered, this, [this] { Ephmridesactuelles1Click(); });
  m_chartActions.push_back(ephemeris);
}

void TMyrel_Astro_2::Ephmridesactuelles1Click() {
  if (!m_list->IsFormChart(-1)) return;
  // The page keeps the moment it was written: the command writes it again, the panel then shows it.
  BuildCurrentEphemerisPage(m_list->ChartWinAt(-1)->Event->Chart);
  ShowInfoPanel(64);
}
