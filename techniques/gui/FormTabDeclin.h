#pragma once
// The declinations window: the declinations of a chart's points over a period
// (progressed, converse or in transit), their meetings found and drawn as a graph in
// a document tab of the main window. The page ("baseGrDecl.htm") shows the picture
// and lays the event markers over it; its commands print the graph, show the legend,
// list the events, change the zoom and open the meaning of one event.
#include "foundation/WindowObject.h"
#include "techniques/DeclinationEvents.h"
#include "techniques/DeclinationGraph.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class Tgraph;

class TFormTabDeclin : public TWindowObject {
public:
  // The window on a copy of `chart` for the period chosen in the dialog: its page
  // written and its events found (a wait window shows the sampling). nullptr when
  // the page cannot be written (the user was told). The caller registers the window
  // and shows its tab, then calls Draw.
  static std::unique_ptr<TFormTabDeclin> Create(TAstroEvent& chart, int year, int month, int day, int kind,
                                                int dayCount, QWidget* owner = nullptr);
  ~TFormTabDeclin() override;

  TAstroEvent* Chart() override { return Event.get(); }
  QString IdentifyingText() const override { return Description; }
  bool HandleCommand(const QString& url) override;
  void PageLoaded() override { UpdatePage(); }

  // The screen picture and its hints written (new file names each time), then the page
  // told to show them. Nothing when the sampling failed.
  void Draw();
  // The main caption and the page script that shows the last picture.
  void UpdatePage();
  // The list of the events sorted by date, as a page.
  void WriteListPage(const QString& path);
  // The meaning of one event in a dialog; nothing beyond ±30° of declination.
  void ShowEventInterpretation(const TDeclEvent& event);
  // Prints the graph on as many landscape pages as it needs; false when nothing was printed.
  bool Print();
  // The date of an event as the list dates it, and as its meaning dates it.
  double ListDateOf(const TDeclEvent& event) const;
  double InterpretationDateOf(const TDeclEvent& event) const;

  // Installed by the main window.
  std::function<void(int)> ShowHelpTopic;
  std::function<void(const QString&)> SetMainCaption;
  std::function<int()> ClientWidth;  // the main window's client width in pixels
  QWidget* Owner = nullptr;           // of the dialogs and the print job

  std::unique_ptr<TAstroEvent> Event;
  TDeclinationSearch Search;
  TDeclinationPeriod Period;
  std::array<bool, kDeclPointCount> PointShown{};
  bool HasEvents = false;  // the sampling ran through
  std::unique_ptr<Tgraph> Graph;
  std::vector<TDeclHint> Hints;
  double Zoom = 1.0;
  int ScreenOriginX = 70;
  int ImageWidth = 0, ImageHeight = 0;
  int HelpContext = 361;
  QString Title, TitleLine, PeriodTitle, ImageName, PageFile, Description, ChartData;
  // The last script UpdatePage ran (what the page was told).
  QString LastScript;

private:
  TFormTabDeclin();
  TDeclinationGraph NewGraphDrawer();
  // A page (the legend, the list, an event's meaning) in the information window, opened
  // once the page command that asked for it has been answered.
  void ShowPageWindow(const QString& caption, const QString& path);
  // Gone with the window: a page window asked for just before it closed does not open.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The counter of the window's temporary files (pages, pictures, lists), shared by
// every declinations window of the run.
int DeclTempCounter();
