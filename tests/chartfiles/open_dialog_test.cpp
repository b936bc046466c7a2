// The open-chart dialog as a user meets it, offscreen: the list of a folder's chart files,
// sorting by the chart's date, the searches, OK with one or several files, the chart
// properties, and the scan splash.
#include "chartfiles/ChartFile.h"
#include "chartfiles/DiskScan.h"
#include "chartfiles/gui/DlgOpenFilethm.h"
#include "chartfiles/gui/Infos.h"
#include "chartfiles/gui/SplashDirName.h"

#include "foundation/AppSettings.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include "../shared/test_atlas.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {

void WriteChart(const QString& path, const QString& name, double trueJulDay, const QString& city, int country) {
  TEphem e;
  e.Names[D_nom] = name;
  tcity p;
  p.CityName = city;
  p.CountryNumber = int16_t(country);
  p.Latitude = 48.85;
  p.Longitude = 2.35;
  p.Indx = -1;
  e.Date.SetCity(p);
  e.Date.SetTrueJulDay(trueJulDay);
  ASSERT_TRUE(SaveChartFile(path, e, false));
}

// Acts on the dialog of class D once it runs modally (it may load its page first).
template <class D>
void WhenModal(std::function<void(D*)> act) {
  auto* poll = new QTimer;
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      act(d);
    }
  });
  poll->start();
}

class OpenDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    BuildTreeAtlas();
    previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    keptVars = std::make_unique<TVariables>(Vars);
    keptFolder = AppSettings().PathDocuments;
    ASSERT_TRUE(dir.isValid());
    root = dir.path();
    QDir().mkpath(root + "/sous/plus bas");
    WriteChart(root + "/Bernard.astro", "Bernard", 2451545.0, "Paris", 33);
    WriteChart(root + "/Anne.astro", "Anne", 2440000.5, "Lyon", 33);
    WriteChart(root + "/Claire.astro", "Claire", 2460000.5, "PARIS", 33);
    QFile undated(root + "/Sans date.astro");
    ASSERT_TRUE(undated.open(QIODevice::WriteOnly));
    undated.write("[CHART]\nnom=Sans date\n");
    undated.close();
    WriteChart(root + "/sous/dupont.astro", "Dupont", 2450000.5, "Nice", 33);
    WriteChart(root + "/sous/plus bas/dupuis.astro", "Dupuis", 2450001.5, "Paris", 33);
    WriteChart(root + "/sous/dumas.astro", "Dumas", 2450002.5, "Marseille", 33);
    AppSettings().PathDocuments = root;
  }
  void TearDown() override {
    AppSettings().PathDocuments = keptFolder;
    InstallMessageBoxService(std::move(previous));
    Vars = *keptVars;
  }

  // The dialog on the temporary folder, its list loaded.
  std::unique_ptr<TDlgOpenFilethm> Shown() {
    auto dlg = std::make_unique<TDlgOpenFilethm>();
    dlg->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->ListedNames().size() == 5; }, 60000)) << dlg->ListedNames().join(",").toStdString();
    return dlg;
  }

  std::unique_ptr<TMessageBoxService> previous;
  std::unique_ptr<TVariables> keptVars;
  QString keptFolder;
  QTemporaryDir dir;
  QString root;
};

TEST_F(OpenDialogTest, ListsChartFilesSortedByNameOrDate) {
  auto dlg = Shown();
  EXPECT_EQ(dlg->CurrentFolder(), QDir(root).absolutePath());
  EXPECT_EQ(dlg->ListedNames(),
            (QStringList{"sous", "Anne.astro", "Bernard.astro", "Claire.astro", "Sans date.astro"}));
  dlg->SortByDate->trigger();
  // A file without a date sorts first; folders stay on top.
  EXPECT_EQ(dlg->ListedNames(),
            (QStringList{"sous", "Sans date.astro", "Anne.astro", "Bernard.astro", "Claire.astro"}));
  dlg->SortByName->trigger();
  EXPECT_EQ(dlg->ListedNames().at(1), "Anne.astro");
  // The summary of the chart under the cursor.
  ASSERT_TRUE(dlg->SelectFile("Bernard.astro"));
  EXPECT_EQ(dlg->StatusBar->currentMessage(), QStringLiteral("Bernard - 01/01/2000 12:00:00 (Paris, France)"));
}

