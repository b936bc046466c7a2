// Closing a window by message, offscreen in the real main window: the window named by
// its stable id goes with its tab and its temporary page, an id already gone closes
// nothing, an unsaved natal chart asks first, and the last window gone leaves the
// start page with the menus of an empty window.
#include "anne_window.h"

#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "texts/gui/DocumentHtml.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class WindowClosing : public TAnneWindowTest {
protected:
  // A document page in a tab of its own, as the information commands open one.
  TWindowId OpenDocument() {
    const QString content = LangResPath(QStringLiteral("zz_fermeture.htm"));
    EXPECT_TRUE(SaveStrToFile(content, QStringLiteral("<h2>Fermeture</h2><p>Document</p>")));
    TDocumentHtml* doc = TDocumentHtml::CreateFromBaseTemplate(nullptr, QStringLiteral("Fermeture"),
                                                               QStringLiteral("zz_fermeture.htm"),
                                                               QStringLiteral("Fermeture"), 45, 702);
    if (!doc) return TWindowId(0);
    documentPage = doc->PageFile;
    return window->Windows().GetCurrentRecord().Id;
  }
  qint64 Send(quint32 message, TWindowId id) {
    return SendWindowMessage(window->WindowId(), message, QVariant::fromValue(id), QVariant::fromValue(id));
  }
  size_t Questions() const { return RecordingMessageBoxService()->requests.size(); }
  // The calculations menu is there while a chart is shown, gone with no window.
  bool CalculationsMenuVisible() const {
    const QMenu* menu = window->findChild<QMenu*>(QStringLiteral("Calculs1"));
    return menu && menu->menuAction()->isVisible();
  }

  QString documentPage;
};

// Both messages name the window by its id; the aspect tables send the second for
// themselves, the window list and the pages post the first.
TEST_F(WindowClosing, TheNamedWindowClosesAndAnIdGoneClosesNothing) {
  for (const quint32 message : {WM_CLOSEWINDOW, WM_REMOVEWINDOW}) {
    SCOPED_TRACE(message);
    if (window->Windows().Count() == 0) OpenAnne();
    TThemesList& list = window->Windows();
    ASSERT_EQ(list.Count(), 1);
    const TWindowId anne = list.Record(0).Id;
    const TWindowId doc = OpenDocument();
    ASSERT_EQ(list.Count(), 2);
    ASSERT_EQ(window->TabCount(), 2);
    ASSERT_TRUE(QFileInfo::exists(documentPage));

    // The document goes with its tab and its page; the chart stays, shown and named.
    const size_t asked = Questions();
    EXPECT_EQ(Send(message, doc), 1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(window->TabCount(), 1);
    EXPECT_EQ(list.Record(0).Id, anne);
    EXPECT_FALSE(QFileInfo::exists(documentPage));
    EXPECT_NE(window->CurrentBrowser(), window->MainBrowser());
    EXPECT_TRUE(window->windowTitle().contains(QLatin1String("Anne")));
    EXPECT_EQ(Questions(), asked);

    // The same id again: that window is gone, nothing else closes.
    EXPECT_EQ(Send(message, doc), 0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(window->TabCount(), 1);

    // Changed and never saved again: the user is asked; Cancel keeps the chart.
    list.ChartWinAt(0)->Event->Chart.Modified = true;
    RecordingMessageBoxService()->questionAnswers = {mrCancel};
    EXPECT_EQ(Send(message, anne), 1);
    ASSERT_EQ(Questions(), asked + 1);
    EXPECT_EQ(RecordingMessageBoxService()->requests.back().kind, TMessageKind::HtmlMessage);
    EXPECT_TRUE(RecordingMessageBoxService()->requests.back().message.contains(QLatin1String("Anne")));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(window->TabCount(), 1);

    // No: the chart goes, and with it the last tab; the start page shows and the
    // menus are those of an empty window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return CalculationsMenuVisible(); }, 60000));
    RecordingMessageBoxService()->questionAnswers = {mrNo};
    EXPECT_EQ(Send(message, anne), 1);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(window->TabCount(), 0);
    EXPECT_EQ(window->CurrentBrowser(), window->MainBrowser());
    EXPECT_TRUE(window->MainBrowser()->Page()->url().toLocalFile().endsWith(QLatin1String("mainlogo.html")));
    EXPECT_FALSE(window->windowTitle().contains(QLatin1String("Anne")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !CalculationsMenuVisible(); }, 60000));

    // A message for a window closed meanwhile, with none open, closes nothing.
    EXPECT_EQ(Send(message, anne), 0);
    EXPECT_EQ(list.Count(), 0);
  }
}

}  // namespace
