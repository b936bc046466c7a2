#pragma once
// Fixed tables of Indian astrology shared by the chart and the calculators:
// the natural and temporary relations of the planets, the compound relation,
// and the Indian display orders of points.

// Position of a point in the Indian order Sun, Moon, Mars, Mercury, Jupiter,
// Venus, Saturn, Rahu (10), Ketu (11); −1 for any other point.
int IndianOrderOfPoint(int point);
// Natural relation of planet a towards b: 2 friend, 1 neutral, 0 enemy; a
// pair with a point outside the Indian order is neutral.
int IndianNaturalRelation(int a, int b);
// Temporary relation from sign indexes (0..11): 2 when b's sign is the 2nd,
// 3rd, 4th, 10th, 11th or 12th from a's, else 0.
int IndianTemporaryRelation(int signIndexA, int signIndexB);
// Compound relation code from the natural (2/1/0) and temporary (2/0)
// relations: 0 great friend, 1 friend, 2 neutral, 3 enemy, 4 great enemy.
int CompoundRelation(int natural, int temporary);
// Compound relation of planet a towards b (0..6) from their longitudes.
int PlanetPairRelationOf(int a, int b, double longitudeA, double longitudeB);

// Indian display orders; with `orderToHindu` off each returns its argument.
int IndianOrderPoint(int position, bool orderToHindu);
int IndianOrderPointShort(int position, bool orderToHindu);
int IndianOrderPlanet(int position, bool orderToHindu);
// 9-entry Indian tables (seven planets, node, Ascendant): 10 ↔ 7, 16 ↔ 8.
int CompactPointIndex(int point);
int ExpandPointIndex(int index);

// Sign rulers by sign index 0 (Aries) .. 11 (Pisces), traditional.
int SignRulerPoint(int signIndex);
// Moolatrikona ranges (degrees, ends included) of the planets and the nodes.
bool IsInMoolatrikona(int point, double longitude);
