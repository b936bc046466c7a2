// The update check's reading of version texts: every dotted part compared as a number.
#include "mainwindow/VersionCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionCheck, ComparesEveryPartAsANumber) {
  struct Case {
    const char* a;
    const char* b;
    std::optional<int> order;
  };
  const Case cases[] = {
      {"2.1.3.7", "3.1.3.7", -1},   // the first part counts too
      {"2.1.3.7", "2.1.4.0", -1},
      {"2.1.4.0", "2.1.3.7", 1},
      {"10", "9", 1},               // numbers, not text: "10" > "9"
      {"2.1", "2.1.0.0", 0},        // a missing part is 0
      {"2.1.3.10", "2.1.3.9", 1},
      {"4.0.0.9999999999", "4.0.0.10000000000", -1},  // beyond 32 bits
      {" 3.2 \r\nrest", "3.2", 0},  // the first line only, trimmed
      {"3.x", "3.1", std::nullopt},
      {"3..1", "3.1", std::nullopt},
      {"", "3.1", std::nullopt},
      {"99999999999999999999", "1", std::nullopt},  // beyond 64 bits: unreadable, never wrapped
  };
  for (const Case& c : cases)
    EXPECT_EQ(CompareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.order) << c.a << " / " << c.b;
}

TEST(VersionCheck, PublishedFileAnnouncesOnlyNewerVersions) {
  struct Case {
    const char* published;
    bool program, database;
  };
  const Case cases[] = {{"2.1.4.0\n2024.2", true, true},
                        {"2.1.3.7\n2024.1", false, false},
                        {"2.1.3.7", false, false},
                        {"<html>error</html>\n2024.2", false, true},
                        {"", false, false}};
  for (const Case& c : cases) {
    const TUpdateNews news = ReadUpdateNews(QString::fromLatin1(c.published), "2.1.3.7", "2024.1");
    EXPECT_EQ(news.NewProgram, c.program) << c.published;
    EXPECT_EQ(news.NewDatabase, c.database) << c.published;
  }
}

}  // namespace
