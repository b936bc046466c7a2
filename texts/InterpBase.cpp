/*
 * Selects rows of the Interpretations table, turns their texts into HTML and writes them to page
 * files. The selecting functions build SQL with bound values and leave the row found on one shared
 * query; the reading functions take a column from whatever row that query stands on, so a text
 * must be read before the next selection moves it. A text read this way then has its fonts and
 * tags modernised, the subject's name put in for "%s" and French elision applied. TInterpBase adds
 * the page: OutputPath is set, OpenOutput creates the file, WriteLine and WriteText fill it, and
 * CloseOutput, BalanceTags or the destructor ends it. InterpFileName of the data module is a
 * second shared state, the last source remembered by some selections.
 */
#include "texts/InterpBase.h"

#include "chart/AstroEvent.h"
#include "foundation/AppSettings.h"
#include "foundation/DataModule.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/InterpretationFont.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QVariantList>

namespace {

// Counts over the whole run and is raised before use, so the first page gets number 1 and no two
// pages of one run share a name.
int g_tempPageCounter = 0;

// One query serves every selection here: opening another one loses the current row of the
// previous.
SqlQuery& Query() { return DataModule().TableInterpretations(); }

// The glyph fonts of older texts are the program's glyph font stack now.
QString ModernGlyphFonts(QString text) {
  for (const char* old : {"Vovedired2000", "MyrelAstroFont", "Myrel2AstroFont", "Myrel4AstroFont"})
    text.replace(QLatin1String(old), AstroFontName(), Qt::CaseInsensitive);
  return text;
}

// Italic and bold tags become the classes of the style sheet.
QString CleanTags(QString text) {
  // Only the bare tags match, closing bracket included, so "<br>" is not mistaken for "<b>" and a
  // tag with attributes stays as it is.
  text.replace(QStringLiteral("<i>"), QStringLiteral("<span class=\"ital\">"), Qt::CaseInsensitive);
  text.replace(QStringLiteral("</i>"), QStringLiteral("</span>"), Qt::CaseInsensitive);
  text.replace(QStringLiteral("<b>"), QStringLiteral("<span class=\"gras\">"), Qt::CaseInsensitive);
  text.replace(QStringLiteral("</b>"), QStringLiteral("</span>"), Qt::CaseInsensitive);
  text.replace(QStringLiteral("</ "), QStringLiteral("</"), Qt::CaseInsensitive);
  return text;
}

QString StripParagraphTags(QString text) {
  text.remove(QStringLiteral("<p>"), Qt::CaseInsensitive);
  text.remove(QStringLiteral("</p>"), Qt::CaseInsensitive);
  return text;
}

// The name put into a text: what the subject typed, made safe for the page.
QString NameInText(const QString& name) { return HtmlEscape(name); }

// The escaped name is used for both steps, because the elision has to find the name in the text in
// the very spelling that was put in.
QString CompleteWithName(QString text, const QString& name) {
  const QString escaped = NameInText(name);
  text.replace(QStringLiteral("%s"), escaped, Qt::CaseSensitive);
  FrenchElision(escaped, text);
  return text;
}

// The SQL of a selection by source, keys and counter, each only when given; the
// values are bound in the order they appear.
struct TKeySelection {
  // The placeholders in `where` are numbered from 1 and values[0] belongs to ?1; whoever adds a
  // term must add its value in the same step.
  QString where;
  QVariantList values;
};
TKeySelection KeySelection(const QString& source, const QString& i1, const QString& i2, const QString& i3,
                           int counter, bool counterAsText) {
  TKeySelection s;
  QStringList terms;
  // The number is taken before the value is appended. A source "syn2" with counter 5 and no keys
  // gives "(filename = ?1) AND (compteur = ?2)" with the values "syn2" and 5.
  auto add = [&](const char* column, const QVariant& value) {
    terms << QStringLiteral("(%1 = ?%2)").arg(QLatin1String(column)).arg(s.values.size() + 1);
    s.values << value;
  };
  // An empty key means "no condition"; it does not look for rows whose column is empty.
  if (!source.isEmpty()) add("filename", source);
  if (!i1.isEmpty()) add("I1", i1);
  if (!i2.isEmpty()) add("I2", i2);
  if (!i3.isEmpty()) add("I3", i3);
  // 0 is a real counter and makes a condition; a negative one leaves the counter out. With
  // `counterAsText` the value is bound as a string instead of a number.
  if (counter >= 0) add("compteur", counterAsText ? QVariant(QString::number(counter)) : QVariant(counter));
  // "1" is true for every row, so a selection with nothing given opens the whole table and its
  // first row is the one read.
  s.where = terms.isEmpty() ? QStringLiteral("1") : terms.join(QStringLiteral(" AND "));
  return s;
}

// Runs a selection on the interpretations query; true when it has a row.
bool OpenSelection(const QString& where, const QVariantList& values) {
  // A failed prepare, a failed open and an empty result all give false. The order by rowid settles
  // which row is read when several match: the one with the lowest rowid.
  SqlQuery& q = Query();
  if (!q.Prepare(QStringLiteral("SELECT * FROM Interpretations WHERE ") + where + QStringLiteral(" ORDER BY rowid")))
    return false;
  for (int i = 0; i < values.size(); ++i) q.Bind(i + 1, values[i]);
  return q.Open() && !q.Eof();
}

bool OpenKeySelection(const QString& source, const QString& i1, const QString& i2, const QString& i3, int counter,
                      bool counterAsText = false) {
  const TKeySelection s = KeySelection(source, i1, i2, i3, counter, counterAsText);
  return OpenSelection(s.where, s.values);
}

// Column names cannot be bound as SQL parameters, so they have to go into the statement's text.
// This list is what KnownColumn checks them against; a new column of the table must be added here
// before conditions can name it.
const QStringList& TableColumns() {
  static const QStringList columns = {QStringLiteral("filename"), QStringLiteral("compteur"), QStringLiteral("I1"),
                                      QStringLiteral("I2"),       QStringLiteral("I3"),       QStringLiteral("TextM"),
                                      QStringLiteral("TextF"),    QStringLiteral("Comment"),  QStringLiteral("AddText"),
                                      QStringLiteral("TextME"),   QStringLiteral("TextFE"),   QStringLiteral("CommentE"),
                                      QStringLiteral("AddTextE")};
  return columns;
}

// The table's spelling of a column name given in any case; empty when it has none.
QString KnownColumn(const QString& name) {
  for (const QString& c : TableColumns())
    if (c.compare(name, Qt::CaseInsensitive) == 0) return c;
  return QString();
}

// A list of "column:value" conditions as bound terms; false when a column is not
// one of the table's (such a condition can match no row).
bool ConditionSelection(const QStringList& conditions, TKeySelection& s) {
  // On a false return `s` may already hold some values while `where` is not set, so the callers
  // stop there and do not open the selection.
  QStringList terms;
  for (const QString& condition : conditions) {
    // The split is at the first colon, so a value may contain colons itself. The column is trimmed
    // but the value is not: "I1: 5" looks for " 5", with its blank. A value is cut after 100
    // characters.
    const int colon = int(condition.indexOf(u':'));
    if (colon < 0) return false;
    const QString column = condition.left(colon).trimmed();
    const QString value = condition.mid(colon + 1).left(100);
    const QString known = KnownColumn(column);
    if (known.isEmpty()) return false;
    // The source is remembered for later calls such as ReadInterpretationText without a source.
    // This happens while the conditions are parsed, so it holds even if a later condition is
    // refused or no row is found.
    if (column.contains(QStringLiteral("filename"), Qt::CaseInsensitive)) DataModule().InterpFileName = value;
    // The list's own spelling goes into the SQL, not the caller's string; the value is bound.
    terms << QStringLiteral("(%1 = ?%2)").arg(known).arg(s.values.size() + 1);
    s.values << value;
  }
  s.where = terms.isEmpty() ? QStringLiteral("1") : terms.join(QStringLiteral(" AND "));
  return true;
}

// One pair of tags made to balance (positions from 0, -1 for none).
void RemoveUnbalancedTag(const QString& closing, const QString& opening, QString& text) {
  // Searches ignore case and give -1 when the start lies past the end, which is how the loop below
  // finishes on a text that ends with a tag.
  auto find = [&](const QString& tag, int from) {
    return from > int(text.size()) ? -1 : int(text.indexOf(tag, from, Qt::CaseInsensitive));
  };
  int a = find(closing, 0);
  int b = find(opening, 0);
  if (a >= 0 && b < 0) {
    text.remove(closing, Qt::CaseSensitive);
    return;
  }
  // The first pair is in order, opening before closing, so the comparison moves on to the next
  // opening after that closing.
  if (a >= 0 && b >= 0 && b < a) b = find(opening, a);
  while (a >= 0 && b >= 0) {
    const int last = int(text.lastIndexOf(closing, -1, Qt::CaseInsensitive));
    // Several closings stand before the next opening, and no closing follows it: the last one is
    // surplus. In "<B>x</B></B><B>" the closings are at 4 and 8 and the next opening at 12, so the
    // closing at 8 goes. The search then restarts near the beginning, since the positions have
    // shifted.
    if (a < last && last < b) {
      text.remove(last, closing.size());
      b = 0;
    }
    a = find(closing, b + int(closing.size()));
    b = a < 0 ? -1 : find(opening, a + int(closing.size()));
  }
  // The loop can leave one closing ahead of the first opening. "</B>x<B>y</B>" passes through it
  // unchanged and becomes "x<B>y</B>" here.
  const int firstClosing = find(closing, 0);
  const int firstOpening = find(opening, 0);
  if (firstClosing >= 0 && (firstOpening < 0 || firstClosing < firstOpening)) text.remove(firstClosing, closing.size());
}

}  // namespace

