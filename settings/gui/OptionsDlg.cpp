/*
 * Builds a preferences dialog of seventeen pages over Vars and AppSettings() and moves values
 * between them and the controls. Each page registers load and save closures through Bind, while
 * colours, rulers and planet states are edited in member copies. SettingsToControls fills the
 * copies and runs the load closures; ControlsToSettings runs the C saves, and OK adds the O saves
 * before the configuration is written. The constructor takes a snapshot first, because some
 * controls write into the settings at once, and reject() puts it back. Pages find one another's
 * controls by object name.
 */
#include "settings/gui/OptionsDlg.h"
#include "settings/gui/OrbsEditor.h"

#include "atlas/gui/SelectCityDlg.h"
#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/FixedStars.h"
#include "drawing/ChartDesigns.h"
#include "foundation/AtlasService.h"
#include "foundation/AppSettings.h"
#include "foundation/BodyGlyphs.h"
#include "foundation/ChartsHistory.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/ConfigurationPresets.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/gui/ExtStringGrid.h"
#include "foundation/gui/TabSheet.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "settings/gui/ArabicPartsEditor.h"
#include "settings/gui/SavePreferences.h"
#include "texts/gui/Fontlist.h"
#include "tools/gui/TechniqueChoiceDialogs.h"
#include "transits/gui/ConfigFileDialogs.h"

#include <QFontMetrics>
#include <algorithm>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Only language 1 gets the English text; any other value falls to the French one.
QString Tr(const char* fr, const char* en) { return Language() == 1 ? QString::fromUtf8(en) : QString::fromUtf8(fr); }

// The lines of a text file of the language folder; empty when it is missing.
QStringList LangLines(const QString& name) {
  QFile f(LangResPath(name));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList lines = DecodeSettingsText(f.readAll()).split(u'\n');
  // Carriage returns are cut from each line, but blank lines are removed at the end only. A blank
  // line in the middle keeps its place, since callers address these lines by their position.
  for (QString& l : lines)
    if (l.endsWith(u'\r')) l.chop(1);
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  return lines;
}

// The lines of a language file, or the built-in ones when the file is missing or short.
QStringList LinesOr(const QString& name, const QStringList& builtIn) {
  QStringList lines = LangLines(name);
  // Callers tie row numbers to settings, so the result has exactly as many rows as the built-in
  // list. With 30 built-in rows, a file of 29 lines is ignored as a whole and one of 32 lines is
  // cut to its first 30.
  if (lines.size() < builtIn.size()) return builtIn;
  return lines.mid(0, builtIn.size());
}

// Names the widget and hands the same pointer back, so that creating and naming fit in one
// expression. The names are more than labels: other methods look controls up by them with
// findChild, as FillChartDesigns does for "ComboBox2" and "ComboBox6", so renaming one means
// changing its lookups too.
template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(QLatin1String(name));
  return w;
}

