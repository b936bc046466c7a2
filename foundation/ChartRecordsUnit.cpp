#include "foundation/ChartRecordsUnit.h"

#include "foundation/AppSettings.h"
#include "foundation/MemoryAlloc.h"
#include "foundation/ResTexts.h"

void* SettingsBuffer1 = nullptr;
void* SettingsBuffer2 = nullptr;
QString ChartsFolderName;
QString ExamplesFolderName;
QString PeriodLinkTitle;
double ValueTSV = 24.0;
double ValueTSU = 4.0 / 900.0;
double ValueTSG = 584.25;
int32_t VazDaysByYear = 1;
TColor ControlColor = 15129815;
std::array<QString, 3> NextTabTexts{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
bool NextTabClicked = false;
bool PrevTabClicked = false;
TstringListA GlobalStringList;

void InitChartRecordsUnit() {
  ReleaseSettings();
  Vars.horaryDomification = 8;  // Regiomontanus
  SettingsBuffer1 = MemoryAlloc().AllocBlock(SettingsBuffer1Size);
  SettingsBuffer2 = MemoryAlloc().AllocBlock(SettingsBuffer2Size);
  Vars.nomdutheme.clear();
  Vars.nomdufichierthemes.clear();
  NextTabTexts.fill(QStringLiteral("0"));
  NextTabClicked = false;
  PrevTabClicked = false;
  Vars.AlignHeaderToTop = false;
  Vars.MainWindowLeft = 0;
  Vars.MainWindowTop = 0;
  Vars.MainWindowRight = 0;
  Vars.MainWindowBottom = 0;

  ChartsFolderName = GetResTextNum(2561);
  ExamplesFolderName = GetResTextNum(2562);
  PeriodLinkTitle = GetResTextNum(2193);
  ValueTSV = 24.0;
  ValueTSU = 4.0 / 900.0;
  ValueTSG = 584.25;
  VazDaysByYear = 1;
  ControlColor = 15129815;
  GlobalStringList.clear();
  ReadSortType();
}

void ReleaseSettings() {
  // ReleaseBlock answers nullptr for its own blocks and leaves any other pointer alone.
  MemoryAlloc().ReleaseBlock(SettingsBuffer1);
  MemoryAlloc().ReleaseBlock(SettingsBuffer2);
  SettingsBuffer1 = nullptr;
  SettingsBuffer2 = nullptr;
  GlobalStringList.clear();
}
