#include "mainwindow/NavCommands.h"

#include "foundation/HtmlUtils.h"
#include "mainwindow/PageCommandText.h"

namespace {

// Keywords are compared lower-cased; a few are written with capitals as the pages
// have always spelled them.
constexpr std::array<const char*, NavKeywordCount> kNavKeywords = {
    "splitbarpos=", "printto_", "restore_dc_", "scrollaspectarian=", "edit_focus",                       // 0
    "savechart", "killeditfocus", "_show_tab_", "_infos_", "_div_dc_chart",                             // 5
    "_div_dc_", "menu_eph_", "menu_harmo_", "menu_perso_", "menu_event_",                               // 10
    "menu_inde_", "resetdivisioncharts", "menu_rectification_", "_calc_", "show_preference",            // 15
    "show_page_guide", "closewindow_", "openaspectarian:", "openbookephem:", "openaspects:",            // 20
    "unloadsplitter=", "historyback", "historyforward", "hidemenu", "redrawinformations",               // 25
    "growchart", "openfname:", "show_properties", "__radixchart__", "planet right-clic",                // 30
    "panelinfos=", "btndate", "show_list_windows", "multichart", "show_menu_division&x-33&y",           // 35
    "hide_menu_division", "show_menu_function&x-33&y", "show_menu_popupmenuoption&x-", "changecity",    // 40
    "closechart", "history.back", "deposer ", "fixed_star:", "zoomposition",                            // 44
    "findtext", "help_layer_planetaryStrong", "opensignmoon", "opensignsun", "openmoonphase",           // 49
    "callinterp_vaskor=", "OpenDomSign", "calldidact", "opendomhouse", "OpenDomElem",                   // 54
    "OpenDomPlane1", "OpenDomPlane2", "save_to_disk", "tools_interp", "options_text",                   // 59
    "send_interp_to_email", "start_transit", "stop_transit", "options_transit", "show_tools_transits",  // 64
    "btns_charts_aspects", "btn_inc_step", "r90_clic_pred", "r90step", "r90_clic_next",                 // 69
    "btn_dec_step", "juldate}", "change_rs_cities", "btn_prec", "panelrs}",                             // 74
    "lk-", ".dgcall", "btn_closeelementslife", "nothingtodo", "right-clic{",                            // 79
    "degsymb", "steptransits}", "chinareturn", ".china", "btns_chart_zodiac",                           // 84
    "btns_chart_dlginfos", "btns_chart_showinfos", "btns_chart_openinterp", "writteninterpofnatalchart", // 89
    "return_to_chart", "onshowguide", "btns_chart_showguide", "changereglette", "btns_chart_tools",      // 93
    "copy_to_clipboard", "print_interp", "calcps", "calcrs", "calctrans",                               // 98
    "calcthmhoraire", "messagecreateemail", "ephem-actualise", "messagecreatenewchart",                 // 103
    "messagesbirthday", "btns_chart_save", "messageopenchart", "btns_chart_listwin",                    // 107
    "messagelistcharts", "compday", "showmultimediainterp", "showshorttransits", "showcourse",          // 111
    "btns_chart_showhelp", "news_from_version", "howtoreadchart", "onscrollevent", "showsymbols",       // 116
    "decashta", "incashta", "msg ", "msg_", "level4",                                                   // 121
    "send_lev4", "infos_smp", "ctrlmenu", "popupdiv", "rl_juldate",                                     // 126
    "panelpg=", "juldate", "pause_transits", "invert_transits", "closeaspects_",                        // 131
    "main_openchart", "main_newchart", "main_about", "main_help", "main_selector",                      // 136
    "main_horary", "opentrutine:", "openeclipses:", "closeeclipses_", "openphaselunaison:",             // 141
    "closephaselunaison_", "fmgr_zoom", "interpaspect-", "aspects-", "show_help",                       // 146
    "needhelp", "closebookephem_", "menu_Step", "menu_popup_interp", "menu_interp",                     // 151
    "harmo_", "historylast", "menucopyclick", "usesolarhchina", "china_options_",                       // 156
    "save_interp", "calc3months", "showchartsdesigns", "lastversion", "useastronomicalmonths",          // 161
    "vdatabase", "nexttabclicked", "prevtabclicked", "show_panel"};                                     // 166

constexpr std::array<const char*, 8> kWindowPrefixes = {"openfname:",   "openaspectarian:", "openaspects:",
                                                        "openbookephem:", "opentrutine:",   "openeclipses:",
                                                        "openphaselunaison:", "opendocument:"};

}  // namespace

