// Every text the two editions ship, read where the program reads it: the interface texts,
// the dialog captions and hints and the interpretation texts of the database, and the pages
// and text files of both language folders, each by the rules of tests/shared/edition_scan.h
// (every word one of its language, its forms and typography, no raw name, no placeholder
// left); both wordings of a text take the same values. Each rule is also shown to find the
// fault it is meant for.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "platform/SqlDatabase.h"

#include "../shared/edition_scan.h"

namespace {

using edition_scan::English;
using edition_scan::French;
using edition_scan::TFinding;
using edition_scan::TTextScan;
using edition_scan::TWordLists;

// The printf values of a text: "%s", "%d", "%.2f" ..., in order.
QStringList Values(const QString& text) {
  static const QRegularExpression value(QStringLiteral("%[-+0-9.*]*[sdfxuc]"));
  QStringList found;
  for (auto m = value.globalMatch(text); m.hasNext();) found << m.next().captured(0);
  return found;
}

class EditionTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(DataModule().Connection().IsOpen());
    ASSERT_TRUE(TWordLists::Get().problem.isEmpty()) << qPrintable(TWordLists::Get().problem);
  }
  SqlDatabase& Db() { return DataModule().Connection(); }
};

TEST_F(EditionTexts, InterfaceTextsOfBothEditions) {
  SqlQuery q(Db());
  ASSERT_TRUE(q.Prepare(QStringLiteral("SELECT Indx, FR, EN FROM ressources")));
  ASSERT_TRUE(q.Open());
  TTextScan scan;
  int rows = 0;
  for (; !q.Eof(); q.Next(), ++rows) {
    const QString key = q.FieldText(0), fr = q.FieldText(1), en = q.FieldText(2);
    const QString where = QStringLiteral("ressources ") + key;
    // Texts that hold tags are pieces of pages; the others are shown as they stand.
    const bool html = fr.contains(u'<') || en.contains(u'<') || fr.contains(QStringLiteral("&nbsp;"));
    scan.Check(where + QStringLiteral(" FR"), French, fr, html);
    scan.Check(where + QStringLiteral(" EN"), English, en, html);
    for (const QString& text : {fr, en})
      if (!text.isEmpty() && text.trimmed() == key.trimmed() && key.size() > 3 && key.contains(QRegularExpression("[_0-9]")))
        scan.findings.push_back({where, QStringLiteral("the text is its own key"), text});
    if (Values(fr) != Values(en) && !fr.isEmpty() && !en.isEmpty())
      scan.findings.push_back({where, QStringLiteral("the wordings take different values"), fr + QStringLiteral(" | ") + en});
  }
  EXPECT_GT(rows, 3000) << "the texts of the database were not read";
  EXPECT_TRUE(scan.Clean()) << scan.Count() << " texts:\n" << qPrintable(scan.Report());
}

TEST_F(EditionTexts, DialogCaptionsAndHintsOfBothEditions) {
  SqlQuery q(Db());
  ASSERT_TRUE(q.Prepare(QStringLiteral("SELECT Filename, Name, Caption, Hint, CaptionE, HintE FROM dialogs")));
  ASSERT_TRUE(q.Open());
  TTextScan scan;
  int rows = 0;
  for (; !q.Eof(); q.Next(), ++rows) {
    const QString where = q.FieldText(0) + u'.' + q.FieldText(1);
    scan.Check(where + QStringLiteral(" caption"), French, q.FieldText(2), false);
    scan.Check(where + QStringLiteral(" hint"), French, q.FieldText(3), false);
    scan.Check(where + QStringLiteral(" captionE"), English, q.FieldText(4), false);
    scan.Check(where + QStringLiteral(" hintE"), English, q.FieldText(5), false);
    // A French caption without its English one stays French in the English edition.
    for (const auto& [fr, en] : {std::pair{2, 4}, std::pair{3, 5}})
      if (!q.FieldText(fr).trimmed().isEmpty() && q.FieldText(en).trimmed().isEmpty())
        scan.findings.push_back({where, QStringLiteral("no English wording"), q.FieldText(fr)});
  }
  EXPECT_GT(rows, 500) << "the captions of the database were not read";
  EXPECT_TRUE(scan.Clean()) << scan.Count() << " captions:\n" << qPrintable(scan.Report());
}

