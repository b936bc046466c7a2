/*
 * Checks that forms show the captions, hints, colours and visibility held in the `dialogs` table
 * for the current language. The first tests use the program's own database and the mapping from
 * form names to table keys. The fixture then installs a data module on a temporary database, and
 * its tests call TranslateForm on hand-built widgets. Language and data module are shared by the
 * whole process, so the tests that change them set them again at the end.
 */
#include "foundation/DataModule.h"
#include "foundation/Language.h"
#include "foundation/gui/FormTranslation.h"
#include "foundation/gui/MessagesDlg.h"
#include "foundation/gui/SmallDialogs.h"
#include "platform/SqlDatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FormTranslation, BuiltFormsInBothEditions) {
  // The program's own database, built from resources/db.
  struct Case {
    int language;
    const char* cancel;
    const char* gauge;
    const char* wait;
  };
  const Case cases[] = {{LangFrench, "Annuler", "Veuillez patienter", "Veuillez patienter…"},
                        {LangEnglish, "Cancel", "Please wait", "Please wait…"}};
  // The language is set before the forms are built, because their texts are read straight after
  // construction with no call to TranslateForm here.
  for (const Case& c : cases) {
    SetLanguage(c.language);
    TDlgInputQuery query;
    EXPECT_EQ(query.PDJButton4->text(), c.cancel);
    TGaugeForm gauge;
    EXPECT_EQ(gauge.windowTitle(), c.gauge);
    EXPECT_EQ(gauge.Label1->text(), c.wait);
    TDlgWait wait;
    EXPECT_EQ(wait.Label1->text(), c.wait);
    TDlgEdit edit;
    EXPECT_EQ(edit.Button2->text(), c.cancel);
  }
  SetLanguage(LangFrench);
}

// A key is "dialogs" plus the lower-cased name without its final digit: "FormCharts2" gives
// "dialogsformcharts". "Myrel_Astro_2" does not follow that pattern and has a key of its own.
TEST(FormTranslation, FormKeys) {
  EXPECT_EQ(FormKey("FormCharts2"), "dialogsformcharts");
  EXPECT_EQ(FormKey("DlgDegres3"), "dialogsdlgdegres");
  EXPECT_EQ(FormKey("Myrel_Astro_2"), "dialogsvazform");
  EXPECT_EQ(FormKey("DlgInputQuery"), "dialogsdlginputquery");
}

// A database of our own with rows that exercise every rule.
class TranslationRules : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("dialogs.db");
    {
      // The inner block destroys the table and the connection before the data module opens the
      // same file.
      SqlDatabase db;
      ASSERT_TRUE(db.Open(path, SqlDatabase::Mode::Create));
      QFile schema(qEnvironmentVariable("MYREL_SOURCE_DIR") + "/resources/db/schema/dialogs.sql");
      ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
      ASSERT_TRUE(db.ExecScript(QString::fromUtf8(schema.readAll())));
      SqlTable table(db, "dialogs");
      // Filename, kind, name, caption, hint, font colour, visible, English caption, English hint
      struct Row {
        const char *file;
        int kind;
        const char *name, *caption, *hint;
        // A QVariant, so that a row can carry no colour at all, which is different from colour 0
        // (black).
        QVariant color;
        int visible;
        const char *captionE, *hintE;
      };
      // The first four file names differ in case, and one has spaces around it, yet all must match
      // the form named TestForm. The DialogsOther row repeats the name Button1 to show that
      // another form's caption is not picked up.
      const Row rows[] = {
          {" DialogsTestForm ", 0, "TestForm", "Essai", "", QVariant(), 1, "Test", ""},
          {"dialogstestform", 1, "Label1", "Nom", "", 255, 1, "Name", ""},
          {"DIALOGSTESTFORM", 2, "Edit1", "", "", QVariant(), 1, "", ""},
          {"DialogsTestForm", 9, "Label2", "Pas un bouton", "x", QVariant(), 1, "Not a button", "x"},
          {"DialogsTestForm", 4, "OpenWindows1", "Fenêtres", "", QVariant(), 0, "Windows", ""},
          {"DialogsTestForm", 4, "Quit1", "&Quitter", "", QVariant(), 1, "&Quit", ""},
          {"DialogsTestForm", 3, "TabSheet1", "Général", "", QVariant(), 1, "General", ""},
          {"DialogsTestForm", 18, "CheckBox1", "Afficher", "", QVariant(), 0, "Show", ""},
          {"DialogsTestForm", 10, "Button1", "Fermer", "", QVariant(), 1, "Close", ""},
          {"DialogsOther", 10, "Button1", "Autre", "", QVariant(), 1, "Other", ""},
          {"DialogsEmptyCaption", 0, "EmptyCaption", "", "", QVariant(), 1, "", ""},
      };
      for (const Row& r : rows) {
        ASSERT_GE(table.Insert({{"Filename", r.file}, {"ClassName", r.kind}, {"Name", r.name},
                                {"Caption", r.caption}, {"Hint", r.hint}, {"FontColor", r.color},
                                {"Visible", r.visible}, {"CaptionE", r.captionE}, {"HintE", r.hintE}}),
                  0)
            << table.LastError().toStdString();
      }
    }
    auto module = std::make_unique<TDataModuleBase>();
    ASSERT_TRUE(module->OpenDatabase(path));
    InstallDataModule(std::move(module));
  }
  // Replaces the module while the temporary folder still exists: the fixture's members, `dir`
  // among them, are destroyed after TearDown returns.
  void TearDown() override {
    auto module = std::make_unique<TDataModuleBase>();
    module->OpenDatabase();
    InstallDataModule(std::move(module));
    SetLanguage(LangFrench);
  }
  // The designed (French) form.
  struct Form : QWidget {
    // The designed texts differ from the table's in both languages, so an expectation can tell a
    // translated control from an untouched one. The widgets belong to the form, the page passes to
    // the tab widget in addTab, and the menu owns its actions, so nothing is deleted by hand.
    Form() {
      setObjectName("TestForm");
      setWindowTitle("Conçu");
      label = new QLabel("conçu", this);
      label->setObjectName("Label1");
      label->setToolTip("bulle");
      label2 = new QLabel("étiquette", this);
      label2->setObjectName("Label2");
      edit = new QLineEdit("texte", this);
      edit->setObjectName("Edit1");
      edit->setToolTip("bulle d'édition");
      tabs = new QTabWidget(this);
      auto* page = new QWidget;
      page->setObjectName("TabSheet1");
      tabs->addTab(page, "Onglet");
      check = new QCheckBox("coche", this);
      check->setObjectName("CheckBox1");
      button = new QPushButton("bouton", this);
      button->setObjectName("Button1");
      menu = new QMenu(this);
      openWindows = menu->addAction("Fenêtres ouvertes");
      openWindows->setObjectName("OpenWindows1");
      quit = menu->addAction("Sortir");
      quit->setObjectName("Quit1");
    }
    QLabel *label, *label2;
    QLineEdit* edit;
    QTabWidget* tabs;
    QCheckBox* check;
    QPushButton* button;
    QMenu* menu;
    QAction *openWindows, *quit;
  };
  QTemporaryDir dir;
};

