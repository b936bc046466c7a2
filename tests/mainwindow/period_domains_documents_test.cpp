// The documents a natal chart opens from its menus, read back from their tabs: the life
// domains and the reading of the planetary period in force at a date.
#include "foundation/ResTexts.h"
#include "foundation/gui/DateDialogs.h"
#include "foundation/gui/UpDownEdit.h"
#include "texts/gui/DocumentHtml.h"
#include "platform/gui/BrowserPage.h"

#include "anne_window.h"
#include "when_modal.h"

#include <QAction>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class PeriodAndDomainsDocuments : public TAnneWindowTest {
protected:
  QAction* Item(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  QString BodyText() {
    // The document shows its text in its own frame or its body.
    const auto v = Page()->RunScriptAndWait(QStringLiteral(
        "(function(){var c=document.getElementById('content');"
        "var t=c&&c.contentDocument?c.contentDocument.body.innerText:(c?c.innerText:'');"
        "return t.length>0?t:document.body.innerText;})()"),
        60000);
    return v ? v->toString() : QString();
  }
};

// Anne's Vimshottari periods worked by hand: born at 06:00 in Paris (05:00 UT), her Moon
// at 172.314° sidereal (swetest -sid1, Lahiri) stands 94.27 % through Hasta, a Moon period
// of 10 years, so 0.764 year of it is left; then Mars 7, Rahu 18, Jupiter 16 and Saturn 19
// years of 365.25 days: Saturn from December 2012 to December 2031. In Saturn the
// sub-periods run Saturn 3.008, Mercury 2.692, Ketu 1.108 and Venus 3.167 years: Venus
// from October 2019 to December 2022, in force on 1 January 2020.
TEST_F(PeriodAndDomainsDocuments, CurrentPeriodReadsTheMainAndSubPeriodRulersOfTheDateGiven) {
  QAction* item = Item("Spriodeplantaireactuelleduthmeactif1");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  const int tabs = window->TabCount();
  // Cancelled: no document.
  WhenModal<TDlgDate>([](TDlgDate* dlg) { dlg->CancelBtn->click(); });
  item->trigger();
  EXPECT_EQ(window->TabCount(), tabs);
  WhenModal<TDlgDate>([](TDlgDate* dlg) {
    EXPECT_EQ(dlg->windowTitle(), GetResTextNum(2052));
    dlg->Edit1->setValue(1);
    dlg->Edit2->setValue(1);
    dlg->Edit3->setValue(2020);
    dlg->OKBtn->click();
  });
  item->trigger();
  for (const auto& r : RecordingMessageBoxService()->requests) ADD_FAILURE() << r.message.toStdString();
  ASSERT_EQ(window->TabCount(), tabs + 1);
  EXPECT_TRUE(window->Windows().GetCurrentRecord().Title.contains(GetResTextNum(2053)));
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.body.innerText.length > 0")));
  QString text;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (text = BodyText()).contains(QStringLiteral("Saturne, maître")); }, 60000))
      << text.left(2000).toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Vénus, maître"))) << text.left(2000).toStdString();
  EXPECT_TRUE(text.contains(GetResTextNum(2053)));
  // Each ruler with its period's dates (a day's margin for the ayanamsa's variants).
  const QRegularExpression saturn(QStringLiteral("(1[5-9])/12/2012[^0-9]+(1[5-9])/12/2031"));
  const QRegularExpression venus(QStringLiteral("(0[7-9]|1[01])/10/2019[^0-9]+(0[7-9]|1[01])/12/2022"));
  EXPECT_TRUE(saturn.match(text).hasMatch()) << text.left(2000).toStdString();
  EXPECT_TRUE(venus.match(text).hasMatch()) << text.left(2000).toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Mercure, maître")));

  // A date before the birth has no period: said, and no tab.
  window->ActivateDocTab(0);
  WhenModal<TDlgDate>([](TDlgDate* dlg) {
    dlg->Edit3->setValue(1960);
    dlg->OKBtn->click();
  });
  item->trigger();
  EXPECT_EQ(window->TabCount(), tabs + 1);
  ASSERT_FALSE(RecordingMessageBoxService()->requests.empty());
  EXPECT_EQ(RecordingMessageBoxService()->requests.back().message, GetResText(QStringLiteral("curperiodnone")));
}

// The life domains open in a document tab of their own, the twelve houses rated.
TEST_F(PeriodAndDomainsDocuments, LifeDomainsOpenAsADocumentOfTheChart) {
  QAction* item = Item("Domainesdelexistence1");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  const int tabs = window->TabCount();
  item->trigger();
  for (const auto& r : RecordingMessageBoxService()->requests) ADD_FAILURE() << r.message.toStdString();
  ASSERT_EQ(window->TabCount(), tabs + 1);
  const TRecTheme rec = window->Windows().GetCurrentRecord();
  EXPECT_EQ(rec.KindName, QStringLiteral("Domains"));
  EXPECT_TRUE(rec.Title.contains(GetResText(QStringLiteral("domExist")))) << qPrintable(rec.Title);
  EXPECT_TRUE(rec.Title.contains(QStringLiteral("Anne")));
  // One level picture per house, the first house's named I.
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('img[src*=\"de_\"]').length===12 && "
                                              "!!document.querySelector('img[src*=\"de_\"][alt=\"I\"]')")));
}

}  // namespace
