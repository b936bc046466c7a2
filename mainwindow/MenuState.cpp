/*
 * Turns facts about the current window and chart into lists of (item name, on or off) pairs for
 * the menus, without touching a menu itself. FillChartContext copies the chart's share of those
 * facts into a TMenuContext, which SubmenuItemStates and MenuVisibility read while appending
 * pairs. Broad groups tend to come first and narrower rules after them, so the order of the
 * statements is part of the result. A name that gets no pair is left undecided. The
 * information-panel functions stand apart: they are fixed tables linking a panel kind to a menu
 * item.
 */
#include "mainwindow/MenuState.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "chart/ChartStars.h"

#include <QStringList>
#include <initializer_list>

namespace {

bool KindIn(int k, std::initializer_list<int> kinds) {
  for (int x : kinds)
    if (x == k) return true;
  return false;
}

// Appends without looking for an earlier entry of the same name, so one call can override another
// made before it.
void SetAll(TItemStates& out, std::initializer_list<const char*> items, bool on) {
  for (const char* i : items) out.emplace_back(QLatin1String(i), on);
}

// Reads a list still being built by the rule its user applies: the scan goes on to the end, so the
// last entry counts. An item with no entry reads as off.
bool StateOf(const TItemStates& s, const char* item) {
  bool on = false;
  for (const auto& [name, value] : s)
    if (name == QLatin1String(item)) on = value;
  return on;
}

}  // namespace

// Writes only these six fields. The others, dominantesUsed, domainesChecked and divisionShown
// among them, keep what the context held, so a reused context needs them set again.
void FillChartContext(TMenuContext& c, TAstroEvent& chart) {
  c.kind = chart.GetChartKind();
  c.solarReturn = IsSolarReturn(chart);
  c.lunarReturn = IsLunarReturn(chart);
  c.fixedStars = ShowsFixedStars(chart);
  c.basicKind = IsBasicChartKind(chart);
  c.derivedNotHorary = chart.IsDerivedNotHorary();
}

bool IsDocWindowKind(const QString& kindName) {
  static const QStringList kinds = {
      "Aspectarian", "PhaseLunaison", "PlanetaryHours", "Localization", "IndiceGouchon", "Bio",   "Atlas",
      "Datations",   "DatesDir",      "CalendarMonth",  "TransCourtTerme", "EpheGraph",  "Famous", "BookEphem",
      "Course",      "RectifPP",      "Didact",         "AnaSyn",       "TabCompare",    "FAQ",   "QHelp",
      "Horary",      "moonCal",       "TechComp",       "DatesDirections"};
  return kinds.contains(kindName);
}