QListWidget* CheckList(QWidget* parent, const char* name, const QStringList& rows) {
  auto* list = Named(new QListWidget(parent), name);
  for (const QString& r : rows) {
    // An item built with the list as its parent adds itself at the end, so row numbers follow the
    // order of `rows`. The explicit check state below is needed because an item without one shows
    // no check box.
    auto* item = new QListWidgetItem(r, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  return list;
}
// A row past the end reads as unchecked, and SetChecked ignores it, so closures may loop over a
// fixed number of rows even when the list is shorter. Rows are expected to be 0 or more.
bool Checked(QListWidget* list, int row) { return row < list->count() && list->item(row)->checkState() == Qt::Checked; }
void SetChecked(QListWidget* list, int row, bool on) {
  if (row < list->count()) list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Builds a titled box of radio buttons whose ids are the positions in `items`. Load and save
// closures depend on that: Select(group, 0) marks the first button, and checkedId() gives -1 when
// none is marked. The box and the group share one object name, so a findChild for the group has to
// ask for the type QButtonGroup.
QButtonGroup* RadioGroup(QWidget* parent, QLayout* into, const char* name, const QString& caption,
                         const QStringList& items) {
  auto* box = Named(new QGroupBox(caption, parent), name);
  auto* lay = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  group->setObjectName(QLatin1String(name));
  for (int i = 0; i < items.size(); ++i) {
    auto* r = new QRadioButton(items[i], box);
    r->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
    group->addButton(r, i);
    lay->addWidget(r);
  }
  // The call goes through QLayout, so no cell can be given when `into` is a grid; the grid then
  // places the box itself. Pages that need a given cell pass a separate box layout and put that
  // one into the grid.
  into->addWidget(box);
  return group;
}
// Marks the button with this id, or clears the group. An exclusive group does not let its checked
// button be unchecked, which is why exclusivity is lifted for the clearing. Setting a button from
// code sends no idClicked, so loading the controls does not start the click handlers.
void Select(QButtonGroup* g, int id) {
  if (QAbstractButton* b = g->button(id)) {
    b->setChecked(true);
    return;
  }
  // A value no button stands for: none selected.
  g->setExclusive(false);
  for (QAbstractButton* b : g->buttons()) b->setChecked(false);
  g->setExclusive(true);
}

// A TColor holds red in its lowest byte and blue in its third one, the reverse of the usual web
// notation: #FF8000 is 0x0080FF here. FromQColor is the exact inverse for these three bytes.
QColor ToQColor(TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
TColor FromQColor(const QColor& c) { return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16); }

// House systems of the pages: entry -> code.
constexpr int kHouseCodes[10] = {6, 8, 3, 1, 11, 2, 5, 12, 4, 7};
// Turns a stored code into the index of a radio button or combo entry: code 11 gives 4. A code
// missing from the table gives -1, which Select shows as no button and the horary combo box raises
// to 0.
int HouseEntry(int code) {
  for (int i = 0; i < 10; ++i)
    if (kHouseCodes[i] == code) return i;
  return -1;
}
// Text "domN" has to name the system whose code is kHouseCodes[N], as the index is the only link
// between the name and the code. Reordering one of the two without the other would store a system
// different from the one shown.
QStringList HouseSystemNames() {
  QStringList names;
  for (int i = 0; i < 10; ++i) names << GetResText(QStringLiteral("dom%1").arg(i));
  return names;
}

// Row -> page of the page list, rows 0..16.
constexpr int kPageOfRow[17] = {2, 4, 9, 3, 0, 8, 12, 15, 5, 10, 6, 7, 11, 1, 13, 14, 16};
// Indexed by page, not by list row: page 0 gives 1539 although it stands in row 4. A new page
// needs an entry here as well as in kPageOfRow.
constexpr int kHelpOfPage[17] = {1539, 1547, 1622, 1530, 1537, 2039, 1540, 1541, 1544, 1549, 1542, 2140, 1360, 2150, 2051, 1536, 2155};

// Gives a bare file name, without folder, because ConfigResPath and ConfigWritePath add their own.
// With no configuration set, the default word with the extension stands in.
QString ParentConfigName() {
  const QString name = AppSettings().ConfigFilename;
  return name.isEmpty() ? DefaultWord() + QStringLiteral(".cfgo2") : QFileInfo(name).fileName();
}

void FillFonts(QListWidget* list, const QString& selected) {
  list->clear();
  list->addItems(QFontDatabase::families());
  // MatchFixedString compares whole names without regard to case. A family that is not installed
  // gives way to Arial, and without Arial the list is left with no selection of its own.
  QList<QListWidgetItem*> found = list->findItems(selected, Qt::MatchFixedString);
  if (found.isEmpty()) found = list->findItems(QStringLiteral("Arial"), Qt::MatchFixedString);
  if (!found.isEmpty()) list->setCurrentItem(found.first());
}

}  // namespace

// ---- Style sheets ----

QString ReadCssFontFamily(const QString& sheetPath) {
  const QString text = LoadFileToStr(sheetPath);
  const qsizetype at = text.indexOf(QLatin1String("font-family"));
  if (at < 0) return {};
  // 11 is the length of "font-family". From there blanks and the colon are skipped, then the name
  // runs to the next separator: `font-family: "Arial", serif` stops at the comma, loses its quotes
  // and gives Arial. Only the first declaration of the sheet is read.
  qsizetype i = at + 11;
  while (i < text.size() && QStringLiteral("\t\n\r :").contains(text[i])) ++i;
  qsizetype end = i;
  while (end < text.size() && !QStringLiteral("\t\n\r ,:;\u00A6").contains(text[end])) ++end;
  QString name = text.mid(i, end - i);
  name.remove(u'"').remove(u'\'');
  return name;
}

std::optional<uint32_t> ReadCssRuleColor(const QString& text, const QString& selector) {
  // Looks for the selector, then for the first "color:" after it, both without regard to case.
  // Nullopt means that no colour could be read, which lets the caller try another selector; the
  // colour itself comes back with red in the low byte.
  const qsizetype at = text.indexOf(selector, 0, Qt::CaseInsensitive);
  if (at < 0) return std::nullopt;
  const qsizetype c = text.indexOf(QLatin1String("color:"), at, Qt::CaseInsensitive);
  if (c < 0) return std::nullopt;
  // Eight characters are enough for one blank, the # and six digits, as in " #ff8000". The two
  // colour words handled below are replaced by their digits, because the filter that follows keeps
  // hexadecimal digits only.
  QString value = text.mid(c + 6, 8).trimmed();
  if (value.startsWith(QLatin1String("#black"), Qt::CaseInsensitive) || value.startsWith(QLatin1String("black"), Qt::CaseInsensitive))
    value = QStringLiteral("#000000");
  else if (value.startsWith(QLatin1String("red"), Qt::CaseInsensitive))
    value = QStringLiteral("#ff0000");
  QString hex;
  for (QChar ch : value)
    if (ch.isDigit() || (ch.toLower() >= u'a' && ch.toLower() <= u'f')) hex += ch;
  if (hex.size() < 6) return std::nullopt;
  bool ok = false;
  const uint rgb = hex.left(6).toUInt(&ok, 16);
  if (!ok) return std::nullopt;
  // Swaps the outer bytes to get the TColor order: 0xFF8000 gives 0xFF from the top byte, 0x8000
  // from the middle one and 0 from the last, so 0x0080FF.
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// ---- The dialog ----

TOptionsDlg::TOptionsDlg(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("OptionsDlg"));
  setWindowTitle(Tr("Préférences astrologiques", "Astrological preferences"));
  setStyleSheet(QStringLiteral("QDialog#OptionsDlg{background:#D7DCE6}"));
  // What Cancel gives back, and what the restart question compares.
  m_varsAtStart = Vars;
  // The values from here on live outside Vars, so the copy of Vars does not cover them and each
  // needs a field of its own, given back one by one in reject(). They must be read before
  // SettingsToControls, whose loading already rewrites ActivePointSet().
  m_chartsKindAtStart = ChartsLayoutKind;
  m_activeAtStart = ActivePointSet();
  m_meeusAtStart = UseMeeusDeltaT();
  m_drawFasterAtStart = AppSettings().DrawFaster;
  m_neptuneAtStart = AppSettings().SymboleNeptune;
  m_plutoAtStart = AppSettings().SymbolePluton;
  m_astroGeoAtStart = AppSettings().AstroGeoClassical;
  m_lineWidthAtStart = AppSettings().WidthLineAspect;
  // The orb file chosen on the aspects page is kept in m_orbConfig. It reaches Vars on OK, for the
  // time of a "save under", and while the orb editor is running.
  m_orbConfig = m_orbConfigAtStart = Vars.FilenameConfigOrbes;
  m_configName = ParentConfigName();
  const QString interpSheet = LangResPath(QStringLiteral("css/StyleZULInterp.css"));
  // The paragraph colour of the sheet ("#basedocument P", or the plain "P{" rule of ours).
  const QString sheetText = LoadFileToStr(interpSheet);
  // Both members start equal, and OKBtnClick rewrites the sheet only when they differ. A sheet
  // with no readable colour gives 0, black, and its colour is left alone unless the user picks
  // another one.
  m_textColor = m_textColorAtStart = ReadCssRuleColor(sheetText, QStringLiteral("#basedocument P"))
                                         .value_or(ReadCssRuleColor(sheetText, QStringLiteral("P{")).value_or(0));
  // The formula files of the configuration and their backups.
  EnsurePartsConfigFiles(ConfigWritePath(m_configName));
  // Made before any page can write a formula file, because reject() restores from this backup once
  // m_partsWritten is set.
  BackupPartsFiles(m_configName);

  // The page list.
  ListBox2 = Named(new QListWidget(this), "ListBox2");
  ListBox2->setStyleSheet(QStringLiteral("QListWidget{background:#EDFAFC}"
                                         "QListWidget::item:selected{background:navy;color:white;font-weight:bold}"));
  // Twenty rows are needed: seventeen that open pages and three, 17 to 19, that run commands in
  // ListBox2Click. Rows are matched by position, so the file has to keep the order of the built-in
  // names; a shorter file is replaced as a whole.
  QStringList rows = LangLines(QStringLiteral("menuoptionsgenerales.txt"));
  if (rows.size() < 20)
    rows = QStringList{Tr("Carte du ciel", "Chart"), Tr("Astres utilisés", "Bodies used"),
                       Tr("Étoiles fixes", "Fixed stars"), Tr("Calculs et astronomie", "Calculations and astronomy"),
                       Tr("Thème horaire", "Horary chart"), Tr("Domiciles", "Rulerships"),
                       Tr("Divisions et périodes", "Divisions and periods"), Tr("Aspects et orbes", "Aspects and orbs"),
                       Tr("Combustion", "Combustion"), Tr("Analyse planétaire", "Planet analysis"),
                       Tr("Graphisme et symboles", "Graphics and symbols"), Tr("Couleurs", "Colours"),
                       Tr("Divers", "Miscellaneous"), Tr("Interprétations", "Interpretations"),
                       Tr("Domification", "House systems"), Tr("Impression", "Printing"),
                       Tr("Parts arabes", "Arabic parts"), Tr("Sauver configuration", "Save configuration"),
                       Tr("Ouvrir configuration", "Open configuration"),
                       Tr("Configuration d'origine", "Original configuration")};
  ListBox2->addItems(rows.mid(0, 20));
  // Every row whole, the selected one in bold included.
  {
    QFont bold = ListBox2->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (int r = 0; r < ListBox2->count(); ++r) widest = std::max(widest, metrics.horizontalAdvance(ListBox2->item(r)->text()));
    // The style sheet draws the selected row in bold and the horizontal scroll bar is switched
    // off, so a width measured with the normal font could cut off the row just selected.
    ListBox2->setMinimumWidth(widest + 2 * ListBox2->frameWidth() + 24);
    ListBox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  PageControl1 = Named(new QStackedWidget(this), "PageControl1");
  // The sheets must exist before the Build methods run, since each of these takes its sheet by a
  // fixed index. The object names count from 1: Sheets[2] is "TabSheet3".
  for (int i = 0; i < PageCount; ++i) {
    Sheets[size_t(i)] = new TTabsheet(PageControl1);
    Sheets[size_t(i)]->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
    Sheets[size_t(i)]->SetColor(QColor(0xDA, 0xE7, 0xEB));
    PageControl1->addWidget(Sheets[size_t(i)]);
  }
  Label54 = Named(new QLabel(this), "Label54");
  Label2 = Named(new QLabel(this), "Label2");
  HelpBtn = Named(new QPushButton(Tr("&Aide", "&Help"), this), "HelpBtn");
  Button7 = Named(new QPushButton(QStringLiteral("Ok"), this), "Button7");
  Button7->setDefault(true);
  Button8 = Named(new QPushButton(Tr("Annuler", "Cancel"), this), "Button8");

  auto* top = new QHBoxLayout;
  top->addWidget(ListBox2, 1);
  top->addWidget(PageControl1, 4);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Label54);
  bottom->addWidget(Label2, 1);
  bottom->addWidget(HelpBtn);
  bottom->addWidget(Button7);
  bottom->addWidget(Button8);
  auto* main = new QVBoxLayout(this);
  main->addLayout(top, 1);
  main->addLayout(bottom);

  // The pages, in sheet order.
  BuildOtherCalcPage();        // 0
  BuildInterpretationsPage();  // 1
  // Has to follow page 0: it calls FillChartDesigns, which fills that page's "ComboBox6" together
  // with its own "ComboBox2". The order of these calls is also the order in which the load
  // closures run later.
  BuildChartPage();            // 2
  BuildCalculationPage();      // 3
  BuildBodiesPage();           // 4
  BuildCombustionPage();       // 5
  BuildGraphicsPage();         // 6
  BuildColoursPage();          // 7
  BuildRulershipsPage();       // 8
  BuildStarsPage();            // 9
  BuildPlanetAnalysisPage();   // 10
  BuildMiscPage();             // 11
  BuildIndianPage();           // 12
  BuildHousesPage();           // 13
  BuildPrintPage();            // 14
  BuildAspectsPage();          // 15
  BuildPartsPage();            // 16

  // itemClicked is used rather than a change of the current row. SetPage can therefore move the
  // current row without coming back here, and a command row runs again each time it is clicked.
  connect(ListBox2, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ListBox2Click(ListBox2->row(item)); });
  connect(HelpBtn, &QPushButton::clicked, this, &TOptionsDlg::HelpBtnClick);
  connect(Button7, &QPushButton::clicked, this, &TOptionsDlg::OKBtnClick);
  connect(Button8, &QPushButton::clicked, this, &TOptionsDlg::Button8Click);

  // The bottom line shows the hint of the control under the mouse.
  for (QWidget* w : findChildren<QWidget*>())
    if (!w->toolTip().isEmpty()) w->installEventFilter(this);

  // 10.-13.
  SettingsToControls();
  SetPage(2);
  // From here on a change is taken as the user's: the handlers that test m_loading, such as those
  // of the bodies list and the parts grid, start to act.
  m_loading = false;
  resize(900, 640);
}

TOptionsDlg::~TOptionsDlg() = default;

// Installed by the constructor on the widgets that had a tool tip at that time, so a tip set later
// on another control does not reach the bottom line. The event is passed on to the base class, and
// the control works as usual.
bool TOptionsDlg::eventFilter(QObject* watched, QEvent* event) {
  if (auto* w = qobject_cast<QWidget*>(watched)) {
    if (event->type() == QEvent::Enter) Label2->setText(w->toolTip());
    else if (event->type() == QEvent::Leave) Label2->clear();
  }
  return QDialog::eventFilter(watched, event);
}

// Registers how a control is loaded and saved. Load closures share one list, run in the order of
// registration. Save closures are split by `store`: those under C run in ControlsToSettings, the
// others only in OKBtnClick and ButtonSaveOptionsClick, in both places after the C ones.
void TOptionsDlg::Bind(Store store, Action load, Action save) {
  m_load.push_back(std::move(load));
  (store == C ? m_storeC : m_storeO).push_back(std::move(save));
}

// The inverse of kPageOfRow: page 15 gives row 7. Each page from 0 to 16 stands in the table once,
// so the fallback is reached only for an index outside that range.
int TOptionsDlg::RowOfPage(int index) {
  for (int r = 0; r < 17; ++r)
    if (kPageOfRow[r] == index) return r;
  return 7;
}
// Gives -1 for the command rows 17 to 19 as well as for a row out of range, and ListBox2Click then
// changes nothing.
int TOptionsDlg::PageOfRow(int row) { return row >= 0 && row < 17 ? kPageOfRow[row] : -1; }

int TOptionsDlg::ActivePage() const { return PageControl1->currentIndex(); }

void TOptionsDlg::SetPage(int index) {
  if (index < 0 || index >= PageCount) return;
  PageControl1->setCurrentIndex(index);
  ListBox2->setCurrentRow(RowOfPage(index));
  // Preparing the page shown.
  if (index == 15) FillOrbConfigList();
  // The font families are listed the first time this page is shown, not when the dialog opens. The
  // flag has a second use: while it is unset, the save closure of the page leaves Vars.fontchart
  // alone, because an unfilled list says nothing about the user's choice.
  if (index == 6 && !m_chartFontsFilled) {
    m_chartFontsFilled = true;
    FillFonts(findChild<QListWidget*>(QStringLiteral("ListBoxFontes")),
              ReadCssFontFamily(LangResPath(QStringLiteral("css/StyleZUL.css"))).isEmpty()
                  ? Vars.fontchart
                  : ReadCssFontFamily(LangResPath(QStringLiteral("css/StyleZUL.css"))));
  }
  if (index == 1 && !m_interpFontsFilled) {
    m_interpFontsFilled = true;
    // The family named in the style sheet comes first; the name kept in the settings is used only
    // when the sheet gives none. As on page 6, the flag keeps the save closure from acting on a
    // list that was never filled.
    const QString sheet = ReadCssFontFamily(LangResPath(QStringLiteral("css/StyleZULInterp.css")));
    FillFonts(findChild<QListWidget*>(QStringLiteral("ListBox1")), sheet.isEmpty() ? FaceNameText(Vars.TextInterpOptions_tf) : sheet);
  }
}

void TOptionsDlg::ListBox2Click(int row) {
  // The last three rows run a command and return before SetPage, so the page on show stays where
  // it was.
  if (row == 17) return ButtonSaveOptionsClick();
  if (row == 18) return OpenConfiguration();
  if (row == 19) return TakeShippedConfiguration();
  const int page = PageOfRow(row);
  if (page < 0) return;
  SetPage(page);
}

void TOptionsDlg::HelpBtnClick() {
  const int page = ActivePage();
  // The table is indexed by page; 520 is sent when no page in its range is current. The dialog
  // opens no help itself, it only emits the request.
  const int context = page >= 0 && page < 17 ? kHelpOfPage[page] : 520;
  emit HelpRequested(context);
}

// Brings the whole dialog in line with the settings; it runs at the start and again after a
// configuration is loaded. The member copies are filled first because load closures such as the
// one of the rulers read them. m_loading is saved and restored rather than cleared, so the
// constructor's call does not end the loading state early.
void TOptionsDlg::SettingsToControls() {
  const bool loading = m_loading;
  m_loading = true;
  m_planetColors = Vars.PlanesColors;
  m_signColors = Vars.signeColor;
  for (int i = 0; i < 51; ++i) m_aspectColors[size_t(i)] = Vars.aspectsColor[size_t(i)];
  m_lineStyles = Vars.LineAspectsType;
  m_uranianColors = Vars.UranianColors;
  m_starsBkg = Vars.Starsbkg;
  m_nodesColor = Vars.NodesPlanesColor;
  m_perigeeColor = Vars.PerigeeColor;
  m_rulers = Vars.Maitrises;
  m_states = Vars.PlanesOnAscWork;
  // Only the first 14 points have a state. The columns beyond are zeroed here and once more before
  // saving, so values left there by a loaded configuration are not written back.
  for (auto& row : m_states)
    for (size_t p = 14; p < row.size(); ++p) row[p] = 0;
  m_equalPoint = Vars.EGALS_SAVE;
  Label54->setText(GetResText(QStringLiteral("Opts_UsedConfig")) + ConfigurationShownName(m_configName));
  for (const Action& a : m_load) a();
  // These two draw from the controls and copies that the closures have just set, so they come
  // last.
  ShowColourEntry();
  RefreshPlanetStates();
  m_loading = loading;
}

void TOptionsDlg::ControlsToSettings() {
  // Stores the C controls and the member copies in Vars. The Uranian colours, the orb file and the
  // point of the equal houses are not among them: both callers, OKBtnClick and
  // ButtonSaveOptionsClick, write these three themselves.
  for (const Action& a : m_storeC) a();
  Vars.PlanesColors = m_planetColors;
  Vars.signeColor = m_signColors;
  // Every aspect row keeps its colour, the last two included.
  Vars.aspectsColor = m_aspectColors;
  Vars.LineAspectsType = m_lineStyles;
  Vars.Starsbkg = m_starsBkg;
  Vars.NodesPlanesColor = m_nodesColor;
  Vars.PerigeeColor = m_perigeeColor;
  Vars.Maitrises = m_rulers;
  for (auto& row : m_states)
    for (size_t p = 14; p < row.size(); ++p) row[p] = 0;
  // The same table goes into both fields, since loading reads PlanesOnAscWork; storing only one
  // would show the old states when the dialog is opened again.
  Vars.PlanesOnAsc = m_states;
  Vars.PlanesOnAscWork = m_states;
}

void TOptionsDlg::OKBtnClick() {
  // 1.
  ControlsToSettings();
  // ControlsToSettings does not store the point of the equal houses, so it is added here. The
  // later steps build on one order: the values of the pages, the question about the parts, the O
  // settings, and only then the saving of the configuration.
  Vars.EGALS_SAVE = uint8_t(m_equalPoint);
  // 2.
  if (m_partsModified && AskYesNo(Tr("Sauver les modifications des parts arabes ?", "Save the changes of the arabic parts?")) == mrYes)
    Button9Click();
  // 3.
  for (const Action& a : m_storeO) a();
  Vars.FilenameConfigOrbes = m_orbConfig;
  Vars.UranianColors = m_uranianColors;
  SaveInterpNameOption();
  if (AppSettings().AstroGeoClassical != m_astroGeoAtStart)
    ShowWarningBox(Tr("Toutes les cartes ouvertes de géographie astrale doivent être recalculées.",
                      "All the open maps of astral geography must be recalculated."));
  // The restart question.
  const bool stars = Vars.CalcStarsRisingCulminating != m_varsAtStart.CalcStarsRisingCulminating;
  // The comparison is with the snapshot of the constructor, so a setting changed and then put back
  // asks nothing.
  const bool svp = Vars.SVPUsed != m_varsAtStart.SVPUsed;
  const bool ar = Vars.UseARPosition != m_varsAtStart.UseARPosition;
  if (stars || svp || ar || Vars.TruePositions != m_varsAtStart.TruePositions ||
      Vars.UseTopocentricsPositions != m_varsAtStart.UseTopocentricsPositions) {
    // One opening text is taken, in the order stars, zodiac, anything else. With both a star and a
    // zodiac change only the star text appears; the right ascension setting adds a line of its own
    // in any case.
    QString text = GetResText(stars ? QStringLiteral("Opts_FixedStars")
                              : svp ? QStringLiteral("Opts_ModCalc")
                                    : QStringLiteral("Opts_PageChange")) + u'\n';
    if (ar) text += GetResText(QStringLiteral("useAR")) + u'\n';
    text += GetResText(QStringLiteral("Opts_ChartsAffected")) + QStringLiteral("\n\n") + GetResText(QStringLiteral("Opts_restart"));
    // A yes only sets m_restart; nothing is restarted here. The flag also holds back the
    // Ashtakavarga notice further down.
    if (AskYesNo(GetResText(QStringLiteral("Opts_important")) + QStringLiteral("\n") + text) == mrYes)
      m_restart = true;
  }
  // The settings are kept without a question: in the configuration in use, or, when that
  // is the configuration shipped with the program (never written over), in the user's own
  // configuration, which becomes the one in use. A name is asked only by "save under".
  SaveConfigurationAs(WritableConfigurationName(m_configName));
  // Style sheets.
  QString previous;
  // "ListBox1" is filled when the interpretations page is first shown. If that page was never
  // opened, the list has no current item and the font in the sheet is left alone.
  if (auto* fonts = findChild<QListWidget*>(QStringLiteral("ListBox1")); fonts && fonts->currentItem())
    SetCssFontFamily(LangResPath(QStringLiteral("css/StyleZULInterp.css")), fonts->currentItem()->text(), previous);
  if (m_textColor != m_textColorAtStart) {
    const QString path = LangResPath(QStringLiteral("css/StyleZULInterp.css"));
    // The sheet is written only when SheetWithInterpColor gives back a text; otherwise the file
    // stays as it is, while the setting below still takes the new colour.
    if (auto sheet = SheetWithInterpColor(LoadFileToStr(path), m_textColor)) SaveStrToFile(path, *sheet);
    Vars.TextInterpColor = int32_t(m_textColor);
  }
  // fontchart was refreshed by the save closure of the graphics page if that page was opened;
  // otherwise it still holds the font of the configuration. An empty name leaves the sheet
  // unchanged.
  if (!Vars.fontchart.isEmpty()) SetCssFontFamily(LangResPath(QStringLiteral("css/StyleZUL.css")), Vars.fontchart, previous);
  // 7.
  if (!m_restart && (Vars.UseAscInAshta != m_varsAtStart.UseAscInAshta || Vars.UseRahuInAshta != m_varsAtStart.UseRahuInAshta))
    ShowInfoBox(GetResText(QStringLiteral("warnAshta")));
  accept();
}

// Escape and the close button of the window also lead to reject(), so they give the settings back
// in the same way as this button.
void TOptionsDlg::Button8Click() { reject(); }

void TOptionsDlg::reject() {
  // Nothing stays of what the pages changed: the settings, the working sets and the
  // formula files written while the dialog was open are given back.
  Vars = m_varsAtStart;
  // Vars alone is not enough: these settings live elsewhere and pages may have written to them,
  // some before any button was pressed. A page that starts to write to another setting outside
  // Vars needs a line here and one in the constructor.
  ChartsLayoutKind = m_chartsKindAtStart;
  ActivePointSet() = m_activeAtStart;
  SetUseMeeusDeltaT(m_meeusAtStart);
  AppSettings().DrawFaster = m_drawFasterAtStart;
  AppSettings().SymboleNeptune = m_neptuneAtStart;
  AppSettings().SymbolePluton = m_plutoAtStart;
  AppSettings().AstroGeoClassical = m_astroGeoAtStart;
  AppSettings().WidthLineAspect = m_lineWidthAtStart;
  // Set by Button9Click and Button11Click after a successful write. Without such a write the files
  // on disk are still those of the start, and nothing has to be copied back.
  if (m_partsWritten) RestorePartsFiles(m_configName);
  QDialog::reject();
}

// ---- Configurations ----

bool TOptionsDlg::SaveConfigurationAs(const QString& chosen) {
  // Whatever folder or extension comes with the name is dropped: both "Mine" and "Mine.old" become
  // "Mine.cfgo2". The test for the protected default and the comparison with m_configName are made
  // on this form.
  const QString name = QFileInfo(chosen).completeBaseName() + QStringLiteral(".cfgo2");
  // The built-in default configuration is never written over.
  if (IsProtectedDefaultConfiguration(name)) {
    ShowErrorBox(GetResText(QStringLiteral("pref2")));
    return false;
  }
  // The formula files belong to a configuration by its name. They are carried over while
  // m_configName still holds the old name, which is their source; afterwards that name would be
  // lost.
  if (name != m_configName) CarryPartsFiles(m_configName, name);
  m_configName = name;
  Label54->setText(GetResText(QStringLiteral("Opts_UsedConfig")) + ConfigurationShownName(name));
  if (!SaveConfiguration(name)) {
    ShowErrorBox(GetResText(QStringLiteral("CanotSave")) + QStringLiteral(" ") + name);
    return false;
  }
  // Reached only after a successful save, so the program is never pointed by this method to a
  // configuration whose file could not be written.
  AppSettings().ConfigFilename = name;
  return true;
}

QString TOptionsDlg::WritableConfigurationName(const QString& name) {
  // Compared in lower case, and both words for the default are tested whatever the language in
  // use. An empty, protected or default name becomes the user's own configuration, named by the
  // text "Opts_UserConf"; another name is kept without its folder.
  const QString base = QFileInfo(name).completeBaseName().toLower();
  if (name.isEmpty() || IsProtectedDefaultConfiguration(name) || base == QLatin1String("defaut") ||
      base == QLatin1String("default"))
    return GetResText(QStringLiteral("Opts_UserConf")) + QStringLiteral(".cfgo2");
  return QFileInfo(name).fileName();
}

void TOptionsDlg::ButtonSaveOptionsClick() {
  TDlgSavePreferences save(this);
  save.setWindowTitle(GetResText(QStringLiteral("Opts_saveConf")));
  save.Extension = QStringLiteral(".cfgo2");
  // The list shows the configurations that exist, but the name offered in the edit field is
  // replaced just below when the one in use may not be written over.
  save.FillList(m_configName, QStringLiteral("*.cfgo2"));
  // The name offered is one the dialog accepts: never the shipped configuration's.
  save.Edit1->setText(QFileInfo(WritableConfigurationName(m_configName)).completeBaseName());
  if (save.exec() != QDialog::Accepted) return;
  if (save.ChosenName.isEmpty()) {
    ShowErrorBox(GetResText(QStringLiteral("ifna")));
    return;
  }
  // What the dialog shows is what is saved, the settings OK alone stores included; the
  // record itself keeps its values until OK or Cancel.
  const TVariables kept = Vars;
  // The same sequence as in OKBtnClick: the C settings, the O settings, then the three values kept
  // in members. A new member that OK stores has to be stored here too, or the saved file would
  // lack it.
  ControlsToSettings();
  for (const Action& a : m_storeO) a();
  Vars.FilenameConfigOrbes = m_orbConfig;
  Vars.UranianColors = m_uranianColors;
  Vars.EGALS_SAVE = uint8_t(m_equalPoint);
  // The result is not needed, because SaveConfigurationAs has already shown its own message when
  // it fails.
  SaveConfigurationAs(save.ChosenName);
  Vars = kept;
}

void TOptionsDlg::OpenConfiguration() {
  if (AskYesNo(FormatResText(QStringLiteral("Opts_SaveNamed"), QFileInfo(m_configName).completeBaseName())) == mrYes)
    ButtonSaveOptionsClick();
  TDlgLoadPreferencesListTransits open(this);
  open.setWindowTitle(GetResText(QStringLiteral("Opts_OpenConfig")));
  open.Extension = QStringLiteral(".cfgo2");
  open.FillFileList(QStringLiteral("*.cfgo2"));
  QString name;
  // Giving up the choice normally ends here with nothing loaded. The exception is a configuration
  // in use whose file no longer exists: the default one is then loaded in its place, so the dialog
  // does not go on with a name that has no file.
  if (open.exec() == QDialog::Accepted && !open.ChosenFile.isEmpty())
    name = QFileInfo(open.ChosenFile).completeBaseName() + QStringLiteral(".cfgo2");
  else if (!QFileInfo::exists(ConfigResPath(m_configName)))
    name = DefaultWord() + QStringLiteral(".cfgo2");
  if (name.isEmpty()) return;
  const QString path = ConfigResPath(name);
  EnsurePartsConfigFiles(path);
  // A refused file returns here, before the members change, so the dialog keeps its name and its
  // controls. The formula files were ensured beforehand, so they are there for the backup made
  // further down.
  if (!LoadConfiguration(path)) return;
  m_configName = name;
  AppSettings().ConfigFilename = name;
  // reject() restores the formula files of m_configName, so the newly opened configuration needs a
  // backup of its own before a page can write to them.
  BackupPartsFiles(name);
  m_orbConfig = Vars.FilenameConfigOrbes;
  SettingsToControls();
}

void TOptionsDlg::TakeShippedConfiguration() {
  // The configurations the program ships, as they were installed: their settings go to the
  // pages, and OK applies them and saves them under the name then chosen.
  const QString folder = PresetRestoreFolder(DataFolder(), Language());
  TDlgFiles files(this, folder, m_configName, QStringLiteral(".cfgo2"));
  if (files.exec() != QDialog::Accepted || !QFileInfo::exists(files.ChosenPath)) return;
  if (!LoadConfiguration(files.ChosenPath)) return;
  // The loaded configuration names its own orb file. Without this line OK would put the earlier
  // choice back over it.
  m_orbConfig = Vars.FilenameConfigOrbes;
  SettingsToControls();
}

// ---- Chart page (2) ----

void TOptionsDlg::BuildChartPage() {
  TTabsheet* page = Sheets[2];
  auto* lay = new QGridLayout(page);
  auto* scale = Named(new QSpinBox(page), "UpDown1");
  scale->setRange(0, 20);
  lay->addWidget(new QLabel(Tr("Taille des planètes", "Size of the planets"), page), 0, 0);
  lay->addWidget(scale, 0, 1);
  // The box shows the setting less 12: a PlaneScale of 20 appears as 8, and the range 0 to 20
  // stores 12 to 32.
  Bind(C, [scale] { scale->setValue(Vars.PlaneScale - 12); }, [scale] { Vars.PlaneScale = int16_t(scale->value() + 12); });

  auto* design = Named(new QComboBox(page), "ComboBox2");
  lay->addWidget(new QLabel(Tr("Type de carte du ciel", "Kind of chart"), page), 1, 0);
  lay->addWidget(design, 1, 1);
  // Also fills m_designNumbers, which the load closures here and on page 0 search for the stored
  // number, so it has to run before the first SettingsToControls.
  FillChartDesigns();
  Bind(O, [this, design] {
        const auto it = std::find(m_designNumbers.begin(), m_designNumbers.end(), int(Vars.ChartType));
        design->setCurrentIndex(it == m_designNumbers.end() ? -1 : int(it - m_designNumbers.begin()));
      },
      [this, design] {
        // An empty list (or no entry chosen) keeps the design in use.
        const int i = design->currentIndex();
        if (i >= 0 && i < int(m_designNumbers.size())) Vars.ChartType = uint8_t(m_designNumbers[size_t(i)]);
      });

  auto* orient = Named(new QComboBox(page), "ComboBox3");
  orient->setToolTip(Tr("Pour orienter la carte autrement que sur l'Ascendant", "To turn the chart other than to the Ascendant"));
  // The index of an entry is the stored value itself, so the order of these thirty entries is
  // fixed: 0 to 11 are the houses, 12 and 13 point 16 in its two forms, 14 and 15 the signs 1 and
  // 7, 16 to 27 the points 0 to 11, and 28 and 29 the last two. A new entry can only go at the end
  // without changing what saved settings mean.
  for (int h = 1; h <= 12; ++h) orient->addItem(FormatResText(QStringLiteral("_2151"), HouseName(h)));
  orient->addItem(PlanetName(16));
  orient->addItem(PlanetName(16) + QStringLiteral(" (") + GetResText(QStringLiteral("opt_natal")) + QStringLiteral(")"));
  orient->addItem(ZodiacSignName(1));
  orient->addItem(ZodiacSignName(7));
  for (int p = 0; p <= 11; ++p) orient->addItem(PlanetName(p));
  orient->addItem(GetResText(QStringLiteral("_16342")));
  orient->addItem(PlanetName(15));
  lay->addWidget(new QLabel(Tr("Orientation de la carte", "Orientation of the chart"), page), 2, 0);
  lay->addWidget(orient, 2, 1);
  // A value of 30 or more shows no entry, and the save closure skips index -1, so such a value
  // survives unless the user makes a choice.
  Bind(C, [orient] { orient->setCurrentIndex(Vars.Orientersur < 30 ? Vars.Orientersur : -1); },
       [orient] {
         if (orient->currentIndex() >= 0) Vars.Orientersur = uint8_t(orient->currentIndex());
       });

  // Row r of this list belongs to rowSettings[r] below, whether the text comes from the file or
  // from here. Inserting or moving a row therefore means doing the same in the table of pointers
  // and keeping the count of 30 in both loops.
  const QStringList optionRows = LinesOr(
      QStringLiteral("Options_1.txt"),
      {Tr("Dessiner les étoiles étant en relation directes avec la carte du ciel", "Draw the stars directly related to the chart"),
       Tr("Réglette multi-infos (dominantes, déclinaisons, latitudes, etc.)", "Multi-information ruler (dominants, declinations, latitudes, etc.)"),
       Tr("Réglette des déclinaisons comprenant les cuspides des maisons", "Declination ruler with the house cusps"),
       Tr("Afficher les positions planétaires", "Show the planetary positions"),
       Tr("Si positions planétaires, position avec les minutes", "Positions with their minutes"),
       Tr("Planètes natales grisées lors de thèmes événementiels", "Natal planets in grey in event charts"),
       Tr("Afficher les positions des maisons", "Show the house positions"),
       Tr("Afficher les noms des corps spéciaux (étoiles, uraniennes, abssices)", "Show the names of the special bodies (stars, Uranians, apsides)"),
       Tr("Cercles 27 demeures indiennes", "Circles of the 27 Indian mansions"),
       Tr("Ne pas dessiner les mêmes planètes en conjonction serrée sur les cartes événementielles", "Do not draw the same planets in close conjunction on event charts"),
       Tr("Afficher les positions dans les cartes d'harmoniques ou de division", "Show the positions in harmonic and division charts"),
       Tr("Dessin rapide de la carte (plus rapide, mais moins beau)", "Fast drawing of the chart (faster, less fine)"),
       Tr("Dessin de la Lune selon sa phase de lunaison", "The Moon drawn in its phase"),
       Tr("Réinitialiser automatiquement les divisions/harmoniques", "Reset the divisions and harmonics automatically"),
       Tr("Marquer les maîtrises sur la carte", "Mark the rulerships on the chart"),
       Tr("Dessiner les maisons", "Draw the houses"), Tr("Dessiner les signes", "Draw the signs"),
       Tr("Cartes indiennes avec aspects", "Indian charts with aspects"),
       Tr("Dessin des aspects avec les symboles des aspects", "Aspect lines with the aspect glyphs"),
       Tr("Tracer les aspects aussi aux planètes natales", "Draw the aspects to the natal planets too"),
       Tr("Dessiner l'Ascendant comme une planète", "Draw the Ascendant as a planet"),
       Tr("Dessiner le MC comme une planète", "Draw the MC as a planet"),
       Tr("Au centre de la carte, dessiner des aspects et non des mi-points", "Draw aspects, not midpoints, in the centre of the chart"),
       Tr("Carte sans fioritures, très sobre", "Plain chart, very sober"),
       Tr("Dessiner les limites des signes", "Draw the sign boundaries"),
       Tr("Fenêtre d'informations", "Information window"),
       Tr("Dessiner les noms des maisons dans les divisions (cartes du sud de l'Inde)", "Draw the house names in the divisions (South Indian charts)"),
       Tr("Carte natale avec le navamsa", "Natal chart with the navamsa"),
       Tr("Ne dessiner que les aspects tirés par les planètes asspectantes", "Draw only the aspects of the aspecting planets"),
       Tr("Maisons numérotées sans chiffres romains", "Houses numbered without Roman numerals")});
  auto* options = CheckList(page, "CheckListBox3", optionRows);
  lay->addWidget(options, 3, 0, 1, 2);
  // Row -> setting of the chart options list.
  static bool* const rowSettings[30] = {
      &Vars.CalcStarsRisingCulminating, &Vars.OptionChartDrawDecl, &Vars.DrawHouseWithDecl, &Vars.DegresDessines,
      &Vars.DegresAddMinutes, &Vars.DrawGrayNatalPlanes, &Vars.NameHouseWithDegree, &Vars.UseAbrevForNamePlanes,
      &Vars.UseSupCircle, &Vars.EraseSamePlaneOnMultiCharts, &Vars.AllwayDrawPosInDc, &AppSettings().DrawFaster,
      &Vars.PhaseLune, &Vars.ResetDCChart, &Vars.DrawRulesOnChart, &Vars.OptionChartDrawHouses,
      &Vars.OptionChartDrawSigns, &Vars.ShowRadixAspectsOnChart, &Vars.LinesAspectsWithSymbols, &Vars.TraceAspectsNatals,
      &Vars.DrawAscOnChart, &Vars.DrawMCOnChart, &Vars.DrawAspectInsteadMidPoints, &Vars.Cartesobre,
      &Vars.DrawSignLimits, &Vars.ShowPanelInfos, &Vars.DrawHouseNameinDiv, &Vars.RadixWithNavamsa,
      &Vars.OnlyAspectantes, &Vars.NoRomansNb};
  // The pointers are taken once, in a static table, and stay valid because Vars is assigned to and
  // never replaced as an object in this dialog: reject() and the loading of a configuration change
  // the values behind the same addresses.
  Bind(C, [options] { for (int r = 0; r < 30; ++r) SetChecked(options, r, *rowSettings[r]); },
       [options] {
         for (int r = 0; r < 30; ++r) *rowSettings[r] = Checked(options, r);
         // These settings have no row of their own. They follow rows 1 and 7, whose settings the
         // loop has just stored, so they have to come after it; the last one is set to true on
         // each save.
         Vars.ShowPlanesStrongs = Vars.OptionChartDrawDecl;
         Vars.DrawNameFixedStars = Vars.DrawNameNodes = Vars.DrawNameBlackPoints = Vars.UseAbrevForNamePlanes;
         Vars.PointInCenterOfChart = true;
       });

  QButtonGroup* infos = RadioGroup(page, lay, "GroupBox8", Tr(" Par défaut, dans la fenêtre d'informations ", "By default, in the information window"),
                                   {Tr("Aspects", "Aspects"), Tr("Éphémérides", "Ephemerides"), Tr("Périodes planétaires", "Planetary periods")});
  Bind(C, [infos] { Select(infos, Vars.DefaultInfos); }, [infos] {
    if (infos->checkedId() >= 0) Vars.DefaultInfos = uint8_t(infos->checkedId());
  });
  auto* user = Named(new QLineEdit(page), "Edit32");
  user->setMaxLength(80);
  lay->addWidget(new QLabel(Tr("Utilisateur : nom et n° de tél., par ex.", "User: name and telephone, for example"), page), 5, 0);
  lay->addWidget(user, 5, 1);
  Bind(C, [user] { user->setText(Vars.CabinetAstro); }, [user] { Vars.CabinetAstro = user->text(); });
  auto* oriented = Named(new QCheckBox(Tr("Orienter les cartes de divisions sur l'Asc du D1", "Orient the charts of division on the Asc. of D1"), page), "CheckBox8");
  lay->addWidget(oriented, 6, 0, 1, 2);
  Bind(C, [oriented] { oriented->setChecked(Vars.OrientedDC); }, [oriented] { Vars.OrientedDC = oriented->isChecked(); });
  auto* row = new QHBoxLayout;
  lay->addLayout(row, 7, 0, 1, 2);
  QButtonGroup* dates = RadioGroup(page, row, "RadioGroup3", GetResText(QStringLiteral("gb3o")),
                                   {GetResText(QStringLiteral("gb3o1")), GetResText(QStringLiteral("gb3o2"))});
  Bind(O, [dates] { Select(dates, Vars.FormatCalendar ? 1 : 0); }, [dates] { Vars.FormatCalendar = dates->checkedId() == 1; });
  QButtonGroup* hours = RadioGroup(page, row, "RadioGroup4", Tr("Format des heures", "Convention of time"),
                                   {Tr("24 heures", "24-hour clock"), Tr("12 heures A.M./P.M.", "12-hour clock")});
  Bind(O, [hours] { Select(hours, Vars.FormatHour ? 1 : 0); }, [hours] { Vars.FormatHour = hours->checkedId() == 1; });
  QButtonGroup* side = RadioGroup(page, row, "WinInfos", Tr("Fenêtre d'infos", "Information"),
                                  {Tr("A droite", "To the right"), Tr("A gauche", "To the left")});
  // Here the first button stands for true, the reverse of the two groups before it, where button 1
  // does.
  Bind(O, [side] { Select(side, Vars.AlignInfosRight ? 0 : 1); }, [side] { Vars.AlignInfosRight = side->checkedId() == 0; });
}

void TOptionsDlg::FillChartDesigns() {
  // Numbers and both combo boxes are emptied before the early return below. In that case no entry
  // can be current, and the save closure, which tests the index, keeps the design in use.
  m_designNumbers.clear();
  auto* design = findChild<QComboBox*>(QStringLiteral("ComboBox2"));
  auto* horary = findChild<QComboBox*>(QStringLiteral("ComboBox6"));
  for (QComboBox* c : {design, horary})
    if (c) c->clear();
  // Square Indian charts and the dial are no wheel a design list could offer.
  if (Vars.ChartType == 8 || Vars.ChartType == 10 || (Vars.ChartType == 4 && Vars.Charts_kind == 0)) return;
  // The two boxes share one list of numbers: entry i of either stands for m_designNumbers[i]. They
  // must therefore be filled together and in the same order.
  Chartsdatas().LoadDesignNames();
  const QStringList& names = Chartsdatas().Names;
  for (int i = 0; i < names.size(); ++i) {
    m_designNumbers.push_back(i);
    for (QComboBox* c : {design, horary})
      if (c) c->addItem(names[i]);
  }
}

// ---- Calculations page (3) ----

void TOptionsDlg::BuildCalculationPage() {
  TTabsheet* page = Sheets[3];
  auto* lay = new QVBoxLayout(page);
  auto* warning = Named(new QLabel(GetResText(QStringLiteral("warncal")), page), "LabelwarningCalcs");
  warning->setWordWrap(true);
  lay->addWidget(warning);
  auto* sidereal = Named(new QCheckBox(Tr("Zodiaque sidéral", "Sidereal zodiac"), page), "CheckBox39");
  lay->addWidget(sidereal);
  auto* zodiac = Named(new QComboBox(page), "ComboBoxZodiaque");
  // The sidereal modes in the Swiss Ephemeris order (SE_SIDM_FAGAN_BRADLEY = 0 ...).
  zodiac->addItems(LinesOr(QStringLiteral("zodiaques.txt"),
                           {QStringLiteral("Fagan-Bradley"), QStringLiteral("Lahiri"), QStringLiteral("De Luce"),
                            QStringLiteral("Raman"), QStringLiteral("Ushashashi"), QStringLiteral("Krishnamurti"),
                            QStringLiteral("Djwhal Khul"), QStringLiteral("Yukteshwar"), QStringLiteral("JN Bhasin"),
                            QStringLiteral("Babylonian (Kugler 1)"), QStringLiteral("Babylonian (Kugler 2)"),
                            QStringLiteral("Babylonian (Kugler 3)"), QStringLiteral("Babylonian (Huber)"),
                            QStringLiteral("Babylonian (Eta Piscium)"), QStringLiteral("Babylonian (Aldebaran = 15 Tau)"),
                            QStringLiteral("Hipparchos"), QStringLiteral("Sassanian"),
                            QStringLiteral("Galactic Centre = 0 Sag")}));
  auto* zrow = new QHBoxLayout;
  zrow->addWidget(new QLabel(Tr("Zodiaque utilisé", "Zodiac used"), page));
  zrow->addWidget(zodiac, 1);
  lay->addLayout(zrow);
  auto* diffRow = new QHBoxLayout;
  diffRow->addWidget(new QLabel(Tr("Différence personnelle", "Personal difference"), page));
  QLineEdit* zc[3];
  const char* zcNames[3] = {"EditZC1", "EditZC2", "EditZC3"};
  const char* units[3] = {"°", "'", "''"};
  for (int i = 0; i < 3; ++i) {
    zc[i] = Named(new QLineEdit(page), zcNames[i]);
    zc[i]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+.0-9]*")), zc[i]));
    diffRow->addWidget(zc[i]);
    diffRow->addWidget(new QLabel(QString::fromUtf8(units[i]), page));
  }
  lay->addLayout(diffRow);
  // Copies the pointers, so the lambda can serve both as the handler of the check box and as a
  // step of the load closure after this method has returned.
  const auto enableSidereal = [=] {
    for (QWidget* w : {static_cast<QWidget*>(zodiac), static_cast<QWidget*>(zc[0]), static_cast<QWidget*>(zc[1]),
                       static_cast<QWidget*>(zc[2])})
      w->setEnabled(sidereal->isChecked());
  };
  connect(sidereal, &QCheckBox::toggled, this, enableSidereal);
  Bind(C, [=] {
        sidereal->setChecked(Vars.Opts[0]);
        // Called directly as well, because setChecked sends toggled only when the state really
        // changes; on a first load with the box left unticked the fields would otherwise stay
        // enabled.
        enableSidereal();
        zodiac->setCurrentIndex(Vars.SVPUsed >= 0 && Vars.SVPUsed < zodiac->count() ? Vars.SVPUsed : -1);
        // The angle is shown in three fields with the sign in front of the degrees: -1.5 becomes
        // -1, 30 and 0, while -0.5 becomes -0, 30 and 0. The "-0" matters when the fields are read
        // back.
        const TAngleParts a = SplitAngle(Vars.DiffsvpAnayamsa, TShownTo::Second);
        zc[0]->setText((a.Negative ? QStringLiteral("-") : QString()) + QString::number(a.Degrees));
        zc[1]->setText(QString::number(a.Minutes));
        zc[2]->setText(QString::number(a.Seconds));
      },
      [=] {
        Vars.Opts[0] = sidereal->isChecked();
        if (zodiac->currentIndex() >= 0) Vars.SVPUsed = zodiac->currentIndex();
        int n[3];
        // An empty field is filled with 0, and text that toInt cannot read counts as 0. The
        // absolute value is taken since the sign is read from the text of the degrees field: "-0"
        // as a number has none, so -0, 30, 0 would otherwise come back as +0.5.
        for (int i = 0; i < 3; ++i) {
          if (zc[i]->text().isEmpty()) zc[i]->setText(QStringLiteral("0"));
          n[i] = std::abs(zc[i]->text().toInt());
        }
        // The amount added at the end is far below one second of arc, which is about 0.00028
        // degrees.
        const double value = n[0] + n[1] / 60.0 + n[2] / 3600.0 + 0.0000001;
        Vars.DiffsvpAnayamsa = zc[0]->text().contains(u'-') ? -value : value;
      });

  QButtonGroup* lilith = RadioGroup(page, lay, "RadioGroupLilith", Tr(" Lilith par défaut", "Lilith default"),
                                    {PlanetName(12), PlanetName(13), PlanetName(14)});
  Bind(C, [lilith] {
        // The buttons 0 to 2 stand for the points 12 to 14. A stored value below 12 has no button,
        // so it is set to 13 in Vars already while loading; without this, the subtraction would
        // give a negative id.
        if (Vars.LilithAnalysed < 12) Vars.LilithAnalysed = 13;
        Select(lilith, Vars.LilithAnalysed - 12);
      },
      [lilith] {
        if (lilith->checkedId() >= 0) Vars.LilithAnalysed = uint8_t(12 + lilith->checkedId());
      });
  auto* astro = CheckList(page, "CheckListBoxAstronomy",
                          LinesOr(QStringLiteral("Options_4.txt"),
                                  {Tr("Positions vraies des planètes (nécessite un redémarrage)", "True positions of the planets (needs a restart)"),
                                   Tr("Positions avec parallaxe (nécessite un redémarrage)", "Positions with parallax (needs a restart)"),
                                   Tr("Noeuds lunaires vrais", "True lunar nodes"),
                                   Tr("Part de Fortune diurne/nocturne", "Day and night Part of Fortune"),
                                   Tr("Nutation dans les calculs", "Nutation in the calculations"),
                                   Tr("Utiliser automatiquement l'équation du temps lorsque nécessaire", "Use the equation of time automatically where needed"),
                                   Tr("Considérer les planètes en fin de maison à 3° de la cuspide dans celle-ci", "Count a planet within 3° of the next cusp in the next house"),
                                   Tr("Temps delta avant 948 selon Jean Meeus", "Delta T before 948 after Jean Meeus"),
                                   Tr("Positions en AR au lieu de la longitude", "Positions in right ascension instead of longitude")}));
  lay->addWidget(astro);
  Bind(C, [astro] {
        // The order of this array is the order of the rows, and the save closure below reads the
        // same row numbers. The Delta T choice sits in row 7 but is not a field of Vars, hence the
        // function calls for reading and setting it.
        const bool rows[9] = {Vars.TruePositions, Vars.UseTopocentricsPositions, Vars.UseTrueNodes, Vars.CalcNightFortuna,
                              Vars.UseNutation, Vars.UseEqTimeInCity, Vars.AcceptDiffHouse, UseMeeusDeltaT(), Vars.UseARPosition};
        for (int r = 0; r < 9; ++r) SetChecked(astro, r, rows[r]);
      },
      [astro] {
        Vars.TruePositions = Checked(astro, 0);
        Vars.UseTopocentricsPositions = Checked(astro, 1);
        // Has no row of its own: it follows the parallax row, so the two stay equal after each
        // save.
        Vars.UseParallaxInRL = Vars.UseTopocentricsPositions;
        Vars.UseTrueNodes = Checked(astro, 2);
        Vars.CalcNightFortuna = Checked(astro, 3);
        Vars.UseNutation = Checked(astro, 4);
        Vars.UseEqTimeInCity = Checked(astro, 5);
        Vars.AcceptDiffHouse = Checked(astro, 6);
        SetUseMeeusDeltaT(Checked(astro, 7));
        Vars.UseARPosition = Checked(astro, 8);
      });
  // Row 3 and the check box CB_Parts of the Arabic parts page show one setting, and each sets the
  // other. The echo ends by itself, because setting a state already held sends no further signal.
  // The test for null covers changes made before that page is built.
  connect(astro, &QListWidget::itemChanged, this, [this, astro](QListWidgetItem* item) {
    if (CB_Parts && astro->row(item) == 3) CB_Parts->setChecked(item->checkState() == Qt::Checked);
  });
  auto* row = new QHBoxLayout;
  lay->addLayout(row);
  QButtonGroup* domif = RadioGroup(page, row, "RadioGroupDomif", Tr("Domification par défaut", "Default house systems"),
                                   {GetResText(QStringLiteral("dom0")), GetResText(QStringLiteral("dom1")), GetResText(QStringLiteral("dom4"))});
  // Three buttons stand for the codes 6, 8 and 11. Any other stored code marks no button, and the
  // save closure then leaves it unchanged.
  Bind(C, [domif] { Select(domif, Vars.DefaultDomif == 6 ? 0 : Vars.DefaultDomif == 8 ? 1 : Vars.DefaultDomif == 11 ? 2 : -1); },
       [domif] {
         constexpr uint8_t codes[3] = {6, 8, 11};
         if (domif->checkedId() >= 0) Vars.DefaultDomif = codes[domif->checkedId()];
       });
  QButtonGroup* units2 = RadioGroup(page, row, "GroupBox3", GetResText(QStringLiteral("dgop3")),
                                    {GetResText(QStringLiteral("dgog1")), GetResText(QStringLiteral("dgop2"))});
  Bind(O, [units2] { Select(units2, Vars.UniteDistances == 1 ? 1 : 0); }, [units2] { Vars.UniteDistances = units2->checkedId() == 1 ? 1 : 0; });
}