TEST_F(EditionTexts, InterpretationTextsOfBothEditions) {
  SqlQuery q(Db());
  ASSERT_TRUE(q.Prepare(QStringLiteral("SELECT filename, compteur, TextM, TextF, TextME, TextFE FROM main.Interpretations")));
  ASSERT_TRUE(q.Open());
  TTextScan scan;
  int rows = 0;
  for (; !q.Eof(); q.Next(), ++rows) {
    const QString where = q.FieldText(0) + u' ' + q.FieldText(1);
    scan.Check(where + QStringLiteral(" TextM"), French, q.FieldText(2), true);
    scan.Check(where + QStringLiteral(" TextF"), French, q.FieldText(3), true);
    scan.Check(where + QStringLiteral(" TextME"), English, q.FieldText(4), true);
    scan.Check(where + QStringLiteral(" TextFE"), English, q.FieldText(5), true);
    for (int column : {4, 5})
      if (edition_scan::HouseWrittenOtherwise(q.FieldText(column)))
        scan.findings.push_back({where, QStringLiteral("a house not written \"the 9th house\""), q.FieldText(column).left(160)});
    // A synastry text reads a planet of either partner: a wording chosen by the subject's
    // sex would name the other partner wrongly half the time.
    if (q.FieldText(0) == QLatin1String("syn2") || q.FieldText(0) == QLatin1String("syn2.int"))
      for (const auto& [m, f] : {std::pair{2, 3}, std::pair{4, 5}})
        if (q.FieldText(m) != q.FieldText(f))
          scan.findings.push_back({where, QStringLiteral("a synastry text that follows the subject's sex"), q.FieldText(f).left(160)});
  }
  EXPECT_GT(rows, 3000) << "the interpretation texts were not read";
  EXPECT_TRUE(scan.Clean()) << scan.Count() << " texts:\n" << qPrintable(scan.Report());
}

