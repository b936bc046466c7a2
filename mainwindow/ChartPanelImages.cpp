// The images of a chart page's panels (wheel, ruler strips, strength and dominant
// graphs) and the hot spots laid over them: a JSON map per image, a block of div
// elements and a style sheet for the wheel.
#include "mainwindow/ChartWin.h"
#include "chart/ChartKindNames.h"
#include "foundation/DatedPlace.h"

#include "chart/AstroEvent.h"
#include "chart/ChartLabels.h"
#include "chart/OrbSets.h"
#include "drawing/DrawChart.h"
#include "drawing/DrawGraph.h"
#include "drawing/NatalBodiesOnWheel.h"
#include "drawing/PlanesPos.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "foundation/gui/MonitorSpan.h"
#include "mainwindow/ChartPanelMaps.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PageTexts.h"
#include "mainwindow/ThemesList.h"
#include "printing/ChartImages.h"
#include "printing/RulerStrips.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <cmath>

namespace {

// The head of a wheel's panel: whose chart it is, what it is, where, in which houses.
QString PanelHeaderLabel(const TEphem& chart) {
  QString kind = ChartKindLabel(&chart);
  if (chart.VariantType > 0) kind = QStringLiteral("%1 (%2)").arg(kind, DivChartAbbrev(chart.VariantType));
  const QString city = GetPlaceStr(chart.Date, 0), country = GetPlaceStr(chart.Date, 3);
  QStringList parts{chart.Names[D_nom].simplified(), kind,
                    country.isEmpty() || city.isEmpty() ? city : city + QStringLiteral(", ") + country,
                    HouseSystemName(EphemHouseSystem(chart), ShowHouseSystemNote(chart))};
  parts.removeAll(QString());
  return parts.join(QStringLiteral(" \u2014 "));
}

}  // namespace

namespace {

QString Lang(const QString& name) { return LangResPath(name); }

// Records a file the window wrote, so that closing it deletes its own files.
void RememberFile(int panel, const QString& path) {
  TThemesList* list = ThemesList();
  if (!list || !list->IsValidIndex(list->GetCurrentIndex()) || path.isEmpty()) return;
  QStringList& files = list->Record(list->GetCurrentIndex()).Wheels[size_t(std::clamp(panel, 0, 3))].Files;
  if (!files.mid(1).contains(path)) files.append(path);
}

void SaveRemembered(int panel, const QString& path, const QString& text) {
  SaveStrToFile(path, text);
  RememberFile(panel, path);
}

// The panel's chart record copied over the chart, and everything the panel writer
// changes put back when it is done.
class TPanelScope {
public:
  explicit TPanelScope(T_chartWin_& w)
      : w_(w), zoom_(Vars.ZoomPosition), indian_(Vars.Opts[0]), layout_(Vars.Charts_kind), type_(Vars.ChartType) {
    NewEphemCopy(&w.Event->Chart, kept_);
  }
  ~TPanelScope() {
    NatalBodiesOnWheel = false;
    MoveEphem(kept_, &w_.Event->Chart);
    Vars.Charts_kind = layout_;
    Vars.ZoomPosition = zoom_;
    Vars.Opts[0] = indian_;
  }
  TPanelScope(const TPanelScope&) = delete;
  TPanelScope& operator=(const TPanelScope&) = delete;
  uint8_t Type() const { return type_; }
  // The panel's wheel carries the natal bodies when its layout entry asks for them.
  void DrawPanel(int panel) { NatalBodiesOnWheel = w_.PanelWithNatal[size_t(std::clamp(panel, 0, 4))]; }

private:
  T_chartWin_& w_;
  int zoom_;
  bool indian_;
  int layout_;
  uint8_t type_;
  TEphem* kept_ = nullptr;
};

int WindowIndex() {
  TThemesList* list = ThemesList();
  return list ? list->GetCurrentIndex() : 0;
}

// The chart size in percent the main window keeps for its height and zoom (100 when
// no main window runs, as in the tools that draw pages alone).
int ChartSizePercent() {
  const TMyrel_Astro_2* main = MainForm();
  return main ? main->ChartSizePercent() : 100;
}

// The wheel's image size: the layout's scale S at the chart size of the window.
int PanelImageSize(int scale) { return int(std::lround(scale * (ChartSizePercent() / 100.0))); }

// The scale argument of the strips beside a wheel: negative, so that the strip is drawn
// at that many percent of the default scale (67 at a chart size of 100, as the graphs'
// 69), larger as the chart size grows.
double StripScaleArgument() { return double(std::lround((504.0 - 72.0 * ChartSizePercent()) / 100.0)); }

// The export flag of the chart pictures, cleared while a page's wheel is drawn (a
// page wheel records its hot spots) and put back afterwards.
class TPageWheelDrawing {
public:
  TPageWheelDrawing() : saved_(IsExportingImage) { IsExportingImage = false; }
  ~TPageWheelDrawing() { IsExportingImage = saved_; }
  TPageWheelDrawing(const TPageWheelDrawing&) = delete;
  TPageWheelDrawing& operator=(const TPageWheelDrawing&) = delete;

private:
  bool saved_;
};

}  // namespace

