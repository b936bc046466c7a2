// The dialogs that name, choose, rename and delete a settings file, as a user meets them:
// typed names, clicks on OK, Delete and Rename, the rename box answered, the folder read
// back. Files that come with the program keep their names.
#include "../transits/transit_fixture.h"

#include "foundation/gui/SmallDialogs.h"
#include "transits/gui/ConfigFileDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace {

class ConfigFileDialogs : public TTransitFolderTest {
 protected:
  void SetUp() override {
    TTransitFolderTest::SetUp();
    // The desktop trash of the test is its own folder's.
    keptData_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir_.path().toLocal8Bit());
    for (const char* name : {"mes transits.ptr", "lent.ptr", "transits.ptg", "transits.cop", "ville_parts.cnf",
                             "ville_parts_1.cnf"})
      ASSERT_TRUE(WriteAll(Lang(name), "x")) << name;
  }
  void TearDown() override {
    qputenv("XDG_DATA_HOME", keptData_);
    TTransitFolderTest::TearDown();
  }
  QByteArray keptData_;
  static QListWidgetItem* Select(QListWidget* list, const QString& name) {
    const auto found = list->findItems(name, Qt::MatchExactly);
    if (found.isEmpty()) return nullptr;
    list->setCurrentItem(found.first());
    return found.first();
  }
  static QStringList Names(QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
  }
  QString LastBox() const { return Boxes().empty() ? QString() : Boxes().back().message; }
};

// Answers the rename box with `name` once it is shown.
void AnswerRenameBox(const QString& name) {
  QTimer::singleShot(0, [name] {
    auto* dlg = qobject_cast<TDlgInputQuery*>(QApplication::activeModalWidget());
    if (!dlg) return AnswerRenameBox(name);
    dlg->Edit1->setText(name);
    dlg->PDJButton3->click();
  });
}

