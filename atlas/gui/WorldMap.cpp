#include "atlas/gui/WorldMap.h"

#include <QUrl>

#include "atlas/DataModule.h"
#include "atlas/FinderDataSet.h"
#include "atlas/WorldMapRenderer.h"
#include "atlas/gui/CountryFlags.h"
#include "atlas/gui/FinderControls.h"
#include "foundation/DataModule.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/IniFile.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/StripPage.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The size the map picture is drawn at; the page scales it to its window.
const QSize kMapSize(1440, 720);
// A zone's first row (its local mean time) starts before this julian day.
constexpr double kZoneStartRow = 1751057.0;

std::function<void(int)>& HelpHandler() {
  static std::function<void(int)> help;
  return help;
}

int& ZonePageCounter() {
  static int counter = 0;
  return counter;
}

// "hh:mm" of an offset in hours west of Greenwich: a blank before it when not
// negative, "-" when negative (east of Greenwich).
QString SignedOffset(double hours) {
  const TAngleParts a = SplitAngle(hours, TShownTo::Minute);
  return (a.Negative ? QStringLiteral("-") : QStringLiteral(" ")) + QString::asprintf("%.2d:%.2d", a.Degrees, a.Minutes);
}

}  // namespace

// ---- The grids of countries and towns ----

class TFinderGridModel : public QAbstractTableModel {
public:
  TFinderGridModel(TFinderDataSet* data, QString field, QObject* parent)
      : QAbstractTableModel(parent), data_(data), field_(std::move(field)) {}
  void SetTitle(const QString& title) { title_ = title; }
  void SetField(const QString& field) {
    beginResetModel();
    field_ = field;
    endResetModel();
  }
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : data_->RecordCount(); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return data_->FieldTextAt(index.row(), field_).trimmed();
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role == Qt::DisplayRole && o == Qt::Horizontal && section == 0) return title_;
    return {};
  }

private:
  TFinderDataSet* data_;
  QString field_, title_;
};

namespace {

QTableView* NewGrid(QWidget* parent, const char* name, QAbstractItemModel* model) {
  auto* grid = new QTableView(parent);
  grid->setObjectName(QLatin1String(name));
  grid->setModel(model);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(18);
  grid->horizontalHeader()->setStretchLastSection(true);
  return grid;
}

void SelectGridRow(QTableView* grid, int row) {
  if (!grid || row < 0 || row >= grid->model()->rowCount()) return;
  const QSignalBlocker block(grid->selectionModel());
  grid->selectRow(row);
  grid->scrollTo(grid->model()->index(row, 0));
}

}  // namespace

// ---- Commands of the pages ----

void SetWorldMapHelp(std::function<void(int)> help) { HelpHandler() = std::move(help); }

void ShowWorldMapHelp(int topic) {
  if (HelpHandler()) HelpHandler()(topic);
}

// ---- The zone history ----

QString ZoneHistoryRows(const tcity& city) {
  TDataModule2& atlas = DataModule2();
  QString rows;
  const auto row = [&rows](const QString& date, const QString& offset, bool rule) {
    rows += QStringLiteral("<tr>\r\n   <td>") + date + QStringLiteral("</td>\r\n") +
            (rule ? QStringLiteral("   <td>&nbsp;") : QStringLiteral("   <td style=\"text-align: right\">")) + offset +
            QStringLiteral("</td>\r\n</tr>\r\n");
  };
  double lastDate = 2415020.5;  // 1 January 1900
  for (const TZoneChangeRow& change : atlas.ZoneHistory(city.IndexCity)) {
    lastDate = change.FromDate;
    if (atlas.ZoneFromRules(city, lastDate)) break;
    // A zone's first row is the town's own local mean time: its longitude west, in hours.
    const double hours = change.FromDate <= kZoneStartRow ? -city.Longitude / 15.0 : change.decal / 900.0;
    row(FormatJulDayText(1, change.FromDate), SignedOffset(hours), false);
  }
  TTZ& tz = atlas.Tz();
  if (city.TimeZone.isEmpty() || !tz.HasZone(city.TimeZone)) return rows;
  tz.OffsetAt(city.TimeZone, lastDate - 1);
  if (!tz.BuildZonePeriods()) return rows;
  const std::vector<TFus>& periods = tz.Periods;
  // From the period in force at the last date on.
  size_t first = 1;
  for (size_t k = 1; k < periods.size(); ++k)
    if (periods[k].StartJd > lastDate) {
      first = k - 1;
      break;
    }
  if (first == 0) first = 1;
  for (size_t k = first; k < periods.size(); ++k)
    row(FormatJulDayText(1, periods[k].StartJd), SignedOffset(-periods[k].Offset), true);
  return rows;
}

