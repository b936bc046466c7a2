// Chart-object services of the derived charts.
#include "chart/AstroEvent.h"
#include "foundation/ResTexts.h"

void TAstroEvent::AppendLabelText(int n) { Chart.Label += QLatin1Char(' ') + GetResTextNum(n); }
