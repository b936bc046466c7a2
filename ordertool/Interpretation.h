#pragma once
// The interpretation document of an order: a page assembled from the tool's templates
// ("interp_base.html", "premambule.html") and the sign segments of "devedizuvur.html".
#include "ordertool/ArtworkText.h"
#include "ordertool/OrderList.h"
#include "ordertool/OrderSettings.h"

#include <QString>
#include <QStringList>

// The segments of a text cut at its broken bars (U+00A6): segment k follows bar k + 1; the
// text before the first bar is not a segment. Any number of bars.
QStringList InterpretationSegments(const QString& text);

// The sign picture of a point: a 79 x 79 tile of "images/sNN.png", the point's row.
QString SignImageDiv(int point, int sign);

// The paragraph naming the chart: its name in bold, the birth date, the city and country.
QString InterpInfosParagraph(const QString& name, const QString& birthDate, const QString& city,
                             const QString& country);

struct TInterpretationPage {
  bool ok = false;
  QString error;
  QByteArray bytes;   // the page in the encoding "interp_base.html" was read in
  QString htmlPath;   // base name + ".html" in the output folder
  QString pdfPath;    // base name + ".pdf" beside it
};

// Assembles the page of `order` (with the Ascendant's segment when `withAscendant`) and
// writes it into the output folder. `birthDate` is the birth moment as the page shows it
// (with the time when the Ascendant is given), `country` the birth country's name.
TInterpretationPage WriteInterpretationPage(const TOrderToolSettings& settings, const TCommande& order,
                                            const TArtworkChart& chart, bool withAscendant,
                                            const QString& birthDate, const QString& country,
                                            const QString& outputFolder);
