// The window and document commands of the pages as a user meets them, offscreen in
// the real main window: the search box of a document marks every occurrence of its
// text (read back from the page), the standalone page is saved with its pictures and
// zipped (the archive opened and listed), a page names the window to show.
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/gui/SaveHtmlToFile.h"
#include "texts/gui/DocumentHtml.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PageWindowCommands.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/ZipArchive.h"
#include "platform/gui/BrowserPage.h"
#include "private_base.h"

#include "page_wait.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PageWindowCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    StartOnTheChartOfTheMoment(window, false);
  }
  void TearDown() override {
    window.reset();
    InstallMessageBoxService(nullptr);
    SetLanguage(LangFrench);
  }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  void Click(const QString& id) {
    Page()->RunScriptAndWait(QStringLiteral("document.getElementById('%1').click(); true").arg(id));
  }
  // A document tab showing `html` as its content page.
  TDocumentHtml* OpenDocument(const QString& name, const QString& html) {
    EXPECT_TRUE(SaveStrToFile(LangResPath(name), html));
    TDocumentHtml* doc = TDocumentHtml::CreateFromBaseTemplate(nullptr, QStringLiteral("Essai"), name,
                                                               QStringLiteral("Essai"), 45, 702);
    EXPECT_TRUE(doc && PageSays(Page(), QStringLiteral("!!document.getElementById('para')")));
    return doc;
  }

  PrivateBase base;
  std::unique_ptr<TMyrel_Astro_2> window;
};

TEST_F(PageWindowCommandsTest, SearchBoxMarksEveryOccurrenceAndWarnsWhenAbsent) {
  // Case ignored; the text of a script and of the search box itself is never marked.
  ASSERT_TRUE(OpenDocument(QStringLiteral("zz_find_document.htm"),
                           QStringLiteral("<p id=\"para\">Mars en Bélier, <b>mars</b> trigone Vénus.</p>"
                                          "<script>var mars = 1;</script><p>MARS au MC ; Vénus</p>")));
  struct Case {
    const char* text;
    int marks;
    const char* first;  // the text of the first mark
    bool warned;
  };
  const Case cases[] = {
      {"mars", 3, "Mars", false},
      {"Vénus", 2, "Vénus", false},  // the earlier marks are gone
      {"trigone Vénus", 1, "trigone Vénus", false},
      {"Jupiter", 0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RecordingMessageBoxService()->requests.clear();
    Page()->RunScriptAndWait(QStringLiteral("document.getElementById('SearchTextInfos').value = %1; true")
                                 .arg(JsStringLiteral(QString::fromUtf8(c.text))));
    Click(QStringLiteral("cmdfind"));
    if (c.warned) {
      ASSERT_TRUE(QTest::qWaitFor([] { return !RecordingMessageBoxService()->requests.empty(); }, 60000));
      EXPECT_TRUE(RecordingMessageBoxService()->requests[0].message.contains(QStringLiteral("Jupiter")));
    }
    EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('span.searchElem').length == %1").arg(c.marks)));
    EXPECT_EQ(PageText(Page(), QStringLiteral("#searchElem")), QString::fromUtf8(c.first));
    if (!c.warned) { EXPECT_TRUE(RecordingMessageBoxService()->requests.empty()); }
  }
  // The page's text is whole again once the marks are removed.
  EXPECT_EQ(PageText(Page(), QStringLiteral("#para")), QStringLiteral("Mars en Bélier, mars trigone Vénus."));
}

TEST_F(PageWindowCommandsTest, StandalonePageIsSavedAndZippedWithItsPictures) {
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::darkBlue);
  const QString pictureFile = LangResPath(QStringLiteral("zz_saved_picture.png"));
  ASSERT_TRUE(picture.save(pictureFile));
  ASSERT_TRUE(OpenDocument(QStringLiteral("zz_saved_document.htm"),
                           QStringLiteral("<p id=\"para\">Saturne en Capricorne</p><img src=\"zz_saved_picture.png\">")));
  QTemporaryDir target;
  ASSERT_TRUE(target.isValid());
  std::vector<QString> asked;
  const TSaveFileDialog previous = SetSaveFileDialog([&](const TSaveFileRequest& r) {
    asked.push_back(r.defaultSuffix);
    return target.filePath(r.defaultSuffix == QLatin1String("zip") ? QStringLiteral("Saturne.zip") : QStringLiteral("Saturne.htm"));
  });
  Click(QStringLiteral("cmdstandalone"));
  const QString archive = target.filePath(QStringLiteral("Saturne.zip"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(archive); }, 60000));
  SetSaveFileDialog(previous);
  EXPECT_EQ(asked, (std::vector<QString>{QStringLiteral("htm"), QStringLiteral("zip")}));

  std::vector<TZipEntry> entries;
  ASSERT_TRUE(ReadZipArchive(archive, entries));
  QSet<QString> names;
  QByteArray page, image;
  for (const TZipEntry& e : entries) {
    names.insert(e.name);
    if (e.name == QLatin1String("Saturne/Saturne.htm")) page = e.data;
    if (e.name == QLatin1String("Saturne/zz_saved_picture.png")) image = e.data;
  }
  EXPECT_TRUE(names.contains(QStringLiteral("Saturne/Saturne.htm")));
  const QString text = QString::fromUtf8(page);
  EXPECT_TRUE(text.contains(QLatin1String("<p id=\"para\">Saturne en Capricorne</p>")));
  EXPECT_TRUE(text.contains(QLatin1String("<title>Essai</title>")));
  EXPECT_TRUE(text.contains(QLatin1String("src=\"zz_saved_picture.png\"")));
  QImage back;
  ASSERT_TRUE(back.loadFromData(image));
  EXPECT_EQ(back.pixelColor(3, 3), QColor(Qt::darkBlue));
  QFile::remove(pictureFile);
}

