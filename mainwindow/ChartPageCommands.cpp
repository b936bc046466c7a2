/*
 * Turns the text of a chart page command into what it asks for, by looking for known keywords
 * inside it. Constant tables pair each keyword with a menu item, a panel kind, a message or a
 * special action, and one routine searches whichever table it is handed, while divisions,
 * harmonics and panel options have searches of their own. In all of them the first hit wins, so
 * the order of the rows is part of the logic. Nothing here keeps state or acts on a window: the
 * caller gets a row, a code or a null result and carries it out.
 */
#include "mainwindow/ChartPageCommands.h"

#include "platform/WindowMessages.h"

#include <array>

namespace {

using A = TPageAction;

// No keyword here contains another, so these rows could stand in any order; a new one that begins
// with an existing keyword must go above it. Value is 0 because a MenuItem row is identified by
// its Name.
constexpr TPageKeywordRow kPrintRows[] = {
    {"printto_depouillee", A::MenuItem, "Carteduciel2", 0},
    {"printto_classic", A::MenuItem, "PrintChart1", 0},
    {"printto_indianchart", A::MenuItem, "CarteduCielPriodes1", 0},
    {"printto_divisions", A::MenuItem, "TouslesDc1", 0},
    {"printto_twocharts", A::MenuItem, "Deuxcartes1", 0},
    {"printto_harmoniques", A::MenuItem, "Toutesleshramoniques1", 0},
    {"printto_wininfos", A::MenuItem, "Anaylsesdiverses1", 0},
    {"printto_periodes", A::MenuItem, "Priodesplantaires3", 0},
    {"printto_list_aspects", A::MenuItem, "Listedesaspects1", 0},
    {"printto_ashtaka", A::MenuItem, "Ashtakavargadtaill1", 0},
    {"printto_cartevierge", A::MenuItem, "Caete1", 0},
    {"printto_cartesimple", A::MenuItem, "Cartesimple1", 0},
};

// The names are object names of menu items and must keep their exact spelling, odd as it looks: a
// corrected letter would no longer name the item.
constexpr TPageKeywordRow kShowTableRows[] = {
    {"_show_tab_aspects", A::MenuItem, "Tableaudesaspects1", 0},
    {"_show_tab_interasp", A::MenuItem, "Interaspectscomplets1", 0},
    {"_show_tab_mipoints", A::MenuItem, "Tableaudemipoints1", 0},
    {"_show_tab_distances", A::MenuItem, "Tableaudesdistances1", 0},
};

// Two kinds of row are mixed here. InfoPanel rows carry a panel kind in Value and a null Name, so
// a caller must look at Action before using Name: "_infos_mipoints" asks for panel 37, whereas
// "_infos_distances" runs a menu item.
constexpr TPageKeywordRow kInfoListRows[] = {
    {"_infos_listasp", A::InfoPanel, nullptr, 3},      {"_infos_resonnances", A::InfoPanel, nullptr, 60},
    {"_infos_distances", A::MenuItem, "Distances1", 0}, {"_infos_mipoints", A::InfoPanel, nullptr, 37},
    {"_infos_asp_repeat", A::InfoPanel, nullptr, 34},  {"_infos_asp_day", A::InfoPanel, nullptr, 69},
    {"_infos_asp_config", A::InfoPanel, nullptr, 30},
};

// Mixed in the same way: "menu_eph_trcomp" gives panel 18, while "menu_eph_actual" has no panel
// kind and goes through its menu item.
constexpr TPageKeywordRow kEphemeridesRows[] = {
    {"menu_eph_simples", A::InfoPanel, nullptr, 1},
    {"menu_eph_actual", A::MenuItem, "Ephmridesactuelles1", 0},
    {"menu_eph_trcomp", A::InfoPanel, nullptr, 18},
    {"menu_eph_azi", A::InfoPanel, nullptr, 16},
    {"menu_eph_rares", A::InfoPanel, nullptr, 31},
};

// Three keyword families share this table, so one search covers them all. Near neighbours such as
// "menu_event_anars" and "menu_event_ant" do not contain each other, which leaves their order
// free.
constexpr TPageKeywordRow kTechniquesRows[] = {
    {"menu_inde_periodes", A::MenuItem, "Priodesplantaires2", 0},
    {"menu_inde_ashta", A::MenuItem, "Ashtakavarga_gochar", 0},
    {"menu_inde_bhimm", A::MenuItem, "BhimmetSarvAshtakavarga1", 0},
    {"menu_inde_smp", A::MenuItem, "Informationssignesmaisonsplantes1", 0},
    {"menu_inde_amies", A::MenuItem, "Amiesetennemies1", 0},
    {"menu_inde_uppa", A::MenuItem, "Maisonsuppachayas1", 0},
    {"menu_inde_cuspides", A::MenuItem, "Maitresdescuspides1", 0},
    {"menu_inde_demeures", A::MenuItem, "Demeures1", 0},
    {"menu_inde_shad", A::MenuItem, "ShadBalasForcesplantaires1", 0},
    {"menu_event_anars", A::MenuItem, "Anlyserdelarvolution1", 0},
    {"menu_event_juctin", A::MenuItem, "Rvolutiondejuctin1", 0},
    {"menu_event_horaire", A::MenuItem, "Informationscomplmentaires1", 0},
    {"menu_perso_comportement", A::MenuItem, "Dominanteducomportement1", 0},
    {"menu_perso_valor", A::MenuItem, "Valorisations1", 0},
    {"menu_perso_geo", A::MenuItem, "Gographieastrale1", 0},
    {"menu_perso_vaskor", A::MenuItem, "DominantesQVVaskor1", 0},
    {"menu_perso_volgine", A::MenuItem, "Dominantes_Volguine2", 0},
    {"menu_perso_choudhry", A::MenuItem, "VKChoudry1", 0},
    {"menu_perso_nicolas", A::MenuItem, "DominantesNicolas1", 0},
    {"menu_event_frid", A::MenuItem, "Diviseurs1", 0},
    {"menu_event_ant", A::MenuItem, "Anstices1", 0},
};

// The order matters: "_calc_rs_dq" before the year form "_calc_rs_", that one before
// the solar return "_calc_rs"; "_calc_rl_pq" before the lunar return "_calc_rl".
constexpr TPageKeywordRow kCalcRows[] = {
    {"menu_rectification_pp", A::MenuItem, "Rectifierparlespriodesplantaires1", 0},
    {"menu_rectification_trutine", A::MenuItem, "TrutinedHerms1", 0},
    {"_calc_list_all_stars", A::MenuItem, "Liste_de_toutes_les_etoiles_fixes1", 0},
    {"_calc_list_stars", A::MenuItem, "Liste_des_etoiles_fixes1", 0},
    {"_calc_levers_couchers_stars", A::MenuItem, "Leveretcoucherdestoiles1", 0},
    {"_calc_levers_couchers_planetes", A::MenuItem, "Leverset1", 0},
    {"_calc_eclipses", A::MenuItem, "EclipsesdeSoleiletdeLune1", 0},
    {"_calc_newmoon", A::MenuItem, "NouvelleLune1", 0},
    {"_calc_moon_phases", A::MenuItem, "PhasesdelaLune1", 0},
    {"_calc_ingres_solaires", A::MenuItem, "Ingrssolaires1", 0},
    {"_calc_ingres_lunaires", A::MenuItem, "Ingrslunaires1", 0},
    {"_calc_speculum", A::MenuItem, "Speculum2", 0},
    {"_calc_statistiques", A::MenuItem, "Statistiques1", 0},
    {"_calc_tabdecl", A::MenuItem, "Declinaisonsdiverses1", 0},
    {"_calc_interCalculs", A::MenuItem, "Techniquescompares1", 0},
    {"_calc_prog_secondaires", A::MenuItem, "Progressionssecondaires1", 0},
    {"_calc_prog_converses", A::MenuItem, "Progressionsconverses1", 0},
    {"_calc_cycle_lunaison", A::MenuItem, "Cycledelalunaison1", 0},
    {"_calc_prog_tertiaires", A::MenuItem, "Progressionstertaires1", 0},
    {"_calc_demi_prog_tertiaires", A::MenuItem, "Demiprogressionstertiaires1", 0},
    {"_calc_prog_prenatales", A::MenuItem, "Progressionsprnatales1", 0},
    {"_calc_prog_naibod", A::MenuItem, "ProgressionsNaibod1", 0},
    {"_calc_prog_pas_choisi", A::MenuItem, "Progressionsavecunpaschoisi1", 0},
    {"_calc_prog_hambourg", A::MenuItem, "Progressionssymboliquesprimaires1", 0},
    {"_calc_prog_conv_hambourg", A::MenuItem, "Progressionssymboliquesconverses1", 0},
    {"_calc_profections", A::MenuItem, "Profections1", 0},
    {"_calc_dir_primaires", A::MenuItem, "Directionsprimaires1", 0},
    {"_calc_DatesDirPrim", A::MenuItem, "Datesdesdirections1", 0},
    {"_calc_rs_options", A::PostMessage, nullptr, int(WM_RETURNOPTIONS)},
    {"_calc_rs_dq", A::MenuItem, "DernierQuartierdeRevSol", 0},
    {"_calc_rs_pq", A::MenuItem, "QuartRevSol2", 0},
    {"_calc_rs_as_natal", A::MenuItem, "SoleilsurAsc1", 0},
    {"_calc_rs_lune_natal", A::MenuItem, "SoleilsurlaLunenatale1", 0},
    {"_calc_rs_oppolune_natal", A::MenuItem, "SoleilopposlaLunenatale1", 0},
    {"_calc_rs_", A::ReturnYear, nullptr, 0},
    {"_calc_dec_year", A::RecomputeYear, nullptr, 0},
    {"_calc_inc_year", A::RecomputeYear, nullptr, 0},
    {"_calc_changecityrs", A::ChangeCityRs, nullptr, 0},
    {"_calc_rs", A::MenuItem, "Rvolutionsolaire3", 0},
    {"_calc_drs", A::MenuItem, "Demirvolutionsolaire1", 0},
    {"_calc_localize_rs", A::MenuItem, "Localisateurdelameilleurervolution1", 0},
    {"_calc_mansales", A::MenuItem, "Rvolutionsolaireprogresse1", 0},
    {"_calc_rev_fagen", A::MenuItem, "RvolutiondeFagen1", 0},
    {"_calc_prog_sol", A::MenuItem, "Progressionssolaires1", 0},
    {"_calc_prog_rs_24", A::MenuItem, "Progressionsen24heures1", 0},
    {"_calc_dates_prog_rs", A::MenuItem, "Datesprogresses1", 0},
    {"_calc_datations_rs", A::MenuItem, "Datationdepriode1", 0},
    {"_calc_quotidien_solaire", A::MenuItem, "Thmequotidien1", 0},
    {"_calc_quotidien_lunaire", A::MenuItem, "Thmequotidienlunaire1", 0},
    {"_calc_calendrier_mensuel", A::MenuItem, "Calcendrier1", 0},
    {"_calc_transits_court_terme", A::MenuItem, "Transitsanims1", 0},
    {"_calc_ephem_graphiques", A::MenuItem, "Ephemridesgraphiques1", 0},
    {"_calc_aspectarian", A::MenuItem, "TransitsListedaspects1", 0},
    {"_calc_transits_normal", A::MenuItem, "Thmehorairedpendantdomnatale1", 0},
    {"_calc_transits_domification", A::MenuItem, "Thmenataldpendantdunatal1", 0},
    {"_calc_revol_planetaires", A::MenuItem, "Rvolutionsplantaires1", 0},
    {"_calc_search_position", A::MenuItem, "Recherche1", 0},
    {"_calc_rl_pq", A::MenuItem, "DernierQuartierdeRevLune", 0},
    {"_calc_rl_dq", A::MenuItem, "QuartdcroissantdeRevLune", 0},
    {"_calc_rl", A::MenuItem, "Rvolutionlunaire1", 0},
    {"_calc_anlunar", A::MenuItem, "Anlunar1", 0},
    {"_calc_solilune", A::MenuItem, "Rvolutionsolilunaire1", 0},
    {"_calc_moononasc", A::MenuItem, "LunesurAsc1", 0},
};

// One name looked for in a command and the code it yields. Codes follow the size of the division,
// from 1 for "d2" to 19 for "d60", although the table is sorted for searching. Code 0 is not used
// by a row, which lets DivisionCodeOf return it for no match.
struct TDivisionName {
  const char* Name;
  int Code;
};
// Two-digit names first: "d24" must not be read as "d2".
constexpr TDivisionName kDivisionSearch[] = {
    {"d20", 13}, {"d24", 14}, {"d27", 15}, {"d30", 16}, {"d40", 17}, {"d45", 18}, {"d60", 19},
    {"d2", 1},   {"d3", 2},   {"d4", 3},   {"d5", 4},   {"d6", 5},   {"d7", 6},   {"d8", 7},
    {"d9", 8},   {"d10", 9},  {"d11", 10}, {"d12", 11}, {"d16", 12},
};

// The first three numbers of a row are a button's aspect choice, its period level and whether it
// toggles the date setting; the last is the panel. "BTNPCENT" thus sets aspects to 3 and the panel
// to 3 and leaves the period level alone, while "BTNSOUSPERIODE" sets level 1 and panel 0. The
// order of the last two rows is free: "BTNINTERINTERPERIODE" does not contain "BTNINTERPERIODE",
// since another "INTER" follows its "BTN".
constexpr TInfoPanelOption kInfoPanelOptions[] = {
    {"BTNONLYPLANES", 1, -1, false, -1},
    {"BTNCUSPPLA", 0, -1, false, 3},
    {"BTNONLYCUSPS", 2, -1, false, 3},
    {"BTNPCENT", 3, -1, false, 3},
    {"BTNPERIODEPRINCIPALE", -1, 0, false, 0},
    {"BTNSOUSPERIODE", -1, 1, false, 0},
    {"USEPERIODESONDATE", -1, -1, true, 0},
    {"BTNINTERPERIODE", -1, 2, false, 0},
    {"BTNINTERINTERPERIODE", -1, 3, false, 0},
};

}  // namespace