bool T_chartWin_::PanelShowsStrips(int panel) const {
  TThemesList* list = ThemesList();
  if (!list || !list->IsFormChart(-1)) return false;
  const TEphem* e = PanelEphem(panel);
  return e && !IsSymbolicKind(e->Kind);
}

void T_chartWin_::SetPanelEphemAsChart(int panel) {
  TAstroEvent& ev = *Event;
  switch (panel) {
    case 1:
      ev.Second.VariantType = Vars.Charts_kind == 0 ? PanelDivision[1] : ev.Second.VariantType;
      CopyEphem(&ev.Second, &ev.Chart);
      break;
    case 2:
      if (!ev.Wheel3 || (ev.Wheel3->Date.TrueJulDay == 0.0 && ev.Wheel3->Kind == 0)) {
        DisposeEphem(ev.Wheel3);
        ev.GetWheelLongitude(0, 3);
      }
      if (ev.Wheel3) CopyEphem(ev.Wheel3, &ev.Chart);
      break;
    case 3:
      if (ev.Wheel4) CopyEphem(ev.Wheel4, &ev.Chart);
      break;
    default:
      break;
  }
}

// The scale S of a panel and the layout it is drawn in (step 4 of the panel writer).
int PanelScale(T_chartWin_& w, int n, bool full) {
  TAstroEvent& ev = *w.Event;
  if (w.ShowsNavamsaPanel()) {
    Vars.Charts_kind = 0;
  } else if (w.ShowsSinglePanel()) {
    Vars.Charts_kind = 1;
    return Vars.arrayResizeCharts[1];
  }
  if (!ev.Wheel3 && (Vars.Charts_kind == 5 || Vars.Charts_kind == 6)) Vars.Charts_kind = 0;
  switch (Vars.Charts_kind) {
    case 0:
      if (n == 1) {
        ev.Second.VariantType = w.PanelDivision[1];
        CopyEphem(&ev.Second, &ev.Chart);
      }
      return DualMonitor ? 100 : Vars.arrayResizeCharts[0];
    case 5:
      if (full && (n == 1 || n == 2)) {
        const TEphem* e = n == 1 ? &ev.Second : ev.Wheel3;
        if (e) CopyEphem(e, &ev.Chart);
      }
      return DualMonitor ? 100 : Vars.arrayResizeCharts[5];
    case 6: {
      if (full) {
        if (n == 1) CopyEphem(&ev.Second, &ev.Chart);
        if (n == 3 && ev.Wheel4) CopyEphem(ev.Wheel4, &ev.Chart);
        if (n == 2) {
          if (!ev.Wheel3 || (ev.Wheel3->Date.TrueJulDay == 0.0 && ev.Wheel3->Kind == 0)) {
            DisposeEphem(ev.Wheel3);
            ev.GetWheelLongitude(0, 3);
          }
          if (ev.Wheel3) CopyEphem(ev.Wheel3, &ev.Chart);
        }
      }
      if (DualMonitor) {
        const double u = UnscaleFromMonitorWidth((MainFormClientWidth() - GetChartSplitterPos()) / 4);
        return u > 0 ? int(std::lround(100.0 / (420.0 / u))) : 100;
      }
      return Vars.arrayResizeCharts[6];
    }
    default:
      if (Vars.Charts_kind < 0) Vars.Charts_kind = 2;
      DualMonitor = false;
      return Vars.arrayResizeCharts[size_t(std::clamp(Vars.Charts_kind, 0, 10))];
  }
}

