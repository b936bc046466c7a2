// The interpretation corpus against what the pages can read: every key and counter
// the natal pages compute has a French and an English text (for both sexes); and the
// rules of the database build: a text without one of its languages, a counter or keys
// written twice stop the build, and an empty feminine text takes the masculine one.
#include "analysis/AspectTexts.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Names.h"
#include "platform/SqlDatabase.h"
#include "texts/DivisionalTextCounters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

namespace {

struct Wanted {
  QString source;
  int counter = -1;  // or the keys
  QString i1, i2, i3;
  QString What() const {
    return counter >= 0 ? QStringLiteral("%1 #%2").arg(source).arg(counter)
                        : QStringLiteral("%1 [%2|%3|%4]").arg(source, i1, i2, i3);
  }
};

// What the natal pages can ask for, enumerated with the program's own numbering.
std::vector<Wanted> EverythingThePagesRead() {
  std::vector<Wanted> w;
  auto counter = [&](const char* source, int n) { w.push_back({QString::fromLatin1(source), n, {}, {}, {}}); };
  auto keys = [&](const char* source, const QString& a, const QString& b = {}, const QString& c = {}) {
    w.push_back({QString::fromLatin1(source), -1, a, b, c});
  };
  keys("divers", "Intro");
  keys("divers", "Force +");
  keys("divers", "Force -");
  counter("divers", 2);
  for (int e = 0; e <= 3; ++e) counter("elements", e);
  for (int h = 1; h <= 12; ++h) keys("maisons", HouseRomanNumeral(h));
  for (int p = 0; p <= 12; ++p) {
    keys("dominantespla", InterpPlanetKey(p), {}, QStringLiteral("+"));
    if (p != 10 && p != 11) keys("dominantespla", InterpPlanetKey(p), {}, QStringLiteral("-"));
  }
  keys("signes", QStringLiteral("Intro1"));
  for (int s = 1; s <= 12; ++s) keys("signes", InterpSignKey(s));
  // Points in signs and houses: the Sun from "signes" (index + 1), the others from "oldinterp1".
  for (int p : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16})
    for (int position = 1; position <= 24; ++position)
      for (int kind = 0; kind <= 4; ++kind) {
        const int d = SignHouseTextIndex(p, position, kind);
        if (d >= 0) counter(p == 0 ? "signes" : "oldinterp1", p == 0 ? d + 1 : d);
      }
  for (int p = 18; p <= 22; ++p) {
    for (int s = 1; s <= 12; ++s) keys("oldinterp1", InterpPlanetKey(p), {}, InterpSignKey(s));
    for (int h = 1; h <= 12; ++h) keys("oldinterp1", InterpPlanetKey(p), {}, HouseRomanNumeral(h));
  }
  // Aspects: the first point of a pair is one the aspect finder takes first (0..14).
  for (int p = 0; p <= 14; ++p)
    for (int q = p + 1; q <= 22; ++q) {
      if (q == 11 || (p == 10 && q == 11) || InterpPlanetKey(p) == InterpPlanetKey(q)) continue;
      for (const char* polarity : {"+", "-"})
        keys("Aspects", InterpPlanetKey(p), QString::fromLatin1(polarity), InterpPlanetKey(q));
    }
  for (int phase = 1; phase <= 8; ++phase) {
    const QString k = QStringLiteral("Phase %1").arg(phase);
    keys("lunaison", k, k, k);
  }
  for (const char* k : {"NL..PL", "PL..NL", "PQ..DQ", "DQ..PQ", "NL..PQ", "PQ..PL", "PL..DQ", "DQ..NL", "Intro"})
    keys("lunaison", QString::fromLatin1(k), QString::fromLatin1(k), QString::fromLatin1(k));
  for (int n = 1; n <= 28; ++n) {
    keys("lunaison", QStringLiteral("Jour"), QString::number(n));
    keys("lunaison", QStringLiteral("Demeure"), QString::number(n));
  }
  keys("dashas", QStringLiteral("intro"), QStringLiteral("intro"), QStringLiteral("intro"));
  for (int p : {0, 1, 2, 3, 4, 5, 6, 10, 11})
    for (const char* polarity : {"+", "-"})
      keys("dashas", InterpPlanetKey(p), QString::fromLatin1(polarity), InterpPlanetKey(p));
  for (int h = 1; h <= 12; ++h) keys("dashas", HouseRomanNumeral(h), HouseRomanNumeral(h), HouseRomanNumeral(h));
  // The divisional texts.
  const int planets[] = {0, 1, 2, 3, 4, 5, 6, 10, 11};
  for (int n = 1; n <= 16; ++n) {
    if (n == 10) continue;
    if (DcCounter::HasPlanetBase(n)) {
      for (int p : planets) {
        if (n == 4) {
          for (int level = 0; level <= 2; ++level) counter("dc", DcCounter::PlanetBase(4) + DcCounter::D5Offset(p, level));
          for (int level = 1; level <= 2; ++level) counter("dc", DcCounter::ConditionD5(p, level));
        } else {
          for (bool negative : {false, true}) counter("dc", DcCounter::PlanetBase(n) + DcCounter::PlanetOffset(p, negative));
        }
      }
      if (n != 4)
        for (bool negative : {false, true}) counter("dc", DcCounter::RulerRow(n, negative));
    } else {
      for (int row = 0; row <= 2; ++row) counter("dc", DcCounter::OtherDivision(n, row));
    }
  }
  // The retrograde planets and the love life.
  for (int p = 2; p <= 9; ++p) keys("Retrog", InterpPlanetKey(p));
  keys("erotique", QStringLiteral("Intro"));
  for (int s = 1; s <= 12; ++s) {
    keys("erotique", QStringLiteral("comportemen"), InterpSignKey(s));
    keys("erotique", QStringLiteral("seduction"), InterpSignKey(s));
  }
  for (int p : {0, 2, 3, 4, 5, 6, 10, 11}) keys("erotique", QStringLiteral("maison"), InterpPlanetKey(p));
  keys("erotique", QStringLiteral("maison"), InterpPlanetKey(1) + u'+');
  keys("erotique", QStringLiteral("maison"), InterpPlanetKey(1) + u'-');
  for (const char* k : {"tensions", "fidélité", "lunevenus", "marsvenus", "venusjupi", "venussatu", "venusrahu",
                        "venuskethu"})
    keys("erotique", QString::fromUtf8(k), QString::fromUtf8(k));
  // The progressions page.
  for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 24, 25, 28, 29, 31, 60}) keys("LuneProg", QStringLiteral("PH%1").arg(n));
  for (int s = 1; s <= 12; ++s) keys("LuneProg", InterpSignKey(s));
  for (int a = 1; a <= 4; ++a) keys("LuneProg", QStringLiteral("Angle%1").arg(a));
  for (int h = 1; h <= 12; ++h) keys("LuneProg", HouseRomanNumeral(h));
  for (int level = 0; level <= 2; ++level) counter("dc", DcCounter::RulerConditionD5(level));
  for (int level = 0; level <= 1; ++level) counter("dc", DcCounter::RulerConditionD9(level));
  for (int s = 1; s <= 12; ++s) {
    counter("dc", DcCounter::AscendantSignD5(s));
    counter("dc", DcCounter::MoonSignD9(s));
    counter("dc", DcCounter::AscendantSignD10(s));
    counter("dc", DcCounter::ChartAscendantSign(s));
    counter("dc", DcCounter::RulerHouseD7(s));
  }
  return w;
}