QString WriteZoneHistoryPage(const tcity& city) {
  QString page = ReadPageTemplate(LangResPath(QStringLiteral("baseFuseaux.html")));
  if (page.isEmpty()) return {};
  QString body = QStringLiteral(
      "<div id=\"mbody\" style=\"margin: auto;  position: absolute; top: 51px; left: 0; bottom: 0; overflow: auto; "
      "background-image: url(css/img/blanc-trans.png)\"><div style=\" padding: 5mm; position: relative: bottom: 0; "
      "overflow: hidden\">");
  body += QStringLiteral("<h1>") + HtmlEscape(GetResText(QStringLiteral("fh_2"))) + QStringLiteral("</h1>");
  body += HtmlEscape(FormatResText(QStringLiteral("fh_1"), city.CityName));
  body += HtmlEscape(GetResText(QStringLiteral("fh_3")));
  body += QStringLiteral("<p>&nbsp;</p><center>");
  body += QStringLiteral(
      "<table class=\"aspectsLines1\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\" "
      "style=\"border-collapse:collapse; border: 1px solid #ABCCD1;\">\r\n");
  body += ZoneHistoryRows(city);
  body += QStringLiteral("</table></center></div></div>");
  page.replace(QStringLiteral("<!--body-->"), body);
  const QString path = LangResPath(QStringLiteral("__tempfile__fus") + QString::number(ZonePageCounter()) +
                                   QStringLiteral(".html"));
  ++ZonePageCounter();
  return SaveStrToFile(path, AccentsToHtml(page)) ? path : QString();
}

// ---- The shared body ----

