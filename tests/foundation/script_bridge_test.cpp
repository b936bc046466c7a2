#include "foundation/ScriptBridge.h"

#include <gtest/gtest.h>

// Every text reaches a script as one literal that reads back as the text itself,
// whatever it holds, and that cannot end the inline script block it stands in.
TEST(ScriptBridge, StringLiteralsHoldAnyText) {
  struct Case {
    QString in;
    const char* out;
  };
  const Case cases[] = {
      {"He said \"it's\"\n</script>", "\"He said \\\"it's\\\"\\n\\u003c/script\\u003e\""},
      {"C:\\charts\ttab\r\x01", "\"C:\\\\charts\\ttab\\r\\u0001\""},
      {"<!--<script>a & b", "\"\\u003c!--\\u003cscript\\u003ea \\u0026 b\""},
      {QString("l\u2028s\u2029p"), "\"l\\u2028s\\u2029p\""},
      {QString::fromUtf8("été \xF0\x9F\x9C\x81 ☉"), "\"été \xF0\x9F\x9C\x81 ☉\""},
      {QString(QChar(0xD800)) + "x", "\"\\ud800x\""},
      {"", "\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(JsStringLiteral(c.in), QString::fromUtf8(c.out)) << c.in.toStdString();
}

TEST(ScriptBridge, TruthTexts) {
  EXPECT_TRUE(IsTrueText(" true "));
  EXPECT_FALSE(IsTrueText("True"));
  EXPECT_FALSE(IsTrueText("1"));
  EXPECT_EQ(BoolToText(true), "true");
  EXPECT_EQ(BoolToText2(false), "false");
}

TEST(ScriptBridge, ResourceFolderAddresses) {
  struct Case {
    const char* url;
    bool folder;
  };
  const Case cases[] = {
      {"file:///opt/myrel2/Ressources", true},
      {"file:///opt/myrel2/Ressources/", true},
      {"file:///opt/myrel2/Ressources/FR/Aides", true},
      {"file:///opt/myrel2/rsc", true},
      {"file:///opt/myrel2/Ressources/FR/page_intro.htm", false},
      {"file:///opt/myrel2/Ressources/FR/ok_clicked", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsResourceFolderUrl(c.url), c.folder) << c.url;
}
