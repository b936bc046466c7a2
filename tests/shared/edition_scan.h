#pragma once
// The reading of a text of either edition as a careful reader of that language would
// read it, rule by rule, each rule a kind of fault rather than a list of cases met:
// - every word is one of the language (the Debian word lists of French, and of American
//   and British English), or an exception listed with its reason in
//   tests/foundation/data/edition_words.txt (the trade's words, Sanskrit terms, names);
// - no sentence of the other language, no French planet name in English;
// - French: no form that does not exist (a masculine with the feminine's ending glued
//   on: "vifve", "curieuxse"), "de" and "que" elided before a vowel, a space before
//   ":", no double space;
// - English: no space before ":", no possessive followed by a clause or an article
//   ("Emma's what the past...", "Emma's the sense...");
// - both: no word of the language written in capitals inside a sentence ("VENUS"), no
//   unfilled placeholder, no HTML entity in a plain text, no raw key or column name.
// Header-only: included by relative path from the test folders.
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

#include "foundation/HtmlUtils.h"

namespace edition_scan {

enum TEdition { French, English };

struct TFinding {
  QString where, what, text;
};

// A word as the lists are compared: lower case, the ligatures spelled out, one apostrophe.
inline QString WordForm(const QString& word) {
  QString w = word.toLower();
  w.replace(QChar(0x0153), QStringLiteral("oe"));
  w.replace(QChar(0x00E6), QStringLiteral("ae"));
  w.replace(QChar(0x2019), QChar(u'\''));
  return w;
}

class TWordLists {
 public:
  static TWordLists& Get() {
    static TWordLists lists;
    return lists;
  }
  // What could not be read (a word list not installed, the exceptions file missing).
  QString problem;
  bool Knows(TEdition e, const QString& form) const {
    return (e == French ? french_ : english_).contains(form) || (e == French ? acceptedFr_ : acceptedEn_).contains(form);
  }
  // Words of a run (the names of the charts read) accepted in both editions.
  void AcceptNames(const QStringList& names) {
    for (const QString& n : names) {
      acceptedFr_.insert(WordForm(n));
      acceptedEn_.insert(WordForm(n));
    }
  }
  // The sections of the exceptions file and their words, for the test of the file itself.
  struct TSection {
    QString editions, reason;
    QStringList words;
  };
  std::vector<TSection> sections;

 private:
  TWordLists() {
    Load(QStringLiteral("/usr/share/dict/french"), french_);
    Load(QStringLiteral("/usr/share/dict/american-english"), english_);
    Load(QStringLiteral("/usr/share/dict/british-english"), english_);
    const QString source = qEnvironmentVariable("MYREL_SOURCE_DIR");
    QFile f(source + QStringLiteral("/tests/foundation/data/edition_words.txt"));
    if (!f.open(QIODevice::ReadOnly)) {
      problem += QStringLiteral("no exceptions file at ") + f.fileName() + u'\n';
      return;
    }
    // "[fr en] reason" opens a section; the words under it, separated by blanks, take that reason.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    static const QRegularExpression head(QStringLiteral("^\\[([a-z ]+)\\]\\s*(.*)$"));
    for (const QString& raw : lines) {
      const QString line = raw.trimmed();
      if (line.isEmpty() || line.startsWith(u'#')) continue;
      const auto m = head.match(line);
      if (m.hasMatch()) {
        sections.push_back({m.captured(1), m.captured(2).trimmed(), {}});
        continue;
      }
      if (sections.empty()) {
        problem += QStringLiteral("words before any section: ") + line + u'\n';
        continue;
      }
      // A "caps" section lists the words a sentence may write in capitals (an acronym that
      // is also a word, a warning's first word).
      const QString prefix = sections.back().editions.contains(QStringLiteral("caps")) ? QStringLiteral("caps:") : QString();
      for (const QString& w : line.split(u' ', Qt::SkipEmptyParts)) {
        sections.back().words << w;
        if (sections.back().editions.contains(QStringLiteral("fr"))) acceptedFr_.insert(prefix + WordForm(w));
        if (sections.back().editions.contains(QStringLiteral("en"))) acceptedEn_.insert(prefix + WordForm(w));
      }
    }
  }
  void Load(const QString& path, QSet<QString>& into) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      problem += QStringLiteral("no word list at ") + path + QStringLiteral(" (scripts/setup.sh installs it)\n");
      return;
    }
    for (const QString& w : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) into.insert(WordForm(w));
  }
  QSet<QString> french_, english_, acceptedFr_, acceptedEn_;
};

