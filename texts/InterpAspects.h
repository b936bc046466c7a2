#pragma once
// Small interpretation pages: the text of one aspect (natal, derived or
// synastry), a text chosen by its keys, one or two numbered texts of a source,
// the karmic page and the synastry page. Each writer writes its whole page in
// its constructor; the caller reads Title and OutputPath.
#include "texts/InterpBase.h"

class TInterpAspects : public TInterpBase {
public:
  // `counter`: the text's counter; negative when the text was found for a
  // substitute pair, which the page says. `header`: with `backLink`, put in place
  // of the row's comment.
  TInterpAspects(TAstroEvent& chart, bool backLink, bool bodyOnly, int counter, bool synastry, const QString& header);
  void Build() override;

  int Counter = 0;
  bool Synastry = false;
  QString Header;
};

class TinterpDB : public TInterpBase {
public:
  TinterpDB(TAstroEvent& chart, const QString& source, const QString& i1, const QString& i2, const QString& i3,
            const QString& title);
  void Build() override;

  QString I1, I2, I3;
};

class TinterpDiverses : public TInterpBase {
public:
  // A second counter not above 0 means a single text.
  TinterpDiverses(TAstroEvent& chart, bool bodyOnly, int first, int second, const QString& title,
                  const QString& source, const QString& firstLine);
  void Build() override;

  int FirstCounter = 0;
  int SecondCounter = 0;
  QString FirstLine;
};

// The karmic reading: the lord of the first period at birth, good or bad by its
// state, and the house it occupies counted from the Moon's sign.
class TInterpKarma : public TInterpBase {
public:
  TInterpKarma(TAstroEvent& chart, const QString& picture);
  void Build() override;
};

// The synastry reading of a comparison chart from the source "syn2".
class TinterpSyn : public TInterpBase {
public:
  TinterpSyn(TAstroEvent& chart, bool bodyOnly, const QString& picture);
  void Build() override;
};

// The stored numbering of the aspect texts of a pair of points (either order):
// the pairs of points 0..14 with points 0..12; -1 for any other pair. Saturn's
// conjunction with itself and Jupiter with the Black Moon once shared 75, so
// Jupiter with the Black Moon reads text 103.
int AspectPairTextCounter(int a, int b);

// The page of the aspect between two points of a chart (or of its second chart):
// heading, labels of the derived charts and the strength note, then the text.
// Returns the page's file URL; `counter` gets the text counter used.
QString BuildAspectInterpretation(TAstroEvent& chart, bool backLink, int first, int second, int polarity,
                                  int& counter, const QString& prefix);
// The page of a pair by its fixed numbering; empty (and the user warned) when the
// pair has no text.
QString BuildAspectPairInterpretation(TAstroEvent& chart, int first, int second, bool synastry);
