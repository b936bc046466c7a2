// The chart page of a chart tab: built from its template with every panel's
// images and hot-spot maps, and updated in place by the page's own scripts.
#include "mainwindow/ChartWin.h"

#include "chart/AstroEvent.h"
#include "foundation/DataModule.h"
#include "foundation/Names.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "foundation/StringsBuilder.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartDateStepping.h"
#include "mainwindow/PageTexts.h"
#include "mainwindow/TabBar.h"
#include "mainwindow/ThemesList.h"
#include "platform/SqlDatabase.h"
#include "platform/WindowMessages.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// Charts_kind for the length of a build: a chart of kind 122 shown side by side or
// in separate panels is laid out on three rings.
class TLayoutForBuild {
public:
  // The current layout is saved before it is changed, so the destructor restores the user's own
  // value even when nothing was switched. For a chart of kind 122, layouts 0, 5 and 6 become 3;
  // layout 2 stays 2, and a chart of another kind keeps whatever is set. Vars.Charts_kind is
  // global, so code that depends on the build layout must run while this object is alive.
  explicit TLayoutForBuild(const TAstroEvent& event) : saved_(Vars.Charts_kind) {
    if (event.Chart.Kind == 122 && (saved_ == 0 || saved_ == 5 || saved_ == 6)) Vars.Charts_kind = 3;
  }
  ~TLayoutForBuild() { Vars.Charts_kind = saved_; }
  // A copy would write the saved layout back a second time, possibly after someone else had
  // changed it.
  TLayoutForBuild(const TLayoutForBuild&) = delete;
  TLayoutForBuild& operator=(const TLayoutForBuild&) = delete;

private:
  int saved_;
};

// The five chart records of a chart, copied out and put back whatever happens.
class TKeepEphems {
public:
  // Holds a reference to the event, which must outlive this object. The five copies belong to this
  // object from here on.
  explicit TKeepEphems(TAstroEvent& event) : event_(event) { event.SaveEphemsTo(saved_); }
  // Restores first and disposes second: the copies are the source of the restore, so freeing them
  // earlier would leave nothing to put back. It runs on every way out of the scope, an exception
  // caught further up included.
  ~TKeepEphems() {
    event_.RestoreEphemsExcept(saved_, -1);
    for (PEphem& p : saved_) DisposeEphem(p);
  }
  TKeepEphems(const TKeepEphems&) = delete;
  TKeepEphems& operator=(const TKeepEphems&) = delete;

private:
  TAstroEvent& event_;
  PEphem saved_[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
};

// Adds 15 to the image height sent to the page when ChartType is 7 and the layout is not 0, 5 or
// 6. The answer depends on the layout at the moment of the call: a kind 122 chart under layout 0
// gets 0 outside TLayoutForBuild but 15 inside it, where the layout reads 3. An image of height
// 600 is then announced as 615.
int ExtraImageHeight() {
  const int k = Vars.Charts_kind;
  return Vars.ChartType == 7 && k != 0 && k != 5 && k != 6 ? 15 : 0;
}

// Puts the page first and changes it in place; ReplaceAllIn takes the same three in another order.
void ReplaceEverywhere(QString& page, const QString& placeholder, const QString& value) {
  ReplaceAllIn(placeholder, value, page);
}

}  // namespace