TWorldMapView::TWorldMapView(const tcity& place, bool inTab, QWidget* parent)
    : QWidget(parent), place_(place), inTab_(inTab) {
  setObjectName(QStringLiteral("WorldMapView"));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TDataModule2& atlas = DataModule2();
  countries_ = new TAtlasCountriesDataSet(atlas, this);
  cities_ = new TAtlasCitiesDataSet(atlas, this);
  countries_->Open();
  cities_->Open();

  // The tab's strip of links goes above the content.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* content = new QWidget(this);
  outer->addWidget(content, 1);
  auto* layout = new QHBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  map_ = new TBrowserView(content);
  map_->setObjectName(QStringLiteral("EmbeddedWB1"));
  map_->Page()->SetLocalOnly(true);
  map_->Page()->SetCommandHandler([this](const QUrl& url) { return MapCommand(url.toString()); });
  connect(map_->Page(), &QWebEnginePage::loadFinished, this, [this](bool) { DocumentComplete(); });
  layout->addWidget(map_, 1);

  auto* panel = new QWidget(content);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFixedWidth(250);
  auto* side = new QVBoxLayout(panel);
  side->setContentsMargins(4, 4, 4, 4);
  Label1 = new QLabel(panel);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  side->addWidget(Label1);
  Flag = new QLabel(panel);
  Flag->setObjectName(QStringLiteral("DBImage1"));
  Flag->setFixedSize(48, 36);
  side->addWidget(Flag);
  DBFinderEdit1 = new TDBFinderEdit(panel);
  DBFinderEdit1->setObjectName(QStringLiteral("DBFinderEdit1"));
  DBFinderEdit1->SetDataSource(countries_);
  DBFinderEdit1->SetDataField(Language() == LangEnglish ? QStringLiteral("EnName") : QStringLiteral("NameCountry"));
  side->addWidget(DBFinderEdit1);
  countryModel_ = new TFinderGridModel(countries_, DBFinderEdit1->DataField(), this);
  countryModel_->SetTitle(GetResText(QStringLiteral("_2784")));
  DBGrid2 = NewGrid(panel, "DBGrid2", countryModel_);
  side->addWidget(DBGrid2, 1);
  DBFinderEdit2 = new TDBFinderEdit(panel);
  DBFinderEdit2->setObjectName(QStringLiteral("DBFinderEdit2"));
  DBFinderEdit2->SetDataSource(cities_);
  DBFinderEdit2->SetDataField(QStringLiteral("NameCity"));
  side->addWidget(DBFinderEdit2);
  cityModel_ = new TFinderGridModel(cities_, QStringLiteral("NameCity"), this);
  if (inTab_) cityModel_->SetTitle(GetResText(QStringLiteral("_2781")));
  DBGrid1 = NewGrid(panel, "DBGrid1", cityModel_);
  side->addWidget(DBGrid1, 2);
  for (QLabel** l : {&Label2, &Label3, &Label4}) {
    *l = new QLabel(panel);
    (*l)->setTextFormat(Qt::PlainText);
    side->addWidget(*l);
  }
  Label2->setObjectName(QStringLiteral("Label2"));
  Label3->setObjectName(QStringLiteral("Label3"));
  Label4->setObjectName(QStringLiteral("Label4"));
  Button1 = new QPushButton(GetResText(QStringLiteral("crtogr2")), panel);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2 = new QPushButton(GetResText(QStringLiteral("_2786")), panel);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button3 = new QPushButton(GetResText(QStringLiteral("close_Win")), panel);
  Button3->setObjectName(QStringLiteral("Button3"));
  for (QPushButton* b : {Button1, Button2, Button3}) side->addWidget(b);
  Label1->setText(GetResText(QStringLiteral("crtogr1")));
  layout->addWidget(panel);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(2000);
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, [this] { Button1Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(DBFinderEdit2, &QLineEdit::returnPressed, this, [this] { Button1Click(); });
  connect(countries_, &TFinderDataSet::dataChanged, this, [this] { CountryMoved(); });
  connect(cities_, &TFinderDataSet::dataChanged, this, [this] { CityMoved(); });
  connect(DBGrid2, &QTableView::clicked, this, [](const QModelIndex& i) {
    TDataModule2& a = DataModule2();
    if (i.row() < int(a.Countries().size())) a.LocateCountryIndex(a.Countries()[size_t(i.row())].IndexCountry);
  });
  connect(DBGrid1, &QTableView::clicked, this, [](const QModelIndex& i) { DataModule2().MoveToCityRow(i.row()); });

  // The atlas on the place's country and town; the moves show them.
  Relocate();
  WorldMapRenderer().PngFile(kMapSize, LanguageFolder());
  map_->Page()->LoadFile(PolicyPageCopy(LangResPath(QStringLiteral("gm_search.htm"))));
  QApplication::restoreOverrideCursor();
}

// The window follows the atlas through its data sets, whose listeners go with them:
// the data module's own callbacks belong to other windows and stay.
TWorldMapView::~TWorldMapView() = default;

void TWorldMapView::Relocate() {
  TDataModule2& atlas = DataModule2();
  if (atlas.CurrentCountryIndex() != place_.CountryNumber) atlas.SelectCountry(place_.CountryNumber);
  CountryMoved();
  // Other windows may have left a search of a few towns: the grid lists them all again.
  atlas.QueryAllCities();
  cityModel_->Reset();
  atlas.LocateCityByIndx(place_.Indx);
  CityMoved();
}

QString TWorldMapView::CountryName() const {
  TDataModule2& atlas = DataModule2();
  const int n = atlas.CurrentCountryIndex();
  for (const TCountryRow& c : atlas.Countries())
    if (c.IndexCountry == n) return (Language() == LangEnglish ? c.EnName : c.NameCountry).trimmed();
  return {};
}

void TWorldMapView::CountryMoved() {
  TDataModule2& atlas = DataModule2();
  const QString table = atlas.CurrentCountryTableName();
  if (table != lastCountry_) {
    lastCountry_ = table;
    // The country's towns, then its regions.
    atlas.QueryAllCities();
    RebuildRegions();
    cityModel_->Reset();
    Flag->setPixmap(CountryFlag(atlas.CurrentCountryIso(), Flag->size()));
  }
  for (size_t k = 0; k < atlas.Countries().size(); ++k)
    if (atlas.Countries()[k].IndexCountry == atlas.CurrentCountryIndex()) SelectGridRow(DBGrid2, int(k));
}

void TWorldMapView::RebuildRegions() {
  regions_.clear();
  TDataModule2& atlas = DataModule2();
  const QString table = atlas.CurrentCountryTableName();
  const QHash<QString, QString> names = atlas.RegionNamesOf(table);
  for (auto it = names.cbegin(); it != names.cend(); ++it)
    regions_ << table + QLatin1Char('.') + it.key() + QLatin1Char('=') + it.value();
  regions_.sort();
}

void TWorldMapView::CityMoved() {
  TDataModule2& atlas = DataModule2();
  if (!atlas.HasCurrentCity()) return;
  SelectGridRow(DBGrid1, atlas.CityPosition());
  const tcity c = CurrentCity();
  // Back on the town already shown: the map stays as it is.
  if (c.Indx == lastShownIndx_ && c.CityName == lastShownName_) return;
  ShowCity();
}

tcity TWorldMapView::CurrentCity() const {
  tcity c = DataModule2().GetCurrentCity();
  c.CityName = c.CityName.trimmed();
  if (c.Elevation < -2000) c.Elevation = 10;
  return c;
}

void TWorldMapView::ShowCity() {
  try {
    TDataModule2& atlas = DataModule2();
    if (!atlas.HasCurrentCity()) return;
    const tcity c = CurrentCity();
    lastShownName_ = c.CityName;
    lastShownIndx_ = c.Indx;
    RequestMap(c.CityName, c.Latitude, c.Longitude, c.Region, CountryName(), 4);
    const QString key = atlas.CurrentCountryTableName() + QLatin1Char('.') + c.Region + QLatin1Char('=');
    QString region;
    for (const QString& line : regions_)
      if (line.startsWith(key)) region = line.mid(key.size());
    Label2->setText(region);
    Label4->setText(LongitudeText(c.Longitude));
    Label3->setText(LatitudeText(c.Latitude));
  } catch (...) {
    firstLoad_ = false;
  }
}

void TWorldMapView::RequestMap(const QString& name, double latitude, double longitude, const QString& region,
                               const QString& country, int decimals) {
  const double scale = std::pow(10.0, decimals);
  QJsonObject o;
  o.insert(QStringLiteral("City"), name);
  o.insert(QStringLiteral("Country"), country);
  o.insert(QStringLiteral("Region"), region);
  o.insert(QStringLiteral("Latitude"), std::round(latitude * scale) / scale);
  o.insert(QStringLiteral("Longitude"), std::round(longitude * scale) / scale);
  o.insert(QStringLiteral("Decimals"), decimals);
  o.insert(QStringLiteral("LatitudeText"), LatitudeText(latitude));
  o.insert(QStringLiteral("LongitudeText"), LongitudeText(longitude));
  o.insert(QStringLiteral("Map"), QStringLiteral("__tempfile__worldmap%1x%2.png").arg(kMapSize.width()).arg(kMapSize.height()));
  lastRequest_ = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
  WritePlaceToPage();
}

void TWorldMapView::WritePlaceToPage() {
  if (!pageLoaded_ || lastRequest_.isEmpty()) return;
  // JSON is a script value as it stands; the two line separators it may leave are not.
  QString json = lastRequest_;
  json.replace(QChar(0x2028), QStringLiteral("\\u2028")).replace(QChar(0x2029), QStringLiteral("\\u2029"));
  map_->Page()->RunScript(QStringLiteral("if (typeof setPlace === 'function') setPlace(") + json +
                          QStringLiteral(");"));
  emit mapShown();
}

void TWorldMapView::UpdateMap() { ShowCity(); }

void TWorldMapView::Button1Click() {
  TDataModule2& atlas = DataModule2();
  if (!atlas.HasCurrentCity()) return;
  const tcity c = CurrentCity();
  RequestMap(c.CityName, c.Latitude, c.Longitude, c.Region, CountryName(), 5);
}

void TWorldMapView::Button2Click() {
  if (!DataModule2().HasCurrentCity()) return;
  const QString page = WriteZoneHistoryPage(CurrentCity());
  if (page.isEmpty()) return;
  QVariantMap request;
  request.insert(QStringLiteral("page"), page);
  request.insert(QStringLiteral("mode"), 1);
  SendToMain(WM_SHOWDOCUMENT, GetResText(QStringLiteral("fh_4")), request);
}

qint64 TWorldMapView::HandleMessage(const TMessage& message) {
  if (message.id == WM_SHOWCITYONMAP) {
    ShowCity();
    return 1;
  }
  return 0;
}

bool TWorldMapView::MapCommand(const QString& url) {
  if (url.contains(QLatin1String("call_help"))) {
    ShowWorldMapHelp(HelpTopic::WorldMap);
    return true;
  }
  if (url.contains(QLatin1String("closewin"))) {
    Button3Click();
    return true;
  }
  if (url.contains(QLatin1String("MapDownloadTerminated"))) {
    if (firstLoad_) {
      DataModule2().LocateCityInCountry(place_.CountryNumber, place_.CityName, place_.Indx);
      ShowCity();
      firstLoad_ = false;
    }
    return true;
  }
  return false;
}

void TWorldMapView::DocumentComplete() {
  pageLoaded_ = true;
  if (firstLoad_) {
    firstLoad_ = false;
    ShowCity();
  }
  WritePlaceToPage();
}

// ---- The map in a tab ----

TwinWorldMap::TwinWorldMap(const tcity& place, TWindowId record, QWidget* parent)
    : TWorldMapView(place, true, parent), record_(record) {
  setObjectName(QStringLiteral("TwinWorldMap"));
  setWindowTitle(GetResTextNum(20126));
  // The strip of links above the map and the panel.
  strip_ = new TBrowserView(this);
  strip_->setObjectName(QStringLiteral("EmbeddedWB2"));
  strip_->setFixedHeight(40);
  strip_->Page()->SetCommandHandler([this](const QUrl& url) { return StripCommand(url.toString()); });
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, strip_);
  stripFile_ = WriteStripPage(GetResTextNum(20126));
  if (!stripFile_.isEmpty()) strip_->Page()->LoadFile(stripFile_);
}