// ---- House systems page (13) ----

void TOptionsDlg::BuildHousesPage() {
  TTabsheet* page = Sheets[13];
  auto* lay = new QVBoxLayout(page);
  QButtonGroup* houses = RadioGroup(page, lay, "RadioGroup2", Tr("Domification", "House systems"), HouseSystemNames());
  lay->addStretch();
  // With no button marked, code 6 is stored, the first entry of kHouseCodes; most groups of the
  // dialog keep the old value in that case.
  Bind(C, [houses] { Select(houses, HouseEntry(Vars.UsedDomification)); },
       [houses] { Vars.UsedDomification = houses->checkedId() >= 0 ? kHouseCodes[houses->checkedId()] : 6; });
  connect(houses, &QButtonGroup::idClicked, this, [this](int id) {
    // Button 5 stands for code 2. The chosen point goes to m_equalPoint and reaches
    // Vars.EGALS_SAVE on OK or "save under"; cancelling the small dialog keeps the earlier point
    // while the button stays marked.
    if (m_loading || id != 5) return;
    // Equal houses: from which point.
    TDlgPlanesEgales choose(this);
    choose.setWindowTitle(Tr("Ascendant dérivé depuis :", "Ascendant derived from:"));
    if (choose.exec() == QDialog::Accepted) m_equalPoint = choose.Point;
  });
}

