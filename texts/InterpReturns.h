#pragma once
// The two pages of a solar or lunar return. TInterpRS_RL reads a return chart on
// its own: the cusps that fall on the natal Ascendant, the rising sign, the four
// most weighted planets with their houses and aspects, then the strong aspects
// (texts of "interps", "rs_2003" and the "Rs" aspect texts). TRsInterp2 writes the
// synthesis of a return drawn over the birth chart from the numbered texts of
// "rssyn". Both pages are written whole by their constructors.
#include "texts/InterpBase.h"

#include <vector>

// Two chart points that are a pair of opposite cusps (the Ascendant or cusp I with
// cusp VII, cusps II..VI with VIII..XII), in either order.
bool AreOppositeCusps(int a, int b);

class TInterpRS_RL : public TInterpBase {
public:
  TInterpRS_RL(TAstroEvent& chart, bool bodyOnly, const QString& chartPicture);
  ~TInterpRS_RL() override;
  void Build() override;

  // One entry of the page's aspect list.
  struct TPageAspect {
    int First = 0, Second = 0;
    int Type = 0;
    int Strength = 0;
  };
  // The points given a section, heaviest first (after Build).
  std::vector<int> PlanetSections;

private:
  void WritePlanet(int point);
  // Writes the conditions' text and records its counter; false when the text
  // is missing or was already written.
  bool WriteOnce(int counter, const QStringList& conditions);
  bool Written(int counter) const;
  bool SkippedPair(int lo, int hi) const;

  std::vector<int> written_;
  std::vector<TPageAspect> aspects_;
};

// The text numbers of the return synthesis, in page order, and where the aspect
// texts begin in it.
struct TRsSynthesisList {
  std::vector<int> Texts;
  int FirstAspect = 0;  // index in Texts of the first aspect text (== Texts.size() when none)
};
// The leading planets are those whose key-aspect score is the lowest; with five or
// more planets holding key aspects, the four of the lowest scores (the fourth lowest
// score is the threshold, ties included).
TRsSynthesisList RsSynthesisTexts(TAstroEvent& chart);

class TRsInterp2 : public TInterpBase {
public:
  TRsInterp2(TAstroEvent& chart, const QString& chartPicture);
  ~TRsInterp2() override;
  void Build() override;

  TRsSynthesisList List;
};
