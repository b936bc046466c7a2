// The edition's language in what Qt itself shows: a file dialog of the French edition
// speaks French, the English edition's English.
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "mainwindow/MainWindowServices.h"
#include "private_base.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(EditionLanguage, QtFileDialogSpeaksTheEditionsLanguage) {
  PrivateBase base;
  ASSERT_TRUE(InitDataPaths());
  struct Case {
    bool english;
    const char* open;      // the accept button of an open dialog
    const char* lookIn;    // the label of the folder box
  };
  // The texts of Qt's own translation (Debian qt6-translations-l10n, qtbase_fr).
  for (const Case c : {Case{false, "&Ouvrir", "Voir dans :"}, Case{true, "&Open", "Look in:"}}) {
    SCOPED_TRACE(c.english);
    ASSERT_TRUE(StartProgram(c.english, false));
    QFileDialog dialog(nullptr, QStringLiteral("Essai"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(QDialogButtonBox::Open), nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text(), QString::fromUtf8(c.open));
    auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(lookIn, nullptr);
    EXPECT_EQ(lookIn->text(), QString::fromUtf8(c.lookIn));
  }
  SetLanguage(LangFrench);
}
