#include "chart/ChartSetup.h"

#include "chart/AstroEvent.h"
#include "chart/OrbSets.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/Variables.h"

void SetUpStandardChartOptions()
{
  SetEphemerisPath(EphemerisPath());
  Vars.UseNutation = true;
  Vars.TruePositions = false;
  Vars.UseTopocentricsPositions = false;
  Vars.UseParallaxInRL = false;
  Vars.UseTrueNodes = false;
  Vars.Opts = {false, false, false};
  Vars.SVPUsed = 1;
  Vars.DiffsvpAnayamsa = 0;
  Vars.ChartType = 0;
  Vars.UseARPosition = false;
  Vars.CanUseDomifNatal = false;
  Vars.NatalDomif = false;
  Vars.UsedDomification = 6;
  Vars.DefaultDomif = 6;
  Vars.horaryDomification = -1;
  Vars.EGALS_SAVE = 16;
  Vars.PortionOfDc = 1;
  for (int n = 0; n < 44; ++n) Vars.CorpsRecherches1[n] = n < 30;
  Vars.LilithAnalysed = 12;
  Vars.OptionsOrbes = 2;
  Vars.AspectsUsed.fill(false);
  // Parallels, the Ptolemaic aspects, quincunx, semi-square, sesquiquadrate,
  // quintile, bi-quintile and semi-sextile.
  for (int t : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18, 19, 20, 31, 32})
    Vars.AspectsUsed[t] = true;
  Vars.VolumeAspects = 100;
  Vars.separatif = 50;
  Vars.dissocie = 0;
  Vars.UseAspect3D = false;
  Vars.AspectHouses = false;
  Vars.AcceptDeclAspects = true;
  Vars.ValueOrbeDecl = 1.0;
  Vars.OrbeGenerale = 8.0;
  Vars.DontUseDeclHorary = true;
  Vars.OrderToHindu = false;
  Vars.RecTransChart.active = false;
  Vars.BOOLarray.fill(false);
  // The combustion orbs of the default configuration, by longitude only.
  Vars.OrbeCombustion = DefaultVariables(0).OrbeCombustion;
  Vars.considereDeclInCombustion = false;
  UpdateActivePointSet();
}

bool LoadStandardOrbs()
{
  Orbes().LoadConfig("Vaskor.ocnf");
  return Orbes().LoadOrbSet(0);
}
