// The general options dialog as a user meets it, offscreen: a control set on each page,
// OK, the configuration saved and read again, the dialog opened again showing the value;
// Cancel giving back settings and files as they were; named configurations; the style
// sheets after OK.
#include "settings_fixture.h"

#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/gui/ExtStringGrid.h"
#include "settings/gui/OptionsDlg.h"
#include "settings/gui/OrbsEditor.h"
#include "settings/gui/SavePreferences.h"
#include "texts/gui/Fontlist.h"
#include "transits/gui/ConfigFileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QLabel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Runs `act` on the modal dialog of class D once it is shown.
template <class D>
void WhenModal(std::function<void(D*)> act, int triesLeft = 3000) {
  QTimer::singleShot(5, [act, triesLeft] {
    auto* dlg = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!dlg && triesLeft > 0) return WhenModal<D>(act, triesLeft - 1);
    ASSERT_NE(dlg, nullptr);
    act(dlg);
  });
}

void Click(TOptionsDlg& d, const char* radio) {
  auto* r = d.findChild<QRadioButton*>(QLatin1String(radio));
  ASSERT_NE(r, nullptr) << radio;
  r->click();
}
QListWidget* List(TOptionsDlg& d, const char* name) { return d.findChild<QListWidget*>(QLatin1String(name)); }
bool RowChecked(TOptionsDlg& d, const char* list, int row) { return List(d, list)->item(row)->checkState() == Qt::Checked; }
void CheckRow(TOptionsDlg& d, const char* list, int row, bool on) {
  List(d, list)->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}