// Fills the calculation buttons into a page in three places: the image tags, the title assignments
// and the script calls that attach each button's pictures and menu. A button appears only if the
// table RscString has a title row for it, so without the database or the table the page gets no
// buttons. Their order on the page is that of the array below.
void BuildCalcPopupMenu(QString& page) {
  struct Button {
    int number;
    const char* prefix;
    const char* menuPage;
  };
  // An empty menu page is passed on to modifyButton_menu as an empty string; here only button 103
  // names one.
  static const Button buttons[] = {{103, "btn_menu_somme_", "popupmenuCALC.htm"},
                                   {111, "btn_menu_s_", ""},
                                   {112, "btn_menu_div_", ""},
                                   {115, "btn_menu_int_", ""},
                                   {116, "btn_menu_i_", ""}};
  // The buttons' titles, by "btn" + number, in the edition's language.
  QHash<QString, QString> titles;
  SqlDatabase& db = DataModule().Connection();
  // A closed database, an absent table or a failed query leaves the titles empty without raising
  // an error. Keys are trimmed and lower-cased to match the lower-case "btn" names looked for
  // below, and a repeated identifier keeps the last row read.
  if (db.IsOpen() && db.HasTable(QStringLiteral("RscString"))) {
    SqlQuery q(db);
    if (q.Prepare(QStringLiteral("SELECT Ident, Str, StrE FROM RscString")) && q.Open())
      for (; !q.Eof(); q.Next())
        titles.insert(q.FieldText(0).trimmed().toLower(), Language() == LangEnglish ? q.FieldText(2) : q.FieldText(1));
  }
  QString images, titleLines, functions;
  for (const Button& b : buttons) {
    const QString ident = QStringLiteral("btn%1").arg(b.number);
    // A row whose identifier begins with the button's name counts (the rows may carry a suffix).
    QString title;
    // Kept apart from the title because a row may exist with an empty text: such a button is still
    // shown, while one without a row is skipped.
    bool found = false;
    for (auto it = titles.cbegin(); it != titles.cend(); ++it)
      if (it.key().startsWith(ident)) {
        title = it.value();
        found = true;
        break;
      }
    if (!found) continue;
    const QString prefix = QLatin1String(b.prefix);
    // Built by concatenation: a picture name ends in a digit that QString::arg would
    // read as part of its placeholder ("%21").
    const QString number = QString::number(b.number);
    images += QStringLiteral("\t\t<img class=\"bbtn\" id=\"btn") + number + QStringLiteral("\" src=\"img/") + prefix +
              QStringLiteral("0.png\" alt=\"button\" /><br/>");
    titleLines += QStringLiteral("\t__titles__[\"btn") + number + QStringLiteral("\"]=") + JsStringLiteral(title) + u';';
    functions += QStringLiteral("\tmodifyButton_menu(\"btn") + number + QStringLiteral("\", \"img/") + prefix +
                 QStringLiteral("1.png\", \"img/") + prefix + QStringLiteral("0.png\", ") +
                 JsStringLiteral(QLatin1String(b.menuPage)) + QStringLiteral(");");
  }
  // The script flag is set only when at least two chart windows are open, since a comparison needs
  // a second chart.
  if (TThemesList* list = ThemesList(); list && list->CountChartWindows() > 1)
    titleLines += QStringLiteral("       synCanCompare=true;\r\n");
  // These three replacements run even when nothing was gathered, so the placeholders disappear
  // from the page in any case.
  ReplaceEverywhere(page, QStringLiteral("/*titles_btns_1*/"), titleLines);
  ReplaceEverywhere(page, QStringLiteral("<imagesbuttons>"), images);
  ReplaceEverywhere(page, QStringLiteral("/*btns_func_1*/"), functions);
  // Only the order in which the options are listed changes: Month keeps the value 1 and Day the
  // value 0, so the page's script reads the choice as before. Both searched texts must match the
  // page letter for letter.
  if (Vars.FormatCalendar == 1) {
    ReplaceEverywhere(page, QStringLiteral("<option value=\"0\">Day</option><option value=\"1\">Month</option>"),
                      QStringLiteral("<option value=\"1\">Month</option><option value=\"0\">Day</option>"));
    ReplaceEverywhere(page, QStringLiteral("Step calculation in day/month/year"),
                      QStringLiteral("Step calculation in month/day/year"));
  }
}

