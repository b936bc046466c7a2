// The main window's side of the update check: the timer that runs it once after
// start-up, and the help menu's command.
#include "mainwindow/MainWindow.h"

#include "foundation/Variables.h"
#include "mainwindow/UpdateCheck.h"

#include <QTimer>

void TMyrel_Astro_2::InstallUpdateCheck() {
  m_updateCheck = new TUpdateCheck(this);
  // What the check learnt is kept with what the pages announced.
  connect(m_updateCheck, &TUpdateCheck::finished, this, [this] {
    if (!m_updateCheck->PublishedProgram.isEmpty()) m_pageState.LatestVersion = m_updateCheck->PublishedProgram;
    if (!m_updateCheck->PublishedDatabase.isEmpty()) m_pageState.DatabaseVersion = m_updateCheck->PublishedDatabase;
  });
  m_lastVersion = new QTimer(this);
  m_lastVersion->setObjectName(QStringLiteral("last_version"));
  m_lastVersion->setSingleShot(true);
  m_lastVersion->setInterval(10000);
  connect(m_lastVersion, &QTimer::timeout, this, &TMyrel_Astro_2::last_versionTimer);
  // Once per run: a start-up routine run again from a page does not check again.
  connect(this, &TMyrel_Astro_2::startupFinished, this, [this] {
    if (m_lastVersionArmed) return;
    m_lastVersionArmed = true;
    m_lastVersion->start();
  });
}

void TMyrel_Astro_2::last_versionTimer() {
  m_lastVersion->stop();
  if (!Vars.UpdateAuto) return;
  m_updateCheck->PublishedProgram = m_pageState.LatestVersion;
  m_updateCheck->PublishedDatabase = m_pageState.DatabaseVersion;
  m_updateCheck->Run(ReadUpdateSettings(), false);
}

void TMyrel_Astro_2::Vrifierlesmisesjour1Click() { m_updateCheck->Run(ReadUpdateSettings(), true); }
