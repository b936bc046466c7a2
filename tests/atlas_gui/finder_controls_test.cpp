// The finder edit and drop-down list over the atlas: typing moves the atlas's current city,
// a move made elsewhere shows in the control, group members search together.
#include "../shared/one_country_fixture.h"

#include "atlas/gui/FinderControls.h"

#include <QSignalSpy>
#include <QWidget>

using namespace one_country;

namespace {

class FinderControls : public OneCountryTest {
protected:
  void SetUp() override {
    OneCountryTest::SetUp();
    Atlas().SelectCountry(33);
    Atlas().QueryAllCities();
  }
  QString CurrentCity() const { return DataModule2().GetCurrentCity().CityName; }
};

// The first row of the cities query whose name begins with `prefix` in any case.
QString FirstCityBeginningWith(const QString& prefix) {
  for (const TCityRow& r : DataModule2().CityRows())
    if (r.NameCity.startsWith(prefix, Qt::CaseInsensitive)) return r.NameCity;
  return {};
}

}  // namespace

// Typing searches at each key, in any case; a miss leaves the atlas where it was and says so;
// Escape empties the edit and forgets the search.
TEST_F(FinderControls, EditSearchesAsTheUserTypes) {
  QWidget form;
  TAtlasCitiesDataSet cities(Atlas());
  TDBFinderEdit edit(&form);
  edit.SetDataField(QStringLiteral("NameCity"));
  edit.SetDataSource(&cities);
  QSignalSpy found(&edit, &TDBFinderEdit::found), notFound(&edit, &TDBFinderEdit::notFound);
  edit.clear();
  TypeInto(&edit, QStringLiteral("PAR"));
  EXPECT_EQ(CurrentCity(), QStringLiteral("Paris"));
  EXPECT_EQ(edit.text(), QStringLiteral("PAR"));  // the typed text stays until the edit is left
  EXPECT_EQ(found.count(), 3);
  edit.clear();
  TypeInto(&edit, QStringLiteral("saint-jean"));
  EXPECT_EQ(CurrentCity(), FirstCityBeginningWith(QStringLiteral("Saint-Jean")));
  TypeInto(&edit, QStringLiteral("xq"));
  EXPECT_FALSE(edit.Found());
  EXPECT_EQ(notFound.count(), 2);
  EXPECT_EQ(CurrentCity(), FirstCityBeginningWith(QStringLiteral("Saint-Jean")));
  QTest::keyClick(&edit, Qt::Key_Escape);
  EXPECT_TRUE(edit.text().isEmpty());
  // A letter refused by a numeric field is not typed.
  TDBFinderEdit number(&form);
  number.SetDataField(QStringLiteral("indx"));
  number.SetDataSource(&cities);
  number.clear();
  TypeInto(&number, QStringLiteral("1a2"));
  EXPECT_EQ(number.text(), QStringLiteral("12"));
}

// The atlas moved by someone else: the edit shows the new city and says it was found elsewhere;
// leaving the edit completes a typed beginning.
TEST_F(FinderControls, EditFollowsTheAtlasAndCompletesOnLeaving) {
  QWidget form;
  TAtlasCitiesDataSet cities(Atlas());
  auto* edit = new TDBFinderEdit(&form);
  auto* other = new QLineEdit(&form);
  edit->SetDataField(QStringLiteral("NameCity"));
  edit->SetDataSource(&cities);
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QSignalSpy elsewhere(edit, &TDBFinderEdit::foundElsewhere);
  const auto& rows = Atlas().CityRows();
  const auto lyon = std::find_if(rows.begin(), rows.end(), [](const TCityRow& r) { return r.NameCity == "Lyon"; });
  ASSERT_NE(lyon, rows.end());
  Atlas().MoveToCityRow(int(lyon - rows.begin()));
  EXPECT_EQ(edit->text(), QStringLiteral("Lyon"));
  EXPECT_GE(elsewhere.count(), 1);
  edit->setFocus();
  edit->clear();
  TypeInto(edit, QStringLiteral("mars"));
  other->setFocus();
  EXPECT_EQ(edit->text(), QStringLiteral("Marseille"));
  EXPECT_EQ(CurrentCity(), QStringLiteral("Marseille"));
}

// With MustFind on, the focus comes back to an edit whose last search failed.
TEST_F(FinderControls, MustFindKeepsTheFocusAfterAMiss) {
  QWidget form;
  TAtlasCitiesDataSet cities(Atlas());
  auto* edit = new TDBFinderEdit(&form);
  auto* other = new QLineEdit(&form);
  edit->SetDataField(QStringLiteral("NameCity"));
  edit->SetDataSource(&cities);
  edit->MustFind = true;
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  edit->setFocus();
  edit->clear();
  TypeInto(edit, QStringLiteral("zz"));
  other->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(edit->hasFocus());
  edit->clear();
  TypeInto(edit, QStringLiteral("ly"));
  other->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(other->hasFocus());
}

