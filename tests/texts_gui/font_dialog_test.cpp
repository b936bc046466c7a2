// The font and colour dialog: the colour written into the interpretation style sheet
// (only `color` properties), the custom colours kept in their file, and the dialog as a
// user meets it: the size box that takes digits only, OK that needs a font, and the
// colour button that rewrites the language folder's sheet.
#include "../mainwindow/private_base.h"
#include "../mainwindow/when_modal.h"

#include "foundation/HelpTopics.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Variables.h"
#include "texts/gui/Fontlist.h"

#include <QColorDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A paragraph rule, an italic paragraph rule and a heading rule after them, a background
// colour after those, and a body colour before them.
const QString kSheet = QStringLiteral(
    "body { color: #1f2a33; background: #fbfaf6; }\n"
    "P{ color: #1f2a33; margin: 0; }\n"
    "P.italic{ font-style: italic; color : #333333; }\n"
    "h1, h2 { font-family: Arial; color: #133a5c }\n"
    ".note { background-color: #ffffee; border-color:#aaaaaa; }\n"
    ".colorful { color: #010101; }\n");

TEST(FontColourSheet, TheChosenColourGoesIntoTheTextRulesOnly) {
  // Settings colours are $BBGGRR: red in the low byte.
  EXPECT_EQ(InterpColorHex(0x0000FF), QStringLiteral("#ff0000"));
  EXPECT_EQ(InterpColorHex(0xFF0000), QStringLiteral("#0000ff"));
  EXPECT_EQ(InterpColorHex(0x00A050), QStringLiteral("#50a000"));

  const std::optional<QString> sheet = SheetWithInterpColor(kSheet, 0x0000FF);
  ASSERT_TRUE(sheet.has_value());
  EXPECT_EQ(*sheet, QStringLiteral("body { color: #1f2a33; background: #fbfaf6; }\n"
                                   "P{ color:#ff0000; margin: 0; }\n"
                                   "P.italic{ font-style: italic; color :#ff0000; }\n"
                                   "h1, h2 { font-family: Arial; color:#ff0000}\n"
                                   ".note { background-color: #ffffee; border-color:#aaaaaa; }\n"
                                   ".colorful { color:#ff0000; }\n"));
  // A sheet without a paragraph rule is left as it is.
  EXPECT_FALSE(SheetWithInterpColor(QStringLiteral("p { color: black; }"), 0x0000FF).has_value());
}

TEST(FontColourSheet, CustomColoursRoundTripThroughTheirFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("ColorsFonts.cfg"));
  for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, QColor(i * 15, 255 - i * 10, 3 * i));
  ASSERT_TRUE(SaveCustomColors(file));
  EXPECT_TRUE(LoadFileToStr(file).startsWith(QStringLiteral("ColorA=00ff00\r\nColorB=0ff50")));
  for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, Qt::white);
  LoadCustomColors(file);
  for (int i = 0; i < QColorDialog::customCount(); ++i)
    EXPECT_EQ(QColorDialog::customColor(i), QColor(i * 15, 255 - i * 10, 3 * i)) << i;
}

class FontDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    keptColour = Vars.TextInterpColor;
  }
  void TearDown() override { Vars.TextInterpColor = keptColour; }
  PrivateBase base;
  int32_t keptColour = 0;
};

