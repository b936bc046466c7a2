// The reading of what the user clicked on a chart page (a point in a sign or a house,
// two points in aspect), chosen by the kind of the chart, and the chart page's view
// and option messages: zoom, the information panel shown or hidden, the markers
// cleared, a return's zodiac and place.
#include "mainwindow/MainWindow.h"

#include "analysis/AspectTexts.h"
#include "ephemerides/gui/AspectTableCommands.h"
#include "calculators/AstroCalculs.h"
#include "chart/AstroEvent.h"
#include "chart/KeyAspects.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/WindowRegistry.h"
#include "mainwindow/ChartWin.h"
#include "texts/gui/InfoPanel.h"
#include "texts/gui/PointReadings.h"
#include "texts/gui/ReferenceDocuments.h"
#include "mainwindow/ThemesList.h"
#include "texts/gui/TipsDialog.h"
#include "platform/WindowMessages.h"
#include "texts/HtmlFragments.h"
#include "texts/InfoTextPages.h"
#include "texts/InterpAspects.h"
#include "texts/InterpBase.h"
#include "texts/gui/DlgHtmlInfos.h"

#include <QApplication>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>
#include <memory>
#include <optional>

namespace {

bool InList(int k, std::initializer_list<int> list) {
  for (int v : list)
    if (v == k) return true;
  return false;
}
bool IsBlackMoon(int p) { return (p >= 12 && p <= 14) || (p >= 23 && p <= 25); }

// A request as the message carries it (its own copy: a second click never changes
// the first one's). Points are 0..43 or 31 (none); anything else is no request.
struct TSelectionRequest {
  int first = P_None, signOrHouse = -1, aspect = -1, second = P_None;
  bool dialog = false;
};

std::optional<TSelectionRequest> SelectionRequestOf(const QVariant& v) {
  const QVariantMap m = v.toMap();
  TSelectionRequest r;
  bool ok1 = false, ok2 = false, ok3 = false, ok4 = false;
  r.first = m.value(QStringLiteral("first")).toInt(&ok1);
  r.second = m.value(QStringLiteral("second")).toInt(&ok2);
  r.signOrHouse = m.value(QStringLiteral("sign"), -1).toInt(&ok3);
  r.aspect = m.value(QStringLiteral("aspect"), -1).toInt(&ok4);
  r.dialog = m.value(QStringLiteral("mode")).toInt() == 1;
  auto point = [](int p) { return (p >= 0 && p < PointCount) || p == P_None; };
  if (!ok1 || !ok2 || !ok3 || !ok4 || !point(r.first) || !point(r.second)) return std::nullopt;
  if (r.signOrHouse > 24) return std::nullopt;
  return r;
}

}  // namespace

