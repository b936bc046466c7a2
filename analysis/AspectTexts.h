#pragma once
// How the interpretations judge an aspect between two chart points, harmonious
// or discordant, and where they find its text: the judgement by the points'
// state scores and harmony weights (or by the aspect type alone), the row of an
// aspect in the source "Aspects", and the record numbers of the point-in-sign and
// point-in-house texts of the sources "signes" and "oldinterp1".

#include <QString>

class TAstroEvent;

bool IsAspectHarmonious(TAstroEvent& chart, int a, int b);
// "+" or "-" for the aspect of type `type` between the two points (a negative
// type: their strongest aspect); always "+" with `forced`.
char AspectPolarity(bool forced, TAstroEvent& chart, int a, int b, int type);
// The counter of the aspect text of the pair in "Aspects" (keys: the points' keys
// and the polarity, `DerivedAspectPrefix` before it for a derived chart); 0 when none.
int FindAspectTextId(bool forced, TAstroEvent& chart, int a, int b, int type);
// What goes before the polarity in the key of a derived chart's aspect texts, whose
// subject is the chart's kind: "Rs" a return ("La révolution relie..."), "Tr" a transit,
// "Pd" any other chart derived from the birth chart (a progression, a direction).
QString DerivedAspectPrefix(const TAstroEvent& chart);
// Record number of the text of a pair of points 0..10 in the old aspect files;
// the Sun-Moon pair by variant (1: 12, 2: 13, else 14); -1 for other pairs.
int AspectTextIndex(int a, int b, int variant);
// Record number of the text of a point in a sign (position 1..12) or a house
// (13..24, 13 being house 1), for the planet type `kind` of the point's state
// (the Sun and the Moon in houses have three texts by that type); -1 when none.
// The three Black Moons read the mean Black Moon's texts. A negative position
// is returned as it is.
int SignHouseTextIndex(int point, int position, int kind);
