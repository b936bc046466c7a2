#pragma once
// The synastry analysis pages of two charts A and B: the Western page (the Moons, the
// Ascendants, the Suns, the Ascendant rulers in the navamsa and the rulers of the seventh
// house, each with the aspects between the two charts) and the navamsa page (where each
// ruler of the seventh house falls in the other's houses, and the verdict of
// "NotesDc.txt"). Each writes its page into the builder's file.
#include <QString>

class TAstroEvent;
class TConstructInfos;
struct TEphem;

// "of" and the name in the edition's wording ("d'Anne", "de Paul", "of Anne"), with the
// name HTML-escaped; with `leadingBlank` a blank before it, as the position lines want.
QString OfChartName(const QString& name, bool leadingBlank = false);

// The pages; the builder's chart is a chart object of their own while they run, and is
// put back after. False when the page could not be written.
bool BuildSynastryAnalysisPage(TConstructInfos& infos, const TEphem& a, const TEphem& b);
bool BuildD9NotesPage(TConstructInfos& infos, const TEphem& a, const TEphem& b);

// The position lines of a point of chart A (`second` false) or B of `pair`, and the
// aspects between point a of A and point b of B, into the builder.
void AddSynastryPointLines(TConstructInfos& infos, TAstroEvent& pair, int point, bool second);
void AddSynastryAspects(TConstructInfos& infos, TAstroEvent& pair, int a, int b);

// The verdict key of "NotesDc.txt" for the houses 1..12 where each seventh ruler falls.
QString D9VerdictKey(int houseA, int houseB);