// The pages and text files of each language folder as the build installs them (their
// "{{t:key}}" filled from the texts): every one in its edition's language, none left with a
// placeholder of the build.
TEST_F(EditionTexts, PagesOfBothLanguageFolders) {
  TTextScan scan;
  int files = 0;
  for (const auto& [folder, edition] : {std::pair{QStringLiteral("FR"), French}, std::pair{QStringLiteral("EN"), English}}) {
    const QString root = QDir(BaseFolder()).filePath(QStringLiteral("Ressources/") + folder);
    QDirIterator it(root, {QStringLiteral("*.htm"), QStringLiteral("*.html"), QStringLiteral("*.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      // Pages the program wrote while running, and the course's documents (read by their
      // own test), are not shipped pages.
      if (QFileInfo(path).fileName().startsWith(QStringLiteral("__tempfile__"), Qt::CaseInsensitive) ||
          path.contains(QStringLiteral("/documents/")))
        continue;
      // The atlas's list of the states of the USA is place names by their codes, data as the
      // atlas's cities are, not sentences.
      if (QFileInfo(path).fileName().compare(QStringLiteral("EtatsUsa.txt"), Qt::CaseInsensitive) == 0) continue;
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) continue;
      QString text = QString::fromUtf8(f.readAll());
      ++files;
      const QString where = folder + u'/' + QDir(root).relativeFilePath(path);
      if (text.contains(QStringLiteral("{{t:")) || text.contains(QStringLiteral("{{f:")))
        scan.findings.push_back({where, QStringLiteral("an unfilled placeholder of the build"), QString()});
      // The words a reader sees: scripts, styles and comments (the program's placeholders) left out.
      static const QRegularExpression hidden(QStringLiteral("(?is)<(script|style)\\b.*?</\\1>|<!--.*?-->"));
      text.remove(hidden);
      // Pages, and the text files that are pieces of pages, hold markup.
      static const QRegularExpression tag(QStringLiteral("<[a-zA-Z!/]"));
      const bool html = tag.match(text).hasMatch();
      TTextScan page;
      page.Check(where, edition, text, html);
      // A file is a template of the program: its own placeholders ("%font%", "-pb-") stay.
      for (const TFinding& finding : page.findings)
        if (finding.what != QStringLiteral("an unfilled placeholder")) scan.findings.push_back(finding);
      for (int e = 0; e < 2; ++e)
        for (auto u = page.unknown[e].cbegin(); u != page.unknown[e].cend(); ++u)
          if (!scan.unknown[e].contains(u.key())) scan.unknown[e].insert(u.key(), u.value());
    }
  }
  EXPECT_GT(files, 100) << "the language folders were not found";
  EXPECT_TRUE(scan.Clean()) << scan.Count() << " pages:\n" << qPrintable(scan.Report());
}

// Each rule of the scan finds the fault it is meant for, in a text of the edition that
// holds it, and lets the same text pass once mended.
TEST(EditionScanRules, EachRuleFindsItsFault) {
  ASSERT_TRUE(TWordLists::Get().problem.isEmpty()) << qPrintable(TWordLists::Get().problem);
  TWordLists::Get().AcceptNames({QStringLiteral("Emma")});
  struct Case {
    const char* rule;
    edition_scan::TEdition edition;
    bool html;
    const char* faulty;
    const char* mended;
  };
  const Case cases[] = {
      {"a word no list holds", French, false, "Configuration utilisée : defaut", "Configuration utilisée : Défaut"},
      {"a word no list holds", English, true, "<p>Point TSC Vrai of the cycle.</p>", "<p>True point of the cycle.</p>"},
      {"a word no list holds", English, false, "Born in Paris (baptême le 17)", "Born in Paris (baptised on the 17th)"},
      {"a French form that does not exist", French, true, "<p>Elle est vifve, curieuxse et sensible.</p>",
       "<p>Elle est vive, curieuse et sensible.</p>"},
      {"not elided", French, true, "<h2>Les cartes divisionnelles de Emma</h2>",
       "<h2>Les cartes divisionnelles d'Emma</h2>"},
      {"not elided", French, false, "Plus que il ne faut", "Plus qu'il ne faut"},
      {"a list governed by one article", French, true, "<p>Il agit dans le domaine du foyer, la famille et les racines.</p>",
       "<p>Il agit dans le domaine du foyer, de la famille et des racines.</p>"},
      {"a possessive followed by a clause", English, true, "<p>Emma's what the past has given takes an intense turn.</p>",
       "<p>What the past has given Emma takes an intense turn.</p>"},
      {"a possessive followed by a clause", English, true, "<p>%s's the sense of duty.</p>", "<p>%s's sense of duty.</p>"},
      {"a space before a colon in English", English, false, "time offset : 2 hours", "time offset: 2 hours"},
      {"no space before a colon in French", French, false, "Configuration: défaut", "Configuration : défaut"},
      {"a double space", French, false, "Cocher toutes les planètes liées à la  planète transitante",
       "Cocher toutes les planètes liées à la planète transitante"},
      {"a double space", French, true, "<p>Les maisons&nbsp; : la sixième</p>", "<p>Les maisons : la sixième</p>"},
      {"a word in capitals inside a sentence", French, true, "<p>Le passage de VENUS sur la maison natale.</p>",
       "<p>Le passage de Vénus sur la maison natale.</p>"},
      {"the other edition's language", English, true, "<p>La planète est dans la maison.</p>",
       "<p>The planet is in the house.</p>"},
      {"a planet named in French", English, true, "<p>The Lune is strong.</p>", "<p>The Moon is strong.</p>"},
      {"a raw name", English, false, "Text _2480 of the list", "Text of the list"},
      {"an HTML entity shown as text", French, false, "Vénus &amp; Mars", "Vénus et Mars"},
  };
  // The English interpretation texts write a house one way.
  EXPECT_TRUE(edition_scan::HouseWrittenOtherwise(QStringLiteral("The Sun crosses the natal house 4 for a month")));
  EXPECT_TRUE(edition_scan::HouseWrittenOtherwise(QStringLiteral("The dominant house: house VI")));
  EXPECT_FALSE(edition_scan::HouseWrittenOtherwise(QStringLiteral("The Sun crosses the natal 4th house for a month")));
  for (const Case& c : cases) {
    TTextScan bad, good;
    bad.Check(QStringLiteral("case"), c.edition, QString::fromUtf8(c.faulty), c.html);
    good.Check(QStringLiteral("case"), c.edition, QString::fromUtf8(c.mended), c.html);
    const QString report = bad.Report();
    const bool found = QString::fromUtf8(c.rule) == QLatin1String("a word no list holds")
                           ? !bad.unknown[c.edition].isEmpty()
                           : report.contains(QString::fromUtf8(c.rule));
    EXPECT_TRUE(found) << c.rule << ": " << c.faulty << "\n" << qPrintable(report);
    EXPECT_TRUE(good.Clean()) << c.rule << ": " << c.mended << "\n" << qPrintable(good.Report());
  }
}

// Every exception the scan accepts is listed once, in a section that gives its reason.
TEST(EditionScanRules, ExceptionsCarryTheirReasons) {
  const TWordLists& lists = TWordLists::Get();
  ASSERT_TRUE(lists.problem.isEmpty()) << qPrintable(lists.problem);
  ASSERT_FALSE(lists.sections.empty());
  QHash<QString, QString> seen;
  for (const auto& section : lists.sections) {
    EXPECT_GE(section.reason.size(), 12) << "a section without its reason: [" << qPrintable(section.editions) << "]";
    for (const QString& w : section.words) {
      const QString key = section.editions + u'|' + edition_scan::WordForm(w);
      EXPECT_FALSE(seen.contains(key)) << qPrintable(w) << " is listed twice: " << qPrintable(seen.value(key)) << " and "
                                       << qPrintable(section.reason);
      seen.insert(key, section.reason);
    }
  }
}

}  // namespace