TwinWorldMap::~TwinWorldMap() {
  if (!stripFile_.isEmpty()) QFile::remove(stripFile_);
}

void TwinWorldMap::Button3Click() {
  const QVariant id = QVariant::fromValue(record_);
  PostToMain(WM_CLOSEDOCTAB, id, id);
}

void TwinWorldMap::Freeze() {
  // Other windows move the atlas meanwhile: the map stops following it.
  if (frozen_) return;
  frozen_ = true;
  countries_->DisableControls();
  cities_->DisableControls();
}

void TwinWorldMap::TabActivated() {
  if (frozen_) {
    frozen_ = false;
    countries_->EnableControls();
    cities_->EnableControls();
  }
  // The atlas back on the map's own country and town.
  Relocate();
}

qint64 TwinWorldMap::HandleMessage(const TMessage& message) {
  if (message.id == WM_MAPFREEZEDATA) {
    Freeze();
    return 1;
  }
  if (message.id == WM_TABACTIVATED) {
    TabActivated();
    return 1;
  }
  return TWorldMapView::HandleMessage(message);
}

bool TwinWorldMap::StripCommand(const QString& url) {
  // The tab row's buttons send their commands percent-encoded.
  const QString lower = QUrl::fromPercentEncoding(url.toUtf8()).toLower();
  if (!IsOpenWindowCommand(lower) && lower.contains(QLatin1String(".htm"))) return false;
  // The strip's own two links act here; the others go to the main window.
  if (lower.contains(QLatin1String("closewin"))) {
    Button3Click();
    return true;
  }
  if (lower.contains(QLatin1String("call_help"))) {
    ShowWorldMapHelp(HelpTopic::WorldMap);
    return true;
  }
  Freeze();
  // The address as the page gave it: a window's button names its page with its capitals.
  PostToMain(WM_RUNPAGECOMMAND, 0, url);
  return true;
}

