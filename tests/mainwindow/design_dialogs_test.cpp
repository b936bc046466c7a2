// The design dialogs and the chart display options as the user meets them: the
// real dialogs offscreen, driven by their buttons and lists, and what they leave in
// the settings, the design tables, the window record and the language folder.
#include "../shared/box_probe.h"

#include "drawing/ChartDesigns.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"
#include "drawing/gui/ChartDisplayDialogs.h"
#include "drawing/gui/DesignDialogs.h"
#include "mainwindow/ThemesList.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A base folder of its own (the build's database linked, an empty language folder),
// a design database of its own made the data module, and a recording message service.
class DesignDialogsTest : public testing::Test {
protected:
  void SetUp() override {
    saved_ = qgetenv("MYREL_BASE_DIR");
    keptVars_ = Vars;
    QFile::link(QString::fromUtf8(saved_) + "/astro_datas", base_.filePath("astro_datas"));
    QDir(base_.path()).mkpath("Ressources/FR/images");
    qputenv("MYREL_BASE_DIR", base_.path().toUtf8());
    ResetDataPaths();
    SetLanguage(LangFrench);
    ASSERT_TRUE(InitDataPaths());
    keptBoxes_ = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  }
  void TearDown() override {
    InstallMessageBoxService(std::move(keptBoxes_));
    InstallDataModule(nullptr);
    Vars = keptVars_;
    qputenv("MYREL_BASE_DIR", saved_);
    ResetDataPaths();
  }
  // A copy of the program's database (its texts) with designs 0..17, each of two
  // elements; `extraSql` runs after them.
  void UseDesignDatabase(const QString& extraSql = QString()) {
    QString sql = "DELETE FROM chartsDesign; DELETE FROM charts;";
    for (int d = 0; d <= 17; ++d)
      sql += QStringLiteral("INSERT INTO chartsDesign (indx, Name, EnName) VALUES (%1, 'Carte %1', 'Design %1');"
                            "INSERT INTO charts (indx, Index2, Figure) VALUES (%1, 0, 1);"
                            "INSERT INTO charts (indx, Index2, Figure) VALUES (%1, 1, 2);")
                 .arg(d);
    const QString path = base_.filePath("designs.db");
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(saved_) + "/astro_datas/myrel.db", path));
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
      SqlDatabase db;
      ASSERT_TRUE(db.Open(path, SqlDatabase::Mode::ReadWrite));
      ASSERT_TRUE(db.ExecScript(sql + extraSql)) << db.LastError().toStdString();
    }
    auto module = std::make_unique<TDataModuleBase>();
    ASSERT_TRUE(module->OpenDatabase(path));
    InstallDataModule(std::move(module));
  }
  int Rows(const char* table, int indx) {
    SqlQuery q(DataModule().Connection());
    EXPECT_TRUE(q.Prepare(QStringLiteral("select count(*) from %1 where indx = ?1").arg(table)));
    q.Bind(1, indx);
    EXPECT_TRUE(q.Open());
    return q.Field(0).toInt();
  }
  static QStringList ListIndexes(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->data(Qt::UserRole).toString();
    return out;
  }
  static void SelectDesign(TDesignPicker* picker, int indx) {
    for (int i = 0; i < picker->Grid->count(); ++i)
      if (picker->Grid->item(i)->data(Qt::UserRole).toInt() == indx) picker->Grid->setCurrentRow(i);
  }
  TRecordingMessageBoxService& Boxes() { return *RecordingMessageBoxService(); }
  QString Lang(const QString& rest) const { return base_.filePath("Ressources/FR/" + rest); }

  QTemporaryDir base_;
  QByteArray saved_;
  TVariables keptVars_;
  std::unique_ptr<TMessageBoxService> keptBoxes_;
};

