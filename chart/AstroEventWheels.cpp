// The wheels of a chart object as whole records: copying the chart and its second
// chart into each other, exchanges, the phase-chart order, backups and saved copies.
// Every move goes through the record operations, so a record keeps its own view
// flags and work areas and only values travel.
#include "chart/AstroEvent.h"
#include "chart/PhaseChartOrder.h"

TEphem *TAstroEvent::WheelEphem(int number)
{
  switch (number) {
    case 1: return &Chart;
    case 2: return &Second;
    case 3: return Wheel3;
    case 4: return Wheel4;
    case 5: return Wheel5;
    default: return nullptr;
  }
}

void TAstroEvent::CopySecondToMain() { CopyEphem(&Second, &Chart); }

void TAstroEvent::CopyMainToSecond() { CopyEphem(&Chart, &Second); }

void TAstroEvent::SwapMainAndSecond() { SwapEphems(Chart, Second); }

void TAstroEvent::SwapEphems(TEphem &a, TEphem &b)
{
  TEphem *t = nullptr;
  NewEphemCopy(&a, t);
  if (!t) return;
  CopyEphem(&b, &a);
  CopyEphem(t, &b);
  DisposeEphem(t);
}

TEphem &TAstroEvent::EphemOfKind(int kind)
{
  for (TEphem *e : {&Second, Wheel3, Wheel4, Wheel5})
    if (e && e->Kind == kind) return *e;
  return Chart;
}

void ArrangePhaseCharts(TAstroEvent &event, const std::array<int, 5> &kinds)
{
  // Every copy is taken before anything is written, so a record that moves does not
  // disturb the search of the next kind.
  TEphem *copies[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  for (int i = 0; i < 5; ++i) NewEphemCopy(&event.EphemOfKind(kinds[size_t(i)]), copies[i]);
  for (int i = 0; i < 5; ++i) {
    TEphem *wheel = event.WheelEphem(i + 1);
    if (wheel)
      MoveEphem(copies[i], wheel);
    else
      DisposeEphem(copies[i]);
  }
}

void TAstroEvent::ArrangeVazEphems() { ArrangePhaseCharts(*this, kPhaseChartOrder); }

void TAstroEvent::ArrangeVazCharts() { ArrangeVazEphems(); }

void TAstroEvent::BackupEphems()
{
  for (int k = 0; k < 5; ++k) {
    const TEphem *wheel = WheelEphem(k + 1);
    if (!wheel) continue;
    // A slot still holding an older backup gives it up rather than losing it.
    DisposeEphem(Backups[k]);
    NewEphemCopy(wheel, Backups[k]);
  }
}

void TAstroEvent::RestoreEphems()
{
  // A backup whose wheel has gone stays in its slot.
  for (int k = 0; k < 5; ++k)
    if (TEphem *wheel = WheelEphem(k + 1)) MoveEphem(Backups[k], wheel);
}

void TAstroEvent::SaveEphemsTo(PEphem (&save)[5])
{
  for (TEphem *&entry : save) entry = nullptr;
  for (int k = 0; k < 5; ++k)
    if (const TEphem *wheel = WheelEphem(k + 1)) NewEphemCopy(wheel, save[k]);
}

void TAstroEvent::RestoreEphemsExcept(PEphem (&save)[5], int keep)
{
  for (int k = 0; k < 5; ++k) {
    // The fifth wheel is never kept.
    if (k == keep && k != 4) continue;
    if (TEphem *wheel = WheelEphem(k + 1)) MoveEphem(save[k], wheel);
  }
}
