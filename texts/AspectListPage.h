#pragma once
// The pieces of the printable aspect list (TConstructInfos::BuildAspectListPage).
#include <QString>
#include <QStringList>
#include <vector>

struct TAsp;

// The head of the three-column table: three groups of the seven cells of an aspect row.
QString AspectListHeadHtml();
// True when the two points of `a` were already listed with an aspect of the same
// family, in either order; otherwise records them in `seen` and gives false.
bool IsAspectPairListed(const TAsp& a, std::vector<int>& seen);
// The table's lines: blocks of at most forty lines holding three rows each, as many
// blocks as the rows need.
QString AspectListBodyHtml(const QStringList& rows);
// The aspect display filter (ShowAsp): 1 leaves out the angles, the Part of Fortune
// and the cusps, 2 keeps only the aspects to the Ascendant, the MC and the cusps.
bool AspectShownByFilter(const TAsp& a, int mode);