bool TMyrel_Astro_2::HandleSelectionMessage(const TMessage& m, qint64& result) {
  result = 1;
  switch (m.id) {
    case WM_ASPECTINTERP: {
      const std::optional<TSelectionRequest> r = SelectionRequestOf(m.w);
      if (r) KeepTableSelection(m.w.toMap());
      if (r) InterpretChartSelection(r->second, r->first, r->aspect, r->signOrHouse, r->dialog);
      return true;
    }
    case WM_ASPECTCHARTINTERP: {
      // Two charts of a two-chart table (wParam: the two records) and the request (lParam).
      const QVariantList charts = m.w.toList();
      const std::optional<TSelectionRequest> r = SelectionRequestOf(m.l);
      if (r) KeepTableSelection(m.l.toMap());
      if (!r || r->first == P_None || r->second == P_None || charts.size() != 2 ||
          !charts[0].canConvert<TEphem>() || !charts[1].canConvert<TEphem>())
        return true;
      auto pair = std::make_unique<TAstroEvent>();
      const TEphem first = charts[0].value<TEphem>(), second = charts[1].value<TEphem>();
      CopyEphem(&first, &pair->Chart);
      CopyEphem(&second, &pair->Second);
      const QString title = FormatResTextNum(2007, pair->Chart.Names[D_nom], pair->Second.Names[D_nom]);
      pair->Chart.Names[D_nom] = title;
      pair->Second.Names[D_nom] = title;
      QString page;
      if (m.l.toMap().value(QStringLiteral("synastry")).toBool()) {
        page = BuildAspectPairInterpretation(*pair, r->second, r->first, true);
      } else {
        int counter = 0;
        page = BuildAspectInterpretation(*pair, false, r->second, r->first, -1, counter, QString());
      }
      if (!page.isEmpty()) ShowInterpretationFile(page, QString(), r->dialog);
      return true;
    }
    case WM_FIXEDSTARINFO: {
      TAstroEvent* chart = m_list->GetChartEvent(-1);
      QString text = m.l.toString();
      const int k = int(text.indexOf(QLatin1String("fixed_star:"), 0, Qt::CaseInsensitive));
      if (!chart || k < 0) return true;
      text = text.mid(k + 11);
      static const QRegularExpression wheel(QStringLiteral("_\\d$"));
      text.remove(wheel);
      text = FoldLowerForSearch(QUrl::fromPercentEncoding(text.toUtf8()));
      text.remove(QLatin1String("_c2"));
      text.replace(u'_', u' ');
      ShowChartStar(*chart, text.trimmed(), false);
      return true;
    }
    case WM_ZOOMPOSITION: {
      T_chartWin_* w = m_list->ChartWinAt(-1);
      if (!w) return true;
      const QString text = QUrl::fromPercentEncoding(m.l.toString().toLatin1());
      const int k = int(text.indexOf(QLatin1String("zoomposition"), 0, Qt::CaseInsensitive));
      if (k < 0) return true;
      QString digits;
      for (int i = k + 13; i < text.size() && text[i].isDigit(); ++i) digits += text[i];
      bool ok = false;
      const int zoom = digits.toInt(&ok);
      // A zoom that is no number, or none a page could show, leaves the page as it is.
      if (!ok || zoom < 10 || zoom > 1000 || zoom == Vars.ZoomPosition) return true;
      Vars.ZoomPosition = zoom;
      // The zoom enters the chart size: the wheel is drawn again at the new size.
      UpdateChartSizePercent();
      RecomputeChartWindow(m_list->GetCurrentIndex(), 0);
      return true;
    }
    case WM_TOGGLEINFOPANEL:
      if (!m_list->ChartWinAt(-1)) return true;
      Vars.ShowPanelInfos = !Vars.ShowPanelInfos;
      if (QAction* a = findChild<QAction*>(QStringLiteral("Fentredinformations1"))) a->setChecked(Vars.ShowPanelInfos);
      RedrawChartTab(-1);
      return true;
    case WM_CLOSEELEMENTSLIFE: {
      T_chartWin_* w = m_list->ChartWinAt(-1);
      if (!w) return true;
      TRecTheme& rec = m_list->Record(m_list->GetCurrentIndex());
      rec.PageFlags = {0, 0, 0};
      Vars.Infos_En_Cours = DefaultInfoKind();
      w->CurrentPanel = -1;
      RecomputeChartWindow(m_list->GetCurrentIndex(), 0);
      // The heliocentric and local-space views end with the markers: the chart is
      // shown as drawn from its place again.
      PostWindowMessage(WindowId(), WM_SETHELIOCENTRIC, 0, 0);
      PostWindowMessage(WindowId(), WM_SETHELIOCENTRIC, 0, 0);
      PostWindowMessage(WindowId(), WM_TOGGLELOCALSPACE, 0, 0);
      return true;
    }
    case WM_CHANGERSCITY:
      ChangeWheelCity();
      return true;
    case WM_TOGGLEPRECOPTION: {
      T_chartWin_* w = m_list->ChartWinAt(-1);
      // A return's zodiac only; 2 (the chart's own zodiac) is not switched here.
      if (!w || !w->Event->IsDerivedChart() || Vars.ZodUsedRSRL == 2) return true;
      if (Vars.PrecessionrsTrucAstuces) {
        bool showAgain = true;
        const bool go = ConfirmWithTip(this, QStringLiteral("astu_prec"), showAgain);
        Vars.PrecessionrsTrucAstuces = showAgain;
        if (!go) return true;
      }
      TAstroEvent& event = *w->Event;
      const int division = event.Chart.VariantType;
      // Step 0 computes the chart again in the other zodiac (tropical 0, sidereal 1).
      StepDerivedChart(event, 0);
      CollectKeyAspects(event);
      event.Chart.VariantType = Vars.ResetDCChart ? 0 : division;
      RefreshChartWindow(m_list->GetCurrentIndex());
      SendInitDateScript(-1, -1);
      // The best-place windows open their return charts in the new zodiac.
      WindowRegistry().DispatchMessage(TMessage{WM_TOGGLEPRECOPTION, {}, {}});
      return true;
    }
    default:
      return false;
  }
}

void TMyrel_Astro_2::ShowChartStar(TAstroEvent& chart, const QString& name, bool full) {
  if (name.isEmpty()) return;
  // Full: the whole reading in a window of its own; else its short page in the panel.
  ShowStarInterpretation(WindowId(), chart.StarComputation.PrimaryNameOf(name), GetResText(QStringLiteral("fstar")),
                         full);
}

