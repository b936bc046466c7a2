/*
 * Gives a chart window its hot-spot list and its renderer, steps the 90-degree dial pointer, and
 * tears the window down. The renderer receives plain pointers to the window's hot spots and event
 * and to one image shared by the whole process, so the hot-spot list has to be in place before the
 * renderer is created. A dial step changes the event's work record first, then rebuilds the page
 * from it.
 */
#include "mainwindow/ChartDrawingGlue.h"

#include "chart/AstroEvent.h"
#include "chart/IndianChart.h"
#include "drawing/DrawChart.h"
#include "drawing/DrawGraph.h"
#include "drawing/PlanesPos.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/ThemesList.h"

#include <QImage>

namespace {

// The off-screen image every chart tab's renderer is bound to; the chart pictures
// draw on images of their own.
QImage& SharedBitmap() {
  static QImage image(1, 1, QImage::Format_ARGB32);
  return image;
}

}  // namespace

std::unique_ptr<TListPlanesPos> NewHotSpotList() { return std::make_unique<TListPlanesPos>(); }

void ResetHotSpots(T_chartWin_& w) {
  if (w.HotSpots) w.HotSpots->Reset(0);
}

void CreateChartDrawing(T_chartWin_& w) {
  w.Drawing = std::make_unique<TDrawChart>(w.HotSpots.get(), nullptr, &SharedBitmap(), w.Event.get());
  w.Drawing->Graph->ResetScale();
}

void ReloadChartDesign(T_chartWin_& w) {
  if (!w.Drawing) return;
  QString name;
  w.Drawing->GetModelName(name);
  w.Drawing->LoadModel(name);
}

void EnsureDrawingScale(T_chartWin_& w) {
  if (w.Drawing && w.Drawing->Graph->GetScale() == 0) w.Drawing->Graph->SetScale(1.0f);
}

void StepDial(T_chartWin_& w, bool forward) {
  if (!w.Drawing) return;
  TAstroEventWorkRecord& work = w.Event->Work;
  w.Drawing->DialCounter = 0;
  Vars.Roue90_Optionsincrement = w.DialStep;
  // The pointer is kept as a longitude: every drawing derives its dial position from it,
  // so the step moves the longitude, and the position follows at once.
  switch (w.DialStep) {
    case 0: {
      const int body = w.Drawing->StepSelectedBody(forward);
      // A negative body leaves the pointer where it was; the page is still rebuilt below.
      if (body < 0) break;
      work.Dial90PointerIndex = body;
      work.Dial90PointerLongitude = w.Drawing->SelectedBodyLongitude;
      break;
    }
    case 1:
      work.Dial90PointerLongitude += forward ? 1.0 : -1.0;
      break;
    default:
      // One sixtieth of a degree, an arc minute.
      work.Dial90PointerLongitude += (forward ? 1.0 : -1.0) / 60.0;
      break;
  }
  // A one-degree step forward from 359.5 gives 360.5, which wraps to 0.5.
  work.Dial90PointerLongitude = FloatMod(work.Dial90PointerLongitude, 360.0);
  work.Dial90PointerPosition = Dial90Position(*w.Event, work.Dial90PointerLongitude);
  // The selection is only lent to the page build and put back afterwards.
  const int selected = w.Event->Chart.SelectedPoint;
  if (forward && Vars.Infos_En_Cours == 23) w.Event->Chart.SelectedPoint = work.Dial90PointerIndex;
  TThemesList* list = ThemesList();
  w.BuildChartPage(list ? list->GetCurrentIndex() : 0, 1);
  w.Event->Chart.SelectedPoint = selected;
}

T_chartWin_::~T_chartWin_() {
  // The charts kind is global, so a window closed while zoomed must restore it for the others.
  if (ZoomActive) Vars.Charts_kind = ZoomSavedChartsKind;
  for (PEphem& p : ZoomSavedEphems) DisposeEphem(p);
  for (PEphem& p : TransitSavedEphems) DisposeEphem(p);
  // The renderer goes first because it was given pointers to the two objects released after it.
  Drawing.reset();
  HotSpots.reset();
  Event.reset();
}