// The size, type and date columns speak the edition's language and number forms, not the
// system's: a folder is a "Dossier" in French (Qt's own catalogue names it in English), a
// size has the edition's decimal separator.
TEST_F(OpenDialogTest, ColumnsSpeakTheEditionsLanguage) {
  struct Case {
    int language;
    const char* folder;
    const char* chart;
    QLocale locale;
  };
  const Case cases[] = {{LangFrench, "Dossier", "Thème", QLocale(QLocale::French, QLocale::France)},
                        {LangEnglish, "Folder", "Chart", QLocale(QLocale::English, QLocale::UnitedKingdom)}};
  // A chart of 1536 bytes: "1,5 Kio" in French, "1.5 KiB" in English.
  QFile big(root + "/Bernard.astro");
  ASSERT_TRUE(big.open(QIODevice::Append));
  big.write(QByteArray(1536 - int(big.size()), '\n'));
  big.close();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    SetLanguage(c.language);
    auto dlg = Shown();
    QAbstractItemModel* model = dlg->ShellList->model();
    const QModelIndex at = dlg->ShellList->rootIndex();
    const QStringList names = dlg->ListedNames();
    const int folder = int(names.indexOf(QStringLiteral("sous"))), chart = int(names.indexOf(QStringLiteral("Bernard.astro")));
    ASSERT_GE(folder, 0);
    ASSERT_GE(chart, 0);
    EXPECT_EQ(model->index(folder, 2, at).data().toString(), QString::fromUtf8(c.folder));
    EXPECT_EQ(model->index(chart, 2, at).data().toString(), QString::fromUtf8(c.chart));
    EXPECT_EQ(model->index(chart, 1, at).data().toString(), c.locale.formattedDataSize(1536));
    EXPECT_TRUE(model->index(chart, 1, at).data().toString().startsWith(c.language == LangFrench ? "1,5" : "1.5"));
    const QDateTime modified = QFileInfo(root + "/Bernard.astro").lastModified();
    EXPECT_EQ(model->index(chart, 3, at).data().toString(), c.locale.toString(modified, QLocale::ShortFormat));
  }
  SetLanguage(LangFrench);
}

TEST_F(OpenDialogTest, SearchesByMaskAndInsideFiles) {
  auto dlg = Shown();
  auto found = [&] {
    QStringList names;
    for (int i = 0; i < dlg->search->topLevelItemCount(); ++i) names << dlg->search->topLevelItem(i)->text(0);
    return names;
  };
  QTest::mouseClick(dlg->Edit1, Qt::LeftButton);
  EXPECT_TRUE(dlg->Edit1->text().isEmpty());  // the grey prompt goes at the first click
  QTest::keyClicks(dlg->Edit1, "dup*");
  // Enter in the search edit searches and keeps the dialog open.
  QTest::keyClick(dlg->Edit1, Qt::Key_Return);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(found(), (QStringList{"dupont.astro", "dupuis.astro"}));

  dlg->Edit1->setText("paris");
  QTest::mouseClick(dlg->CheckBox1, Qt::LeftButton);
  ASSERT_TRUE(dlg->CheckBox1->isChecked());
  QTest::mouseClick(dlg->Button1, Qt::LeftButton);
  EXPECT_EQ(found(), (QStringList{"Bernard.astro", "Claire.astro", "dupuis.astro"}));
  EXPECT_FALSE(dlg->Label1->text().isEmpty());

  // A found file shown in its folder, selected.
  dlg->search->setCurrentItem(dlg->search->topLevelItem(2));
  QTest::mouseClick(dlg->search->viewport(), Qt::LeftButton, {},
                    dlg->search->visualItemRect(dlg->search->topLevelItem(2)).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->SelectedFiles().size() == 1; }, 60000));
  EXPECT_EQ(dlg->SelectedFiles(), QStringList{QDir(root).absoluteFilePath("sous/plus bas/dupuis.astro")});
}

