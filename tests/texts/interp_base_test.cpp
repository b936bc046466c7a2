// The interpretation writer base on a small fixture corpus: the text column by the
// subject's sex and the edition, the French elision before a name, the cleaning of
// stored texts, the subject's name by setting, the condition queries, the repair of
// unbalanced tags, and keys holding quotes.
#include "chart/AstroEvent.h"
#include "foundation/DataModule.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "platform/SqlDatabase.h"
#include "texts/InterpBase.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct Row {
  const char* source;
  int counter;
  const char* i1;
  const char* i2;
  const char* i3;
  const char* textM;
  const char* textF;
  const char* textME;
  const char* textFE;
};
// The fixture corpus: a copy of the program's database with these rows added.
const Row kRows[] = {
    {"essai", 1, "Sexe", "", "", "pour lui", "pour elle", "for him", "for her"},
    {"essai", 2, "Neutre", "", "", "pour tous", "", "for all", ""},
    {"essai", 3, "Nom", "", "", "Le thème de %s, et que %s le sache.", "", "The chart of %s.", ""},
    {"essai", 4, "Nom", "", "Début", "De %s à vous.", "", "From %s.", ""},
    {"essai", 5, "Brut", "", "", " a/ligne une#ligne deux &#233;t&#233; {note} <b>gras</b> <i>it</i> | fin",
     "", "x", ""},
    {"essai", 6, "d'Artagnan", "l'un", "", "trouvé par sa clé", "", "found by its key", ""},
    {"essai", 7, "Double", "", "", "premier", "", "first", ""},
    {"autre", 8, "Double", "", "", "second", "", "second", ""},
    {"essai", 9, "Court", "", "", "x", "", "y", ""},
};

class InterpBaseTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(dir.isValid());
    kept = std::make_unique<TVariables>(Vars);
    const QString copy = dir.filePath("corpus.db");
    ASSERT_TRUE(QFile::copy(DatabasePath(), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    {
      SqlDatabase db;
      ASSERT_TRUE(db.Open(copy, SqlDatabase::Mode::ReadWrite));
      SqlQuery insert(db);
      ASSERT_TRUE(insert.Prepare(QStringLiteral("INSERT INTO Interpretations (filename, compteur, I1, I2, I3, TextM, "
                                                "TextF, TextME, TextFE) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)")));
      for (const Row& r : kRows) {
        const QVariantList values = {QString::fromUtf8(r.source), r.counter,          QString::fromUtf8(r.i1),
                                     QString::fromUtf8(r.i2),     QString::fromUtf8(r.i3), QString::fromUtf8(r.textM),
                                     QString::fromUtf8(r.textF),  QString::fromUtf8(r.textME), QString::fromUtf8(r.textFE)};
        for (int i = 0; i < values.size(); ++i) insert.Bind(i + 1, values[i]);
        ASSERT_TRUE(insert.Exec()) << qPrintable(insert.LastError());
      }
    }
    auto module = std::make_unique<TDataModuleBase>();
    ASSERT_TRUE(module->OpenDatabase(copy));
    InstallDataModule(std::move(module));
    SetLanguage(LangFrench);
    Vars.OptionsNameInterp = 0;
    chart.Chart.Names[D_nom] = QStringLiteral("Isabelle Dupont");
  }
  void TearDown() override {
    InstallDataModule(nullptr);
    Vars = *kept;
    SetLanguage(LangFrench);
  }
  QString Text(int field, const QString& i1, const QString& i3 = QString(), const QString& name = QString()) {
    return QueryInterpretationText(QStringLiteral("essai"), i1, QString(), i3, -1, field, name, false);
  }

  QTemporaryDir dir;
  std::unique_ptr<TVariables> kept;
  TAstroEvent chart;
};