// Two edits of one group (name, then region): the second searches both fields; typing in the
// first with AutoClear empties the second and searches the name alone; Escape clears it too.
TEST_F(FinderControls, GroupMembersSearchTogether) {
  QWidget form;
  TAtlasCitiesDataSet cities(Atlas());
  auto* name = new TDBFinderEdit(&form);
  auto* region = new TDBFinderEdit(&form);
  for (auto [edit, field] : {std::pair{name, "NameCity"}, std::pair{region, "Region"}}) {
    edit->GroupIndex = 1;
    edit->AutoClear = true;
    edit->SetDataField(QString::fromLatin1(field));
    edit->SetDataSource(&cities);
  }
  ASSERT_EQ(TabOrderOf(name), 0);
  ASSERT_EQ(TabOrderOf(region), 1);
  // A Saint-Jean whose region differs from the first Saint-Jean's.
  const QString first = FirstCityBeginningWith(QStringLiteral("Saint-Jean"));
  QString firstRegion, laterName, laterRegion;
  for (const TCityRow& r : Atlas().CityRows()) {
    if (!r.NameCity.startsWith(QStringLiteral("Saint-Jean"))) continue;
    if (firstRegion.isEmpty()) firstRegion = r.Region;
    else if (r.Region != firstRegion && laterName.isEmpty()) laterName = r.NameCity, laterRegion = r.Region;
  }
  ASSERT_FALSE(laterName.isEmpty());
  name->clear();
  TypeInto(name, QStringLiteral("saint-jean"));
  EXPECT_EQ(CurrentCity(), first);
  region->clear();
  TypeInto(region, laterRegion);
  EXPECT_EQ(CurrentCity(), laterName);
  // The name edit shows the city found by its group.
  EXPECT_EQ(name->text(), laterName);
  // Had the region stayed in the search, the later town would have been found; the region
  // edit then shows the region of the town found.
  name->clear();
  TypeInto(name, QStringLiteral("saint-jean"));
  EXPECT_EQ(CurrentCity(), first);
  EXPECT_EQ(region->text(), firstRegion);
  region->clear();
  TypeInto(region, laterRegion);
  QTest::keyClick(name, Qt::Key_Escape);
  EXPECT_TRUE(name->text().isEmpty());
  EXPECT_TRUE(region->text().isEmpty());
  // A control that says it is a finder without being one is refused.
  auto* impostor = new QLineEdit(&form);
  impostor->setProperty("dbFinder", true);
  EXPECT_THROW(name->ClearYoungerSibs(), EDBFinderError);
}

// The list with a display field shows the countries' names in the atlas's order and locates
// by the number behind the item chosen; without it, the values sorted, each once.
TEST_F(FinderControls, ComboListsAndLocates) {
  QWidget form;
  TAtlasCountriesDataSet countries(Atlas());
  auto* combo = new TDBFinderCombo(&form);
  combo->SetDataField(QStringLiteral("IndexCountry"));
  combo->SetDisplayField(QStringLiteral("NameCountry"));
  combo->FilterMode = TFilterMode::fmRemoveFilter;
  combo->SetDataSource(&countries);
  QSignalSpy populated(combo, &TDBFinderCombo::populated);
  form.show();
  ASSERT_EQ(populated.count(), 1);
  const auto& rows = Atlas().Countries();
  ASSERT_EQ(combo->count(), int(rows.size()));
  for (int k = 0; k < combo->count(); ++k) ASSERT_EQ(combo->itemText(k), rows[size_t(k)].NameCountry.trimmed());
  EXPECT_EQ(combo->currentText(), Atlas().CountryName(33).trimmed());
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_TRUE(combo->Found());
  EXPECT_EQ(Atlas().CurrentCountryIndex(), combo->Values().at(combo->currentIndex()).toInt());
  EXPECT_NE(Atlas().CurrentCountryIndex(), 33);
  // Moved elsewhere: the list follows.
  Atlas().SelectCountry(33);
  EXPECT_EQ(combo->currentText(), Atlas().CountryName(33).trimmed());

  Atlas().QueryAllCities();
  TAtlasCitiesDataSet cities(Atlas());
  auto* regions = new TDBFinderCombo(&form);
  regions->SetDataField(QStringLiteral("Region"));
  regions->SetDataSource(&cities);
  regions->Populate();
  QStringList expected;
  for (const TCityRow& r : Atlas().CityRows())
    if (!expected.contains(r.Region)) expected << r.Region;
  QStringList listed;
  for (int k = 0; k < regions->count(); ++k) listed << regions->itemText(k);
  EXPECT_EQ(listed.size(), expected.size());
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(),
                             [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; }));
}

// A group asked of a list with a display field: "No" keeps the display field and no group,
// "Yes" drops it.
TEST_F(FinderControls, GroupOnAListWithADisplayFieldAsks) {
  QWidget form;
  TDBFinderCombo combo(&form);
  combo.SetDisplayField(QStringLiteral("NameCountry"));
  Boxes().questionAnswers = {mrNo, mrYes};
  combo.SetGroupIndex(1);
  ASSERT_EQ(Boxes().requests.size(), 1u);
  EXPECT_EQ(Boxes().requests.back().kind, TMessageKind::SysQuestion);
  EXPECT_TRUE(Boxes().requests.back().message.contains(QStringLiteral("Delete DisplayField value?")));
  EXPECT_EQ(combo.GroupIndex(), 0u);
  EXPECT_EQ(combo.DisplayField(), QStringLiteral("NameCountry"));
  combo.SetGroupIndex(1);
  EXPECT_EQ(combo.GroupIndex(), 1u);
  EXPECT_TRUE(combo.DisplayField().isEmpty());
}
