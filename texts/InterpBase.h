#pragma once
// The base of the interpretation writers: a page written for one chart from the
// texts of table `Interpretations`, each selected by its source (filename) and a
// counter or the keys I1, I2, I3, taken in the variant for the subject's sex and
// the edition's language, cleaned, completed with the subject's name and written
// to the page file. Every look-up binds its values.
//
// Text variant: index 1 the masculine text (TextM, TextME), 0 the feminine one
// (TextF, TextFE); a subject whose sex value is 0 reads index 1.

#include "foundation/ChartRecords.h"
#include "foundation/Names.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>

class TAstroEvent;

// The keys of the texts (InterpPlanetKey, InterpSignKey, HouseRomanNumeral) are
// in foundation/Names.h: the chart analysis reads the same rows.

// The data folder's file of that name.
QString DataFolderFilePath(const QString& fileName);

// ---- Names ----
// The subject's name as the texts use it, by the setting OptionsNameInterp: 0 the
// first word, 1 and 3 the last word with its particle (De, Di, Of, Van, Von), 2
// the first word or, for a name that begins with a particle, all but the last word.
// The name of a chart of the moment is kept whole: it is a label, not a person's.
QString FirstNameOf(const QString& name);
// True for the name the chart of the moment is given ("Thème de l'instant, <date>").
bool IsMomentChartName(const QString& name);
// True when the chart's name is a person's (or a subject's) name: set, and not a
// chart of the moment's label.
bool HasSubjectName(const QString& name);
// In French, "de", "que" and "Que" before a name beginning with a vowel or Y are elided.
void FrenchElision(const QString& name, QString& text);
// The practice line (setting CabinetAstro) without its "&b" and "&d" marks.
QString PracticeNameText();
// A stored text trimmed, and without its second character when that is "/".
QString TrimInterpretationText(const QString& text);
// The text-field index of a chart's subject: 1 when the sex value is 0, else 0.
int SubjectTextField(const TEphem& record);

// ---- Pieces of pages ----
QString CenteredImageHtml(const QString& fileName);
QString HorizontalRuleHtml();
// The picture of a sign (code 1..12) or of a point (code 100 + point) with its
// name in brackets (none with `noParentheses`); empty for any other code.
QString InterpPictureHtml(int code, const QString& attributes, bool noParentheses);
// The picture of point 0..14 at the left of a paragraph.
QString PointGifHtml(int point);
// The identity block of a chart: name, date, place, coordinates, zodiac, practice.
QString ChartIdentityHtml(TAstroEvent& chart);

// ---- Text queries without a writer ----
// Conditions are "column:value" (value at most 100 characters); the column must be
// one of the table's; a condition on "filename" makes its value the current
// source of the data module.
int FindInterpretationCounter(const QStringList& conditions);
// The first matching row's text in the variant's column, completed with `name`;
// `text` is left unchanged (and false returned) when no row matches.
bool InterpretationTextWhere(int textField, const QString& name, const QStringList& conditions, bool paragraph,
                             bool strip, const QString& prefix, QString& text);
// The text of the row that matches every "column:value" selector, in the variant's
// column, completed with FirstNameOf(name) and elided; without paragraph tags with
// `strip`, in one paragraph with `wrap`. Empty when no row matches.
QString QueryInterpretationByFields(const QString& name, int textField, const QStringList& selectors, bool strip,
                                    bool wrap);
// The named column of the row of that counter in the source (the data module's
// current source when empty), cleaned; false when there is no such row.
bool ReadInterpretationText(int counter, const QString& column, const QString& source, QString& text);
// Positions the interpretations query on the first row of the source (any case)
// whose I1 and I2 (I2 only when not null) match: as LIKE patterns with `patterns`,
// else whole in any case. Values bound; false when no row matches.
bool SelectInterpretationLike(const QString& source, const QString& i1Pattern, const QString& i2Pattern,
                              bool patterns);