// Words of one language that the other never writes: three different ones in a sentence
// make it a sentence of that language.
inline const QSet<QString>& FrenchWords() {
  static const QSet<QString> words = {"le",   "la",  "les",  "des",   "du",  "est",  "une",   "avec",  "pour", "dans",
                                      "sur",  "que", "qui",  "pas",   "aux", "sont", "cette", "vous",  "votre"};
  return words;
}
inline const QSet<QString>& EnglishWords() {
  static const QSet<QString> words = {"the", "and", "of", "with", "is", "are", "this", "that", "from", "your", "you", "which"};
  return words;
}
// Words common in the program's captions that belong to one language only: one alone
// marks a text of the other edition ("Modifier couleur" in English, "object" in French).
inline const QSet<QString>& FrenchOnlyWords() {
  static const QSet<QString> words = {"modifier", "couleur", "dossier", QString::fromUtf8("thème"), "traditionnelle",
                                      QString::fromUtf8("défaut"), "avec", "pour", "dans", "les", "des"};
  return words;
}
inline const QSet<QString>& EnglishOnlyWords() {
  static const QSet<QString> words = {"object", "folder", "the", "and", "with"};
  return words;
}

// English prose writes a house one way, "the 9th house": not "house IX", "house 9" nor "the
// natal house 4" (labels and tables keep the glossary's "House 9").
inline bool HouseWrittenOtherwise(const QString& text) {
  static const QRegularExpression other(QStringLiteral("\\b[Hh]ouse (1[0-2]|[1-9]|XII|XI|X|IX|VIII|VII|VI|V|IV|III|II|I)\\b"));
  return other.match(text).hasMatch();
}

class TTextScan {
 public:
  std::vector<TFinding> findings;

  // What a reader sees of a text: a piece of a page without its tags, its entities read,
  // its spaces as the page lays them out; a plain text (a caption, a hint) as it stands.
  static QString Shown(const QString& text, bool html) {
    if (!html) {
      // A caption's "&" marks its shortcut letter ("E&xporter"); "&&" is one "&".
      static const QRegularExpression mnemonic(QStringLiteral("&(?=\\p{L})"));
      return QString(text).replace(mnemonic, QString()).replace(QStringLiteral("&&"), QStringLiteral("&"));
    }
    QString t = QString(text).replace(kBreak(), QStringLiteral("\n"));
    t.replace(kHidden(), QStringLiteral(" "));
    // A tag that sets words apart (a button, a cell, an option) leaves a space; the tags
    // inside a word ("<b>É</b>mma", a link) leave nothing.
    static const QRegularExpression inlineTag(
        QStringLiteral("(?i)</?(b|i|u|em|strong|font|sup|sub|small|big|abbr|code)\\b[^>]*>"));
    static const QRegularExpression anyTag(QStringLiteral("<[^>]*>"));
    t.replace(inlineTag, QString());
    t.replace(anyTag, QStringLiteral(" "));
    // Spaces, tabs and line ends in a page are one space; a break is a line end.
    t.replace(kLayoutSpace(), QStringLiteral(" "));
    t = DecodeHtmlRefs(t);
    // The named entities the accent table leaves.
    static const std::pair<const char*, char16_t> named[] = {
        {"&deg;", 0x00B0},    {"&nbsp;", 0x00A0},  {"&lt;", u'<'},       {"&gt;", u'>'},
        {"&quot;", u'"'},     {"&rsquo;", 0x2019}, {"&lsquo;", 0x2018},  {"&laquo;", 0x00AB},  {"&raquo;", 0x00BB},
        {"&hellip;", 0x2026}, {"&mdash;", 0x2014}, {"&ndash;", 0x2013},  {"&times;", 0x00D7},  {"&middot;", 0x00B7},
        {"&copy;", 0x00A9},   {"&rarr;", 0x2192},  {"&larr;", 0x2190},   {"&apos;", u'\''},
        {"&divide;", 0x00F7}, {"&plusmn;", 0x00B1}, {"&minus;", 0x2212}, {"&amp;", u'&'}};
    for (const auto& [entity, c] : named) t.replace(QLatin1String(entity), QString(QChar(c)));
    return t;
  }

