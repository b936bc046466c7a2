#pragma once
// The texts of an order's artwork: the caption with the customer's name and birth data,
// the workshop's order label, and the short sign texts added to the saved picture.
#include "ordertool/OrderList.h"
#include "ordertool/OrderSettings.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <map>

// What the artwork reads of the order's chart.
struct TArtworkChart {
  std::map<int, double> longitudes;  // by point: 0 Sun .. 6 Saturn, 16 Ascendant
  QString name;
  QString city;
  int day = 1, month = 1, year = 2000;
  double trueJulDay = 0;  // the birth's civil moment, for the weekday
  double Longitude(int point) const;
};

inline constexpr int kArtSun = 0, kArtMoon = 1, kArtMercury = 2, kArtVenus = 3, kArtMars = 4, kArtJupiter = 5,
                     kArtSaturn = 6, kArtAsc = 16;

QString EnglishMonthName(int month);
QString FrenchMonthName(int month);
QString FrenchWeekdayName(double julDay);
QString EnglishWeekdayName(double julDay);

// A font of the settings at a size in points (pixels at 96 per inch, as the bitmap's canvas).
QFont ArtFont(const QString& family, int points);

// Word-wrapped text from the rectangle's top-left corner, one line per height of "A";
// only the width limits (long texts run below). A word wider than the rectangle is broken.
void DrawJustifiedText(QImage& bitmap, const QString& text, const QFont& font, const QColor& colour,
                       const QRect& rect);
void DrawWrappedText(QImage& bitmap, const QString& text, const QFont& font, const QColor& colour,
                     const QRect& rect);
// One line turned by `angle` degrees (counter-clockwise, as an escapement) from (x, y).
void DrawRotatedText(QPainter& painter, double angle, int x, const QString& text, int y);

// The texts of one order's artwork.
class TArtworkTexts {
public:
  TArtworkTexts(const TOrderToolSettings& settings, TCommande& order, const TArtworkChart& chart)
      : s_(settings), order_(order), chart_(chart) {}

  void DrawOrderLabel(int x, int y, QImage& bitmap) const;
  void DrawOrderLabelRotated(int x, int y, QImage& bitmap) const;
  void DrawBornCaption(QImage& bitmap, int y, int x) const;
  void DrawBirthCaption(QImage& bitmap, int lineY, int nameY, int centreX) const;
  void DrawPouchCaption(QImage& bitmap) const;
  void DrawDateLines(QImage& bitmap, int lineStep, int firstY, int x) const;
  void DrawNameAndBirthLine(QImage& bitmap, int y, int x) const;
  // Draws the sign texts onto the JPEG `jpeg` (its bytes) and encodes it again; false with
  // `error` set (and `jpeg` unchanged) when the text file is missing or too short, or the
  // picture cannot be read or encoded.
  bool AddSignTexts(QByteArray& jpeg, QString* error) const;

  // The sign-text file of the order's model ("" for models without sign texts).
  QString SignTextFile() const;

private:
  QString MonthName() const;
  const TOrderToolSettings& s_;
  TCommande& order_;
  const TArtworkChart& chart_;
};
