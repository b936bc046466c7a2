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
