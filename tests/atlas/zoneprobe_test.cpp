// The command-line probe: its two forms and its refusals.
#include <QProcess>
#include <gtest/gtest.h>

namespace {
struct ProbeRun {
  int code;
  QString out;
};
ProbeRun Probe(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(ZONEPROBE), args);
  p.waitForFinished(-1);
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed()};
}
}  // namespace

// Offsets as local minus UT; references IANA tzdata 2026f (Lord Howe +10:30 standard, +11 in
// summer; Kathmandu +5:45; Paris under German summer time in 1943).
TEST(ZoneProbe, ZoneAndCityForms) {
  struct Case {
    QStringList args;
    const char* out;
  };
  const Case cases[] = {
      {{"Europe/Paris", "1943-07-01T12:00:00"}, "2"},
      {{"Australia/Lord_Howe", "2024-07-01T12:00:00"}, "10.5"},
      {{"Australia/Lord_Howe", "2024-01-01T12:00:00"}, "11"},
      {{"Asia/Kathmandu", "2000-01-01T00:00:00"}, "5.75"},
      {{"America/New_York", "2099-07-01T12:00:00"}, "-4"},
      {{"--city", "Paris", "--country", "FR", "--at", "1943-07-01T12:00:00"},
       "Paris\tFR\t33\t48.85341\t2.3488\tEurope/Paris\t2"},
      {{"--city", "new york city", "--at", "1918-07-01T12:00:00"},
       "New York City\tUSNY\t2033\t40.71427\t-74.00597\tAmerica/New_York\t-4"},
      {{"--city", "saint etienne", "--country", "33"}, "Saint-Étienne\tFR\t33\t45.43333\t4.4\tEurope/Paris"},
      // Paris mean time in Lyon (0:09:21, kept in the atlas as 140 units of 4 s); Belfast mean
      // time in Northern Ireland until 1916 (0:23:40 west).
      {{"--city", "Lyon", "--country", "FR", "--at", "1900-06-01T12:00:00"},
       "Lyon\tFR\t33\t45.74846\t4.84671\tEurope/Paris\t0.1555555556"},
      {{"--city", "Belfast", "--country", "GB", "--at", "1900-06-01T12:00:00"},
       "Belfast\tGB\t44\t54.58333\t-5.93333\tEurope/London\t-0.3944444444"},
  };
  for (const Case& c : cases) {
    const ProbeRun r = Probe(c.args);
    EXPECT_EQ(r.code, 0) << c.args.join(' ').toStdString();
    EXPECT_EQ(r.out, QString::fromUtf8(c.out)) << c.args.join(' ').toStdString();
  }
  EXPECT_NE(Probe({"Mars/Olympus", "2000-01-01T00:00:00"}).code, 0);
  EXPECT_NE(Probe({"Europe/Paris", "2000-13-01T00:00:00"}).code, 0);
  EXPECT_NE(Probe({"--city", "Nowhere At All Xyz"}).code, 0);
}
