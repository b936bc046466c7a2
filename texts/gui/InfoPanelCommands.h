#pragma once
// The information panel's own commands and pages, as the main window builds them into
// its frame: the current ephemeris, the search of signs, houses and planets, and the
// luminary pages the pages' links ask for (registered by RegisterTextsWindows).
// "Ephémérides actuelles": the current chart's points at this moment, written again,
// shown in the panel (kind 64). Nothing without a chart tab.
void CurrentEphemerisClick();
// "Informations signes, maisons, planètes": the search dialog, then its page (kind 11).
void SearchInfosClick();
// The Moon-sign (0), Sun-sign (1) or Moon-phase (2) page of the current chart in the
// information panel; false when no chart is open or the page was not written.
bool ShowLuminaryPage(int which);