// A save cut short leaves its temporary beside the chart; neither it nor a user's copy
// ("x.astro.bak") nor another program's temporary is found as a chart, whatever they hold;
// the next save of that chart removes its own temporary and nothing else.
TEST_F(OpenDialogTest, SearchesTakeChartFilesOnlyAndTheNextSaveRemovesItsTemporary) {
  const QString partial = "[CHART]\nnom=Dupont de Paris\nCity=Paris\n";
  // The temporary of a save whose program has ended, then look-alikes (among them the name
  // temporaries had before they were named by their writer).
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  const QString temporary = QStringLiteral("sous/dupont.astro.~saving.%1.0123abcd").arg(ended);
  const QStringList strays{temporary, "sous/dupont.astro.~saving", "sous/dupont.astro.Xy12Zt",
                           "sous/dupuis.astro.bak", "sous/dupont.astro2"};
  for (const QString& name : strays) {
    QFile f(root + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(partial.toUtf8());
  }
  auto dlg = Shown();
  auto found = [&] {
    QStringList names;
    for (int i = 0; i < dlg->search->topLevelItemCount(); ++i) names << dlg->search->topLevelItem(i)->text(0);
    return names;
  };
  QTest::mouseClick(dlg->Edit1, Qt::LeftButton);  // the grey prompt goes
  dlg->Edit1->setText("dup*");
  QTest::mouseClick(dlg->Button1, Qt::LeftButton);
  EXPECT_EQ(found(), (QStringList{"dupont.astro", "dupuis.astro"}));
  dlg->Edit1->setText("paris");
  dlg->CheckBox1->setChecked(true);
  QTest::mouseClick(dlg->Button1, Qt::LeftButton);
  EXPECT_EQ(found(), (QStringList{"Bernard.astro", "Claire.astro", "dupuis.astro"}));

  WriteChart(root + "/sous/dupont.astro", "Dupont", 2450000.5, "Nice", 33);
  EXPECT_FALSE(QFile::exists(root + "/" + temporary));
  for (const QString& name : strays.mid(1)) EXPECT_TRUE(QFile::exists(root + "/" + name)) << name.toStdString();
}

TEST_F(OpenDialogTest, OkReturnsTheSelectedFilesInOrder) {
  auto dlg = Shown();
  // Nothing selected: the error, and the dialog stays.
  dlg->ShellList->setFocus();
  QTest::mouseClick(dlg->Button2, Qt::LeftButton);
  EXPECT_TRUE(dlg->isVisible());
  ASSERT_EQ(RecordingMessageBoxService()->requests.size(), 1u);
  EXPECT_EQ(RecordingMessageBoxService()->requests[0].message, GetResText("ErrSelChart"));

  ASSERT_TRUE(dlg->SelectFile("Claire.astro"));
  ASSERT_TRUE(dlg->SelectFile("Anne.astro", true));
  ASSERT_TRUE(dlg->SelectFile("Bernard.astro", true));
  dlg->ShellList->setFocus();
  QTest::keyClick(dlg->ShellList, Qt::Key_Return);  // Enter outside the search edit validates
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  const QString r = QDir(root).absolutePath() + "/";
  EXPECT_EQ(dlg->Results(), (QStringList{r + "Claire.astro", r + "Anne.astro", r + "Bernard.astro"}));
  EXPECT_EQ(Vars.nomdufichierthemes, r + "Claire.astro");
}

TEST_F(OpenDialogTest, ChartPropertiesOfAFile) {
  auto dlg = Shown();
  ASSERT_TRUE(dlg->SelectFile("Bernard.astro"));
  QString page;
  WhenModal<TInfos>([&](TInfos* infos) {
    // The box is closed whatever the page gave: a failed read must not leave the test
    // waiting on a modal box.
    QFile f(infos->PagePath());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << infos->PagePath().toStdString();
    page = QString::fromUtf8(f.readAll());
    QTest::mouseClick(infos->Button1, Qt::LeftButton);
  });
  QTest::mouseClick(dlg->ToolButton4, Qt::LeftButton);
  EXPECT_TRUE(page.contains("<p style=\"font-weight: bold\">Bernard</p>"));
  EXPECT_TRUE(page.contains("01/01/2000 12:00:00"));
  EXPECT_TRUE(page.contains(GetResText("Dinf_3")));
}

TEST_F(OpenDialogTest, ScanSplashNamesTheFoldersAndTurnsEveryTenth) {
  InstallScanSplash();
  QStringList found;
  ScanFolderForFiles(found, root, "astro");
  InstallScanSplashFactory({});
  EXPECT_EQ(found.size(), 7);
  TSplashDirName splash;
  for (int i = 1; i <= 25; ++i) SendWindowMessage(splash.WindowId(), WM_SCANFOLDERNAME, QVariant(), QString("/d%1").arg(i));
  EXPECT_EQ(splash.FolderCount(), 25);
  EXPECT_EQ(splash.ProgressBar1->value(), 2);
  EXPECT_EQ(splash.Panel1->text(), "/d25");
}

}  // namespace
