// "Localisateur de la meilleure révolution" as a user meets it: the options dialog over a
// list of 30 capitals, the search behind its progress bar, the places best first in the
// information panel's page; and "Annuler" in the dialog, which writes nothing.
#include "analysis/AnalyseRs.h"
#include "analysis/CityList.h"
#include "analysis/gui/DlgOptionsRs.h"
#include "anne_window.h"
#include "atlas/DataModule.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "when_modal.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

class BestPlaceWindowTest : public TAnneWindowTest {
protected:
  // 30 capitals of the atlas, one of them given a name that needs escaping on a page.
  void WriteTestList() {
    const QString all = dir.filePath(QStringLiteral("all.ListLocate"));
    ASSERT_TRUE(EnsureDefaultCityList(all));
    QStringList lines = ReadCityListFile(all).value();
    ASSERT_GE(lines.size(), 30);
    lines = lines.mid(0, 30);
    listPath = LangResPath(QStringLiteral("Trente.ListLocate"));
    ASSERT_TRUE(WriteCityListFile(listPath, lines));
  }
  void TearDown() override {
    if (!listPath.isEmpty()) QFile::remove(listPath);
    TAnneWindowTest::TearDown();
  }
  QAction* Item() { return window->findChild<QAction*>(QStringLiteral("Localisateurdelameilleurervolution1")); }
  QString listPath;
};

}  // namespace

TEST_F(BestPlaceWindowTest, SearchOverAListEndsWithTheSortedPlaces) {
  WriteTestList();
  ASSERT_FALSE(HasFatalFailure());
  QAction* item = Item();
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  const QString page = LangResPath(QStringLiteral("__TempFile___rs_best.htm"));
  QFile::remove(page);

  std::vector<int> seen;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto* p = window->findChild<QProgressDialog*>(QStringLiteral("BestPlaceProgress")))
      if (seen.empty() || seen.back() != p->value()) seen.push_back(p->value());
  });
  watch.start(5);
  WhenModal<TDlgOptionsLocateRS>([](TDlgOptionsLocateRS* dlg) {
    dlg->CheckBox1->setChecked(true);
    dlg->CheckBox2->setChecked(true);
    dlg->CheckBox3->setChecked(true);
    const auto found = dlg->ListBox1->findItems(QStringLiteral("Trente"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    dlg->ListBox1->setCurrentItem(found.first());
    dlg->CheckListBox1->item(0)->setCheckState(Qt::Checked);
    dlg->Button1->click();
  });
  item->trigger();
  watch.stop();

  QFile f(page);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "no result page";
  const QString html = QString::fromUtf8(f.readAll());
  // The places, best first.
  const QRegularExpression row(QStringLiteral("<tr><td>(\\d+)</td><td>(-?\\d+)</td><td>([^<]*)</td><td>([^<]*)</td></tr>"));
  std::vector<int> scores;
  for (auto it = row.globalMatch(html); it.hasNext();) scores.push_back(it.next().captured(2).toInt());
  EXPECT_GE(scores.size(), 25u) << "most of the 30 capitals are scored";
  EXPECT_LE(scores.size(), 30u);
  EXPECT_TRUE(std::is_sorted(scores.rbegin(), scores.rend()));
  EXPECT_GT(scores.front(), scores.back()) << "the places should not all score alike";
  // The report of the return at the best place, linked from the list.
  EXPECT_TRUE(html.contains(QStringLiteral("class=\"bestreport\" href=\"__TempFile___rs_report.htm\"")));
  QFile report(LangResPath(QStringLiteral("__TempFile___rs_report.htm")));
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  const QString reportHtml = QString::fromUtf8(report.readAll());
  EXPECT_TRUE(reportHtml.contains(QStringLiteral("bordercolor=\"#CC0000\""))) << "the lord of the year";
  // The progress bar went forward.
  EXPECT_GE(seen.size(), 2u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // The settings of the dialog were kept.
  const TIniFile ini(ConfigAppIniPath());
  EXPECT_EQ(ini.ReadString(QStringLiteral("ASTRO"), QStringLiteral("SpecialListCities_Loclisation"), QString()),
            QStringLiteral("Trente.ListLocate"));
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("ASTRO"), QStringLiteral("UseTropical_Localisation"), false));
}

TEST_F(BestPlaceWindowTest, CancelWritesNothingAndNoDomainRefuses) {
  const QString before = ReadIniValue(ConfigAppIniPath(), QStringLiteral("ASTRO"),
                                      QStringLiteral("UseTropical_Localisation")).value_or(QStringLiteral("none"));
  WhenModal<TDlgOptionsLocateRS>([](TDlgOptionsLocateRS* dlg) {
    dlg->CheckBox2->setChecked(!dlg->CheckBox2->isChecked());
    dlg->Button2->click();
  });
  EXPECT_FALSE(window->BestReturnPlaceClick());
  EXPECT_EQ(ReadIniValue(ConfigAppIniPath(), QStringLiteral("ASTRO"), QStringLiteral("UseTropical_Localisation"))
                .value_or(QStringLiteral("none")),
            before);

  // OK without a domain: refused with a message, the dialog stays, nothing is written.
  bool stayed = false;
  WhenModal<TDlgOptionsLocateRS>([&stayed](TDlgOptionsLocateRS* dlg) {
    for (int i = 0; i < dlg->CheckListBox1->count(); ++i) dlg->CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
    dlg->CheckBox2->setChecked(!dlg->CheckBox2->isChecked());
    dlg->Button1->click();
    stayed = dlg->isVisible();
    dlg->reject();
  });
  EXPECT_FALSE(window->BestReturnPlaceClick());
  EXPECT_TRUE(stayed);
  EXPECT_EQ(ReadIniValue(ConfigAppIniPath(), QStringLiteral("ASTRO"), QStringLiteral("UseTropical_Localisation"))
                .value_or(QStringLiteral("none")),
            before);
}
