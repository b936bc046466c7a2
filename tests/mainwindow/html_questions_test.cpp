// The question box and the font and colour dialog as the astrologer meets them in the
// real window: closing an edited natal chart asks through the question page, whose
// answers keep, close or save the chart; the interpretation document's "Police et
// couleur" colours the next natal portrait.
#include "anne_window.h"
#include "when_modal.h"

#include "chartfiles/ChartFile.h"
#include "foundation/FileUtils.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/DlgHtmlMessages.h"
#include "texts/gui/Fontlist.h"

#include <QAction>
#include <QColorDialog>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every question page is shown for real; the other boxes stay recorded.
class TRealQuestionPages : public TRecordingMessageBoxService {
public:
  int ShowHtml(const QString& caption, const TBoxMessage& message) override {
    requests.push_back({TMessageKind::HtmlMessage, message.text, {}, caption, message.html, message.markup});
    return RunHtmlMessage(caption, message.html);
  }
};

class HtmlQuestionsTest : public TAnneWindowTest {
protected:
  void SetUp() override {
    TAnneWindowTest::SetUp();
    if (HasFatalFailure()) return;
    recorded = InstallMessageBoxService(std::make_unique<TRealQuestionPages>());
  }
  void TearDown() override {
    InstallMessageBoxService(std::move(recorded));
    TAnneWindowTest::TearDown();
  }
  QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  std::unique_ptr<TMessageBoxService> recorded;
};

TEST_F(HtmlQuestionsTest, ClosingAnEditedChartAsksThroughTheQuestionPage) {
  const QString file = dir.filePath(QStringLiteral("Anne.astro"));
  const QByteArray saved = FileBytes(file);
  const QString savedAs = dir.filePath(QStringLiteral("Anne Durand.astro"));
  ASSERT_FALSE(saved.isEmpty());
  struct Case {
    const char* answer;  // the block clicked
    bool stays;
    bool written;
  };
  const Case cases[] = {{"cancel", true, false}, {"no", false, false}, {"yes", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    if (window->Windows().Count() == 0) { ASSERT_TRUE(window->OpenChartFile(file)); }
    ASSERT_EQ(window->Windows().Count(), 1);
    // The astrologer renames the chart: the chart now differs from its file.
    TEphem& chart = window->Windows().ChartWinAt(0)->Event->Chart;
    chart.Names[D_nom] = QStringLiteral("Anne Durand");
    window->Windows().ChartWinAt(0)->Event->Second.Names[D_nom] = chart.Names[D_nom];
    chart.Modified = true;

    QString caption, heading;
    QStringList blocks;
    bool answered = false;
    WhenModal<TDlgHtml>([&](TDlgHtml* dlg) {
      answered = true;
      ASSERT_TRUE(dlg->WaitLoaded());
      TBrowserPage* page = dlg->EmbeddedWB1->Page();
      caption = dlg->windowTitle();
      heading = PageText(page, QStringLiteral("#heading"));
      const auto texts = page->RunScriptAndWait(QStringLiteral(
          "Array.from(document.querySelectorAll('a.answer'), function (a) { return a.id + ':' + a.innerText.trim(); })"));
      if (texts) blocks = texts->toStringList();
      // Saving asks where, as the save command always does.
      if (c.written)
        WhenModal<QFileDialog>([&](QFileDialog* files) {
          TypePathAndAccept(files, savedAs);
        });
      page->RunScript(QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(c.answer)));
    });
    // The tab's close button.
    EXPECT_TRUE(window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(QStringLiteral("closewindow_0"))).toString()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered && !QApplication::activeModalWidget(); }, 60000));

    EXPECT_EQ(caption, QStringLiteral("Enregistrer le thème"));
    EXPECT_TRUE(heading.contains(QStringLiteral("Le thème « Anne Durand » n'a pas été enregistré."))) << qPrintable(heading);
    EXPECT_TRUE(heading.contains(QStringLiteral("Ses données seront perdues")));
    EXPECT_EQ(blocks, (QStringList{QStringLiteral("yes:Enregistrer le thème"), QStringLiteral("no:Fermer sans enregistrer"),
                                   QStringLiteral("cancel:Garder le thème ouvert")}));
    EXPECT_EQ(window->Windows().Count(), c.stays ? 1 : 0);
    if (c.stays) {
      EXPECT_TRUE(window->Windows().ChartWinAt(0)->Event->Chart.Modified);
      EXPECT_EQ(window->TabCount(), 1);
    }
    EXPECT_EQ(FileBytes(file), saved);
    TEphem read;
    EXPECT_EQ(LoadChartFile(savedAs, read), c.written);
    if (c.written) { EXPECT_EQ(read.Names[D_nom], QStringLiteral("Anne Durand")); }
  }
}