// ---- Bodies page (4) ----

void TOptionsDlg::ApplyActivePoints() {
  // Rebuilds the shared working set from the check boxes, row r giving the bit of point r. It
  // takes effect at once, without waiting for OK: the planet stepper of the analysis page reads
  // it, and reject() puts the starting set back.
  auto* used = findChild<QListWidget*>(QStringLiteral("CheckListBoxUsedPlanes"));
  if (!used) return;
  TPointSet set = 0;
  for (int r = 0; r < used->count(); ++r)
    if (Checked(used, r)) set |= PointBit(r);
  ActivePointSet() = set;
}

void TOptionsDlg::BuildBodiesPage() {
  TTabsheet* page = Sheets[4];
  auto* lay = new QGridLayout(page);
  QStringList points;
  for (int p = 0; p < 30; ++p) points << PlanetName(p);
  auto* used = CheckList(page, "CheckListBoxUsedPlanes", points);
  lay->addWidget(new QLabel(Tr("Planètes actives dessinées et utilisées sur les cartes du ciel", "Active planets drawn and used on the charts"), page), 0, 0);
  lay->addWidget(used, 1, 0);
  Bind(C, [this, used] {
        // The handler of itemChanged does nothing while m_loading is set, so the working set is
        // rebuilt once, after the last row, instead of at each row.
        for (int p = 0; p < 30; ++p) SetChecked(used, p, Vars.CorpsRecherches1[size_t(p)]);
        ApplyActivePoints();
      },
      [used] {
        for (int p = 0; p < 30; ++p) Vars.CorpsRecherches1[size_t(p)] = Checked(used, p);
        // Only the points 0 to 29 have a row; the two entries beyond are cleared on each save so
        // that a loaded value cannot stay active without being visible.
        Vars.CorpsRecherches1[30] = Vars.CorpsRecherches1[31] = false;
      });
  connect(used, &QListWidget::itemChanged, this, [this] {
    if (!m_loading) ApplyActivePoints();
  });
  auto* hindu = Named(new QCheckBox(GetResText(QStringLiteral("cb6o")), page), "CheckBox6");
  lay->addWidget(hindu, 2, 0);
  Bind(C, [hindu] { hindu->setChecked(Vars.OrderToHindu); }, [hindu] { Vars.OrderToHindu = hindu->isChecked(); });

  // The extra bodies: the special-stars list gives the Uranians, the sixteen stars, then
  // the nodes of the Sun to Pluto and the ten black points (second foci).
  const QStringList special = LangLines(QStringLiteral("specialStarsnames.txt"));
  QStringList extra;
  for (int i = 0; i < 24; ++i) extra << special.value(i);
  for (int i = 34; i < 44; ++i) extra << special.value(i);
  for (int i = 26; i < 34; ++i) extra << special.value(i);
  auto* bodies = CheckList(page, "CheckListBox1", extra);
  lay->addWidget(new QLabel(Tr("Astres supplémentaires dessinés sur les cartes du ciel", "Extra bodies drawn on the charts"), page), 0, 1);
  lay->addWidget(bodies, 1, 1, 2, 1);
  Bind(C, [bodies] {
        for (int i = 0; i < 8; ++i) SetChecked(bodies, i, Vars.UseUranians[size_t(i)]);
        for (int i = 0; i < 16; ++i) SetChecked(bodies, 8 + i, Vars.UseFixedStars[size_t(i)]);
        for (int i = 0; i < 10; ++i) SetChecked(bodies, 24 + i, Vars.UseBlackPoints[size_t(i)]);
        for (int i = 0; i < 8; ++i) SetChecked(bodies, 34 + i, Vars.UseNodesPlanes[size_t(i + 2)]);
      },
      [bodies] {
        for (int i = 0; i < 8; ++i) Vars.UseUranians[size_t(i)] = Checked(bodies, i);
        for (int i = 0; i < 16; ++i) Vars.UseFixedStars[size_t(i)] = Checked(bodies, 8 + i);
        for (int i = 0; i < 10; ++i) Vars.UseBlackPoints[size_t(i)] = Checked(bodies, 24 + i);
        // These two entries have no row in the list, which is also why the row index is shifted by
        // 2 for the rest: row 34 belongs to entry 2.
        Vars.UseNodesPlanes[0] = Vars.UseNodesPlanes[1] = false;
        for (int i = 0; i < 8; ++i) Vars.UseNodesPlanes[size_t(i + 2)] = Checked(bodies, 34 + i);
      });
}

// ---- Graphics page (6) ----