TEST_F(DesignDialogsTest, ChooserOffersUsableDesignsAndDeletesOnlyTheAstrologersOwn) {
  struct Case {
    const char* what;
    int current;      // ChartType
    int design;       // the row deleted
    int answer;       // to the question
    bool failSecond;  // the elements' delete fails
    bool gone;
    TMessageKind lastBox;
  };
  const Case cases[] = {
      {"another design, yes", 0, 15, mrYes, false, true, TMessageKind::AskYesNo},
      {"another design, no", 0, 15, mrNo, false, false, TMessageKind::AskYesNo},
      {"the design in use is refused", 15, 15, mrYes, false, false, TMessageKind::Error},
      {"a failure between the deletes keeps both", 0, 16, mrYes, true, false, TMessageKind::Error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseDesignDatabase(c.failSecond ? "CREATE TRIGGER keep BEFORE DELETE ON charts BEGIN SELECT RAISE(ABORT, 'kept'); END;"
                                   : QString());
    Vars.ChartType = uint8_t(c.current);
    Boxes().requests.clear();
    Boxes().questionAnswer = c.answer;
    TDlgChoose_Chart dialog;
    // Designs 2 and 8-10 are not for a chart tab.
    EXPECT_EQ(ListIndexes(dialog.Picker->Grid),
              QString("0 1 3 4 5 6 7 11 12 13 14 15 16 17").split(' '));
    EXPECT_EQ(dialog.Picker->CurrentDesign(), c.current);
    SelectDesign(dialog.Picker, 12);
    EXPECT_FALSE(dialog.Picker->DeleteButton->isEnabled());  // the program's own designs stay
    SelectDesign(dialog.Picker, c.design);
    ASSERT_TRUE(dialog.Picker->DeleteButton->isEnabled());
    dialog.Picker->DeleteButton->click();
    ASSERT_FALSE(Boxes().requests.empty());
    EXPECT_EQ(Boxes().requests.back().kind, c.lastBox);
    EXPECT_EQ(Rows("chartsDesign", c.design), c.gone ? 0 : 1);
    EXPECT_EQ(Rows("charts", c.design), c.gone ? 0 : 2);
    EXPECT_EQ(Rows("charts", 0), 2);  // nothing else changes
    EXPECT_EQ(int(Vars.ChartType), c.current);
    // After a deletion the list holds every design left.
    if (c.gone) { EXPECT_EQ(dialog.Picker->Grid->count(), 17); }
  }
}

TEST_F(DesignDialogsTest, ChooserOkSetsTheDesignAndCancelPutsItBack) {
  UseDesignDatabase();
  Vars.ChartType = 3;
  {
    TDlgChoose_Chart dialog;
    SelectDesign(dialog.Picker, 13);
    dialog.reject();
    EXPECT_EQ(int(Vars.ChartType), 3);
  }
  TDlgChoose_Chart dialog;
  SelectDesign(dialog.Picker, 13);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.ChosenDesign, 13);
  EXPECT_EQ(int(Vars.ChartType), 13);
}

TEST_F(DesignDialogsTest, RestoreAndSaveListsReturnTheDesignOfTheEntry) {
  UseDesignDatabase("UPDATE chartsDesign SET Name = 'Carte 3' WHERE indx = 5;");
  TDlgRestoreChart restore;
  ASSERT_EQ(restore.ListBox1->count(), 11);
  restore.accept();  // nothing selected: the dialog stays
  EXPECT_NE(restore.result(), QDialog::Accepted);
  EXPECT_EQ(Boxes().requests.back().kind, TMessageKind::Error);
  restore.ListBox1->setCurrentRow(7);
  restore.accept();
  EXPECT_EQ(restore.ChosenDesign, 11);

  // The current design's entry is selected; two designs of one name give the first.
  Vars.ChartType = 5;
  TDlgSave_Chart save;
  EXPECT_EQ(save.ListBox1->currentRow(), 5);
  save.accept();
  EXPECT_EQ(save.ChosenDesign, 3);
  Vars.ChartType = 99;
  TDlgSave_Chart other;
  EXPECT_EQ(other.ListBox1->currentRow(), 0);
}

TEST_F(DesignDialogsTest, MultipleChartDialogWritesOnlyAtOk) {
  UseDesignDatabase();
  Vars.Charts_kind = 9;  // beyond the modes: opens on the first
  Vars.ChartType = 6;    // a North Indian design: no orientation
  Vars.OrientSidebySideChartOnLeftChart = 1;
  Vars.Triple_Chart = 3;
  Vars.Quadruple_Chart = 40;  // names no line: the second entry
  Vars.arrayResizeCharts.fill(100);
  const TVariables before = Vars;
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Annuler");
    Vars = before;
    TDlgChrtMultiples dialog;
    EXPECT_EQ(dialog.ListBox1->currentRow(), 0);
    EXPECT_EQ(dialog.ListBox3->currentRow(), 1);
    EXPECT_EQ(dialog.ListBox2->currentRow(), 3);
    EXPECT_TRUE(dialog.Orientation[1]->isChecked());
    EXPECT_FALSE(dialog.Orientation[0]->isEnabled());
    // Zooms typed for two modes are kept together.
    dialog.ListBox1->setCurrentRow(2);
    EXPECT_FALSE(dialog.Orientation[0]->isEnabled());
    dialog.SpinEdit1->setValue(120);
    dialog.ListBox1->setCurrentRow(0);
    EXPECT_TRUE(dialog.Orientation[0]->isEnabled());
    EXPECT_EQ(dialog.SpinEdit1->value(), 100);
    dialog.SpinEdit1->setValue(80);
    dialog.Orientation[2]->click();
    dialog.ListBox1->setCurrentRow(4);
    SelectDesign(dialog.Picker, 17);
    EXPECT_TRUE(dialog.Picker->DeleteButton->isEnabled());
    SelectDesign(dialog.Picker, 16);
    EXPECT_FALSE(dialog.Picker->DeleteButton->isEnabled());
    dialog.ListBox2->setCurrentRow(5);
    if (!ok) {
      dialog.reject();
      EXPECT_EQ(Vars, before);
      continue;
    }
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenMode, 4);
    EXPECT_EQ(dialog.ChosenDesign, 16);
    EXPECT_EQ(int(Vars.ChartType), 16);
    EXPECT_EQ(Vars.arrayResizeCharts[0], 80);
    EXPECT_EQ(Vars.arrayResizeCharts[2], 120);
    EXPECT_EQ(Vars.arrayResizeCharts[1], 100);
    EXPECT_EQ(int(Vars.OrientSidebySideChartOnLeftChart), 2);
    EXPECT_EQ(Vars.Triple_Chart, 5);
    EXPECT_EQ(Vars.Quadruple_Chart, 1);
  }
  // No mode selected: an error and nothing written.
  Vars = before;
  TDlgChrtMultiples dialog;
  dialog.ListBox1->clearSelection();
  dialog.ListBox1->setCurrentRow(-1);
  dialog.accept();
  EXPECT_EQ(Boxes().requests.back().kind, TMessageKind::Error);
  EXPECT_EQ(Vars, before);
}

