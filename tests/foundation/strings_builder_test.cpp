#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/StringsBuilder.h"

void PrintTo(const QString& s, std::ostream* os);  // defined once for the folder

namespace {

TEST(StringsBuilder, GrowsPastItsFirstCapacityWithoutDroppingText) {
  TStringsBuilder b(20);  // room for 10 characters at first
  b.Add("abcdefghi");
  b.Add("j");
  b.Add("klmnop");
  EXPECT_EQ(b.GetText(), "abcdefghijklmnop");
  for (int i = 0; i < 100000; ++i) b.AddLine("<td>x</td>");
  EXPECT_EQ(b.Length(), 16 + 100000 * 12);
  EXPECT_TRUE(b.GetText().endsWith("<td>x</td>\r\n"));
}

TEST(StringsBuilder, EditsAndSearches) {
  TStringsBuilder b;
  b.Add3("<table>", "</table>", "<p>x</p>");
  EXPECT_EQ(b.Pos("</table>"), 8);
  EXPECT_EQ(b.PosFrom(5, "</table>"), 8);
  EXPECT_EQ(b.PosFrom(8, "</table>"), 0) << "only occurrences after the first 8 characters";
  EXPECT_EQ(PosAfter(0, "abc", "b"), 0);
  EXPECT_EQ(PosAfter(4, "abc", "b"), 0);
  b.AddUnique("<p>x</p>", false);
  EXPECT_EQ(b.Length(), 23);
  b.AddUnique("y", true);
  EXPECT_TRUE(b.GetText().endsWith("<p>y</p>"));
  EXPECT_TRUE(b.Contains("<TABLE>"));
  b.Truncate(3);
  b.Add("x");
  EXPECT_EQ(b.GetText(), "<tax");
  b.Delete(4, 1);
  EXPECT_EQ(b.GetText(), "<tax") << "a position at the length changes nothing";
  b.Delete(2, 2);
  EXPECT_EQ(b.GetText(), "<x");
  b.InsertAt(2, "ab");
  EXPECT_EQ(b.GetText(), "<abx");
  b.SetText("Été été ÉTÉ");
  b.ReplaceAll("été", "x");
  EXPECT_EQ(b.GetText(), "x x x");
  b.ReplaceFlags("X", "y", TReplaceFlags{false, true});
  EXPECT_EQ(b.GetText(), "y x x");
  b.ReplaceFlags("X", "y", TReplaceFlags{true, false});
  EXPECT_EQ(b.GetText(), "y x x");
  b.ResetText("à");
  b.ContentAccentsToHtml();
  EXPECT_EQ(b.GetText(), "&#xe0;");
  b.AddFormat("%s=%.2d", "n", 3);
  EXPECT_EQ(b.GetText(), "&#xe0;n=03");
  EXPECT_THROW(b.AddFormat("%d", "x"), EFormatError);
  b.Clear();
  EXPECT_EQ(b.Length(), 0);
}

TEST(StringsBuilder, FilesOfAnySizeLoadWhole) {
  QTemporaryDir dir;
  const QString path = dir.filePath("page.htm");
  TStringsBuilder big(20);
  for (int i = 0; i < 300000; ++i) big.Add("é");
  ASSERT_TRUE(big.SaveToFile(path));
  TStringsBuilder small(20);
  ASSERT_TRUE(small.LoadFromFile(path));
  EXPECT_EQ(small.GetText(), big.GetText());

  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\xEF\xBB\xBFhead\xEF\xBB\xBFtail");
  f.close();
  ASSERT_TRUE(small.LoadFromFile(path));
  EXPECT_EQ(small.GetText(), QString::fromUtf8("head\xEF\xBB\xBFtail")) << "only a leading mark goes";
  EXPECT_FALSE(small.LoadFromFile(dir.filePath("missing.htm")));
  EXPECT_EQ(small.GetText(), QString::fromUtf8("head\xEF\xBB\xBFtail"));
  EXPECT_FALSE(small.SaveToFile(dir.filePath("no/such/folder/x.htm")));
}

}  // namespace