void T_chartWin_::WriteChartImages(int panel) {
  const int n = panel;
  PumpOneMessage();
  TPanelScope scope(*this);
  if (MainForm()) DetectMultiMonitorSpan(MainForm());
  TEphem& chart = Event->Chart;
  if (chart.HelioView) {
    Vars.ChartType = 5;
    SetChartType(2);
  } else if (chart.LocalSpace) {
    Vars.ChartType = 5;
    SetChartType(8);
  }
  if (chart.HouseMode15 || chart.HelioView) chart.VariantType = 0;
  const int scale = PanelScale(*this, n, true);
  scope.DrawPanel(n);
  if (chart.Kind == 109 && Vars.HoraryTropical && Vars.Opts[0]) Vars.Opts[0] = false;
  Event->Work.ImageSize = PanelImageSize(scale);
  const int index = WindowIndex();
  // Keyed by the panel's wheel, as the page's script updates name the same files.
  const QString k1 = ChartStateFileKey(index, n, *Event, chart.SelectedPoint, -1);
  const QString k2 = ChartShortFileKey(index, n, *Event);
  const QString chartImage = Lang(QStringLiteral("__tempfile__chart_") + k1 + QStringLiteral(".png"));
  if (n == 0) {
    ChartImageFile = chartImage;
    PageFile = Lang(QStringLiteral("__tempfile__") + k1 + QStringLiteral(".html"));
  }
  Orbes().SelectForKind(chart.Kind, false);
  Calculs += QStringLiteral("   arrayCalculs[%1] = %2; \r\n").arg(n).arg(int(chart.Kind));
  try {
    {
      TPageWheelDrawing wheelDrawing;
      const double rotation = ChartRotationAngle(*Event, n, LastPanelIndex() >= 1);
      RenderChartImageFile(PanelTexts[size_t(n)], HotSpots.get(), rotation, *Event, Event->Work.ImageSize, chartImage,
                           -1, n, 0);
      RememberFile(n, chartImage);
      ImageWidths[size_t(n)] = LastImageWidth;
      ImageHeights[size_t(n)] = LastImageHeight;
      PanelLabels[size_t(std::clamp(n, 0, 3))] = PanelHeaderLabel(chart);
    }

    // The wheel's hot spots; the div and style files exist as soon as the drawing
    // returned any spot, even when none of them could be given an id.
    TWheelMaps maps = BuildWheelMaps(*HotSpots, n, false);
    if (HotSpots->Count > 0) {
      SaveRemembered(n, Lang(QStringLiteral("__tempfile__mapT_") + k1 + QStringLiteral(".txt")),
                     maps.divs + QStringLiteral("</style>"));
      SaveRemembered(n, Lang(QStringLiteral("__tempfile__divT_") + k1 + QStringLiteral(".txt")),
                     maps.styles + QStringLiteral("</style>"));
    }
    SaveRemembered(n, Lang(QStringLiteral("__tempfile__") + k1 + QStringLiteral(".json")), maps.json);

    // The six images of the panel's page parts.
    const QStringList parts = WritePanelPartImages(n, k1, k2, chartImage);
    Reglettes += QStringLiteral("\r\nreglettesImages[%1]=new Array();").arg(n);
    for (int k = 0; k <= 4; ++k)
      Reglettes += QStringLiteral("\r\nreglettesImages[%1][%2] = %3;")
                       .arg(n)
                       .arg(k)
                       .arg(JsStringLiteral(parts.at(k).isEmpty() ? QString() : PageRelativeUrl(parts.at(k))));
    const int extra = Vars.ChartType == 7 && Vars.Charts_kind != 0 && Vars.Charts_kind != 5 && Vars.Charts_kind != 6 ? 15 : 0;
    ReplaceAllIn(QStringLiteral("<!--map%1-->").arg(n), maps.divs, PageText);
    ReplaceAllIn(QStringLiteral("<!--cddDivs%1-->").arg(n), maps.styles + QStringLiteral("</style>"), PageText);
    ReplaceAllIn(QStringLiteral("/*heightImageChart%1*/").arg(n),
                 QStringLiteral("heightImageChart[%1]=%2; widthImageChart[%1]=%3;")
                     .arg(n)
                     .arg(ImageHeights[size_t(n)] + extra)
                     .arg(ImageWidths[size_t(n)]),
                 PageText);
    ReplaceAllIn(QStringLiteral("/*baseName%1*/").arg(n),
                 QStringLiteral("baseName[%1]  =%2;\r\n\tbaseNameNZ[%1]=%3;")
                     .arg(n)
                     .arg(JsStringLiteral(UrlEncodeLatin1(k1)), JsStringLiteral(UrlEncodeLatin1(k2))),
                 PageText);
    FillPageSettings(PageText);
    BuildCalcPopupMenu(PageText);
    if (chart.HelioView) {
      Vars.ChartType = 5;
      SetChartType(scope.Type());
    }
    ReplaceAllIn(QStringLiteral("//rv//"),
                 QStringLiteral("regletteVisible=") + (Vars.OptionChartDrawDecl ? QStringLiteral("true") : QStringLiteral("false")) +
                     u';',
                 PageText);
    DateEvents += QStringLiteral("\r\ndateEvents[%1]=%2;").arg(n).arg(QString::number(chart.Date.TrueJulDay, 'f', 8));
  } catch (...) {
  }
}