  // `html`: the text is a piece of a page (its tags and entities are markup); otherwise it
  // is shown as it stands (a caption, a hint, a title).
  void Check(const QString& where, TEdition edition, const QString& text, bool html) {
    if (text.trimmed().isEmpty()) return;
    QString shown = Shown(text, html);
    // The program's placeholders ("%s", "%d", "%t%", "(*secure*)") are filled when the text
    // is shown: what fills them is read where it is generated.
    shown.replace(kProgramPlaceholder(), QStringLiteral("\u2063"));
    for (const QString& sentence : shown.split(kSentenceEnd(), Qt::SkipEmptyParts)) CheckSentence(where, edition, sentence);
    if (edition == English) {
      static const QRegularExpression frenchPlanet(
          QString::fromUtf8("\\b(Soleil|Lune|Mercure|Vénus|Saturne|Pluton|Cérès|Junon)\\b"));
      if (frenchPlanet.match(shown).hasMatch()) Add(where, QStringLiteral("a planet named in French"), shown);
      // "Emma's what the past has given", "%s's the sense of": a possessive stands for the
      // article or opens a clause; the contractions of "is" ("it's", "that's") are not possessives.
      static const QRegularExpression possessive(QStringLiteral(
          "(?i)(?<![\\w'])(?!(?:it|that|there|here|what|who|he|she|let|where|how|when|why|one|this|nobody|everyone|everything)'s)"
          "([\\w\\x{2063}]+)'s (what|how|who|whom|which|where|when|why|whose|the|a|an|this|that|these|those|his|her|its|"
          "their|our|your|my|is|are|was|has|takes|becomes)\\b"),
          QRegularExpression::UseUnicodePropertiesOption);
      const auto m = possessive.match(shown);
      if (m.hasMatch()) Add(where, QStringLiteral("a possessive followed by a clause: ") + m.captured(0), Around(shown, m.capturedStart()));
      static const QRegularExpression frenchSpacing(QStringLiteral("\\w [:;!?](\\s|$)"));
      if (frenchSpacing.match(shown).hasMatch()) Add(where, QStringLiteral("a space before a colon in English"), shown);
    } else {
      // A masculine with the feminine's ending glued on: "vifve", "curieuxse".
      static const QRegularExpression glued(QString::fromUtf8("\\b\\w+(fve|xse)s?\\b"),
                                            QRegularExpression::UseUnicodePropertiesOption);
      const auto g = glued.match(shown);
      if (g.hasMatch()) Add(where, QStringLiteral("a French form that does not exist: ") + g.captured(0), shown);
      // "de Emma", "que il": French elides before a vowel (a "de" that begins a title stays).
      static const QRegularExpression unelided(QString::fromUtf8(
          "(?<![\\w'’])(de|que|Que) (?=[AEIOUYÀÂÄÉÈÊËÎÏÔÖÙÛÜaeiouyàâäéèêëîïôöùûü])(\\w+)"),
          QRegularExpression::UseUnicodePropertiesOption);
      const auto e = unelided.match(shown);
      if (e.hasMatch() && !kElisionExceptions().contains(e.captured(2).toLower()))
        Add(where, QStringLiteral("\"de\" or \"que\" not elided: ") + e.captured(0), Around(shown, e.capturedStart()));
      // The members of a field listed under one preposition: "le domaine du foyer, la famille
      // et les racines" for "du foyer, de la famille et des racines" (a verb's objects, "a du
      // charme, le goût de la beauté", each keep their own article).
      static const QRegularExpression list(QString::fromUtf8(
          "\\b(domaine|domaines|champ|terrain|sphère|registre) (du|des|de la|de l['’]) ?[\\w-]+( [\\w-]+)?, "
          "(la|le|les|l['’]) ?[\\w-]+( [\\w-]+)? et (la|le|les|l['’])"),
          QRegularExpression::UseUnicodePropertiesOption);
      const auto l = list.match(shown);
      if (l.hasMatch())
        Add(where, QStringLiteral("a list governed by one article: ") + l.captured(0), Around(shown, l.capturedStart()));
      // French puts a space before a colon (or an unbreakable one); a time "12:30" or an
      // address "http://" is not a colon of a sentence.
      static const QRegularExpression tight(QString::fromUtf8("[\\p{L})»][:;](?=\\s|$)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
      const auto t = tight.match(shown);
      if (t.hasMatch()) Add(where, QStringLiteral("no space before a colon in French: ") + t.captured(0), shown);
    }
    // A double space between words or before a colon, as the reader sees it.
    // (Three spaces or more line up the columns of a plain table.)
    static const QRegularExpression doubled(QString::fromUtf8("[^\\s\\x{a0}][ \\x{a0}]{2}(?=[^\\s\\x{a0}])"));
    // A line that opens with a term and then its explanation lines the two up in columns
    // ("Pn     la position du point n").
    static const QRegularExpression column(QStringLiteral("(?m)^(\\S+) {2,}"));
    const auto d = doubled.match(QString(shown).replace(column, QStringLiteral("\\1 ")));
    if (d.hasMatch() && !html) Add(where, QStringLiteral("a double space: \"") + d.captured(0) + u'"', shown);
    if (html) {
      static const QRegularExpression doubledColon(QString::fromUtf8("[^\\s\\x{a0}][ \\x{a0}]{2,}[:;!?]"));
      const auto c = doubledColon.match(shown);
      if (c.hasMatch()) Add(where, QStringLiteral("a double space: \"") + c.captured(0) + u'"', shown);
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

  // Unknown words, each once with the first place it was met and how often.
  struct TUnknown {
    QString where, sentence;
    int count = 0;
  };
  QHash<QString, TUnknown> unknown[2];

  // The findings and the unknown words as one report, the unknown words grouped.
  QString Report(size_t most = 60) const {
    DumpUnknown();
    QString out;
    for (size_t i = 0; i < findings.size() && i < most; ++i)
      out += findings[i].where + QStringLiteral(": ") + findings[i].what + QStringLiteral(": ") + findings[i].text + u'\n';
    for (int e = 0; e < 2; ++e) {
      if (unknown[e].isEmpty()) continue;
      out += (e == French ? QStringLiteral("French") : QStringLiteral("English")) +
             QStringLiteral(" words no word list or exception holds (%1):\n").arg(unknown[e].size());
      int n = 0;
      for (auto it = unknown[e].cbegin(); it != unknown[e].cend() && n < 200; ++it, ++n)
        out += QStringLiteral("  %1 (%2x, %3: %4)\n").arg(it.key()).arg(it->count).arg(it->where, it->sentence.left(120));
    }
    return out;
  }
  bool Clean() const { return findings.empty() && unknown[0].isEmpty() && unknown[1].isEmpty(); }
  // With MYREL_SCAN_UNKNOWN_FILE set, every unknown word is appended to that file, one a line
  // (edition, word, count, where, sentence): the draft of new exceptions or of mends.
  void DumpUnknown() const {
    const QString path = qEnvironmentVariable("MYREL_SCAN_UNKNOWN_FILE");
    if (path.isEmpty()) return;
    QFile f(path);
    if (!f.open(QIODevice::Append)) return;
    for (int e = 0; e < 2; ++e)
      for (auto it = unknown[e].cbegin(); it != unknown[e].cend(); ++it)
        f.write(QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                    .arg(e == French ? QStringLiteral("fr") : QStringLiteral("en"), it.key())
                    .arg(it->count)
                    .arg(it->where, it->sentence.left(160))
                    .toUtf8());
  }
  size_t Count() const { return findings.size() + size_t(unknown[0].size() + unknown[1].size()); }

 private:
  void CheckSentence(const QString& where, TEdition edition, const QString& sentence) {
    const QStringList lower = sentence.toLower().split(kNotLetter(), Qt::SkipEmptyParts);
    QSet<QString> seen;
    for (const QString& w : lower)
      if ((edition == English ? FrenchWords() : EnglishWords()).contains(w)) seen.insert(w);
    if (seen.size() >= 3) Add(where, QStringLiteral("the other edition's language"), sentence);
    for (const QString& w : lower)
      if ((edition == English ? FrenchOnlyWords() : EnglishOnlyWords()).contains(w)) {
        Add(where, QStringLiteral("a word of the other edition: ") + w, sentence);
        break;
      }
    const TWordLists& lists = TWordLists::Get();
    int lowerWords = 0;
    for (auto it = kWord().globalMatch(sentence); it.hasNext();) {
      const QString w = it.next().captured(0);
      if (w.size() > 1 && w.at(0).isLower()) ++lowerWords;
    }
    for (auto it = kWord().globalMatch(sentence); it.hasNext();) {
      const QString w = it.next().captured(0);
      if (w.size() < 2) continue;
      bool digit = false;
      for (QChar c : w) digit = digit || c.isDigit();
      if (digit) continue;
      static const QRegularExpression roman(QStringLiteral("^[IVXLC]+$"));
      if (roman.match(w).hasMatch()) continue;
      if (!KnownWord(lists, edition, WordForm(w))) {
        TUnknown& u = unknown[edition][WordForm(w)];
        if (u.count++ == 0) {
          u.where = where;
          u.sentence = sentence.simplified();
        }
        continue;
      }
      // A word of the language in capitals inside a sentence ("VENUS" for "Vénus").
      bool caps = w.size() >= 4;
      for (QChar c : w) caps = caps && (!c.isLetter() || c.isUpper());
      if (caps && lowerWords >= 3 && !lists.Knows(edition, QStringLiteral("caps:") + WordForm(w)))
        Add(where, QStringLiteral("a word in capitals inside a sentence: ") + w, sentence);
    }
  }
  static bool KnownWord(const TWordLists& lists, TEdition e, const QString& w) {
    if (lists.Knows(e, w)) return true;
    if (e == French) {
      // "l'argent", "qu'Emma", "jusqu'au": the elided word and what follows it.
      static const QRegularExpression elided(
          QStringLiteral("^(l|d|j|m|n|s|t|c|qu|jusqu|lorsqu|puisqu|quoiqu|quelqu|presqu)'(.+)$"));
      const auto m = elided.match(w);
      if (m.hasMatch()) return KnownWord(lists, e, m.captured(2));
    } else if (w.endsWith(QStringLiteral("'s")) || w.endsWith(u'\'')) {
      return KnownWord(lists, e, w.left(w.endsWith(u'\'') ? w.size() - 1 : w.size() - 2));
    }
    // "peut-être" is in the lists; "semi-carré" is read word by word.
    for (QChar sep : {QChar(u'-'), QChar(u'\'')})
      if (w.contains(sep)) {
        const QStringList parts = w.split(sep, Qt::SkipEmptyParts);
        bool all = !parts.isEmpty();
        for (const QString& p : parts) all = all && (p.size() < 2 || KnownWord(lists, e, p));
        return all;
      }
    return false;
  }
  // Words before which "de" stays as written: they begin with a consonant sound ("de yoga",
  // "de oui", "de onze").
  static const QSet<QString>& kElisionExceptions() {
    static const QSet<QString> words = {"yoga", "yin", "yang", "yod", "oui", "onze", "onzième",
                                        // a letter that stands for any sign or house ("les maisons de Y")
                                        "y", "x"};
    return words;
  }
  // The words around a fault in a long text.
  static QString Around(const QString& text, qsizetype at) { return text.mid(qMax<qsizetype>(0, at - 80), 200); }
  void Add(const QString& where, const QString& what, const QString& text) {
    findings.push_back({where, what, text.simplified().left(200)});
  }
  static const QRegularExpression& kBreak() {
    static const QRegularExpression r(QStringLiteral("(?i)<br\\s*/?>|</p>|</li>|</h\\d>|</td>|</tr>|</div>|</th>"));
    return r;
  }
  static const QRegularExpression& kHidden() {
    static const QRegularExpression r(QStringLiteral("(?is)<(script|style|title)\\b.*?</\\1>|<!--.*?-->"));
    return r;
  }
  static const QRegularExpression& kLayoutSpace() {
    static const QRegularExpression r(QStringLiteral("[ \\t\\r]+"));
    return r;
  }
  static const QRegularExpression& kProgramPlaceholder() {
    static const QRegularExpression r(
        QStringLiteral("%\\w+%|%\\d*:?-?\\d*(\\.\\d+)?[sdfxugen]|\\(\\*\\w+\\*\\)|\\*\\w+\\*|(?<![\\w-])-\\w{2,}-(?![\\w-])|\\$\\w+\\$|"
                       // A file's name is not a word of the sentence ("maitres.csv", "global.ini").
                       "\\b[\\w-]+\\.(csv|ini|txt|htm|html|dat|qck|db|zip|pdf|png|jpg|jpeg|gif|bmp|tsv|xml|json|mdb|exe|aaf|cht|sfcht|mtx|js)\\b"));
    return r;
  }
  static const QRegularExpression& kSentenceEnd() {
    static const QRegularExpression r(QStringLiteral("(?<=[.!?])\\s+|\\n"));
    return r;
  }
  static const QRegularExpression& kNotLetter() {
    static const QRegularExpression r(QString::fromUtf8("[^a-zà-ÿœ]+"));
    return r;
  }
  static const QRegularExpression& kWord() {
    static const QRegularExpression r(QString::fromUtf8("[\\p{L}\\p{N}]+(?:['’\\-][\\p{L}\\p{N}]+)*"));
    return r;
  }
};

}  // namespace edition_scan
