// The about box as a user meets it, offscreen: the page filled with the program's version,
// the size its page asks for, its close link; and the version lines of the program.
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/gui/BrowserScripts.h"
#include "platform/gui/BrowserPage.h"
#include "texts/gui/AboutBox.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(AboutBox, SizeReportsReadTheirThreeDigitHeightAndTheirWidth) {
  struct Case {
    const char* address;
    int width, height;  // -1: no size
  };
  const Case cases[] = {
      {"scroll_250\u00a7600", 600, 250},
      {"file:///x/FR/scroll_250\u00a7600", 600, 250},
      {"scroll_1000\u00a7600", 600, 100},  // the height field is three characters
      {"scroll_2x0\u00a7600", -1, -1},     // numbers that do not parse are ignored
      {"scroll_250\u00a7wide", -1, -1},
      {"scroll_250-600", -1, -1},
      {"close", -1, -1},
  };
  for (const Case& c : cases) {
    const std::optional<QSize> size = AboutPageSizeReport(QString::fromUtf8(c.address));
    if (c.width < 0) {
      EXPECT_FALSE(size.has_value()) << c.address;
    } else {
      ASSERT_TRUE(size.has_value()) << c.address;
      EXPECT_EQ(*size, QSize(c.width, c.height)) << c.address;
    }
  }
}

TEST(AboutBox, VersionLinesAreTheBuildsVersion) {
  // The build's version as CMake gives it to the program, four numbers.
  QStringList numbers = QStringLiteral(MYREL_PROJECT_VERSION).split(u'.');
  while (numbers.size() < 4) numbers << QStringLiteral("0");
  const QString version = numbers.mid(0, 4).join(u'.');
  EXPECT_EQ(FileVersionText(QString(), QStringLiteral("%d.%d.%d.%d")), version);
  EXPECT_EQ(FileVersionText(QStringLiteral("  "), QStringLiteral("v%d-%d")), QStringLiteral("v") + numbers[0] + u'-' + numbers[1]);
  // Another file has no version block of ours.
  EXPECT_EQ(FileVersionText(QStringLiteral("/bin/sh"), QStringLiteral("%d.%d.%d.%d")), QString());

  ASSERT_TRUE(InitDataPaths());
  QStringList lines = {QStringLiteral("left over")};
  ReadVersionInfo(lines);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], QStringLiteral("ProductName : Myrel Astro"));
  EXPECT_EQ(lines[1], QStringLiteral("Version:") + version);
  // What the update check takes: the text from the 9th character.
  EXPECT_EQ(lines[1].mid(8), version);
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Coypright:")) && lines[2].contains(QStringLiteral("AGPL-3.0")));
  EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Comment: ")));
}

class AboutBoxWindow : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    SetLanguage(GetParam() ? LangEnglish : LangFrench);
    // The program's folders, whose pages may command it, as the program sets them at start.
    InstallProgramPageFolders();
  }
  void TearDown() override {
    TBrowserPage::SetDefaultProgramFolders(nullptr);
    SetLanguage(LangFrench);
  }
};

TEST_P(AboutBoxWindow, ShowsTheVersionTakesTheSizeItsPageAsksForAndCloses) {
  QWidget owner;
  owner.setGeometry(100, 100, 1200, 900);
  owner.show();
  TAboutBox about(&owner);
  EXPECT_EQ(about.size(), QSize(704, 453));
  about.show();
  TBrowserPage* page = about.EmbeddedWB1->Page();
  const QString version = FileVersionText(QString(), QStringLiteral("%d.%d.%d.%d"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const std::optional<QVariant> shown = page->RunScriptAndWait(
            QStringLiteral("(function(){var e=document.getElementById('version');return e?e.textContent:'';})()"),
            2000);
        return shown && shown->toString() == version;
      },
      60000));
  EXPECT_TRUE(LoadFileToStr(about.PagePath()).contains(QStringLiteral("AGPL-3.0-or-later")));
  EXPECT_FALSE(LoadFileToStr(about.PagePath()).contains(QStringLiteral("<%ver%>")));

  // The page reports a content of 600 by 250: the window becomes 618 by 288.
  page->RunScript(QStringLiteral("location.href = 'scroll_250\u00a7600';"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return about.size() == QSize(618, 288); }, 60000)) << about.width() << "x"
                                                                                       << about.height();
  page->RunScript(QStringLiteral("document.querySelector('a[href=\"close\"]').click();"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !about.isVisible(); }, 60000));
}

INSTANTIATE_TEST_SUITE_P(BothEditions, AboutBoxWindow, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "English" : "French"; });

}  // namespace
