#pragma once
// The sky documents of the chart shown, each opened from its menu item in a tab of its
// own (the open window of the same chart comes back instead where it says so).
#include <QString>
#include <memory>

class TAstroEvent;
class TDocumentWindow;

// A sky document just made (nothing when null) registered under `title` in `slot` and
// shown in its tab, with the description and data of `chart`.
bool ShowSkyDocument(std::unique_ptr<TDocumentWindow> doc, const QString& title, int slot, const QString& kind,
                     TAstroEvent& chart);
// "Liste des étoiles fixes" and "Liste de toutes les étoiles fixes" on the current chart.
bool OpenFixedStars(const QString& caption, bool allStars);
// "Levers et couchers des astres" and "Levers et couchers des étoiles" on the current chart.
bool OpenLevers(const QString& caption, bool stars);
// "Éclipses de Soleil et de Lune": the year asked, then its eclipses at the chart's place.
bool OpenEclipses(const QString& caption);
bool OpenEclipsesOfYear(const QString& caption, int year);
// "Cycle de la lunaison": the year asked, then the progressed cycle under way then.
bool OpenLunationCycle(const QString& caption);
bool OpenLunationCycleOfYear(const QString& caption, int year);
// "Trutine d'Hermès" on the current chart.
bool OpenTrutine(const QString& caption);
