#pragma once
// The store of chart designs: a wheel is drawn from a design, an ordered list of
// drawing elements kept in the database, one row per design in table
// "chartsDesign". This part holds the design names, in the edition's language and
// in table order; a name's position in the list is its design number.
#include "foundation/ChartRecords.h"

#include <QString>

// The column of a design's display name: "Name" in the French edition, "EnName" otherwise.
QString ChartDesignNameField();

class TChartsdatas {
public:
  // Reloads the distinct design names (the first of names equal without regard to
  // case) in table order. False when the table cannot be read; the list then stays.
  bool LoadDesignNames();

  TstringListA Names;
};

// The program's one design store.
TChartsdatas& Chartsdatas();
