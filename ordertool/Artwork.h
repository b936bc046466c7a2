#pragma once
// The product picture of an order: layered PNG templates of the tool folder whose pure
// black regions are filled with the colours of the signs in which the customer's planets
// stand, stacked on one bitmap under a black line drawing, then the texts, saved as JPEG.
#include "ordertool/ArtworkText.h"
#include "ordertool/OrderSettings.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <map>
#include <optional>

// Fills the black region (red, green and blue 0, not transparent) that holds `seed` with
// `colour`; a seed outside the image or on a pixel that is not black changes nothing.
void FillBlackRegion(QImage& layer, QPoint seed, const QColor& colour);

// Writes units 1 (dots per inch) and the densities into the JFIF header of a JPEG; false
// (and the picture unchanged) when its first 50 bytes hold no "JFIF\0". The file form
// replaces the file whole (temporary file, then rename).
bool SetJpegDensity(QByteArray& jpeg, int horizontal, int vertical);
bool SetJpegDensity(const QString& file, int horizontal, int vertical);

// The seed points of the templates, read from "seeds.txt" of the tool folder: lines
// "key x y" ("#" starts a comment). Only model 0's step table is built in; the others follow
// the tool's own templates.
class TSeedTable {
public:
  static TSeedTable Read(const QString& path);
  std::optional<QPoint> Find(const QString& key) const;
  void Set(const QString& key, QPoint p) { seeds_[key] = p; }

private:
  std::map<QString, QPoint> seeds_;
};

// The file prefix of a model.
QString ModelFilePrefix(int model);

struct TArtworkOutcome {
  bool made = false;   // a JPEG was written
  bool complete = false;  // the whole composition, its texts and the density stamp succeeded
  QString jpegPath;
  QString error;
};

// Composes the artwork of `order` into `bitmap` and saves it as the order's base name +
// ".jpg" in `outputFolder`, written once when complete (temporary file, then rename), so a
// picture is never left half-written. A model above 36 composes nothing.
TArtworkOutcome ComposeArtwork(const TOrderToolSettings& settings, const TSignColours& colours,
                               TCommande& order, const TArtworkChart& chart, const QString& outputFolder,
                               QImage& bitmap);