TEST_F(TranslationRules, EachKindTakesItsColumns) {
  for (int language : {LangFrench, LangEnglish}) {
    SetLanguage(language);
    const bool en = language == LangEnglish;
    // A new form for each language: with a reused one, a control that was skipped could still show
    // the text of the language before.
    Form form;
    TranslateForm(&form);
    EXPECT_EQ(form.windowTitle(), en ? "Test" : "Essai");  // the form's own row
    EXPECT_EQ(form.label->text(), en ? "Name" : "Nom");
    EXPECT_EQ(form.label->toolTip(), "");  // a label's empty hint clears it
    // The colour number keeps red in its lowest byte, so 255 in the Label1 row becomes QColor(255,
    // 0, 0).
    EXPECT_EQ(form.label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(form.edit->toolTip(), "bulle d'édition");  // an edit's empty hint leaves it
    EXPECT_EQ(form.edit->text(), "texte");
    EXPECT_EQ(form.label2->text(), "étiquette");  // kind of another class: skipped
    // The OpenWindows1 row has the caption "Fenêtres" and visible 0, but neither is applied: the
    // action keeps its designed text and stays visible. The Quit1 row, of the same kind, does take
    // its caption.
    EXPECT_EQ(form.openWindows->text(), "Fenêtres ouvertes");
    EXPECT_TRUE(form.openWindows->isVisible());
    EXPECT_EQ(form.quit->text(), en ? "&Quit" : "&Quitter");
    EXPECT_EQ(form.tabs->tabText(0), en ? "General" : "Général");
    EXPECT_EQ(form.check->text(), en ? "Show" : "Afficher");
    // Tests isHidden because the form is never shown: isVisible would be false for every child
    // widget, whether or not the table hid it.
    EXPECT_TRUE(form.check->isHidden());  // the table hides it in either edition
    EXPECT_EQ(form.button->text(), en ? "Close" : "Fermer");  // rows after a skipped one still apply
  }
}

TEST_F(TranslationRules, AnEmptyFormCaptionKeepsTheDesignedOne) {
  QWidget form;
  form.setObjectName("EmptyCaption");
  form.setWindowTitle("Conçu");
  TranslateForm(&form);
  EXPECT_EQ(form.windowTitle(), "Conçu");
  QWidget unknown;  // no rows at all: left as designed
  unknown.setObjectName("NoSuchForm");
  unknown.setWindowTitle("Conçu");
  TranslateForm(&unknown);
  EXPECT_EQ(unknown.windowTitle(), "Conçu");
}

}  // namespace
