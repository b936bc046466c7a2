// The orbs editor, its configurations and the settings backup, offscreen, on copies of the
// build's orb files: what a user's edit changes in the files, byte by byte.
#include "settings_fixture.h"

#include "atlas/DataModule.h"
#include "chart/OrbSets.h"
#include "platform/SqlDatabase.h"
#include "settings/gui/OrbsEditor.h"
#include "settings/gui/SettingsBackup.h"
#include "../mainwindow/when_modal.h"
#include "foundation/gui/SmallDialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QTableWidget>
#include <QUrl>

#include <cstring>
#include <optional>
#include <vector>

namespace {

int16_t CellAt(const QByteArray& bytes, int a, int t, int b) {
  int16_t v;
  std::memcpy(&v, bytes.constData() + 2 * ((a * 61 + t) * 44 + b), 2);
  return v;
}

// The cells (as indices) where two orb files differ.
std::vector<int> DifferingCells(const QByteArray& x, const QByteArray& y) {
  std::vector<int> cells;
  for (int i = 0; i < std::min(x.size(), y.size()) / 2; ++i)
    if (std::memcmp(x.constData() + 2 * i, y.constData() + 2 * i, 2) != 0) cells.push_back(i);
  return cells;
}
int CellIndex(int a, int t, int b) { return (a * 61 + t) * 44 + b; }

void SetCell(TDlgModifOrbesMyrel& d, int row, int column, int value) {
  d.Grid->item(row, column)->setText(QString::number(value));
}

// Answers the one-line input dialog with `text`.
void AnswerInput(const QString& text) {
  WhenModal<TDlgInputQuery>([text](TDlgInputQuery* q) {
    q->Edit1->setText(text);
    q->accept();
  });
}

// Answers the input dialogs that follow one another with these texts in turn; an empty
// optional cancels.
void AnswerInputs(std::vector<std::optional<QString>> texts) {
  if (texts.empty()) return;
  WhenModal<TDlgInputQuery>([texts](TDlgInputQuery* q) {
    std::vector<std::optional<QString>> rest(texts.begin() + 1, texts.end());
    if (texts.front()) {
      q->Edit1->setText(*texts.front());
      AnswerInputs(rest);
      q->accept();
    } else {
      AnswerInputs(rest);
      q->reject();
    }
  });
}

class OrbsEditorTest : public TSettingsFolderTest {
protected:
  void SetUp() override {
    TSettingsFolderTest::SetUp();
    Recorder().questionAnswer = mrYes;
    Vars.SimplifiedOrbsAstuce = false;
  }
  QString SetPath(const TDlgModifOrbesMyrel& d) const { return d.OrbFileName; }
};

// One pair's trine changed in the grid and saved changes exactly its two cells (the
// trine and, the second value being left, nothing else); the file keeps its size.
TEST_F(OrbsEditorTest, SavingOnePairChangesOnlyItsCells) {
  TDlgModifOrbesMyrel d(nullptr, 107);
  ASSERT_FALSE(d.OrbFileName.isEmpty());
  const QByteArray before = ReadAll(d.OrbFileName);
  ASSERT_EQ(before.size(), 236192);
  // This pair alone: the user unticks "Aspects solidaires" (ticked from the start).
  EXPECT_TRUE(d.Solidary->isChecked());
  d.Solidary->setChecked(false);
  d.SelectPair(0, 5);  // Sun / Jupiter
  SetCell(d, 5, 1, 8);
  SetCell(d, 5, 3, 17);
  SetCell(d, 8, 1, 2);  // a minor pair: types 13 and 14 alike
  SetCell(d, 8, 3, 0);
  EXPECT_TRUE(d.Modified);
  d.SaveOrbSetClicked();
  EXPECT_FALSE(d.Modified);
  const QByteArray after = ReadAll(d.OrbFileName);
  ASSERT_EQ(after.size(), 236192);
  std::vector<int> expected;
  for (int t : {5, 13, 14})
    if (CellAt(before, 0, t, 5) != (t == 5 ? 8 * 60 + 17 : 120)) expected.push_back(CellIndex(0, t, 5));
  EXPECT_EQ(DifferingCells(before, after), expected);
  EXPECT_EQ(CellAt(after, 0, 5, 5), 8 * 60 + 17);
  EXPECT_EQ(CellAt(after, 0, 13, 5), 120);
  EXPECT_EQ(CellAt(after, 0, 14, 5), 120);
  EXPECT_EQ(LastBox(), GetResText("osv"));
}

// Simplified entry gives every pair the grid's 51 orbs, the second values of the major
// rows taking the first; solidary entry gives the reversed pair the same orbs, every row.
TEST_F(OrbsEditorTest, SimplifiedAndSolidaryEntryFillTheirCells) {
  TDlgModifOrbesMyrel d(nullptr, 107);
  d.SelectPair(2, 4);
  d.Solidary->setChecked(true);
  SetCell(d, 4, 1, 6);  // square, first value 6°
  SetCell(d, 4, 3, 0);
  SetCell(d, 4, 5, 4);  // second value 4°
  SetCell(d, 4, 7, 0);
  SetCell(d, 10, 1, 1);  // a minor row
  SetCell(d, 10, 3, 30);
  ASSERT_TRUE(d.StorePairOrbs());
  EXPECT_EQ(d.Orbs.At(2, 3, 4), 360);
  EXPECT_EQ(d.Orbs.At(2, 4, 4), 240);
  EXPECT_EQ(d.Orbs.At(4, 3, 2), 360);  // the reversed pair: the same orbs
  EXPECT_EQ(d.Orbs.At(4, 4, 2), 240);
  EXPECT_EQ(d.Orbs.At(2, 25, 4), 90);
  EXPECT_EQ(d.Orbs.At(2, 26, 4), 90);
  EXPECT_EQ(d.Orbs.At(4, 25, 2), 90);  // minors alike
  EXPECT_EQ(d.Orbs.At(4, 26, 2), 90);

  d.Solidary->setChecked(false);
  d.SetSimplified(true);
  EXPECT_FALSE(d.FirstList->isEnabled());
  SetCell(d, 5, 1, 7);
  SetCell(d, 5, 3, 0);
  ASSERT_TRUE(d.StorePairOrbs());
  for (int a : {0, 9, 43})
    for (int b : {1, 17, 32}) {
      EXPECT_EQ(d.Orbs.At(a, 5, b), 420);
      EXPECT_EQ(d.Orbs.At(a, 6, b), 420);  // the second value follows the first
      EXPECT_EQ(d.Orbs.At(a, 3, b), 360);
      EXPECT_EQ(d.Orbs.At(a, 25, b), 90);
    }
}

// The copy buttons set what they name: majors 1-10 (type 0 kept), minors 11-50 of every pair.
TEST_F(OrbsEditorTest, CopyButtonsCopyWhatTheyName) {
  TDlgModifOrbesMyrel d(nullptr, 107);
  d.SelectPair(1, 3);
  const int16_t parallel = d.Orbs.At(1, 0, 3);
  const int16_t otherMajor = d.Orbs.At(7, 1, 8);
  d.MajorFrame->SetMinutes(150);
  d.CopyMajor(false);
  for (int t = 1; t <= 10; ++t) EXPECT_EQ(d.Orbs.At(1, t, 3), 150) << t;
  EXPECT_EQ(d.Orbs.At(1, 0, 3), parallel);
  EXPECT_EQ(d.Orbs.At(7, 1, 8), otherMajor);
  d.MinorFrame->SetMinutes(45);
  d.CopyMinor(true);
  for (int t = 11; t <= 50; ++t) EXPECT_EQ(d.Orbs.At(7, t, 8), 45) << t;
  EXPECT_EQ(d.Orbs.At(7, 1, 8), otherMajor);
  EXPECT_TRUE(d.Modified);

  // "Compléter la planète": the pair's orbs to the pairs of the chosen point with the checked ones.
  TDlgCopyOrbs1 copy(nullptr, 1, d.Orbs, 1, 3);
  copy.CheckListBox1->item(5)->setCheckState(Qt::Checked);
  copy.CheckListBox1->item(30)->setCheckState(Qt::Checked);  // entry 30: point 32, house 1
  copy.CopyOrbs();
  EXPECT_TRUE(copy.Changed);
  for (int t = 0; t <= 50; ++t) {
    EXPECT_EQ(copy.Orbs.At(1, t, 5), d.Orbs.At(1, t, 3));
    EXPECT_EQ(copy.Orbs.At(1, t, 32), d.Orbs.At(1, t, 3));
  }
  EXPECT_EQ(copy.Orbs.At(1, 1, 6), d.Orbs.At(1, 1, 6));
}

// A file of the wrong size is refused with "erroo" and the orbs shown stay.
TEST_F(OrbsEditorTest, ATruncatedSetIsRefused) {
  TDlgModifOrbesMyrel d(nullptr, 107);
  const std::vector<int16_t> shown = d.Orbs.Cells;
  const QByteArray good = ReadAll(d.OrbFileName);
  ASSERT_TRUE(WriteAll(Lang("Coupe.orbv2"), good.left(good.size() - 2)));
  ASSERT_TRUE(WriteAll(Lang("Long.orbv2"), good + QByteArray(2, '\0')));
  for (const char* name : {"Coupe", "Long"}) {
    EXPECT_FALSE(d.LoadOrbFile(QString::fromLatin1(name)));
    EXPECT_TRUE(LastBox().contains(QString::fromLatin1(name) + ".orbv2")) << LastBox().toStdString();
    EXPECT_EQ(d.Orbs.Cells, shown);
  }
  // A configuration of the wrong size is refused the same way, the lists kept.
  ASSERT_TRUE(WriteAll(Lang("zz.ocnf"), QByteArray(2141, '\0')));
  const int sets = d.ListBox3->count();
  EXPECT_FALSE(d.LoadOrbConfig("zz"));
  EXPECT_EQ(d.ListBox3->count(), sets);
}

// Configurations: create, add a set, assign kinds, save, rename, reload, delete.
TEST_F(OrbsEditorTest, ConfigurationsAreBuiltRenamedAndDeleted) {
  TDlgModifOrbesMyrel d(nullptr, 107);
  AnswerInput("Essai");
  d.CreateConfiguration();
  ASSERT_EQ(d.ListBox2->currentItem()->data(Qt::UserRole).toString(), "Essai.ocnf");
  EXPECT_EQ(d.ListBox2->currentItem()->text(), "Essai");
  EXPECT_EQ(QFileInfo(Lang("Essai.ocnf")).size(), 2142);
  EXPECT_EQ(d.ListBox3->count(), 0);

  AnswerInput("Nouveaux");
  d.CreateOrbSet();
  ASSERT_EQ(d.ListBox3->count(), 1);
  EXPECT_EQ(ReadAll(Lang("Nouveaux.orbv2")), QByteArray(236192, '\0'));
  // Two free kinds go to the set.
  ASSERT_GE(d.FreeKinds->count(), 2);
  const QString k0 = d.FreeKinds->item(0)->text(), k1 = d.FreeKinds->item(1)->text();
  d.FreeKinds->item(0)->setSelected(true);
  d.FreeKinds->item(1)->setSelected(true);
  d.AddSelectedKinds();
  const int assigned = d.SetKinds->count();
  ASSERT_GE(assigned, 2);
  EXPECT_TRUE(d.FreeKinds->findItems(k0, Qt::MatchExactly).isEmpty());
  EXPECT_TRUE(d.FreeKinds->findItems(k1, Qt::MatchExactly).isEmpty());
  EXPECT_FALSE(d.SetKinds->findItems(k1, Qt::MatchExactly).isEmpty());
  Recorder().requests.clear();
  d.SaveConfigurationClicked();
  EXPECT_EQ(LastBox(), GetResText("cfgsv"));
  const QByteArray saved = ReadAll(Lang("Essai.ocnf"));
  ASSERT_EQ(saved.size(), 2142);
  EXPECT_EQ(QByteArray(saved.constData()), QByteArray("Nouveaux.orbv2"));
  int stored = 0;
  for (int k = 41; k < 102; ++k) stored += uint8_t(saved[k]) != 255 && uint8_t(saved[k]) != 0;
  EXPECT_EQ(stored, assigned);
  EXPECT_EQ(saved[102], '\0');  // the next slot free

  // Removing a kind frees it again.
  d.SetKinds->setCurrentRow(0);
  d.RemoveSelectedKind();
  EXPECT_EQ(d.SetKinds->count(), assigned - 1);

  // Rename of the set and of the configuration; read back from the files.
  AnswerInput("Renommes");
  d.RenameOrbSet();
  EXPECT_TRUE(QFileInfo::exists(Lang("Renommes.orbv2")));
  EXPECT_FALSE(QFileInfo::exists(Lang("Nouveaux.orbv2")));
  EXPECT_EQ(d.ListBox3->item(0)->text(), "Renommes");
  d.SaveConfigurationClicked();
  AnswerInput("Autre");
  d.RenameConfiguration();
  EXPECT_EQ(d.ListBox2->currentItem()->data(Qt::UserRole).toString(), "Autre.ocnf");
  EXPECT_FALSE(QFileInfo::exists(Lang("Essai.ocnf")));
  EXPECT_EQ(d.ListBox3->item(0)->text(), "Renommes");

  // A rename that fails (the file gone meanwhile) says so and keeps the lists.
  ASSERT_TRUE(QFile::remove(Lang("Renommes.orbv2")));
  Recorder().requests.clear();
  AnswerInput("Encore");
  d.RenameOrbSet();
  EXPECT_TRUE(LastBox().contains("Renommes.orbv2")) << LastBox().toStdString();
  EXPECT_EQ(d.ListBox3->item(0)->text(), "Renommes");

  // Delete: the list loses it and selects an entry still there.
  const int count = d.ListBox2->count();
  d.DeleteConfiguration();
  EXPECT_FALSE(QFileInfo::exists(Lang("Autre.ocnf")));
  EXPECT_EQ(d.ListBox2->count(), count - 1);
  EXPECT_TRUE(d.ListBox2->currentItem() != nullptr);
}

// A name the configuration would keep cut short (40 bytes of the Western code page) is refused
// at the dialog, the limit named, and the typed name offered again: a set created under it
// was never found again, and its chart kinds silently kept another kind's orbs.
// The configurations are listed under the edition's names (the shipped files of each
// language folder: "defaut", "Traditionnelle" ... in French, "default", "Traditionnelle" ...
// in English), and the editor opens on the configuration in use, whatever the letter case
// of its name, not on the first of the list.
TEST_F(OrbsEditorTest, ListsTheConfigurationsUnderTheEditionsNamesAndOpensOnTheOneInUse) {
  struct Case {
    int language;
    const char* inUse;   // the setting
    const char* shown;   // the row selected
    QStringList names;   // every row, in the list's order
  };
  const Case cases[] = {
      {LangFrench, "Traditionnelle.ocnf", "Traditionnelle",
       {"Indienne", "Traditionnelle", "Vaskor", QString::fromUtf8("Défaut"), "Humaniste"}},
      {LangFrench, "humaniste.ocnf", "Humaniste", {}},
      {LangFrench, "VASKOR", "Vaskor", {}},
      {LangEnglish, "Traditionnelle.ocnf", "Traditional", {"Traditional", "Vaskor", "Default", "Humanist", "Indian"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inUse);
    SetLanguage(c.language);
    Vars.FilenameConfigOrbes = QString::fromUtf8(c.inUse);
    TDlgModifOrbesMyrel d(nullptr, 107);
    ASSERT_NE(d.ListBox2->currentItem(), nullptr);
    EXPECT_EQ(d.ListBox2->currentItem()->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(d.LabelConfig->text(), QString::fromUtf8(c.shown));
    if (!c.names.isEmpty()) {
      QStringList names;
      for (int i = 0; i < d.ListBox2->count(); ++i) names << d.ListBox2->item(i)->text();
      EXPECT_EQ(names, c.names);
    }
  }
  SetLanguage(LangFrench);
}

TEST_F(OrbsEditorTest, SetNamesThatCannotBeKeptAreRefusedAtTheDialog) {
  TDlgModifOrbesMyrel d(nullptr, 107);
  AnswerInput("Essai");
  d.CreateConfiguration();
  ASSERT_EQ(d.ListBox3->count(), 0);
  const QString tooLong = "Orbes pour les revolutions solaires et lunaires";
  Recorder().requests.clear();
  AnswerInputs({tooLong, QString::fromUtf8("Orbes \u2609"), std::nullopt});
  d.CreateOrbSet();
  EXPECT_EQ(d.ListBox3->count(), 0);
  EXPECT_FALSE(QFileInfo::exists(Lang(tooLong + ".orbv2")));
  ASSERT_EQ(Recorder().requests.size(), 2u);
  EXPECT_TRUE(Recorder().requests[0].message.contains("40")) << Recorder().requests[0].message.toStdString();
  EXPECT_TRUE(Recorder().requests[0].message.contains(tooLong));

  // Shortened, it is taken, and found again through the saved configuration.
  AnswerInputs({tooLong, QString("Orbes RS et RL (M. Dupont)")});
  d.CreateOrbSet();
  ASSERT_EQ(d.ListBox3->count(), 1);
  EXPECT_EQ(d.ListBox3->item(0)->text(), "Orbes RS et RL (M. Dupont)");
  EXPECT_TRUE(QFileInfo::exists(Lang("Orbes RS et RL (M. Dupont).orbv2")));
  d.FreeKinds->item(0)->setSelected(true);
  d.AddSelectedKinds();
  d.SaveConfigurationClicked();
  TOrbes orbs;
  orbs.LoadConfig("Essai.ocnf");
  EXPECT_EQ(orbs.SlotName(0), "Orbes RS et RL (M. Dupont).orbv2");
  EXPECT_TRUE(orbs.LoadOrbSet(0));

  // A rename is held to the same limit; the set keeps its name when the new one is refused.
  AnswerInputs({tooLong + " bis", std::nullopt});
  d.RenameOrbSet();
  EXPECT_EQ(d.ListBox3->item(0)->text(), "Orbes RS et RL (M. Dupont)");
  EXPECT_TRUE(QFileInfo::exists(Lang("Orbes RS et RL (M. Dupont).orbv2")));
}

// A configuration saved before names were checked holds a name cut at 40 bytes: its set is
// found by that stored name, and a rename gives it a name kept whole.
TEST_F(OrbsEditorTest, ASetOfANameKeptCutIsFoundAndCanBeRenamed) {
  const QString full = "Orbes pour les revolutions solaires et lunaires.orbv2";
  QByteArray set(236192, '\0');
  set[2 * ((0 * 61 + 1) * 44 + 0)] = char(77);  // Sun / Sun conjunction 77'
  ASSERT_TRUE(WriteAll(Lang(full), set));
  QByteArray config(2142, '\0');
  for (int s = 0; s < 21; ++s) std::memset(config.data() + s * 102 + 41, 255, 61);
  std::memcpy(config.data(), full.toLatin1().constData(), 40);  // what the slot kept
  config[41] = char(157);
  ASSERT_TRUE(WriteAll(Lang("Ancienne.ocnf"), config));
  Vars.FilenameConfigOrbes = "Ancienne.ocnf";
  TDlgModifOrbesMyrel d(nullptr, 107);
  ASSERT_EQ(d.ListBox2->currentItem()->data(Qt::UserRole).toString(), "Ancienne.ocnf");
  ASSERT_EQ(d.ListBox3->count(), 1);
  EXPECT_EQ(QFileInfo(d.OrbFileName).fileName(), full);
  EXPECT_EQ(d.Orbs.At(0, 1, 0), 77);
  AnswerInput("Orbes RS et RL");
  d.RenameOrbSet();
  EXPECT_TRUE(QFileInfo::exists(Lang("Orbes RS et RL.orbv2")));
  EXPECT_FALSE(QFileInfo::exists(Lang(full)));
  d.SaveConfigurationClicked();
  EXPECT_EQ(QByteArray(ReadAll(Lang("Ancienne.ocnf")).constData()), QByteArray("Orbes RS et RL.orbv2"));
}

// Selecting another set with unsaved edits asks first; "no" drops them, "cancel" keeps them.
TEST_F(OrbsEditorTest, UnsavedEditsAreNeverDroppedSilently) {
  TDlgModifOrbesMyrel d(nullptr, 107);
  ASSERT_GE(d.ListBox3->count(), 2);
  const int first = d.ListBox3->currentRow();
  const int other = first == 0 ? 1 : 0;
  SetCell(d, 1, 1, 9);
  Recorder().questionAnswer = mrCancel;
  EXPECT_FALSE(d.SelectOrbSet(other));
  EXPECT_TRUE(d.Modified);
  EXPECT_EQ(d.Grid->item(1, 1)->text(), "9");
  const QString path = d.OrbFileName;
  const QByteArray before = ReadAll(path);
  Recorder().questionAnswer = mrYes;
  EXPECT_TRUE(d.SelectOrbSet(other));
  EXPECT_FALSE(d.Modified);
  EXPECT_EQ(CellAt(ReadAll(path), 0, 1, 0), 9 * 60 + CellAt(before, 0, 1, 0) % 60);
}

// A version-1 set (43 aspect rows) picked anywhere lands converted in the language folder.
TEST_F(OrbsEditorTest, VersionOneSetsAreImported) {
  TDlgModifOrbesMyrel d(nullptr, 107);
  std::vector<int16_t> legacy(44 * 43 * 44, 0);
  legacy[(0 * 43 + 5) * 44 + 5] = 450;  // Sun / Jupiter trine 7°30'
  legacy[(3 * 43 + 42) * 44 + 7] = 11;
  QTemporaryDir elsewhere;
  const QString file = elsewhere.filePath("Anciens.orb");
  ASSERT_TRUE(WriteAll(file, QByteArray(reinterpret_cast<const char*>(legacy.data()), int(legacy.size() * 2))));
  const int sets = d.ListBox3->count();
  d.ImportOldOrbFile(file);
  ASSERT_EQ(d.ListBox3->count(), sets + 1);
  EXPECT_EQ(d.ListBox3->currentItem()->text(), "Anciens");
  const QByteArray v2 = ReadAll(Lang("Anciens.orbv2"));
  ASSERT_EQ(v2.size(), 236192);
  EXPECT_EQ(CellAt(v2, 0, 5, 5), 450);
  EXPECT_EQ(CellAt(v2, 3, 42, 7), 11);
  EXPECT_EQ(CellAt(v2, 3, 43, 7), 60);
  EXPECT_EQ(CellAt(v2, 3, 51, 7), 0);
  EXPECT_EQ(d.Orbs.At(0, 5, 5), 450);
  // A file of another size is refused, nothing written.
  ASSERT_TRUE(WriteAll(elsewhere.filePath("Court.orb"), QByteArray(1000, '\0')));
  d.ImportOldOrbFile(elsewhere.filePath("Court.orb"));
  EXPECT_FALSE(QFileInfo::exists(Lang("Court.orbv2")));
  // The message names the file and its size, in the edition's way of writing numbers.
  EXPECT_TRUE(LastBox().contains("Court.orb")) << LastBox().toStdString();
  EXPECT_TRUE(LastBox().contains(QLocale(QLocale::French).toString(1000))) << LastBox().toStdString();
  EXPECT_EQ(d.ListBox3->count(), sets + 1);
}

// OK with no aspect type checked stays on page 3; otherwise the options are stored.
TEST_F(OrbsEditorTest, OkStoresTheOptionsAndRefusesNoAspect) {
  TDlgModifOrbesMyrel d(nullptr, 107);
  for (int t = 0; t <= 50; ++t) d.AspectList->item(t)->setCheckState(Qt::Unchecked);
  d.Confirm();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(d.PageControl1->currentIndex(), 2);
  EXPECT_EQ(LastBox(), GetResText("noaspsel"));
  d.AspectList->item(5)->setCheckState(Qt::Checked);
  d.VolumeSpin->setValue(130);
  EXPECT_TRUE(d.PreviewButton->isEnabled());
  d.SeparatingSpin->setValue(70);
  EXPECT_TRUE(d.SeparatingLabel->text().contains("70%"));
  EXPECT_TRUE(d.ApplyingLabel->text().contains("30%"));
  d.Confirm();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(Vars.VolumeAspects, 130);
  EXPECT_EQ(Vars.separatif, 70);
  EXPECT_TRUE(Vars.AspectsUsed[5]);
  EXPECT_FALSE(Vars.AspectsUsed[1]);
}

// Backup while a database is held open, a setting and a row changed, restore: both back.
TEST_F(OrbsEditorTest, BackupAndRestoreBringSettingsAndDatabasesBack) {
  // The user's places, of the schema the atlas gives them (a restore takes no other), held open.
  const QString dbPath = UserDataFolder() + UserCitiesFileName();
  SqlDatabase held;
  ASSERT_TRUE(held.Open(":memory:", SqlDatabase::Mode::Create));
  ASSERT_TRUE(held.ExecScript(QString("ATTACH DATABASE '%1' AS %2;").arg(dbPath, UserCitiesSchemaName())));
  ASSERT_TRUE(held.ExecScript(UserCitiesSchemaScript() +
                              "DELETE FROM usr.UserCities; INSERT INTO usr.UserCities (tablename, NameCity, indx) "
                              "VALUES ('FRA', 'Lyon', 1);"));
  const QByteArray config = ReadAll(Lang("defaut.ocnf"));
  ASSERT_EQ(config.size(), 2142);

  TSaveParams dlg(nullptr);
  QTemporaryDir backup;
  EXPECT_TRUE(dlg.Backup(backup.path()).isEmpty());
  EXPECT_TRUE(QFileInfo::exists(backup.filePath("defaut.ocnf")));
  EXPECT_TRUE(QFileInfo::exists(backup.filePath("usercities.db")));

  QByteArray changed = config;
  changed[50] = char(99);
  ASSERT_TRUE(WriteAll(Lang("defaut.ocnf"), changed));
  ASSERT_TRUE(held.ExecScript("UPDATE usr.UserCities SET NameCity = 'Brest';"));

  // The backup folder has lost a file: the rest comes back, the missing one is named.
  const QString lost = QDir(backup.path()).entryList({"*.orbv2"}, QDir::Files).value(0);
  ASSERT_FALSE(lost.isEmpty());
  ASSERT_TRUE(QFile::remove(backup.filePath(lost)));
  const QStringList failed = dlg.Restore(backup.path());
  EXPECT_EQ(ReadAll(Lang("defaut.ocnf")), config);
  SqlQuery q(held);
  ASSERT_TRUE(q.Prepare("SELECT NameCity FROM usr.UserCities"));
  ASSERT_TRUE(q.Open() && !q.Eof()) << q.LastError().toStdString();
  EXPECT_EQ(q.FieldText(0), "Lyon");
  EXPECT_TRUE(dlg.Restored);
  ASSERT_EQ(failed.size(), 1);
  EXPECT_TRUE(failed[0].contains(lost));

  // A target that cannot be a folder reports the failure.
  ASSERT_TRUE(WriteAll(backup.filePath("plain"), "x"));
  EXPECT_FALSE(dlg.Backup(backup.filePath("plain/sub")).isEmpty());
}

// The page's size report: client height as told, width plus 18, centred on the host.
TEST_F(OrbsEditorTest, BackupPageSizeReportCentresTheDialog) {
  TSaveParams dlg(nullptr);
  dlg.HostRect = QRect(100, 50, 1000, 800);
  EXPECT_TRUE(dlg.HandleAddress(QUrl::fromLocalFile(LanguageFolder() + QStringLiteral("scroll_200\u00a7300"))));
  EXPECT_EQ(dlg.size(), QSize(318, 200));
  EXPECT_EQ(dlg.pos(), QPoint(100 + (1000 - 318) / 2, 50 + (800 - 200) / 2));
  // "save" with the browser cancelled does nothing.
  int asked = 0;
  dlg.ChooseFolder = [&asked](bool forBackup) {
    EXPECT_TRUE(forBackup);
    ++asked;
    return QString();
  };
  EXPECT_TRUE(dlg.HandleAddress(QUrl::fromLocalFile(LanguageFolder() + "save")));
  EXPECT_EQ(asked, 1);
}

// The charts folder: a writable folder is taken, one that cannot be made is refused.
TEST_F(OrbsEditorTest, ChartsFolderMustBeWritable) {
  AppSettings().PathDocuments.clear();
  {
    TDlgFolderChoice dlg(nullptr);
    EXPECT_FALSE(AppSettings().PathDocuments.isEmpty());  // the default set at opening
    dlg.reject();
  }
  TDlgFolderChoice dlg(nullptr);
  ASSERT_TRUE(WriteAll(dir_.filePath("plain"), "x"));
  dlg.Edit1->setText(dir_.filePath("plain/charts"));
  Recorder().requests.clear();
  dlg.Confirm();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_FALSE(LastBox().isEmpty());
  const QString good = dir_.filePath("Mes themes");
  dlg.Edit1->setText(good);
  dlg.Confirm();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(AppSettings().PathDocuments, good);
  EXPECT_TRUE(QFileInfo(good).isDir());
}

}  // namespace
