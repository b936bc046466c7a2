// The registry's messages: a window answers a sent message with a value, the windows that
// follow a posted message each get it, and neither kind of route takes the other's messages.
#include "foundation/gui/WindowRegistry.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(WindowRegistryMessages, AnswersComeFromTheFirstAnsweringWindowHandlersFromEveryFollower) {
  TWindowRegistry registry;
  std::vector<QString> calls;
  TWindowRegistration first;
  first.Messages = {
      {100,
       [&calls](const TMessage& m) {
         calls.push_back(QStringLiteral("first handles %1").arg(m.w.toInt()));
         return true;
       }},
      {200, nullptr, [&calls](const TMessage& m) -> qint64 {
         calls.push_back(QStringLiteral("first answers"));
         return m.w.toLongLong() * 3 + m.l.toLongLong();
       }},
  };
  registry.Register(std::move(first));
  TWindowRegistration second;
  second.Messages = {
      {100,
       [&calls](const TMessage&) {
         calls.push_back(QStringLiteral("second declines"));
         return false;
       }},
      {200, nullptr, [&calls](const TMessage&) -> qint64 {
         calls.push_back(QStringLiteral("second answers"));
         return -1;
       }},
      // An answer of 0 is an answer all the same.
      {300, nullptr, [](const TMessage&) -> qint64 { return 0; }},
  };
  registry.Register(std::move(second));

  qint64 result = 42;
  ASSERT_TRUE(registry.AnswerMessage(TMessage{200, 7, 2}, result));
  EXPECT_EQ(result, 23);
  EXPECT_EQ(calls, std::vector<QString>{QStringLiteral("first answers")});

  result = 42;
  EXPECT_TRUE(registry.AnswerMessage(TMessage{300, {}, {}}, result));
  EXPECT_EQ(result, 0);

  // A message only handled, or of no window, gets no answer and leaves the result alone.
  calls.clear();
  result = 42;
  EXPECT_FALSE(registry.AnswerMessage(TMessage{100, 1, {}}, result));
  EXPECT_FALSE(registry.AnswerMessage(TMessage{400, {}, {}}, result));
  EXPECT_EQ(result, 42);
  EXPECT_TRUE(calls.empty());

  // Posted: every follower gets it; a message only answered is handled by none.
  EXPECT_TRUE(registry.DispatchMessage(TMessage{100, 5, {}}));
  EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("first handles 5"), QStringLiteral("second declines")}));
  calls.clear();
  EXPECT_FALSE(registry.DispatchMessage(TMessage{200, 7, 2}));
  EXPECT_TRUE(calls.empty());
}

}  // namespace
