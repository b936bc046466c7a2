/*
 * Titles an aspect by picking a numbered text pattern from mode and flag, then filling in the
 * point names, the aspect name and the mode.
 */
#include "chart/AspectSentences.h"

#include "chart/AspectTypes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"

namespace {

int SentenceNumber(int mode, int flag) {
  // The flag wins over the mode: flag 1 with mode 3 gives 2714, and 0 means no sentence.
  if (flag == 1) return 2714;
  if (mode == 2) return 2715;
  if (mode == 3) return 2716;
  return 0;
}

void Sentence(int a, int b, int type, QString& text, int mode, int flag, bool paragraph) {
  // Cleared first, so the early return leaves no older text behind.
  text.clear();
  const int n = SentenceNumber(mode, flag);
  if (n == 0) return;
  QString aspect;
  AspectKey(type, aspect);
  const QString pattern = paragraph ? GetResTextNumPara(n) : GetResTextNum(n);
  try {
    text = Format(pattern, PlanetName(a), aspect.toLower(), PlanetName(b), mode);
  } catch (const EFormatError&) {
    text.clear();  // a pattern edited out of shape names nothing rather than stopping the page
  }
}

}  // namespace

void FormatAspectSentence(int a, int b, int type, QString& text, int mode, int flag) {
  Sentence(a, b, type, text, mode, flag, true);
}

void FormatAspectSentencePlain(int a, int b, int type, QString& text, int mode, int flag) {
  Sentence(a, b, type, text, mode, flag, false);
}
