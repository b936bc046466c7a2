#include "foundation/MessageBoxes.h"

#include <gtest/gtest.h>

TEST(MessageBoxes, RecordingServiceKeepsRequestsAndAnswers) {
  auto previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  auto* rec = RecordingMessageBoxService();
  ASSERT_NE(rec, nullptr);
  rec->questionAnswer = mrNo;
  EXPECT_EQ(SysErrorBox("boom"), mrOk);
  EXPECT_EQ(AskYesNo("sure?"), mrNo);
  EXPECT_EQ(ShowErrorBox("x", "err.htm"), mrOk);
  ASSERT_EQ(rec->requests.size(), 3u);
  EXPECT_EQ(rec->requests[0].kind, TMessageKind::SysError);
  EXPECT_EQ(rec->requests[0].message, "boom");
  EXPECT_EQ(rec->requests[2].textFile, "err.htm");
  InstallMessageBoxService(std::move(previous));
}

// A box takes text as text: the plain routines give the page the text escaped, and markup
// reaches it only through BoxHtml / BoxHtmlRes, whose arguments are escaped in one pass.
TEST(MessageBoxes, PlainTextIsEscapedAndMarkupComesOnlyFromTheProgramsTemplates) {
  auto previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  auto* rec = RecordingMessageBoxService();
  const QString name = QStringLiteral("<img src=x onerror=alert(1)> & \"Zoé\" 'x'");
  ShowInfoBox(name);
  ShowErrorBox(BoxHtml(QStringLiteral("<b>%1</b> %2 %%1 %3"), name, QStringLiteral("%1"), 7));
  ASSERT_EQ(rec->requests.size(), 2u);
  EXPECT_EQ(rec->requests[0].message, name);
  EXPECT_FALSE(rec->requests[0].markup);
  EXPECT_EQ(rec->requests[0].html,
            QStringLiteral("&lt;img src=x onerror=alert(1)&gt; &amp; &quot;Zoé&quot; &#39;x&#39;"));
  // One pass: the "%1" of the second argument stays as written; "%%" is one "%".
  EXPECT_TRUE(rec->requests[1].markup);
  EXPECT_EQ(rec->requests[1].html,
            QStringLiteral("<b>&lt;img src=x onerror=alert(1)&gt; &amp; &quot;Zoé&quot; &#39;x&#39;</b> %1 %1 7"));
  // Two pieces of the program's markup join into one.
  const TBoxHtml joined = BoxHtml(QStringLiteral("<p>%1</p>"), QStringLiteral("<a>")) + BoxHtml(QStringLiteral("<hr>"));
  EXPECT_EQ(joined.Html(), QStringLiteral("<p>&lt;a&gt;</p><hr>"));
  InstallMessageBoxService(std::move(previous));
}
