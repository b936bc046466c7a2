// Adding and changing towns through the add-or-modify wizard: a rename keeps one row, a new
// town with a zone of its own keeps both across a rebuild of the atlas.
#include "../shared/one_country_fixture.h"

#include "atlas/gui/AddModifyCityDlg.h"
#include "atlas/gui/CityPanel.h"
#include "atlas/gui/ZoneChangeDlgs.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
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
        fill->StartOffset->setText(QStringLiteral("03:00"));  // UT+3, typed east positive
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
  TDBPanelCities panel;
  panel.Edit2->clear();
  TypeInto(panel.Edit2, QStringLiteral("bourg n"));
  ASSERT_EQ(panel.ListBox1->count(), 1);
  EXPECT_EQ(panel.City().CityName, QStringLiteral("Bourg Neuf"));
}

// The answers of the look-up page: the fields change only with a whole answer; the country
// found moves the flag and the name shown (Kosovo is the table RS).
TEST_F(AddModifyCity, LookUpAnswersFillTheFieldsOnlyWhenWhole) {
  Atlas().SelectCountry(33);
  TDlgAddModifiyCity dlg(nullptr, tcity{}, false);
  dlg.Edit1->setText(QStringLiteral("Avant"));
  struct Case {
    const char* address;
    const char* name;  // the name shown afterwards
    int elevation;
    const char* zone;
    int country;  // the country whose name is shown (0: unchanged)
  };
  const Case cases[] = {
      {"page/undefined&X&45&4&84&&&300&Europe\\Paris", "Avant", 400, "", 0},
      {"page/FR&Sans Altitude&45&4&84&&&&Europe\\Paris", "Avant", 400, "", 0},
      {"page/FR&Villeneuve&45.5&4.5&84&&&undefined&Europe\\Paris", "Villeneuve", 100, "Europe/Paris", 33},
      {"page/XK&Pristina&42.67&21.17&&&&652&Europe\\Belgrade", "Pristina", 652, "Europe/Belgrade", 381},
      // New Jersey has no table in this atlas (no town of it): the country shown stays.
      {"page/US&Newark&40.73&-74.17&NJ&&&10&America\\New_York", "Newark", 10, "America/New_York", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_TRUE(dlg.WebAnswer(QString::fromUtf8(c.address)));
    EXPECT_EQ(dlg.Edit1->text(), QString::fromUtf8(c.name));
    EXPECT_EQ(dlg.SpinsEdit4->value(), c.elevation);
    EXPECT_EQ(dlg.Edit2->text(), QString::fromUtf8(c.zone));
    if (c.country) {
      EXPECT_EQ(dlg.DBText1->text(), Atlas().CountryName(c.country));
    }
  }
  const struct {
    const char* address;
    const char* key;
  } limits[] = {{"page/Error19&", "errmaxreq1"}, {"page/Error18&", "errmaxreq2"}, {"page/Error20&", "errmaxreq2"}};
  for (const auto& l : limits) {
    EXPECT_TRUE(dlg.WebAnswer(QString::fromLatin1(l.address)));
    ASSERT_FALSE(Boxes().requests.empty());
    EXPECT_EQ(Boxes().requests.back().kind, TMessageKind::SysError);
    EXPECT_EQ(Boxes().requests.back().message, GetResText(QString::fromLatin1(l.key)));
  }
  EXPECT_EQ(dlg.Edit1->text(), QStringLiteral("Newark"));
}

// A town far from every town of its country: "Villes proches" lists the box and says so,
// where it used to widen its radius without end.
TEST_F(AddModifyCity, NearbyCitiesStopWhenNoneIsWithinReach) {
  Atlas().SelectCountry(33);
  TDlgAddModifiyCity dlg(nullptr, tcity{}, false);
  dlg.Edit1->setText(QStringLiteral("Au Large"));
  dlg.SpinsEdit1->setValue(1);
  dlg.SpinsLongDeg->setValue(150);
  dlg.Edit2->setText(QStringLiteral("Europe/Paris"));
  dlg.Edit3->setText(QStringLiteral("84"));
  dlg.PDJButton2->click();
  dlg.RadioExisting->setChecked(true);
  dlg.PDJButton3->click();
  EXPECT_EQ(dlg.Label10->text(), FormatResText(QStringLiteral("adcinone"), 12));
  EXPECT_EQ(dlg.StringGrid1->rowCount(), 0);
}
