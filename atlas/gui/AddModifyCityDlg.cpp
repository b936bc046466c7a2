/*
 * Runs a three-page dialog that adds a city to the atlas or changes one, and builds the HTML page
 * with a zone's history. Page 1 is filled from the record or from a place look-up, and leaving it
 * checks the fields and copies them into edited_. Page 2 chooses between a new time zone and one
 * shared with a listed city, and page 3 lists the cities whose zone can be taken, held in rows_
 * with the chosen zone in zoneIndex_. The atlas module is shared and works on a current country,
 * so the steps that list or write cities select country_ first.
 */
#include "atlas/gui/AddModifyCityDlg.h"

#include "atlas/CityNames.h"
#include "atlas/WebPlaces.h"
#include "atlas/gui/CountryFlags.h"
#include "atlas/gui/CityPanel.h"
#include "atlas/gui/ZoneChangeDlgs.h"
#include "foundation/DatedPlace.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/ShownAngles.h"
#include "foundation/StringUtils.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"
#include "platform/gui/BrowserPage.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

#include <cmath>

namespace {

// Julian day that marks the first change of a zone. CreateNewZone writes it and ZoneHistoryHtml
// recognises the row by it, so both have to use the same value.
constexpr double kYearZero = 1721057.5;
// Grows with each ShowZoneHistory call and is shared by the dialogs of one run, so a new history
// page gets a file name of its own: first __tempfile__fus100.html, then 101 and so on.
int g_historyPage = 100;  // numbers the zone-history pages

// The range also limits values set from code: QSpinBox pulls a value outside it to the nearest
// bound, so an elevation of 7000 put into SpinsEdit4 becomes 6000.
QSpinBox* Spin(QWidget* parent, const char* name, int x, int y, int low, int high, int width = 52) {
  auto* s = NewFormChild<QSpinBox>(parent, name, x, y, width, 24);
  s->setRange(low, high);
  return s;
}

// A box that already shows the value is left alone, so refilling the form does not disturb it.
void SetIfDifferent(QSpinBox* s, int v) {
  if (s->value() != v) s->setValue(v);
}

QString OffsetText(double hours, bool spaceWhenPositive) {
  int h = 0, m = 0;
  SplitHoursMinutes(hours + (hours >= 0 ? 1e-7 : -1e-7), h, m);
  const QString text = QString::asprintf("%.2d:%.2d", h, m);
  if (hours < 0) return QLatin1Char('-') + text;
  return spaceWhenPositive ? QLatin1Char(' ') + text : text;
}

}  // namespace

// Reads the answer that is packed into an address as fields joined by '&'. An address without '&'
// is no answer and gives nullopt. "answer/Error18&" gives an error with code 18, and
// "x/CH&Bern&46.9" gives the fields CH, Bern and 46.9.
std::optional<TWebAnswer> ParseWebAnswer(const QString& address) {
  const qsizetype amp = address.indexOf(QLatin1Char('&'));
  if (amp < 0) return std::nullopt;
  // The search runs backwards from the first '&', so a slash in a later field, as in
  // Europe/Zurich, is not taken for the start of the answer. With no slash before it, the result
  // is -1 and the whole address is used.
  const qsizetype slash = address.lastIndexOf(QLatin1Char('/'), amp);
  const QString part = address.mid(slash + 1);
  TWebAnswer a;
  const qsizetype error = part.indexOf(QLatin1String("Error"));
  if (error >= 0) {
    a.isError = true;
    // Takes up to three characters after "Error". A two-digit code brings the '&' along, so "18&"
    // loses its last character and reads 18; text that is not a number gives code 0.
    QString code = part.mid(error + 5, 3);
    if (code.endsWith(QLatin1Char('&'))) code.chop(1);
    a.errorCode = code.trimmed().toInt();
    return a;
  }
  const QStringList raw = part.split(QLatin1Char('&'));
  // Fields are decoded after the split, so an '&' inside a name, sent as %26, does not break the
  // field in two. Fields past the nineteenth are dropped.
  for (int k = 0; k < raw.size() && k < 19; ++k) a.fields << QUrl::fromPercentEncoding(raw[k].toUtf8());
  return a;
}

