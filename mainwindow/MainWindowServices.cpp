#include "mainwindow/MainWindowServices.h"

#include "analysis/Analyse.h"
#include "atlas/DataModule.h"
#include "calculators/AstroCalculs.h"
#include "calculators/EventChartDialogs.h"
#include "calculators/gui/CalculatorDialogs.h"
#include "calculators/gui/CalculatorHost.h"
#include "drawing/DrawingHost.h"
#include "foundation/AppSettings.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/BrowserScripts.h"
#include "foundation/gui/MessagesDlg.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/StartupInit.h"
#include "mainwindow/ThemesList.h"
#include "settings/SettingsRestore.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "texts/DivisionalPlanetStates.h"
#include "texts/gui/TextPageServices.h"
#include "transits/gui/DlgOptionsTransits.h"
#include "transits/gui/MonthCalendarHost.h"
#include "transits/gui/TransitsWindows.h"
#include "transits/AspectsOfDay.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// What the wheel renderer reads of the window that shows the chart.
class TWheelHost : public TDrawingHost {
public:
  bool CurrentWindowMarker(TChartPageMarker& marker) override {
    marker = {};
    TThemesList* list = ThemesList();
    if (!list || !list->IsValidIndex(list->GetCurrentIndex())) return false;
    const TRecTheme& rec = list->Record(list->GetCurrentIndex());
    marker.ShowMidpoint = rec.PageFlags[0] != 0;
    marker.ShowPartNeedle = rec.PageFlags[1] != 0;
    marker.ShowAspect = rec.PageFlags[2] != 0;
    marker.MarkPointA = rec.PageState.FirstPoint;
    marker.MarkPointB = rec.PageState.SecondPoint;
    marker.MarkAspectType = rec.PageState.Number;
    marker.MarkAspectOrigin = rec.PageState.FirstDigit;
    marker.MarkLongitude = rec.PageState.Value;
    return true;
  }
  const TEphem* CurrentChartEphem() override {
    TThemesList* list = ThemesList();
    return list ? list->CurrentChartEphem() : nullptr;
  }
  QRect DesignerHighlightRect() override { return MainForm() ? MainForm()->DesignerRect() : QRect(); }
};

TWheelHost g_wheelHost;

}  // namespace

void InstallQtTranslations(bool english) {
  // Qt's own dialogs (files, printing, colours) speak the edition's language; the English
  // edition keeps Qt's own texts.
  static QTranslator* installed = nullptr;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
    installed = nullptr;
  }
  if (english || !QCoreApplication::instance()) return;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(translator))
    installed = translator;
  else
    delete translator;
}

bool StartProgram(bool english, bool graphicalBoxes) {
  SetLanguage(english ? LangEnglish : LangFrench);
  // Dates written by Qt and by the pages (their date fields) follow the edition: day
  // first in both, "31/12/2026".
  QLocale::setDefault(english ? QLocale(QLocale::English, QLocale::UnitedKingdom) : QLocale(QLocale::French, QLocale::France));
  InstallQtTranslations(english);
  // A settings restore cut short is finished (or, when its files were not all staged yet,
  // forgotten) before any setting or database is read.
  SettlePendingRestore(ProgramRestoreTargets());
  QString atlasError;
  const bool atlasOpen = DataModule2().DataModuleCreate(&atlasError);
  // The data module reads the edition from the executable's name; a host that chose the
  // edition itself (one test program runs both) keeps its choice.
  const int language = english ? LangEnglish : LangFrench;
  if (Language() != language) {
    SetLanguage(language);
    if (atlasOpen) DataModule2().ApplyLanguage();
  }
  if (graphicalBoxes) InstallGraphicalMessageBoxes();
  // Only the pages of the program's folders command it.
  InstallProgramPageFolders();
  if (!atlasOpen) ShowErrorBox(FormatResText(QStringLiteral("atlas_openfail"), atlasError));
  // The chart reaches the calculators and the divisional pages of the layers above it.
  InstallCalculators();
  // The event-chart dialogs through which the derived charts ask their date.
  InstallCalculatorDialogs();
  InstallDivisionalPages();
  // Every chart made from now on owns its analysis report.
  InstallChartAnalysis();
  // The interpretation pages of a chart, and the page pieces of the analysis reports.
  InstallTextPageServices();
  // Their printing and mailing, and the transit list's pages of one aspect.
  InstallHtmlPrintMailService();
  InstallTransitAspectReader();
  // The transit options dialog, as the month calendar opens it.
  InstallTransitOptionsDialog();
  // The transits of the three days around the chart's date in the information panel.
  InstallAspectsOfDayInfoPage();
  // The settings, the configuration, orbs, stars and chart designs (they read
  // texts, so they follow the data module), then the values taken from them.
  NewFileToSendName();
  StartupInit();
  ReadHtmlColors();
  if (AppSettings().PathDocuments.isEmpty()) AppSettings().PathDocuments = GetMyDocumentsFolder();
  QGuiApplication::setApplicationDisplayName(AppName());
  return atlasOpen;
}

void InstallMainWindowServices(TMyrel_Astro_2& window) {
  InstallCalculatorHost();
  InstallMonthCalendarHost();
  SetDrawingHost(&g_wheelHost);
}

void RemoveMainWindowServices() {
  RemoveCalculatorHost();
  RemoveMonthCalendarHost();
  SetDrawingHost(nullptr);
}
