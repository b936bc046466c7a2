#include "foundation/AppSettings.h"

#include "foundation/ChartRecordsUnit.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/FileUtils.h"
#include "foundation/GlobalSettings.h"
#include "foundation/IniFile.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace {

const QString kAstro = QStringLiteral("ASTRO");
const QString kVaz = QStringLiteral("VAZ");

QString g_fileToSend;

int16_t ClampShort(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

// The application object shows the title; a core application (tests, tools) only keeps it.
void ApplyApplicationTitle(const QString& title) {
  if (QCoreApplication* app = QCoreApplication::instance())
    app->setProperty("applicationDisplayName", title);
}

}  // namespace

TAppSettings& AppSettings() {
  static TAppSettings settings;
  return settings;
}

TVazSettings& VazSettings() {
  static TVazSettings settings;
  return settings;
}

TStartupValues& StartupValues() {
  static TStartupValues values;
  return values;
}

QString ExistingPathAnyCase(const QString& path) {
  if (path.isEmpty() || QFileInfo::exists(path)) return path;
  const QFileInfo info(path);
  const QDir folder = info.absoluteDir();
  const QString wanted = info.fileName();
  const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden);
  for (const QString& entry : entries)
    if (entry.compare(wanted, Qt::CaseInsensitive) == 0) return folder.filePath(entry);
  return path;
}

// ------------------------------------------------------------ section ASTRO