// ---- Files ----

QString DataFolderFilePath(const QString& fileName) { return DataFolder() + fileName; }

// ---- Names ----

bool IsMomentChartName(const QString& name) {
  // The label may hold the place of a variable part, "%s"; only what stands before it can be
  // compared. An empty prefix would match every name, so it counts as no match.
  const QString label = GetResTextNum(2634);
  const qsizetype at = label.indexOf(QStringLiteral("%s"));
  const QString prefix = (at < 0 ? label : label.left(at)).trimmed();
  return !prefix.isEmpty() && name.trimmed().startsWith(prefix);
}

bool HasSubjectName(const QString& name) { return !name.trimmed().isEmpty() && !IsMomentChartName(name); }

// The option chooses which part of the name the texts use: 0 the first word, 1 and 3 the last word
// with its particle, 2 the leading part with its particle, any other value the whole name. The
// result is not escaped; code that writes it into a page must do that.
QString FirstNameOf(const QString& name) {
  QString n = name.trimmed();
  // Cut to a first word, the label of a chart of the moment would read "Thème".
  if (IsMomentChartName(n)) return n;
  switch (Vars.OptionsNameInterp) {
    case 0: {
      const int blank = int(n.indexOf(u' '));
      return blank < 0 ? n : n.left(blank).trimmed();
    }
    case 1:
    case 3: {
      // A particle stays with the surname: the blank after it is held by a mark.
      const QChar mark(0x00AC);
      // At most one particle is marked, and the three-letter ones are tried only when no
      // two-letter one was found. "A De B" has " De " at 1, so the blank at 1 + 3 = 4 is marked;
      // the last blank is then the one at 1, and "De B" remains once the mark is a blank again.
      bool marked = false;
      for (const char* particle : {" De ", " Di ", " Of "}) {
        const int at = int(n.indexOf(QLatin1String(particle), 0, Qt::CaseInsensitive));
        if (at >= 0) {
          n[at + 3] = mark;
          marked = true;
          break;
        }
      }
      if (!marked)
        for (const char* particle : {" Van ", " Von "}) {
          const int at = int(n.indexOf(QLatin1String(particle), 0, Qt::CaseInsensitive));
          if (at >= 0) {
            // One further than above because the particle has three letters: in "A Van B" the
            // particle is found at 1 and the blank after it is at 5.
            n[at + 4] = mark;
            break;
          }
        }
      const int blank = int(n.lastIndexOf(u' '));
      QString last = (blank < 0 ? n : n.mid(blank + 1)).trimmed();
      last.replace(mark, u' ');
      return last;
    }
    case 2: {
      // A name that starts with a particle loses just its last word, so "De B C" gives "De B",
      // while "A B C" gives "A". The name is trimmed and begins with "De " or the like, so a last
      // blank exists.
      for (const char* particle : {"De ", "Di ", "Von ", "Van ", "Of "})
        if (n.startsWith(QLatin1String(particle), Qt::CaseInsensitive)) {
          const int blank = int(n.lastIndexOf(u' '));
          return n.left(blank).trimmed();
        }
      const int blank = int(n.indexOf(u' '));
      return blank < 0 ? n : n.left(blank).trimmed();
    }
    default:
      return n;
  }
}