TEST(InterpretationCorpus, EveryTextThePagesReadHasBothLanguages) {
  ASSERT_TRUE(InitDataPaths());
  SqlDatabase& db = DataModule().Connection();
  ASSERT_TRUE(db.IsOpen());
  SqlQuery byCounter(db), byKeys(db);
  ASSERT_TRUE(byCounter.Prepare(QStringLiteral(
      "SELECT TextM, TextF, TextME, TextFE FROM Interpretations WHERE filename = ?1 AND compteur = ?2")));
  ASSERT_TRUE(byKeys.Prepare(QStringLiteral(
      "SELECT TextM, TextF, TextME, TextFE FROM Interpretations WHERE filename = ?1 AND I1 = ?2 AND I2 = ?3 AND I3 = ?4")));
  const std::vector<Wanted> wanted = EverythingThePagesRead();
  EXPECT_GT(wanted.size(), 1100u);
  for (const Wanted& w : wanted) {
    SqlQuery& q = w.counter >= 0 ? byCounter : byKeys;
    q.Bind(1, w.source);
    if (w.counter >= 0) {
      q.Bind(2, w.counter);
    } else {
      q.Bind(2, w.i1);
      q.Bind(3, w.i2);
      q.Bind(4, w.i3);
    }
    ASSERT_TRUE(q.Open());
    ASSERT_FALSE(q.Eof()) << qPrintable(w.What());
    for (int column = 0; column < 4; ++column)
      EXPECT_FALSE(q.FieldText(column).trimmed().isEmpty()) << qPrintable(w.What()) << " column " << column;
    // A text names the subject at most through its own "%s"; no marker of the sources is left.
    for (int column = 0; column < 4; ++column) {
      const QString text = q.FieldText(column);
      EXPECT_FALSE(text.contains(u'{') || text.contains(u'}')) << qPrintable(w.What());
    }
    q.Close();
  }
}

