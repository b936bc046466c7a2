#pragma once
// The astro-cartography window, hosted in a tab of the main window: a toolbar strip
// ("base_worlddmap.htm") over a map browser. Mode 0 draws the chart on the world
// map: where each point culminated, anti-culminated, rose and set at the chart's
// moment ("astrocarto_map.htm" over the program's own map picture); a click on a line
// opens what living on it brings. Mode 1 shows the local space of the birthplace, the
// page of information kind 68 (BuildLocalSpacePage).
#include "texts/AstroCartoLines.h"

#include <QWidget>
#include <memory>

class TAstroEvent;
class TBrowserView;

class TAstroCarto : public QWidget {
  Q_OBJECT
public:
  TAstroCarto(QWidget* sheet, int mode, const QString& title, TAstroEvent& chart);
  ~TAstroCarto() override;

  int Mode() const { return mode_; }
  TBrowserView* EmbeddedWB1 = nullptr;  // toolbar
  TBrowserView* EmbeddedWB2 = nullptr;  // map
  // The page the window's record names: the toolbar copy (mode 0), the local-space page (mode 1).
  const QString& PageFile() const { return pageFile_; }
  const QString& MapPage() const { return mapPage_; }
  const TAstroCartoLines& Lines() const { return lines_; }
  const QString& PrintHeader() const { return printHeader_; }
  TAstroEvent& Chart() { return *chart_; }
  // The file of the last line text shown.
  const QString& LineTextFile() const { return lineTextFile_; }

  void SendDataToPage();
  void ShowLineText(int point);
  void RunPageScript(const QString& script);
  bool ToolbarCommand(const QString& url);
  bool MapCommand(const QString& url);
  void PrintMap();
  // The map's page as drawn, to the print window.
  void PrintPage(const QString& html);

signals:
  // The data reached the page (mode 0) or the page asked for its drawing (mode 1).
  void dataSent();

private:
  int mode_ = 0;
  QString title_;
  std::unique_ptr<TAstroEvent> chart_;
  QString printHeader_;
  QString infoName_, infoRest_;
  QString pageFile_, mapPage_;
  QString lineTextFile_;
  TAstroCartoLines lines_;
  bool destroying_ = false;
};