void FrenchElision(const QString& name, QString& text) { text = ApplyFrenchElision(name, text); }

QString PracticeNameText() {
  QString text = Vars.CabinetAstro;
  text.remove(QStringLiteral("&b"), Qt::CaseInsensitive);
  text.remove(QStringLiteral("&d"), Qt::CaseInsensitive);
  return text;
}

// A "/" in second place is dropped, so a text that begins with a closing tag begins with an
// opening one: "</p>Text" becomes "<p>Text".
QString TrimInterpretationText(const QString& text) {
  QString t = text.trimmed();
  if (t.size() > 1 && t.at(1) == u'/') t.remove(1, 1);
  return t;
}

// Sex 0 reads text field 1 and any other value field 0. The functions below that take `sex` repeat
// this mapping inline, so a change here must be made there too.
int SubjectTextField(const TEphem& record) { return record.Sex == 0 ? 1 : 0; }

// ---- Pieces of pages ----

QString CenteredImageHtml(const QString& fileName) {
  return QStringLiteral("         <center><img src=\"") + UrlEncodeText(fileName) +
         QStringLiteral("\" border=\"0\" style=\"width: 120mm;  height: auto\" /></center>\n\r");
}

// The doubled percent sign comes out as one because the string goes through Format, and the colour
// is padded to six hexadecimal digits, as HTML expects.
QString HorizontalRuleHtml() {
  return Format(QStringLiteral("<hr width=\"100%%\" size=1 color=\"#%.6x\" noshade>"),
                qlonglong(ColorToRgb(quint32(Vars.TextInterpColor))));
}