void TOptionsDlg::BuildGraphicsPage() {
  TTabsheet* page = Sheets[6];
  auto* lay = new QGridLayout(page);
  // Describes one pair of symbols, so that a single loop can build the seven groups. values[i] is
  // what button i stores; `get` and `set` hide whether the setting is a number in Vars or a flag
  // in AppSettings().
  struct Variant {
    const char* group;
    QString caption;
    QStringList items;
    // Need not start at 0: in "GroupBox6" button 0 stores 1 and button 1 stores 2.
    std::vector<int> values;
    std::function<int()> get;
    std::function<void(int)> set;
    int point = -1;  // the glyph previewed; -1 Capricorn
  };
  const QString euro = Tr("Européen", "European"), anglo = Tr("Anglo-saxon", "Anglo-Saxon");
  const std::vector<Variant> variants = {
      {"GroupBox5", PlanetName(7), {Tr("Astrologique", "Astrological"), Tr("Astronomique", "Astronomical")}, {0, 1},
       [] { return int(Vars.UranusStyle); }, [](int v) { Vars.UranusStyle = int16_t(v); }, 7},
      {"GroupBox6", PlanetName(9), {Tr("Astronomique", "Astronomical"), Tr("Astrologique", "Astrological")}, {1, 2},
       [] { return int(Vars.PlutonStyle); }, [](int v) { Vars.PlutonStyle = int16_t(v); }, 9},
      {"GroupBox14", QStringLiteral("Lilith"), {Tr("Européenne", "European"), Tr("Anglo-saxonne", "Anglo-Saxon")}, {0, 1},
       [] { return int(Vars.LilithStyle); }, [](int v) { Vars.LilithStyle = int16_t(v); }, 12},
      {"GroupBox15", PlanetName(27), {euro, anglo}, {0, 1}, [] { return int(Vars.VertexStyle); },
       [](int v) { Vars.VertexStyle = int16_t(v); }, 27},
      {"GroupBox13", ZodiacSignName(10), {euro, anglo}, {0, 1}, [] { return int(Vars.Capricornestyle); },
       [](int v) { Vars.Capricornestyle = int16_t(v); }},
      {"GroupBox4", PlanetName(8), {euro, Tr("Americain", "American")}, {0, 1},
       [] { return AppSettings().SymboleNeptune ? 1 : 0; }, [](int v) { AppSettings().SymboleNeptune = v == 1; }, 8},
      {"GroupBox9", PlanetName(9), {euro, Tr("Americain", "American")}, {0, 1},
       [] { return AppSettings().SymbolePluton ? 1 : 0; }, [](int v) { AppSettings().SymbolePluton = v == 1; }, 9},
  };
  auto* groups = new QGridLayout;
  int n = 0;
  for (const Variant& v : variants) {
    auto* holder = new QVBoxLayout;
    QButtonGroup* g = RadioGroup(page, holder, v.group, v.caption, v.items);
    // Four groups to a row: the sixth one, n = 5, goes to row 1, column 1.
    groups->addLayout(holder, n / 4, n % 4);
    ++n;
    // Copied out of the record because `variants` ends with this method, while the closures below
    // are kept by the dialog and its connections. A captured reference to v would point to a
    // record that is gone.
    const std::vector<int> values = v.values;
    const auto get = v.get;
    const auto set = v.set;
    // The glyph as the choice draws it: the setting takes the button's value for the
    // time of the preview only.
    auto* preview = new QLabel(page);
    QFont glyphFont(QStringLiteral("DejaVu Sans"));
    glyphFont.setPointSize(20);
    preview->setFont(glyphFont);
    holder->addWidget(preview);
    const int point = v.point;
    const auto showPreview = [preview, values, get, set, point](int id) {
      // The glyph is drawn from the current setting, not from an argument, hence the change around
      // the call. With id -1 the setting is not touched, and the preview shows the stored value.
      const int kept = get();
      if (id >= 0) set(values[size_t(id)]);
      preview->setText(point < 0 ? SignGlyph(10) : StyledBodyGlyphText(point));
      set(kept);
    };
    connect(g, &QButtonGroup::idClicked, this, showPreview);
    Bind(C, [g, values, get, showPreview] {
          const auto it = std::find(values.begin(), values.end(), get());
          Select(g, it == values.end() ? -1 : int(it - values.begin()));
          showPreview(g->checkedId());
        },
        [g, values, set] {
          // A value neither button stands for stays as it is.
          if (g->checkedId() >= 0) set(values[size_t(g->checkedId())]);
        });
  }
  lay->addLayout(groups, 0, 0, 1, 2);
  auto* fonts = Named(new QListWidget(page), "ListBoxFontes");
  auto* sample = Named(new QLabel(QStringLiteral("AaBbCcÉé"), page), "ControlFontStyle");
  lay->addWidget(new QLabel(GetResText(QStringLiteral("lab31o")), page), 1, 0);
  lay->addWidget(fonts, 2, 0);
  lay->addWidget(sample, 2, 1);
  connect(fonts, &QListWidget::currentTextChanged, this, [sample](const QString& family) {
    QFont f(family);
    f.setPointSize(12);
    sample->setFont(f);
  });
  // The load side is empty because SetPage fills this list when the page is first shown. Until
  // then the save closure returns at once and the stored font stays; afterwards Tahoma stands in
  // when no family is current.
  Bind(O, [] {}, [this, fonts] {
    if (!m_chartFontsFilled) return;
    if (!fonts->currentItem()) {
      const QList<QListWidgetItem*> tahoma = fonts->findItems(QStringLiteral("Tahoma"), Qt::MatchFixedString);
      if (!tahoma.isEmpty()) fonts->setCurrentItem(tahoma.first());
    }
    Vars.fontchart = fonts->currentItem() ? fonts->currentItem()->text() : QStringLiteral("Tahoma");
  });
}

// ---- Colours page (7) ----

void TOptionsDlg::ShowColourEntry() {
  auto* entries = findChild<QComboBox*>(QStringLiteral("ComboBox1"));
  auto* swatch = findChild<QLabel*>(QStringLiteral("Label42"));
  auto* style = findChild<QComboBox*>(QStringLiteral("ComboBox4"));
  if (!entries || !swatch) return;
  const int i = entries->currentIndex();
  TColor c = 0;
  // Each kind reads its own member copy, not Vars, so a colour just picked is shown before OK. An
  // index of -1, an empty list, gives 0; the std::min calls keep a large index within the entries
  // used.
  switch (m_colourKind) {
    case 0: c = i >= 0 ? m_planetColors[size_t(std::min(i, 43))] : 0; break;
    // The sign colours are indexed from 1, as the signs are: entry 0 of the box is sign 1.
    case 1: c = i >= 0 ? m_signColors[size_t(i + 1)] : 0; break;
    case 2: c = i >= 0 ? m_aspectColors[size_t(std::min(i, 50))] : 0; break;
    case 3: c = m_starsBkg; break;
    case 4: c = m_nodesColor; break;
    case 5: c = m_perigeeColor; break;
    case 6: c = i >= 0 ? m_uranianColors[size_t(std::min(i, 7))] : 0; break;
  }
  // isVisible() is false as long as the page itself is not shown, so the kind is tested too. Kinds
  // 3 to 5 hold a single colour and no entries; they take a fixed caption instead of the text of
  // the combo box.
  swatch->setText(entries->isVisible() || m_colourKind < 3 || m_colourKind == 6 ? entries->currentText()
                                                                                : GetResText(m_colourKind == 3 ? QStringLiteral("wFixStars")
                                                                                             : m_colourKind == 4 ? QStringLiteral("wnodes")
                                                                                                                 : QStringLiteral("wabsi")));
  swatch->setStyleSheet(QStringLiteral("QLabel{color:%1;font-weight:bold}").arg(ToQColor(c).name()));
  if (style && m_colourKind == 2 && i >= 0) {
    const uint8_t s = m_lineStyles[size_t(i)];
    // Stored styles and box rows differ at the end: the fourth row stands for the value 4. A
    // stored 4 or more shows row 3, and the handler of this box turns row 3 back into 4.
    style->setCurrentIndex(s >= 4 ? 3 : std::min<int>(s, 3));
  }
}

void TOptionsDlg::BuildColoursPage() {
  TTabsheet* page = Sheets[7];
  auto* lay = new QGridLayout(page);
  QStringList kinds;
  for (int i = 1; i <= 7; ++i) kinds << GetResText(QStringLiteral("rgc%1").arg(i));
  auto* kindBox = new QVBoxLayout;
  QButtonGroup* kind = RadioGroup(page, kindBox, "RadioGroupColors", GetResText(QStringLiteral("rgc0")), kinds);
  lay->addLayout(kindBox, 0, 0, 3, 1);
  auto* entries = Named(new QComboBox(page), "ComboBox1");
  auto* swatch = Named(new QLabel(page), "Label42");
  auto* change = Named(new QPushButton(GetResText(QStringLiteral("bt10o")), page), "Button10");
  auto* style = Named(new QComboBox(page), "ComboBox4");
  style->addItems({QStringLiteral("────────"), QStringLiteral("- - - - - -"), QStringLiteral("· · · · · ·"), QStringLiteral("─ · ─ · ─")});
  lay->addWidget(entries, 0, 1);
  lay->addWidget(swatch, 1, 1);
  lay->addWidget(change, 2, 1);
  lay->addWidget(new QLabel(GetResText(QStringLiteral("gb7o")), page), 3, 1);
  lay->addWidget(style, 4, 1);
  // Switches the page to another kind of colour. Signals are blocked while the box is emptied and
  // refilled, otherwise each step would call ShowColourEntry with an index that does not fit the
  // new kind yet; it is called once at the end instead.
  const auto fillKind = [this, entries, style](int k) {
    m_colourKind = k;
    entries->blockSignals(true);
    entries->clear();
    // Each entry shows its glyph before its name.
    if (k == 0)
      for (int p = 0; p < 30; ++p) entries->addItem(StyledBodyGlyphText(p) + QStringLiteral("  ") + PlanetName(p));
    else if (k == 1)
      for (int s = 1; s <= 12; ++s) entries->addItem(SignGlyph(s) + QStringLiteral("  ") + ZodiacSignName(s));
    else if (k == 2)
      for (int a = 0; a < 51; ++a) {
        QString label;
        // The entries have to stay in the order of the aspect rows, because their index is used
        // directly for m_aspectColors and m_lineStyles. A row without a label shows its number.
        OrbColumnLabel(a, label);
        // Rows 43 to 50 (the 15°, 75°, 105° and 165° aspects) carry their number.
        static const char* const numbers[8] = {"15", "15", "75", "75", "105", "105", "165", "165"};
        const QString glyph = a >= 43 ? QLatin1String(numbers[a - 43]) : AspectFamilyGlyph(AspectFamily(a));
        entries->addItem(glyph + QStringLiteral("  ") + (label.isEmpty() ? QString::number(a) : label));
      }
    else if (k == 6) {
      const QStringList lines = LinesOr(QStringLiteral("Options_3.txt"), LangLines(QStringLiteral("specialStarsnames.txt")).mid(0, 8));
      entries->addItems(lines.mid(0, 8));
    }
    entries->setVisible(k <= 2 || k == 6);
    // The aspects open on their second entry, the other kinds on the first. Kinds 3 to 5 have no
    // entries, so the index is -1.
    entries->setCurrentIndex(entries->count() > 0 ? (k == 2 ? 1 : 0) : -1);
    entries->blockSignals(false);
    style->setVisible(k == 2);
    ShowColourEntry();
  };
  connect(kind, &QButtonGroup::idClicked, this, fillKind);
  connect(entries, &QComboBox::currentIndexChanged, this, [this] { ShowColourEntry(); });
  // `activated` is sent only when the user picks an entry. ShowColourEntry can therefore set the
  // row of this box without a style being written back to the aspect.
  connect(style, &QComboBox::activated, this, [this, entries](int i) {
    constexpr uint8_t styles[4] = {0, 1, 2, 4};
    if (m_colourKind == 2 && entries->currentIndex() >= 0 && i >= 0) m_lineStyles[size_t(entries->currentIndex())] = styles[i];
  });
  connect(change, &QPushButton::clicked, this, [this, entries] {
    const int i = entries->currentIndex();
    TColor* target = nullptr;
    // Points into the member copies, so the colour reaches Vars only through ControlsToSettings,
    // or, for the Uranians, through OK and "save under". The sign index is shifted by 1 as in
    // ShowColourEntry, and an empty selection leaves no target.
    switch (m_colourKind) {
      case 0: if (i >= 0) target = &m_planetColors[size_t(i)]; break;
      case 1: if (i >= 0) target = &m_signColors[size_t(i + 1)]; break;
      case 2: if (i >= 0) target = &m_aspectColors[size_t(i)]; break;
      case 3: target = &m_starsBkg; break;
      case 4: target = &m_nodesColor; break;
      case 5: target = &m_perigeeColor; break;
      case 6: if (i >= 0) target = &m_uranianColors[size_t(i)]; break;
    }
    if (!target) return;
    const QColor chosen = QColorDialog::getColor(ToQColor(*target), this);
    // An invalid colour is what QColorDialog gives on Cancel; the old one is kept.
    if (!chosen.isValid()) return;
    *target = FromQColor(chosen);
    ShowColourEntry();
  });
  // Each load puts the page back to kind 0 and refills the box from the fresh copies. There is
  // nothing to save here, as ControlsToSettings stores the colour arrays itself.
  Bind(C, [kind, fillKind] {
        Select(kind, 0);
        fillKind(0);
      },
      [] {});
  QButtonGroup* traits = RadioGroup(page, lay, "Traits", GetResText(QStringLiteral("rgtro")),
                                    {GetResText(QStringLiteral("rgtr1o")), GetResText(QStringLiteral("rgtr2o"))});
  // Two buttons for a real number: a width of 1.0 or more marks the second one. Saving writes 1.0
  // or 0.6, so a loaded width of 0.8 becomes 0.6.
  Bind(C, [traits] { Select(traits, AppSettings().WidthLineAspect >= 1.0 ? 1 : 0); },
       [traits] { AppSettings().WidthLineAspect = traits->checkedId() == 1 ? 1.0 : 0.6; });
  auto* title = Named(new QLabel(GetResText(QStringLiteral("prc1o")), page), "Label36");
  auto* titleBtn = Named(new QPushButton(GetResText(QStringLiteral("prc2o")), page), "ButtonPrintTitle");
  lay->addWidget(new QLabel(GetResText(QStringLiteral("prc0o")), page), 5, 0);
  lay->addWidget(title, 5, 1);
  lay->addWidget(titleBtn, 6, 1);
  // This colour has no member of its own. The handler and the closures share it through the
  // pointer, which keeps it alive after this method returns; a plain local captured by value would
  // give each of them a separate copy.
  auto titleColor = std::make_shared<TColor>(0);
  const auto showTitle = [title, titleColor] {
    title->setStyleSheet(QStringLiteral("QLabel{color:%1}").arg(ToQColor(*titleColor).name()));
  };
  connect(titleBtn, &QPushButton::clicked, this, [this, titleColor, showTitle] {
    const QColor c = QColorDialog::getColor(ToQColor(*titleColor), this);
    if (!c.isValid()) return;
    *titleColor = FromQColor(c);
    showTitle();
  });
  Bind(C, [titleColor, showTitle] {
        *titleColor = Vars.FontColorPrintTitle;
        showTitle();
      },
      [titleColor] { Vars.FontColorPrintTitle = *titleColor; });
}

// ---- Interpretations page (1) ----

void TOptionsDlg::BuildInterpretationsPage() {
  TTabsheet* page = Sheets[1];
  auto* lay = new QGridLayout(page);
  auto* fonts = Named(new QListWidget(page), "ListBox1");
  auto* sample = Named(new QLabel(QStringLiteral("AaBbCcÉé"), page), "LabelTextFont");
  lay->addWidget(new QLabel(GetResText(QStringLiteral("lab7o")), page), 0, 0);
  lay->addWidget(fonts, 1, 0, 3, 1);
  lay->addWidget(sample, 1, 1);
  connect(fonts, &QListWidget::currentTextChanged, this, [sample](const QString& family) {
    QFont f(family);
    f.setPointSize(12);
    sample->setFont(f);
  });
  Bind(O, [] {}, [this, fonts] {
    if (!m_interpFontsFilled) return;
    // Once the list has been filled, a font is always stored if there is one: with no current
    // item, the first row is taken.
    if (!fonts->currentItem() && fonts->count() > 0) fonts->setCurrentRow(0);
    if (fonts->currentItem()) SetFaceName(Vars.TextInterpOptions_tf, fonts->currentItem()->text().left(75));
  });
  auto* colorSample = Named(new QLabel(QStringLiteral("LaEéjgd"), page), "excolorlabel");
  auto* colorBtn = Named(new QPushButton(Tr("Couleur du texte", "Colour of the text"), page), "ChangeColorText");
  lay->addWidget(colorSample, 2, 1);
  lay->addWidget(colorBtn, 3, 1);
  const auto showColor = [this, colorSample] {
    colorSample->setStyleSheet(QStringLiteral("QLabel{color:%1}").arg(ToQColor(m_textColor).name()));
  };
  connect(colorBtn, &QPushButton::clicked, this, [this, showColor] {
    const QColor c = QColorDialog::getColor(ToQColor(m_textColor), this);
    if (!c.isValid()) return;
    m_textColor = FromQColor(c);
    showColor();
  });
  // Loading only redraws the sample, since the colour was read from the style sheet in the
  // constructor and not from the configuration. There is no save closure because OKBtnClick writes
  // m_textColor to the sheet.
  Bind(C, showColor, [] {});
  auto* titles = Named(new QCheckBox(GetResText(QStringLiteral("cb48o")), page), "CheckBox48");
  auto* aspects = Named(new QCheckBox(GetResText(QStringLiteral("Opts_InterpAspects")), page), "CheckBox1");
  auto* footer = Named(new QLineEdit(page), "Edit2");
  lay->addWidget(titles, 4, 0, 1, 2);
  lay->addWidget(aspects, 5, 0, 1, 2);
  lay->addWidget(new QLabel(GetResText(QStringLiteral("lheadero")), page), 6, 0);
  lay->addWidget(footer, 6, 1);
  Bind(C, [=] {
        titles->setChecked(Vars.WriteTitleInterp);
        // The setting holds 1 or 2 rather than a flag: ticked is 1, and unticked is saved as 2.
        aspects->setChecked(Vars.LinesAspFromPlanes == 1);
        footer->setText(Vars.LineCopyright);
      },
      [=] {
        Vars.WriteTitleInterp = titles->isChecked();
        Vars.LinesAspFromPlanes = aspects->isChecked() ? 1 : 2;
        Vars.LineCopyright = footer->text();
      });
  QStringList names;
  for (const char* k : {"gbr1o", "gbr2o", "gbr3o", "gbr7o", "gbr8o"}) names << GetResText(QLatin1String(k));
  auto* holder = new QVBoxLayout;
  QButtonGroup* nameDisplay = RadioGroup(page, holder, "GroupBox2", GetResText(QStringLiteral("gb2o")), names);
  lay->addLayout(holder, 7, 0, 1, 2);
  Bind(O, [nameDisplay] { Select(nameDisplay, Vars.OptionsNameInterp); },
       [nameDisplay] {
         if (nameDisplay->checkedId() >= 0) Vars.OptionsNameInterp = nameDisplay->checkedId();
       });
}