// The six pictures beside a panel's wheel (declination and latitude strips, the 30-degree
// strip, the two strength graphs, the wheel) with their hot-spot maps; the file names,
// kept in the window's record.
QStringList T_chartWin_::WritePanelPartImages(int n, const QString& k1, const QString& k2, const QString& wheelImage) {
  TThemesList* list = ThemesList();
  const int index = WindowIndex();
  const bool strips = PanelShowsStrips(n);
  QStringList parts = {strips ? Lang(QStringLiteral("__tempfile__decl") + k2 + QStringLiteral(".png")) : QString(),
                       strips ? Lang(QStringLiteral("__tempfile__lat") + k2 + QStringLiteral(".png")) : QString(),
                       Lang(QStringLiteral("__tempfile__30deg") + k1 + QStringLiteral(".png")),
                       Lang(QStringLiteral("__tempfile__forces") + k2 + QStringLiteral(".png")),
                       Lang(QStringLiteral("__tempfile__domi") + k2 + QStringLiteral(".png")),
                       wheelImage};
  if (list && list->IsValidIndex(index)) list->Record(index).Wheels[size_t(std::clamp(n, 0, 3))].Parts = parts;
  WriteStripsAndGraphs(n, parts, k1, k2, strips, false, DeclSpots, LatSpots, Deg30Spots);
  return parts;
}

// Draws the strips and graphs named by lines 0 to 4 of `parts` (0 and 1 only with
// `strips`) and writes their hot-spot maps; with `current` the graph maps carry the
// links of the active panel's rewrite. Each picture is drawn on its own, so one that
// fails leaves the others.
void T_chartWin_::WriteStripsAndGraphs(int n, const QStringList& parts, const QString& k1, const QString& k2, bool strips,
                                       bool current, TStripSpots& decl, TStripSpots& lat, TStripSpots& deg30) {
  if (!Vars.OptionChartDrawDecl) return;
  const double stripScale = StripScaleArgument();
  auto strip = [&](int kind, int line, TStripSpots& spots) {
    try {
      Vars.RegletteDeclLatDegUsed = uint8_t(kind);
      WriteRulerStripImage(parts.at(line), *Event, 700, false, false, stripScale);
      RememberFile(n, parts.at(line));
      spots = StripSpotsOf(kind);
    } catch (...) {
    }
  };
  if (strips) {
    strip(0, 0, decl);
    strip(1, 1, lat);
  }
  strip(2, 2, deg30);
  try {
    WriteStrengthGraphImage(0, parts.at(3), *Event, false, false, 0, 0, 700, -72.0);
    WriteStrengthGraphImage(1, parts.at(4), *Event, false, false, 0, 0, 700, -72.0);
    RememberFile(n, parts.at(3));
    RememberFile(n, parts.at(4));
  } catch (...) {
  }
  auto writeMap = [&](const QString& name, const QString& key, const QString& text) {
    SaveRemembered(n, Lang(QStringLiteral("__tempfile__") + name + key + QStringLiteral(".json")), text);
  };
  if (strips) {
    writeMap(QStringLiteral("decl"), k2, StripMapJson(*Event, decl, 0, n, false));
    writeMap(QStringLiteral("lat"), k2, StripMapJson(*Event, lat, 1, n, false));
  }
  writeMap(QStringLiteral("r30"), k1, StripMapJson(*Event, deg30, 2, n, false));
  WriteGraphMaps(n, k2, current);
  Vars.RegletteDeclLatDegUsed = uint8_t(RegletteModeOfChart(Event->Chart));
}

