#include "transits/TransitListFile.h"

#include "platform/SaveFile.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

namespace {

template <typename T>
void Put(QByteArray& out, int offset, T value) {
  qToLittleEndian(value, out.data() + offset);
}

template <typename T>
T Get(const char* bytes, int offset) {
  return qFromLittleEndian<T>(bytes + offset);
}

bool KnownKind(uint8_t kind) {
  switch (kind) {
    case TransitStationDirect:
    case TransitStationRetrograde:
    case TransitAspect:
    case TransitHouseIngress:
    case TransitSignIngress:
    case TransitEclipse:
    case TransitLunarPhase: return true;
    default: return false;
  }
}

// The list page and the interpretation index tables by these numbers: a record outside
// them did not come from a search.
bool Plausible(const TTransinfos& r) {
  auto point = [](int p) { return p >= 0 && p <= 43; };
  auto house = [](int h) { return h >= 0 && h <= 12; };
  return KnownKind(r.EventKind) && point(r.Body1) && point(r.Body2) && point(r.Body3) && r.AspectType >= 0 &&
         r.AspectType <= 51 && house(r.House1) && house(r.House2) && house(r.HouseNumber) && r.Dominance <= 3;
}

}  // namespace

QByteArray TransitRecordBytes(const TTransinfos& r) {
  QByteArray out(kTransitRecordSize, '\0');
  out[0] = char(r.EventKind);
  Put<double>(out, 1, r.ExactJD);
  Put<int32_t>(out, 9, r.Spare3);
  Put<int32_t>(out, 13, r.Spare4);
  Put<double>(out, 17, r.StartJD);
  Put<double>(out, 25, r.EndJD);
  const int32_t ints[] = {r.Body1, r.Body2, r.Body3, r.Retro1, r.Retro2, r.AspectType, r.House1,
                          r.House2, r.Spare1, r.Spare2, r.NatalFlagB, r.ToNatal, r.HouseNumber};
  for (int i = 0; i < 13; ++i) Put<int32_t>(out, 33 + 4 * i, ints[i]);
  // 255 units at most, so that the terminator always fits; a pair of surrogates is never cut.
  QString text = r.Text.left(255);
  if (text.size() == 255 && text.back().isHighSurrogate()) text.chop(1);
  for (int i = 0; i < text.size(); ++i) Put<uint16_t>(out, 85 + 2 * i, text[i].unicode());
  out[597] = char(r.Dominance);
  Put<int32_t>(out, 598, r.Spare5);
  Put<double>(out, 602, r.Lon1);
  Put<double>(out, 610, r.Lon2);
  return out;
}

TTransinfos TransitRecordOf(const char* b) {
  TTransinfos r;
  r.EventKind = uint8_t(b[0]);
  r.ExactJD = Get<double>(b, 1);
  r.Spare3 = Get<int32_t>(b, 9);
  r.Spare4 = Get<int32_t>(b, 13);
  r.StartJD = Get<double>(b, 17);
  r.EndJD = Get<double>(b, 25);
  int32_t* ints[] = {&r.Body1, &r.Body2, &r.Body3, &r.Retro1, &r.Retro2, &r.AspectType, &r.House1,
                     &r.House2, &r.Spare1, &r.Spare2, &r.NatalFlagB, &r.ToNatal, &r.HouseNumber};
  for (int i = 0; i < 13; ++i) *ints[i] = Get<int32_t>(b, 33 + 4 * i);
  QString text;
  for (int i = 0; i < kTransitTextBytes / 2; ++i) {
    const uint16_t unit = Get<uint16_t>(b, 85 + 2 * i);
    if (unit == 0) break;
    text += QChar(unit);
  }
  r.Text = text;
  r.Dominance = uint8_t(b[597]);
  r.Spare5 = Get<int32_t>(b, 598);
  r.Lon1 = Get<double>(b, 602);
  r.Lon2 = Get<double>(b, 610);
  return r;
}

QByteArray TransitListBytes(const TTransitList& list) {
  QByteArray out;
  out.reserve(list.Count() * kTransitRecordSize);
  for (int i = 0; i < list.Count(); ++i) out += TransitRecordBytes(list[i]);
  return out;
}

TTransitListRead ReadTransitListBytes(const QByteArray& bytes, TTransitList& list) {
  const int count = int(bytes.size() / kTransitRecordSize);
  // A file shorter than one record holds no event at all: it is no list of ours.
  if (count == 0 && !bytes.isEmpty()) return TTransitListRead::NotAList;
  TTransitList read;
  for (int i = 0; i < count; ++i) {
    const TTransinfos r = TransitRecordOf(bytes.constData() + qsizetype(i) * kTransitRecordSize);
    if (!Plausible(r)) return TTransitListRead::NotAList;
    read.AddTransit(r);
  }
  read.NatalChart = list.NatalChart;
  list = std::move(read);
  return TTransitListRead::Ok;
}

TTransitListRead LoadTransitListFile(const QString& path, TTransitList& list) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return TTransitListRead::Unreadable;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return TTransitListRead::Unreadable;
  return ReadTransitListBytes(bytes, list);
}

bool SaveTransitListFile(const QString& path, const TTransitList& list) {
  TSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = TransitListBytes(list);
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}