TEST_F(InterpBaseTest, ColumnBySexAndEdition) {
  struct Case {
    int edition;
    int sex;
    const char* expected;
  };
  const Case cases[] = {{LangFrench, 0, "pour lui"}, {LangFrench, 1, "pour elle"}, {LangFrench, 2, "pour elle"},
                        {LangEnglish, 0, "for him"}, {LangEnglish, 1, "for her"}};
  for (const Case& c : cases) {
    SetLanguage(c.edition);
    chart.Chart.Sex = uint8_t(c.sex);
    TInterpBase writer(chart);
    EXPECT_EQ(writer.GetInterpretation(QStringLiteral("essai"), QStringLiteral("Sexe"), QString(), QString(), -1,
                                       false, false),
              QString::fromUtf8(c.expected))
        << c.sex;
    // A row without a feminine text gives the masculine one to a woman.
    EXPECT_EQ(Text(c.sex == 0 ? 1 : 0, QStringLiteral("Neutre")),
              c.edition == LangFrench ? QStringLiteral("pour tous") : QStringLiteral("for all"));
  }
}

TEST_F(InterpBaseTest, FrenchElisionBeforeAName) {
  struct Case {
    int edition;
    const char* name;
    const char* i3;
    const char* expected;
  };
  const Case cases[] = {
      {LangFrench, "Isabelle", "", "Le thème d'Isabelle, et qu'Isabelle le sache."},
      {LangFrench, "Yves", "", "Le thème d'Yves, et qu'Yves le sache."},
      {LangFrench, "Émile", "", "Le thème d'Émile, et qu'Émile le sache."},
      {LangFrench, "Bernard", "", "Le thème de Bernard, et que Bernard le sache."},
      {LangFrench, "Anne", "Début", "De Anne à vous."},  // "De " is never elided
      {LangEnglish, "Anne", "", "The chart of Anne."},
      // What the subject typed is made safe for the page.
      {LangFrench, "<Ève & co>", "", "Le thème de &lt;Ève &amp; co&gt;, et que &lt;Ève &amp; co&gt; le sache."},
  };
  for (const Case& c : cases) {
    SetLanguage(c.edition);
    EXPECT_EQ(Text(1, QStringLiteral("Nom"), QString::fromUtf8(c.i3), QString::fromUtf8(c.name)),
              QString::fromUtf8(c.expected))
        << c.name;
  }
}

TEST_F(InterpBaseTest, LoadedTextIsCleaned) {
  TInterpBase writer(chart);
  writer.SourceName = QStringLiteral("essai");
  writer.LoadText(5);
  const QString& t = writer.TextBuffer;
  // The second character "/" goes; a lone "#" is a line break while "&#233;" stays a reference.
  EXPECT_TRUE(t.startsWith(QStringLiteral("aligne une<br />ligne deux &#233;t&#233;"))) << qPrintable(t);
  EXPECT_FALSE(t.contains(QStringLiteral("note")));
  EXPECT_FALSE(t.contains(u'|'));
  EXPECT_TRUE(t.contains(QStringLiteral("<span class=\"gras\">gras</span>")));
  EXPECT_TRUE(t.contains(QStringLiteral("<span class=\"ital\">it</span>")));
  EXPECT_TRUE(t.endsWith(QStringLiteral("\r\n")));
  EXPECT_EQ(TrimInterpretationText(QStringLiteral("x")), QStringLiteral("x"));
  EXPECT_EQ(TrimInterpretationText(QStringLiteral("a/")), QStringLiteral("a"));
}

TEST_F(InterpBaseTest, FirstNameBySetting) {
  struct Case {
    int setting;
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {0, "  Jean Dupont  ", "Jean"},
      {1, "  Jean Dupont  ", "Dupont"},
      {3, "Jean Dupont", "Dupont"},
      {1, "Jean De Gaulle", "De Gaulle"},
      {1, "Ludwig van Beethoven", "van Beethoven"},
      {1, "Marie Di Rosa", "Di Rosa"},
      {2, "Jean Dupont", "Jean"},
      {2, "De La Fontaine Jean", "De La Fontaine"},
      {2, "Von Braun Wernher", "Von Braun"},
      {0, "Cher", "Cher"},
      {7, "  Jean Dupont ", "Jean Dupont"},
  };
  for (const Case& c : cases) {
    Vars.OptionsNameInterp = c.setting;
    EXPECT_EQ(FirstNameOf(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected)) << c.setting << " " << c.name;
  }
}