template <class W>
W* Find(TOptionsDlg& d, const char* name) {
  W* w = d.findChild<W*>(QLatin1String(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

}  // namespace

class OptionsDialog : public TSettingsFolderTest {};

// One control on each page that changes what a chart shows or computes (and the others
// after): set, OK and saved under a name, the record reset and the file read again, the
// dialog opened again shows the value. The setting itself is checked after OK.
TEST_F(OptionsDialog, EveryPageKeepsItsValueThroughOkSaveAndReload) {
  struct Case {
    const char* what;
    int page;
    std::function<void(TOptionsDlg&)> set;
    std::function<bool()> stored;             // the record after OK
    std::function<bool(TOptionsDlg&)> shown;  // the dialog opened after the reload
  };
  const Case cases[] = {
      {"zodiac", 3,
       [](TOptionsDlg& d) {
         Find<QCheckBox>(d, "CheckBox39")->setChecked(true);
         Find<QComboBox>(d, "ComboBoxZodiaque")->setCurrentIndex(1);
       },
       [] { return Vars.Opts[0] && Vars.SVPUsed == 1; },
       [](TOptionsDlg& d) { return Find<QCheckBox>(d, "CheckBox39")->isChecked() && Find<QComboBox>(d, "ComboBoxZodiaque")->currentIndex() == 1; }},
      {"personal difference -0 30 0", 3,
       [](TOptionsDlg& d) {
         Find<QLineEdit>(d, "EditZC1")->setText("-0");
         Find<QLineEdit>(d, "EditZC2")->setText("30");
         Find<QLineEdit>(d, "EditZC3")->setText("0");
       },
       [] { return std::abs(Vars.DiffsvpAnayamsa + 0.5000001) < 1e-9; },
       [](TOptionsDlg& d) { return Find<QLineEdit>(d, "EditZC1")->text() == "-0" && Find<QLineEdit>(d, "EditZC2")->text() == "30"; }},
      {"true nodes", 3, [](TOptionsDlg& d) { CheckRow(d, "CheckListBoxAstronomy", 2, !Vars.UseTrueNodes); },
       [v = !Vars.UseTrueNodes] { return Vars.UseTrueNodes == v; },
       [v = !Vars.UseTrueNodes](TOptionsDlg& d) { return RowChecked(d, "CheckListBoxAstronomy", 2) == v; }},
      {"Koch houses", 13, [](TOptionsDlg& d) { Click(d, "RadioGroup2_2"); }, [] { return Vars.UsedDomification == 3; },
       [](TOptionsDlg& d) { return Find<QRadioButton>(d, "RadioGroup2_2")->isChecked(); }},
      {"Pluto not used", 4, [](TOptionsDlg& d) { CheckRow(d, "CheckListBoxUsedPlanes", 9, false); },
       [] { return !Vars.CorpsRecherches1[9]; }, [](TOptionsDlg& d) { return !RowChecked(d, "CheckListBoxUsedPlanes", 9); }},
      {"Aldebaran drawn", 4, [](TOptionsDlg& d) { CheckRow(d, "CheckListBox1", 8, true); }, [] { return Vars.UseFixedStars[0]; },
       [](TOptionsDlg& d) { return RowChecked(d, "CheckListBox1", 8); }},
      {"Uranus astronomical", 6, [](TOptionsDlg& d) { Click(d, "GroupBox5_1"); }, [] { return Vars.UranusStyle == 1; },
       [](TOptionsDlg& d) { return Find<QRadioButton>(d, "GroupBox5_1")->isChecked(); }},
      {"planet size", 2, [](TOptionsDlg& d) { Find<QSpinBox>(d, "UpDown1")->setValue(8); }, [] { return Vars.PlaneScale == 20; },
       [](TOptionsDlg& d) { return Find<QSpinBox>(d, "UpDown1")->value() == 8; }},
      {"orientation 13", 2, [](TOptionsDlg& d) { Find<QComboBox>(d, "ComboBox3")->setCurrentIndex(13); },
       [] { return Vars.Orientersur == 13; }, [](TOptionsDlg& d) { return Find<QComboBox>(d, "ComboBox3")->currentIndex() == 13; }},
      {"positions drawn", 2, [](TOptionsDlg& d) { CheckRow(d, "CheckListBox3", 3, !Vars.DegresDessines); },
       [v = !Vars.DegresDessines] { return Vars.DegresDessines == v; },
       [v = !Vars.DegresDessines](TOptionsDlg& d) { return RowChecked(d, "CheckListBox3", 3) == v; }},
      {"special names turn four settings on", 2, [](TOptionsDlg& d) { CheckRow(d, "CheckListBox3", 7, true); },
       [] { return Vars.UseAbrevForNamePlanes && Vars.DrawNameFixedStars && Vars.DrawNameNodes && Vars.DrawNameBlackPoints; },
       [](TOptionsDlg& d) { return RowChecked(d, "CheckListBox3", 7); }},
      {"American dates", 2, [](TOptionsDlg& d) { Click(d, "RadioGroup3_1"); }, [] { return Vars.FormatCalendar == 1; },
       [](TOptionsDlg& d) { return Find<QRadioButton>(d, "RadioGroup3_1")->isChecked(); }},
      {"midpoints in zodiac order", 0, [](TOptionsDlg& d) { Click(d, "RadioMidPoints_1"); }, [] { return !Vars.MidPointsMinDistance; },
       [](TOptionsDlg& d) { return Find<QRadioButton>(d, "RadioMidPoints_1")->isChecked(); }},
      {"horary houses off", 0, [](TOptionsDlg& d) { Find<QCheckBox>(d, "CheckBox5")->setChecked(false); },
       [] { return Vars.horaryDomification == -1; },
       [](TOptionsDlg& d) { return !Find<QCheckBox>(d, "CheckBox5")->isChecked() && !Find<QComboBox>(d, "ComboBox5")->isEnabled(); }},
      {"interpretation titles", 1, [](TOptionsDlg& d) { Find<QCheckBox>(d, "CheckBox48")->setChecked(!Vars.WriteTitleInterp); },
       [v = !Vars.WriteTitleInterp] { return Vars.WriteTitleInterp == v; },
       [v = !Vars.WriteTitleInterp](TOptionsDlg& d) { return Find<QCheckBox>(d, "CheckBox48")->isChecked() == v; }},
      {"Moon combustion 12", 5, [](TOptionsDlg& d) { Find<QSpinBox>(d, "UpDown10")->setValue(12); },
       [] { return Vars.OrbeCombustion[0] == 12; }, [](TOptionsDlg& d) { return Find<QSpinBox>(d, "UpDown10")->value() == 12; }},
      {"Yogini dasas", 12, [](TOptionsDlg& d) { Click(d, "Dasas_2"); }, [] { return Vars.iPeriodes == 2; },
       [](TOptionsDlg& d) { return Find<QRadioButton>(d, "Dasas_2")->isChecked(); }},
      {"almutens after Ptolemy", 8, [](TOptionsDlg& d) { Click(d, "AlmutensCalcGroup_1"); }, [] { return Vars.DignitiesMethod == 1; },
       [](TOptionsDlg& d) { return Find<QRadioButton>(d, "AlmutensCalcGroup_1")->isChecked(); }},
      {"Moon exaltation none", 8,
       [](TOptionsDlg& d) {
         Find<QComboBox>(d, "ComboBoxRules")->setCurrentIndex(1);
         Find<QSpinBox>(d, "UpDown31")->setValue(0);
       },
       [] { return Vars.Maitrises[1][2] == 0; },
       [](TOptionsDlg& d) {
         Find<QComboBox>(d, "ComboBoxRules")->setCurrentIndex(1);
         return Find<QSpinBox>(d, "UpDown31")->value() == 0;
       }},
      {"stars orb 25 stored as 5", 9, [](TOptionsDlg& d) { Find<QSpinBox>(d, "SpinsEdit1")->setValue(25); },
       [] { return Vars.StarsOrbInMn == 5; }, [](TOptionsDlg& d) { return Find<QSpinBox>(d, "SpinsEdit1")->value() == 5; }},
      {"almutens table printed", 14, [](TOptionsDlg& d) { Click(d, "RadioGroup7_1"); }, [] { return Vars.PrintDrawTable == 1; },
       [](TOptionsDlg& d) { return Find<QRadioButton>(d, "RadioGroup7_1")->isChecked(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString keptIn;
    {
      TOptionsDlg d;
      d.SetPage(c.page);
      c.set(d);
      // OK keeps the settings without asking a name: in the user's own configuration,
      // the shipped one being never written over.
      d.Button7->click();
      EXPECT_EQ(d.result(), QDialog::Accepted);
      EXPECT_TRUE(c.stored());
      keptIn = Lang(d.ConfigurationName());
      EXPECT_FALSE(IsProtectedDefaultConfiguration(keptIn));
    }
    ASSERT_TRUE(QFileInfo::exists(keptIn));
    Vars = *kept_;
    ASSERT_TRUE(LoadConfiguration(keptIn));
    EXPECT_TRUE(c.stored());
    TOptionsDlg again;
    again.SetPage(c.page);
    EXPECT_TRUE(c.shown(again));
    again.Button8->click();
  }
}

// The midpoint choice survives the configuration file and the global settings file,
// each way.
TEST_F(OptionsDialog, MidpointChoiceSurvivesBothFiles) {
  for (bool shortest : {false, true}) {
    SCOPED_TRACE(shortest);
    Vars.MidPointsMinDistance = shortest;
    ASSERT_TRUE(SaveConfiguration(QStringLiteral("mid")));
    ASSERT_TRUE(WriteGlobalIni(GlobalSettingsPath()));
    Vars.MidPointsMinDistance = !shortest;
    ASSERT_TRUE(LoadConfiguration(Lang("mid.cfgo2")));
    EXPECT_EQ(Vars.MidPointsMinDistance, shortest);
    Vars.MidPointsMinDistance = !shortest;
    ReadGlobalIni(GlobalSettingsPath());
    EXPECT_EQ(Vars.MidPointsMinDistance, shortest);
  }
}

// Cancel after changes on many pages: the record, the working sets and every file of
// the base folder are as they were, a formula file written meanwhile included.
TEST_F(OptionsDialog, CancelChangesNothing) {
  const TVariables before = Vars;
  const TPointSet active = ActivePointSet();
  const auto files = Snapshot();
  TOptionsDlg d;
  const auto afterOpen = Snapshot();  // the backups the dialog takes when it opens
  d.SetPage(3);
  Find<QCheckBox>(d, "CheckBox39")->setChecked(!Vars.Opts[0]);
  Click(d, "RadioGroup2_3");
  CheckRow(d, "CheckListBoxUsedPlanes", 0, false);
  Find<QSpinBox>(d, "UpDown1")->setValue(3);
  d.SetPage(16);
  d.StringGrid2->setCurrentCell(0, 0);
  Find<QPushButton>(d, "Button4")->click();
  Find<QPushButton>(d, "Button9")->click();
  EXPECT_NE(Snapshot(), afterOpen);
  d.Button8->click();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_TRUE(Vars == before);
  EXPECT_EQ(ActivePointSet(), active);
  auto now = Snapshot();
  for (auto it = afterOpen.begin(); it != afterOpen.end(); ++it)
    if (!files.contains(it.key())) now.remove(it.key());  // the backups
  EXPECT_EQ(now, files);
}

// Named configurations: saved under "test1", changed, opened again: the values come back;
// the default name is refused; the row "open" of the list loads the file chosen.
TEST_F(OptionsDialog, NamedConfigurationsSaveAndOpen) {
  TOptionsDlg d;
  Find<QSpinBox>(d, "UpDown1")->setValue(5);
  WhenModal<TDlgSavePreferences>([](TDlgSavePreferences* s) {
    s->Edit1->setText("Test1");
    s->Button1->click();
  });
  d.ListBox2Click(17);
  ASSERT_TRUE(QFileInfo::exists(Lang("test1.cfgo2")));
  // The parts of the old configuration went with the new name.
  EXPECT_TRUE(QFileInfo::exists(Lang("test1_partsD.cnf")));
  EXPECT_EQ(d.ConfigurationName(), QStringLiteral("test1.cfgo2"));
  // "Save under a name" saved what the dialog showed; the record waits for OK.
  Vars.PlaneScale = 14;
  Find<QSpinBox>(d, "UpDown1")->setValue(9);
  WhenModal<TDlgLoadPreferencesListTransits>([](TDlgLoadPreferencesListTransits* o) {
    const auto found = o->ListBox1->findItems("test1", Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty());
    o->ListBox1->setCurrentItem(found.first());
    o->s->click();
  });
  d.ListBox2Click(18);
  EXPECT_EQ(Vars.PlaneScale, 17);
  EXPECT_EQ(Find<QSpinBox>(d, "UpDown1")->value(), 5);

  // The default name: refused in the dialog, the file unchanged.
  const QByteArray defaut = ReadAll(Lang("Defaut.cfgo2"));
  WhenModal<TDlgSavePreferences>([](TDlgSavePreferences* s) {
    s->Edit1->setText("Defaut");
    s->Button1->click();
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(s->Edit1->text().isEmpty());
    s->Button2->click();
  });
  d.ListBox2Click(17);
  EXPECT_EQ(ReadAll(Lang("Defaut.cfgo2")), defaut);
  d.Button8->click();
}

// The save-as dialog: protected names by extension, a deleted file in the trash.
TEST_F(OptionsDialog, SaveAsDialogProtectsTheProgramsFilesAndDeletesToTheTrash) {
  TDlgSavePreferences cop;
  cop.Extension = ".cop";
  EXPECT_FALSE(cop.IsDeletable("transits"));
  EXPECT_FALSE(cop.IsDeletable("carte vierge"));
  TDlgSavePreferences cfg;
  cfg.Extension = ".cfgo2";
  EXPECT_TRUE(cfg.IsDeletable("transits"));
  EXPECT_FALSE(cfg.IsDeletable("carte vierge"));
  ASSERT_TRUE(WriteAll(Lang("vieille.cfgo2"), "x"));
  cfg.FillList(QString(), "*.cfgo2");
  const auto found = cfg.ListBox1->findItems("vieille", Qt::MatchExactly);
  ASSERT_FALSE(found.isEmpty());
  cfg.ListBox1->setCurrentItem(found.first());
  Recorder().questionAnswer = mrYes;
  cfg.PDJButton1->click();
  EXPECT_FALSE(QFileInfo::exists(Lang("vieille.cfgo2")));
  EXPECT_TRUE(QFileInfo::exists(dir_.path() + "/xdg/Trash/files/vieille.cfgo2"));
  // The file chooser of a folder: the typed name with the extension, in that folder.
  TDlgFiles files(nullptr, dir_.path() + "/", "Natal.COP", "cop");
  EXPECT_EQ(files.Edit1->text(), QStringLiteral("natal"));
  files.Edit1->clear();
  files.OkClick();
  EXPECT_TRUE(files.ChosenPath.isEmpty());
  files.Edit1->setText(" rs ");
  files.OkClick();
  EXPECT_EQ(files.ChosenPath, dir_.path() + "/rs.cop");
}

// List row 19 "Configuration d'origine": the file chooser of the configurations the
// program ships (astro_datas/Restore of the edition) opens on them; the one chosen fills
// the pages, and OK applies it; Cancel in the chooser changes nothing.
TEST_F(OptionsDialog, ShippedConfigurationIsTakenThroughTheFileChooser) {
  const QString restore = dir_.path() + "/astro_datas/Restore/FR/";
  ASSERT_TRUE(QDir().mkpath(restore));
  const int16_t kept = Vars.PlaneScale;
  Vars.PlaneScale = 17;
  ASSERT_TRUE(SaveConfiguration(restore + "origine.cfgo2"));
  Vars.PlaneScale = kept;
  TOptionsDlg d(nullptr);
  ASSERT_EQ(d.ListBox2->count(), 20);
  const int before = Find<QSpinBox>(d, "UpDown1")->value();
  WhenModal<TDlgFiles>([](TDlgFiles* f) { f->reject(); });
  d.ListBox2Click(19);
  EXPECT_EQ(Find<QSpinBox>(d, "UpDown1")->value(), before);
  QStringList listed;
  WhenModal<TDlgFiles>([&listed](TDlgFiles* f) {
    for (int i = 0; i < f->ListBox1->count(); ++i) listed << f->ListBox1->item(i)->text();
    f->Edit1->setText("origine");
    f->OkClick();
  });
  d.ListBox2Click(19);
  EXPECT_EQ(listed, QStringList{"origine"});
  EXPECT_EQ(Find<QSpinBox>(d, "UpDown1")->value(), 17 - 12);
  d.Button7->click();
  EXPECT_EQ(Vars.PlaneScale, 17);
}

// After OK the style sheets hold the fonts and colour chosen; Cancel leaves them.
TEST_F(OptionsDialog, StyleSheetsFollowOkNotCancel) {
  const QString chart = Lang("css/StyleZUL.css"), interp = Lang("css/StyleZULInterp.css");
  const QByteArray chartBefore = ReadAll(chart), interpBefore = ReadAll(interp);
  const QStringList families = QFontDatabase::families();
  ASSERT_GE(families.size(), 2);
  const QString family = families.last();
  const auto choose = [&](TOptionsDlg& d) {
    d.SetPage(6);
    List(d, "ListBoxFontes")->setCurrentItem(List(d, "ListBoxFontes")->findItems(family, Qt::MatchExactly).first());
    d.SetPage(1);
    List(d, "ListBox1")->setCurrentItem(List(d, "ListBox1")->findItems(family, Qt::MatchExactly).first());
    WhenModal<QColorDialog>([](QColorDialog* c) {
      c->setCurrentColor(QColor(0x12, 0x34, 0x56));
      c->accept();
    });
    Find<QPushButton>(d, "ChangeColorText")->click();
  };
  {
    TOptionsDlg d;
    choose(d);
    d.Button8->click();
  }
  EXPECT_EQ(ReadAll(chart), chartBefore);
  EXPECT_EQ(ReadAll(interp), interpBefore);
  {
    TOptionsDlg d;
    choose(d);
    d.Button7->click();
  }
  EXPECT_EQ(ReadCssFontFamily(chart), family.section(u' ', 0, 0));
  EXPECT_EQ(ReadCssFontFamily(interp), family.section(u' ', 0, 0));
  const auto color = ReadCssRuleColor(LoadFileToStr(interp), QStringLiteral("P{"));
  ASSERT_TRUE(color.has_value());
  EXPECT_EQ(*color, 0x563412u);
  EXPECT_EQ(Vars.fontchart, family);
}

// The aspects page lists the orb configurations under the edition's names; one chosen there
// (by the keys as well as by the mouse) is the one the orbs editor opens on.
TEST_F(OptionsDialog, OrbsEditorOpensOnTheConfigurationChosen) {
  Vars.FilenameConfigOrbes = QStringLiteral("defaut.ocnf");
  // A user's configuration whose name holds a dot is listed whole.
  const QString dotted = QDir(LanguageFolder()).filePath(QStringLiteral("Cabinet v1.2.ocnf"));
  ASSERT_TRUE(QFile::copy(QDir(LanguageFolder()).filePath(QStringLiteral("defaut.ocnf")), dotted));
  const auto removeDotted = qScopeGuard([dotted] { QFile::remove(dotted); });
  TOptionsDlg d;
  d.SetPage(15);
  QListWidget* list = List(d, "ListBox3");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->currentItem(), nullptr);
  EXPECT_EQ(list->currentItem()->text(), QString::fromUtf8("Défaut"));
  const auto row = [list](const char* name) {
    const auto found = list->findItems(QString::fromUtf8(name), Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
  };
  ASSERT_NE(row("Traditionnelle"), nullptr);
  ASSERT_NE(row("Humaniste"), nullptr);
  EXPECT_NE(row("Cabinet v1.2"), nullptr);
  struct Case {
    const char* choice;
    bool byKeys;
  };
  for (const Case& c : {Case{"Traditionnelle", false}, Case{"Humaniste", true}}) {
    SCOPED_TRACE(c.choice);
    QListWidgetItem* item = row(c.choice);
    if (c.byKeys) {
      list->setFocus();
      list->setCurrentRow(0);
      while (list->currentItem() != item && list->currentRow() < list->count() - 1) QTest::keyClick(list, Qt::Key_Down);
    } else {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    ASSERT_EQ(list->currentItem(), item);
    QString opened;
    WhenModal<TDlgModifOrbesMyrel>([&opened](TDlgModifOrbesMyrel* editor) {
      opened = editor->ListBox2->currentItem() ? editor->ListBox2->currentItem()->text() : QString();
      editor->reject();
    });
    Find<QPushButton>(d, "ButtonChOrbs")->click();
    EXPECT_EQ(opened, QString::fromUtf8(c.choice));
  }
}

// The city of horary charts is named with its region when it has one, and alone when
// nothing is known of it but its name: never with empty brackets ("London ()").
TEST_F(OptionsDialog, HoraryCityNeverShowsEmptyBrackets) {
  struct Case {
    int language;
    const char* region;
    const char* text;
  };
  const Case cases[] = {{LangEnglish, "", "City of horary and event charts: London"},
                        {LangEnglish, "Greater London", "City of horary and event charts: London (Greater London)"},
                        {LangFrench, "", "Ville des thèmes horaires et événementiels : London"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetLanguage(c.language);
    Vars.VillePredefine.namecity = QStringLiteral("London");
    Vars.VillePredefine.region = QString::fromUtf8(c.region);
    Vars.VillePredefine.pays = 0;  // no country the atlas names
    TOptionsDlg d;
    d.SetPage(0);
    EXPECT_EQ(Find<QLabel>(d, "Label3")->text(), QString::fromUtf8(c.text));
  }
  SetLanguage(LangFrench);
}

// The page list: a row opens its page, a page selects its row.
TEST_F(OptionsDialog, PageListRowsOpenTheirPages) {
  TOptionsDlg d;
  d.SetPage(16);
  EXPECT_EQ(d.ListBox2->currentRow(), 16);
  d.SetPage(12);
  EXPECT_EQ(d.ListBox2->currentRow(), 6);
  d.ListBox2Click(0);
  EXPECT_EQ(d.ActivePage(), 2);
  d.ListBox2Click(14);
  EXPECT_EQ(d.ActivePage(), 13);
  // The pages, then saving, opening and taking a shipped configuration.
  EXPECT_EQ(d.ListBox2->count(), 20);
  d.Button8->click();
}

// A style-sheet colour read from its rule.
TEST(CssRules, ColourOfTheRuleReadsAsTheProgramStoresIt) {
  EXPECT_EQ(ReadCssRuleColor("#basedocument P { color: #EBE7DA; }", "#basedocument p"), std::optional<uint32_t>(0xDAE7EB));
  EXPECT_EQ(ReadCssRuleColor("#basedocument P { color:black; }", "#basedocument P"), std::optional<uint32_t>(0));
  EXPECT_EQ(ReadCssRuleColor("body { color: red }", "#basedocument P"), std::nullopt);
}

// With no chart design offered (a square Indian chart in use) OK keeps the design; the
// colours of the last two aspect rows are stored like the others.
TEST_F(OptionsDialog, DesignKeptWithoutListAndLastAspectColoursStored) {
  Vars.ChartType = 8;
  {
    TOptionsDlg d;
    EXPECT_EQ(Find<QComboBox>(d, "ComboBox2")->count(), 0);
    d.SetPage(7);
    Click(d, "RadioGroupColors_2");
    auto* entries = Find<QComboBox>(d, "ComboBox1");
    ASSERT_EQ(entries->count(), 51);
    for (int row : {49, 50}) {
      entries->setCurrentIndex(row);
      WhenModal<QColorDialog>([row](QColorDialog* c) {
        c->setCurrentColor(QColor(row, 0x22, 0x33));
        c->accept();
      });
      Find<QPushButton>(d, "Button10")->click();
    }
    d.Button7->click();
  }
  EXPECT_EQ(Vars.ChartType, 8);
  EXPECT_EQ(Vars.aspectsColor[49], TColor(49 | (0x22 << 8) | (0x33 << 16)));
  EXPECT_EQ(Vars.aspectsColor[50], TColor(50 | (0x22 << 8) | (0x33 << 16)));
}

// The planet stepper of the planet analysis page goes through the active points only.
TEST(PlanetStepper, StepsThroughActivePointsAndWraps) {
  const uint64_t moonToMars = (1u << 1) | (1u << 2) | (1u << 4);
  EXPECT_EQ(NextStatePlanet(0, true, moonToMars), 1);
  EXPECT_EQ(NextStatePlanet(2, true, moonToMars), 4);
  EXPECT_EQ(NextStatePlanet(4, true, moonToMars), 0);
  EXPECT_EQ(NextStatePlanet(0, true, 0), 0);
  EXPECT_EQ(NextStatePlanet(4, false, moonToMars), 2);
  EXPECT_EQ(NextStatePlanet(1, false, moonToMars), 0);
  EXPECT_EQ(NextStatePlanet(22, true, ~uint64_t(0)), 25);
}