TItemStates SubmenuItemStates(const QString& submenu, const TMenuContext& c) {
  TItemStates s;
  const int k = c.kind;
  const bool twoCharts = IsInKindSet(k);
  const bool ret = c.solarReturn || c.lunarReturn;
  if (submenu == QLatin1String("Infos1")) {
    if (!c.chartWindow) return s;
    // Off only for a kind in the set that is missing from this list: 68 or 144 gives true whatever
    // IsInKindSet answers.
    const bool enable = !(twoCharts && !KindIn(k, {68, 69, 75, 76, 77, 78, 79, 80, 144}));
    SetAll(s,
           {"Priodesplantaires2", "Comparaison1", "Rvolutiondejuctin1", "Informationscomplmentaires1", "Chemindevie1",
            "Piliers1", "Ephemeridesdescorpsparticuliers1", "Dominantes1", "Dominantes_Volguine2", "DominantesNicolas1",
            "DominantesQVVaskor1", "VKChoudry1", "Analysedelapriode1", "Anlyserdelarvolution1", "Amiesetennemies1",
            "BhimmetSarvAshtakavarga1", "Azimuthethauteur1"},
           enable);
    // When the group above is off, this item gets no entry at all, rather than a false one.
    if (enable) s.emplace_back(QStringLiteral("Aspectsrpts1"), k != 107 && k != 109);
    const bool stepOneChoudhry = enable, stepOneOwn = enable;
    SetAll(s, {"Liste_de_toutes_les_etoiles_fixes1", "Liste_des_etoiles_fixes1"}, c.fixedStars);
    // Replaces the value from the large group above, so `enable` has no say in the final state of
    // this item. The same holds for the entries down to "Comparaison1", which ends up on for kind
    // 107 alone.
    s.emplace_back(QStringLiteral("Ephemeridesdescorpsparticuliers1"), !twoCharts && c.fixedStars);
    SetAll(s, {"Anlyserdelarvolution1", "Analysedelapriode1"}, ret);
    s.emplace_back(QStringLiteral("Rvolutiondejuctin1"), !IsSymbolicKind(k) && !twoCharts);
    SetAll(s, {"Dominanteducomportement1", "Priodesplantaires2"}, !twoCharts);
    s.emplace_back(QStringLiteral("Comparaison1"), k == 107);
    s.emplace_back(QStringLiteral("Infos1"), !c.domainesChecked);
    s.emplace_back(QStringLiteral("Dessinsplantaires1"), c.basicKind);
    // This item and the next exclude each other: a dominantesUsed of 3 can enable only this one,
    // any other value, the default 0 included, only the next. Both stay off when `enable` is
    // false.
    s.emplace_back(QStringLiteral("VKChoudry1"), stepOneChoudhry && c.dominantesUsed == 3);
    s.emplace_back(QStringLiteral("DominantesQVVaskor1"), stepOneOwn && c.dominantesUsed != 3);
  } else if (submenu == QLatin1String("Calculs2")) {
    if (c.chartShown) {
      s.emplace_back(QStringLiteral("Analysedelapriode1"), ret);
      // Must come before the "Thmenatal1" entry below, which reads the state of "TrutinedHerms1"
      // back from the list.
      SetAll(s, {"TrutinedHerms1", "Rectifierparlespriodesplantaires1", "Localisation1"}, k == 107);
      const bool returns = !twoCharts && k != 109;
      SetAll(s,
             {"Rvolutions1", "Lunaisons1", "Thmenatal1", "Ephemerides2", "Progressions1", "Autrescalculs1",
              "Thmenataldpendantdunatal1", "Thmehorairedpendantdomnatale1", "TransitsListedaspects1", "Transits1",
              "Techniquescompares1"},
             returns);
      s.emplace_back(QStringLiteral("Natal2"), c.divisionShown);
      // Overrides the value `returns` gave this item with the opposite of "TrutinedHerms1". For
      // kind 107 that item is on, so this one goes off although the group may have enabled it; for
      // kind 109 `returns` is false, yet this one ends on.
      s.emplace_back(QStringLiteral("Thmenatal1"), !StateOf(s, "TrutinedHerms1"));
      SetAll(s,
             {"Leverset1", "Leveretcoucherdestoiles1", "Liste_de_toutes_les_etoiles_fixes1",
              "Liste_des_etoiles_fixes1"},
             c.fixedStars);
    }
    // Stands outside the test above so that these three are switched off when no chart is shown;
    // the other items of the submenu then get no entry.
    SetAll(s, {"Datesdesdirections1", "Datationdepriode1", "Datesprogresses1"}, c.chartShown);
  } else if (submenu == QLatin1String("Interprter1")) {
    if (!c.chartShown) return s;
    SetAll(s,
           {"Lunaison1", "Thmerotique1", "Interprtationdesdivisions1", "Karma1",
            "Spriodeplantaireactuelleduthmeactif1", "Interprtationtexte1", "Plantesnatalesrtrogrades1"},
           k == 107);
    s.emplace_back(QStringLiteral("Signesmaaisonsetaspects1"), k == 102 || k == 107);
    // Returns and kinds 75 to 80 are left out even when they belong to the two-chart set.
    const bool relational = twoCharts && !ret && !(k >= 75 && k <= 80);
    s.emplace_back(QStringLiteral("Interpttationrelationnelle1"), relational);
    SetAll(s, {"InterpreterRS", "Interprterlarvolution1"}, ret);
    s.emplace_back(QStringLiteral("Interprterlesprogressionssecondaires1"), k == 153 || k == 154);
    const bool transit = KindIn(k, {105, 106, 167, 168, 180});
    s.emplace_back(QStringLiteral("Interprterletransit1"), transit);
    // Narrower than the entry before it: a transit kind that also counts as relational keeps
    // "Interprterletransit1" on but loses this item.
    s.emplace_back(QStringLiteral("Interprterlestransitsimportants1"), transit && !relational);
    s.emplace_back(QStringLiteral("ransitspour3mois1"), k == 107 || c.derivedNotHorary);
  } else if (submenu == QLatin1String("Informationsdiverses1")) {
    if (!c.chartWindow) {
      s.emplace_back(QStringLiteral("Datationdepriode1"), false);
      return s;
    }
    s.emplace_back(QStringLiteral("Datationdepriode1"), k == 107 || c.derivedNotHorary);
    // An exclusion list: a kind not named here, including one added later, gets the item enabled.
    s.emplace_back(QStringLiteral("Gographieastrale1"),
                   !KindIn(k, {102, 122, 131, 135, 136, 137, 138, 139, 140, 141, 142, 145, 151, 152, 161, 163, 169,
                               172, 173, 174, 212, 214}));
  } else if (submenu == QLatin1String("Imprimer1")) {
    // Depends on the window being a chart tab, not on chartShown as in "Calculs2" and
    // "Interprter1".
    SetAll(s,
           {"PrintChart1", "TouslesDc1", "Toutesleshramoniques1", "Listedesaspects1", "Anaylsesdiverses1",
            "Priodesplantaires3", "Analyseduthme1", "Carteduciel2", "Cartesimple1", "CarteduCielPriodes1",
            "Deuxcartes1", "CarteprincipauxDc", "Touteslesprojections1"},
           c.chartWindow);
    // The blank chart form needs no chart.
    s.emplace_back(QStringLiteral("Caete1"), true);
  }
  // A submenu name that matches none of the branches arrives here with an empty list.
  return s;
}