// The spans are views of constant tables that last as long as the program, so a caller may keep a
// span, or a pointer to one of its rows, without copying it.
std::span<const TPageKeywordRow> PrintCommandRows() { return kPrintRows; }
std::span<const TPageKeywordRow> ShowTableRows() { return kShowTableRows; }
std::span<const TPageKeywordRow> InfoListRows() { return kInfoListRows; }
std::span<const TPageKeywordRow> EphemeridesMenuRows() { return kEphemeridesRows; }
std::span<const TPageKeywordRow> TechniquesMenuRows() { return kTechniquesRows; }
// The one table that uses actions beyond menu items and panels. "_calc_rs_1990" passes the more
// specific rows, stops at "_calc_rs_" and gives ReturnYear; plain "_calc_rs" lacks the last
// underscore and goes on to the solar return's menu item. The year itself is not extracted here.
std::span<const TPageKeywordRow> CalcCommandRows() { return kCalcRows; }

// Tries the rows from top to bottom and accepts a keyword anywhere in the text, not just at its
// start. The comparison is case-sensitive. Keywords such as "_calc_DatesDirPrim" hold capitals, so
// they are found in a lower-cased text only with lowered set, and in a text of mixed case only
// without it. The returned pointer leads into the table itself and must not be freed.
const TPageKeywordRow* FindPageKeyword(std::span<const TPageKeywordRow> rows, const QString& text, bool lowered) {
  for (const TPageKeywordRow& row : rows) {
    const QString keyword = QLatin1String(row.Keyword);
    if (text.contains(lowered ? keyword.toLower() : keyword)) return &row;
  }
  return nullptr;
}