// The record is copied into edited_, so the caller's city stays as it was. The widgets are built
// first, then filled, and the handlers for the text fields and the check box are connected after
// that, so the first fill does not set them off.
TDlgAddModifiyCity::TDlgAddModifiyCity(QWidget* owner, const tcity& city, bool longitudeAsTime)
    : QDialog(owner), edited_(city) {
  setObjectName(QStringLiteral("DlgAddModifiyCity"));
  setFixedSize(760, 540);
  PageControl1 = NewFormChild<QStackedWidget>(this, "PageControl1", 8, 8, 744, 484);
  auto* page1 = new QWidget;
  page1->setObjectName(QStringLiteral("TabSheet1"));
  auto* page2 = new QWidget;
  page2->setObjectName(QStringLiteral("TabSheet2"));
  auto* page3 = new QWidget;
  page3->setObjectName(QStringLiteral("TabSheet3"));
  PageControl1->addWidget(page1);
  PageControl1->addWidget(page2);
  PageControl1->addWidget(page3);

  // Page 1.
  DBText1 = NewFormChild<QLabel>(page1, "DBText1", 8, 8, 260, 22);
  DBImage1 = NewFormChild<QLabel>(page1, "DBImage1", 276, 4, 48, 36);
  NewFormChild<QLabel>(page1, "LabelName", 8, 46, 90, 22)->setText(QStringLiteral("Ville"));
  Edit1 = NewFormChild<QLineEdit>(page1, "Edit1", 100, 44, 224, 24);
  NewFormChild<QLabel>(page1, "LabelLat", 8, 78, 90, 22)->setText(QStringLiteral("Latitude"));
  SpinsEdit1 = Spin(page1, "SpinsEdit1", 100, 76, 0, 90);
  SpinsEdit2 = Spin(page1, "SpinsEdit2", 156, 76, 0, 59);
  SpinsEdit3 = Spin(page1, "SpinsEdit3", 212, 76, 0, 59);
  NordSud = NewFormChild<QToolButton>(page1, "NordSud", 268, 76, 56, 24);
  NewFormChild<QLabel>(page1, "LabelLon", 8, 108, 90, 22)->setText(QStringLiteral("Longitude"));
  SpinsLongDeg = Spin(page1, "SpinsLongDeg", 100, 106, 0, 180);
  SpinsLongMin = Spin(page1, "SpinsLongMin", 156, 106, 0, 59);
  SpinsLongSec = Spin(page1, "SpinsLongSec", 212, 106, 0, 59);
  Label3 = NewFormChild<QToolButton>(page1, "Label3", 268, 106, 56, 24);
  CheckBox2 = NewFormChild<QCheckBox>(page1, "CheckBox2", 8, 136, 316, 22);
  NewFormChild<QLabel>(page1, "LabelElev", 8, 166, 90, 22)->setText(QStringLiteral("Altitude (m)"));
  // These bounds work together with two other places: PDJButton2Click refuses 0, and
  // FillFromWebAnswer replaces anything below -199 before it gets here.
  SpinsEdit4 = Spin(page1, "SpinsEdit4", 100, 164, -200, 6000, 80);
  NewFormChild<QLabel>(page1, "LabelZone", 8, 196, 90, 22)->setText(QStringLiteral("Fuseau horaire"));
  Edit2 = NewFormChild<QLineEdit>(page1, "Edit2", 100, 194, 224, 24);
  NewFormChild<QLabel>(page1, "LabelRegion", 8, 226, 90, 22)->setText(QStringLiteral("Région"));
  Edit3 = NewFormChild<QLineEdit>(page1, "Edit3", 100, 224, 224, 24);
  Button4 = NewFormChild<QPushButton>(page1, "Button4", 100, 258, 160, 26);
  Edit4 = NewFormChild<QLineEdit>(page1, "Edit4", 340, 8, 290, 24);
  Button8 = NewFormChild<QPushButton>(page1, "Button8", 636, 6, 100, 26);
  Button8->setEnabled(false);
  EmbeddedWB1 = new TBrowserView(page1);
  EmbeddedWB1->setGeometry(340, 40, 396, 400);
  PDJButton2 = NewFormChild<QPushButton>(page1, "PDJButton2", 636, 448, 100, 28);

  // Page 2.
  Label9 = NewFormChild<QLabel>(page2, "Label9", 8, 8, 720, 60);
  Label9->setWordWrap(true);
  RadioExisting = NewFormChild<QRadioButton>(page2, "RadioGroup1Item0", 20, 80, 400, 24);
  RadioNew = NewFormChild<QRadioButton>(page2, "RadioGroup1Item1", 20, 108, 400, 24);
  RadioExisting->setChecked(true);
  PDJButton4 = NewFormChild<QPushButton>(page2, "PDJButton4", 528, 448, 100, 28);
  PDJButton3 = NewFormChild<QPushButton>(page2, "PDJButton3", 636, 448, 100, 28);

  // Page 3.
  Label7 = NewFormChild<QLabel>(page3, "Label7", 8, 4, 720, 22);
  Label7->setTextFormat(Qt::PlainText);  // holds the city name, shown as typed
  Label10 = NewFormChild<QLabel>(page3, "Label10", 8, 26, 720, 22);
  StringGrid1 = NewFormChild<QTableWidget>(page3, "StringGrid1", 8, 52, 420, 388);
  StringGrid1->setColumnCount(5);
  StringGrid1->setHorizontalHeaderLabels({"Name", "Region", "Index", "Latitude", "Longitude"});
  StringGrid1->setColumnWidth(0, 120);
  StringGrid1->setColumnWidth(2, 34);
  StringGrid1->setColumnWidth(3, 80);
  StringGrid1->setColumnWidth(4, 80);
  StringGrid1->verticalHeader()->setVisible(false);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  EmbeddedWB2 = new TBrowserView(page3);
  EmbeddedWB2->setGeometry(436, 52, 300, 300);
  Button6 = NewFormChild<QPushButton>(page3, "Button6", 436, 360, 146, 26);
  Button7 = NewFormChild<QPushButton>(page3, "Button7", 590, 360, 146, 26);
  Button5 = NewFormChild<QPushButton>(page3, "Button5", 436, 392, 146, 26);
  PDJButton6 = NewFormChild<QPushButton>(page3, "PDJButton6", 528, 448, 100, 28);

  Button1 = NewFormChild<QPushButton>(this, "Button1", 436, 502, 100, 28);
  Button2 = NewFormChild<QPushButton>(this, "Button2", 544, 502, 100, 28);
  Button3 = NewFormChild<QPushButton>(this, "Button3", 652, 502, 100, 28);
  // Stays hidden until PDJButton3Click opens page 3, because zoneIndex_ is chosen there and
  // Button1Click saves with it.
  Button1->setVisible(false);
  Button1->setDefault(true);

  // 1. Opening.
  TranslateForm(this);
  setWindowTitle(QStringLiteral("Ajouter ou modifier une ville dans la base de données"));
  TranslateForm(this);
  connect(Button3, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::AddModifyCity); });
  TDataModule2& atlas = DataModule2();
  atlas.OpenCountries();
  // The country is the atlas's current one and replaces whatever CountryNumber the record came
  // with. Later steps select and save with country_.
  country_ = atlas.CurrentCountryIndex();
  edited_.CountryNumber = int16_t(country_);
  atlas.SelectCountry(country_);
  // Loads the rows that Edit1Change searches for a name already listed. The city is located after
  // that, because its region and name are read below from the atlas's current city.
  atlas.QueryAllCities();
  atlas.LocateCityOfRecord(edited_);
  DBText1->setText(atlas.CurrentCountryName());
  DBImage1->setPixmap(CountryFlag(atlas.CurrentCountryIso(), DBImage1->size()));
  Edit1->setText(edited_.CityName);
  Edit2->setText(edited_.TimeZone);
  asTime_ = longitudeAsTime;
  CheckBox2->setChecked(longitudeAsTime);
  // A blank name means a new city, which starts from the cleared form of Button4Click instead of
  // the record's values.
  if (edited_.CityName.trimmed().isEmpty()) Button4Click();
  else FillFields(edited_);
  if (!edited_.CityName.trimmed().isEmpty()) Edit3->setText(atlas.GetCurrentCity().Region);
  Label9->setText(GetResText(QStringLiteral("adcil9")));
  RadioExisting->setText(GetResText(QStringLiteral("adci1")));
  RadioNew->setText(GetResText(QStringLiteral("adci2")));
  Button5->setText(GetResText(QStringLiteral("adcib5")));

  // The look-up page: the atlas's current city and the country's code handed to its script.
  QString code = CountryCodeForWeb(country_);
  QString page = ReadPageTemplate(LangResPath(QStringLiteral("html/askGeonames.htm")));
  // The template has to contain this commented-out call, apart from case, or no search is started
  // from here. Both values are filled in by a single arg() call, so a "%2" inside a city name is
  // not taken for a placeholder.
  page.replace(QStringLiteral("//searchCity(\"Thierrens\", \"CH\")"),
               QStringLiteral("searchCity(%1, %2);").arg(JsStringLiteral(atlas.CurrentCityName().trimmed()), JsStringLiteral(code)),
               Qt::CaseInsensitive);
  // Changed only after the search call has been written with "US"; the page's country variable
  // gets "USA" instead.
  if (code == QLatin1String("US")) code = QStringLiteral("USA");
  page.replace(QStringLiteral("var country='FR';"), QStringLiteral("var country=%1;").arg(JsStringLiteral(code)));
  const QString pagePath = LangResPath(QStringLiteral("html/tmpaskGeonames.htm"));
  SaveStrToFile(pagePath, page);
  // Receives the addresses the page sends. A submit address is tested first, since its query may
  // hold '&' too and would otherwise be taken for an answer. The address is kept fully encoded, so
  // ParseWebAnswer can tell a separating '&' from one inside a field.
  EmbeddedWB1->Page()->SetCommandHandler([this](const QUrl& url) {
    const QString address = url.toString(QUrl::FullyEncoded);
    if (address.toLower().contains(QLatin1String("submit"))) {
      RunLookUp(QUrlQuery(url).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded));
      return true;
    }
    if (!address.contains(QLatin1Char('&'))) return address.toLower().contains(QLatin1String("url"));
    WebAnswer(address);
    return true;
  });
  // Loaded after the handler is set, so a command the page sends while it loads is not missed.
  EmbeddedWB1->Page()->LoadFile(pagePath);

  connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
  connect(Edit4, &QLineEdit::textChanged, this, [this] { Button8->setEnabled(!Edit4->text().trimmed().isEmpty()); });
  connect(Button8, &QPushButton::clicked, this, &TDlgAddModifiyCity::Button8Click);
  connect(Button4, &QPushButton::clicked, this, &TDlgAddModifiyCity::Button4Click);
  // The button's caption is itself the stored hemisphere: PDJButton2Click compares it with the
  // text for "sud". A caption set from another resource key would make the comparison fail and the
  // latitude count as north.
  connect(NordSud, &QToolButton::clicked, this, [this] {
    NordSud->setText(NordSud->text() == GetResTextKey(QStringLiteral("nord")) ? GetResTextKey(QStringLiteral("sud"))
                                                                             : GetResTextKey(QStringLiteral("nord")));
  });
  connect(Label3, &QToolButton::clicked, this, [this] {
    Label3->setText(Label3->text() == GetResTextKey(QStringLiteral("Est")) ? GetResTextKey(QStringLiteral("Ouest"))
                                                                          : GetResTextKey(QStringLiteral("Est")));
  });
  // The longitude must be read while asTime_ still tells the unit the boxes are in, and shown
  // after the switch. For example, 7° 30' is read as 7.5 degrees and comes back as 0 h 30 m.
  connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
    const double degrees = ReadLongitude();
    asTime_ = on;
    ShowLongitude(degrees);
  });
  connect(PDJButton2, &QPushButton::clicked, this, &TDlgAddModifiyCity::PDJButton2Click);
  connect(PDJButton4, &QPushButton::clicked, this, [this] { PageControl1->setCurrentIndex(0); });
  connect(PDJButton3, &QPushButton::clicked, this, &TDlgAddModifiyCity::PDJButton3Click);
  connect(Button7, &QPushButton::clicked, this, &TDlgAddModifiyCity::Button7Click);
  connect(Button6, &QPushButton::clicked, this, &TDlgAddModifiyCity::Button6Click);
  connect(StringGrid1, &QTableWidget::itemSelectionChanged, this, &TDlgAddModifiyCity::StringGrid1Click);
  connect(Button5, &QPushButton::clicked, this, &TDlgAddModifiyCity::Button5Click);
  // Going back to page 2 puts the whole country's list and the edited city's own row back in
  // place, and hides the save button again.
  connect(PDJButton6, &QPushButton::clicked, this, [this] {
    Button6Click();
    Button1->setVisible(false);
    PageControl1->setCurrentIndex(1);
  });
  connect(Button1, &QPushButton::clicked, this, &TDlgAddModifiyCity::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  // From here on Edit1Change reacts to typing; while setup_ is true it returns at once.
  setup_ = false;
}