// The colour chosen from an interpretation document shows in the next natal portrait:
// its style sheet's paragraph colour, and its body text in the chosen family.
TEST_F(HtmlQuestionsTest, FontAndColourFromTheDocumentColourTheNextPortrait) {
  const int32_t keptColour = Vars.TextInterpColor;
  const TFaceName keptFace = Vars.TextInterpOptions_tf;
  auto openPortrait = [&] {
    const int before = window->Windows().Count();
    window->findChild<QAction*>(QStringLiteral("Interprtationtexte1"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == before + 1; }, 60000));
    ASSERT_TRUE(PageSays(window->CurrentBrowser()->Page(), QStringLiteral("!!document.querySelector('#content p')")));
  };
  ASSERT_NO_FATAL_FAILURE(openPortrait());
  bool chosen = false;
  WhenModal<TDlgFontList>([&](TDlgFontList* dlg) {
    EXPECT_TRUE(dlg->ButtonColors->isVisible());
    WhenModal<QColorDialog>([](QColorDialog* colours) {
      colours->setCurrentColor(Qt::red);
      colours->accept();
    });
    QTest::mouseClick(dlg->ButtonColors, Qt::LeftButton);
    EXPECT_TRUE(dlg->SelectFont(QStringLiteral("DejaVu Sans")));
    QTest::mouseClick(dlg->Button1, Qt::LeftButton);
    chosen = true;
  });
  // The document's own link, "Police et couleur".
  EXPECT_EQ(PageText(window->CurrentBrowser()->Page(), QStringLiteral("#cmdfont")), QStringLiteral("Police et couleur"));
  window->CurrentBrowser()->Page()->RunScript(QStringLiteral("document.getElementById('cmdfont').click()"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return chosen && !QApplication::activeModalWidget(); }, 60000));
  EXPECT_EQ(Vars.TextInterpColor, 0x0000FF);
  EXPECT_EQ(FaceNameText(Vars.TextInterpOptions_tf), QStringLiteral("DejaVu Sans"));

  // The first portrait closed, the next one is opened from the chart.
  window->CloseWindow(1);
  ASSERT_EQ(window->Windows().Count(), 1);
  ASSERT_NO_FATAL_FAILURE(openPortrait());
  TBrowserPage* page = window->CurrentBrowser()->Page();
  // The paragraph rule of the page's interpretation sheet, as the browser read it.
  EXPECT_TRUE(PageSays(page, QStringLiteral(
      "Array.from(document.styleSheets).some(function (s) { return /StyleZULInterp\\.css$/.test(s.href || '') && "
      "Array.from(s.cssRules).some(function (r) { return r.selectorText && r.selectorText.toLowerCase() == 'p' && "
      "r.style.color == 'rgb(255, 0, 0)'; }); })")));
  EXPECT_TRUE(PageSays(page, QStringLiteral("getComputedStyle(document.querySelector('#content p')).color == 'rgb(255, 0, 0)'")));
  Vars.TextInterpColor = keptColour;
  Vars.TextInterpOptions_tf = keptFace;
}

}  // namespace
