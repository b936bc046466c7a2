#pragma once
// The page pieces the analysis writes its reports and pages with: glyph spans,
// paragraphs, page heads and interpretation texts belong to the interpretation
// layer above, which installs them at start. Until then (and in programs
// without that layer) the reports name points and signs in words.
#include <QString>

class TAstroEvent;

class TAnalysisHtml {
public:
  virtual ~TAnalysisHtml() = default;
  virtual QString PointGlyph(int point) = 0;
  virtual QString SignGlyph(int sign) = 0;
  virtual QString AspectGlyph(int type) = 0;
  virtual QString LittlePointGlyph(int point) = 0;
  virtual QString LittleSignGlyph(int sign) = 0;
  virtual QString RetrogradeMark() = 0;
  virtual QString Paragraph(const QString& text) = 0;
  // Body text followed by a line break.
  virtual QString TextSpanLine(const QString& text) = 0;
  // The head of an information page titled `title`, with its body tag.
  virtual QString PageHeader(const QString& title) = 0;
  // The identity block of the chart (name, date, place, coordinates).
  virtual QString ChartIdentity(TAstroEvent& chart) = 0;
  // An interpretation text by source, keys and counter (each only when given),
  // in the text variant, completed with the name.
  virtual QString InterpretationText(const QString& source, const QString& i1, const QString& i2, const QString& i3,
                                     int counter, int textField, const QString& name, bool paragraph) = 0;
};

// The installed pieces (nullptr removes them); never null: the plain ones by default.
void InstallAnalysisHtml(TAnalysisHtml* html);
TAnalysisHtml& AnalysisHtml();
