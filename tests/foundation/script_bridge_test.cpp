#include "foundation/ScriptBridge.h"

#include <gtest/gtest.h>

TEST(ScriptBridge, TextsForScripts) {
  struct Case {
    QString (*convert)(const QString&);
    QString in, out;
  };
  const Case cases[] = {
      {TextToJsString, "He said \"it's\"", "He said &#8221;it&#8217;s&#8221;"},
      {TextToJsString2, "He said\r\n \"it's\"", "He said \\\"it&#8217;s\\\""},
      {EscapeForJs, "line one\r\nC:\\charts \"x\"\t", "line oneC:\\\\charts \\\"x\\\""},
      {EscapeForJs, "l'été &amp;", "l'été &amp;"},
      {EscapeJsUnicode, "Ä", "\\u00C4"},
      {EscapeJsUnicode, QString(QChar(0x00A0)), "\\u00A0"},
      {EscapeJsUnicode, "été “x” €", "\\u00E9t\\u00E9 \\u201Cx\\u201D \\u20AC"},
      {EscapeJsUnicode, "a&nbsp;b&#13;c", "a\\u00A0b\\n\\rc"},
      {EscapeJsUnicode, "plain ascii ~", "plain ascii ~"},
      {JsStringLiteral, "He said \"it's\"\n</script>", "\"He said \\\"it's\\\"\\n<\\/script>\""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.convert(c.in), c.out) << c.in.toStdString();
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
