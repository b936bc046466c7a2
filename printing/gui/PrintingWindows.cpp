#include "printing/gui/PrintingWindows.h"

#include "foundation/AppSettings.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/WindowRegistry.h"
#include "foundation/gui/WindowService.h"
#include "platform/WindowMessages.h"
#include "printing/gui/PrintJob.h"
#include "printing/gui/PrintMailHost.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// "Paramètres d'impression": the printer the print commands use, with its own settings.
void SetUpPrinter() {
  const QStringList printers = QPrinterInfo::availablePrinterNames();
  if (printers.isEmpty()) {
    ShowInfoBox(GetResText(QStringLiteral("noprinter")));
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  SelectUsedPrinter(printer);
  TWindowService* main = WindowService();
  QPrintDialog dialog(&printer, main ? main->DialogParent() : nullptr);
  dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
  if (dialog.exec() != QDialog::Accepted) return;
  // The first printer of the list is the system's default: none is remembered then.
  const qsizetype index = printers.indexOf(printer.printerName());
  AppSettings().UsedPrinter = index > 0 ? printer.printerName() : QString();
  WriteAppSettings();
  // The printer set up keeps its paper, orientation, duplex, colours and resolution.
  if (index > 0) SavePrinterSettings(printer);
}

}  // namespace

void RegisterPrintingWindows(TWindowRegistry& registry) {
  // Commands that open no window of their own. The mail item in "Thèmes" before the
  // frame's chart items; the print and picture submenus, made with it, come after them.
  TWindowRegistration printing;
  const QString print = QStringLiteral("Imprimer1");
  const QString picture = QStringLiteral("Crerunbitmapdelacarteduciel1");
  auto run = [](void (*command)()) { return [command](const QString&) { command(); }; };
  printing.MenuCommands = {
      {QStringLiteral("Courriel1"), QStringLiteral("Thmes1"), run(MailCurrentChart), false,
       {.Before = QStringLiteral("Modifier1")}},
      // In the order the submenus list them.
      {QStringLiteral("PrintChart1"), print, run(PrintChart1Click), false},
      {QStringLiteral("Carteduciel2"), print, run(Carteduciel2Click), false},
      {QStringLiteral("Cartesimple1"), print, run(Cartesimple1Click), false},
      {QStringLiteral("CarteduCielPriodes1"), print, run(CarteduCielPriodes1Click), false},
      {QStringLiteral("Deuxcartes1"), print, run(Deuxcartes1Click), false},
      {QStringLiteral("Caete1"), print, run(Caete1Click), false},
      {QStringLiteral("Listedesaspects1"), print, run(Listedesaspects1Click), false},
      {QStringLiteral("Priodesplantaires3"), print, run(Priodesplantaires3Click), false},
      {QStringLiteral("Anaylsesdiverses1"), print, run(Anaylsesdiverses1Click), false},
      {QStringLiteral("Analyseduthme1"), print, run(Analyseduthme1Click), false},
      {QStringLiteral("TouslesDc1"), print, run(TouslesDc1Click), false},
      {QStringLiteral("Ashtakavargadtaill1"), print, run(Ashtakavargadtaill1Click), false},
      {QStringLiteral("CarteprincipauxDc"), print, run(CarteprincipauxDcClick), false},
      {QStringLiteral("Touteslesprojections1"), print, run(Touteslesprojections1Click), false},
      {QStringLiteral("Toutesleshramoniques1"), print, run(Toutesleshramoniques1Click), false},
      {QStringLiteral("Dansunfichier1"), picture, run(Dansunfichier1Click), false},
      {QStringLiteral("Sauverimage1"), picture, run(Dansunfichier1Click), false},
  };
  printing.BuildMenus = [](QWidget& frame) { BuildPrintMenus(frame); };
  for (quint32 id : {WM_SAVEWINDOWCHARTIMAGE, WM_SAVEEVENTIMAGE, WM_PRINTHTMLFILE, WM_PRINTTEXT,
                     WM_MAILHTMLPAGE, WM_MAILINTERP})
    printing.Messages.push_back(
        {id, [](const TMessage& message) { return HandlePrintMailMessage(message); }});
  registry.Register(std::move(printing));

  // The printer set-up, last of the options after the automatic updates.
  TWindowRegistration setup;
  setup.MenuCommands = {{QStringLiteral("Paramtresdimpression1"), QStringLiteral("Options1"),
                         [](const QString&) { SetUpPrinter(); }, false,
                         {.After = QStringLiteral("Misejourautomatiques1")}}};
  registry.Register(std::move(setup));
}
