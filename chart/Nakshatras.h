#pragma once
// The 27 lunar mansions of Indian astrology (13°20' each from 0° of the
// sidereal zodiac), their Vimshottari lords and the Krishnamurti sub-lords.

#include <QString>
#include <vector>

// Lower boundary of nakshatra n (0..28 entries: n × 13°20').
double NakshatraBoundary(int n);
// Lord of the nine-lord cycle, i = 0..8: Ketu 11, Venus 3, Sun 0, Moon 1,
// Mars 4, Rahu 10, Jupiter 5, Saturn 6, Mercury 2.
int NakshatraLordByIndex(int i);
// Years of a lord in the 120-year Vimshottari cycle (0 when the point is not a lord).
int VimshottariYears(int lord);
// Transliterated name of nakshatra index 0..26 ("Ashwini" .. "Revati").
QString NakshatraName(int index);

// The mansion rule of the chart's nakshatra ruler: mansion k is the first
// k >= 1 with x <= k × 13°20' (0 is in mansion 1, 360 in mansion 27).
int MansionOfLongitude(double x);
int NakshatraRulerOfLongitude(double x);

struct TNakshatra {
  int nakshatra = 1;  // 1..27
  int quarter = 1;    // 1..4
  QString name;
  int subLord = 31;
  int lord = 31;
};
// Nakshatra, quarter, lord and sub-lord of a (sidereal) longitude; with
// `rounded` the mansion and quarter are read half a degree further on, the
// sub-lord never.
TNakshatra NakshatraOfLongitude(double x, bool rounded);

// One sub-lord division inside a sign: [from, to] degrees of the sign.
struct TSubLordPart {
  double from;
  double to;
  int lord;
};
// The divisions of the signs of an element: 0 fire, 1 earth, 2 air, 3 water
// (22, 19, 21 and 21 parts).
const std::vector<TSubLordPart>& SubLordParts(int element);
int SubLordOf(double x);