// Runs after a cancel as well as after a save, and leaves the shared atlas on the edited city's
// country and record. The dialog's country stands in when the record has no positive country
// number.
TDlgAddModifiyCity::~TDlgAddModifiyCity() {
  TDataModule2& atlas = DataModule2();
  atlas.SelectCountry(edited_.CountryNumber > 0 ? edited_.CountryNumber : country_);
  atlas.QueryAllCities();
  atlas.LocateCityOfRecord(edited_);
}

void TDlgAddModifiyCity::FillFields(const tcity& c) {
  const TAngleParts a = SplitAngle(c.Latitude, TShownTo::Second);
  SetIfDifferent(SpinsEdit1, a.Degrees);
  SetIfDifferent(SpinsEdit2, a.Minutes);
  SetIfDifferent(SpinsEdit3, a.Seconds);
  NordSud->setText(GetResTextKey(a.Negative ? QStringLiteral("sud") : QStringLiteral("nord")));
  SpinsEdit4->setValue(c.Elevation);
  ShowLongitude(c.Longitude);
  if (!c.CityName.isEmpty()) Edit1->setText(c.CityName);
  Edit2->setText(c.TimeZone);
}

// Shows a longitude given in degrees, in the unit asTime_ selects. As time, 15 degrees make one
// hour, so 97.5 becomes 6 h 30 m. asTime_ must be up to date before the call.
void TDlgAddModifiyCity::ShowLongitude(double degrees) {
  longitude_ = degrees;
  const TAngleParts v = SplitAngle(degrees / (asTime_ ? 15.0 : 1.0), TShownTo::Second);
  SetIfDifferent(SpinsLongDeg, v.Degrees);
  SetIfDifferent(SpinsLongMin, v.Minutes);
  SetIfDifferent(SpinsLongSec, v.Seconds);
  Label3->setText(GetResTextKey(v.Negative ? QStringLiteral("Ouest") : QStringLiteral("Est")));
}

