#include "transit_swetest_helpers.h"

#include "../shared/swetest_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>

namespace {

QList<double> Numbers(const QString& text) {
  QList<double> out;
  for (const QString& w : text.split(QRegularExpression(QStringLiteral("[\\s?]+")), Qt::SkipEmptyParts)) {
    bool ok = false;
    const double v = w.toDouble(&ok);
    if (ok) out << v;
  }
  return out;
}

QString JulDayArg(double jd) { return QStringLiteral("-bj%1").arg(jd, 0, 'f', 9); }

}  // namespace

std::vector<TDumpEvent> RunTransitDump(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(MYREL_TRANSITDUMP), args);
  const bool finished = p.waitForFinished(-1);
  EXPECT_TRUE(finished && p.exitCode() == 0) << p.readAllStandardError().toStdString();
  const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput());
  std::vector<TDumpEvent> out;
  for (const QJsonValue& v : doc.object().value(QStringLiteral("events")).toArray()) {
    const QJsonObject o = v.toObject();
    TDumpEvent e;
    e.kind = o["kind"].toInt();
    e.b1 = o["b1"].toInt();
    e.b2 = o["b2"].toInt();
    e.type = o["type"].toInt();
    e.exact = o["exact_jd"].toDouble();
    e.start = o["start_jd"].toDouble();
    e.end = o["end_jd"].toDouble();
    e.lon1 = o["lon1"].toDouble();
    e.lon2 = o["lon2"].toDouble();
    e.toNatal = o["to_natal"].toInt();
    e.retro1 = o["retro1"].toInt();
    e.house = o["house"].toInt();
    out.push_back(e);
  }
  return out;
}

TSwetestNatal SwetestNatal(double jdUt, double latitude, double longitude) {
  const QList<double> v =
      Numbers(SwetestOutput({JulDayArg(jdUt), QStringLiteral("-ut"), QStringLiteral("-p0123456789"),
                             QStringLiteral("-fl"),
                             QStringLiteral("-house%1,%2,P").arg(longitude, 0, 'f', 6).arg(latitude, 0, 'f', 6)}));
  TSwetestNatal n;
  EXPECT_GE(v.size(), 24);
  if (v.size() < 24) return n;
  for (int p = 0; p < 10; ++p) n.planets[p] = v[p];
  for (int h = 0; h < 12; ++h) n.cusps[h] = v[10 + h];
  n.asc = v[22];
  n.mc = v[23];
  return n;
}

TSwetestDaily SwetestDaily(double jd0, int days) {
  const QList<double> v = Numbers(SwetestOutput({JulDayArg(jd0), QStringLiteral("-ut"), QStringLiteral("-p0123456789"),
                                                 QStringLiteral("-fls"), QStringLiteral("-n%1").arg(days)}));
  TSwetestDaily d;
  d.jd0 = jd0;
  EXPECT_EQ(v.size(), days * 20);
  for (int i = 0; i + 1 < days * 20 && (i + 1) < v.size(); i += 20) {
    std::array<double, 10> lon{}, speed{};
    for (int p = 0; p < 10; ++p) {
      lon[p] = v[i + 2 * p];
      speed[p] = v[i + 2 * p + 1];
    }
    d.lon.push_back(lon);
    d.speed.push_back(speed);
  }
  return d;
}

namespace {

// The bodies' longitudes at each moment, one swetest run for all of them.
QList<double> LongitudesAt(const QString& bodies, const std::vector<double>& jdsUt) {
  // Without -b swetest asks for one date after the other on its input.
  QProcess p;
  p.start(qEnvironmentVariable("MYREL_SWETEST", "/usr/bin/swetest"),
          {QStringLiteral("-ut"), QStringLiteral("-p") + bodies, QStringLiteral("-fl"), QStringLiteral("-head"),
           QStringLiteral("-edir" MYREL_SWE_EPHE_DIR)});
  QByteArray input;
  for (double jd : jdsUt) input += QStringLiteral("j%1\n").arg(jd, 0, 'f', 9).toLatin1();
  input += ".\n";
  p.write(input);
  p.closeWriteChannel();
  EXPECT_TRUE(p.waitForFinished(-1));
  const QList<double> v = Numbers(QString::fromLatin1(p.readAllStandardOutput()));
  EXPECT_EQ(v.size(), qsizetype(jdsUt.size()) * bodies.size());
  return v;
}

}  // namespace

TSwetestBodyDaily SwetestBodyDaily(const QString& letter, double jd0, int days) {
  const QList<double> v = Numbers(SwetestOutput({JulDayArg(jd0), QStringLiteral("-ut"), QStringLiteral("-p") + letter,
                                                 QStringLiteral("-fls"), QStringLiteral("-n%1").arg(days)}));
  TSwetestBodyDaily d;
  d.jd0 = jd0;
  EXPECT_EQ(v.size(), days * 2);
  for (qsizetype i = 0; i + 1 < v.size(); i += 2) {
    d.lon.push_back(v[i]);
    d.speed.push_back(v[i + 1]);
  }
  return d;
}

std::vector<double> SwetestBodyAt(const QString& letter, const std::vector<double>& jdsUt) {
  const QList<double> v = LongitudesAt(letter, jdsUt);
  return std::vector<double>(v.begin(), v.end());
}

std::vector<std::array<double, 10>> SwetestAt(const std::vector<double>& jdsUt) {
  const QList<double> v = LongitudesAt(QStringLiteral("0123456789"), jdsUt);
  std::vector<std::array<double, 10>> out;
  for (qsizetype i = 0; i + 9 < v.size(); i += 10) {
    std::array<double, 10> row{};
    for (int b = 0; b < 10; ++b) row[b] = v[i + b];
    out.push_back(row);
  }
  return out;
}

std::vector<double> SwetestMoonHourly(double jd0, int hours) {
  const QList<double> v =
      Numbers(SwetestOutput({JulDayArg(jd0), QStringLiteral("-ut"), QStringLiteral("-p1"), QStringLiteral("-fl"),
                             QStringLiteral("-n%1").arg(hours), QStringLiteral("-s%1").arg(1.0 / 24, 0, 'f', 12)}));
  return std::vector<double>(v.begin(), v.end());
}

double FoldArc(double a, double b) {
  double d = std::fmod(b - a, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

bool PassesOver(double a, double b, double x) {
  const double d = FoldArc(a, b), r = FoldArc(a, x);
  return (d > 0 && r > 0 && r <= d) || (d < 0 && r < 0 && r >= d);
}
