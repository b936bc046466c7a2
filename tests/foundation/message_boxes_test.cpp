#include "foundation/MessageBoxes.h"

#include "foundation/Folders.h"
#include "foundation/Language.h"

#include <gtest/gtest.h>
#include <thread>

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

// A box is shown by the window thread only. On a worker, inside the messages of a run, its
// text is kept with the run's item and answered as a closed box; the window thread lists
// the items in the run's order however the workers finished.
TEST(MessageBoxes, WorkersKeepTheirBoxesForTheEndOfTheRun) {
  auto previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  auto* rec = RecordingMessageBoxService();
  TWorkerMessages messages;
  std::vector<int> answers(4, -1);
  std::vector<std::thread> workers;
  // Items 3, 2, 1, 0 on four threads, each with its box.
  for (int i = 3; i >= 0; --i)
    workers.emplace_back([&messages, &answers, i] {
      const TWorkerMessageScope scope(messages, i, QStringLiteral("file%1.astro").arg(i));
      switch (i) {
        case 0: answers[0] = ShowErrorBox(QStringLiteral("beyond the ephemeris")); break;
        case 1: answers[1] = AskYesNo(QStringLiteral("keep?")); break;
        case 2: answers[2] = AskYesNoCancel(QStringLiteral("save?")); break;
        default:
          answers[3] = SysErrorBox(QStringLiteral("no zone"));
          SysErrorBox(QStringLiteral("no zone"));  // the same text of one item is kept once
          break;
      }
    });
  for (std::thread& t : workers) t.join();
  EXPECT_TRUE(rec->requests.empty());
  EXPECT_EQ(answers, (std::vector<int>{mrOk, mrNo, mrCancel, mrOk}));
  const std::vector<TWorkerMessages::Entry> kept = messages.Entries();
  ASSERT_EQ(kept.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(kept[size_t(i)].Item, QStringLiteral("file%1.astro").arg(i));
  EXPECT_EQ(kept[0].Text, QStringLiteral("beyond the ephemeris"));
  EXPECT_EQ(messages.Items(), 4);

  // Shown once, by the window thread, the items escaped.
  TWorkerMessages named;
  named.Add(0, QStringLiteral("<b>a</b>.astro"), QStringLiteral("text"));
  named.ShowOnce(QStringLiteral("Heading"));
  ASSERT_EQ(rec->requests.size(), 1u);
  EXPECT_EQ(rec->requests[0].message, QStringLiteral("Heading<br><b>&lt;b&gt;a&lt;/b&gt;.astro</b> : text"));
  // A long run's box lists its first 40 messages and counts the others on one line.
  TWorkerMessages many;
  for (int i = 0; i < 45; ++i) many.Add(i, QStringLiteral("f%1.astro").arg(i), QStringLiteral("unreadable"));
  rec->requests.clear();
  many.ShowOnce(QStringLiteral("Heading"));
  ASSERT_EQ(rec->requests.size(), 1u);
  const QStringList lines = rec->requests[0].message.split(QStringLiteral("<br>"));
  ASSERT_EQ(lines.size(), 1 + 40 + 1);
  EXPECT_TRUE(lines[40].startsWith(QStringLiteral("<b>f39.astro</b>")));
  EXPECT_FALSE(rec->requests[0].message.contains(QStringLiteral("f40.astro")));
  rec->requests.clear();
  named.ShowOnce(QStringLiteral("Heading"));
  // The window thread reading an item of a run keeps its boxes too.
  {
    const TWorkerMessageScope scope(named, 1, QStringLiteral("b.astro"));
    EXPECT_EQ(ShowWarningBox(QStringLiteral("country unknown")), mrOk);
  }
  EXPECT_EQ(rec->requests.size(), 1u);
  EXPECT_EQ(named.Items(), 2);
  InstallMessageBoxService(std::move(previous));
}

// Outside the messages of a run a worker's box is refused: logged, answered as closed; the
// test programs stop on it (strict), so that a test that lets a worker ask for one fails.
TEST(MessageBoxes, AWorkersBoxOutsideARunIsRefused) {
  auto previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  EXPECT_TRUE(IsWindowThread());
  const bool strict = StrictWindowThread();
  SetStrictWindowThread(false);
  int answer = -1;
  bool onWindowThread = true;
  std::thread([&] {
    onWindowThread = IsWindowThread();
    answer = AskYesNo(QStringLiteral("from a worker"));
  }).join();
  EXPECT_FALSE(onWindowThread);
  EXPECT_EQ(answer, mrNo);
  EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
  SetStrictWindowThread(true);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(std::thread([] { ShowErrorBox(QStringLiteral("a worker's box")); }).join(), "a worker's box");
  SetStrictWindowThread(strict);
  // A worker's plain text stays text in the run's box; the program's markup stays markup.
  {
    TWorkerMessages mixed;
    mixed.Add(0, QStringLiteral("a.astro"), QStringLiteral("year < -5400"));
    mixed.Add(1, QStringLiteral("b.astro"), TBoxMessage::Markup(BoxHtml(QStringLiteral("<i>%1</i>"), QStringLiteral("x&y"))));
    auto* rec = RecordingMessageBoxService();
    rec->requests.clear();
    mixed.ShowOnce(QStringLiteral("3 < 4"));
    ASSERT_EQ(rec->requests.size(), 1u);
    EXPECT_EQ(rec->requests[0].html,
              QStringLiteral("3 &lt; 4<br><b>a.astro</b> : year &lt; -5400<br><b>b.astro</b> : <i>x&amp;y</i>"));
  }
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

// Every argument is escaped wherever it stands: a hostile value in the second or third place
// of a template, or of a text of the program's that takes two, is text as in the first.
TEST(MessageBoxes, EveryArgumentOfTheProgramsMarkupIsEscaped) {
  const QString hostile = QStringLiteral("<img src=x onerror=alert(1)>");
  const QString text = QStringLiteral("&lt;img src=x onerror=alert(1)&gt;");
  for (int at = 0; at < 3; ++at) {
    SCOPED_TRACE(at);
    QStringList args = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QStringList expected = args;
    args[at] = hostile;
    expected[at] = text;
    EXPECT_EQ(BoxHtml(QStringLiteral("<b>%1</b>|%2|%3"), args[0], args[1], args[2]).Html(),
              QStringLiteral("<b>%1</b>|%2|%3").arg(expected[0], expected[1], expected[2]));
  }
  ASSERT_TRUE(InitDataPaths());
  SetLanguage(LangEnglish);
  // "A new version of Myrel Astro is out: %s (you have %s)..."
  const QString two = BoxHtmlRes(QStringLiteral("newversion"), QStringLiteral("2.1"), hostile).Html();
  EXPECT_TRUE(two.contains(QStringLiteral("out: 2.1 (you have ") + text + u')')) << two.toStdString();
  EXPECT_FALSE(two.contains(u'<')) << two.toStdString();
  SetLanguage(LangFrench);
}