void ReadAppSettings() {
  TAppSettings& a = AppSettings();
  const QString version = ConfigResPath(QStringLiteral("VersionDb.txt"));
  a.DatabaseVersion = QFileInfo::exists(version) ? LoadFileToStr(version) : QString();

  const TIniFile ini(ConfigAppIniPath());
  // A return search or a transit animation never survives a re-read of the settings.
  Vars.BOOLarray[3] = false;
  Vars.RecTransChart.active = false;

  a.ActiveSound = ini.ReadBool(kAstro, QStringLiteral("ActiveSound"), true);
  a.SoundCard = ini.ReadBool(kAstro, QStringLiteral("SoundCard"), true);
  if (IsEnglish()) {
    a.ConfigFilename = ini.ReadString(kAstro, QStringLiteral("ConfigFilename"), QStringLiteral("Default.cfgo2"));
    EnsurePartsConfigFiles(a.ConfigFilename);
    a.FolderTrans = ini.ReadString(kAstro, QStringLiteral("FolderTrans"), QStringLiteral("default.ptg"));
    // The English edition never runs on the French default files.
    if (a.FolderTrans.toLower().contains(QLatin1String("defaut"))) a.FolderTrans = QStringLiteral("default.ptg");
    if (a.ConfigFilename.toLower().contains(QLatin1String("defaut"))) a.ConfigFilename = QStringLiteral("default.cfgo2");
  } else {
    a.ConfigFilename = ini.ReadString(kAstro, QStringLiteral("ConfigFilename"), QStringLiteral("Defaut.cfgo2"));
    a.FolderTrans = ini.ReadString(kAstro, QStringLiteral("FolderTrans"), QStringLiteral("defaut.ptg"));
  }
  EnsurePartsConfigFiles(a.ConfigFilename);

  a.Bkhtml = ini.ReadString(kAstro, QStringLiteral("Bkhtml"), QStringLiteral("#045167"));
  a.BkForm = TColor(ini.ReadInteger(kAstro, QStringLiteral("BkForm"), 6770948));
  a.FormColor = TColor(ini.ReadInteger(kAstro, QStringLiteral("BkFormColor"), 6770948));
  a.DialogFormColor = a.FormColor;
  a.BackColorMenu = TColor(ini.ReadInteger(kAstro, QStringLiteral("BackColor__mn"), 16777187));
  a.IcoBkColorMenu = TColor(ini.ReadInteger(kAstro, QStringLiteral("IcoBkColor_mn"), 16573883));
  a.SelBkColorMenu = TColor(ini.ReadInteger(kAstro, QStringLiteral("SelBkColor_mn"), 16573883));
  a.Lang = ini.ReadInteger(kAstro, QStringLiteral("Lang"), 0);
  a.ModifySizeFonts = ini.ReadBool(kAstro, QStringLiteral("ModifySizeFonts"), false);
  a.IsUsed = ini.ReadBool(kAstro, QStringLiteral("IsUsed"), true);
  Vars.InitIntro = ini.ReadBool(kAstro, QStringLiteral("InitIntro"), true);
  Vars.nomdufichierthemes = ini.ReadString(kAstro, QStringLiteral("ChartFilename"), QString());
  a.Title = ini.ReadString(kAstro, QStringLiteral("Title"), QStringLiteral("QVVWebAstro"));
  ApplyApplicationTitle(a.Title);
  // The step is saved under "StepTransit"; a file that holds only "PasTransit" (as
  // installations shipped it) still gives its value.
  const int step = ini.ReadInteger(kAstro, QStringLiteral("PasTransit"), 2);
  Vars.PasTransits = uint8_t(ini.ReadInteger(kAstro, QStringLiteral("StepTransit"), step));
  Vars.CyclesHindousAfficher = ini.ReadInteger(kAstro, QStringLiteral("PeriodeShowType"), 1);
  Vars.RegletteDeclLatDegUsed =
      uint8_t(ini.ReadInteger(kAstro, QStringLiteral("Reglette"), Vars.RegletteDeclLatDegUsed));
  Vars.FontSize = ini.ReadInteger(kAstro, QStringLiteral("FontSize"), 10);
  a.GenerateEphemKind = ini.ReadInteger(kAstro, QStringLiteral("generateEphemKind"), 0);
  a.DrawFaster = ini.ReadBool(kAstro, QStringLiteral("DrawFaster"), false);
  a.PathDocuments = ini.ReadString(kAstro, QStringLiteral("PathDocuments"), QString());
  a.WidthLineAspect = ini.ReadFloat(kAstro, QStringLiteral("WidthLineAspect"), 1.0);
  // Older versions stored pen widths that draw badly; they read as the nearest good width.
  if (a.WidthLineAspect == 0.5) a.WidthLineAspect = 1.0;
  if (a.WidthLineAspect == 0.4) a.WidthLineAspect = 0.6;
  a.SaveAnneeAnlunar = ini.ReadInteger(kAstro, QStringLiteral("Save_Annee_Anlunar"), CurrentYear());
  Vars.ShowBtnPrecess = ini.ReadBool(kAstro, QStringLiteral("ShowBtnPrecess"), false);
  a.FilesAreConverted = ini.ReadBool(kAstro, QStringLiteral("FilesAreConverted"), false);
  Vars.MusicIntro = ini.ReadBool(kAstro, QStringLiteral("MusicIntro"), true);
  Vars.UseCorrectedBioR = ini.ReadBool(kAstro, QStringLiteral("UseCorrectedBioR"), false);
  a.UseHouseShifted = ini.ReadBool(kAstro, QStringLiteral("UseHouseShifted"), false);
  SetUseMeeusDeltaT(ini.ReadBool(kAstro, QStringLiteral("Meeus"), false));
  // The program keeps no printer of its own until one is chosen; the choice is what the key holds.
  a.UsedPrinter = ini.ReadString(kAstro, QStringLiteral("usedPrinter"), QString());
  a.SymboleNeptune = ini.ReadBool(kAstro, QStringLiteral("SymboleNeptune"), IsEnglish());
  a.SymbolePluton = ini.ReadBool(kAstro, QStringLiteral("SymbolePluton"), IsEnglish());
  a.AstroGeoClassical = ini.ReadBool(kAstro, QStringLiteral("AstroGeoClassical"), true);
  a.DataBaseChartUpdated = ini.ReadBool(kAstro, QStringLiteral("dataBaseChartUpdated"), false);
  a.InstalledIcon = ini.ReadBool(kAstro, QStringLiteral("InstalledIcon"), false);

  ReadSavedDateAndHtmlColors();
  ReadVazSettings();
}

