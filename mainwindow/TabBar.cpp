#include "mainwindow/TabBar.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKinds.h"
#include "chart/ChartLabels.h"
#include "foundation/DatedPlace.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "foundation/TextAliases.h"
#include "foundation/Variables.h"
#include "foundation/WindowObject.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/PageTexts.h"
#include "mainwindow/ThemesList.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

QString g_template;
bool g_loaded = false;

struct TButton {
  QString label;
  QString title;
  QString open;
  QString close;
};

// Label and title of a chart window's button.
void ChartButtonTexts(TAstroEvent& event, QString& label, QString& title) {
  TEphem& c = event.Chart;
  const int kind = c.Kind;
  if (IsInKindSet(kind)) {
    const QString joiner = Language() == LangEnglish ? QStringLiteral(" and ") : QStringLiteral(" et ");
    if (event.KeptSecond) {
      if (ChartKind::In(kind, {ChartKind::MidpointsMirror, ChartKind::MidpointsMirrorVariant, ChartKind::PlanetsInHouses,
                               ChartKind::PlanetsInHousesSwapped}))
        label = c.Label;
      else
        label = c.PairLabel + joiner + event.KeptSecond->Names[D_nom];
    } else {
      label = c.Names[D_nom] + joiner + event.Second.Names[D_nom];
    }
    title = label + QStringLiteral(" — ") + ChartKindLabel(&c);
    return;
  }
  label = c.Names[D_nom];
  const TSplitJulDay d = SplitJulDay(c.Date.TrueJulDay + 1e-7);
  const int first = Vars.FormatCalendar == 1 ? d.month : d.day;
  const int second = Vars.FormatCalendar == 1 ? d.day : d.month;
  const QString date = QString::asprintf("%.2d/%.2d/%.4d", first, second, int(d.year));
  // A derived chart keeps the natal chart's name: its kind and date (and its place
  // when it is cast elsewhere than the birth) tell it from the natal chart and from
  // the other charts derived from it.
  if (IsDerivedKind(kind)) {
    label += QStringLiteral(" — ") + ChartKindLabel(&c) + u' ' + date;
    const QString place = GetPlaceStr(c.Date, 0);
    if (!place.isEmpty() && place != GetPlaceStr(event.Second.Date, 0)) label += QStringLiteral(", ") + place;
  }
  title = date + u' ' +
          FormatTimeOfDay(d.hour, d.minutes, d.seconds) + u' ' + ChartKindLabel(&c);
  title = c.Names[D_nom] + QStringLiteral(", ") + title;
}

QString ChartNameOf(TThemesList& list, int index) {
  TAstroEvent* event = list.GetChartEvent(index);
  return event ? event->Chart.Names[D_nom] : QString();
}

// The button of a window; false for a window that has none.
bool ButtonOf(TThemesList& list, int n, TButton& b) {
  const TRecTheme& rec = list.Record(n);
  const int kind = WindowKindIndex(rec.KindName);
  if (kind < 0 || kind == KindDatesDirections) return false;
  const QString url = rec.PageUrl;
  auto text = [](const char* key) { return GetResText(QLatin1String(key)); };
  switch (kind) {
    case 0:
      if (rec.ChartWin && rec.ChartWin->Event)
        ChartButtonTexts(*rec.ChartWin->Event, b.label, b.title);
      b.open = QStringLiteral("openfname:") + url;
      b.close = QStringLiteral("closewindow_%1").arg(n);
      return true;
    case 1:
      b.label = b.title = TextWithName(text("Aspectarian_"), ChartNameOf(list, n));
      b.open = QStringLiteral("openaspectarian:") + url;
      b.close = QStringLiteral("closeaspectarian_%1").arg(n);
      return true;
    case 2:
      b.label = b.title = text("ephmens");
      b.open = QStringLiteral("openbookephem:") + url;
      b.close = QStringLiteral("closebookephem_%1").arg(n);
      return true;
    case 3: case 4: case 5: case 6: {
      static const char* keys[] = {"Aspects_de", "Interaspects_de", "Mi-pointsde", "Distanceof"};
      b.label = b.title = TextWithName(text(keys[kind - 3]), ChartNameOf(list, n));
      b.open = QStringLiteral("openaspects:") + url;
      b.close = QStringLiteral("closeaspects_%1").arg(n);
      return true;
    }
    case 8:
      b.label = b.title = text("Trutine1");
      b.open = QStringLiteral("opentrutine:") + url;
      b.close = QStringLiteral("closetrutine_%1").arg(n);
      return true;
    case 9:
      b.label = b.title = text("EcSol");
      b.open = QStringLiteral("openeclipses:") + url;
      b.close = QStringLiteral("closeeclipses_%1").arg(n);
      return true;
    case 10:
      b.label = GetResTextNum(30122);
      b.title = rec.Object ? rec.Object->IdentifyingText() : rec.Title;
      b.open = QStringLiteral("openphaselunaison:") + url;
      b.close = QStringLiteral("closephaselunaison_%1").arg(n);
      return true;
    case 11:
      b.label = text("shad");
      b.title = rec.Description;
      b.open = QStringLiteral("opendocument:") + url;
      b.close = QStringLiteral("closedocuments_%1").arg(n);
      return true;
    default:
      // The astral geography is named as its menu item, not as the astro-cartography
      // lines whose number its kind would give.
      b.label = GetResTextNum(kind == KindAstroGeo ? 19041 : 18988 + kind);
      b.title = rec.Description;
      b.open = QStringLiteral("opendocument:") + url;
      b.close = QStringLiteral("closedocuments_%1").arg(n);
      return true;
  }
}

}  // namespace

