// "Astrologie horaire" in the chart menu, the start page's and the button bar's
// "Thème du moment": a horary chart for a moment the user enters, now and at the
// default place unless changed, opened in a tab of its own.
#include "techniques/gui/HoraryChartCommand.h"

#include "chart/AstroEvent.h"
#include "chart/PlanetStates.h"
#include "chartfiles/gui/NewChartDlg.h"
#include "foundation/DatedPlace.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/WindowService.h"
#include "texts/gui/TipsDialog.h"

#include <QCheckBox>

bool Thmehoraire1Click() {
  TWindowService* service = WindowService();
  if (!service) return false;
  QWidget* parent = service->DialogParent();
  if (Vars.MonterThemeHoraire) {
    try {
      const std::unique_ptr<TDlgAstuces> tip = TDlgAstuces::Create(parent, QStringLiteral("astu_hor"), false);
      if (tip->exec() != QDialog::Accepted) return false;
      Vars.MonterThemeHoraire = !tip->CheckBox1->isChecked();
    } catch (...) {
      // A tip that cannot be shown does not stand in the way of the chart.
    }
  }
  Vars.bspeculum = false;
  // The chart shown lends its other data; the moment and the place are always new.
  TEphem work;
  if (service->CurrentIsChartTab())
    if (const TAstroEvent* shown = service->CurrentChart()) work = shown->Second;
  if (Vars.HoraryInfos)
    Vars.Infos_En_Cours = 32;
  else if (Vars.BoolIsBeginner)
    Vars.Infos_En_Cours = 57;
  work.Names[D_nom] = GetResText(QStringLiteral("nameHorary"));
  work.Names[d_commentaire].clear();
  work.Sex = 0;
  work.Kind = 109;
  work.FileName.clear();
  work.Date.SetCity(ToCity(Vars.VillePredefine));
  const double now = NowAtPlace(work.Date);
  work.Date.SetJjulien(now);
  work.Date.SetTrueJulDay(now);
  const std::optional<TEphem> entered = AskNewChart(parent, work, false, GetResText(QStringLiteral("horarychart")));
  service->EnableMainMenus(true);
  if (!entered) return false;
  TEphem record = *entered;
  InvalidatePlanetStateCache();
  record.Date.SetTrueJulDay(record.Date.Jjulien());
  record.Modified = true;
  record.Kind = 109;
  // Not in the recent charts: it has no file until it is saved.
  record.FileName.clear();
  service->OpenNewChart(record, true);
  return true;
}