bool WriteAppSettings() {
  const TAppSettings& a = AppSettings();
  TIniFile ini(ConfigAppIniPath());
  ini.WriteBool(kAstro, QStringLiteral("ActiveSound"), a.ActiveSound);
  ini.WriteInteger(kAstro, QStringLiteral("SoundCard"), a.SoundCard ? 1 : 0);
  ini.WriteString(kAstro, QStringLiteral("FolderTrans"), a.FolderTrans);
  ini.WriteString(kAstro, QStringLiteral("ConfigFilename"), a.ConfigFilename);
  ini.WriteBool(kAstro, QStringLiteral("SFontsM"), a.ModifySizeFonts);
  ini.WriteBool(kAstro, QStringLiteral("IsUsed"), a.IsUsed);
  ini.WriteBool(kAstro, QStringLiteral("ModifySizeFonts"), a.ModifySizeFonts);
  ini.WriteString(kAstro, QStringLiteral("ChartFilename"), Vars.nomdufichierthemes);
  ini.WriteInteger(kAstro, QStringLiteral("StepTransit"), Vars.PasTransits);
  ini.WriteInteger(kAstro, QStringLiteral("PeriodeShowType"), Vars.CyclesHindousAfficher);
  ini.WriteInteger(kAstro, QStringLiteral("Reglette"), Vars.RegletteDeclLatDegUsed);
  ini.WriteInteger(kAstro, QStringLiteral("FontSize"), Vars.FontSize);
  ini.WriteInteger(kAstro, QStringLiteral("TypeChart"), Vars.TypeBkgChart);
  ini.WriteString(kAstro, QStringLiteral("TextureChart"), Vars.TextureChart);
  ini.WriteString(kAstro, QStringLiteral("FondImageChart"), Vars.FondImageChart);
  ini.WriteFloat(kAstro, QStringLiteral("WidthLineAspect"), a.WidthLineAspect);
  ini.WriteInteger(kAstro, QStringLiteral("generateEphemKind"), a.GenerateEphemKind);
  ini.WriteBool(kAstro, QStringLiteral("DrawFaster"), a.DrawFaster);
  ini.WriteString(kAstro, QStringLiteral("PathDocuments"), a.PathDocuments);
  ini.WriteInteger(kAstro, QStringLiteral("Save_Annee_Anlunar"), a.SaveAnneeAnlunar);
  ini.WriteBool(kAstro, QStringLiteral("ShowBtnPrecess"), Vars.ShowBtnPrecess);
  ini.WriteBool(kAstro, QStringLiteral("FilesAreConverted"), a.FilesAreConverted);
  ini.WriteBool(kAstro, QStringLiteral("MusicIntro"), Vars.MusicIntro);
  ini.WriteBool(kAstro, QStringLiteral("UseCorrectedBioR"), Vars.UseCorrectedBioR);
  ini.WriteBool(kAstro, QStringLiteral("UseHouseShifted"), a.UseHouseShifted);
  ini.WriteBool(kAstro, QStringLiteral("Meeus"), UseMeeusDeltaT());
  if (!a.UsedPrinter.isEmpty()) ini.WriteString(kAstro, QStringLiteral("usedPrinter"), a.UsedPrinter);
  ini.WriteBool(kAstro, QStringLiteral("AstroGeoClassical"), a.AstroGeoClassical);
  ini.WriteBool(kAstro, QStringLiteral("SymboleNeptune"), a.SymboleNeptune);
  ini.WriteBool(kAstro, QStringLiteral("SymbolePluton"), a.SymbolePluton);
  if (!ini.UpdateFile()) return false;
  return WriteSavedDate();
}

bool WriteInstalledIcon() {
  AppSettings().InstalledIcon = true;
  TIniFile ini(ConfigAppIniPath());
  ini.WriteBool(kAstro, QStringLiteral("InstalledIcon"), true);
  return ini.UpdateFile();
}

void ReadHtmlColors() {
  const TIniFile ini(ConfigAppIniPath());
  TAppSettings& a = AppSettings();
  a.HtmlCells = ini.ReadString(kAstro, QStringLiteral("HtmlCells"), QStringLiteral("#9999FF"));
  a.LinkHtmlColor = ini.ReadString(kAstro, QStringLiteral("LinkHtmlColor"), QStringLiteral("#003388"));
}

void ReadSavedDateAndHtmlColors() {
  const TIniFile ini(ConfigAppIniPath());
  TAppSettings& a = AppSettings();
  a.SavedDay = ClampShort(ini.ReadInteger(kAstro, QStringLiteral("Jl"), 1));
  a.SavedMonth = ClampShort(ini.ReadInteger(kAstro, QStringLiteral("Ml"), 1));
  a.SavedYear = ClampShort(ini.ReadInteger(kAstro, QStringLiteral("Al"), 2005));
  ReadHtmlColors();
}

