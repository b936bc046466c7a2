// Adding and changing towns through the add-or-modify wizard: a rename keeps one row, a new
// town with a zone of its own keeps both across a rebuild of the atlas.
#include "../shared/one_country_fixture.h"

#include "atlas/gui/AddModifyCityDlg.h"
#include "atlas/gui/ZoneChangeDlgs.h"
#include "foundation/JulianDate.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace one_country;

namespace {
class AddModifyCity : public OneCountryTest {};
}  // namespace

TEST_F(AddModifyCity, RenamingKeepsOneRow) {
  ASSERT_TRUE(Atlas().LocateCityInCountry(33, QStringLiteral("Lyon"), -1));
  const tcity lyon = Atlas().GetCurrentCity();
  {
    TDlgAddModifiyCity dlg(nullptr, lyon, false);
    dlg.Edit1->setText(QStringLiteral("Lyon Centre"));
    dlg.PDJButton2->click();
    dlg.RadioExisting->setChecked(true);
    dlg.PDJButton3->click();
    EXPECT_EQ(dlg.ZoneIndex(), lyon.IndexCity);  // the nearest city is Lyon itself
    dlg.Button1->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  const auto hits = Atlas().SearchCitiesByPrefix(QStringLiteral("LYON"));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits.front().row.NameCity, QStringLiteral("Lyon Centre"));
  EXPECT_EQ(hits.front().row.indx, lyon.Indx);
}

// A new town with a new zone whose history says UT+3 from the last Sunday of April 1940:
// the offset holds in July 1940, and the town and its zone are there after a rebuild.
TEST_F(AddModifyCity, NewTownWithItsOwnZoneSurvivesARebuild) {
  Atlas().SelectCountry(33);
  {
    TDlgAddModifiyCity dlg(nullptr, tcity{}, false);
    dlg.Edit1->setText(QStringLiteral("Bourg Neuf"));
    dlg.SpinsEdit1->setValue(45);
    dlg.SpinsLongDeg->setValue(4);
    dlg.Edit2->setText(QStringLiteral("Europe/Paris"));
    dlg.Edit3->setText(QStringLiteral("84"));
    dlg.SpinsEdit4->setValue(300);
    dlg.PDJButton2->click();
    dlg.RadioNew->setChecked(true);
    WhenShown<TDlgCreateFus>([](TDlgCreateFus* fus) {
      WhenShown<TDlgInsertFus>([](TDlgInsertFus* fill) {
        fill->UpDown2->setValue(1940);
        fill->StartOffset->setText(QStringLiteral("-03:00"));
        fill->Button1->click();
      });
      fus->Button6->click();
      fus->okbtn->click();
    });
    dlg.PDJButton3->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  auto offsetInJuly1940 = [this] {
    Atlas().SelectCountry(33);
    EXPECT_TRUE(Atlas().LocateCityInCountry(33, QStringLiteral("Bourg Neuf"), -1));
    return Atlas().ZoneOffsetOfCity(Atlas().GetCurrentCity(), nullptr, -24, JulDayOf(14, 7, 1940));
  };
  EXPECT_DOUBLE_EQ(offsetInJuly1940(), -3.0);
  EXPECT_EQ(Atlas().SearchCitiesByPrefix(QStringLiteral("BOURG NEUF")).size(), 1u);

  QTemporaryDir rebuilt;
  BuildSmallAtlas(rebuilt.path(), {"2988507", "2996944"});
  QString error;
  ASSERT_TRUE(Atlas().Open(rebuilt.path(), &error, UserFolder())) << error.toStdString();
  EXPECT_EQ(Atlas().SearchCitiesByPrefix(QStringLiteral("BOURG NEUF")).size(), 1u);
  EXPECT_DOUBLE_EQ(offsetInJuly1940(), -3.0);
}