const std::array<const char*, NavKeywordCount>& NavKeywords() { return kNavKeywords; }

int FindNavCommand(const QString& searchText, int* at) {
  for (int i = 0; i < NavKeywordCount; ++i) {
    const int pos = int(searchText.indexOf(QLatin1String(kNavKeywords[size_t(i)]), 0, Qt::CaseInsensitive));
    if (pos < 0) continue;
    if (at) *at = pos;
    return i;
  }
  if (at) *at = -1;
  return -1;
}

TNavTexts NavCommandTexts(const QString& address) {
  TNavTexts t;
  // Only what the page sent counts, never the folders of the address: a keyword in
  // the name of the folder the program is installed in would otherwise be a command.
  QString sent = PageCommandText(address);
  // A script address is no file: all of it is what the page sent, so that it is
  // routed as a script and its text is never read as a keyword.
  if (address.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive)) sent = address;
  if (sent.isEmpty() && !address.contains(u'/') && !address.startsWith(QLatin1String("about:"), Qt::CaseInsensitive))
    sent = address;
  t.command = UrlEncodeLatin1(sent).toLower();
  if (t.command.endsWith(u'/')) t.command.chop(1);
  t.search = UrlDecodeLatin1(t.command).toLower();
  t.fileName = t.search.section(u'/', -1);
  return t;
}

const std::array<const char*, 8>& WindowPrefixes() { return kWindowPrefixes; }

bool IsOwnWindowCommand(const QString& text, int n) {
  for (int i = 0; i < int(kWindowPrefixes.size()); ++i)
    if (i != n && text.contains(QLatin1String(kWindowPrefixes[size_t(i)]), Qt::CaseInsensitive)) return false;
  return true;
}

int StepWheelDivision(int division, int delta) {
  const int next = division + delta;
  if (next > 19) return 0;
  if (next < 0) return 19;
  return next;
}

int StepAshtakavargaIndex(int index, int delta, bool useRahu, bool useAsc) {
  const int last = useAsc ? 8 : useRahu ? 7 : 6;
  int next = index + delta;
  if (next == 7 && !useRahu) next += delta;
  if (next == 8 && !useAsc) next += delta;
  if (next > last) return -1;
  if (next < -1) return last;
  return next;
}

std::optional<int> NavNumberAfter(const QString& text, const QString& key, int maxChars) {
  const int at = int(text.indexOf(key, 0, Qt::CaseInsensitive));
  if (at < 0) return std::nullopt;
  const QString part = text.mid(at + key.size(), maxChars).trimmed();
  int end = 0;
  if (end < part.size() && (part[end] == u'-' || part[end] == u'+')) ++end;
  while (end < part.size() && part[end].isDigit()) ++end;
  bool ok = false;
  const int n = part.left(end).toInt(&ok);
  if (!ok) return std::nullopt;
  return n;
}

std::optional<int> NavCloseNumber(const QString& fromKeyword, int currentIndex) {
  if (fromKeyword.endsWith(u'_')) return currentIndex;
  const int underscore = int(fromKeyword.indexOf(u'_'));
  if (underscore < 0) return std::nullopt;
  return NavNumberAfter(fromKeyword.mid(underscore), QStringLiteral("_"));
}
