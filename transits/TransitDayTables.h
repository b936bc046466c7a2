#pragma once
// The coming transits of a chart grouped by day, as the traditional page lists
// them: a heading per local day and one line per station, aspect and Moon ingress.
// The section owns the list that a search gave it; the page that holds it gives the
// buffer the blocks are written into.
#include "foundation/StringsBuilder.h"
#include "transits/TransitList.h"

#include <QString>

class TTransitDaySection {
 public:
  explicit TTransitDaySection(TStringsBuilder& out) : Out(out) {}

  // The Julian day at 0 h of the transit at Index + offset.
  double TransitDayOfEntry(int offset) const;
  // Writes the block of the transits of the day of the transit at `index` and
  // moves `index` past them. Nothing for a negative index.
  void WriteTransitDay(int& index);
  // Orders and cleans the list, then writes every day block.
  void GroupTransitsByDay();

  TStringsBuilder& Out;
  TTransitList List;
  int Index = 0;
  QString PreviousWeekday;  // the weekday name of the last heading written
};

// One line of the day block for a transit; empty for the events these tables
// do not show (a house or sign ingress of another body than the Moon, eclipses…).
QString TransitDayLine(const TTransinfos& t);
