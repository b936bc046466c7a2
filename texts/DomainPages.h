#pragma once
// Two pages that rate domains of life with notes and pictures:
// - the comparison table (information kind 18): the eleven comparison domains of a chart
//   (the sky of the moment against the natal Ashtakavarga for a natal chart, the second
//   chart's own scores otherwise), each with its note picture, and the key of the notes;
// - the life-domains page: the twelve houses rated by the Ashtakavarga points of the sign
//   on their cusps, a level picture per house and, on a click, the house's text and the
//   text of its level; one page for the screen and one for printing.
#include <QString>
#include <array>

class TAstroEvent;
class TConstructInfos;
struct TEphem;

// The note 1..6 of a domain score: 0..8 give 1, 2, 3, 3, 4, 5, 5, 6, 6; no score (a
// negative value) gives 1, and a score above 8 the best note.
int ComparisonNote(int score);
// The comparison table of the builder's chart into its buffer, saved to its file; the
// chart's first record is as it was afterwards.
bool BuildComparisonTablePage(TConstructInfos& infos);
// The eleven domain scores of a couple, each the average (truncated) of the two charts
// scored in both orders.
std::array<int, 11> AveragedComparisonScores(const TEphem& first, const TEphem& second);
// The comparison table of two charts: the averaged domains as note pictures in the
// template "BaseTableauComp.htm", titled `title`, saved as a new temporary page of the
// language folder; its path, empty when the template or the page failed.
QString ComparisonTablePage(const TEphem& first, const TEphem& second, const QString& title);

// The level 0..8 of a sign's summed Ashtakavarga points, by the number of rows summed
// (7, 8 or 9: the seven planets, with the node and the Ascendant by the settings).
int DomainLevel(int score, int rowCount);
// The number of rows the settings sum (UseRahuInAshta, UseAscInAshta).
int DomainRowCount();
// Texts 18000 + level and 18010 + house (1..12).
QString DomainLevelText(int score);
QString HouseDomainText(int house);
// The summed Ashtakavarga points of each sign 1..12 (entry 0 unused) over the rows of
// the settings, from the chart's Ashtakavarga as it stands.
std::array<int, 13> DomainSignScores(TAstroEvent& chart);
// Writes the screen and print pages of the chart's life domains into the language
// folder; `screenWidth` is the width in pixels of the monitor that shows the main
// window (the narrow template below 1200). False when a template or a page file fails.
bool BuildDomainsPage(TAstroEvent& chart, QString& screenPath, QString& printPath, int screenWidth);