TEST(SendablePage, NeverReplacesAPageWrittenBefore) {
  PrivateBase base;
  ASSERT_TRUE(InitDataPaths());
  // Two hundred names out of ten thousand: the same number is drawn more than once.
  std::vector<QString> files;
  for (int i = 0; i < 200; ++i) {
    files.push_back(BuildSendableHtmlFile(QStringLiteral("Réf"), QStringLiteral("<p>page %1</p>").arg(i)));
    ASSERT_FALSE(files.back().isEmpty());
  }
  for (int i = 0; i < 200; ++i) {
    EXPECT_TRUE(QFileInfo(files[size_t(i)]).fileName().contains(QRegularExpression(QStringLiteral("^\\d{5}_file_tosend\\.htm$"))));
    const QString text = LoadFileToStr(files[size_t(i)]);
    EXPECT_TRUE(text.contains(QStringLiteral("<p>page %1</p>").arg(i))) << i;
    EXPECT_TRUE(text.contains(QLatin1String("<title>R&#xe9;f</title>")));
  }
  for (const QString& f : files) QFile::remove(f);
}

TEST_F(PageWindowCommandsTest, PageNamesTheWindowToShowAndClosesTheChart) {
  TThemesList& list = window->Windows();
  TDocumentHtml* first = OpenDocument(QStringLiteral("zz_first_document.htm"), QStringLiteral("<p id=\"para\">Un</p>"));
  ASSERT_TRUE(first);
  ASSERT_TRUE(OpenDocument(QStringLiteral("zz_second_document.htm"), QStringLiteral("<p id=\"para\">Deux</p>")));
  ASSERT_EQ(list.Count(), 3);
  ASSERT_EQ(list.GetCurrentIndex(), 2);
  // The page file written in capitals still finds its window.
  const QString named = QStringLiteral("opendocument:") + PathToFileUrl(first->PageFile).toUpper();
  SendWindowMessage(window->WindowId(), WM_ACTIVATEPAGEWINDOW, 0, named);
  EXPECT_EQ(list.GetCurrentIndex(), 1);
  EXPECT_EQ(PageText(Page(), QStringLiteral("#para")), QStringLiteral("Un"));
  // The chart of the moment, never modified, closes without a question.
  window->ActivateWindow(0);
  EXPECT_EQ(list.GetCurrentIndex(), 0);
  SendWindowMessage(window->WindowId(), WM_CLOSECHART);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
}

}  // namespace