void T_chartWin_::WriteTransitPanel(int panel, int pageArg) {
  const int i = panel;
  Event->BackupEphems();
  struct TRestore {
    TAstroEvent& e;
    ~TRestore() { e.RestoreEphems(); }
  } restore{*Event};
  TPanelScope scope(*this);
  if (Vars.Charts_kind < 0) Vars.Charts_kind = 2;
  int scale = 100;
  if (!ShowsSinglePanel() && !(Vars.Charts_kind >= 1 && Vars.Charts_kind <= 4)) scale = PanelScale(*this, i, false);
  if (i >= 1) SetPanelEphemAsChart(i);
  scope.DrawPanel(i);
  TEphem& chart = Event->Chart;
  Event->Work.ImageSize = PanelImageSize(scale);
  const int index = WindowIndex();
  TThemesList* list = ThemesList();
  const int selected = list && list->ChartWinAt(-1) ? list->ChartWinAt(-1)->Event->Chart.SelectedPoint : chart.SelectedPoint;
  const int aspects = pageArg == 0 || pageArg == 1 ? pageArg : -1;
  PanelAspects[size_t(std::clamp(i, 0, 4))] = aspects;
  const QString k1 = ChartStateFileKey(index, i, *Event, selected, aspects);
  const QString k2 = ChartShortFileKey(index, i, *Event);
  QString image = Lang(QStringLiteral("__tempfile__chart_") + k1 + QStringLiteral(".png"));
  if (i == 0) {
    if (TransitsActive) {
      image = Lang(QStringLiteral("__tempfile_base_transits_%1").arg(index) + k1 + QStringLiteral(".png"));
      if (!TransitPages.contains(image)) TransitPages.append(image);
    }
    ChartImageFile = image;
    if (list && list->IsValidIndex(index) && list->Record(index).PageUrl.isEmpty())
      PageFile = Lang(QStringLiteral("__tempfile__") + k1 + QStringLiteral(".html"));
  }
  try {
    const double rotation = ChartRotationAngle(*Event, i, LastPanelIndex() >= 1);
    // The point menu asks for the aspects of the selected point (0) or for its aspects
    // to the natal chart (1); any other page argument draws them all.
    RenderChartImageFile(PanelTexts[size_t(i)], HotSpots.get(), rotation, *Event, Event->Work.ImageSize, image, -1, i, 0,
                         aspects);
    RememberFile(i, image);
    PanelLabels[size_t(std::clamp(i, 0, 3))] = PanelHeaderLabel(chart);
    const TWheelMaps maps = BuildWheelMaps(*HotSpots, i, true);
    SaveRemembered(i, Lang(QStringLiteral("__tempfile__mapT_") + k1 + QStringLiteral(".txt")),
                   maps.divs + QStringLiteral("</style>"));
    SaveRemembered(i, Lang(QStringLiteral("__tempfile__divT_") + k1 + QStringLiteral(".txt")),
                   maps.styles + QStringLiteral("</style>"));
    SaveRemembered(i, Lang(QStringLiteral("__tempfile__") + k1 + QStringLiteral(".json")), maps.json);
    const QStringList parts = WritePanelPartImages(i, k1, k2, image);
    const QString shown = parts.at(5).isEmpty() ? TransitImageFile : parts.at(5);
    // The page needs only the picture's size: read from its header, not by decoding it.
    const QSize measured = QImageReader(shown).size();
    ImageWidths[size_t(i)] = std::max(0, measured.width());
    ImageHeights[size_t(i)] = std::max(0, measured.height());
  } catch (...) {
  }
}