void TwinWorldMap::DocumentComplete() {
  if (!firstLoad_) return TWorldMapView::DocumentComplete();
  // First load: the atlas on the place again, the town shown, then the timer's request.
  try {
    DataModule2().LocateCityByIndx(place_.Indx);
  } catch (...) {
  }
  TWorldMapView::DocumentComplete();
  Timer1->start();
}

// ---- The modal map ----

namespace {
constexpr char kSection[] = "WinWMap";
}

TdlgWorldMap::TdlgWorldMap(QWidget* parent, bool savePosition, const tcity& place)
    : QDialog(parent), savePosition_(savePosition) {
  setObjectName(QStringLiteral("dlgWorldMap"));
  const TIniFile ini(AppIniPath());
  setGeometry(ini.ReadInteger(QLatin1String(kSection), QStringLiteral("X"), 30),
              ini.ReadInteger(QLatin1String(kSection), QStringLiteral("Y"), 50),
              ini.ReadInteger(QLatin1String(kSection), QStringLiteral("W"), 760),
              ini.ReadInteger(QLatin1String(kSection), QStringLiteral("H"), 570));
  setWindowTitle(GetResTextNum(20126));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  struct TDialogView : TWorldMapView {
    TDialogView(const tcity& p, TdlgWorldMap* dialog) : TWorldMapView(p, false, dialog), dialog_(dialog) {}
    void Button3Click() override { dialog_->reject(); }
    qint64 HandleMessage(const TMessage& message) override {
      // Another window asks for the map in front of it; the key keeps stray numbers out.
      if (message.id == WM_RAISEMAPDIALOG) {
        if (message.w.toInt() != kRaiseMapDialogKey) return 0;
        dialog_->raise();
        dialog_->activateWindow();
        return 1;
      }
      return TWorldMapView::HandleMessage(message);
    }
    TdlgWorldMap* dialog_;
  };
  view_ = new TDialogView(place, this);
  layout->addWidget(view_);
  // The given place, three decimals, until the page reports.
  view_->RequestMap(place.CityName, place.Latitude, place.Longitude, place.Region, view_->CountryName(), 3);
}

TdlgWorldMap::~TdlgWorldMap() {
  if (savePosition_) SavePosition();
}

void TdlgWorldMap::SavePosition() {
  TIniFile ini(AppIniPath());
  const QRect g = geometry();
  ini.WriteInteger(QLatin1String(kSection), QStringLiteral("X"), g.x());
  ini.WriteInteger(QLatin1String(kSection), QStringLiteral("Y"), g.y());
  ini.WriteInteger(QLatin1String(kSection), QStringLiteral("W"), g.width());
  ini.WriteInteger(QLatin1String(kSection), QStringLiteral("H"), g.height());
  ini.UpdateFile();
}

void ShowCityOnWorldMap(const tcity& place, QWidget* parent) {
  TdlgWorldMap dialog(parent ? parent : QApplication::activeWindow(), false, place);
  dialog.View()->DBFinderEdit2->setText(place.CityName);
  dialog.exec();
  dialog.SetSavePosition(true);
}
