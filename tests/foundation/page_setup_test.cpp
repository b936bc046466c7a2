// Page setup kept in the settings: the start-up copy, the values written for a
// print and the start-up values written back after it.
#include "foundation/PageSetup.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

// Lets gtest show a failed comparison as one line, in the order in which the values are listed
// when the structure is filled.
void PrintTo(const TPageSetupValues& v, std::ostream* os) {
  *os << QStringList{v.marginLeft, v.marginRight, v.marginTop, v.marginBottom, v.header, v.footer, v.font,
                     v.printBackground}
             .join(" | ")
             .toStdString();
}

namespace {

// Works on an INI file in a temporary directory, so no settings of the user running the tests are
// read or changed.
class PageSetupTest : public ::testing::Test {
protected:
  void SetUp() override {
    settings = std::make_unique<QSettings>(dir.filePath("settings.ini"), QSettings::IniFormat);
    settings->beginGroup("PageSetup");
    settings->setValue("margin_left", "0.5");
    settings->setValue("margin_right", "0.6");
    settings->setValue("margin_top", "0.7");
    settings->setValue("margin_bottom", "0.8");
    settings->setValue("header", "&w&bPage &p");
    settings->setValue("footer", "&u&b&d");
    settings->setValue("font", "font-family: Arial;");
    settings->setValue("Print_Background", "no");
    settings->endGroup();
  }
  // Declared before the settings so that it is destroyed after them: QSettings may still write its
  // file when it goes away.
  QTemporaryDir dir;
  std::unique_ptr<QSettings> settings;
  // Must match the values written in SetUp, because the tests compare the restored setup with it.
  const TPageSetupValues user{"0.5", "0.6", "0.7", "0.8", "&w&bPage &p", "&u&b&d", "font-family: Arial;", "no"};
};

TEST_F(PageSetupTest, EveryPrintWritesTheStartupValuesBack) {
  TPageSetupStore store(settings.get());
  TRegisterPrintOptions startup;
  store.GetPageSetupOptions(startup);
  EXPECT_EQ(startup.margins, (T4Str{"0.5", "0.6", "0.7", "0.8"}));
  EXPECT_EQ(startup.footer, "&u&b&d");
  // The second round shows that a restore does not use up the start-up values.
  for (int print = 0; print < 2; ++print) {
    store.SavePageSetup();
    store.SetPageSetupForPrint("Mars &b-&p-", "Myrel-Astro &b&d", "yes", "font-family: Verdana;");
    // 12, 12, 15 and 15.8 mm in inches, 15 significant digits.
    const TPageSetupValues printing{"0.47244094488189", "0.47244094488189", "0.590551181102362", "0.622047244094488",
                                    "Mars &b-&p-", "Myrel-Astro &b&d", "font-family: Verdana;", "yes"};
    EXPECT_EQ(store.Current(), printing);
    store.RestorePageSetup();
    EXPECT_EQ(store.Current(), user) << "print " << print;
  }
}

// A user who never set the page up: the print's background choice goes away with the rest.
TEST_F(PageSetupTest, APrintOnAnEmptySetupLeavesItEmpty) {
  // Removes the whole group that SetUp wrote, before the store is created and can read it.
  settings->remove("PageSetup");
  TPageSetupStore store(settings.get());
  const TPageSetupValues before = store.Current();
  store.SavePageSetup();
  store.SetPageSetupForPrint("Mars &b-&p-", "Myrel-Astro &b&d", "yes", "font-family: Verdana;");
  store.RestorePageSetup();
  EXPECT_EQ(store.Current(), before);
  // Looks for the key itself, since a comparison of values alone might not tell a missing key from
  // one left behind.
  EXPECT_FALSE(settings->contains("PageSetup/Print_Background"));
}

TEST_F(PageSetupTest, EmptyHeaderAndFooter) {
  TPageSetupStore store(settings.get());
  store.SavePageSetup();
  store.SetPageSetupForPrint("", "", "no", "font-family: Verdana;");
  const TPageSetupValues v = store.Current();
  // An empty header is replaced by the title and page codes, while an empty footer leaves the
  // stored one alone. The font passed in is not written either, unlike in the first test.
  EXPECT_EQ(v.header, "&w &b-&p-");
  EXPECT_EQ(v.footer, user.footer);  // left as it was
  EXPECT_EQ(v.font, user.font);
}

TEST_F(PageSetupTest, StartupCopyLeftByTheProgramsOwnPrintIsReplaced) {
  TPageSetupStore store(settings.get());
  TRegisterPrintOptions options;
  store.GetPageSetupOptions(options);
  // These are the print margins of the first test cut to two decimals, and the footer starts with
  // the program's name: values a print would leave, not a user's choice.
  options.margins = {"0.47", "0.47", "0.59", "0.62"};
  options.printBackground = "yes";
  options.header = "Mars &b-&p-";
  options.footer = "Myrel-Astro 2 &b&d";
  store.SetPageSetupOptions(options);
  // The whole record is replaced, and nothing of the copy passed in remains.
  const TPageSetupValues usual{"0.75", "0.75", "0.75", "0.75", "&w&bPage &p sur &P", "&u&b&d", "font-family: Arial;",
                               "no"};
  EXPECT_EQ(store.Current(), usual);
  // A record without margins or background is not written.
  TRegisterPrintOptions empty;
  // The footer is filled in to show that the record is skipped as a whole: "x" must not turn up in
  // the result.
  empty.footer = "x";
  store.SetPageSetupOptions(empty);
  EXPECT_EQ(store.Current(), usual);
}

TEST(CssFontRule, FromTheBaseDocumentRule) {
  struct Case {
    const char* css;
    const char* rule;  // nullptr: no rule
  };
  // Only the first family is kept, without its quotes, and size and padding are constant. The
  // colour comes from the rule itself, not from body, and turns from hexadecimal to decimal: 04,
  // 51, 67 become 4, 81, 103.
  const Case cases[] = {
      {"body{color:#000000}\n#basedocument *{\n  font-family: Verdana, Arial;\n  color: #045167;\n}",
       "font-family: Verdana; font-size: 3.2mm; padding: 2px; color: rgb(4,81,103);"},
      {"#basedocument *{font-family:\"Trebuchet MS\";color:#FFffFF}",
       "font-family: Trebuchet MS; font-size: 3.2mm; padding: 2px; color: rgb(255,255,255);"},
      {"#basedocument *{color:#045167}", nullptr},                       // no family
      {"#basedocument *{font-family: Verdana; color: #0451}", nullptr},  // colour too short
      {"#document *{font-family: Verdana; color: #045167}", nullptr},    // no such rule
  };
  for (const Case& c : cases) {
    // The result is optional and is empty when the rule, its family or a full six-digit colour is
    // missing.
    const auto rule = CssFontRuleOf(QString::fromUtf8(c.css));
    if (c.rule)
      EXPECT_EQ(rule.value_or("none"), QString::fromUtf8(c.rule)) << c.css;
    else
      EXPECT_FALSE(rule.has_value()) << c.css;
  }
}

TEST(PageSetupCodes, ExpandedAndAligned) {
  const TPageContext page{"Mars", "file:///tmp/a.htm", "14/12/2026", 2, 5};
  struct Case {
    const char* line;
    std::array<QString, 3> parts;
  };
  // &b moves on to the next of the three parts. A third &b has nowhere to go and is dropped, so c
  // and d end up together. && gives one &, an unknown code such as &x vanishes, and a lone & at
  // the end stays.
  const Case cases[] = {
      {"&w &b-&p-", {"Mars ", "-2-", ""}},
      {"&w&bPage &p sur &P", {"Mars", "Page 2 sur 5", ""}},
      {"&u&b&d", {"file:///tmp/a.htm", "14/12/2026", ""}},
      {"Myrel-Astro&b&b&d", {"Myrel-Astro", "", "14/12/2026"}},
      {"a&bb&bc&bd", {"a", "b", "cd"}},
      {"R&&D &x&", {"R&D &", "", ""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExpandPageSetupCodes(QString::fromUtf8(c.line), page), c.parts) << c.line;
}

}  // namespace
