/*
 * Carries out the text commands of the menus that open no chart. Each one asks for the window
 * service when it runs and copes with its absence: the questions page then does nothing, while the
 * boxes open without a parent.
 */
#include "texts/gui/TextsMenuCommands.h"

#include "foundation/GlobalSettings.h"
#include "foundation/HelpTopics.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormTranslation.h"
#include "foundation/gui/WindowService.h"
#include "texts/gui/AboutBox.h"
#include "texts/gui/DocumentHtml.h"
#include "texts/gui/ImportText.h"

#include <QCoreApplication>
#include <QWidget>

void OpenQuestionsDocument() {
  TWindowService* main = WindowService();
  // A questions tab that is already open is brought forward, and nothing is built.
  if (!main || ActivateOpenWindowOfKind(*main, QStringLiteral("FAQ"))) return;
  QCoreApplication::processEvents();
  try {
    QWidget* frame = main->DialogParent();
    QString caption = FormChildCaption(frame ? frame->objectName() : QString(), QStringLiteral("QuestionsposesFAQ1"));
    caption.remove(u'&');
    // A current window that is not a chart tab gives null, and the page is then opened without a
    // chart.
    TAstroEvent* chart = main->CurrentIsChartTab() ? main->CurrentChart() : nullptr;
    TDocumentHtml::CreateFromBaseTemplate(chart, GetResTextNum(2077), QStringLiteral("faq.htm"), caption, 45,
                                          HelpTopic::Questions);
  } catch (...) {
    // The page is help: a failure leaves the window as it was.
  }
}

void ShowAboutBox() {
  TWindowService* main = WindowService();
  TAboutBox about(main ? main->DialogParent() : nullptr);
  about.exec();
}

void ImportPreviousTexts() {
  TWindowService* main = WindowService();
  TDlgImportText dialog(main ? main->DialogParent() : nullptr);
  dialog.exec();
}

void ShowTipsAgain() {
  // The list holds addresses, so the loop changes the settings themselves. A tip whose flag is
  // missing here is not switched on again by this command.
  for (bool* flag : {&Vars.ZsidTrucAstuces, &Vars.CloseWinTrucAstuces, &Vars.PrecessionrsTrucAstuces,
                     &Vars.StartingTips, &Vars.ConvertionThsTrucAstuces, &Vars.InfoSaveThm,
                     &Vars.InfosSaisieMultiple, &Vars.MonterThemeHoraire, &Vars.AstuceTransits,
                     &Vars.BoolCallChartOrInterps, &Vars.ShowIntroChooseDlg, &Vars.InitIntro, &Vars.DialogFlag13,
                     &Vars.Astu_SaveOpts_orbs, &Vars.SimplifiedOrbsAstuce, &Vars.OptionsHoraryTrucAstuces,
                     &Vars.ShowSynastryTip})
    *flag = true;
  // Comes after the loop so that the flags are already set when the options are written.
  WriteOptionsDlgCfg();
  ShowWarningBox(GetResTextNum(2038));
}