TEST_F(FontDialogTest, SizeBoxTakesDigitsOnlyAndOkNeedsAFont) {
  TDlgFontList dialog(nullptr, false, 12);
  dialog.SetSizeRange(6, 20);
  dialog.show();
  // The form's translation shows the size box; no colour without asking for it.
  EXPECT_TRUE(dialog.UpDown1->isVisible());
  EXPECT_TRUE(dialog.ControlFontStyle->isVisible());
  EXPECT_FALSE(dialog.ButtonColors->isVisible());
  EXPECT_EQ(dialog.ControlFontStyle->text(), QStringLiteral("AaBbCc\u00C9\u00E9"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Choisir une police de caractères"));
  QLineEdit* edit = dialog.Edit1();
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("a-"));
  EXPECT_EQ(edit->text(), QStringLiteral("12"));
  EXPECT_EQ(dialog.ChosenSize(), 12);
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("9"));
  EXPECT_EQ(dialog.ChosenSize(), 9);

  // No font chosen: OK leaves the dialog open.
  ASSERT_GT(dialog.ListBoxFontes->count(), 0);
  ASSERT_TRUE(dialog.ListBoxFontes->selectedItems().isEmpty());
  QTest::mouseClick(dialog.Button1, Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 0);

  const QString family = dialog.ListBoxFontes->item(dialog.ListBoxFontes->count() - 1)->text();
  ASSERT_TRUE(dialog.SelectFont(family.toUpper()));
  EXPECT_EQ(dialog.FontLabel->text(), family);
  EXPECT_EQ(dialog.ControlFontStyle->font().pointSize(), 9);
  QTest::mouseClick(dialog.Button1, Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.ChosenFamily(), family);
}

TEST_F(FontDialogTest, SizeBelowMinusHundredHidesTheSizeBoxAndSample) {
  TDlgFontList dialog(nullptr, true, -1000);
  dialog.show();
  EXPECT_FALSE(dialog.UpDown1->isVisible());
  EXPECT_FALSE(dialog.ControlFontStyle->isVisible());
  EXPECT_FALSE(dialog.Label1->isVisible());
  EXPECT_TRUE(dialog.ButtonColors->isVisible());
  EXPECT_TRUE(dialog.Shape1->isVisible());
  // F1 asks the help window for the dialog's own page.
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  int asked = -1;
  InstallHelpTopicHandler([&asked](int topic) { asked = topic; });
  QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_F1);
  InstallHelpTopicHandler(nullptr);
  EXPECT_EQ(asked, 527);
}

// Pure red picked in the colour dialog: the setting, the sheet of the language folder,
// the swatch and the custom colours' file.
TEST_F(FontDialogTest, ColourButtonRewritesTheInterpretationSheet) {
  const QString sheetPath = LangResPath(QStringLiteral("css/StyleZULInterp.css"));
  const QString before = LoadFileToStr(sheetPath);
  ASSERT_TRUE(before.contains(QLatin1String("P{")));
  Vars.TextInterpColor = 0x336699;
  TDlgFontList dialog(nullptr, true, -1000);
  dialog.show();
  EXPECT_EQ(dialog.Shape1->palette().color(QPalette::Window), QColor(0x99, 0x66, 0x33));

  // Cancel changes nothing.
  WhenModal<QColorDialog>([](QColorDialog* colours) {
    EXPECT_EQ(colours->currentColor(), QColor(0x99, 0x66, 0x33));
    colours->reject();
  });
  QTest::mouseClick(dialog.ButtonColors, Qt::LeftButton);
  EXPECT_EQ(Vars.TextInterpColor, 0x336699);
  EXPECT_EQ(LoadFileToStr(sheetPath), before);

  WhenModal<QColorDialog>([](QColorDialog* colours) {
    colours->setCurrentColor(Qt::red);
    colours->accept();
  });
  QTest::mouseClick(dialog.ButtonColors, Qt::LeftButton);
  EXPECT_EQ(Vars.TextInterpColor, 0x0000FF);
  const QString after = LoadFileToStr(sheetPath);
  EXPECT_TRUE(after.contains(QLatin1String("P{ color:#ff0000;"))) << after.toStdString();
  EXPECT_TRUE(after.contains(QLatin1String("P.italic{ color:#ff0000;")));
  EXPECT_EQ(dialog.Shape1->palette().color(QPalette::Window), QColor(Qt::red));
  EXPECT_TRUE(QFileInfo::exists(LangResPath(QStringLiteral("ColorsFonts.cfg"))));
}

}  // namespace