void TMyrel_Astro_2::InterpretChartSelection(int p, int q, int aspect, int signOrHouse, bool dialog) {
  TAstroEvent* chart = m_list->GetChartEvent(-1);
  if (!chart) return;
  // The request's second point is the chart's second selection: without it and
  // without a sign or house there is nothing to read.
  if (p == P_None && signOrHouse < 1) return;
  const bool keptRunning = PointReadingRunning();
  struct TKeep {
    bool& flag;
    bool value;
    ~TKeep() { flag = value; }
  } keep{PointReadingRunning(), keptRunning};
  const int kind = chart->GetChartKind();
  TAstroEvent& c = *chart;
  auto sign = [&c](int point) { return SignOfLongitude(c.GetLongitude(point)); };
  auto hasKeyAspects = [&c](int point) { return c.Chart.PointValuations[size_t(point)].Mark != 0; };
  auto stateClass = [&c](int point) { return int(c.Chart.States[size_t(point)].Nature); };
  auto show = [&](int counter, const QString& file, const QString& title) {
    ShowInterpretationText(p, counter, file, title, dialog);
  };
  // A page of one text: built, kept as the last reading and shown.
  auto showDiverses = [&](int counter, const QString& file, const QString& title) {
    try {
      auto page = std::make_unique<TinterpDiverses>(c, false, counter, 0, title, file, BackLinkHtml());
      m_lastInterpTitle = page->Title;
      m_lastInterpAddress = PathToFileUrl(page->OutputPath);
    } catch (...) {
    }
    ShowInterpretationFile(m_lastInterpAddress, QString(), dialog);
  };
  const bool analysed = p >= 0 && p < PointCount && PointInSet(AnalysisPointSet(), p);
  if (InList(kind, {68, 69, 136, 137, 138, 139, 140, 141, 142, 143, 144, 166, 203})) {
    const QString syn = QStringLiteral("syn2");
    const QString title = GetResTextNum(2010);
    auto pair = [&] {
      const int counter = AspectPairTextCounter(p, q);
      if (counter >= 0) show(counter, syn, title);
    };
    if (p == q && analysed && hasKeyAspects(p)) {
      if (p <= 9) show(p + 1, syn, title);
      else if (p == 10 || p == 11) show(117, syn, title);
      else if (IsBlackMoon(p)) show(118, syn, title);
    } else if (p == q) {
      // The three numbered ranges of the points by their own sign.
      if (p == 0) show(sign(0) + 10, QStringLiteral("syn2.int"), title);
      else if (p == 1) show(sign(1) + 22, QStringLiteral("syn2.int"), title);
      else if (p == P_Ascendant) show(sign(P_Ascendant) + 100, QStringLiteral("syn2.int"), title);
      else pair();
    } else if (signOrHouse < 1) {
      pair();
    } else if (p == 0) {
      // A sign given: the same sign texts as a point's own sign. In "syn2" these
      // numbers are texts of pairs (13, the Sun in Gemini, is the Sun with the Sun).
      show(signOrHouse + 10, QStringLiteral("syn2.int"), title);
    } else if (p == 1) {
      show(signOrHouse + 22, QStringLiteral("syn2.int"), title);
    } else if (p == P_Ascendant) {
      show(signOrHouse + 100, QStringLiteral("syn2.int"), title);
    } else {
      pair();
    }
  } else if (kind >= 75 && kind <= 80) {
    const QString file = QStringLiteral("rssyn");
    const QString title = GetResTextNum(2011);
    if (p == q && analysed) {
      if (hasKeyAspects(p)) {
        if (p <= 9) show(p + 69, file, title);
        else if (p == 10 || p == 11) show(79, file, title);
      } else {
        if (p <= 9) show(p + 80, file, title);
        else if (p == 10 || p == 11) show(90, file, title);
      }
    } else {
      // The second node reads as the first: the two nodes make no pair.
      const int a = p == 11 ? 10 : p, b = q == 11 ? 10 : q;
      if (a != b) {
        const int counter = AspectTextIndex(a, b, 10);
        if (counter >= 1) show(counter, file, title);
      }
    }
  } else if (kind == 102 || kind == 107) {
    if (signOrHouse < 0 && p != q) {
      ShowAspectInterpretation(c, p, q, aspect, dialog);
    } else if (p == 0 && signOrHouse >= 1 && signOrHouse <= 12) {
      showDiverses(signOrHouse, QStringLiteral("signes"), GetResTextNum(2205));
    } else if (p >= 0 && p < PointCount) {
      const int point = IsBlackMoon(p) ? int(Vars.LilithAnalysed) : p;
      const int counter = SignHouseTextIndex(point, signOrHouse, stateClass(point));
      if (counter >= 1) {
        const QString title = m_pageState.LastCommand.contains(QLatin1String("msg aspect"))
                                  ? GetResText(QStringLiteral("interpAsp"))
                                  : GetResTextNum(2206);
        showDiverses(counter, QStringLiteral("oldinterp1"), title);
      }
    }
  } else if (InList(kind, {105, 106, 109, 162, 164, 165, 167, 168, 170, 171, 180, 186, 187, 195, 196})) {
    int counter = -1;
    if (signOrHouse > 12) {
      const int h = signOrHouse - 12;
      if (p >= 0 && p <= 9) counter = p * 12 + h - 1;
      else if (p == 10 || p == 11) counter = h + 119;
      else if (IsBlackMoon(p)) counter = h + 131;
      else counter = -2;
    } else if (signOrHouse >= 1 && p >= 7 && p <= 9) {
      counter = signOrHouse + 144 + (p - 7) * 12;
    }
    if (counter >= 1) show(counter, QStringLiteral("Transits"), GetResTextNum(8582));
    else ShowAspectInterpretation(c, p, q, aspect, dialog);
  } else if (InList(kind, {132, 133, 146, 148, 155, 156, 157, 158, 159, 206, 207, 208, 209, 210, 211})) {
    if (p == q && ((p >= 0 && p <= 11) || p == int(Vars.LilithAnalysed))) {
      CollectKeyAspects(c);
      if (hasKeyAspects(p)) {
        const int s = stateClass(p);
        // The Black Moon has one text whichever of its points is analysed (12 + 105
        // and 12 + 285); the others would read as the quiet Sun or Moon.
        const int n = IsBlackMoon(p) ? 12 : p;
        show(s == 1 || s == 4 ? n + 285 : n + 105, QStringLiteral("Interprs"), GetResTextNum(2008));
      } else {
        const int point = p == 11 ? 10 : p;
        if (point <= 10) show(point + 118, QStringLiteral("Interprs"), GetResTextNum(2009));
      }
    } else if (p == P_Ascendant) {
      show((signOrHouse > 0 ? signOrHouse : sign(P_Ascendant)) + 272, QStringLiteral("Interprs"),
           GetResText(QStringLiteral("rsAscTitle")));
    } else if (q != P_None && p != P_None) {
      ShowInterpretationText(p, q, QStringLiteral("AspRs"), GetResTextNum(2207), dialog);
    }
  }
  // Any other kind has no reading of a selection.
}