// Codes 1 to 12 are signs and 100 to 150 are points shifted by 100: 104 gives the caption
// PlanetName(4) and the file "images/p_4.png". Any other code gives an empty string, so the caller
// can append the result without a test.
QString InterpPictureHtml(int code, const QString& attributes, bool noParentheses) {
  QString key, caption;
  if (code >= 1 && code <= 12) {
    key = QStringLiteral("s_ch_%1").arg(code);
    caption = ZodiacSignName(code);
  } else if (code >= 100 && code <= 150) {
    key = QStringLiteral("p_%1").arg(code - 100);
    caption = PlanetName(code - 100);
  } else {
    return QString();
  }
  const QString file = QStringLiteral("images/") + key + QStringLiteral(".png");
  const QString target = LangResPath(file);
  // The page refers to the picture under "images/", so a picture that lies loose in the language
  // folder is copied there the first time it is needed.
  if (!QFileInfo::exists(target)) {
    const QString loose = LangResPath(key + QStringLiteral(".png"));
    if (QFileInfo::exists(loose)) CopyFileOverwrite(loose, target);
  }
  const QString extra =
      attributes.contains(QStringLiteral("right"), Qt::CaseInsensitive) ? QStringLiteral("text-align:right; ") : QString();
  const QString spanOpen = QStringLiteral("<span style=\"") + extra + QStringLiteral("font-size:8pt; font-family:'") +
                           InterpretationFontFamily() + QStringLiteral("'\">");
  return QStringLiteral("<div style=\"orphans:6; widows: 6;\"><img src=\"") + file + QStringLiteral("\" ") +
         attributes + QStringLiteral(" />") +
         (noParentheses ? spanOpen + QStringLiteral("</span>")
                        : spanOpen + u'(' + AccentsToHtml(caption) + QStringLiteral(") </span>")) +
         QStringLiteral("</div>");
}

// Points 12 to 14 share the picture "p_12.png". The capital P for points 0 and 1 matters where
// file names are case-sensitive.
QString PointGifHtml(int point) {
  QString name;
  if (point == 0 || point == 1)
    name = QStringLiteral("P_%1.png").arg(point);
  else
    name = QStringLiteral("p_%1.png").arg(point >= 12 && point <= 14 ? 12 : point);
  return QStringLiteral("<img src=\"images/") + UrlEncodeText(name) + QStringLiteral("\" align=\"left\" />");
}