// The current row of the interpretations query in the variant's column, cleaned.
QString ReadCurrentInterpretationText(int textField);
QString SubjectInterpretationText(TAstroEvent& chart);
// The text of that counter completed with FirstNameOf(name); unchanged when none.
bool ReadPersonalInterpretationText(int counter, const QString& source, const QString& name, int textField,
                                    QString& text);
// The text selected by source, keys and counter (each only when given; the counter
// when 0 or more), cleaned, completed with `name`; empty when no row matches.
QString QueryInterpretationText(const QString& source, const QString& i1, const QString& i2, const QString& i3,
                                int counter, int textField, const QString& name, bool paragraph);
// The text for the transit reports: by file name, keys and counter (each only when
// given; the counter when 0 or more), the sex value of the chart (0 reads the
// masculine text), with the name in place of "%s"; with `strip` without paragraph
// tags, with `paragraph` in one.
QString TransitInterpretationText(int sex, const QString& name, const QString& fileName, const QString& i1,
                                  const QString& i2, const QString& i3, int counter, bool paragraph, bool strip);

// ---- Page files ----
// The next page file of the writers: "__TempFile__interpfile" + n + ".tmp" in the
// language folder, n counting from 1 within a run of the program.
QString NewInterpTempFileName();

class TInterpBase {
public:
  explicit TInterpBase(TAstroEvent& chart);
  virtual ~TInterpBase();
  TInterpBase(const TInterpBase&) = delete;
  TInterpBase& operator=(const TInterpBase&) = delete;

  // Writes the page body; empty in the base.
  virtual void Build() {}

  // Creates (replaces) the page file at OutputPath; false when it cannot be written.
  bool OpenOutput();
  void WriteLine(const QString& text);
  // Writes TextBuffer without "%imgplane%" and without a line end (" " when empty).
  void WriteText();
  // Repairs unbalanced B, I, U, FONT and span tags of the finished page and closes
  // it. The repaired text is written to a temporary file renamed over the page;
  // when that fails the user is told and the page stays as it was written.
  bool BalanceTags();
  // Closes the page file.
  void CloseOutput();

  QString QueryText(int counter, const QString& source);
  // Text `counter` of SourceName into TextBuffer, cleaned and completed.
  void LoadText(int counter);
  // A stored text into TextBuffer, cleaned and completed as LoadText does.
  void LoadStoredText(const QString& stored);
  void WrapParagraph();
  QString RemoveMarker(const QString& marker);
  void RemoveBraceNotes();
  // Selects by source and the keys given (and the counter when 0 or more), writes
  // the text (an empty line when none) and returns the row's counter, 0 when none.
  int WriteInterpretation(int sex, const QString& source, const QString& i1, const QString& i2, const QString& i3,
                          int counter, bool paragraph, bool strip);
  QString GetInterpretation(const QString& source, const QString& i1, const QString& i2, const QString& i3,
                            int counter, bool paragraph, bool strip);
  // Writes the first row that meets the conditions; nothing when none does.
  void WriteInterpretationWhere(int sex, const QStringList& conditions, bool paragraph, bool strip,
                                const QString& prefix);
  void WriteChartIdentity();
  QString ChartImageHtml() const;

  QString SourceName;
  TAstroEvent* Chart = nullptr;  // not owned
  QString OutputPath;
  QString Title;
  QString ChartImageName;
  QString PageFrame;
  QString TextBuffer;
  std::unique_ptr<QFile> Output;
  bool BodyOnly = false;
  QString FirstName;  // as the subject entered it; HTML-escaped where it is written

protected:
  // The name as it goes into the page.
  QString EscapedFirstName() const;
  // The text of `key` with the escaped first name for its "%s", "de" elided before a name
  // that begins with a vowel in the French edition ("Le thème karmique d'Anne").
  QString NamedResText(const QString& key) const;
  // A page's title followed by the subject's name, set apart from it.
  QString TitleWithName(const QString& title) const;
  // The byte position of the page file and the cut back to it.
  qint64 OutputPosition();
  void TruncateOutput(qint64 position);
};