// Builds the whole page in PageText: the template is loaded, the panel writers add their images
// and script text, the remaining placeholders are replaced by the window's state, and the result
// is saved to PageFile. A missing template or a failed save throws std::runtime_error, and putBack
// restores the layout on those ways out too. Both parameters are ignored.
void T_chartWin_::BuildChartPage(int, int) {
  // Read before the layout is switched further down. TLayoutForBuild is not used here because the
  // switch must come later than the start of the function.
  const int savedLayout = Vars.Charts_kind;
  struct TPutLayoutBack {
    int layout;
    ~TPutLayoutBack() { Vars.Charts_kind = layout; }
  } putBack{savedLayout};
  TStringsBuilder builder(320000);
  PumpOneMessage();
  // The page runs only its own scripts: the information panel's texts run nothing.
  PageText = ReadPageTemplate(LangResPath(QStringLiteral("BaseChartHTML5.html")));
  // An empty text counts as a missing template. Throwing here, before the save, leaves an earlier
  // page file as it was.
  if (PageText.isEmpty()) throw std::runtime_error("chart page template missing");
  // The side of the information panel is the page's class: its style sheet places the wheel.
  ReplaceEverywhere(PageText, QStringLiteral("%infosside%"),
                    Vars.AlignInfosRight ? QStringLiteral("infos-right") : QStringLiteral("infos-left"));
  // The start page's commands (new chart, open, the moment) stay at hand on every chart page.
  ReplaceEverywhere(PageText, QStringLiteral("<!--barreButtons-->"),
                    LoadFileToStr(LangResPath(QStringLiteral("barreButtons.htm"))));
  // Runs after the button bar has been inserted, so the bar's texts are treated together with the
  // template's.
  FillTextKeys(PageText);
  // The animation's buttons only where it moves the chart.
  if (!IsAnimatedChartKind(Event->Chart.Kind))
    ReplaceEverywhere(PageText, QStringLiteral("<div id=\"transittools\">"),
                      QStringLiteral("<div id=\"transittools\" style=\"display: none\">"));
  // Called before the layout switch below, so the tab bar is built under the user's own layout and
  // the panels under the build layout.
  BuildTabBarPage();
  if (Event->Chart.Kind == 122 && (Vars.Charts_kind == 0 || Vars.Charts_kind == 5 || Vars.Charts_kind == 6))
    Vars.Charts_kind = 3;
  // These three are emptied before the panel loop and inserted into the page after it, so a second
  // build does not carry over the script text of the first.
  Calculs.clear();
  DateEvents.clear();
  Reglettes.clear();
  // Asked only once the layout is final. With a last index of 1, panels 0 and 1 are written, and
  // the placeholders of panels 2 and 3 are removed by the loop that follows.
  const int last = LastPanelIndex();
  for (int n = 0; n <= last; ++n) WriteChartImages(n);
  // The panels the layout does not show leave nothing of their placeholders.
  for (int n = last + 1; n <= 3; ++n)
    for (const QString& rest : {QStringLiteral("<!--map%1-->"), QStringLiteral("<!--cddDivs%1-->"),
                                QStringLiteral("/*heightImageChart%1*/"), QStringLiteral("/*baseName%1*/")})
      ReplaceEverywhere(PageText, rest.arg(n), QString());

  // With the information panel shown, the bar's real position is used. Hidden, the bar is parked
  // 112 from the panel's side: at 112 on the left, or at 1288 on the right of a client area 1400
  // wide.
  int splitter;
  if (Vars.ShowPanelInfos)
    splitter = GetChartSplitterPos();
  else if (Vars.AlignInfosRight)
    splitter = MainFormClientWidth() - 112;
  else
    splitter = 112;
  // The searched text is the template's own assignment with its default value, not a comment mark,
  // so changing that default in the template means changing it here.
  ReplaceEverywhere(PageText, QStringLiteral("oldSplitBarPos = 612"),
                    QStringLiteral("oldSplitBarPos = ") + QString::number(splitter));
  // One value serves two places: the declaration that follows the ruler images and the separate
  // actualReglette mark. Computing it once keeps them equal.
  const int ruler = RegletteModeOfChart(Event->Chart);
  ReplaceEverywhere(PageText, QStringLiteral("/*dateEvents*/"), DateEvents);
  ReplaceEverywhere(PageText, QStringLiteral("/*reglettesImages*/"),
                    QStringLiteral("var reglettesImages = new Array();\r\n") + Reglettes +
                        QStringLiteral("\r\nvar actualReglette = ") + QString::number(ruler) + QStringLiteral(";  \r\n"));
  ReplaceEverywhere(PageText, QStringLiteral("/*modelChart*/"),
                    QStringLiteral("modelChart=") + QChar::fromLatin1(ModelChartCode()) + u';');
  ReplaceEverywhere(PageText, QStringLiteral("/*calculs*/"), Calculs);
  ReplaceEverywhere(PageText, QStringLiteral("<!--remplacetabs-->"), QString());
  ReplaceEverywhere(PageText, QStringLiteral("/*infosVisibles*/"),
                    QStringLiteral("infosVisibles=%1;").arg(Vars.ShowPanelInfos ? "true" : "false"));
  ReplaceEverywhere(PageText, QStringLiteral("/*actualReglette*/"),
                    QStringLiteral("actualReglette = ") + QString::number(ruler));
  // Comes after the panels and most script parts are in, so marks brought in by that text are
  // removed as well.
  ReplaceEverywhere(PageText, QStringLiteral("§§§"), QString());
  ReplaceEverywhere(PageText, QStringLiteral("/*menustep*/"),
                    QStringLiteral("menuStep = ") + QString::number(Vars.PasTransits) + u';');
  // One assignment per shown panel, for example "panelControl[0] = 6;" when PanelControl(0) gives
  // 6. Without a themes list a panel is declared astronomical.
  QString panelCodes, astronomical;
  TThemesList* list = ThemesList();
  for (int n = 0; n <= last; ++n) {
    panelCodes += QStringLiteral("panelControl[%1] = %2; ").arg(n).arg(PanelControl(n)) + QStringLiteral("\r\n\t");
    astronomical += QStringLiteral("isAstronomical[%1] = %2; \r\n").arg(n).arg(list ? list->IsActiveWheelNotSymbolic(n)
                                                                                       : QStringLiteral("true")) +
                    QStringLiteral("\r\n\t");
  }
  ReplaceEverywhere(PageText, QStringLiteral("/*panelinfo*/"), panelCodes);
  ReplaceEverywhere(PageText, QStringLiteral("/*isastronomical*/"), astronomical);
  // All four labels are sent, whatever the number of panels shown, so the script's array has a
  // fixed length.
  ReplaceEverywhere(PageText, QStringLiteral("/*namefunctions*/"),
                    QStringLiteral("nameFunctions = [%1, %2, %3, %4];")
                        .arg(JsStringLiteral(PanelLabels[0]), JsStringLiteral(PanelLabels[1]),
                             JsStringLiteral(PanelLabels[2]), JsStringLiteral(PanelLabels[3])));
  // What a panel writer leaves when its protected block stopped early.
  for (const char* rest : {"/*dualmonitor*/", "/*map_titles*/", "/*strPauseT*/", "/*americanDate*/", "/*ampm*/", "//rv//"})
    if (PageText.contains(QLatin1String(rest))) FillPageSettings(PageText);
  // The builder takes the text only now, since later changes to PageText would not reach the saved
  // file.
  builder.ResetText(PageText);
  if (!builder.SaveToFile(PageFile)) throw std::runtime_error("chart page not written");
  // The page is one of the window's own files, deleted when it closes.
  if (list && list->IsValidIndex(list->GetCurrentIndex())) {
    // The page is recorded under wheel 0 whichever wheel is active. The first entry of Files is
    // left out of the check because UpdateChartPageScript reads that slot as the wheel's current
    // image. Building again finds the path already listed and does not add it twice.
    QStringList& files = list->Record(list->GetCurrentIndex()).Wheels[0].Files;
    if (!files.mid(1).contains(PageFile)) files.append(PageFile);
  }
  // Taken while the build layout still holds. ActualizeJsChart later sends this stored character,
  // so it agrees with the modelChart value written into the page.
  WheelSetChar = ModelChartCode();
}