// The build draws one picture per display mode into each edition's folder; the
// dialog shows the picture of the mode clicked, and an empty pane when it is missing.
TEST_F(DesignDialogsTest, MultipleChartDialogPreviewsEveryDisplayMode) {
  UseDesignDatabase();
  for (int language : {int(LangFrench), int(LangEnglish)}) {
    const QString folder = language == LangFrench ? "FR" : "EN";
    SCOPED_TRACE(folder.toStdString());
    SetLanguage(language);
    QDir(base_.path()).mkpath("Ressources/" + folder + "/images");
    for (int i = 1; i <= 7; ++i) {
      const QString name = QStringLiteral("Ressources/%1/images/Chart%2.jpg").arg(folder).arg(i);
      ASSERT_TRUE(QFile::link(QString::fromUtf8(saved_) + "/" + name, base_.filePath(name))) << name.toStdString();
    }
    Vars.Charts_kind = 0;
    TDlgChrtMultiples dialog;
    ASSERT_EQ(dialog.ListBox1->count(), 7);
    std::vector<QImage> shown;
    for (int mode = 6; mode >= 0; --mode) {  // from the last, so that every row is a change
      SCOPED_TRACE(mode);
      dialog.ListBox1->setCurrentRow(mode);
      const QImage picture = dialog.Image2->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
      ASSERT_FALSE(picture.isNull());
      EXPECT_EQ(picture.size(), QSize(391, 303));  // the pane's size, shown unscaled
      // Wheels drawn: a good part of the picture is drawn on, not the white ground.
      int drawn = 0;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) drawn += qGray(picture.pixel(x, y)) < 230;
      EXPECT_GT(drawn, picture.width() * picture.height() / 20);
      for (const QImage& other : shown) EXPECT_NE(picture, other);  // each mode its own picture
      shown.push_back(picture);
    }
    // A picture gone from the folder: the pane is left empty.
    QFile::remove(base_.filePath("Ressources/" + folder + "/images/Chart3.jpg"));
    dialog.ListBox1->setCurrentRow(2);
    EXPECT_TRUE(dialog.Image2->pixmap().isNull());
  }
  SetLanguage(LangFrench);
}