namespace {
// The header lines of a chart in plain form, made safe for a page.
QStringList IdentityLines(TAstroEvent& chart) {
  // The result is padded with empty strings to at least six lines, because ChartIdentityHtml reads
  // up to l[5] without a check. Escaping comes before the degree signs are converted, so the HTML
  // put in for them is not escaped in turn.
  TstringListA lines;
  chart.ChartHeaderHtml(false, lines, false, false);
  QStringList out;
  for (const QString& line : lines) out << HtmlEscape(line);
  DegreeSignsToHtml(out);
  while (out.size() < 6) out << QString();
  return out;
}
}  // namespace

QString ChartIdentityHtml(TAstroEvent& chart) {
  const QStringList l = IdentityLines(chart);
  return QStringLiteral("<p>") + QStringLiteral("<span style=\"font-weight:bold\">") +
         HtmlEscape(FirstNameOf(chart.Chart.Names[D_nom])) + QStringLiteral("</span><br/>\r\n") + l[1] +
         QStringLiteral("<br />\r\n") + l[2] + QStringLiteral("<br />\r\n") + l[3] + QStringLiteral("<br />\r\n") +
         l[4] + QStringLiteral(" - ") + l[5] + QStringLiteral("<br />\r\n") +
         QStringLiteral("<span style=\"margin-top: 2mm; font-size: 3mm\">") + HtmlEscape(PracticeNameText()) +
         QStringLiteral("</span></p>\r\n");
}

// ---- Queries without a writer ----

QString ReadCurrentInterpretationText(int textField) {
  // Reads from the row left by the last selection, so nothing may use the shared query in between.
  // A closed query is opened again; a query without a row gives an empty string. `textField` is a
  // number that the data module maps to a column, not a column name.
  SqlQuery& q = Query();
  if (!q.Active()) q.Open();
  if (q.Eof()) return QString();
  return CleanTags(TrimInterpretationText(q.FieldText(TDataModuleBase::InterpretationTextField(textField))));
}

QString SubjectInterpretationText(TAstroEvent& chart) {
  return ReadCurrentInterpretationText(SubjectTextField(chart.Chart));
}

bool SelectInterpretationLike(const QString& source, const QString& i1Pattern, const QString& i2Pattern,
                              bool patterns) {
  // The source is remembered even when no row matches.
  DataModule().InterpFileName = source;
  // Keys without wild cards compare whole, in any case, as LIKE would without them.
  const QString op = patterns ? QStringLiteral(" LIKE ") : QStringLiteral(" = ");
  const QString collate = patterns ? QString() : QStringLiteral(" COLLATE NOCASE");
  QString where = QStringLiteral("(filename = ?1 COLLATE NOCASE) AND (I1") + op + QStringLiteral("?2") + collate +
                  QStringLiteral(")");
  QVariantList values{source, i1Pattern};
  // A null pattern leaves I2 out of the selection, whereas an empty but non-null one compares I2
  // with the empty string. Callers must keep the two apart.
  if (!i2Pattern.isNull()) {
    where += QStringLiteral(" AND (I2") + op + QStringLiteral("?3") + collate + QStringLiteral(")");
    values << i2Pattern;
  }
  return OpenSelection(where, values);
}

// The row found stays current, so its text can be read next with ReadCurrentInterpretationText. A
// malformed condition, an unknown column and no match all give -1.
int FindInterpretationCounter(const QStringList& conditions) {
  TKeySelection s;
  if (!ConditionSelection(conditions, s) || !OpenSelection(s.where, s.values)) return -1;
  return Query().Field(QStringLiteral("compteur")).toInt();
}

// `text` is left untouched on false. The name goes in whole, without FirstNameOf, and the prefix
// is added after the name and the elision, so a "%s" in the prefix would stay as it is.
bool InterpretationTextWhere(int textField, const QString& name, const QStringList& conditions, bool paragraph,
                             bool strip, const QString& prefix, QString& text) {
  TKeySelection s;
  if (!ConditionSelection(conditions, s) || !OpenSelection(s.where, s.values)) return false;
  QString t = ModernGlyphFonts(ReadCurrentInterpretationText(textField));
  t.replace(QStringLiteral("%s"), NameInText(name), Qt::CaseSensitive);
  if (strip) t = StripParagraphTags(t);
  FrenchElision(NameInText(name), t);
  if (!prefix.isEmpty()) t = prefix + t;
  text = paragraph ? HtmlParagraph(t) : t;
  return true;
}