// Reverse of ShowLongitude: 6 h 30 m east gives 6.5 * 15 = 97.5 degrees, plus 1e-8. The small
// addition keeps sums of sixtieths from falling just below a whole second when they are split
// again. It is added before the sign, so it moves the value away from zero on both sides.
double TDlgAddModifiyCity::ReadLongitude() const {
  double x = SpinsLongDeg->value() + SpinsLongMin->value() / 60.0 + SpinsLongSec->value() / 3600.0;
  if (asTime_) x *= 15.0;
  x += 1e-8;
  return Label3->text() == GetResTextKey(QStringLiteral("Est")) ? x : -x;
}

// Clears the name and resets the position, but keeps the time zone and region fields.
void TDlgAddModifiyCity::Button4Click() {
  Edit1->clear();
  for (QSpinBox* s : {SpinsEdit1, SpinsEdit2, SpinsEdit3, SpinsLongDeg, SpinsLongMin, SpinsLongSec}) s->setValue(0);
  NordSud->setText(GetResTextKey(QStringLiteral("nord")));
  Label3->setText(GetResTextKey(QStringLiteral("Est")));
  // A starting altitude other than 0 is needed, since PDJButton2Click refuses 0 as not filled in.
  SpinsEdit4->setValue(400);
}

// Offers to load a listed city when the name typed matches one. Names are compared in normalised
// form, against the rows the atlas holds at that moment.
void TDlgAddModifiyCity::Edit1Change() {
  if (setup_) return;
  PDJButton2->setEnabled(!Edit1->text().isEmpty());
  TDataModule2& atlas = DataModule2();
  const QString key = NormalizeCityName(Edit1->text());
  const bool listed = std::any_of(atlas.CityRows().begin(), atlas.CityRows().end(),
                                  [&](const TCityRow& r) { return r.maj == key; });
  // The edited city's own name is let through, or typing it again would bring up the question for
  // the record already open.
  if (!listed || key == NormalizeCityName(edited_.CityName)) return;
  if (AskYesNo(GetResText(QStringLiteral("adciex"))) != mrYes) return;
  if (!atlas.LocateCityInCountry(country_, Edit1->text(), -1)) return;
  edited_ = atlas.GetCurrentCity();
  // FillFields writes Edit1, which would call this method again from within; setup_ makes that
  // inner call return at once.
  setup_ = true;
  FillFields(edited_);
  Edit3->setText(edited_.Region);
  setup_ = false;
}

void TDlgAddModifiyCity::Button8Click() {
  const QString text = Edit4->text().trimmed();
  if (text.isEmpty()) return;
  // The text typed is handed to the page's script as a string, never as code.
  EmbeddedWB1->Page()->RunScript(QStringLiteral("Submit(%1);").arg(JsStringLiteral(text)));
}