// A negative panel writes every shown panel and any other number just that one. A number above the
// last index writes nothing: with two panels shown, 3 matches no turn of the loop.
void T_chartWin_::BuildTransitPanels(int pageArg, int panel) {
  TLayoutForBuild layout(*Event);
  const int last = LastPanelIndex();
  for (int i = 0; i <= last; ++i)
    if (panel < 0 || panel == i) WriteTransitPanel(i, pageArg);
}

// Redraws one panel's image under the build layout. LastPanelIndex is called for itself here, its
// result being dropped, and comes before the redraw as in BuildTransitPanels.
void T_chartWin_::RedrawActivePanel(int panel) {
  TLayoutForBuild layout(*Event);
  LastPanelIndex();
  RedrawPanelImage(panel);
}

// Rewrites the panels and then the wheel's header files without running any page script. A
// negative panel rewrites them all, but the header files only of the active wheel. Errors are
// swallowed, so the caller is not told of a failure.
void RefreshChartPanels(int windowIndex, int pageArg, uint8_t, int panel) {
  try {
    TThemesList* list = ThemesList();
    if (!list) return;
    T_chartWin_* w = list->ChartWinAt(windowIndex);
    if (!w) return;
    w->BuildTransitPanels(pageArg, panel);
    list->WriteWheelHeaderFiles(windowIndex, panel < 0 ? list->GetActiveWheel(windowIndex) : panel);
  } catch (...) {
  }
}