// ---- Miscellaneous page (11) ----

void TOptionsDlg::BuildMiscPage() {
  TTabsheet* page = Sheets[11];
  auto* lay = new QVBoxLayout(page);
  lay->addWidget(new QLabel(GetResText(QStringLiteral("lab40o")), page));
  auto* count = Named(new QSpinBox(page), "UpDown12");
  count->setRange(1, 25);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(GetResText(QStringLiteral("lab38o")), page));
  row->addWidget(count);
  lay->addLayout(row);
  auto* explain = new QLabel(GetResText(QStringLiteral("lab39o")), page);
  explain->setWordWrap(true);
  lay->addWidget(explain);
  Bind(O, [count] { count->setValue(Vars.HistoryListCount); }, [count] { Vars.HistoryListCount = count->value(); });
  auto* clear = Named(new QPushButton(GetResText(QStringLiteral("bhistoo")), page), "ButtonClearHistory");
  lay->addWidget(clear);
  lay->addStretch();
  connect(clear, &QPushButton::clicked, this, [] {
    if (AskYesNo(GetResText(QStringLiteral("DelHist"))) != mrYes) return;
    // Takes effect at once and is not undone by Cancel, as the history is not part of the
    // snapshot. The changed flag is set before the message is sent, so whoever handles it finds
    // both the empty list and the flag.
    HistoryList().clear();
    HistoryChanged() = true;
    SendToMain(WM_HISTORYCLEARED);
  });
}

// ---- Other calculations page (0) ----

void TOptionsDlg::BuildOtherCalcPage() {
  TTabsheet* page = Sheets[0];
  auto* lay = new QGridLayout(page);
  auto* city = Named(new QLabel(page), "Label3");
  auto* change = Named(new QPushButton(Tr("Changer la ville", "Change the city"), page), "Button2");
  lay->addWidget(city, 0, 0);
  lay->addWidget(change, 0, 1);
  const auto showCity = [city] {
    // The city with its region, else its country; a city known by its name alone shows no
    // empty brackets.
    const TVillePredefine& c = Vars.VillePredefine;
    QString where = c.region.trimmed();
    if (where.isEmpty() && AtlasService()) where = AtlasService()->CountryName(c.pays).trimmed();
    const QString place = where.isEmpty() ? c.namecity : c.namecity + QStringLiteral(" (") + where + u')';
    city->setText(FormatResText(QStringLiteral("Opts_EventCity"), place));
  };
  Bind(C, showCity, [] {});
  connect(change, &QPushButton::clicked, this, [this, showCity] {
    TSelectCity select(this, ToCity(Vars.VillePredefine));
    if (select.exec() != QDialog::Accepted) return;
    // The city goes straight into Vars, so the binding above has nothing to save. Cancel still
    // brings the former city back, because reject() restores the whole record.
    Vars.VillePredefine = FromCity(select.Result());
    showCity();
  });
  lay->addWidget(new QLabel(GetResText(QStringLiteral("Opts_HorEvents")), page), 1, 0, 1, 2);
  auto* openHorary = Named(new QCheckBox(Tr("Ouvrir un thème horaire à l'ouverture de la session", "Open a horary chart when the program starts"), page), "CheckBox35");
  auto* tropical = Named(new QCheckBox(GetResText(QStringLiteral("cb4o")), page), "CheckBox4");
  auto* infos = Named(new QCheckBox(GetResText(QStringLiteral("cb3o")), page), "CheckBox3");
  auto* onlyHouses = Named(new QCheckBox(GetResText(QStringLiteral("cb5o")), page), "CheckBox5");
  auto* houses = Named(new QComboBox(page), "ComboBox5");
  houses->addItems(HouseSystemNames());
  auto* major = Named(new QCheckBox(Tr("Utiliser uniquement les aspects majeurs", "Use only major aspects"), page), "CheckBox9");
  auto* designOn = Named(new QCheckBox(Tr("Modèle de carte du ciel", "Design of the chart"), page), "CheckBox7");
  auto* design = Named(new QComboBox(page), "ComboBox6");
  int r = 2;
  for (QWidget* w : {static_cast<QWidget*>(openHorary), static_cast<QWidget*>(tropical), static_cast<QWidget*>(infos)})
    lay->addWidget(w, r++, 0, 1, 2);
  lay->addWidget(onlyHouses, r, 0);
  lay->addWidget(houses, r++, 1);
  lay->addWidget(major, r++, 0, 1, 2);
  lay->addWidget(designOn, r, 0);
  lay->addWidget(design, r++, 1);
  connect(onlyHouses, &QCheckBox::toggled, houses, &QWidget::setEnabled);
  Bind(C, [=, this] {
        openHorary->setChecked(Vars.ouvrirthmjour);
        tropical->setChecked(Vars.HoraryTropical);
        infos->setChecked(Vars.HoraryInfos);
        // The setting holds a system code, or -1 when the box is unticked. For an unknown or
        // negative code HouseEntry gives -1, raised to 0 below so that the combo box has an entry
        // ready when it is enabled.
        onlyHouses->setChecked(Vars.horaryDomification > 0);
        houses->setEnabled(onlyHouses->isChecked());
        houses->setCurrentIndex(std::max(0, HouseEntry(Vars.horaryDomification)));
        designOn->setChecked(Vars.HoraryChartDesign >= 0);
        const auto it = std::find(m_designNumbers.begin(), m_designNumbers.end(), Vars.HoraryChartDesign);
        design->setCurrentIndex(it == m_designNumbers.end() ? -1 : int(it - m_designNumbers.begin()));
      },
      [=, this] {
        Vars.ouvrirthmjour = openHorary->isChecked();
        Vars.HoraryTropical = tropical->isChecked();
        Vars.HoraryInfos = infos->isChecked();
        Vars.horaryDomification = onlyHouses->isChecked() ? (houses->currentIndex() >= 0 ? kHouseCodes[houses->currentIndex()] : 6) : -1;
        if (designOn->isChecked()) {
          // A ticked box with no design chosen takes the first one. If the list is empty, as it is
          // for the square charts, neither test holds and the stored design stays; only unticking
          // the box writes -1.
          if (design->currentIndex() < 0 && design->count() > 0) design->setCurrentIndex(0);
          if (design->currentIndex() >= 0 && design->currentIndex() < int(m_designNumbers.size()))
            Vars.HoraryChartDesign = m_designNumbers[size_t(design->currentIndex())];
        } else {
          Vars.HoraryChartDesign = -1;
        }
      });
  // Box and setting are opposites: ticking the box stores false.
  Bind(O, [major] { major->setChecked(!Vars.DontUseDeclHorary); }, [major] { Vars.DontUseDeclHorary = !major->isChecked(); });
  auto* row = new QHBoxLayout;
  lay->addLayout(row, r++, 0, 1, 2);
  const QStringList ways = {Tr("Selon la distance la plus courte", "According to the shortest distance"),
                            Tr("Toujours dans le sens du zodiaque", "Always in the direction of the zodiac")};
  QButtonGroup* mid = RadioGroup(page, row, "RadioMidPoints", Tr(" Calcul des mi-points ", "Midpoints calculation"), ways);
  // In this group and the two that follow, the first button stands for true and the second for
  // false.
  Bind(C, [mid] { Select(mid, Vars.MidPointsMinDistance ? 0 : 1); }, [mid] { Vars.MidPointsMinDistance = mid->checkedId() == 0; });
  QButtonGroup* dist = RadioGroup(page, row, "RadioDistances", Tr(" Calcul des distances", "Distances calculation"), ways);
  Bind(C, [dist] { Select(dist, Vars.MinTabDistance ? 0 : 1); }, [dist] { Vars.MinTabDistance = dist->checkedId() == 0; });
  QButtonGroup* geo = RadioGroup(page, row, "RadioGroup8", Tr("Géographie astrale", "Astral geography"),
                                 {Tr("Classique", "Classical"), Tr("Calcul linéaire", "Linear calculation")});
  Bind(O, [geo] { Select(geo, AppSettings().AstroGeoClassical ? 0 : 1); }, [geo] { AppSettings().AstroGeoClassical = geo->checkedId() == 0; });
}

// ---- Fixed stars page (9) ----

void TOptionsDlg::BuildStarsPage() {
  TTabsheet* page = Sheets[9];
  auto* lay = new QGridLayout(page);
  auto* orb = Named(new QSpinBox(page), "SpinsEdit1");
  orb->setRange(0, 60);
  lay->addWidget(new QLabel(GetResText(QStringLiteral("lab8o")), page), 0, 0);
  lay->addWidget(orb, 0, 1);
  Bind(C, [orb] { orb->setValue(Vars.StarsOrbInMn); }, [orb] { Vars.StarsOrbInMn = orb->value() > 10 ? 5 : orb->value(); });
  QStringList names;
  // Without loaded stars the list stays empty. Otherwise row i is star i of the table, so the
  // names must not be sorted; a star without a name in the language shows the one of the table.
  if (const TLoadStars* stars = LoadedStars())
    for (const TFixedStars& s : stars->TTabStar) {
      const QString n = StarNameInLanguage(s.Name, Language()).trimmed();
      names << (n.isEmpty() ? s.Name : n);
    }
  auto* list = CheckList(page, "CheckListBoxStars", names.mid(0, 170));
  lay->addWidget(new QLabel(GetResText(QStringLiteral("lab28o")), page), 1, 0);
  lay->addWidget(list, 2, 0, 4, 1);
  auto* all = Named(new QPushButton(Tr("Tout cocher", "Mark all"), page), "PDJButton3");
  auto* none = Named(new QPushButton(Tr("Tout enlever", "Unmark all"), page), "PDJButton4");
  lay->addWidget(all, 2, 1);
  lay->addWidget(none, 3, 1);
  connect(all, &QPushButton::clicked, this, [list] { for (int i = 0; i < list->count(); ++i) SetChecked(list, i, true); });
  connect(none, &QPushButton::clicked, this, [list] { for (int i = 0; i < list->count(); ++i) SetChecked(list, i, false); });
  Bind(O, [list] { for (int i = 0; i < list->count(); ++i) SetChecked(list, i, Vars.StarsUsed[size_t(i)]); },
       [list] {
         // The loop runs over the rows shown, so an empty list leaves StarsUsed as it was. The
         // choice is then copied to the Selected flags of the loaded stars, which are kept apart
         // from the settings and would otherwise still hold the old choice.
         for (int i = 0; i < list->count() && i < 170; ++i) Vars.StarsUsed[size_t(i)] = Checked(list, i);
         if (TLoadStars* stars = LoadedStars())
           for (int i = 0; i < stars->Count() && i < 171; ++i) stars->TTabStar[size_t(i)].Selected = Vars.StarsUsed[size_t(i)] ? 1 : 0;
       });
  auto* opp = Named(new QCheckBox(Tr("Utiliser les oppositions lors des fonctions d'aspects aux étoiles fixes", "Use the oppositions in the aspects to fixed stars"), page), "CheckBox37");
  auto* decl = Named(new QCheckBox(Tr("Utiliser les déclinaisons lors des fonctions d'aspects aux étoiles fixes", "Use the declinations in the aspects to fixed stars"), page), "CheckBox38");
  auto* sq = Named(new QCheckBox(Tr("Utiliser les carrés lors des fonctions d'aspects aux étoiles fixes", "Use the squares in the aspects to fixed stars"), page), "CheckBox69");
  lay->addWidget(opp, 6, 0, 1, 2);
  lay->addWidget(decl, 7, 0, 1, 2);
  lay->addWidget(sq, 8, 0, 1, 2);
  Bind(C, [=] {
        opp->setChecked(Vars.StarsAspectsWithOpps);
        decl->setChecked(Vars.ShowStarsAspectsDecl);
        sq->setChecked(Vars.ShowStarsAspectsSquare);
      },
      [=] {
        Vars.StarsAspectsWithOpps = opp->isChecked();
        Vars.ShowStarsAspectsDecl = decl->isChecked();
        Vars.ShowStarsAspectsSquare = sq->isChecked();
      });
}

// ---- Aspects page (15) ----

void TOptionsDlg::FillOrbConfigList() {
  auto* list = findChild<QListWidget*>(QStringLiteral("ListBox3"));
  if (!list) return;
  // Compared by base name, so a folder or extension in m_orbConfig does not matter. The signals
  // are blocked below because the handler of the list writes m_orbConfig: clearing and refilling
  // would otherwise replace the choice by whichever item became current on the way.
  const QString current = QFileInfo(m_orbConfig).completeBaseName();
  list->blockSignals(true);
  list->clear();
  // Each configuration under the name the edition gives it; the item keeps its file's name.
  for (const QString& base : ConfigFileNames::Listed(QStringLiteral("*.ocnf"))) {
    auto* item = new QListWidgetItem(ConfigurationShownName(base + QStringLiteral(".ocnf"), Language()), list);
    item->setData(Qt::UserRole, base);
    if (base.compare(current, Qt::CaseInsensitive) == 0) list->setCurrentItem(item);
  }
  // With no match the first row is only shown: the signals are still blocked, so m_orbConfig keeps
  // its value until the user selects a row.
  if (!list->currentItem() && list->count() > 0) list->setCurrentRow(0);
  list->blockSignals(false);
}

void TOptionsDlg::BuildAspectsPage() {
  TTabsheet* page = Sheets[15];
  auto* lay = new QVBoxLayout(page);
  lay->addWidget(new QLabel(GetResText(QStringLiteral("ao_1")), page));
  auto* list = Named(new QListWidget(page), "ListBox3");
  lay->addWidget(list);
  // Chosen by the mouse or by the keys.
  connect(list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item) m_orbConfig = item->data(Qt::UserRole).toString() + QStringLiteral(".ocnf");
  });
  auto* orbs = Named(new QPushButton(GetResText(QStringLiteral("ao_2")), page), "ButtonChOrbs");
  connect(orbs, &QPushButton::clicked, this, &TOptionsDlg::OpenOrbsEditor);
  lay->addWidget(orbs);
  lay->addStretch();
  // No save closure is needed: the handler above keeps m_orbConfig up to date, and OK stores it.
  Bind(O, [this] { FillOrbConfigList(); }, [] {});
}

void TOptionsDlg::OpenOrbsEditor() {
  // The name of the orb file in Vars is swapped for the one chosen in the list before the editor
  // is built, so that the editor opens that file. The old name is kept for the way back.
  const QString before = Vars.FilenameConfigOrbes;
  Vars.FilenameConfigOrbes = m_orbConfig;
  TDlgModifOrbesMyrel editor(this, 107);
  connect(&editor, &TDlgModifOrbesMyrel::HelpRequested, this, &TOptionsDlg::HelpRequested);
  if (editor.exec() == QDialog::Accepted) {
    ResetLastComputation();
    // Read back from Vars, as the name may have changed while the editor was open.
    m_orbConfig = Vars.FilenameConfigOrbes;
  } else {
    // The configuration the editor showed is not the one in use: the charts go back to it.
    Vars.FilenameConfigOrbes = before;
    // The orbs are loaded and the last computation dropped before the message goes out, so that a
    // window redrawn by it no longer works with the orbs of the editor.
    Orbes().LoadConfig(before);
    ResetLastComputation();
    SendToMain(WM_ORBSCHANGED);
  }
  FillOrbConfigList();
}

// ---- Arabic parts page (16) ----

std::vector<TPartRow> TOptionsDlg::GridRows() const {
  // Reads the grid row by row as name, usage and formula, the column order LoadPartsGrid fills. A
  // cell that was never filled has no item, as after "New row", and reads as empty text.
  std::vector<TPartRow> rows;
  for (int r = 0; r < StringGrid2->rowCount(); ++r) {
    const auto cell = [&](int c) { return StringGrid2->item(r, c) ? StringGrid2->item(r, c)->text() : QString(); };
    rows.push_back({cell(0), cell(1), cell(2)});
  }
  return rows;
}

