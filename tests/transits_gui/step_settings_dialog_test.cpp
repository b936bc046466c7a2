// "Pas du transit" as a user meets it: the bodies offered, a file loaded, the settings saved
// under a name of the language folder, OK and Cancel.
#include "../shared/modal_answer.h"
#include "../transits/transit_fixture.h"

#include "foundation/Names.h"
#include "transits/gui/OptsAutoTransitsDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

namespace {

class StepSettingsDialog : public TTransitFolderTest {
protected:
  void SetUp() override {
    TTransitFolderTest::SetUp();
    Vars.RecTransChart = {};
    LoadTransitStepSettings(QStringLiteral("Default.trcfg"), Vars.RecTransChart);
    Vars.RecTransitsChart.config = QStringLiteral("Default.trcfg");
  }
  void TearDown() override {
    InstallTransitStepFileChooser(nullptr);
    TTransitFolderTest::TearDown();
  }
};

// Answers the file dialog the dialog opens: the file chosen, or Cancel for an empty path.
void AnswerFileDialog(const QString& path) {
  QTimer::singleShot(0, [path] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dlg) return AnswerFileDialog(path);
    if (path.isEmpty()) return dlg->reject();
    TypePathAndAccept(dlg, path);
  });
}

QStringList Offered(const TDlgOptsAutoTransits& dlg) {
  QStringList names;
  for (int k = 0; k < dlg.CheckListBox1->count(); ++k) names << dlg.CheckListBox1->item(k)->text();
  return names;
}

bool Ticked(const TDlgOptsAutoTransits& dlg, int point) {
  const auto items = dlg.CheckListBox1->findItems(PlanetName(point), Qt::MatchExactly);
  return !items.isEmpty() && items.first()->checkState() == Qt::Checked;
}

}  // namespace

TEST_F(StepSettingsDialog, OffersTheMovingBodiesOnly) {
  TDlgOptsAutoTransits dlg;
  const QStringList names = Offered(dlg);
  EXPECT_EQ(names.size(), 24);
  EXPECT_FALSE(names.contains(PlanetName(16)));
  EXPECT_FALSE(names.contains(PlanetName(17)));
  EXPECT_TRUE(Ticked(dlg, 0));
  EXPECT_TRUE(Ticked(dlg, 13));
  EXPECT_FALSE(Ticked(dlg, 12));
  EXPECT_EQ(dlg.TrackBar1->value(), 2);
  EXPECT_EQ(dlg.Label4->text(), GetResText(QStringLiteral("autrd2")));
  dlg.TrackBar1->setValue(11);
  EXPECT_EQ(dlg.Label4->text(), GetResText(QStringLiteral("autrd11")));
}

// A file loaded shows its values at once; OK then keeps them (after the save question).
TEST_F(StepSettingsDialog, ALoadedFileShowsAtOnce) {
  ASSERT_TRUE(WriteAll(Lang("Lent.trcfg"), "[TRANS]\r\npas=4\r\ndirect=0\r\ndelayTrans=2500\r\nUPlanes=0000000001\r\n"));
  QString askedExtension;
  InstallTransitStepFileChooser([&](QWidget*, const QString& extension, const QString&) {
    askedExtension = extension;
    return QStringLiteral("Lent.trcfg");
  });
  TDlgOptsAutoTransits dlg;
  dlg.Button2->click();
  EXPECT_EQ(askedExtension, QStringLiteral(".trcfg"));
  EXPECT_EQ(dlg.Label8->text(), QStringLiteral("Lent"));
  EXPECT_EQ(dlg.TrackBar1->value(), 4);
  EXPECT_FALSE(dlg.CheckBox1->isChecked());
  EXPECT_EQ(dlg.SpinsEdit1->value(), 2500);
  EXPECT_TRUE(Ticked(dlg, 9));
  EXPECT_FALSE(Ticked(dlg, 0));
  AnswerFileDialog(QString());  // the save is declined: nothing written, the settings kept
  dlg.Button3->click();
  EXPECT_EQ(dlg.result(), 1);
  EXPECT_EQ(Vars.RecTransChart.pas, 4);
  EXPECT_FALSE(Vars.RecTransChart.Direct);
  EXPECT_EQ(Vars.RecTransChart.delay, 2500);
  EXPECT_EQ(Vars.RecTransChart.UPlanes, 1ull << 9);
}

// A name chosen in another folder is written under that name in the language folder.
TEST_F(StepSettingsDialog, SavesInTheLanguageFolder) {
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  TDlgOptsAutoTransits dlg;
  dlg.CheckBox1->setChecked(false);
  dlg.SpinsEdit1->setValue(700);
  AnswerFileDialog(elsewhere.path() + "/Arriere.trcfg");
  dlg.Button1->click();
  EXPECT_FALSE(QFileInfo::exists(elsewhere.path() + "/Arriere.trcfg"));
  EXPECT_EQ(Vars.RecTransitsChart.config, QStringLiteral("Arriere.trcfg"));
  EXPECT_EQ(dlg.Label8->text(), QStringLiteral("Arriere"));
  TransitStepSettings back;
  ASSERT_TRUE(LoadTransitStepSettingsFile(Lang("Arriere.trcfg"), back));
  EXPECT_FALSE(back.Direct);
  EXPECT_EQ(back.delay, 700);
  // Cancel leaves the program's settings as they were.
  const TransitStepSettings before = Vars.RecTransChart;
  dlg.Button4->click();
  EXPECT_EQ(dlg.result(), 2);
  EXPECT_EQ(Vars.RecTransChart, before);
}
