// The wheels of a chart object moved as whole records: exchanges, the phase-chart
// order, backups and saved copies.

#include "chart/AstroEvent.h"

#include <gtest/gtest.h>

namespace {

// Marks a record with a name, a kind and a date, so that it can be told apart after moves.
void Mark(TEphem &e, const char *name, int kind, double jd)
{
  e.Names[D_nom] = QString::fromLatin1(name);
  e.Kind = static_cast<uint8_t>(kind);
  e.Date.SetJjulien(jd);
  e.Points[0].Longitude = jd - 2451000.0;
}

std::string NameOf(const TEphem *e) { return e ? e->Names[D_nom].toStdString() : std::string("<none>"); }

struct Wheels : ::testing::Test {
  TAstroEvent ev;
  void AddWheels()
  {
    NewEphem(ev.Wheel3);
    NewEphem(ev.Wheel4);
    NewEphem(ev.Wheel5);
  }
  std::string Names()
  {
    QStringList names;
    for (int n = 1; n <= 5; ++n) names << QString::fromStdString(NameOf(ev.WheelEphem(n)));
    return names.join(' ').toStdString();
  }
};

TEST_F(Wheels, EphemOfKindSearchesTheOtherWheelsInOrderThenFallsBackOnTheChart)
{
  Mark(ev.Chart, "chart", 153, 2451001);
  Mark(ev.Second, "natal", 107, 2451002);
  EXPECT_EQ(&ev.EphemOfKind(107), &ev.Second);
  EXPECT_EQ(&ev.EphemOfKind(106), &ev.Chart);
  // The chart's own kind is not searched: it is only the fallback.
  EXPECT_EQ(&ev.EphemOfKind(153), &ev.Chart);
  AddWheels();
  Mark(*ev.Wheel3, "w3", 106, 2451003);
  Mark(*ev.Wheel4, "w4", 106, 2451004);
  Mark(*ev.Wheel5, "w5", 92, 2451005);
  EXPECT_EQ(&ev.EphemOfKind(106), ev.Wheel3);
  EXPECT_EQ(&ev.EphemOfKind(92), ev.Wheel5);
}

TEST_F(Wheels, SwapsExchangeValuesAndLeaveViewFlagsWithTheirRecord)
{
  Mark(ev.Chart, "chart", 153, 2451001);
  Mark(ev.Second, "natal", 107, 2451002);
  ev.Chart.HelioView = true;
  ev.SwapMainAndSecond();
  EXPECT_EQ(NameOf(&ev.Chart), "natal");
  EXPECT_EQ(ev.Chart.Kind, 107);
  EXPECT_DOUBLE_EQ(ev.Chart.Date.Jjulien(), 2451002);
  EXPECT_EQ(NameOf(&ev.Second), "chart");
  EXPECT_DOUBLE_EQ(ev.Second.Points[0].Longitude, 1.0);
  EXPECT_TRUE(ev.Chart.HelioView);
  EXPECT_FALSE(ev.Second.HelioView);
  ev.SwapMainAndSecond();
  EXPECT_EQ(NameOf(&ev.Chart), "chart");
  EXPECT_DOUBLE_EQ(ev.Chart.Date.Jjulien(), 2451001);

  TAstroEvent::SwapEphems(ev.Chart, ev.Chart);
  EXPECT_EQ(NameOf(&ev.Chart), "chart");
  EXPECT_DOUBLE_EQ(ev.Chart.Points[0].Longitude, 1.0);

  ev.CopySecondToMain();
  EXPECT_EQ(NameOf(&ev.Chart), "natal");
  Mark(ev.Chart, "chart", 153, 2451001);
  ev.CopyMainToSecond();
  EXPECT_EQ(NameOf(&ev.Second), "chart");
}

TEST_F(Wheels, ArrangeVazEphemsPutsThePhaseChartsInWheelOrder)
{
  // Birth chart first and the TSV chart second: the two change places.
  Mark(ev.Chart, "birth", 107, 2451001);
  Mark(ev.Second, "tsv", 91, 2451002);
  ev.ArrangeVazEphems();
  EXPECT_EQ(Names(), "tsv birth <none> <none> <none>");
  EXPECT_EQ(ev.Chart.Kind, 91);
  EXPECT_EQ(ev.Second.Kind, 107);

  // With all five wheels in a shuffled order.
  AddWheels();
  Mark(ev.Chart, "tsg", 94, 2451001);
  Mark(ev.Second, "tsu", 93, 2451002);
  Mark(*ev.Wheel3, "birth", 107, 2451003);
  Mark(*ev.Wheel4, "tsv", 91, 2451004);
  Mark(*ev.Wheel5, "tscv", 92, 2451005);
  ev.ArrangeVazCharts();
  // The TSG chart was the chart itself, which no search returns but as the fallback:
  // the fallback of kind 94 is the chart as it was before anything moved.
  EXPECT_EQ(Names(), "tsv birth tscv tsu tsg");
  EXPECT_DOUBLE_EQ(ev.Wheel5->Date.Jjulien(), 2451001);
}

TEST_F(Wheels, BackupThenRestorePutsEveryWheelBackAndEmptiesTheSlots)
{
  AddWheels();
  Mark(ev.Chart, "c", 107, 2451001);
  Mark(ev.Second, "s", 107, 2451002);
  Mark(*ev.Wheel3, "w3", 153, 2451003);
  Mark(*ev.Wheel4, "w4", 106, 2451004);
  Mark(*ev.Wheel5, "w5", 92, 2451005);
  ev.BackupEphems();
  for (TEphem *b : ev.Backups) ASSERT_NE(b, nullptr);
  // A window makes wheel 3 the chart and changes the others meanwhile.
  CopyEphem(ev.Wheel3, &ev.Chart);
  Mark(ev.Second, "changed", 1, 1);
  Mark(*ev.Wheel5, "changed", 1, 1);
  ev.RestoreEphems();
  EXPECT_EQ(Names(), "c s w3 w4 w5");
  EXPECT_DOUBLE_EQ(ev.Wheel5->Date.Jjulien(), 2451005);
  for (TEphem *b : ev.Backups) EXPECT_EQ(b, nullptr);

  // A wheel removed before the restore keeps its backup in its slot.
  ev.BackupEphems();
  DisposeEphem(ev.Wheel4);
  ev.RestoreEphems();
  EXPECT_EQ(ev.Backups[0], nullptr);
  ASSERT_NE(ev.Backups[3], nullptr);
  EXPECT_EQ(NameOf(ev.Backups[3]), "w4");
}

TEST_F(Wheels, SavedCopiesComeBackExceptTheKeptOne)
{
  NewEphem(ev.Wheel3);
  Mark(ev.Chart, "c", 107, 2451001);
  Mark(ev.Second, "s", 107, 2451002);
  Mark(*ev.Wheel3, "w3", 153, 2451003);
  PEphem save[5];
  ev.SaveEphemsTo(save);
  EXPECT_EQ(NameOf(save[0]), "c");
  EXPECT_EQ(NameOf(save[2]), "w3");
  EXPECT_EQ(save[3], nullptr);
  EXPECT_EQ(save[4], nullptr);

  Mark(ev.Chart, "x", 1, 1);
  Mark(ev.Second, "y", 1, 1);
  Mark(*ev.Wheel3, "z", 1, 1);
  ev.RestoreEphemsExcept(save, 1);
  EXPECT_EQ(Names(), "c y w3 <none> <none>");
  EXPECT_EQ(save[0], nullptr);
  EXPECT_EQ(save[2], nullptr);
  // The kept copy stays the caller's.
  ASSERT_NE(save[1], nullptr);
  EXPECT_EQ(NameOf(save[1]), "s");
  DisposeEphem(save[1]);

  // Keep "none": every entry whose wheel exists comes back.
  Mark(ev.Second, "s", 107, 2451002);
  ev.SaveEphemsTo(save);
  Mark(ev.Chart, "x", 1, 1);
  Mark(ev.Second, "y", 1, 1);
  ev.RestoreEphemsExcept(save, -1);
  EXPECT_EQ(Names(), "c s w3 <none> <none>");
  for (TEphem *e : save) EXPECT_EQ(e, nullptr);
}

}  // namespace