void TMyrel_Astro_2::ShowInterpretationText(int p, int counter, const QString& file, const QString& title,
                                            bool dialog) {
  TAstroEvent* chart = m_list->GetChartEvent(-1);
  if (!chart) return;
  try {
    std::unique_ptr<TInterpBase> page;
    if (file != QLatin1String("AspRs")) {
      // A counter without its text gives no page (an empty page would say nothing).
      QString probe;
      if (!ReadInterpretationText(counter, QStringLiteral("TextM"), file, probe)) return;
      page = std::make_unique<TinterpDiverses>(*chart, false, counter, 0, title, file, QString());
    } else {
      QString i1 = QStringLiteral("Intro"), i2 = i1, i3 = i1;
      if (counter != 30) {
        const int a = std::min(p, counter), b = std::max(p, counter);
        i1 = InterpPlanetKey(a);
        i2 = DerivedAspectPrefix(*chart) + QLatin1Char(AspectPolarity(false, *chart, a, b, -1));
        i3 = InterpPlanetKey(b);
      }
      page = std::make_unique<TinterpDB>(*chart, QStringLiteral("Aspects"), i1, i2, i3, title);
    }
    m_lastInterpTitle = page->Title;
    m_lastInterpAddress = PathToFileUrl(page->OutputPath);
  } catch (...) {
    // The page stays the last one kept; nothing reaches the user.
  }
  ShowInterpretationFile(m_lastInterpAddress, QString(), dialog);
}

void TMyrel_Astro_2::ShowAspectInterpretation(TAstroEvent& chart, int p, int q, int aspect, bool dialog) {
  if (q == P_None || p == P_None) return;
  int counter = 0;
  const QString page = BuildAspectInterpretation(chart, !dialog, p, q, aspect, counter, QString());
  if (!page.isEmpty() && (dialog || Vars.ShowTextInterp)) ShowInterpretationFile(page, QString(), dialog);
}

void TMyrel_Astro_2::ShowInterpretationFile(const QString& address, const QString& title, bool dialog) {
  ShowReadingPage(address, title, dialog);
}