// The database compiler on small sources.
class DatabaseBuildRules : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const QString source = qEnvironmentVariable("MYREL_SOURCE_DIR") + QStringLiteral("/resources/db");
    ASSERT_TRUE(QDir(source).exists());
    QDir(dir.path()).mkpath(QStringLiteral("src/schema"));
    QDir(dir.path()).mkpath(QStringLiteral("src/Interpretations"));
    ASSERT_TRUE(QFile::copy(source + QStringLiteral("/schema/Interpretations.sql"),
                            dir.filePath(QStringLiteral("src/schema/Interpretations.sql"))));
  }
  int Build(const QString& rows) {
    QFile f(dir.filePath(QStringLiteral("src/Interpretations/essai.tsv")));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(("filename\tcompteur\tI1\tI2\tI3\tTextM\tTextF\tTextME\tTextFE\n" + rows).toUtf8());
    f.close();
    QProcess p;
    p.start(QStringLiteral(MYREL_DBBUILD), {QStringLiteral("--source"), dir.filePath(QStringLiteral("src")),
                                             QStringLiteral("--out"), dir.filePath(QStringLiteral("out.db"))});
    p.waitForFinished(-1);
    error = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
  }
  QTemporaryDir dir;
  QString error;
};

TEST_F(DatabaseBuildRules, BothLanguagesAndOneRowPerKey) {
  ASSERT_EQ(Build("essai\t1\tA\t\t\tpour lui\t\tfor him\t\n"
                  "essai\t2\tB\t\t\tpour lui\tpour elle\tfor him\tfor her\n"),
            0)
      << qPrintable(error);
  {
    SqlDatabase db;
    ASSERT_TRUE(db.Open(dir.filePath(QStringLiteral("out.db"))));
    SqlQuery q(db);
    ASSERT_TRUE(q.Prepare(QStringLiteral("SELECT TextF, TextFE FROM Interpretations ORDER BY compteur")));
    ASSERT_TRUE(q.Open());
    EXPECT_EQ(q.FieldText(0), QStringLiteral("pour lui"));  // the empty feminine takes the masculine
    EXPECT_EQ(q.FieldText(1), QStringLiteral("for him"));
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.FieldText(0), QStringLiteral("pour elle"));
  }
  struct Case {
    const char* rows;
    const char* why;
  };
  const Case refused[] = {
      {"essai\t1\tA\t\t\tpour lui\t\t\t\n", "no English"},
      {"essai\t1\tA\t\t\t  \t\tfor him\t\n", "no French"},
      {"essai\t1\tA\t\t\tun\t\tone\t\nessai\t1\tB\t\t\tdeux\t\ttwo\t\n", "a counter twice"},
      {"essai\t1\tA\t+\tB\tun\t\tone\t\nessai\t2\tA\t+\tB\tdeux\t\ttwo\t\n", "the same keys twice"},
  };
  for (const Case& c : refused) {
    EXPECT_NE(Build(QString::fromUtf8(c.rows)), 0) << c.why;
    EXPECT_TRUE(error.contains(QStringLiteral("essai.tsv:"))) << c.why << ": " << qPrintable(error);
  }
}

}  // namespace
