#include "mainwindow/StartupInit.h"

#include "chart/AstroEvent.h"
#include "chart/FixedStars.h"
#include "chart/OrbSets.h"
#include "drawing/ChartDesigns.h"
#include "foundation/AppSettings.h"
#include "foundation/ChartRecordsUnit.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/InterpretationFont.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Startup.h"
#include "foundation/gui/FormTranslation.h"
#include "foundation/gui/TextureSprites.h"

#include <QColor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <memory>
#include <swephexp.h>
#include <vector>

namespace {

// A colour value of the settings files: red in the low byte.
QColor ColorOfValue(TColor value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

// The configuration to load: the one app.ini names, else the edition's default one.
QString StartupConfigurationPath() {
  TAppSettings& a = AppSettings();
  QString path = ExistingPathAnyCase(ConfigResPath(a.ConfigFilename));
  if (a.ConfigFilename.isEmpty() || !QFileInfo::exists(path)) {
    a.ConfigFilename = DefaultWord() + QStringLiteral(".cfgo2");
    path = ExistingPathAnyCase(ConfigResPath(a.ConfigFilename));
  }
  // The name as the file is spelt, so that the next start finds it whatever the case.
  if (QFileInfo::exists(path)) a.ConfigFilename = QFileInfo(path).fileName();
  return path;
}

void LoadStarCatalogue() {
  auto stars = std::make_unique<TLoadStars>();
  std::vector<uint8_t> used;
  used.reserve(Vars.StarsUsed.size());
  for (bool b : Vars.StarsUsed) used.push_back(b ? 1 : 0);
  stars->Load(FixedStarCatalogPath(DataFolder()), used);
  // Once, at start: a star the ephemeris cannot find would otherwise be missing from every chart silently.
  ReportStarsMissingFromEphemeris(*stars);
  SetLoadedStars(std::move(stars));
}

int MonitorWidth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 0;
}

}  // namespace

void LoadOrbConfiguration() {
  Vars.FilenameConfigOrbes = FileNameOf(Vars.FilenameConfigOrbes);
  QString path = ExistingPathAnyCase(OrbResourcePath(Vars.FilenameConfigOrbes));
  // A configuration that is gone (or none named, on a first start) gives way to Vaskor's,
  // and the setting names it: the editors show the configuration in use.
  if (Vars.FilenameConfigOrbes.isEmpty() || !QFileInfo::exists(path)) {
    path = ExistingPathAnyCase(OrbResourcePath(QStringLiteral("Vaskor.ocnf")));
    Vars.FilenameConfigOrbes = QFileInfo(path).fileName();
  }
  Orbes().LoadConfig(path);
  Orbes().LoadOrbSet(0);
}

QString StartupEphemerisPath() {
  QString data = DataFolder();
  while (data.endsWith(u'/')) data.chop(1);
  const QString both = data + u':' + QStringLiteral(MYREL_SWE_EPHE_DIR);
  // The library keeps at most AS_MAXCH - 1 characters of the path; a cut path would lose the ephemeris.
  return both.toLocal8Bit().size() < AS_MAXCH ? both : QStringLiteral(MYREL_SWE_EPHE_DIR);
}

void StartupInit() {
  // The settings' start values (the sort order of app.ini among them).
  InitChartRecordsUnit();
  // app.ini, and the Arabic-part files of its configuration.
  ReadAppSettings();
  SetDialogColor(ColorOfValue(AppSettings().DialogFormColor));
  EnsurePartsConfigFiles(AppSettings().ConfigFilename);
  // The configuration, then the global settings, which win where both hold a field.
  LoadConfiguration(StartupConfigurationPath());
  LoadGlobalSettings(false);
  // The names of the chart designs.
  Chartsdatas().LoadDesignNames();
  // The dialog flags; the grey natal planets stay as the files set them.
  const bool grayNatal = Vars.DrawGrayNatalPlanes;
  LoadDialogFlags();
  Vars.DrawGrayNatalPlanes = grayNatal;
  // The design in use; returns are interpreted in their own zodiac unless asked.
  StartupValues().ChartTypeInUse = Vars.ChartType;
  Vars.ChoudhryMode = false;
  StartupValues().ChartFileExtension = QStringLiteral(".astro");
  // Ephemeris files, background pictures, "." as decimal separator.
  SetEphemerisPath(StartupEphemerisPath());
  LoadTextureSprites();
  SetProcessFormats();
  // The star catalogue; the orb files of the earlier versions converted (the oldest layout
  // widened in place, then every ".orb" without its ".orbv2" written as one), then the orb
  // configuration.
  LoadStarCatalogue();
  ConvertLegacyOrbFiles();
  ConvertAllOrbFilesToV2();
  LoadOrbConfiguration();
  // Interpretation font, primary directions, house system, screen and main-page design.
  SetInterpretationFont(Vars.fontchart, 2);
  Vars.PrimaryDirectionMethod = 0;
  Vars.UseCelestialLatitudes = true;
  ResolveHouseSystem();
  Vars.TypeEcran = 1;
  StartupValues().MainPageChartType = Vars.ChartType == 4 ? 0 : Vars.ChartType;
  Vars.UsedChart = Vars.ChartType;
  // The analysed points: 0 to 11 and the Black Moon chosen for the analysis.
  TPointSet analysed = 0;
  for (int n = 0; n <= 11; ++n) analysed |= PointBit(n);
  if (Vars.LilithAnalysed <= 47) analysed |= PointBit(Vars.LilithAnalysed);
  AnalysisPointSet() = analysed;
  // First use of the installation.
  TAppSettings& a = AppSettings();
  if (a.IsUsed) {
    a.ModifySizeFonts = false;
    Vars.UsedDomification = 6;
    ResolveHouseSystem();
    Vars.PasTransits = 0;
    Vars.Charts_kind = 2;
    ChartsLayoutKind = 2;
    LoadChartWindowLayout(ChartWindowLayout, MonitorWidth());
    Vars.DrawGrayNatalPlanes = false;
    a.IsUsed = false;
  }
  // The caption of the redraw link and the link back to the birth chart that pages show.
  StartupValues().RedrawAspectsCaption = GetResTextNum(2149);
  StartupValues().ChangeChartLinkHtml =
      QStringLiteral("<p><a href=\"MSG CHANGEDC 0\"><span style=\"color: #006699\">&#x21E6; </span>") +
      GetResTextNum(2150) + QStringLiteral("</a></p>");
}

bool WriteSettingsAtExit() {
  bool ok = WriteAppSettings();
  ok = WriteSortType() && ok;
  ok = SaveGlobalIni() && ok;
  ok = WriteOptionsDlgCfg() && ok;
  FreeTextureSprites();
  return ok;
}
