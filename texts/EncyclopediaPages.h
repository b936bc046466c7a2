#pragma once
// The encyclopedia of astrology without its window: the course documents of table
// `Cours` (one set of rows per edition, column Lang), their rendering into the pages the
// explorer shows (older markup brought up to date, pictures taken out of table `Images`),
// the print page of a document or of a whole chapter, the contents file "TocCours.txt",
// the search on titles and the small address, style-sheet and HTML helpers.
//
// Every file the course writes (its "__tempfile__N.htm" pages, "chapter.htm", the
// pictures it takes out) is remembered, so that the explorer deletes those and only
// those when it closes: the installed documents of the folder stay as they are.
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class SqlDatabase;

// One row of table `Cours`.
struct TCoursRecord {
  int Indx = 0;
  int TableLevel = 0;
  QString FileName;
  QString Titre;
  QString Texte;
  QString Chapter;
};

// The entry being rendered: its level, title, file name and the pictures it refers to.
class TTableContent {
public:
  int Level = 0;
  QString Title;
  QString FileName;
  QStringList ImageRefs;
};

// The record of a node of the contents tree: its position when added, its depth, its
// picture (0 a closed book for a node with children, 1 a leaf), its link and title.
struct TTmRec {
  int Index = 0;
  int Level = 0;
  int ImageIndex = 1;
  QString Link;
  QString Title;
};

// A node of the contents as a table: its record and the position of its parent in the
// table (-1 for a root).
struct TTocEntry {
  TTmRec Rec;
  int Parent = -1;
};

// The contents of "TocCours.txt": depth by the number of leading "§" (0 to 3; a line of
// four or more adds nothing), "title¦link" split at the first "¦", empty lines skipped.
std::vector<TTocEntry> ParseTableOfContents(const QStringList& lines);

// The chapter whose pages take the lighter look of the symbolic degrees, in either edition.
bool IsSymbolicDegreesChapter(const QString& chapter);

// "__tempfile__" and the program-wide counter's next value: 1 to 11, then 0, and again.
QString NextEncTempPageName();

// The address helpers.
QString EncUrlToPath(const QString& url);
QString EncUrlToDocPath(const QString& url, const QString& documentsFolder);
QString EncPathToUrl(const QString& path);
QString UrlFileNamePart(const QString& text);
QString DecodeEncUrl(const QString& text);

// The HTML helpers.
QString StripTags(const QString& text);
QString StripLinks(const QString& text);
// Every font tag whose colour holds a run of four or more capital "F" gets that run as
// zeros (white and yellow print black); lower-case colours stay.
QString DarkenWhiteFonts(const QString& page);

// The style-sheet helpers on a sheet's text; the file versions write the sheet back,
// through a temporary file, only when it changed.
QString AddCssBackground(const QString& sheet);
QString RaiseSmallCssFontSizes(const QString& sheet);
// Every font-family of the sheet (the glyph font's excepted) becomes `family`.
QString SetSheetFontFamily(const QString& sheet, const QString& family);
bool RewriteSheetFile(const QString& path, const std::function<QString(const QString&)>& change);
bool SetSheetFileFontFamily(const QString& path, const QString& family);

// The family a stored font name stands for: Arial for every sans-serif of the kind.
QString NormalizeCourseFontFamily(const QString& family);

// A text written whole or not at all: into a temporary file renamed over the target.
bool WriteTextFileAtomically(const QString& path, const QString& text);

// The search text as typed: lower case, and "oe" of the usual words as the ligature.
QString NormalizeCourseSearchText(const QString& text);
// "(" indx ") " title: the row of the history, search and bookmark lists.
QString CoursRow(const TCoursRecord& record);
// The number of a row, or -1 when the text between "(" and ")" is not a number.
int CoursRowIndx(const QString& row);

// The course of one edition, its reading cursor and the pages it writes.
class TEncyclopediaCourse {
public:
  // Reads the edition's rows ("FR" or "EN") in reading order; the pages and pictures go
  // to `documentsFolder`.
  TEncyclopediaCourse(SqlDatabase& db, const QString& lang, const QString& documentsFolder);

  const std::vector<TCoursRecord>& Records() const { return records_; }
  QString DocumentsFolder() const { return folder_; }
  bool IsEmpty() const { return records_.empty(); }

  int Cursor() const { return cursor_; }
  void SetCursor(int position);
  const TCoursRecord* Current() const;
  bool AtStart() const { return cursor_ <= 0; }
  bool AtEnd() const { return cursor_ < 0 || cursor_ >= int(records_.size()) - 1; }

  // The record whose file name matches (any case, the name a prefix of it accepted), or
  // whose number is `indx`; -1 when none.
  int FindFileName(const QString& fileName) const;
  int FindIndx(int indx) const;
  // The first and last records of the current record's chapter.
  int ChapterStart() const;
  int ChapterEnd() const;

  // The rows of the records whose title holds the (normalised) text, in any case.
  QStringList Search(const QString& text) const;

  // The page of a record: steps of the older markup brought up to date, its pictures
  // listed in `entry` and taken out of table `Images` beside the page.
  QString RenderRecord(const TCoursRecord& record, TTableContent& entry, bool printing);
  // Renders and writes the page under the next temporary name; its path.
  QString WriteRecordPage(const TCoursRecord& record);
  // The short page of a link or contents entry naming no record.
  QString WriteAbsentPage(const QString& name, const QString& message);

  // "chapter.htm" for the current record alone or for its whole chapter; its path.
  QString WritePrintPage(bool wholeChapter);

  // Takes a picture out of table `Images` into the pictures folder (never over a file
  // this course did not write); false when it has no row or cannot be written.
  bool ExtractImage(const QString& reference);

  // The files this course wrote, and their deletion (the installed ones stay).
  const QSet<QString>& WrittenFiles() const { return written_; }
  void DeleteWrittenFiles();

private:
  bool WriteOwnFile(const QString& path, const QByteArray& bytes);

  SqlDatabase& db_;
  QString folder_;
  std::vector<TCoursRecord> records_;
  int cursor_ = -1;
  QSet<QString> written_;
};

// The body of a rendered page: after the ">" that closes "<BODY", before "</body>" (to
// the end when `toEnd` and it is missing), trimmed.
QString CoursPageBody(const QString& page, bool toEnd);
