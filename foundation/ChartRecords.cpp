#include "foundation/ChartRecords.h"

#include "foundation/Variables.h"

void InitPointListCodes(TEphem& e) {
  for (auto& p : e.Points) p.ListCode = 4;
  for (int i = 0; i < int(e.UranianList.size()); ++i) {
    e.UranianList[i].Index = i;
    e.UranianList[i].ListCode = 1;
  }
  for (int i = 0; i < 16; ++i) {
    e.ExtraList0[i].Index = i;
    e.ExtraList0[i].ListCode = 0;
  }
  for (int i = 0; i < int(e.ExtraList3.size()); ++i) {
    e.ExtraList3[i].Index = i;
    e.ExtraList3[i].ListCode = 3;
  }
  for (int i = 2; i < int(e.ExtraList2.size()); ++i) {
    e.ExtraList2[i].Index = i;
    e.ExtraList2[i].ListCode = 2;
  }
}

void InitPointListCodes(TEphem* e) {
  if (e) InitPointListCodes(*e);
}

TEphem::TEphem() {
  InitPointListCodes(*this);
  EventsYear = Vars.EventsYear;
  HouseMode15 = Vars.UsedDomification == 15;
}

TEphem::TEphem(const TEphem& other) : TEphem() { *this = other; }

TEphem& TEphem::operator=(const TEphem& other) {
  if (this == &other) return *this;
  // What a copy leaves as it was: the window's view flags and marks, and the work areas.
  const bool helioView = HelioView;
  const uint8_t extraView = ExtraViewFlag;
  const auto scratch = Scratch;
  const int32_t markedPoint = MarkedPoint, markedValue = MarkedValue;
  const uint8_t directed = DirectedPoint;
  const auto directedWork = DirectedWork;
  TSante health = Health;
  const auto healthWork = HealthWork;
  const auto strengthWork = StrengthWork;
  const auto strengthWork2 = StrengthWork2;

  TEphemFields::operator=(other);

  HelioView = helioView;
  ExtraViewFlag = extraView;
  Scratch = scratch;
  MarkedPoint = markedPoint;
  MarkedValue = markedValue;
  DirectedPoint = directed;
  DirectedWork = directedWork;
  Health = std::move(health);
  HealthWork = healthWork;
  StrengthWork = strengthWork;
  StrengthWork2 = strengthWork2;
  return *this;
}

int OldPointOfNewPoint(int n) {
  if (n <= 12) return n;
  if (n <= 14) return 12;  // true and corrected Black Moon: copies of the one Black Moon
  if (n <= 23) return n - 2;
  if (n <= 25) return 23;  // true and corrected Priapus: copies of the one Priapus
  return n - 4;
}

namespace {
template <typename T, std::size_t N>
void WidenArray(std::array<T, N>& values, int count) {
  const auto old = values;
  for (int n = 0; n < count; ++n) values[n] = old[OldPointOfNewPoint(n)];
}
}  // namespace

void WidenPointBytes(std::array<uint8_t, PointCount>& values) { WidenArray(values, PointCount); }

void WidenPointByteRows(std::array<std::array<uint8_t, PointCount>, 12>& rows) {
  for (auto& row : rows) WidenPointBytes(row);
}

void WidenPointInts(std::array<int32_t, PointCount>& values) { WidenArray(values, PointCount); }

void WidenPointTriples(std::array<TPointTriple, 33>& values) { WidenArray(values, 33); }

std::bitset<48> WidenPointSet(const std::bitset<48>& oldSet) {
  std::bitset<48> out;
  for (int n = 0; n < PointCount; ++n) out[n] = oldSet[OldPointOfNewPoint(n)];
  return out;
}