// Rebuilds the panels, then composes the argument list of one script call as text: strip images,
// chart type, transit state, image entries, wheel, labels and flags, in the order the page's
// function takes them. A panel of 0 or more calls actualizeJsChartMin, a negative one
// actualizeJsChartArray. Any exception ends the update silently, before the script and the closing
// message if it comes earlier.
void UpdateChartPageScript(int windowIndex, int pageArg, uint8_t, bool transit, int panel) {
  try {
    TThemesList* list = ThemesList();
    if (!list) return;
    T_chartWin_* w = list->ChartWinAt(-1);
    if (!w) return;
    TAstroEvent& event = *w->Event;
    // Declared before the layout guard, so on leaving the layout is put back first and the chart
    // records after it; the build may change either of them.
    TKeepEphems keep(event);
    TLayoutForBuild layout(event);
    const int last = w->LastPanelIndex();
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Set up right after the wait cursor, so a thrown exception also takes the cursor off. Qt
    // stacks override cursors, hence exactly one restore for the one set.
    struct TCursorBack {
      ~TCursorBack() { QGuiApplication::restoreOverrideCursor(); }
    } cursorBack;
    w->BuildTransitPanels(pageArg, panel);
    const int wheel = panel >= 0 ? panel : list->GetActiveWheel(windowIndex);
    list->WriteWheelHeaderFiles(windowIndex, wheel);
    PumpMessages20ms();

    // The strip images of a panel (of the last one when all are asked).
    QString strips, k1, k2;
    // Writes the number and three image names of panel p into strips, and leaves its keys in k1
    // and k2 for the entries below; each call overwrites the last. A symbolic chart, or a panel
    // without a record, gets empty names for the first two strips so that the 30-degree name keeps
    // its place.
    auto stripsOf = [&](int p) {
      const TEphem* e = w->PanelEphem(p);
      k1 = UrlEncodeLatin1(ChartStateFileKey(windowIndex, p, event, event.Chart.SelectedPoint,
                                             w->PanelAspects[size_t(std::clamp(p, 0, 4))]));
      k2 = UrlEncodeLatin1(ChartShortFileKey(windowIndex, p, event));
      const QString deg30 = QStringLiteral("__tempfile__30deg_") + k1 + QStringLiteral(".png");
      if (e && !IsSymbolicKind(e->Kind))
        strips = QStringLiteral("%1, %2, %3, %4, ")
                     .arg(p)
                     .arg(JsStringLiteral(QStringLiteral("__tempfile__decl") + k2 + QStringLiteral(".png")),
                          JsStringLiteral(QStringLiteral("__tempfile__lat") + k2 + QStringLiteral(".png")),
                          JsStringLiteral(deg30));
      else
        strips = QStringLiteral("%1, \"\", \"\", %2, ").arg(p).arg(JsStringLiteral(deg30));
    };
    if (panel >= 0)
      stripsOf(panel);
    else
      for (int p = 0; p <= last; ++p) stripsOf(p);
    // Cuts the trailing comma and space that stripsOf leaves, so that the bracket closes on the
    // last name.
    QString a = u'[' + strips.left(strips.size() - 2) + QStringLiteral("], ") + QString::number(Vars.ChartType) +
                QStringLiteral(", ");
    // With transits active the model code is replaced by 0. Both forms yield two arguments, so
    // those after them do not shift.
    a += w->TransitsActive ? QStringLiteral("true, 0, ")
                           : QStringLiteral("false, ") + QChar::fromLatin1(w->ModelChartCode()) + QStringLiteral(", ");
    // Read while the layout guard is alive, so the height matches the layout the panels were just
    // drawn in.
    const int extra = ExtraImageHeight();
    const TRecTheme& rec = list->Record(list->Resolve(windowIndex));
    // Describes one panel in eight values: index, width, height, long key, short key, current
    // image, label and chart kind. An empty Files list gives an empty image name, and a panel
    // without a record gives kind 0.
    auto entry = [&](int j, const QString& longKey, const QString& shortKey) {
      const QString current = rec.Wheels[size_t(std::clamp(j, 0, 3))].Files.value(0);
      const TEphem* e = w->PanelEphem(j);
      return QStringLiteral("%1, %2, %3, %4, %5, %6, %7, %8")
          .arg(j)
          .arg(ImageWidths[size_t(j)])
          .arg(ImageHeights[size_t(j)] + extra)
          .arg(JsStringLiteral(longKey), JsStringLiteral(shortKey),
               JsStringLiteral(current.isEmpty() ? QString() : PageRelativeUrl(current)),
               JsStringLiteral(w->PanelLabels[size_t(std::clamp(j, 0, 3))]))
          .arg(e ? int(e->Kind) : 0);
    };
    if (panel >= 0) {
      a += QStringLiteral("[ ") + entry(wheel, k1, k2) + QStringLiteral(" ]");
    } else {
      // The array form opens with the last index and then lists the entries: two panels give 1,
      // entry 0, entry 1.
      a += QStringLiteral("[ ") + QString::number(last) + QStringLiteral(", ");
      for (int j = 0; j <= last; ++j) {
        if (j) a += QStringLiteral(", ");
        a += entry(j, UrlEncodeLatin1(list->WheelStateKey(windowIndex, j)), k2);
      }
      a += u']';
    }
    a += QStringLiteral(", ") + QString::number(wheel) + QStringLiteral(", ") +
         QStringLiteral("[%1, %2, %3, %4], ")
             .arg(JsStringLiteral(w->PanelLabels[0]), JsStringLiteral(w->PanelLabels[1]),
                  JsStringLiteral(w->PanelLabels[2]), JsStringLiteral(w->PanelLabels[3])) +
         (transit ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(", ") +
         JsStringLiteral(w->PanelLabels[size_t(std::clamp(wheel, 0, 3))]) + QStringLiteral(");");
    RunScriptInMain((panel >= 0 ? QStringLiteral("actualizeJsChartMin(") : QStringLiteral("actualizeJsChartArray(")) + a);
    // Posted after the script call, so the main window hears of the update only once the page has
    // been sent its new values.
    PostToMain(WM_CHARTPAGEREADY, 0, 0);
  } catch (...) {
  }
}

// Redraws the active panel, then hands the page the ruler image, the chart image, its size, the
// state key and two header texts in a single call. Errors are swallowed as in
// UpdateChartPageScript, and the guards are declared in the same order.
void UpdateTransitPageScript(int windowIndex, uint8_t, int panel) {
  try {
    TThemesList* list = ThemesList();
    if (!list) return;
    T_chartWin_* w = list->ChartWinAt(-1);
    if (!w) return;
    TAstroEvent& event = *w->Event;
    TKeepEphems keep(event);
    TLayoutForBuild layout(event);
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    struct TCursorBack {
      ~TCursorBack() { QGuiApplication::restoreOverrideCursor(); }
    } cursorBack;
    const int active = list->GetActiveWheel(-1);
    // Comes before the image name, sizes and state key are read, so the script describes the chart
    // as it stands after the redraw.
    w->RedrawActivePanel(active);
    QString h1, h2;
    list->BuildChartHeaderHtml(windowIndex, active, h1, h2);
    PumpMessages20ms();
    const int p = std::clamp(panel, 0, 3);
    const TChartInfos& infos = list->Record(list->Resolve(windowIndex)).Wheels[size_t(p)];
    // Picks one of up to three ruler images in Parts. With only two parts, choice 2 fails the size
    // test and an empty name is sent instead of reading past the list.
    const int ruler = std::clamp(int(Vars.RegletteDeclLatDegUsed), 0, 2);
    const QString rulerFile = infos.Parts.size() > ruler ? FileNameOf(infos.Parts.at(ruler)) : QString();
    const QString script =
        QStringLiteral("actualizeJsChartTrans(%1, %2, %3, %4, %5, %6, %7);")
            .arg(JsStringLiteral(UrlEncodeLatin1(rulerFile)),
                 JsStringLiteral(UrlEncodeLatin1(FileNameOf(w->ChartImageFile))))
            .arg(ImageWidths[size_t(p)])
            .arg(ImageHeights[size_t(p)])
            .arg(JsStringLiteral(list->WheelStateKey(windowIndex, p)), JsStringLiteral(h1), JsStringLiteral(h2));
    RunScriptInMain(script);
  } catch (...) {
  }
}
