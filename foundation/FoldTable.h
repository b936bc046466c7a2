#pragma once
// The fold table of the search texts: each row maps a source character to its
// plain lower-case and upper-case letter. The first 27 rows are the letters and
// the blank (A to Z as sources of the lower-case fold, a to z of the upper-case
// fold); then come the letters with diacritics and look-alike letters of other
// scripts. Built once, on first use.
#include <QChar>
#include <vector>

struct TFoldRow {
  QChar lowerSource;  // the character the lower-case fold looks for
  QChar upperSource;  // the character the upper-case fold looks for
  QChar lower;
  QChar upper;
};

const std::vector<TFoldRow>& FoldTable();