TEST_F(DesignDialogsTest, ChartOptionsEditTheWindowsModeTable) {
  TThemesList themes;
  const int w = themes.AddPlainWindow(QStringLiteral("w"), QString(), QStringLiteral("ShadBalas"));
  TDrawDefaults table{};
  for (auto& layout : table) layout = {{{0, 91, 0}, {0, 107, 0}, {0, 92, 0}, {0, 93, 0}, {0, 94, 0}}};
  themes.Record(w).DrawDefaults = table;
  Vars.Charts_kind = 5;
  struct Case {
    bool ok, keep;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(c.ok * 2 + c.keep);
    themes.Record(w).DrawDefaults = table;
    QFile::remove(Lang("drawDefaults.cnf"));
    Tdlg_select_chart dialog(nullptr, themes.Record(w).DrawDefaults, themes.GetChartEvent(w));
    ASSERT_EQ(dialog.ListBox2->count(), 3);  // three independent charts
    EXPECT_EQ(dialog.ListBox2->item(2)->text(), QStringLiteral("Carte 3"));
    dialog.Calcs = {92, 107, 3, 4};
    dialog.ListBox2->setCurrentRow(1);
    dialog.CheckBox1->click();
    // Chart 2 takes calculation 92; chart 3, which had it, takes 107.
    dialog.RadioCalcsClick(0);
    dialog.CheckBox2->setChecked(c.keep);
    if (c.ok)
      dialog.accept();
    else
      dialog.reject();
    const auto& layout = themes.Record(w).DrawDefaults[5];
    EXPECT_EQ(layout[1].Kind, c.ok ? 92 : 107);
    EXPECT_EQ(layout[2].Kind, c.ok ? 107 : 92);
    EXPECT_EQ(layout[1].WithNatal, c.ok ? 1 : 0);
    EXPECT_EQ(themes.Record(w).DrawDefaults[0], table[0]);
    QFile file(Lang("drawDefaults.cnf"));
    EXPECT_EQ(file.exists(), c.keep);
    if (c.keep && file.open(QIODevice::ReadOnly))
      { EXPECT_EQ(DrawDefaultsFromBytes(file.readAll()), themes.Record(w).DrawDefaults); }
  }
}

TEST_F(DesignDialogsTest, OutsideTextureNeverReplacesAPictureOfTheFolder) {
  auto writePicture = [](const QString& path, Qt::GlobalColor colour) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "PNG"));
  };
  writePicture(Lang("images/marbre.png"), Qt::red);
  QFile list(Lang("Texturesfilenames.txt"));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write("marbre.png\n");
  list.close();
  QTemporaryDir outside;
  writePicture(outside.filePath("Marbre.PNG"), Qt::blue);      // same name, another picture
  writePicture(outside.filePath("same.png"), Qt::green);
  writePicture(Lang("images/same.png"), Qt::green);             // already there, the same picture

  TDlgTextures dialog;
  ASSERT_EQ(dialog.TextureList, QStringList{"marbre.png"});
  ASSERT_TRUE(dialog.LoadExternalTexture(outside.filePath("Marbre.PNG")));
  EXPECT_EQ(dialog.TextureFile, QStringLiteral("marbre_2.png"));
  EXPECT_EQ(QImage(Lang("images/marbre.png")).pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(QImage(Lang("images/marbre_2.png")).pixelColor(0, 0), QColor(Qt::blue));
  ASSERT_TRUE(dialog.LoadExternalTexture(outside.filePath("same.png")));
  EXPECT_EQ(dialog.TextureFile, QStringLiteral("same.png"));
  EXPECT_FALSE(QFile::exists(Lang("images/same_2.png")));
  // Loading a listed texture again appends nothing and moves to the last line.
  ASSERT_TRUE(dialog.LoadExternalTexture(Lang("images/marbre.png")));
  EXPECT_EQ(dialog.TextureList, QStringList({"marbre.png", "marbre_2.png", "same.png"}));
  EXPECT_EQ(dialog.UpDown1->value(), 2);
  dialog.accept();
  EXPECT_EQ(dialog.TextureFile, QStringLiteral("same.png"));
  ASSERT_TRUE(list.open(QIODevice::ReadOnly));
  EXPECT_EQ(list.readAll(), QByteArray("marbre.png\nmarbre_2.png\nsame.png\n"));
}

// A design named like markup is asked about as typed in the real question box, which
// waits for the user (who says no): nothing in the name answers it, and the design stays.
TEST_F(DesignDialogsTest, ADesignNamedLikeMarkupIsAskedAboutAsTyped) {
  const QDir program(QString::fromUtf8(saved_) + "/Ressources/FR");
  for (const QString& f : program.entryList({"messages*"}, QDir::Files))
    ASSERT_TRUE(QFile::copy(program.filePath(f), Lang(f))) << f.toStdString();
  UseDesignDatabase();
  Vars.ChartType = 0;
  for (const QString& name : HostileNames()) {
    SCOPED_TRACE(name.toStdString());
    SqlQuery rename(DataModule().Connection());
    ASSERT_TRUE(rename.Prepare(QStringLiteral("update chartsDesign set Name = ?1 where indx = 15")));
    rename.Bind(1, name);
    ASSERT_TRUE(rename.Exec());
    TRealBoxProbe probe;
    EXPECT_FALSE(DeleteDesignAsked(15, name));
    ASSERT_EQ(probe.boxes, 1);
    EXPECT_TRUE(probe.last.text.contains(name)) << probe.last.text.toStdString();
    EXPECT_EQ(probe.last.injected, 0);
    EXPECT_FALSE(probe.last.pwned);
    EXPECT_EQ(Rows("chartsDesign", 15), 1);
    EXPECT_EQ(Rows("charts", 15), 2);
  }
}

}  // namespace