// The name may stand anywhere in the text and must be in lower case: "D24" yields 0. The names
// "d10" to "d12" and "d16" can come late in the table because it has no "d1" that would catch them
// first.
int DivisionCodeOf(const QString& text) {
  for (const TDivisionName& d : kDivisionSearch)
    if (text.contains(QLatin1String(d.Name))) return d.Code;
  return 0;
}

// Results run from 100 to 111, clear of the division codes 1 to 19, so both can share one
// variable. For "menu_harmo_12" the turn with n = 2 looks for "menu_harmo_2" and misses; n = 12
// matches and returns 111.
int HarmonicCodeOf(const QString& text) {
  // "menu_harmo_1" is a prefix of 10 to 12: the larger numbers are looked for first.
  for (int n = 2; n <= 12; ++n)
    if (text.contains(QStringLiteral("menu_harmo_%1").arg(n))) return 99 + n;
  // Reached only when 2 to 12 were not found, so a match here no longer means 10, 11 or 12.
  return text.contains(QLatin1String("menu_harmo_1")) ? 100 : 0;
}

std::span<const TInfoPanelOption> InfoPanelOptions() { return kInfoPanelOptions; }

// The caller must upper-case the command beforehand, since the comparison is case-sensitive:
// "btnpcent" would return nullptr. As in the other searches the button's name may stand anywhere
// in the text, and the result points into the constant table.
const TInfoPanelOption* FindInfoPanelOption(const QString& upperCommand) {
  for (const TInfoPanelOption& o : kInfoPanelOptions)
    if (upperCommand.contains(QLatin1String(o.Button))) return &o;
  return nullptr;
}