bool WriteSavedDate() {
  const TAppSettings& a = AppSettings();
  TIniFile ini(ConfigAppIniPath());
  ini.WriteInteger(kAstro, QStringLiteral("Jl"), a.SavedDay);
  ini.WriteInteger(kAstro, QStringLiteral("Ml"), a.SavedMonth);
  ini.WriteInteger(kAstro, QStringLiteral("Al"), a.SavedYear);
  return ini.UpdateFile();
}

void ReadVazSettings() {
  const TIniFile ini(ConfigResPath(QStringLiteral("transits.ini")));
  TVazSettings& v = VazSettings();
  ValueTSV = ini.ReadFloat(kVaz, QStringLiteral("ValueTSV"), 24.0);
  v.ValueTSCVrai = ini.ReadFloat(kVaz, QStringLiteral("ValueTSCVrai"), 0.000178876738047);
  ValueTSU = ini.ReadFloat(kVaz, QStringLiteral("ValueTSU"), 0.0044444444444444);
  ValueTSG = ini.ReadFloat(kVaz, QStringLiteral("ValueTSG"), 584.25);
  v.VazStart = ini.ReadInteger(kVaz, QStringLiteral("VAZ_Start"), 0);
  v.VazEnd = ini.ReadInteger(kVaz, QStringLiteral("VAZ_End"), 120);
  v.DaysByYear = ini.ReadInteger(kVaz, QStringLiteral("vaz_DaysByYear"), 1);
  // The year of progressions and directions that YearLength counts with.
  VazDaysByYear = v.DaysByYear;
  const double jd2009 = JulDayOf(1, 1, 2009);
  v.JdStart = ini.ReadFloat(kVaz, QStringLiteral("vaz_jdstart"), jd2009);
  v.JdEnd = ini.ReadFloat(kVaz, QStringLiteral("vaz_jdend"), jd2009);
}

void ReadSortType() {
  const QString path = ConfigAppIniPath();
  if (!QFileInfo::exists(path)) return;
  AppSettings().SortType = TIniFile(path).ReadInteger(kAstro, QStringLiteral("SortType"), 0);
}

bool WriteSortType() {
  TIniFile ini(ConfigAppIniPath());
  ini.WriteInteger(kAstro, QStringLiteral("SortType"), AppSettings().SortType);
  return ini.UpdateFile();
}

// ------------------------------------------------------------ file names

int FileToSendNumber(double fractionOfDay) {
  // A 32-bit linear-congruence generator (multiplier 134775813, increment 1), seeded
  // with the slice of the day, so that the name depends on the slice only.
  uint32_t seed = uint32_t(int32_t(std::nearbyint(fractionOfDay * 1200.0)));
  seed = seed * 134775813u + 1u;
  return int((uint64_t(seed) * 10000u) >> 32);
}

void NewFileToSendName() {
  const double fraction = QTime::currentTime().msecsSinceStartOfDay() / 86400000.0;
  // Two pages built within one slice of 72 seconds would get one name and the second
  // would overwrite the first: the number moves on past the name given last and past
  // any page still on disk.
  int n = FileToSendNumber(fraction);
  QString path;
  for (int tries = 0; tries < 100000; ++tries, n = (n + 1) % 100000) {
    path = ConfigWritePath(QString::asprintf("%.5dfiletosend.htm", n));
    if (path != g_fileToSend && !QFileInfo::exists(path)) break;
  }
  g_fileToSend = path;
}

QString FileToSendName() { return g_fileToSend; }

QString ChartPictureFileName(const TEphem& chart) {
  QString letters;
  for (const QChar c : FoldUpperForSearch(chart.Names[D_nom]).toUpper())
    if (c >= u'A' && c <= u'Z') letters += c;
  // The place name goes into a file name: no folder separator or character a file
  // system refuses may come through from a place the user typed.
  QString place = chart.Date.Place.CityName;
  for (QChar& c : place)
    if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' ||
        c == u'|' || c.unicode() < 32)
      c = u'_';
  TTrueDate d = chart.Date;  // the calendar parts are read through a copy
  const QString name = QString::asprintf("__tempfile__%s_%.2d-%.2d-%.4d_%.2d-%.2d_%s_%d.png", qPrintable(letters),
                                         d.Day(), d.Month(), d.Year(), d.Hour(), d.Minutes(),
                                         place.toUtf8().constData(), int(d.Place.CountryNumber));
  return ConfigWritePath(name);
}