void TOptionsDlg::LoadPartsGrid(const QString& path) {
  const std::vector<TPartRow> rows = ReadPartsFile(path);
  // Blocked during the filling, so that it cannot reach the itemChanged handler, which marks the
  // parts as modified.
  StringGrid2->blockSignals(true);
  StringGrid2->clearContents();
  // At least one row is kept: a file without parts still gives a line to type in.
  StringGrid2->setRowCount(std::max<int>(1, int(rows.size())));
  for (int r = 0; r < int(rows.size()); ++r) {
    StringGrid2->setItem(r, 0, new QTableWidgetItem(rows[size_t(r)].name));
    StringGrid2->setItem(r, 1, new QTableWidgetItem(rows[size_t(r)].usage));
    StringGrid2->setItem(r, 2, new QTableWidgetItem(rows[size_t(r)].formula));
  }
  StringGrid2->blockSignals(false);
}

void TOptionsDlg::Button9Click() {
  EnsurePartsConfigFiles(ConfigWritePath(m_configName));
  // The day file is meant unless the second button is marked; `true` stands for day in
  // PartsFilePath.
  const QString target = PartsFilePath(m_configName, RadioGroup6->checkedId() != 1);
  QString error;
  if (!WritePartsFile(target, GridRows(), &error)) {
    ShowErrorBox(GetResText(QStringLiteral("CanotSave")) + QStringLiteral(" ") + target + QStringLiteral(" : ") + error);
    return;
  }
  // Set only after a successful write; it tells reject() that the files on disk have to be given
  // back.
  m_partsWritten = true;
}

void TOptionsDlg::Button11Click() {
  if (AskYesNo(QStringLiteral("Les parts arabes actuelles seront remplacées par les parts importées. Continuer ?")) != mrYes) return;
  TDlgLoadPreferencesListTransits open(this);
  open.setWindowTitle(Tr("Importer les parts arabes", "Import the Arabic parts"));
  open.Extension = QStringLiteral(".cnf");
  open.FillFileList(QStringLiteral("*_parts*.cnf"));
  if (open.exec() != QDialog::Accepted || open.ChosenFile.isEmpty()) return;
  const QString chosen = ConfigWritePath(QFileInfo(open.ChosenFile).completeBaseName() + QStringLiteral(".cnf"));
  bool day;
  // The file name decides only how the question is put. In both branches `day` ends up naming the
  // file to replace: in the second one a yes means the nocturnal parts, hence the comparison with
  // !=.
  if (QFileInfo(chosen).fileName().toLower().contains(QLatin1String("partsd")))
    day = AskYesNo(Tr("Les parts arabes actuelles sont diurnes. Continuer avec les parts diurnes ? (non pour les parts nocturnes)",
                                 "The current Arabic parts are diurnal. Continue with the diurnal parts? (no for nocturnal parts)")) == mrYes;
  else
    day = AskYesNo(Tr("Les parts arabes actuelles sont nocturnes. Continuer avec les parts nocturnes ? (non pour les parts diurnes)",
                                 "The current Arabic parts are nocturnal. Continue with the nocturnal parts? (no for diurnal parts)")) != mrYes;
  const QString target = PartsFilePath(m_configName, day);
  // Canonical paths are compared, so a file imported onto itself is not written again. A target
  // that does not exist yet has an empty canonical path and so differs from an existing source.
  if (QFileInfo(chosen).canonicalFilePath() != QFileInfo(target).canonicalFilePath()) {
    if (!WritePartsFile(target, ReadPartsFile(chosen))) {
      ShowErrorBox(GetResText(QStringLiteral("CanotSave")) + QStringLiteral(" ") + target);
      return;
    }
    m_partsWritten = true;
  }
  // Marking the button from code sends no idClicked, so the grid has to be loaded by the next
  // line.
  Select(RadioGroup6, day ? 0 : 1);
  LoadPartsGrid(target);
}

void TOptionsDlg::StringGrid2EditButtonClick() {
  const int row = StringGrid2->currentRow();
  if (row < 0) return;
  QStringList names;
  // The editor receives the short names of all rows, taken from the usage column, with empty texts
  // for cells without an item so that the positions still match the rows.
  for (int r = 0; r < StringGrid2->rowCount(); ++r) names << (StringGrid2->item(r, 1) ? StringGrid2->item(r, 1)->text() : QString());
  const auto cell = [&](int c) { return StringGrid2->item(row, c) ? StringGrid2->item(row, c)->text() : QString(); };
  TDlgArabicParts editor(this, names, cell(2));
  editor.Edit3->setText(cell(0));
  editor.Edit4->setText(cell(1));
  m_partsModified = true;
  if (editor.exec() != QDialog::Accepted) return;
  StringGrid2->setItem(row, 0, new QTableWidgetItem(editor.Edit3->text()));
  StringGrid2->setItem(row, 1, new QTableWidgetItem(editor.Edit4->text()));
  StringGrid2->setItem(row, 2, new QTableWidgetItem(editor.Formula));
}

void TOptionsDlg::BuildPartsPage() {
  TTabsheet* page = Sheets[16];
  auto* lay = new QGridLayout(page);
  auto* kindBox = new QHBoxLayout;
  RadioGroup6 = RadioGroup(page, kindBox, "RadioGroup6", Tr("Fichiers de parts arabes", "Arabic parts files"),
                           {Tr("Parts diurnes", "Diurnal parts"), Tr("Parts nocturnes", "Nocturnal parts")});
  lay->addLayout(kindBox, 0, 0, 1, 4);
  StringGrid2 = Named(new TExtStringGrid(page), "StringGrid2");
  StringGrid2->setColumnCount(3);
  StringGrid2->setHorizontalHeaderLabels({Tr("Nom", "Name"), QStringLiteral("Usage"), Tr("Formule", "Formula")});
  StringGrid2->horizontalHeader()->setStretchLastSection(true);
  StringGrid2->verticalHeader()->hide();
  lay->addWidget(StringGrid2, 1, 0, 1, 4);
  auto* newRow = Named(new QPushButton(Tr("Nouvelle ligne", "New row"), page), "Button3");
  auto* delRow = Named(new QPushButton(Tr("Effacer ligne", "Delete row"), page), "Button4");
  auto* up = Named(new QPushButton(QStringLiteral("▲"), page), "Button5");
  auto* down = Named(new QPushButton(QStringLiteral("▼"), page), "Button6");
  auto* save = Named(new QPushButton(Tr("Sauver", "Save"), page), "Button9");
  auto* import = Named(new QPushButton(Tr("Importer parts", "Import parts"), page), "Button11");
  import->setToolTip(Tr("Importer les parts arabes depuis un fichier", "Import the Arabic parts from a file"));
  auto* edit = Named(new QPushButton(Tr("Formule…", "Formula…"), page), "ButtonFormula");
  auto* help = Named(new QPushButton(Tr("Abréviations", "Abbreviations"), page), "Button1");
  int c = 0;
  // Eight buttons, four to a row, starting at grid row 2: the fifth, c = 4, goes to row 3, column
  // 0. The counter moves on only after the button is placed.
  for (QPushButton* b : {newRow, delRow, up, down, edit, save, import, help}) lay->addWidget(b, 2 + c / 4, c % 4), ++c;
  CB_Parts = Named(new QCheckBox(Tr("Différencier les parts diurnes des parts nocturnes", "Differentiate between the nocturnal and diurnal arabic parts."), page), "CB_Parts");
  lay->addWidget(CB_Parts, 4, 0, 1, 4);

  const auto swapRows = [this](int a, int b) {
    for (int col = 0; col < 3; ++col) {
      // takeItem hands the item over without deleting it, whereas setItem deletes the one it
      // replaces. Both cells must therefore be emptied before either is filled again.
      QTableWidgetItem* x = StringGrid2->takeItem(a, col);
      QTableWidgetItem* y = StringGrid2->takeItem(b, col);
      StringGrid2->setItem(a, col, y);
      StringGrid2->setItem(b, col, x);
    }
    // The selection follows the moved row, so repeated clicks on an arrow carry the same part
    // further.
    StringGrid2->setCurrentCell(b, StringGrid2->currentColumn() < 0 ? 0 : StringGrid2->currentColumn());
    m_partsModified = true;
  };
  connect(RadioGroup6, &QButtonGroup::idClicked, this, [this](int id) { LoadPartsGrid(PartsFilePath(m_configName, id != 1)); });
  connect(newRow, &QPushButton::clicked, this, [this] {
    if (StringGrid2->rowCount() >= kMaxPartRows) {
      ShowErrorBox(GetResText(QStringLiteral("errparts")));
      return;
    }
    // currentRow() is -1 when nothing is selected, and the new row then goes to the top; otherwise
    // it goes above the current one.
    const int at = std::max(0, StringGrid2->currentRow());
    StringGrid2->insertRow(at);
    StringGrid2->setCurrentCell(at, 0);
    m_partsModified = true;
  });
  connect(delRow, &QPushButton::clicked, this, [this] {
    const int row = StringGrid2->currentRow();
    if (row < 0) return;
    // The grid keeps one row: the last one left is emptied instead.
    if (StringGrid2->rowCount() == 1)
      for (int col = 0; col < 3; ++col) StringGrid2->setItem(0, col, new QTableWidgetItem());
    else
      StringGrid2->removeRow(row);
    m_partsModified = true;
  });
  connect(up, &QPushButton::clicked, this, [this, swapRows] {
    const int row = StringGrid2->currentRow();
    if (row > 0) swapRows(row, row - 1);
  });
  connect(down, &QPushButton::clicked, this, [this, swapRows] {
    const int row = StringGrid2->currentRow();
    if (row >= 0 && row + 1 < StringGrid2->rowCount()) swapRows(row, row + 1);
  });
  connect(edit, &QPushButton::clicked, this, &TOptionsDlg::StringGrid2EditButtonClick);
  // Only the formula column opens the editor on a double click; in the other two the text is
  // edited in the cell.
  connect(StringGrid2, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
    if (column == 2) StringGrid2EditButtonClick();
  });
  connect(save, &QPushButton::clicked, this, &TOptionsDlg::Button9Click);
  connect(import, &QPushButton::clicked, this, &TOptionsDlg::Button11Click);
  connect(help, &QPushButton::clicked, this, [this] {
    auto* memo = new TMemoHelps(this, LangResPath(QStringLiteral("helpParts.txt")));
    memo->exec();
  });
  connect(StringGrid2, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (m_loading) return;
    m_partsModified = true;
    // Only the usage column must hold distinct names, and blank cells are left out of the
    // comparison: several new rows may stay empty at the same time.
    if (item->column() != 1 || item->text().trimmed().isEmpty()) return;
    // Short names must differ: a name already used warns, and stays.
    for (int r = 0; r < StringGrid2->rowCount(); ++r)
      if (r != item->row() && StringGrid2->item(r, 1) &&
          StringGrid2->item(r, 1)->text().trimmed().compare(item->text().trimmed(), Qt::CaseInsensitive) == 0) {
        ShowTimedInfoBox(Tr("Attention, ce nom a déja été attribué dans la colonne \"Usage\". Les noms utilisés dans la colonne \"Usage\" doivent être différents les uns des autres.",
                            "Warning! This name has already been given in the column \"Usage\". The names of the column \"Usage\" must differ from each other."));
        return;
      }
  });
  connect(CB_Parts, &QCheckBox::toggled, this, [this](bool on) {
    if (auto* astro = findChild<QListWidget*>(QStringLiteral("CheckListBoxAstronomy"))) SetChecked(astro, 3, on);
  });
  Select(RadioGroup6, 0);
  LoadPartsGrid(PartsFilePath(m_configName, true));
  // Nothing is saved from here: the setting is stored from row 3 of the astronomy list, which the
  // handler above keeps equal to this box.
  Bind(C, [this] { CB_Parts->setChecked(Vars.CalcNightFortuna); }, [] {});
}

// ---- Rulerships page (8) ----

void TOptionsDlg::BuildRulershipsPage() {
  TTabsheet* page = Sheets[8];
  auto* lay = new QGridLayout(page);
  auto* point = Named(new QComboBox(page), "ComboBoxRules");
  // The points 15 to 17 are left out, so the index and the point part company after 14: entry 15
  // is point 18. The point number therefore travels as item data.
  for (int p = 0; p <= 25; ++p)
    if (p <= 14 || p >= 18) point->addItem(PlanetName(p), p);
  lay->addWidget(new QLabel(GetResText(QStringLiteral("lab29")), page), 0, 0);
  lay->addWidget(point, 0, 1);
  const char* names[3] = {"UpDown29", "UpDown30", "UpDown31"};
  const QString captions[3] = {Tr("Domicile principal", "Main domicile"), Tr("Domicile", "Domicile"), Tr("Exaltation", "Exaltation")};
  std::array<QSpinBox*, 3> spins{};
  std::array<QLabel*, 3> labels{};
  for (int i = 0; i < 3; ++i) {
    spins[size_t(i)] = Named(new QSpinBox(page), names[i]);
    // 0 means no sign, 1 to 12 are the signs. With wrapping, a step up from 12 goes to 0.
    spins[size_t(i)]->setRange(0, 12);
    spins[size_t(i)]->setWrapping(true);
    labels[size_t(i)] = new QLabel(page);
    lay->addWidget(new QLabel(captions[i], page), 1 + i, 0);
    lay->addWidget(spins[size_t(i)], 1 + i, 1);
    lay->addWidget(labels[size_t(i)], 1 + i, 2);
  }
  // Shows the three signs of the current point. The signals are blocked so that displaying a value
  // does not write it back to m_rulers; for the same reason the labels have to be set here and not
  // by the handler.
  const auto show = [this, spins, labels] {
    for (int i = 0; i < 3; ++i) {
      const int s = m_rulers[size_t(m_rulerPoint)][size_t(i)];
      spins[size_t(i)]->blockSignals(true);
      spins[size_t(i)]->setValue(s);
      spins[size_t(i)]->blockSignals(false);
      labels[size_t(i)]->setText(s == 0 ? GetResText(QStringLiteral("none")) : ZodiacSignName(s));
    }
  };
  connect(point, &QComboBox::currentIndexChanged, this, [this, point, show] {
    m_rulerPoint = point->currentData().toInt();
    show();
  });
  for (int i = 0; i < 3; ++i)
    connect(spins[size_t(i)], &QSpinBox::valueChanged, this, [this, i, labels](int v) {
      // Each change goes straight into the working copy of the current point, which is why the
      // binding below saves nothing: ControlsToSettings stores the whole table.
      m_rulers[size_t(m_rulerPoint)][size_t(i)] = uint8_t(v);
      labels[size_t(i)]->setText(v == 0 ? GetResText(QStringLiteral("none")) : ZodiacSignName(v));
    });
  Bind(C, [point, show] {
        // If entry 0 is already current this sends no signal, so show() is called as well; after
        // another configuration is loaded the boxes would otherwise keep the old signs.
        point->setCurrentIndex(0);
        show();
      },
      [] {});
  auto* row = new QHBoxLayout;
  lay->addLayout(row, 4, 0, 1, 3);
  QButtonGroup* dominants = RadioGroup(page, row, "RadioGroupDominantes", Tr(" Calcul des dominantes", "Calculation of the dominants"),
                                       {QStringLiteral("Q.-V. Vaskor"), QStringLiteral("J.-P. Nicola"), QStringLiteral("A. Volguine"),
                                        QStringLiteral("V. K. Choundry"), Tr("Shad Balas indiens", "Indian's Shad Balas")});
  Bind(C, [dominants] { Select(dominants, Vars.DominantesUsed); }, [dominants] {
    if (dominants->checkedId() >= 0) Vars.DominantesUsed = uint8_t(dominants->checkedId());
  });
  QButtonGroup* almutens = RadioGroup(page, row, "AlmutensCalcGroup", QStringLiteral("Almutens"),
                                      {GetResText(QStringLiteral("iberz")), GetResText(QStringLiteral("ptoly"))});
  Bind(O, [almutens] { Select(almutens, Vars.DignitiesMethod); }, [almutens] {
    if (almutens->checkedId() >= 0) Vars.DignitiesMethod = almutens->checkedId();
  });
  auto* exiles = Named(new QCheckBox(Tr("Ne pas utiliser les exils", "Do not use the exiles"), page), "CheckBoxExils");
  lay->addWidget(exiles, 5, 0, 1, 3);
  Bind(C, [exiles] { exiles->setChecked(Vars.NoUseExils); }, [exiles] { Vars.NoUseExils = exiles->isChecked(); });
}