void T_chartWin_::RedrawPanelImage(int panel) {
  const int n = panel;
  Event->BackupEphems();
  struct TRestore {
    TAstroEvent& e;
    ~TRestore() { e.RestoreEphems(); }
  } restore{*Event};
  TPanelScope scope(*this);
  int scale = 100;
  if (!ShowsSinglePanel() && !(Vars.Charts_kind >= 1 && Vars.Charts_kind <= 4)) scale = PanelScale(*this, n, false);
  if (n >= 1) SetPanelEphemAsChart(n);
  scope.DrawPanel(n);
  TEphem& chart = Event->Chart;
  Event->Work.ImageSize = PanelImageSize(scale);
  const int index = WindowIndex();
  PanelAspects[size_t(std::clamp(n, 0, 4))] = -1;
  const QString k1 = ChartStateFileKey(index, n, *Event, chart.SelectedPoint, -1);
  const QString k2 = ChartShortFileKey(index, n, *Event);
  const QString image = Lang(QStringLiteral("__tempfile__chart_") + k1 + QStringLiteral(".png"));
  // Each moment of an animation draws pictures of its own: the window deletes them when it
  // closes, and the animation's stop as soon as they are of no further use.
  auto keep = [this, n](const QString& path) {
    RememberFile(n, path);
    if (TransitsActive && !TransitPages.contains(path)) TransitPages.append(path);
  };
  try {
    RenderChartImageFile(PanelTexts[size_t(n)], HotSpots.get(), ChartRotationAngle(*Event, n, LastPanelIndex() >= 1),
                         *Event, Event->Work.ImageSize, image, -1, n, 0);
    keep(image);
    if (n == 0) ChartImageFile = image;
    TThemesList* list = ThemesList();
    if (list && list->IsValidIndex(index)) {
      QStringList& parts = list->Record(index).Wheels[size_t(std::clamp(n, 0, 3))].Parts;
      while (parts.size() < 6) parts.append(QString());
      parts[5] = image;
      PanelLabels[size_t(std::clamp(n, 0, 3))] = PanelHeaderLabel(chart);
      const int ruler = Vars.RegletteDeclLatDegUsed;
      const double stripScale = StripScaleArgument();
      if (ruler == 0 || ruler == 1) {
        parts[ruler] = PanelShowsStrips(n) ? Lang((ruler == 0 ? QStringLiteral("__tempfile__decl") : QStringLiteral("__tempfile__lat")) +
                                                  k2 + QStringLiteral(".png"))
                                           : QString();
        if (!parts[ruler].isEmpty()) {
          WriteRulerStripImage(parts[ruler], *Event, 700, false, false, stripScale);
          keep(parts[ruler]);
        }
      } else if (ruler == 2) {
        parts[2] = Lang(QStringLiteral("__tempfile__30deg") + k1 + QStringLiteral(".png"));
        WriteRulerStripImage(parts[2], *Event, 700, false, false, stripScale);
        keep(parts[2]);
      }
    }
    const QSize measured = QImageReader(image).size();
    ImageWidths[size_t(n)] = std::max(0, measured.width());
    ImageHeights[size_t(n)] = std::max(0, measured.height());
  } catch (...) {
  }
}

void RewriteActivePanelStrips(int panel) {
  TThemesList* list = ThemesList();
  T_chartWin_* w = list ? list->ChartWinAt(-1) : nullptr;
  if (!w) return;
  try {
    TPanelScope scope(*w);
    TEphem& chart = w->Event->Chart;
    if (chart.Kind == 109 && Vars.HoraryTropical && Vars.Opts[0]) Vars.Opts[0] = false;
    const int index = list->GetCurrentIndex();
    const int n = std::clamp(panel, 0, 3);
    const QString k1 = ChartStateFileKey(index, 0, *w->Event, chart.SelectedPoint, -1);
    const QString k2 = ChartShortFileKey(index, 0, *w->Event);
    const bool strips = w->PanelShowsStrips(n);
    QStringList parts = {strips ? Lang(QStringLiteral("__tempfile__decl") + k2 + QStringLiteral(".png")) : QString(),
                         strips ? Lang(QStringLiteral("__tempfile__lat") + k2 + QStringLiteral(".png")) : QString(),
                         Lang(QStringLiteral("__tempfile__30deg_") + k1 + QStringLiteral(".png")),
                         Lang(QStringLiteral("__tempfile__forces_") + k2 + QStringLiteral(".png")),
                         Lang(QStringLiteral("__tempfile__Domi_") + k2 + QStringLiteral(".png"))};
    TStripSpots decl{}, lat{}, deg30{};
    w->WriteStripsAndGraphs(n, parts, k1, k2, strips, true, decl, lat, deg30);
    // The page reads the panel's pictures from lines 0 to 5: the new names take the
    // place of the old ones, and the wheel drawn last for the panel stays line 5.
    QStringList& lines = list->Record(index).Wheels[size_t(n)].Parts;
    const QString wheel = lines.size() > 5 && !lines.at(5).isEmpty() ? lines.at(5) : w->ChartImageFile;
    lines = parts << wheel;
  } catch (...) {
  }
  Vars.RegletteDeclLatDegUsed = uint8_t(RegletteModeOfChart(w->Event->Chart));
}

void T_chartWin_::WriteGraphMaps(int panel, const QString& key, bool current) {
  // The graphs are drawn at 72 - 3 = 69 percent of the default scale (the -72 above):
  // the maps are laid out at the same scale, so each hot spot lies over its box.
  const TGraphMaps maps = BuildGraphMaps(*Event, panel, 0.69, current);
  auto write = [&](const QString& name, const QString& text) {
    SaveRemembered(panel, Lang(QStringLiteral("__tempfile__") + name + key + QStringLiteral(".json")), text);
  };
  write(QStringLiteral("forces"), maps.strengths);
  write(QStringLiteral("dominantes"), maps.dominants);
}
