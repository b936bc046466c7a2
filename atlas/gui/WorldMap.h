#pragma once
// The world maps of the atlas: a town on the Earth beside the atlas's countries and
// towns, with the town's zone history. Two near-twin windows share one body
// (TWorldMapView): `TwinWorldMap`, hosted in a tab of the main window with a strip of
// links above it, and `TdlgWorldMap`, a modal dialog that keeps its place in app.ini
// (section "WinWMap"), opened by `ShowCityOnWorldMap`.
//
// The map is our own page ("gm_search.htm" of the language folder) over the picture
// that TWorldMapRenderer draws; the page gets the town as JSON (`setPlace`) and answers
// "MapDownloadTerminated" once loaded, "call_help" and "closewin" by navigation.
// Nothing is fetched from the web.
#include "foundation/TrueDate.h"
#include "platform/MessageQueue.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class TAtlasCitiesDataSet;
class TAtlasCountriesDataSet;
class TBrowserView;
class TDBFinderEdit;
class TFinderGridModel;

// The strip's window-opening commands are told by IsOpenWindowCommand (foundation/DataModule.h).

// What opens a help topic; the main window installs it.
void SetWorldMapHelp(std::function<void(int topic)> help);
void ShowWorldMapHelp(int topic);

// The zone history of a town as the rows of the page "baseFuseaux.html": its recorded
// changes until the zone rules take over, then the periods of its zone. The
// local-mean-time row (a zone's first row) is the town's own, signed as the others
// (hours west of Greenwich, "-" east of it).
QString ZoneHistoryRows(const tcity& city);
// The whole page, written in the language folder; its path (empty on failure).
QString WriteZoneHistoryPage(const tcity& city);

class TWorldMapView : public QWidget, public TMessageReceiver {
  Q_OBJECT
public:
  // `inTab`: the body of TwinWorldMap (its page-loaded relocation and timer).
  TWorldMapView(const tcity& place, bool inTab, QWidget* parent = nullptr);
  ~TWorldMapView() override;

  const tcity& Place() const { return place_; }
  TBrowserView* MapBrowser() const { return map_; }
  // The last place handed to the page, as JSON.
  QString LastRequest() const { return lastRequest_; }
  bool FirstLoad() const { return firstLoad_; }
  const QStringList& Regions() const { return regions_; }

  // The atlas's current town as the window reads it (elevation below -2000 read as 10).
  tcity CurrentCity() const;
  // The atlas's current country in the edition's language.
  QString CountryName() const;
  // Shows the current town on the map with four decimals (WM_SHOWCITYONMAP).
  void ShowCity();
  // Hands a place to the map page, its coordinates with that many decimals.
  void RequestMap(const QString& name, double latitude, double longitude, const QString& region,
                  const QString& country, int decimals);
  // The map of the current town (virtual Update of the form): four decimals.
  virtual void UpdateMap();
  void Button1Click();  // "Afficher la ville sélectionnée": five decimals
  void Button2Click();  // "Fuseaux": the zone history
  virtual void Button3Click() = 0;
  // The atlas back on this window's own country and town.
  void Relocate();

  TDBFinderEdit* DBFinderEdit1 = nullptr;  // countries
  TDBFinderEdit* DBFinderEdit2 = nullptr;  // towns
  QTableView* DBGrid2 = nullptr;           // countries
  QTableView* DBGrid1 = nullptr;           // towns
  QLabel* Flag = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
  QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;
  QTimer* Timer1 = nullptr;

signals:
  void mapShown();

protected:
  qint64 HandleMessage(const TMessage& message) override;
  virtual bool MapCommand(const QString& url);
  virtual void DocumentComplete();
  void CountryMoved();
  void CityMoved();
  void RebuildRegions();
  void WritePlaceToPage();

  tcity place_;
  bool inTab_ = false;
  bool firstLoad_ = true;
  bool pageLoaded_ = false;
  QString lastCountry_;
  QString lastRequest_;
  QStringList regions_;
  TBrowserView* map_ = nullptr;
  TAtlasCountriesDataSet* countries_ = nullptr;
  TAtlasCitiesDataSet* cities_ = nullptr;
  TFinderGridModel *countryModel_ = nullptr, *cityModel_ = nullptr;
  QString lastShownName_;
  int lastShownIndx_ = -1;
};

class TwinWorldMap : public TWorldMapView {
  Q_OBJECT
public:
  // The window of the main window's tab: its record's id closes it.
  TwinWorldMap(const tcity& place, TWindowId record, QWidget* parent = nullptr);
  ~TwinWorldMap() override;
  TBrowserView* StripBrowser() const { return strip_; }
  void Button3Click() override;
  // The tab became the current one: the atlas goes back to this window's town.
  Q_INVOKABLE void TabActivated();
  // The map stops following the atlas until its tab is activated again (WM_MAPFREEZEDATA).
  void Freeze();
  bool Frozen() const { return frozen_; }

protected:
  qint64 HandleMessage(const TMessage& message) override;
  bool StripCommand(const QString& url);
  void DocumentComplete() override;

private:
  TBrowserView* strip_ = nullptr;
  QString stripFile_;  // the strip's page, written for this window
  TWindowId record_ = 0;
  bool frozen_ = false;
};

// To the modal map's window (its view): with w = kRaiseMapDialogKey the dialog comes to the front.
constexpr quint32 WM_RAISEMAPDIALOG = 0x0464;
constexpr int kRaiseMapDialogKey = 1958;

class TdlgWorldMap : public QDialog {
  Q_OBJECT
public:
  TdlgWorldMap(QWidget* parent, bool savePosition, const tcity& place);
  ~TdlgWorldMap() override;
  TWorldMapView* View() const { return view_; }
  void SetSavePosition(bool save) { savePosition_ = save; }
  void SavePosition();

private:
  TWorldMapView* view_ = nullptr;
  bool savePosition_ = false;
};

// Opens the modal map on a place, where it was last closed (30, 50, 760 × 570 at first).
void ShowCityOnWorldMap(const tcity& place, QWidget* parent = nullptr);