TEST_F(ConfigFileDialogs, SaveNamesTypedNamesAndRefusesTheProgramsOwn) {
  TDlgSavePreferencesListTransits dlg;
  dlg.Extension = QStringLiteral(".ptr");
  dlg.FillFileList(QStringLiteral("lent.ptr"), QStringLiteral("*.ptr"));
  EXPECT_TRUE(Names(dlg.ListBox1).contains(QStringLiteral("mes transits")));
  EXPECT_EQ(dlg.Edit1->text(), QStringLiteral("lent"));
  EXPECT_EQ(dlg.ListBox1->currentItem()->text(), QStringLiteral("lent"));

  struct Case {
    const char* typed;
    const char* chosen;  // empty: the dialog stays open
    const char* box;     // text key of the error box, empty none
  };
  const Case cases[] = {
      {"Mes.Transits", "mes_transits.ptr", ""},
      {"  Lent  ", "lent.ptr", ""},
      {"Nouveau.ptr", "nouveau.ptr", ""},
      {"a/b", "a_b.ptr", ""},
      {"", "", "pref1"},
      {"DEFAUT", "", "pref2"},
      {"default.ptr", "", "pref2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const size_t boxes = Boxes().size();
    dlg.ChosenName.clear();
    dlg.setResult(0);
    dlg.Edit1->setText(QString::fromUtf8(c.typed));
    dlg.Button1->click();
    EXPECT_EQ(dlg.ChosenName, QString::fromUtf8(c.chosen));
    EXPECT_EQ(dlg.result(), *c.chosen ? int(QDialog::Accepted) : 0);
    if (*c.box) {
      ASSERT_EQ(Boxes().size(), boxes + 1);
      EXPECT_EQ(LastBox(), GetResText(c.box));
    } else {
      EXPECT_EQ(Boxes().size(), boxes);
    }
  }
  // Typed separators become "_" in the edit itself.
  dlg.Edit1->clear();
  QTest::keyClicks(dlg.Edit1, QStringLiteral("a.b;c"));
  EXPECT_EQ(dlg.Edit1->text(), QStringLiteral("a_b_c"));
  // A click on "defaut" leaves the edit as it was.
  dlg.ListBox1->addItem(QStringLiteral("defaut"));
  emit dlg.ListBox1->itemClicked(dlg.ListBox1->findItems("defaut", Qt::MatchExactly).first());
  EXPECT_EQ(dlg.Edit1->text(), QStringLiteral("a_b_c"));
}

TEST_F(ConfigFileDialogs, ReservedNamesDependOnTheExtension) {
  struct Case {
    const char* name;
    const char* extension;
    bool replaceable;
  };
  const Case cases[] = {
      {"transits", ".cop", false}, {"transits", ".ptg", false}, {"transits", ".ptr", true},
      {"Lentes", ".ptg", false},   {"lentes", ".cop", true},    {"Defaut", ".ptr", false},
      {"roue de 90", ".cfgo2", false}, {"orbesoccidentales.x", ".cop", false}, {"mes transits", ".ptr", true},
      {"Transits Month calendar", ".ptr", false}, {"Transits calendrier mensuel", ".ptr", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + c.extension);
    TDlgSavePreferencesListTransits dlg;
    dlg.Extension = QString::fromUtf8(c.extension);
    const size_t boxes = Boxes().size();
    EXPECT_EQ(dlg.IsReplaceable(QString::fromUtf8(c.name)), c.replaceable);
    EXPECT_EQ(Boxes().size(), boxes + (c.replaceable ? 0 : 1));
  }
}

TEST_F(ConfigFileDialogs, DeleteGoesToTheTrashAfterTheQuestionAndRenameKeepsOtherFiles) {
  TDlgSavePreferencesListTransits dlg;
  dlg.Extension = QStringLiteral(".ptr");
  dlg.FillFileList(QString(), QStringLiteral("*.ptr"));
  auto* recorder = RecordingMessageBoxService();
  ASSERT_NE(recorder, nullptr);

  // "No" keeps the file; "Yes" moves it out of the folder and out of the list.
  ASSERT_TRUE(Select(dlg.ListBox1, QStringLiteral("lent")));
  recorder->questionAnswers = {mrNo};
  dlg.PDJButton1->click();
  EXPECT_TRUE(QFileInfo::exists(Lang("lent.ptr")));
  EXPECT_EQ(LastBox(), FormatResText(QStringLiteral("inbin"), QStringLiteral("lent")));
  ASSERT_TRUE(Select(dlg.ListBox1, QStringLiteral("lent")));
  recorder->questionAnswers = {mrYes};
  dlg.PDJButton1->click();
  EXPECT_FALSE(QFileInfo::exists(Lang("lent.ptr")));
  EXPECT_TRUE(QFileInfo::exists(dir_.path() + "/Trash/files/lent.ptr"));
  EXPECT_FALSE(Names(dlg.ListBox1).contains(QStringLiteral("lent")));

  // A rename onto an existing file is refused, both files kept; a plain name renames.
  ASSERT_TRUE(WriteAll(Lang("autre.ptr"), "y"));
  dlg.FillFileList(QString(), QStringLiteral("*.ptr"));
  ASSERT_TRUE(Select(dlg.ListBox1, QStringLiteral("mes transits")));
  AnswerRenameBox(QStringLiteral("autre"));
  dlg.Button4->click();
  EXPECT_EQ(LastBox(), FormatResText(QStringLiteral("cfgexists"), QStringLiteral("autre.ptr")));
  EXPECT_EQ(ReadAll(Lang("autre.ptr")), QByteArray("y"));
  ASSERT_TRUE(Select(dlg.ListBox1, QStringLiteral("mes transits")));
  AnswerRenameBox(QStringLiteral("../dehors"));
  dlg.Button4->click();
  EXPECT_TRUE(QFileInfo::exists(Lang("mes transits.ptr")));
  ASSERT_TRUE(Select(dlg.ListBox1, QStringLiteral("mes transits")));
  AnswerRenameBox(QStringLiteral("ete"));
  dlg.Button4->click();
  EXPECT_FALSE(QFileInfo::exists(Lang("mes transits.ptr")));
  EXPECT_EQ(ReadAll(Lang("ete.ptr")), QByteArray("x"));
  EXPECT_TRUE(Names(dlg.ListBox1).contains(QStringLiteral("ete")));
}

TEST_F(ConfigFileDialogs, LoadChoosesAListedFileAndGuardsTheProgramsOwn) {
  TDlgLoadPreferencesListTransits parts;
  parts.Extension = QStringLiteral(".cnf");
  parts.FillFileList(QStringLiteral("*_parts*.cnf"));
  EXPECT_EQ(Names(parts.ListBox1), QStringList{QStringLiteral("ville_parts")});
  parts.RefillList(QStringLiteral("ville_parts_1.cnf"), QStringLiteral("*_parts*.cnf"));
  EXPECT_EQ(parts.ListBox1->count(), 2);
  EXPECT_EQ(parts.ListBox1->currentItem()->text(), QStringLiteral("ville_parts_1"));

  TDlgLoadPreferencesListTransits dlg;
  dlg.Extension = QStringLiteral(".ptg");
  dlg.FillFileList(QStringLiteral("*.ptg"));
  EXPECT_FALSE(dlg.Button1->isEnabled());
  // OK without a choice says so and stays open.
  dlg.s->click();
  EXPECT_EQ(LastBox(), GetResText(QStringLiteral("selname")));
  EXPECT_TRUE(dlg.ChosenFile.isEmpty());
  EXPECT_NE(dlg.result(), int(QDialog::Accepted));
  // "transits" comes with the program under ".ptg": neither deleted nor renamed.
  ASSERT_TRUE(Select(dlg.ListBox1, QStringLiteral("transits")));
  EXPECT_TRUE(dlg.Button1->isEnabled());
  dlg.Button1->click();
  EXPECT_EQ(LastBox(), FormatResText(QStringLiteral("cantdelete"), QStringLiteral("transits")));
  dlg.Button4->click();
  EXPECT_TRUE(QFileInfo::exists(Lang("transits.ptg")));
  dlg.s->click();
  EXPECT_EQ(dlg.ChosenFile, QStringLiteral("transits.ptg"));
  EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
}

// The declination graph's colours over the 44 point entries: the table as worked by hand
// from the list of points (13: Venus, Jupiter, Neptune, the nodes, the Part of Fortune;
// 7: Saturn, 12-14, 23-25; 14: Ascendant, Midheaven); every other entry keeps its value.
// The scope object gives the user's table back when it ends, also when leaving by an exception.
TEST(DeclinationGraphColors, SetsTheirPointsOnlyAndComeBackAtTheEndOfTheScope) {
  const std::array<TColor, 44> before = Vars.PlanesColors;
  std::array<TColor, 44> own{};
  for (size_t p = 0; p < own.size(); ++p) own[p] = TColor(0x100000 + p);
  Vars.PlanesColors = own;
  std::array<TColor, 44> expected = own;
  for (size_t p : {3, 5, 8, 10, 11, 15}) expected[p] = 13;
  for (size_t p : {6, 12, 13, 14, 23, 24, 25}) expected[p] = 7;
  for (size_t p : {16, 17}) expected[p] = 14;
  SetDeclinationGraphColors();
  for (size_t p = 0; p < 44; ++p) EXPECT_EQ(Vars.PlanesColors[p], expected[p]) << "point " << p;

  Vars.PlanesColors = own;
  try {
    TDeclinationGraphColors graph;
    EXPECT_EQ(Vars.PlanesColors, expected);
    throw std::runtime_error("drawing failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Vars.PlanesColors, own);
  Vars.PlanesColors = before;
}

}  // namespace