// The result of the search is not needed: when no row matches, `text` stays empty and is returned
// so.
QString QueryInterpretationByFields(const QString& name, int textField, const QStringList& selectors, bool strip,
                                    bool wrap) {
  QString text;
  InterpretationTextWhere(textField, FirstNameOf(name), selectors, wrap, strip, QString(), text);
  return text;
}

// Without a source, the last remembered one is used, so the result then depends on earlier calls.
// The column is given by name here, and "%s" is left in the text for the caller.
bool ReadInterpretationText(int counter, const QString& column, const QString& source, QString& text) {
  const QString from = source.isEmpty() ? DataModule().InterpFileName : source;
  const QString known = KnownColumn(column);
  if (known.isEmpty() || !OpenKeySelection(from, QString(), QString(), QString(), counter)) return false;
  text = CleanTags(ModernGlyphFonts(TrimInterpretationText(Query().FieldText(known))));
  return true;
}

bool ReadPersonalInterpretationText(int counter, const QString& source, const QString& name, int textField,
                                    QString& text) {
  if (!OpenKeySelection(source, QString(), QString(), QString(), counter)) return false;
  QString t = ModernGlyphFonts(ReadCurrentInterpretationText(textField));
  // The name goes in as in every other text: "de %s" before a vowel is elided in French.
  const QString first = NameInText(FirstNameOf(name));
  t.replace(QStringLiteral("%s"), first, Qt::CaseSensitive);
  FrenchElision(first, t);
  text = t;
  return true;
}

// Without a row the text is empty but still goes through HtmlParagraph when `paragraph` is set. An
// empty name leaves "%s" standing, unlike TransitInterpretationText, which replaces it with
// nothing.
QString QueryInterpretationText(const QString& source, const QString& i1, const QString& i2, const QString& i3,
                                int counter, int textField, const QString& name, bool paragraph) {
  QString t;
  if (OpenKeySelection(source, i1, i2, i3, counter)) t = ReadCurrentInterpretationText(textField).trimmed();
  t = ModernGlyphFonts(t);
  if (!name.isEmpty()) t = CompleteWithName(t, name);
  return paragraph ? HtmlParagraph(t) : t;
}

QString TransitInterpretationText(int sex, const QString& name, const QString& fileName, const QString& i1,
                                  const QString& i2, const QString& i3, int counter, bool paragraph, bool strip) {
  QString t;
  if (OpenKeySelection(fileName, i1, i2, i3, counter)) t = ReadCurrentInterpretationText(sex == 0 ? 1 : 0).trimmed();
  t = ModernGlyphFonts(t);
  t.replace(QStringLiteral("%s"), NameInText(name), Qt::CaseSensitive);
  if (strip) t = StripParagraphTags(t);
  FrenchElision(NameInText(name), t);
  return paragraph ? HtmlParagraph(t) : t;
}

// Gives a new name at each call and creates no file, so a caller must keep the result to find its
// page again.
QString NewInterpTempFileName() {
  ++g_tempPageCounter;
  return LangResPath3(QStringLiteral("__TempFile__interpfile%1.tmp").arg(g_tempPageCounter));
}

// ---- The writer ----

TInterpBase::TInterpBase(TAstroEvent& chart) : Chart(&chart) {
  // The writer keeps a pointer to the chart, which must therefore outlive it. This flag is shared
  // beyond the writer, and the destructor does not set it back.
  InterpretationPageFlag() = true;
  NewFileToSendName();
  SetInterpretationFont(FaceNameText(Vars.TextInterpOptions_tf), Vars.TextInterpOptions_sz ? 2 : 3);
  FirstName = FirstNameOf(chart.Chart.Names[D_nom]);
}

// Closing here means a writer that leaves early still gets its file flushed and closed.
TInterpBase::~TInterpBase() { CloseOutput(); }

// OutputPath must be set before. An existing file is emptied. On failure Output stays null, and
// the writing methods then do nothing without a word, so the result here is the place to notice
// it.
bool TInterpBase::OpenOutput() {
  Output = std::make_unique<QFile>(OutputPath);
  if (!Output->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    Output.reset();
    return false;
  }
  return true;
}

void TInterpBase::CloseOutput() {
  if (Output) Output->close();
  Output.reset();
}

