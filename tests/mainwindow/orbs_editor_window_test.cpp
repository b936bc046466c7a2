// The orbs editor reached as a user reaches it (the options dialog's orbs button), on an
// open chart whose Sun-Jupiter trine is 7°30' from exact: raising that pair's trine orb to
// 8° and saving puts the trine in the chart at once, 7° takes it out; the chart probe,
// reading the same orb file, agrees.
#include "anne_window.h"
#include "when_modal.h"

#include "chart/AspectPairs.h"
#include "chart/OrbSets.h"
#include "foundation/Folders.h"
#include "foundation/Variables.h"
#include "settings/gui/OptionsDlg.h"
#include "settings/gui/OrbsEditor.h"
#include "settings/gui/SettingsBackup.h"
#include "foundation/AppSettings.h"
#include "mainwindow/MenuItems.h"
#include "platform/gui/BrowserPage.h"

#include <QLineEdit>

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

namespace {

// 20 March 1971 04:48 UT: Sun 358.9304°, Jupiter 246.4399° (swetest 2.10, Moshier off,
// Swiss Ephemeris files): 112.4905° apart, a trine 7.5095° (7°30.6') from exact; the
// orbs below are whole degrees, so 0.01° of tolerance changes nothing.
constexpr double kTrineJd = 2441030.7;

bool HasSunJupiterTrine(const TAstroEvent& chart) {
  const TAsp* a = AspectBetween(chart, 0, 5);
  if (!a) a = AspectBetween(chart, 5, 0);
  return a && (a->AspectType == 5 || a->AspectType == 6);
}

// The probe's aspects for the same moment, over the test's base folder (its Vaskor set).
bool ProbeHasSunJupiterTrine(const QString& base) {
  QProcess probe;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("MYREL_BASE_DIR"), base);
  probe.setProcessEnvironment(env);
  probe.start(QStringLiteral(MYREL_CHARTDUMP), {"--date", "1971-03-20", "--time", "04:48:00", "--lat", "48.8566",
                                               "--lon", "2.3522", "--house", "P"});
  EXPECT_TRUE(probe.waitForFinished(60000));
  const QJsonObject out = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
  EXPECT_TRUE(out.contains(QStringLiteral("aspects")));
  for (const QJsonValue& v : out.value(QStringLiteral("aspects")).toArray()) {
    const QJsonObject a = v.toObject();
    const int p = a.value("a").toInt(), q = a.value("b").toInt(), t = a.value("type").toInt();
    if (((p == 0 && q == 5) || (p == 5 && q == 0)) && (t == 5 || t == 6)) return true;
  }
  return false;
}

// The pair's trine set to `degrees` in both members of the pair and saved.
void SaveTrineOrb(TDlgModifOrbesMyrel* editor, int degrees) {
  editor->SelectPair(0, 5);
  editor->Solidary->setChecked(true);
  for (int column : {1, 5}) {
    editor->Grid->item(5, column)->setText(QString::number(degrees));
    editor->Grid->item(5, column + 2)->setText(QStringLiteral("0"));
  }
  editor->SaveOrbSetClicked();
}

class OrbsEditorWindow : public TStartedWindowTest {};

TEST_F(OrbsEditorWindow, TheOpenChartFollowsTheOrbsSaved) {
  Vars.VolumeAspects = 100;
  Vars.separatif = 50;
  Vars.dissocie = 0;
  Vars.AspectsUsed[5] = Vars.AspectsUsed[6] = true;
  ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Trigone"), kTrineJd)));
  T_chartWin_* w = window->Windows().ChartWinAt(-1);
  ASSERT_NE(w, nullptr);
  const TAstroEvent& chart = *w->Event;

  bool edited = false;
  QString setFile;
  WhenModal<TOptionsDlg>([&](TOptionsDlg* options) {
    // The configuration whose natal set the probe reads too.
    auto* configs = options->findChild<QListWidget*>(QStringLiteral("ListBox3"));
    ASSERT_NE(configs, nullptr);
    const QList<QListWidgetItem*> vaskor = configs->findItems(QStringLiteral("Vaskor"), Qt::MatchFixedString);
    ASSERT_FALSE(vaskor.isEmpty());
    configs->setCurrentItem(vaskor.first());
    emit configs->itemClicked(vaskor.first());
    WhenModal<TDlgModifOrbesMyrel>([&](TDlgModifOrbesMyrel* editor) {
      setFile = editor->OrbFileName;
      ASSERT_TRUE(setFile.contains(QStringLiteral("Vaskor"), Qt::CaseInsensitive)) << setFile.toStdString();
      SaveTrineOrb(editor, 8);
      EXPECT_TRUE(HasSunJupiterTrine(chart));
      EXPECT_TRUE(ProbeHasSunJupiterTrine(base.Path()));
      SaveTrineOrb(editor, 7);
      EXPECT_FALSE(HasSunJupiterTrine(chart));
      EXPECT_FALSE(ProbeHasSunJupiterTrine(base.Path()));
      edited = true;
      editor->reject();
    });
    options->findChild<QPushButton*>(QStringLiteral("ButtonChOrbs"))->click();
    options->reject();
  });
  window->OpenOptionsPage(15);
  EXPECT_TRUE(edited);
  // The set stays as saved, in a file of its layout's size.
  EXPECT_EQ(QFileInfo(setFile).size(), 236192);
}

// The options menu's charts folder and settings backup act: the folder chosen reaches
// app.ini; the backup dialog shows its page with its three commands.
TEST_F(OrbsEditorWindow, TheOptionsMenuOpensTheFolderAndBackupDialogs) {
  const QString kept = AppSettings().PathDocuments;
  QAction* folder = window->findChild<QAction*>(QStringLiteral("Rpertoiredesauvegarde1"));
  ASSERT_NE(folder, nullptr);
  const QString chosen = dir.filePath(QStringLiteral("Mes themes"));
  WhenModal<TDlgFolderChoice>([&](TDlgFolderChoice* d) {
    d->Edit1->setText(chosen);
    d->Confirm();
  });
  folder->trigger();
  EXPECT_EQ(AppSettings().PathDocuments, chosen);
  QFile ini(AppIniPath());
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(ini.readAll()).contains(chosen));

  QAction* params = window->findChild<QAction*>(QStringLiteral("Sauvegarderlesparamtres1"));
  ASSERT_NE(params, nullptr);
  QStringList links;
  WhenModal<TSaveParams>([&](TSaveParams* d) {
    if (d->WaitLoaded(60000))
      for (const char* id : {"#save", "#open", "#close"}) links << PageText(d->EmbeddedWB1->Page(), QLatin1String(id));
    d->reject();
  });
  params->trigger();
  ASSERT_EQ(links.size(), 3);
  for (const QString& l : links) EXPECT_FALSE(l.trimmed().isEmpty());
  AppSettings().PathDocuments = kept;
}

}  // namespace
