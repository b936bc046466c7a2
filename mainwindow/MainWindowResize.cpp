// The main window moved or resized: its bounds for the next start, the zoom of the chart
// pages for its monitor, the chart size for its height, and every chart page redrawn once.
// The window system here tells no start or end of a drag: a short timer, started again by
// each resize or move, stands for its end, so a drag redraws the pages once.
#include "mainwindow/MainWindow.h"
#include "mainwindow/WindowResize.h"

#include "drawing/DrawGraph.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Variables.h"
#include "foundation/gui/MonitorSpan.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/ThemesList.h"

#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <cmath>

int ZoomForMonitorWidth(int zoom, int monitorWidth) {
  if (zoom == 100 && monitorWidth < 1100) return 120;
  if (zoom == 120 && monitorWidth > 1100) return 100;
  return zoom;
}

int ChartSizePercentFor(int clientHeight, int desktopHeight, int band, int zoom) {
  if (desktopHeight - band == 0) return 90;
  const int percent = int(std::lround(double(clientHeight - band) / double(desktopHeight - band) * 111.0)) + zoom - 100;
  return percent < 0 ? 90 : percent;
}

int DefaultLeftSplitter(int screenWidth, int monitorWidth) {
  return screenWidth - int(std::lround(monitorWidth * 560.0 / 800.0));
}

int DefaultRightSplitter(int monitorWidth) { return int(std::lround(monitorWidth * 520.0 / 800.0)); }

void TMyrel_Astro_2::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The window's own rectangle, without the frame the window manager adds: the one
  // the next start gives back.
  if (!isMaximized() && !isMinimized()) {
    Vars.MainWindowLeft = geometry().x();
    Vars.MainWindowTop = geometry().y();
  }
  // The size a chart opened now is drawn at; the pages already open follow at the end.
  if (!m_destroying) UpdateChartSizePercent();
  RestartResizeTimer();
}

void TMyrel_Astro_2::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  RestartResizeTimer();
}

void TMyrel_Astro_2::RestartResizeTimer() {
  if (m_destroying) return;
  // Made at the first resize, so that the start-up does no more work.
  if (!m_resizeTimer) {
    m_resizeTimer = new QTimer(this);
    m_resizeTimer->setObjectName(QStringLiteral("TimerResize"));
    m_resizeTimer->setSingleShot(true);
    m_resizeTimer->setInterval(200);
    connect(m_resizeTimer, &QTimer::timeout, this, [this] { FormResize(); });
  }
  m_resizeTimer->start();
}

void TMyrel_Astro_2::FinishPendingResize() {
  if (!m_resizeTimer || !m_resizeTimer->isActive()) return;
  m_resizeTimer->stop();
  FormResize();
}

void TMyrel_Astro_2::FormResize() {
  if (m_destroying) return;
  // 2.
  if (m_startupDone && !isMaximized() && !isMinimized()) {
    const QRect bounds = geometry();
    Vars.MainWindowLeft = bounds.x();
    Vars.MainWindowTop = bounds.y();
    Vars.MainWindowRight = bounds.x() + bounds.width();
    Vars.MainWindowBottom = bounds.y() + bounds.height();
  }
  // 3. The monitor that holds a point just inside the window's corner.
  const QList<QScreen*> screens = QGuiApplication::screens();
  const QPoint probe = geometry().topLeft() + QPoint(20, 20);
  int index = 0;
  for (int i = 0; i < screens.size(); ++i)
    if (screens.at(i)->geometry().contains(probe)) index = i;
  const QScreen* screen = screens.isEmpty() ? nullptr : screens.at(index);
  if (index != MainMonitorIndex) MonitorChanged(index, screen ? screen->geometry().width() : 1024);
  // 4.
  const int monitorWidth = screen ? screen->geometry().width() : 1024;
  const int screenWidth = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().width()
                                                            : monitorWidth;
  if (Vars.ChartSplitterPositionL == 0) Vars.ChartSplitterPositionL = DefaultLeftSplitter(screenWidth, monitorWidth);
  if (Vars.ChartSplitterPositionR == 0) Vars.ChartSplitterPositionR = DefaultRightSplitter(monitorWidth);
  // 5.
  UpdateChartSizePercent();
  // 6.
  if (m_list && m_list->Count() > 0) UpdateChartPagesAfterResize();
}

void TMyrel_Astro_2::UpdateChartSizePercent() {
  // The height left to the pages against the height of the window's monitor, with the zoom.
  const QList<QScreen*> screens = QGuiApplication::screens();
  const QScreen* screen = MainMonitorIndex >= 0 && MainMonitorIndex < screens.size() ? screens.at(MainMonitorIndex)
                                                                                     : QGuiApplication::primaryScreen();
  const int client = centralWidget() ? centralWidget()->height() : height();
  const int desktop = screen ? screen->geometry().height() : client;
  m_chartSizePercent = ChartSizePercentFor(client, desktop, ScaleToScreen(35, false), Vars.ZoomPosition);
}

void TMyrel_Astro_2::MonitorChanged(int index, int monitorWidth) {
  MainMonitorIndex = index;
  Vars.ZoomPosition = ZoomForMonitorWidth(Vars.ZoomPosition, monitorWidth);
  UpdateScreenDrawingWidth();
}

void TMyrel_Astro_2::UpdateChartPagesAfterResize() {
  DetectMultiMonitorSpan(this);
  const int remembered = m_list->GetCurrentIndex();
  for (int i = 0; i < m_list->Count(); ++i) {
    if (!m_list->IsFormChart(i)) continue;
    m_list->SetCurrentIndex(i);
    FindActiveTabEntry();
    ::UpdateChartPageScript(i, -1, 1, true, m_list->GetActiveWheel(i));
  }
  ++m_resizeUpdates;
  if (m_list->IsValidIndex(remembered)) {
    m_list->SetCurrentIndex(remembered);
    FindActiveTabEntry();
  }
}