void TInterpBase::WriteLine(const QString& text) {
  if (Output) Output->write((text + QStringLiteral("\r\n")).toUtf8());
}

// Works on a copy, so TextBuffer keeps its "%imgplane%" marker for later use. Unlike WriteLine it
// adds no line end, and an empty text is written as one blank.
void TInterpBase::WriteText() {
  QString t = TextBuffer;
  t.remove(QStringLiteral("%imgplane%"), Qt::CaseInsensitive);
  if (t.isEmpty()) t = QStringLiteral(" ");
  if (Output) Output->write(t.toUtf8());
}

// Flushed first so that the position agrees with what is in the file. Kept by a caller, it can be
// handed to TruncateOutput to take back everything written since.
qint64 TInterpBase::OutputPosition() {
  if (!Output) return 0;
  Output->flush();
  return Output->pos();
}

void TInterpBase::TruncateOutput(qint64 position) {
  if (!Output) return;
  Output->flush();
  Output->resize(position);
  Output->seek(position);
}

// A last step: the file is closed so that it can be read and rewritten as a whole, and Output
// stays null afterwards. Lines written later are dropped, and OpenOutput would empty the finished
// page.
bool TInterpBase::BalanceTags() {
  if (!Output) return true;
  Output->flush();
  Output->close();
  Output.reset();
  const std::optional<QString> read = ReadTextFile(OutputPath);
  bool ok = read.has_value();
  if (ok) {
    QString text = *read;
    // "<FONT" and "<span" have no closing bracket so that tags with attributes are found too.
    static const char* const kPairs[5][2] = {
        {"</B>", "<B>"}, {"</I>", "<I>"}, {"</U>", "<U>"}, {"</FONT>", "<FONT"}, {"</span>", "<span"}};
    for (const auto& pair : kPairs)
      RemoveUnbalancedTag(QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1]), text);
    if (text != *read) ok = WriteTextFile(OutputPath, text);
  }
  if (!ok) ShowErrorBox(FormatResText(QStringLiteral("errbalancetags"), OutputPath));
  return ok;
}

QString TInterpBase::EscapedFirstName() const { return NameInText(FirstName); }

QString TInterpBase::NamedResText(const QString& key) const {
  return ApplyFrenchElision(EscapedFirstName(), FormatResText(key, EscapedFirstName()));
}

// An empty name gives the bare title, without a dangling dash.
QString TInterpBase::TitleWithName(const QString& title) const {
  const QString name = EscapedFirstName().trimmed();
  return name.isEmpty() ? title : title + QStringLiteral(" \u2013 ") + name;
}

// "%s" and the "#" marks are still in the result; LoadStoredText deals with them.
QString TInterpBase::QueryText(int counter, const QString& source) {
  if (!OpenKeySelection(source, QString(), QString(), QString(), counter)) return QString();
  return ModernGlyphFonts(SubjectInterpretationText(*Chart));
}

void TInterpBase::LoadText(int counter) { LoadStoredText(QueryText(counter, SourceName)); }

void TInterpBase::LoadStoredText(const QString& stored) {
  QString t = stored;
  // Character references survive the line-break marks "#".
  const QChar hold(0xE000);
  // "&#" is parked as a private-use character plus "$" while the remaining "#" become breaks, then
  // put back: "a#b&#233;" ends as "a<br />b&#233;". The name goes in after that, so a "#" in it is
  // not taken for a line break.
  t.replace(QStringLiteral("&#"), QString(hold) + u'$');
  t.replace(QStringLiteral("#"), QStringLiteral("<br />"));
  t.replace(QStringLiteral("&156;"), QStringLiteral("\u0153"));
  t.replace(QString(hold) + u'$', QStringLiteral("&#"));
  t.replace(QStringLiteral("%s"), EscapedFirstName());
  t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  FrenchElision(EscapedFirstName(), t);
  TextBuffer = t;
  // This works on TextBuffer itself, so the buffer has to be filled first.
  RemoveBraceNotes();
  for (const QChar c : {QChar(0x00A6), QChar(0x00AA), QChar(u'|')}) TextBuffer.remove(c);
  TextBuffer = AccentsToHtml(TextBuffer) + QStringLiteral("\r\n");
}

