// Every text the two editions ship, read where the program reads it: the interface texts,
// the dialog captions and hints and the interpretation texts of the database, and the pages
// and text files of both language folders. Each edition's texts are in its own language
// (no sentence made of the other's words, no planet named in French in English), hold no
// raw name (a text that is its own key, a key number, a column name), no unfilled
// placeholder, no HTML entity where the text is shown as text, and follow the edition's
// typography (English puts no space before a colon); both wordings of a text take the
// same values.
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

namespace {

enum TEdition { French, English };

// Words of one language that the other never writes: three different ones in a sentence
// make it a sentence of that language.
const QSet<QString>& FrenchWords() {
  static const QSet<QString> words = {"le",   "la",  "les",  "des",   "du",  "est",  "une",   "avec",  "pour", "dans",
                                      "sur",  "que", "qui",  "pas",   "aux", "sont", "cette", "vous",  "votre"};
  return words;
}
const QSet<QString>& EnglishWords() {
  static const QSet<QString> words = {"the", "and", "of", "with", "is", "are", "this", "that", "from", "your", "you", "which"};
  return words;
}

// Words common in the program's captions that belong to one language only: one alone
// marks a text of the other edition ("Modifier couleur" in English, "object" in French).
const QSet<QString>& FrenchOnlyWords() {
  static const QSet<QString> words = {"modifier", "couleur", "dossier", QString::fromUtf8("thème"), "traditionnelle",
                                      QString::fromUtf8("défaut"), "avec", "pour", "dans", "les", "des"};
  return words;
}
const QSet<QString>& EnglishOnlyWords() {
  static const QSet<QString> words = {"object", "folder", "the", "and", "with"};
  return words;
}

struct TFinding {
  QString where, what, text;
};

class TTextScan {
 public:
  std::vector<TFinding> findings;

  // `html`: the text is a piece of a page (its tags and entities are markup); otherwise it
  // is shown as it stands (a caption, a hint, a title).
  void Check(const QString& where, TEdition edition, const QString& text, bool html) {
    if (text.trimmed().isEmpty()) return;
    // What a reader sees: a piece of a page without its tags, its entities read.
    const QString shown = html ? DecodeHtmlRefs(StripHtmlTags(QString(text).replace(kBreak, QStringLiteral("\n")))) : text;
    for (const QString& sentence : shown.split(kSentenceEnd, Qt::SkipEmptyParts)) {
      QSet<QString> seen;
      for (const QString& w : sentence.toLower().split(kNotLetter, Qt::SkipEmptyParts))
        if ((edition == English ? FrenchWords() : EnglishWords()).contains(w)) seen.insert(w);
      if (seen.size() >= 3) Add(where, QStringLiteral("the other edition's language"), sentence);
      for (const QString& w : sentence.toLower().split(kNotLetter, Qt::SkipEmptyParts))
        if ((edition == English ? FrenchOnlyWords() : EnglishOnlyWords()).contains(w)) {
          Add(where, QStringLiteral("a word of the other edition: ") + w, sentence);
          break;
        }
    }
    if (edition == English) {
      static const QRegularExpression frenchPlanet(
          QString::fromUtf8("\\b(Soleil|Lune|Mercure|Vénus|Saturne|Pluton|Cérès|Junon)\\b"));
      if (frenchPlanet.match(shown).hasMatch()) Add(where, QStringLiteral("a planet named in French"), shown);
      // "%s's the sense of ...": the possessive takes the article's place.
      if (shown.contains(QStringLiteral("%s's the "))) Add(where, QStringLiteral("a possessive before an article"), shown);
      static const QRegularExpression frenchSpacing(QStringLiteral("\\w [:;!?](\\s|$)"));
      if (frenchSpacing.match(shown).hasMatch()) Add(where, QStringLiteral("a space before a colon in English"), shown);
    }
    // The build's placeholders ("{{t:key}}") left in a text; the program's own ("%s", "%t%")
    // are filled when the text is shown.
    static const QRegularExpression unfilled(QStringLiteral("\\{\\{[tf]:"));
    if (unfilled.match(text).hasMatch()) Add(where, QStringLiteral("an unfilled placeholder"), text);
    static const QRegularExpression entity(QStringLiteral("&(#\\d+|[a-zA-Z]+);"));
    if (!html && entity.match(text).hasMatch()) Add(where, QStringLiteral("an HTML entity shown as text"), text);
    // A key number ("_2480") or a column's name ("CommentE", "TextME") instead of words.
    static const QRegularExpression rawName(QStringLiteral("(^|\\s)_\\d{3,}\\b|\\b[A-Z][a-z]{2,}[A-Z]*E\\b"));
    if (rawName.match(shown).hasMatch()) Add(where, QStringLiteral("a raw name"), shown);
    if (shown.trimmed().endsWith(QStringLiteral("**"))) Add(where, QStringLiteral("a mark left at the end"), shown);
  }

 private:
  void Add(const QString& where, const QString& what, const QString& text) {
    findings.push_back({where, what, text.left(160)});
  }
  inline static const QRegularExpression kBreak{QStringLiteral("(?i)<br\\s*/?>|</p>|</li>|</h\\d>|</td>")};
  inline static const QRegularExpression kSentenceEnd{QStringLiteral("(?<=[.!?])\\s+|\\n")};
  inline static const QRegularExpression kNotLetter{QString::fromUtf8("[^a-zà-ÿœ]+")};
};

QString Report(const std::vector<TFinding>& findings) {
  QString out;
  for (size_t i = 0; i < findings.size() && i < 40; ++i)
    out += findings[i].where + QStringLiteral(": ") + findings[i].what + QStringLiteral(": ") + findings[i].text + u'\n';
  return out;
}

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
  EXPECT_TRUE(scan.findings.empty()) << scan.findings.size() << " texts:\n" << qPrintable(Report(scan.findings));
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
  EXPECT_TRUE(scan.findings.empty()) << scan.findings.size() << " captions:\n" << qPrintable(Report(scan.findings));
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
  }
  EXPECT_GT(rows, 3000) << "the interpretation texts were not read";
  EXPECT_TRUE(scan.findings.empty()) << scan.findings.size() << " texts:\n" << qPrintable(Report(scan.findings));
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
    }
  }
  EXPECT_GT(files, 100) << "the language folders were not found";
  EXPECT_TRUE(scan.findings.empty()) << scan.findings.size() << " pages:\n" << qPrintable(Report(scan.findings));
}

}  // namespace