QString TabBarItemHtml(int index, bool current, const QString& label, const QString& title, const QString& open,
                       const QString& close) {
  const QString cls = current ? QStringLiteral("tabactive") : QStringLiteral("tabu");
  const QString classAttr = QStringLiteral(" class=\"%1\" ").arg(cls);
  // The commands and the hint are data of the row's script (js/tabrow.js), not handlers of
  // their own: the row then works in a page that runs no inline handler (a reading
  // document), and names, places and titles the user typed stay text.
  return QStringLiteral("<li%1style=\"padding:0; margin:0; list-style-type : none\"><span id=\"t%2\"%1data-command=\"%3\" "
                        "title=\"%4\" data-hint=\"%4\">\r\n")
             .arg(classAttr)
             .arg(index)
             .arg(HtmlEscape(open), HtmlEscape(title)) +
         HtmlEscape(label) + QStringLiteral("\r\n</span>\r\n") +
         QStringLiteral("<span title=\"%1\" class=\"%2 closebtntab\" >\r\n")
             .arg(HtmlEscape(GetResText(QStringLiteral("closeWinH"))), cls) +
         QStringLiteral("<img data-command=\"%1\" src=\"css/img/closewin.png\" height=\"12\" width=\"12\" alt=\"%2\" "
                        "style=\"z-index: 20001\" border=\"0\"/>\r\n")
             .arg(HtmlEscape(close), HtmlEscape(GetResText(QStringLiteral("close_Win")))) +
         QStringLiteral("</span></li>");
}

void BuildTabBarPage() {
  if (!g_loaded) {
    g_template = LoadFileToStr(LangResPath(QStringLiteral("tabsbuttons.txt")));
    FillTextKeys(g_template);
    g_loaded = true;
  }
  QString list = QStringLiteral("<ul>");
  if (TThemesList* windows = ThemesList()) {
    for (int n = 0; n < windows->Count(); ++n) {
      TButton b;
      if (!ButtonOf(*windows, n, b)) continue;
      list += QStringLiteral("\t\t") +
              TabBarItemHtml(n, n == windows->GetCurrentIndex(), b.label, b.title, b.open, b.close) +
              QStringLiteral("\r\n");
    }
  }
  list += QStringLiteral("</ul>");
  QString page = g_template;
  ReplaceAllIn(QStringLiteral("<!--tabsbuttons-preparation-->"), list, page);
  SaveStrToFile(LangResPath(QStringLiteral("tabmenu.htm")), page);
}

void ForgetTabBarTemplate() { g_loaded = false; }

QString TabRowScript() {
  return QStringLiteral("var tabRowPage = %1; var tabRowSheet = %2;\n")
             .arg(JsStringLiteral(PathToFileUrl(LangResPath(QStringLiteral("tabmenu.htm")))),
                  JsStringLiteral(PathToFileUrl(LangResPath(QStringLiteral("css/tabrow.css"))))) +
         LoadFileToStr(LangResPath(QStringLiteral("js/tabrow.js")));
}

void InstallTabRow(QWebEnginePage* page) {
  if (!page) return;
  static const QString name = QStringLiteral("myrel-tabrow");
  const QString source = TabRowScript();
  QWebEngineScriptCollection& scripts = page->scripts();
  for (const QWebEngineScript& old : scripts.find(name)) scripts.remove(old);
  QWebEngineScript script;
  script.setName(name);
  script.setInjectionPoint(QWebEngineScript::DocumentReady);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  script.setSourceCode(source);
  scripts.insert(script);
}