void TInterpBase::WrapParagraph() { TextBuffer = QStringLiteral("<p>") + AccentsToHtml(TextBuffer) + QStringLiteral("</p>"); }

// Changes the buffer as well as returning it.
QString TInterpBase::RemoveMarker(const QString& marker) {
  TextBuffer.remove(marker, Qt::CaseSensitive);
  return TextBuffer;
}

// "a{note}b" becomes "ab". Notes do not nest: "{a{b}c}" loses "{a{b}" and keeps "c}". A stray "}"
// ahead of the first "{" ends the work, and the notes after it stay.
void TInterpBase::RemoveBraceNotes() {
  // From a "{" to the next "}", while the next "}" does not come before the next "{".
  for (;;) {
    const int open = int(TextBuffer.indexOf(u'{'));
    const int close = int(TextBuffer.indexOf(u'}'));
    if (open < 0 || close < 0 || close < open) break;
    TextBuffer.remove(open, close - open + 1);
  }
}

// Returns the counter of the row written, or 0 without one. A line is written in either case, even
// an empty one.
int TInterpBase::WriteInterpretation(int sex, const QString& source, const QString& i1, const QString& i2,
                                     const QString& i3, int counter, bool paragraph, bool strip) {
  QString text;
  int found = 0;
  if (OpenKeySelection(source, i1, i2, i3, counter)) {
    text = ModernGlyphFonts(ReadCurrentInterpretationText(sex == 0 ? 1 : 0));
    found = Query().Field(QStringLiteral("compteur")).toInt();
  }
  text.replace(QStringLiteral("%s"), EscapedFirstName(), Qt::CaseSensitive);
  if (strip) text = StripParagraphTags(text);
  FrenchElision(EscapedFirstName(), text);
  if (paragraph) text = HtmlParagraph(text);
  WriteLine(text);
  return found;
}

QString TInterpBase::GetInterpretation(const QString& source, const QString& i1, const QString& i2, const QString& i3,
                                       int counter, bool paragraph, bool strip) {
  QString text;
  // The one call here that binds the counter as text. The text field follows the sex of the
  // chart's subject instead of a parameter.
  if (OpenKeySelection(source, i1, i2, i3, counter, true)) text = ModernGlyphFonts(SubjectInterpretationText(*Chart));
  text.replace(QStringLiteral("%s"), EscapedFirstName(), Qt::CaseSensitive);
  if (strip) text = StripParagraphTags(text);
  FrenchElision(EscapedFirstName(), text);
  return paragraph ? HtmlParagraph(text) : text;
}

void TInterpBase::WriteInterpretationWhere(int sex, const QStringList& conditions, bool paragraph, bool strip,
                                           const QString& prefix) {
  TKeySelection s;
  // Without a matching row nothing is written, not even an empty line, unlike WriteInterpretation.
  if (!ConditionSelection(conditions, s) || !OpenSelection(s.where, s.values)) return;
  QString text = ModernGlyphFonts(ReadCurrentInterpretationText(sex == 0 ? 1 : 0));
  text.replace(QStringLiteral("%s"), EscapedFirstName(), Qt::CaseSensitive);
  if (strip) text = StripParagraphTags(text);
  FrenchElision(EscapedFirstName(), text);
  if (!prefix.isEmpty()) text = prefix + text;
  if (paragraph) text = HtmlParagraph(text);
  WriteLine(text);
}

void TInterpBase::WriteChartIdentity() {
  // A page made of its body alone carries no identity block, and so no heading for chart kind 102
  // either.
  if (BodyOnly) return;
  const QStringList l = IdentityLines(*Chart);
  WriteLine(QStringLiteral("<p>"));
  WriteLine(QStringLiteral("<span style=\"font-weight: bold\">") + EscapedFirstName() +
            QStringLiteral("</span><br />\r\n"));
  for (int i = 1; i <= 3; ++i) WriteLine(l[i] + QStringLiteral("<br />\r\n"));
  WriteLine(QStringLiteral("<br />") + HtmlEscape(PracticeNameText()) + QStringLiteral("</p>\r\n"));
  if (Chart->GetChartKind() == 102) WriteLine(QStringLiteral("<h4>") + AccentsToHtml(GetResTextNum(18651)) + QStringLiteral("</h4>"));
}

QString TInterpBase::ChartImageHtml() const { return CenteredImageHtml(ChartImageName); }