TItemStates MenuVisibility(const TMenuContext& c, bool exportVisible) {
  TItemStates s;
  if (c.chartShown) {
    SetAll(s, {"Thmes1", "OpenWindows1", "MenuHelps", "Interprter1"}, true);
  } else {
    // With a document window in front, "OpenWindows1" stays hidden, since no later list names it;
    // the other three are set again below.
    SetAll(s, {"OpenWindows1", "Calculs2", "Calculs1", "Interprter1"}, false);
    SetAll(s, {"MenuHelps", "Thmes1"}, true);
  }
  s.emplace_back(QStringLiteral("Options1"), true);
  // With no window open, the entries so far are the whole answer, and items such as "Sauver1" get
  // none.
  if (!c.anyWindow) return s;
  const bool v = c.chartShown;
  SetAll(s, {"Thmes1", "MenuHelps", "Ouvrirdanslerpertoirecourant1", "Quitter1", "Options1"}, true);
  // Needs both a shown chart and the caller's consent: exportVisible alone does not bring these
  // items up over a document window.
  SetAll(s, {"Exporter_1", "Crerunbitmapdelacarteduciel1"}, v && exportVisible);
  SetAll(s,
         {"Modifier1", "Carteclassique1", "Fermertouteslescartesevenementielles1", "FermerToutesLesFenetres",
          "Sauver1", "Courriel1", "Propritsduthmeactif1", "Imprimer1", "Saisiedeplusieursthmes1",
          "Ashtakavargadtaill1", "Localisateurdelameilleurervolution1", "Calculs1", "Calculs2", "Infos1",
          "Interprter1"},
         v);
  // Only hides. In the other edition these two items get no entry, so nothing here makes them
  // visible again.
  if (c.english) SetAll(s, {"Crerlalistedesdegrssymboliquesduthme1", "Degrsymboliquetropique1"}, false);
  return s;
}

// Holds every item InfoPanelMenuItem can return, plus "VKChoudry1" and "Analysedelasynastrie1",
// which no kind there maps to. An item added to that table belongs here too, or its mark would not
// be cleared when another panel is chosen. The list is built once, so the reference stays valid
// between calls.
const std::vector<const char*>& InfoPanelMenuItems() {
  static const std::vector<const char*> items = {
      "Aspects1", "Resonnance", "Distances1", "Aspectsdemipoints1", "Ephmrides1", "Ephmridesactuelles1",
      "Priodesplantaires2", "Dominanteducomportement1", "Comparaison1", "Ashtakavarga_gochar", "Chemindevie1",
      "Piliers1", "Informationscomplmentaires1", "Ephemeridesdescorpsparticuliers1", "Valorisations1",
      "Dominantes_Volguine2", "DominantesNicolas1", "DominantesQVVaskor1", "VKChoudry1", "Analysedelapriode1",
      "Dessinsplantaires1", "Analysedelasynastrie1", "Amiesetennemies1", "Demeures1", "BhimmetSarvAshtakavarga1",
      "Azimuthethauteur1", "Maisonsuppachayas1", "Anlyserdelarvolution1", "Rvolutiondejuctin1",
      "Maitresdescuspides1"};
  return items;
}

QString InfoPanelMenuItem(int kind) {
  struct Row {
    int kind;
    const char* item;
  };
  // The kinds have gaps and are matched by value, not by position: 3 gives "Aspects1", while 2 has
  // no row and gives an empty string.
  static constexpr Row rows[] = {
      {0, "Priodesplantaires2"},   {1, "Ephmrides1"},          {3, "Aspects1"},
      {5, "Dominanteducomportement1"}, {16, "Azimuthethauteur1"}, {17, "Anlyserdelarvolution1"},
      {18, "Comparaison1"},        {20, "Analysedelapriode1"}, {28, "DominantesNicolas1"},
      {29, "Dominantes_Volguine2"}, {30, "Dessinsplantaires1"}, {31, "Ephemeridesdescorpsparticuliers1"},
      {32, "Informationscomplmentaires1"}, {33, "Valorisations1"}, {36, "DominantesQVVaskor1"},
      {37, "Aspectsdemipoints1"},  {39, "Ashtakavarga_gochar"}, {42, "Chemindevie1"},
      {43, "Maitresdescuspides1"}, {44, "Piliers1"},           {46, "Amiesetennemies1"},   {47, "Demeures1"},
      {48, "BhimmetSarvAshtakavarga1"}, {54, "Maisonsuppachayas1"}, {60, "Resonnance"},
      {61, "Distances1"},          {62, "Rvolutiondejuctin1"}, {64, "Ephmridesactuelles1"}};
  for (const Row& r : rows)
    if (r.kind == kind) return QLatin1String(r.item);
  return {};
}