// ---- Planet analysis page (10) ----

void TOptionsDlg::RefreshPlanetStates() {
  auto* grid = findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
  auto* states = findChild<QButtonGroup*>(QStringLiteral("GroupBox1"));
  if (!grid || !states) return;
  grid->setRowCount(15);
  for (int p = 0; p < 15; ++p) {
    // Signs count from 1 and the table from 0: the sign 1 reads m_states[0]. Row 14 is shown but
    // has no stored state, so it appears as 0, neutral.
    const int s = p < 14 ? m_states[size_t(m_stateSign - 1)][size_t(p)] : 0;
    grid->setItem(p, 0, new QTableWidgetItem(PlanetName(p)));
    // The std::min keeps a larger stored value within the five adjectives, 0 to 4.
    grid->setItem(p, 1, new QTableWidgetItem(Vars.AdjectifsPlanetes[size_t(std::min(s, 4))]));
  }
  // The stepper can reach points that have no row here, up to 25; the first row is then selected
  // and the buttons below show neutral.
  grid->selectRow(m_statePlanet <= 14 ? m_statePlanet : 0);
  states->blockSignals(true);
  Select(states, m_statePlanet < 14 ? m_states[size_t(m_stateSign - 1)][size_t(m_statePlanet)] : 0);
  states->blockSignals(false);
}

// Finds the next active point, passing over 23, 24 and 26 to 31. Forward from 22 with 25 active,
// it steps over 23 and 24 and gives 25; from 25 it runs past 28 and wraps to 0. Backward from 0 it
// starts at 29 and comes down to 25. Point 0 ends the search in both directions without being
// tested, so there is a result even with an empty set.
int NextStatePlanet(int point, bool forward, uint64_t active) {
  const auto skipped = [active](int p) {
    return p == 23 || p == 24 || (p >= 26 && p <= 31) || !PointInSet(active, p);
  };
  if (forward) {
    int p = point >= 29 ? 0 : point + 1;
    while (p <= 28 && skipped(p)) ++p;
    return p > 28 ? 0 : p;
  }
  int p = point <= 0 ? 29 : point - 1;
  while (p > 0 && skipped(p)) --p;
  return p;
}

void TOptionsDlg::BuildPlanetAnalysisPage() {
  TTabsheet* page = Sheets[10];
  auto* lay = new QGridLayout(page);
  auto* sign = Named(new QSpinBox(page), "UpDown33");
  sign->setRange(1, 12);
  sign->setWrapping(true);
  auto* signName = new QLabel(ZodiacSignName(1), page);
  lay->addWidget(new QLabel(Tr("Pour un Ascendant sidéral", "For a sidereal Ascendant"), page), 0, 0);
  lay->addWidget(sign, 0, 1);
  lay->addWidget(signName, 0, 2);
  auto* grid = Named(new QTableWidget(0, 2, page), "StringGrid1");
  grid->setHorizontalHeaderLabels({GetResText(QStringLiteral("titplane")), GetResText(QStringLiteral("wState"))});
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setColumnWidth(1, 210);
  lay->addWidget(grid, 1, 0, 1, 3);
  auto* holder = new QVBoxLayout;
  QButtonGroup* states = RadioGroup(page, holder, "GroupBox1", Tr("La planète est considérée comme : ", "The planet is considered as: "),
                                    {Tr("Neutre", "Neutral"), Tr("Maléfique", "Malefic"), Tr("Bénéfique", "Benefic"),
                                     Tr("Très bénéfique", "Very benefic"), Tr("Très maléfique", "Very malefic")});
  lay->addLayout(holder, 2, 0, 1, 3);
  // The table is stored per sign, so another sign means other states for the same planet; the grid
  // is rebuilt and the selected planet kept.
  connect(sign, &QSpinBox::valueChanged, this, [this, signName](int v) {
    m_stateSign = v;
    signName->setText(ZodiacSignName(v));
    RefreshPlanetStates();
  });
  // The planet stepper: the active points only, the Uranians and the angles skipped.
  auto* previous = Named(new QPushButton(QStringLiteral("◀"), page), "UpDown34Previous");
  auto* next = Named(new QPushButton(QStringLiteral("▶"), page), "UpDown34Next");
  auto* steps = new QHBoxLayout;
  steps->addWidget(previous);
  steps->addWidget(next);
  lay->addLayout(steps, 3, 0, 1, 3);
  connect(previous, &QPushButton::clicked, this, [this] {
    m_statePlanet = NextStatePlanet(m_statePlanet, false, ActivePointSet());
    RefreshPlanetStates();
  });
  connect(next, &QPushButton::clicked, this, [this] {
    m_statePlanet = NextStatePlanet(m_statePlanet, true, ActivePointSet());
    RefreshPlanetStates();
  });
  connect(grid, &QTableWidget::cellClicked, this, [this](int row, int) {
    // The rows of the grid are the points themselves, so the row number can be used as it is.
    m_statePlanet = row;
    RefreshPlanetStates();
  });
  connect(states, &QButtonGroup::idClicked, this, [this](int id) {
    // Row 14 and the points the stepper reaches beyond it have no state, and this test keeps the
    // write within the 14 in use. No binding is needed on this page: m_states is filled by
    // SettingsToControls and stored by ControlsToSettings.
    if (m_statePlanet < 14) m_states[size_t(m_stateSign - 1)][size_t(m_statePlanet)] = uint8_t(id);
    RefreshPlanetStates();
  });
}

// ---- Combustion page (5) ----

void TOptionsDlg::BuildCombustionPage() {
  TTabsheet* page = Sheets[5];
  auto* lay = new QGridLayout(page);
  const char* names[9] = {"UpDown10", "UpDown2", "UpDown3", "UpDown4", "UpDown5", "UpDown6", "UpDown7", "UpDown8", "UpDown9"};
  std::array<QSpinBox*, 9> orbs{};
  for (int i = 0; i < 9; ++i) {
    orbs[size_t(i)] = Named(new QSpinBox(page), names[i]);
    orbs[size_t(i)]->setRange(0, 30);
    orbs[size_t(i)]->setWrapping(true);
    lay->addWidget(new QLabel(PlanetName(i + 1), page), i, 0);
    lay->addWidget(orbs[size_t(i)], i, 1);
  }
  // Box i is labelled with point i + 1, as the list starts after point 0, while OrbeCombustion is
  // indexed from 0: entry 0 is the orb of point 1.
  Bind(C, [orbs] { for (int i = 0; i < 9; ++i) orbs[size_t(i)]->setValue(Vars.OrbeCombustion[size_t(i)]); },
       [orbs] { for (int i = 0; i < 9; ++i) Vars.OrbeCombustion[size_t(i)] = orbs[size_t(i)]->value(); });
  auto* decl = Named(new QCheckBox(Tr("Tenir compte de la déclinaison de la planète brûlée", "Take the declination of the combust planet into account"), page), "CheckBox28");
  auto* maxDecl = Named(new QSpinBox(page), "UpDown27");
  maxDecl->setRange(0, 5);
  lay->addWidget(decl, 9, 0, 1, 2);
  lay->addWidget(new QLabel(Tr("Valeur maximum de l'orbe de combustion en déclinaison", "Largest combustion orb in declination"), page), 10, 0);
  lay->addWidget(maxDecl, 10, 1);
  connect(decl, &QCheckBox::toggled, maxDecl, &QWidget::setEnabled);
  Bind(C, [decl, maxDecl] {
        decl->setChecked(Vars.considereDeclInCombustion);
        // Set here too, because toggled is not sent when the box already has the loaded state.
        maxDecl->setEnabled(decl->isChecked());
        maxDecl->setValue(Vars.MaxCombust);
      },
      [decl, maxDecl] {
        Vars.considereDeclInCombustion = decl->isChecked();
        Vars.MaxCombust = maxDecl->value();
      });
}

// ---- Indian page (12) ----

void TOptionsDlg::BuildIndianPage() {
  TTabsheet* page = Sheets[12];
  auto* lay = new QGridLayout(page);
  auto* left = new QVBoxLayout;
  lay->addLayout(left, 0, 0);
  QButtonGroup* dasas = RadioGroup(page, left, "Dasas", GetResText(QStringLiteral("TPerPlane")) + QStringLiteral("/Dasas"),
                                   {QStringLiteral("Vimsottari  Dasas"), QStringLiteral("Kalachakra  Dasas"), QStringLiteral("Yogini  Dasas")});
  Bind(C, [dasas] { Select(dasas, Vars.iPeriodes); }, [dasas] {
    if (dasas->checkedId() >= 0) Vars.iPeriodes = dasas->checkedId();
  });
  auto* year = Named(new QLineEdit(page), "Edit29");
  year->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+.0-9]*")), year));
  left->addWidget(new QLabel(Tr("Durée d'une année des périodes (jours)", "Length of a year of the periods (days)"), page));
  left->addWidget(year);
  Bind(C, [year] { year->setText(FormatConfigReal(Vars.DureeAnneeCycleIndien)); },
       [year] {
         bool ok = false;
         const double v = year->text().toDouble(&ok);
         // The validator only limits the characters, so a text such as "1.2.3" or a single "-" can
         // still be typed. It does not convert, and the value given here is stored in its place.
         Vars.DureeAnneeCycleIndien = ok ? v : 365.2563;
       });
  QStringList divisions;
  for (int r = 0; r < 19; ++r) divisions << DivChartName2(r + 1);
  auto* divs = CheckList(page, "CheckListBox2", divisions);
  lay->addWidget(new QLabel(Tr("Divisions utilisées (7 au maximum)", "Used division's chart (maximum 7)"), page), 1, 1);
  lay->addWidget(divs, 0, 1);
  connect(divs, &QListWidget::itemChanged, this, [this, divs](QListWidgetItem* item) {
    if (m_loading || item->checkState() != Qt::Checked) return;
    // The item is already checked when this runs, so it is part of the count: the eighth mark
    // gives 8 and is taken back. Taking it back calls this handler again, which returns at its
    // first test because the item is no longer checked.
    int marked = 0;
    for (int r = 0; r < divs->count(); ++r) marked += Checked(divs, r) ? 1 : 0;
    if (marked > 7) {
      ShowErrorBox(GetResText(QStringLiteral("7divs")));
      item->setCheckState(Qt::Unchecked);
    }
  });
  Bind(O, [divs] {
        for (int r = 0; r < 19; ++r)
          SetChecked(divs, r, std::find(Vars.Array_DC_Gochar.begin(), Vars.Array_DC_Gochar.end(), uint8_t(r + 1)) != Vars.Array_DC_Gochar.end());
      },
      [divs] {
        // The slots hold row + 1, and 0 marks an unused one. With the rows 1, 3 and 8 checked, the
        // array becomes 2, 4, 9 and four zeros. The loop stops after seven, in row order.
        Vars.Array_DC_Gochar.fill(0);
        size_t slot = 0;
        for (int r = 0; r < 19 && slot < 7; ++r)
          if (Checked(divs, r)) Vars.Array_DC_Gochar[slot++] = uint8_t(r + 1);
      });
  auto* right = new QVBoxLayout;
  lay->addLayout(right, 0, 2);
  QButtonGroup* d2 = RadioGroup(page, right, "RG_D2", QStringLiteral("Division 2 (Horas)"),
                                {GetResText(QStringLiteral("o#1")), GetResText(QStringLiteral("o#2")), GetResText(QStringLiteral("o#3"))});
  QButtonGroup* d3 = RadioGroup(page, right, "RG_D3", QStringLiteral("Division 3 (Drekkanas)"),
                                {GetResText(QStringLiteral("o#4")), GetResText(QStringLiteral("o#5")), GetResText(QStringLiteral("o#6")),
                                 GetResText(QStringLiteral("o#7"))});
  QButtonGroup* d11 = RadioGroup(page, right, "RadioGroup9", QStringLiteral("Division 11 (Rudramsas)"),
                                 {Tr("Linéaire", "Linear"), Tr("Divisé en 11 parties qui se décalent", "Division into 11 parts shifted.")});
  auto* natal = Named(new QCheckBox(GetResText(QStringLiteral("Opts_natalPP")), page), "CheckBox78");
  auto* onDate = Named(new QCheckBox(Tr("Ajuster les périodes planétaires sur la date actuelle si âgé de plus 120 ans", "Adjust the planetary periods to the current date beyond 120 years of age"), page), "CheckBox2");
  auto* other = CheckList(page, "otherindianinfos",
                          LinesOr(QStringLiteral("Options_2.txt"),
                                  {Tr("Ashtakavarga avec Ascendant", "Ashtakavarga with the Ascendant"), Tr("Ashtakavarga avec Rahu", "Ashtakavarga with Rahu"),
                                   Tr("Carte de division en proportion à la division (tel Fagan)", "Division chart in proportion to the division (as Fagan)")}));
  for (QWidget* w : {static_cast<QWidget*>(natal), static_cast<QWidget*>(onDate), static_cast<QWidget*>(other)}) right->addWidget(w);
  Bind(C, [=] {
        Select(d2, Vars.LectureHoras);
        Select(d3, Vars.LectureD3);
        Select(d11, Vars.LectureD11);
        natal->setChecked(Vars.ShowRadixDashas);
        onDate->setChecked(Vars.UsePeriodesOnDate);
        SetChecked(other, 0, Vars.UseAscInAshta);
        SetChecked(other, 1, Vars.UseRahuInAshta);
        SetChecked(other, 2, Vars.PortionOfDc == 1);
      },
      [=] {
        if (d2->checkedId() >= 0) Vars.LectureHoras = uint8_t(d2->checkedId());
        if (d3->checkedId() >= 0) Vars.LectureD3 = d3->checkedId();
        if (d11->checkedId() >= 0) Vars.LectureD11 = d11->checkedId();
        Vars.ShowRadixDashas = natal->isChecked();
        Vars.UsePeriodesOnDate = onDate->isChecked();
        Vars.UseAscInAshta = Checked(other, 0);
        Vars.UseRahuInAshta = Checked(other, 1);
        Vars.PortionOfDc = Checked(other, 2) ? 1 : 0;
      });
  auto* reset = Named(new QPushButton(Tr("Réinitialiser défauts", "Reset the default"), page), "reinitDefautIndian");
  lay->addWidget(reset, 2, 2);
  // Changes the controls only: the settings follow with OK or "save under", and Cancel still
  // undoes the whole. The rows checked at the end, 1, 3, 7, 8 and 12, are stored as 2, 4, 8, 9 and
  // 13.
  connect(reset, &QPushButton::clicked, this, [=] {
    if (AskYesNo(GetResText(QStringLiteral("reini1"))) != mrYes) return;
    Select(d2, 2);
    Select(d3, 3);
    Select(dasas, 0);
    Select(d11, 0);
    SetChecked(other, 0, true);
    SetChecked(other, 1, false);
    SetChecked(other, 2, false);
    year->setText(QStringLiteral("365.25"));
    onDate->setChecked(true);
    natal->setChecked(true);
    for (int r = 0; r < 17; ++r) SetChecked(divs, r, r == 1 || r == 3 || r == 7 || r == 8 || r == 12);
  });
}

// ---- Printing page (14) ----

void TOptionsDlg::BuildPrintPage() {
  TTabsheet* page = Sheets[14];
  auto* lay = new QVBoxLayout(page);
  auto* explain = new QLabel(GetResText(QStringLiteral("dgogen4")), page);
  explain->setWordWrap(true);
  lay->addWidget(explain);
  QButtonGroup* header = RadioGroup(page, lay, "RadioGroup5", GetResText(QStringLiteral("dgogen1")),
                                    {GetResText(QStringLiteral("dgogen2")), GetResText(QStringLiteral("dgogen3"))});
  // Button 0 stands for true, so the test on saving is for id 0.
  Bind(C, [header] { Select(header, Vars.AlignHeaderToTop ? 0 : 1); }, [header] { Vars.AlignHeaderToTop = header->checkedId() == 0; });
  QButtonGroup* table = RadioGroup(page, lay, "RadioGroup7", Tr("Informations de la carte", "Information of the chart"),
                                   {Tr("Tableau des aspects", "Table of the aspects"), Tr("Tableau des almutens", "Table of the almutens")});
  Bind(O, [table] { Select(table, Vars.PrintDrawTable); }, [table] {
    if (table->checkedId() >= 0) Vars.PrintDrawTable = table->checkedId();
  });
  lay->addStretch();
}