// The look-up the page asks for: the service's place search when it is set, else the atlas.
void TDlgAddModifiyCity::RunLookUp(const QString& text) {
  // Each place is a row of nine fields in the order FillFromWebAnswer reads them: country code,
  // name, latitude, longitude, region, two empty ones, elevation, time zone.
  QJsonArray places;
  const QString query = text.trimmed();
  if (query.isEmpty()) return;
  const TGeoNamesSettings settings = GeoNamesSettings();
  if (settings.Configured()) {
    QString base = settings.ServiceUrl;
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    QUrl url(base + QStringLiteral("searchJSON"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("q"), query);
    q.addQueryItem(QStringLiteral("maxRows"), QStringLiteral("20"));
    q.addQueryItem(QStringLiteral("style"), QStringLiteral("full"));
    q.addQueryItem(QStringLiteral("username"), settings.UserName);
    url.setQuery(q);
    // A request that brings no body leaves the list empty, and the page is still told below with
    // an empty list. The atlas is not searched instead when the service is set up.
    if (const auto body = HttpGet(url)) {
      const QJsonObject root = QJsonDocument::fromJson(*body).object();
      // The service reports a failure as a status object in place of places. Its code is wrapped
      // as an address, for example "answer/Error19&", so it takes the same path through WebAnswer
      // as an error sent by the page.
      if (root.contains(QStringLiteral("status"))) {
        const int code = root.value(QStringLiteral("status")).toObject().value(QStringLiteral("value")).toInt();
        WebAnswer(QStringLiteral("answer/Error%1&").arg(code));
        return;
      }
      for (const QJsonValue v : root.value(QStringLiteral("geonames")).toArray()) {
        const QJsonObject o = v.toObject();
        // Uses the word a script would give for a missing value; FillFromWebAnswer looks for it
        // and puts 100 in its place.
        const QString elevation = o.contains(QStringLiteral("elevation")) ? QString::number(o.value(QStringLiteral("elevation")).toInt())
                                                                            : QStringLiteral("undefined");
        // Going through toVariant() reads a coordinate whether the JSON holds it as text or as a
        // number; toString() on the value itself would give nothing for a number.
        places.append(QJsonArray{o.value(QStringLiteral("countryCode")).toString(), o.value(QStringLiteral("name")).toString(),
                                 o.value(QStringLiteral("lat")).toVariant().toString(), o.value(QStringLiteral("lng")).toVariant().toString(),
                                 o.value(QStringLiteral("adminCode1")).toString(), QString(), QString(), elevation,
                                 o.value(QStringLiteral("timezone")).toObject().value(QStringLiteral("timeZoneId")).toString()});
      }
    }
  } else {
    TDataModule2& atlas = DataModule2();
    for (const TCityHit& hit : atlas.SearchCitiesByPrefix(query, 30)) {
      QString iso = hit.row.ISO;
      // Rows of the United States are given the plain code "US", because FillFromWebAnswer tests
      // for exactly that before it builds a state's table name.
      for (const TCountryRow& c : atlas.Countries())
        if (c.tablename == hit.tablename) iso = c.ISO.startsWith(QLatin1String("US")) ? QStringLiteral("US") : c.ISO;
      // The state is the rest of the table name: "USCA" gives "CA". FillFromWebAnswer joins "US"
      // and this field again to find the same table.
      const QString state = hit.tablename.startsWith(QLatin1String("US")) ? hit.tablename.mid(2) : hit.row.Region;
      places.append(QJsonArray{iso, hit.row.NameCity.trimmed(), QString::number(hit.row.Lat, 'f', 5),
                               QString::number(hit.row.Lon, 'f', 5), state, QString(), QString(),
                               QString::number(qRound(hit.row.Elev)), hit.row.TimeZone});
    }
  }
  // Compact JSON is itself a valid script array, so it goes into the call without quoting. The
  // second argument tells the page whether the service is set up.
  const QString json = QString::fromUtf8(QJsonDocument(places).toJson(QJsonDocument::Compact));
  EmbeddedWB1->Page()->RunScript(QStringLiteral("showPlaces(%1, %2);")
                                     .arg(json, settings.Configured() ? QStringLiteral("true") : QStringLiteral("false")));
}

// Returns false only when the address is not an answer. Errors and unusable answers still count as
// handled. Codes 18 and 20 share one message, 19 has its own, and other codes pass without one.
bool TDlgAddModifiyCity::WebAnswer(const QString& address) {
  const std::optional<TWebAnswer> a = ParseWebAnswer(address);
  if (!a) return false;
  if (a->isError) {
    if (a->errorCode == 18 || a->errorCode == 20)
      SysErrorBox(GetResText(QStringLiteral("errmaxreq2")));
    else if (a->errorCode == 19)
      SysErrorBox(GetResText(QStringLiteral("errmaxreq1")));
    return true;
  }
  // The shortened word matches both "undefined" and "Undefined", so an answer without a real
  // country code leaves the form untouched.
  if (a->fields.isEmpty() || a->fields[0].contains(QLatin1String("ndefi"))) return true;
  FillFromWebAnswer(a->fields);
  return true;
}

// The answer fills a record of its own first: the fields change only when all of it reads.
bool TDlgAddModifiyCity::FillFromWebAnswer(const QStringList& f) {
  // A field past the end reads as empty, so a short answer fails the number checks below instead
  // of reading outside the list.
  auto field = [&](int k) { return k < f.size() ? f[k] : QString(); };
  QString country = field(0) == QLatin1String("XK") ? QStringLiteral("RS") : field(0);
  // Only the undefined word gets the default of 100. An empty elevation, or one with decimals such
  // as "412.5", fails toInt and the whole answer is refused.
  QString elevationText = field(7).contains(QLatin1String("ndefi")) ? QStringLiteral("100") : field(7);
  bool okLat = false, okLon = false, okElev = false;
  tcity web;
  web.CityName = field(1).trimmed();
  web.Latitude = field(2).toDouble(&okLat);
  web.Longitude = field(3).toDouble(&okLon);
  web.Elevation = elevationText.toInt(&okElev);
  if (!okLat || !okLon || !okElev || web.CityName.isEmpty()) return false;
  // Far negative values, such as -9999, become 10; otherwise the elevation box would pull them up
  // to its lower bound of -200.
  if (web.Elevation < -199) web.Elevation = 10;
  web.Region = field(4);
  web.TimeZone = field(8).replace(QLatin1Char('\\'), QLatin1Char('/'));
  // The countries row found moves the flag and the country name shown; the city keeps the
  // dialog's country.
  TDataModule2& atlas = DataModule2();
  // A United States answer is matched by state, for example "US" + "CA". That is why the test by
  // ISO code below leaves out "US": only the state's own table may match.
  const QString table = country == QLatin1String("US") ? QStringLiteral("US") + field(4) : CityTableOfWebCode(country);
  for (const TCountryRow& c : atlas.Countries())
    if (c.tablename == table || (c.ISO == country && !country.isEmpty() && country != QLatin1String("US"))) {
      DBText1->setText(Language() == LangEnglish ? c.EnName : c.NameCountry);
      DBImage1->setPixmap(CountryFlag(c.ISO, DBImage1->size()));
      break;
    }
  Edit3->setText(web.Region);
  // Without the block, a name already listed would make Edit1Change ask to load that city and
  // replace edited_. As Edit1Change does not run, the Next button has to be enabled by hand below.
  Edit1->blockSignals(true);
  FillFields(web);
  Edit1->blockSignals(false);
  PDJButton2->setEnabled(true);
  return true;
}

// Checks page 1 and copies it into edited_ one field at a time, moving to page 2 only when
// everything passes. A refusal leaves the user on page 1, with the fields accepted before it
// already copied.
void TDlgAddModifiyCity::PDJButton2Click() {
  edited_.CityName = Edit1->text().trimmed();
  if (edited_.CityName.isEmpty()) {
    ShowErrorBox(GetResTextKey(QStringLiteral("errorscity")));
    return;
  }
  // For example, 46° 30' 36" gives 46 + 0.5 + 0.01 = 46.51. As in ReadLongitude, 1e-8 is added
  // before the sign is applied.
  double latitude = SpinsEdit3->value() / 3600.0 + SpinsEdit1->value() + SpinsEdit2->value() / 60.0 + 1e-8;
  if (NordSud->text() == GetResTextKey(QStringLiteral("sud"))) latitude = -latitude;
  const double longitude = ReadLongitude();
  // Tests the boxes and not the computed values, which are never exactly 0 because of the added
  // 1e-8. A position of all zeros is probably one left blank, so the user has to confirm it.
  const bool allZero = SpinsEdit1->value() == 0 && SpinsEdit2->value() == 0 && SpinsEdit3->value() == 0 &&
                       SpinsLongDeg->value() == 0 && SpinsLongMin->value() == 0 && SpinsLongSec->value() == 0;
  if (allZero && AskYesNo(GetResTextKey(QStringLiteral("ErrDB006"))) != mrYes) return;
  edited_.Latitude = latitude;
  edited_.Longitude = longitude;
  if (edited_.IndexCity < 0) edited_.IndexCity = 0;
  if (Edit2->text().trimmed().isEmpty()) {
    ShowErrorBox(GetResText(QStringLiteral("ertzs")));
    return;
  }
  edited_.TimeZone = Edit2->text().trimmed();
  if (Edit3->text().trimmed().isEmpty()) {
    ShowErrorBox(GetResText(QStringLiteral("ertzr")));
    return;
  }
  edited_.Region = Edit3->text().trimmed();
  // Zero counts as not filled in, so a place at sea level has to be entered with a value such as
  // 1.
  if (SpinsEdit4->value() == 0) {
    ShowErrorBox(GetResText(QStringLiteral("ertzalt")));
    return;
  }
  edited_.Elevation = SpinsEdit4->value();
  edited_.CountryNumber = int16_t(country_);
  PageControl1->setCurrentIndex(1);
}

// A new zone that is created and saved ends the dialog here, without page 3. If the user cancels
// the zone or a write fails, the choice falls back to an existing zone and the list of nearby
// cities opens.
void TDlgAddModifiyCity::PDJButton3Click() {
  if (RadioNew->isChecked()) {
    if (CreateNewZone() && SaveNewZoneCity()) {
      accept();
      return;
    }
    RadioExisting->setChecked(true);
  }
  Label7->setText(FormatResText(QStringLiteral("adcil7"), edited_.CityName));
  Button7->setToolTip(FormatResText(QStringLiteral("adcil7h"), edited_.CityName));
  Button7Click();
  PageControl1->setCurrentIndex(2);
  Button1->setVisible(true);
}

// Lists the cities near the edited position and highlights the nearest, whose zone becomes the
// proposal. It needs the coordinates PDJButton2Click has put into edited_.
void TDlgAddModifiyCity::Button7Click() {
  TDataModule2& atlas = DataModule2();
  atlas.SelectCountry(country_);
  Label10->setText(FormatResText(QStringLiteral("adcil10"), int(std::lround(radius_ * 60))));
  rows_ = atlas.CitiesNearCoordinates(edited_.Latitude, edited_.Longitude, radius_ * 60.0);
  // Takes longitude first, unlike the call above it, which takes latitude first. The code below
  // also relies on this call having made the nearest city the atlas's current one.
  const int nearest = atlas.NearestCityIndx(edited_.Longitude, edited_.Latitude);
  // No city within reach: the cities of the box are listed and the user is told, instead of
  // widening the box without end.
  if (nearest < 0) Label10->setText(FormatResText(QStringLiteral("adcinone"), int(std::lround(radius_ * 60))));
  highlighted_ = -1;
  for (int k = 0; k < int(rows_.size()); ++k)
    if (rows_[size_t(k)].indx == nearest) highlighted_ = k;
  if (highlighted_ < 0 && nearest >= 0 && atlas.HasCurrentCity()) {
    // The nearest city lies outside the box: it heads the list.
    rows_.insert(rows_.begin(), atlas.CityRows()[size_t(atlas.CityPosition())]);
    highlighted_ = 0;
  }
  FillCityGrid();
}

// Lists the whole country and highlights the edited city by its number. A city not yet stored
// matches no row, so nothing is highlighted and zoneIndex_ keeps its value.
void TDlgAddModifiyCity::Button6Click() {
  TDataModule2& atlas = DataModule2();
  atlas.SelectCountry(country_);
  atlas.QueryAllCities();
  rows_ = atlas.CityRows();
  highlighted_ = -1;
  for (int k = 0; k < int(rows_.size()); ++k)
    if (rows_[size_t(k)].indx == edited_.Indx) highlighted_ = k;
  FillCityGrid();
}

// Shows rows_ in the grid, row k for rows_[k]. StringGrid1Click and Button5Click use the grid's
// row number as an index into rows_, so sorting the grid alone would pick the wrong city.
void TDlgAddModifiyCity::FillCityGrid() {
  // Keeps selectRow below from calling StringGrid1Click, which would write the zone into edited_
  // as if the user had chosen it. Here only zoneIndex_ changes.
  const QSignalBlocker block(StringGrid1);
  StringGrid1->clearContents();
  StringGrid1->setRowCount(int(rows_.size()));
  for (int k = 0; k < int(rows_.size()); ++k) {
    const TCityRow& r = rows_[size_t(k)];
    const QString cells[5] = {r.NameCity.trimmed(), r.Region, QString::number(r.IndexCity), LatitudeToStr(r.Lat),
                              LongitudeToStr(r.Lon)};
    for (int c = 0; c < 5; ++c) StringGrid1->setItem(k, c, new QTableWidgetItem(cells[c]));
  }
  if (highlighted_ >= 0) {
    StringGrid1->selectRow(highlighted_);
    StringGrid1->scrollToItem(StringGrid1->item(highlighted_, 0));
    zoneIndex_ = rows_[size_t(highlighted_)].IndexCity;
  }
  ShowZoneHistory();
}

// A click takes over that city's zone. The test covers a current row of -1, which the grid reports
// when no cell is current.
void TDlgAddModifiyCity::StringGrid1Click() {
  const int row = StringGrid1->currentRow();
  if (row < 0 || row >= int(rows_.size())) return;
  highlighted_ = row;
  zoneIndex_ = rows_[size_t(row)].IndexCity;
  edited_.IndexCity = zoneIndex_;
  ShowZoneHistory();
}

void TDlgAddModifiyCity::Button5Click() {
  TDataModule2& atlas = DataModule2();
  if (country_ == 82) {
    ShowErrorBox(Language() == LangEnglish ? QStringLiteral("The timezones of this country can not be changed.")
                                           : QStringLiteral("Les fuseaux horaires de ce pays ne sont pas modifiables."));
    return;
  }
  const int row = StringGrid1->currentRow();
  if (row < 0 || row >= int(rows_.size())) return;
  const TCityRow& r = rows_[size_t(row)];
  // The zone dialog gets a record built from the selected row, so the zone being changed is that
  // city's and edited_ stays untouched.
  tcity zoneCity;
  zoneCity.CityName = r.NameCity.trimmed();
  zoneCity.Indx = r.indx;
  zoneCity.IndexCity = r.IndexCity;
  zoneCity.CountryNumber = int16_t(r.NumPays);
  zoneCity.Latitude = r.Lat;
  zoneCity.Longitude = r.Lon;
  zoneCity.TimeZone = r.TimeZone;
  atlas.SelectCountry(country_);
  TDlgCreateFus dlg(this, zoneCity);
  dlg.exec();
  ShowZoneHistory();
}

// Prepares an unused zone number for the edited city and lets the user enter its changes. Returns
// false when the city cannot be inserted or the zone dialog is cancelled, and PDJButton3Click then
// goes on to page 3.
bool TDlgAddModifiyCity::CreateNewZone() {
  TDataModule2& atlas = DataModule2();
  atlas.SelectCountry(country_);
  edited_.IndexCity = atlas.NextZoneIndex();
  zoneIndex_ = edited_.IndexCity;
  if (edited_.Indx < 0 || !atlas.CityExists(country_, edited_.Indx, edited_.CityName)) {
    ShowWarningBox(FormatResTextKey(QStringLiteral("ErrDB003"), edited_.CityName));
    atlas.SelectCountry(country_);
    // Read before the insertion, while it still tells the number the new row will get. Kept in
    // edited_.Indx, it lets SaveNewZoneCity update that row instead of adding a second one.
    const int indx = atlas.NextCityIndx();
    if (!atlas.InsertCity(edited_)) return false;
    edited_.Indx = indx;
  }
  atlas.SelectCountry(country_);
  // Gives the zone its first change. ZoneHistoryHtml shows a row of this date with the mean time
  // of the city's longitude, not with the stored 900.
  atlas.InsertZoneChange(country_, zoneIndex_, 900, kYearZero);
  TDlgCreateFus dlg(this, edited_);
  const bool ok = dlg.exec() == QDialog::Accepted;
  ShowZoneHistory();
  return ok;
}

bool TDlgAddModifiyCity::SaveNewZoneCity() {
  TDataModule2& atlas = DataModule2();
  // The city is the one inserted for its new zone, found by its own number.
  atlas.SelectCountry(country_);
  // For a city that was listed before, this update is what stores the new zone number;
  // CreateNewZone has changed it only in edited_.
  if (edited_.Indx >= 0 && atlas.CityExists(country_, edited_.Indx, edited_.CityName)) return atlas.UpdateCity(edited_);
  return atlas.InsertCity(edited_);
}

// Saves the city with the zone last highlighted or clicked on page 3. When the write fails the
// dialog stays open with its entries.
void TDlgAddModifiyCity::Button1Click() {
  TDataModule2& atlas = DataModule2();
  edited_.IndexCity = zoneIndex_;
  edited_.CountryNumber = int16_t(country_);
  atlas.SelectCountry(country_);
  // The city the dialog was opened on (or loaded) is changed by its own number; only a new
  // city is inserted, so renaming a town never adds a second one.
  bool ok;
  if (edited_.Indx >= 0 && atlas.CityExists(country_, edited_.Indx, QString())) {
    ok = atlas.UpdateCity(edited_);
  } else {
    const int indx = atlas.NextCityIndx();
    ok = atlas.InsertCity(edited_);
    if (ok) edited_.Indx = indx;
  }
  if (!ok) return;
  accept();
}

void TDlgAddModifiyCity::ShowZoneHistory() {
  const QString page = ZoneHistoryHtml(edited_, zoneIndex_);
  const QString path = LangResPath(QStringLiteral("__tempfile__fus%1.html").arg(g_historyPage++));
  // If the file cannot be written, the view keeps the page it showed before.
  if (SaveStrToFile(path, page)) EmbeddedWB2->Page()->LoadFile(path);
}

// Lists a zone's stored changes first, then the periods that the rules of city.TimeZone give from
// there on. zoneIndex selects the stored part, while the city's longitude and zone name serve the
// rest, so the two may come from different cities.
QString ZoneHistoryHtml(const tcity& city, int zoneIndex) {
  TDataModule2& atlas = DataModule2();
  QString page = ReadPageTemplate(LangResPath(QStringLiteral("baseFuseaux2.html")));
  if (page.isEmpty()) page = WithPagePolicy(QStringLiteral("<html><body><!--body--></body></html>"));
  QStringList lines;
  lines << QStringLiteral("<table width=\"100%\" class=\"aspectsLines1\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\">");
  double lastDay = 2451545.0;
  bool any = false;
  // Stored offsets count 900 to the hour with the opposite sign of the one shown: -900 reads "
  // 01:00". The year 0 row uses the longitude instead, so 7.5 degrees east reads "00:30". The loop
  // stops at the first change the rules already cover, which expects the rows in date order and
  // leaves the rest to the second loop.
  for (const TZoneChangeRow& r : atlas.ZoneHistory(zoneIndex)) {
    if (atlas.ZoneFromRules(city, r.FromDate)) break;
    any = true;
    lastDay = r.FromDate;
    // The first change of a zone (year 0) stands for the place's local mean time.
    const QString offset = r.FromDate <= kYearZero + 1e-6 ? OffsetText(city.Longitude / 15.0, false)
                                                          : OffsetText(-r.decal / 900.0, true);
    lines << QStringLiteral("<tr>") << QStringLiteral("   <td nowrap align=\"right\">") + HtmlEscape(FormatJulDayText(1, r.FromDate)) + QStringLiteral("</td>")
          << QStringLiteral("   <td style=\"text-align: right\">") + offset + QStringLiteral("</td>") << QStringLiteral("</tr>");
  }
  if (!any) lastDay = 2451545.0;
  for (const TFus& p : atlas.Tz().ZonePeriods(city.TimeZone)) {
    // One day of slack keeps a period that starts just before the last stored change. With lastDay
    // at 2451545.0, a start at 2451544.5 is listed and one at 2451543.5 is skipped.
    if (p.StartJd < lastDay - 1) continue;
    lines << QStringLiteral("<tr>") << QStringLiteral("   <td nowrap align=\"right\">") + HtmlEscape(FormatJulDayText(2, p.StartJd)) + QStringLiteral("</td>")
          << QStringLiteral("   <td nowrap align=\"right\">&nbsp;") + OffsetText(-p.Offset, false) + QStringLiteral("</td>")
          << QStringLiteral("</tr>");
  }
  lines << QStringLiteral("</table>");
  page.replace(QStringLiteral("<!--body-->"), lines.join(QLatin1Char('\n')));
  return page;
}
