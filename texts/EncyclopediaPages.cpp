/*
 * Turns course rows from the database into HTML pages on disk, and holds the text helpers for
 * addresses, markup and style sheets that this needs. TEncyclopediaCourse loads an edition's
 * records once, in its constructor, and a cursor picks the one that chapters and printing start
 * from. A page passes through RenderRecord, which rewrites the markup and extracts the pictures,
 * then through WriteOwnFile, which refuses to overwrite foreign files and remembers each path it
 * wrote. DeleteWrittenFiles works from that set, so a new kind of page has to go through
 * WriteOwnFile to be cleaned up.
 */
#include "texts/EncyclopediaPages.h"

#include "foundation/HtmlUtils.h"
#include "foundation/PagePolicy.h"
#include "platform/SaveFile.h"
#include "platform/SqlDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kDegreesFr = QStringLiteral("Les degrés symboliques");
const QString kDegreesEn = QStringLiteral("The symbolic degrees");

// Ignores case unless told otherwise, since the stored markup mixes upper and lower case tags.
void ReplaceAll(QString& text, const QString& from, const QString& to, bool exact = false) {
  text.replace(from, to, exact ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

// The test runs one way: name may be longer than wanted, not shorter. "Lune2.htm" matches "lune",
// but "lune" does not match "Lune2.htm". An empty wanted matches nothing.
bool SameNameOrPrefix(const QString& name, const QString& wanted) {
  return !wanted.isEmpty() && name.trimmed().startsWith(wanted.trimmed(), Qt::CaseInsensitive);
}

// An empty result can mean an empty file or one that did not open; only ok tells the two apart.
QString ReadUtf8File(const QString& path, bool* ok = nullptr) {
  QFile f(path);
  const bool opened = f.open(QIODevice::ReadOnly);
  if (ok) *ok = opened;
  return opened ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

std::vector<TTocEntry> ParseTableOfContents(const QStringList& lines) {
  std::vector<TTocEntry> out;
  // The latest entry kept at depths 0 to 2, or -1. Depth 3 needs no slot because nothing can be
  // its child.
  int lastAtDepth[3] = {-1, -1, -1};
  for (const QString& raw : lines) {
    if (raw.trimmed().isEmpty()) continue;
    // The position of the last mark plus one equals the number of marks when they open the line:
    // "§§Title" has its last mark at 1, so its depth is 2.
    const int depth = int(raw.lastIndexOf(u'§')) + 1;
    if (depth >= 4) continue;
    QString rest = raw;
    rest.remove(u'§');
    rest = rest.trimmed();
    TTocEntry e;
    const qsizetype bar = rest.indexOf(QChar(0x00A6));
    if (bar >= 0) {
      e.Rec.Title = rest.left(bar);
      e.Rec.Link = rest.mid(bar + 1);
    } else {
      e.Rec.Title = rest;
    }
    e.Rec.Level = depth;
    // The parent is the latest entry one level up, so the order of the lines alone builds the
    // tree.
    e.Parent = depth == 0 ? -1 : lastAtDepth[depth - 1];
    if (depth > 0 && e.Parent < 0) continue;  // a child before any parent has no place
    // Taken just before the push, so Index is the entry's position in the result, and Parent
    // values can be used directly as subscripts. Skipped lines use up no number.
    e.Rec.Index = int(out.size());
    if (depth < 3) {
      lastAtDepth[depth] = e.Rec.Index;
      // Forgets the deeper entries of the previous branch. With the lines A, §B, C, §§D, the entry
      // C clears depth 1, so D finds no parent and is dropped instead of landing under B.
      for (int d = depth + 1; d < 3; ++d) lastAtDepth[d] = -1;
    }
    out.push_back(e);
  }
  // Pictures need two passes, because an entry is known to have children only once the later lines
  // are read: all start as leaves, then each entry named as a parent gets 0.
  for (TTocEntry& e : out) e.Rec.ImageIndex = 1;
  for (const TTocEntry& e : out)
    if (e.Parent >= 0) out[size_t(e.Parent)].Rec.ImageIndex = 0;
  return out;
}

bool IsSymbolicDegreesChapter(const QString& chapter) {
  // Only the outer spaces are forgiven; case and accents must match one of the two titles exactly.
  const QString c = chapter.trimmed();
  return c == kDegreesFr || c == kDegreesEn;
}

// Twelve names are used in turn, so the thirteenth page overwrites the first and the folder does
// not fill up during a long reading. The first call gives 1.
QString NextEncTempPageName() {
  static int counter = 0;
  counter = (counter + 1) % 12;
  return QStringLiteral("__tempfile__") + QString::number(counter);
}

QString EncUrlToPath(const QString& url) {
  QString s = url;
  s.replace(QStringLiteral("%20"), QStringLiteral(" "));
  s = s.trimmed();
  if (s.startsWith(QLatin1String("FILE:///"), Qt::CaseInsensitive) ||
      s.startsWith(QLatin1String("FILE|///"), Qt::CaseInsensitive))
    s.remove(0, 8);
  s.replace(u'/', u'\\');
  s.replace(u'|', u':');
  return s;
}

// Keeps only the file name of the address and puts it in the documents folder, whatever folder the
// address named.
QString EncUrlToDocPath(const QString& url, const QString& documentsFolder) {
  QString s = EncUrlToPath(url);
  if (s.startsWith(QLatin1String("http:\\\\"), Qt::CaseInsensitive)) {
    s.remove(0, 7);
    if (s.endsWith(u'\\')) s.chop(1);
  }
  QString folder = documentsFolder;
  if (!folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder += u'/';
  return folder + UrlFileNamePart(s);
}

QString EncPathToUrl(const QString& path) {
  if (path.contains(QLatin1String("FILE:///"), Qt::CaseInsensitive)) return path;
  QString s = path;
  s.replace(u'\\', u'/');
  s.replace(u':', u'|');
  return QStringLiteral("file:///") + s;
}

// Accepts both kinds of slash. A text without one is returned whole, and one that ends in a slash
// gives an empty name.
QString UrlFileNamePart(const QString& text) {
  const qsizetype at = std::max(text.lastIndexOf(u'/'), text.lastIndexOf(u'\\'));
  return at < 0 ? text : text.mid(at + 1);
}

// Decodes just these six sequences, in upper-case hexadecimal; any other escape stays in the text.
QString DecodeEncUrl(const QString& text) {
  QString s = text;
  s.replace(QStringLiteral("%20"), QStringLiteral(" "));
  s.replace(QStringLiteral("%E9"), QStringLiteral("é"));
  s.replace(QStringLiteral("%E0"), QStringLiteral("à"));
  s.replace(QStringLiteral("%7E"), QStringLiteral("~"));
  s.replace(QStringLiteral("%3C"), QStringLiteral("<"));
  s.replace(QStringLiteral("%3E"), QStringLiteral(">"));
  return s;
}

QString StripTags(const QString& text) {
  QString out;
  qsizetype i = 0;
  while (i < text.size()) {
    const qsizetype lt = text.indexOf(u'<', i);
    if (lt < 0) break;
    const qsizetype gt = text.indexOf(u'>', lt);
    if (gt < 0) break;
    out += text.mid(i, lt - i);
    i = gt + 1;
  }
  // Adds what follows the last complete tag. A "<" that is never closed ends the loop, so it and
  // the text after it are kept as written.
  out += text.mid(i);
  return out;
}

QString StripLinks(const QString& text) {
  QString s = text;
  // Brings link tags broken over lines, or written with two spaces, to the single spelling that
  // the loop below looks for.
  for (const char* broken : {"<A\r\nHREF", "<A \r\nHREF", "<A\r\n HREF", "<A\r\n\r\nHREF"})
    s.replace(QLatin1String(broken), QStringLiteral("<A HREF "));
  s.replace(QStringLiteral("<A  HREF"), QStringLiteral("<A HREF"));
  qsizetype from = 0;
  for (;;) {
    const qsizetype at = s.indexOf(QLatin1String("<A HREF"), from, Qt::CaseInsensitive);
    if (at < 0) break;
    const qsizetype gt = s.indexOf(u'>', at + 5);
    if (gt < 0) break;
    // Only opening tags of up to 100 characters, brackets included, are cut. After a cut the text
    // slides left, so the search resumes at the same position; a longer tag is stepped over.
    if (gt - at < 100) {
      s.remove(at, gt - at + 1);
      from = at;
    } else {
      from = gt + 1;
    }
  }
  s.remove(QStringLiteral("</a>"), Qt::CaseSensitive);
  return s;
}

QString DarkenWhiteFonts(const QString& page) {
  QString s = page;
  qsizetype from = 0;
  for (;;) {
    const qsizetype lt = s.indexOf(u'<', from);
    if (lt < 0) break;
    const qsizetype gt = s.indexOf(u'>', lt);
    if (gt < 0) break;
    const QString tag = s.mid(lt, gt - lt + 1).trimmed();
    from = gt + 1;
    if (!tag.contains(QLatin1String("<font"), Qt::CaseInsensitive) ||
        !tag.contains(QLatin1String("color="), Qt::CaseInsensitive) ||
        !tag.contains(QLatin1String("FFFF"), Qt::CaseInsensitive))
      continue;
    QString changed = tag;
    // Only capitals are zeroed from the start of the run: "#FFFF00" becomes "#000000", while
    // "#ffffff" is found but comes out unchanged and is skipped below.
    qsizetype p = changed.indexOf(QLatin1String("FFFF"), 0, Qt::CaseInsensitive);
    while (p < changed.size() && changed.at(p) == u'F') changed[p++] = u'0';
    if (changed == tag) continue;
    // Changes every identical tag of the page at once. The new tag has the same length as the old
    // one, so the positions held by the loop stay valid.
    s.replace(tag, changed, Qt::CaseSensitive);
    from = lt + 1;
  }
  return s;
}

QString AddCssBackground(const QString& sheet) {
  const qsizetype image = sheet.indexOf(QLatin1String("background-image"), 0, Qt::CaseInsensitive);
  const qsizetype brace = sheet.indexOf(u'}');
  // Acts only when the first background-image comes after the first closing brace, that is, when
  // the first rule has none but a later one does. A sheet without any picture is returned
  // unchanged. The test for zero keeps the insert position from going negative.
  if (image < 0 || brace < 0 || brace >= image || brace == 0) return sheet;
  QString s = sheet;
  s.insert(brace - 1, QStringLiteral("background-image: url(fond4.jpg);\n"));
  return s;
}

QString RaiseSmallCssFontSizes(const QString& sheet) {
  QString s = sheet;
  qsizetype from = 0;
  for (;;) {
    const qsizetype at = s.indexOf(QLatin1String("font-size"), from, Qt::CaseInsensitive);
    if (at < 0) break;
    const qsizetype colon = s.indexOf(u':', at);
    if (colon < 0) break;
    const qsizetype semi = s.indexOf(u';', colon);
    if (semi < 0) break;
    const QString value = s.mid(colon + 1, semi - colon - 1).trimmed();
    qsizetype n = 0;
    while (n < value.size() && (value.at(n).isDigit() || value.at(n) == u'+' || value.at(n) == u'-')) ++n;
    bool ok = false;
    // Only the leading signed whole number counts, and the unit is ignored: "7.5pt" reads as 7 and
    // "+1" as 1, so both become 11pt, while "10pt" stays. A word such as "small" has no number and
    // stays too.
    const int size = value.left(n).toInt(&ok);
    if (ok && size < 8) {
      s.replace(colon + 1, semi - colon - 1, QStringLiteral("11pt"));
      // The new value is 4 characters long, so colon + 5 is the semicolon after it.
      from = colon + 5;
    } else {
      from = semi;
    }
  }
  return s;
}

QString SetSheetFontFamily(const QString& sheet, const QString& family) {
  if (family.trimmed().isEmpty()) return sheet;
  QString s = sheet;
  qsizetype from = 0;
  for (;;) {
    const qsizetype at = s.indexOf(QLatin1String("font-family"), from, Qt::CaseInsensitive);
    if (at < 0) break;
    const qsizetype colon = s.indexOf(u':', at);
    // The value ends at the nearest semicolon or closing brace, or at the end of the sheet, so the
    // last declaration of a rule may lack its semicolon without the brace being swallowed.
    const qsizetype end = colon < 0 ? -1 : std::min(s.indexOf(u';', colon) < 0 ? s.size() : s.indexOf(u';', colon),
                                                    s.indexOf(u'}', colon) < 0 ? s.size() : s.indexOf(u'}', colon));
    if (colon < 0) break;
    const QString value = s.mid(colon + 1, end - colon - 1);
    // Glyph fonts draw symbols in place of letters; with another family the symbols would show as
    // plain letters.
    if (!value.contains(QLatin1String("AstroFont"), Qt::CaseInsensitive)) {
      const QString wanted = u' ' + family.trimmed();
      s.replace(colon + 1, end - colon - 1, wanted);
      // Resumes after the inserted name, whose length differs from that of the old value.
      from = colon + 1 + wanted.size();
    } else {
      from = end;
    }
  }
  return s;
}

bool WriteTextFileAtomically(const QString& path, const QString& text) {
  TSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(text.toUtf8());
  return f.commit();
}

// True also means that nothing had to change, in which case the file is not touched. An unreadable
// sheet gives false before the change is applied, so it cannot be replaced by the result of
// changing an empty text.
bool RewriteSheetFile(const QString& path, const std::function<QString(const QString&)>& change) {
  bool ok = false;
  const QString sheet = ReadUtf8File(path, &ok);
  if (!ok) return false;
  const QString changed = change(sheet);
  return changed == sheet || WriteTextFileAtomically(path, changed);
}

bool SetSheetFileFontFamily(const QString& path, const QString& family) {
  return RewriteSheetFile(path, [&family](const QString& sheet) { return SetSheetFontFamily(sheet, family); });
}

// Matches anywhere in the name, so "MS Sans Serif" and "Arial Black" both become Arial. Other
// families pass through unchanged.
QString NormalizeCourseFontFamily(const QString& family) {
  for (const char* sans : {"Arial", "Helvetica", "Sans Serif"})
    if (family.contains(QLatin1String(sans), Qt::CaseInsensitive)) return QStringLiteral("Arial");
  return family;
}

QString NormalizeCourseSearchText(const QString& text) {
  QString s = text.toLower();
  // A fixed list, because "oe" is not a ligature everywhere: "noeuds" becomes "nœuds", but
  // "coefficient" must stay as typed.
  for (const char* word : {"noeud", "boeuf", "soeur", "boeux", "oeuvre", "oeil"}) {
    QString ligature = QLatin1String(word);
    ligature.replace(QLatin1String("oe"), QStringLiteral("œ"));
    s.replace(QLatin1String(word), ligature, Qt::CaseInsensitive);
  }
  return s;
}

QString CoursRow(const TCoursRecord& record) {
  return u'(' + QString::number(record.Indx) + QStringLiteral(") ") + record.Titre.trimmed();
}

// Reads back what CoursRow wrote: "(12) Lune" gives 12. The first pair of parentheses is used, and
// since the number leads the row, parentheses in the title do no harm.
int CoursRowIndx(const QString& row) {
  const qsizetype open = row.indexOf(u'('), close = row.indexOf(u')');
  if (open < 0 || close <= open) return -1;
  bool ok = false;
  const int n = row.mid(open + 1, close - open - 1).trimmed().toInt(&ok);
  return ok ? n : -1;
}

// An empty result means no body tag, or no closing one when toEnd is false. Attributes of the body
// tag are skipped, as the text starts after its ">".
QString CoursPageBody(const QString& page, bool toEnd) {
  const qsizetype body = page.indexOf(QLatin1String("<BODY"), 0, Qt::CaseInsensitive);
  if (body < 0) return QString();
  const qsizetype gt = page.indexOf(u'>', body + 3);
  if (gt < 0) return QString();
  qsizetype end = page.indexOf(QLatin1String("</body>"), gt, Qt::CaseInsensitive);
  if (end < 0) {
    if (!toEnd) return QString();
    end = page.size();
  }
  return page.mid(gt + 1, end - gt - 1).trimmed();
}

// ---------------------------------------------------------------- the course

TEncyclopediaCourse::TEncyclopediaCourse(SqlDatabase& db, const QString& lang, const QString& documentsFolder)
    : db_(db), folder_(documentsFolder) {
  // The other methods add file names directly to folder_, so it must end in a slash.
  if (!folder_.endsWith(u'/')) folder_ += u'/';
  // When the query cannot be prepared or opened, the course simply stays empty with its cursor at
  // -1; callers see this through IsEmpty or a null Current.
  SqlQuery q(db_);
  if (q.Prepare(QStringLiteral("SELECT indx, TableLevel, filename, Titre, texte, Chapter FROM Cours "
                               "WHERE Lang = ?1 ORDER BY indx"))) {
    q.Bind(1, lang);
    if (q.Open())
      for (; !q.Eof(); q.Next())
        records_.push_back({q.Field(0).toInt(), q.Field(1).toInt(), q.FieldText(2), q.FieldText(3), q.FieldText(4),
                            q.FieldText(5)});
  }
  if (!records_.empty()) cursor_ = 0;
  QDir().mkpath(folder_ + QStringLiteral("images"));
}

// A position outside the records is ignored and the cursor stays where it was.
void TEncyclopediaCourse::SetCursor(int position) {
  if (position >= 0 && position < int(records_.size())) cursor_ = position;
}

// Null for an empty course. The pointer goes into records_, which is filled only by the
// constructor, so it stays good as long as the course exists.
const TCoursRecord* TEncyclopediaCourse::Current() const {
  return cursor_ >= 0 && cursor_ < int(records_.size()) ? &records_[size_t(cursor_)] : nullptr;
}

int TEncyclopediaCourse::FindFileName(const QString& fileName) const {
  // Equal names are tried over all records before prefixes. Looking for "sun" thus finds "sun"
  // even when "sun2" comes earlier in the reading order.
  for (size_t i = 0; i < records_.size(); ++i)
    if (records_[i].FileName.trimmed().compare(fileName.trimmed(), Qt::CaseInsensitive) == 0) return int(i);
  for (size_t i = 0; i < records_.size(); ++i)
    if (SameNameOrPrefix(records_[i].FileName, fileName)) return int(i);
  return -1;
}

int TEncyclopediaCourse::FindIndx(int indx) const {
  for (size_t i = 0; i < records_.size(); ++i)
    if (records_[i].Indx == indx) return int(i);
  return -1;
}

int TEncyclopediaCourse::ChapterStart() const {
  const TCoursRecord* c = Current();
  if (!c) return -1;
  const QString chapter = c->Chapter.trimmed();
  // An empty chapter matches nothing here, so such a record is its own start through the return
  // below.
  for (size_t i = 0; i < records_.size(); ++i)
    if (SameNameOrPrefix(records_[i].Chapter, chapter)) return int(i);
  return cursor_;
}

int TEncyclopediaCourse::ChapterEnd() const {
  const TCoursRecord* c = Current();
  if (!c) return -1;
  const QString chapter = c->Chapter.trimmed();
  // Walks forward from the cursor while the neighbour has the same chapter; it relies on the
  // records being in reading order.
  int i = cursor_;
  while (i + 1 < int(records_.size()) && records_[size_t(i + 1)].Chapter.trimmed() == chapter) ++i;
  return i;
}

QStringList TEncyclopediaCourse::Search(const QString& text) const {
  QStringList rows;
  const QString wanted = NormalizeCourseSearchText(text);
  // Every title contains the empty text, so without this an empty search would list the whole
  // course.
  if (wanted.isEmpty()) return rows;
  for (const TCoursRecord& r : records_)
    if (r.Titre.trimmed().contains(wanted, Qt::CaseInsensitive)) rows << CoursRow(r);
  return rows;
}

// More than a text conversion: it also writes the page's pictures to disk. Picture references are
// appended to entry without clearing it, so each call needs a fresh one. The replacements depend
// on their order, as later ones look for the text that earlier ones produce.
QString TEncyclopediaCourse::RenderRecord(const TCoursRecord& record, TTableContent& entry, bool printing) {
  Q_UNUSED(printing);
  entry.Level = record.TableLevel;
  entry.Title = record.Titre.trimmed();
  entry.FileName = record.FileName.trimmed();
  QString page = record.Texte.trimmed();
  // Comes first because the glyph replacements further down look for the new font name only.
  for (const char* older : {"MyrelAstroFont", "Myrel2AstroFont", "Myrel3AstroFont", "Vovedired2000"})
    ReplaceAll(page, QLatin1String(older), QStringLiteral("Myrel4AstroFont"));

  const qsizetype head = page.toUpper().indexOf(QLatin1String("<HEAD>"));
  // The page is a text of the course, which no filter sees: it runs no script and loads
  // nothing from elsewhere.
  const QString policy = BoxPagePolicy(BoxPageNonce());
  // With or without a head, the policy is placed ahead of the content of the page's own head.
  if (head < 0) page.prepend(policy);
  if (head >= 0)
    page.insert(head + 6,
                policy + QStringLiteral("<META http-equiv=\"Page-Enter\" content=\"blendTrans(Duration=1.0)>\r\n"
                               "<META http-equiv=\"Page-Enter\" content=\"revealTrans(Duration=1.0,Transition=2)\">\r\n"
                               "<META http-equiv=\"Page-Exit\" "
                               "content=\"progid:DXImageTransform.Microsoft.Pixelate(duration=3)\">\r\n"));

  if (IsSymbolicDegreesChapter(record.Chapter)) {
    ReplaceAll(page, QStringLiteral("stylezulinterpdeg.css"), QStringLiteral("stylezulinterp.css"));
    // Closes up the space before ">" so that the literal tags searched below match.
    ReplaceAll(page, QStringLiteral(" >"), QStringLiteral(">"));
    ReplaceAll(page, QStringLiteral("<font color=\"#FFFFFF\">"), QStringLiteral("<font color=\"#575639\">"));
    ReplaceAll(page, QStringLiteral("bgcolor=\"#000000\""), QStringLiteral("bgcolor=\"#d2f3fa\""));
    // Without the closing ">", this also catches white font tags that carry further attributes.
    ReplaceAll(page, QStringLiteral("<font color=\"#FFFFFF\""), QStringLiteral("<font color=\"#575639\""));
    ReplaceAll(page, QStringLiteral("<font size=\"+1\" color=\"#FFFFFF\">"),
               QStringLiteral("<font size=\"+1\" color=\"#575639\">"));
    // The order matters. The pairs come before the single colour tag, whose earlier removal would
    // leave the inner size tag behind. Taking out the size first turns a tag with colour and size
    // "+3" into one with a space before its ">", which is why that spelling is listed as well.
    for (const char* gone :
         {"size=\"+3\"", "<font color=\"#575639\"><font size=\"+1\">", "<font color=\"#575639\"><FONT SIZE=4>",
          "<font color=\"#575639\">", "<font color=\"#575639\" >", "<font color=\"#660000\">",
          "background=\"Images/fondtitres2.jpg\"", "<font size=\"+1\" color=\"#575639\">",
          "background=\"Images/fond7.jpg\"", "</font>"})
      ReplaceAll(page, QLatin1String(gone), QString());
    qsizetype p = -1;
    // The same row in four spacings around the equals sign; the first spacing that is found wins,
    // and only one row is rebuilt.
    for (const char* row : {"<tr bordercolor=\"#CCCCCC\"", "<tr bordercolor =\"#CCCCCC\"", "<tr bordercolor= \"#CCCCCC\"",
                            "<tr bordercolor = \"#CCCCCC\""}) {
      p = page.indexOf(QLatin1String(row), 0, Qt::CaseInsensitive);
      if (p >= 0) break;
    }
    const qsizetype e = p < 0 ? -1 : page.indexOf(QLatin1String("</tr>"), p, Qt::CaseInsensitive);
    if (e >= 0) {
      // The whole row up to its "</tr>": its last tag closed, so that only the words stay.
      const QString rowText = page.mid(p, e - p);
      // The 5 is the length of the closing row tag, which rowText leaves out but which must go
      // with the row.
      page.remove(p, e - p + 5);
      QString picture;
      // The picture is saved apart because StripTags would drop it along with the other tags; it
      // then stands before the words in the new heading.
      const qsizetype img = rowText.indexOf(QLatin1String("<img"), 0, Qt::CaseInsensitive);
      if (img >= 0) {
        const qsizetype gt = rowText.indexOf(u'>', img);
        picture = gt < 0 ? rowText.mid(img) : rowText.mid(img, gt - img + 1);
      }
      page.insert(p, QStringLiteral("<tr><td colspan=\"4\" style=\"padding: 4pt, 4pt, 4pt, 4pt\"><h1>") + picture +
                         StripTags(rowText) + QStringLiteral("</h1></td></tr>"));
    }
  }

  ReplaceAll(page, QStringLiteral("<font color=\"#ff0000\">classement</font>"), QStringLiteral("classement"));
  ReplaceAll(page, QStringLiteral("<font color=\"#ff0000\"><b>d&#146;</b>engranger</font>"),
             QStringLiteral("d&#146;engranger"));
  ReplaceAll(page, QStringLiteral("signe <font face=\"Myrel4AstroFont\">F</font> signifie "),
             QStringLiteral("signe <span style=\"font-family: Myrel4AstroFont\">F</span> signifie "));
  // Bare digits are matched, so the colour changes in attributes and styles alike, with or without
  // "#".
  ReplaceAll(page, QStringLiteral("FFCCCC"), QStringLiteral("e9f4f9"));
  ReplaceAll(page, QStringLiteral("FFFFCC"), QStringLiteral("e9f4f9"));
  ReplaceAll(page, QStringLiteral("images\\FOND.gif"), QStringLiteral("blanc-trans.png"));
  ReplaceAll(page, QStringLiteral("<font face=\"Myrel4AstroFont\" color=\"#000000\" size=\"+1\">"),
             QStringLiteral("<span style=\"font-family: Myrel4AstroFont; font-size: 5mm\">"));
  NormalizeGlyphFontMarkup(page);
  ReplaceAll(page, QStringLiteral("MyrelAstroFont"), QStringLiteral("Myrel4AstroFont"));

  // Runs after all replacements, so the references listed are those of the finished page. A src
  // without double quotes is passed over.
  qsizetype from = 0;
  for (;;) {
    const qsizetype img = page.indexOf(QLatin1String("<img"), from, Qt::CaseInsensitive);
    if (img < 0) break;
    const qsizetype gt = page.indexOf(u'>', img);
    if (gt < 0) break;
    const QString tag = page.mid(img, gt - img + 1);
    from = gt;
    const qsizetype src = tag.indexOf(QLatin1String("src"), 0, Qt::CaseInsensitive);
    if (src < 0) continue;
    const qsizetype q1 = tag.indexOf(u'"', src);
    const qsizetype q2 = q1 < 0 ? -1 : tag.indexOf(u'"', q1 + 1);
    if (q2 < 0) continue;
    QString ref = tag.mid(q1 + 1, q2 - q1 - 1);
    // Both slash forms end up as a backslash in the list only; the tag in the page keeps its own
    // spelling.
    ref.replace(QStringLiteral("%5C"), QStringLiteral("\\"), Qt::CaseInsensitive);
    ref.replace(u'/', u'\\');
    entry.ImageRefs << UrlDecodeText(ref);
  }
  // Results are ignored on purpose of the flow: a picture that cannot be extracted does not stop
  // the page.
  for (const QString& ref : entry.ImageRefs) ExtractImage(ref);
  return page;
}

bool TEncyclopediaCourse::WriteOwnFile(const QString& path, const QByteArray& bytes) {
  // A file of the folder this course did not write is an installed one: it stays. The
  // temporary pages and the print page are always the explorer's (a run that ended
  // without closing may have left them).
  const QString name = QFileInfo(path).fileName();
  const bool ours = name.startsWith(QLatin1String("__tempfile__")) || name == QLatin1String("chapter.htm");
  if (QFileInfo::exists(path) && !written_.contains(path) && !ours) return false;
  TSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(bytes);
  if (!f.commit()) return false;
  // Recorded only after a successful commit, since a path in this set may be overwritten later and
  // is deleted at the end.
  written_.insert(path);
  return true;
}

bool TEncyclopediaCourse::ExtractImage(const QString& reference) {
  const QString name = UrlFileNamePart(reference).trimmed();
  if (name.isEmpty()) return false;
  SqlQuery q(db_);
  // A prefix search by sorting: the first name not below the wanted one either begins with it or
  // no name does. The check on startsWith below tells which, and an exact name sorts ahead of
  // longer ones.
  if (!q.Prepare(QStringLiteral("SELECT IName, imgname FROM Images WHERE IName >= ?1 COLLATE NOCASE "
                                "ORDER BY IName COLLATE NOCASE LIMIT 1")))
    return false;
  q.Bind(1, name);
  if (!q.Open() || q.Eof()) return false;
  const QString iname = q.FieldText(0).trimmed();
  // The row's name becomes part of a path, so one with a slash is refused; the picture then lands
  // directly in the images folder.
  if (!iname.startsWith(name, Qt::CaseInsensitive) || iname.contains(u'/') || iname.contains(u'\\')) return false;
  const QString path = folder_ + QStringLiteral("images/") + iname;
  const QByteArray bytes = q.Field(1).toByteArray();
  if (!QFileInfo::exists(path)) return WriteOwnFile(path, bytes);
  // A picture written in this run is shown as it is. One installed or left by an earlier
  // run is replaced when the database that holds its row is newer than the file (the
  // pictures of a newer program), and only when its bytes differ; a picture changed after
  // the database was installed stays. The replaced picture is not this run's: it stays too.
  if (written_.contains(path)) return true;
  const QFileInfo picture(path), database(db_.Path());
  if (!database.exists() || database.lastModified() <= picture.lastModified()) return true;
  QFile current(path);
  // Equal bytes leave the file and its date alone, so this comparison is repeated on later calls
  // while the database remains the newer one.
  if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes) return true;
  // Closed before the replacement, because Windows does not let a file be replaced while it is
  // held open.
  current.close();
  TSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(bytes);
  return f.commit();
}

// The path is empty when writing fails. Its name is shared with WriteAbsentPage through the same
// counter, so the file keeps this content only until twelve more pages have been asked for.
QString TEncyclopediaCourse::WriteRecordPage(const TCoursRecord& record) {
  TTableContent entry;
  const QString page = RenderRecord(record, entry, false);
  const QString path = folder_ + NextEncTempPageName() + QStringLiteral(".htm");
  return WriteOwnFile(path, page.toUtf8()) ? path : QString();
}

// Name and message are escaped, so markup characters in a link show as text.
QString TEncyclopediaCourse::WriteAbsentPage(const QString& name, const QString& message) {
  const QString page = QStringLiteral("<html><head>") + BoxPagePolicy(BoxPageNonce()) +
                       QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                                      "charset=utf-8\"><link href=\"stylezulinterp.css\" rel=\"stylesheet\" "
                                      "type=\"text/css\"></head><body><h1>") +
                       name.toHtmlEscaped() + QStringLiteral("</h1><p>") + message.toHtmlEscaped() +
                       QStringLiteral("</p></body></html>");
  const QString path = folder_ + NextEncTempPageName() + QStringLiteral(".htm");
  return WriteOwnFile(path, page.toUtf8()) ? path : QString();
}

QString TEncyclopediaCourse::WritePrintPage(bool wholeChapter) {
  const TCoursRecord* current = Current();
  if (!current) return QString();
  const QString chapter = current->Chapter.trimmed();
  QStringList lines;
  lines << QStringLiteral("<HTML>") << QStringLiteral("    <HEAD>")
        << QStringLiteral("        <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">")
        << QStringLiteral("        <TITLE>") + chapter.toHtmlEscaped() + QStringLiteral("</TITLE>")
        << (IsSymbolicDegreesChapter(chapter)
                ? QStringLiteral("       <link href=\"stylezulinterpdeg.css\" rel=\"stylesheet\" type=\"text/css\">")
                : QStringLiteral("       <link href=\"stylezulinterp.css\" rel=\"stylesheet\" type=\"text/css\">"))
        << QStringLiteral("    </HEAD>") << QStringLiteral("    <BODY>");
  if (!wholeChapter) {
    TTableContent entry;
    // A single document loses its short links and needs a closing body tag, while the chapter
    // below keeps links and accepts a missing one. The entry is discarded, but rendering still
    // puts the pictures on disk for printing.
    lines << DarkenWhiteFonts(StripLinks(CoursPageBody(RenderRecord(*current, entry, true), false)));
    lines << QStringLiteral("<P>&nbsp;</P>");
  } else {
    for (const TCoursRecord& r : records_) {
      // Takes every record with the same chapter name wherever it stands, independent of the
      // cursor's place in the chapter.
      if (r.Chapter.trimmed() != chapter) continue;
      TTableContent entry;
      lines << DarkenWhiteFonts(CoursPageBody(RenderRecord(r, entry, true), true));
      lines << QStringLiteral("<P>&nbsp;</P>");
    }
  }
  lines << QStringLiteral("</body>") << QStringLiteral("</html>");
  // One fixed name, so each print page replaces the one before.
  const QString path = folder_ + QStringLiteral("chapter.htm");
  return WriteOwnFile(path, lines.join(QStringLiteral("\r\n")).toUtf8()) ? path : QString();
}

// The set is emptied even if a file could not be removed, so such a file is not tried again.
void TEncyclopediaCourse::DeleteWrittenFiles() {
  for (const QString& path : std::as_const(written_)) QFile::remove(path);
  written_.clear();
}