TEST_F(InterpBaseTest, ConditionQueries) {
  EXPECT_EQ(FindInterpretationCounter({QStringLiteral("filename:essai"), QStringLiteral("I1:Double")}), 7);
  // Several rows match: the first one's counter.
  EXPECT_EQ(FindInterpretationCounter({QStringLiteral("I1:Double")}), 7);
  EXPECT_EQ(FindInterpretationCounter({QStringLiteral("filename:essai"), QStringLiteral("I1:Personne")}), -1);
  // A column the table has not matches nothing, and runs no statement built from it.
  EXPECT_EQ(FindInterpretationCounter({QStringLiteral("I1) OR (1=1:x")}), -1);
  EXPECT_EQ(DataModule().InterpFileName, QStringLiteral("essai"));
  // A key holding quotes selects its row.
  EXPECT_EQ(FindInterpretationCounter({QStringLiteral("I1:d'Artagnan"), QStringLiteral("I2:l'un")}), 6);
  EXPECT_EQ(QueryInterpretationText(QStringLiteral("essai"), QStringLiteral("d'Artagnan"), QStringLiteral("l'un"),
                                    QString(), -1, 1, QString(), true),
            QStringLiteral("<p>trouvé par sa clé</p>"));
  // The text-returning query leaves its output alone when no row matches.
  QString text = QStringLiteral("inchangé");
  EXPECT_FALSE(InterpretationTextWhere(1, QString(), {QStringLiteral("I1:Personne")}, true, false, QString(), text));
  EXPECT_EQ(text, QStringLiteral("inchangé"));
  EXPECT_TRUE(InterpretationTextWhere(1, QStringLiteral("Isabelle"), {QStringLiteral("I1:Nom"), QStringLiteral("I3:")},
                                      true, false, QStringLiteral("> "), text));
  EXPECT_EQ(text, QStringLiteral("<p>> Le thème d'Isabelle, et qu'Isabelle le sache.</p>"));
}

TEST_F(InterpBaseTest, WrittenTextsAndCounters) {
  TInterpBase writer(chart);
  writer.OutputPath = dir.filePath("page.htm");
  ASSERT_TRUE(writer.OpenOutput());
  EXPECT_EQ(writer.WriteInterpretation(0, QStringLiteral("essai"), QStringLiteral("Sexe"), QString(), QString(), -1,
                                       true, false),
            1);
  // No row: an empty paragraph is still written, and the counter is 0.
  EXPECT_EQ(writer.WriteInterpretation(0, QStringLiteral("essai"), QStringLiteral("Personne"), QString(), QString(),
                                       -1, true, false),
            0);
  writer.WriteInterpretationWhere(0, {QStringLiteral("I1:Personne")}, true, false, QString());
  writer.CloseOutput();
  EXPECT_EQ(ReadTextFile(writer.OutputPath).value_or(QString()), QStringLiteral("<p>pour lui</p>\r\n<p></p>\r\n"));
  const QString a = NewInterpTempFileName(), b = NewInterpTempFileName();
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.contains(QStringLiteral("__TempFile__interpfile")));
  EXPECT_EQ(QFileInfo(b).fileName().mid(22).chopped(4).toInt(), QFileInfo(a).fileName().mid(22).chopped(4).toInt() + 1);
}

TEST_F(InterpBaseTest, BalanceTags) {
  struct Case {
    const char* page;
    const char* expected;
  };
  const Case cases[] = {
      {"a</B>b<B>c</B>", "ab<B>c</B>"},  // the first closing tag comes before the first opening one
      {"a</I>b</I>c", "abc"},            // closing tags and no opening one
      {"<p><b>x</b> <span>y</span> <i>z</I></p>", "<p><b>x</b> <span>y</span> <i>z</I></p>"},  // paired: unchanged
  };
  for (const Case& c : cases) {
    TInterpBase writer(chart);
    writer.OutputPath = dir.filePath("tags.htm");
    ASSERT_TRUE(writer.OpenOutput());
    writer.Output->write(QByteArray(c.page));
    EXPECT_TRUE(writer.BalanceTags());
    EXPECT_EQ(ReadTextFile(writer.OutputPath).value_or(QString()), QString::fromUtf8(c.expected)) << c.page;
  }
}

}  // namespace
