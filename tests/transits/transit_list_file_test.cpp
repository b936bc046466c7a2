// The saved transit list: the bytes of one record at their offsets, a round trip of every
// kind with a long accented text, a copy cut short, and files that are no list.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "transits/TransitListFile.h"

namespace {

TTransinfos Record(uint8_t kind, int b1, int b2, int type, double exact) {
  TTransinfos r;
  r.EventKind = kind;
  r.Body1 = b1;
  r.Body2 = b2;
  r.Body3 = 31;
  r.AspectType = type;
  r.ExactJD = exact;
  return r;
}

TEST(TransitListFile, OneRecordAtItsOffsets) {
  TTransinfos r = Record(TransitAspect, 6, 17, 3, 2460310.25);
  r.StartJD = 2460300.5;
  r.EndJD = 2460320.75;
  r.Retro1 = -1;
  r.Retro2 = 0;
  r.House1 = 10;
  r.House2 = 4;
  r.NatalFlagB = 7;
  r.ToNatal = -1;
  r.HouseNumber = 12;
  r.Spare1 = 101, r.Spare2 = 102, r.Spare3 = 103, r.Spare4 = 104, r.Spare5 = 105;
  r.Text = QStringLiteral("é");
  r.Dominance = 2;
  r.Lon1 = 123.5;
  r.Lon2 = 33.25;
  r.ChartKind = 106;  // not stored
  r.ZoneOffset = 0.04;
  const QByteArray b = TransitRecordBytes(r);
  ASSERT_EQ(b.size(), 618);
  const char* p = b.constData();
  EXPECT_EQ(uint8_t(p[0]), 11);
  struct Double { int at; double value; };
  for (const Double d : {Double{1, 2460310.25}, {17, 2460300.5}, {25, 2460320.75}, {602, 123.5}, {610, 33.25}})
    EXPECT_EQ(qFromLittleEndian<double>(p + d.at), d.value) << d.at;
  struct Int { int at; int32_t value; };
  const Int ints[] = {{9, 103}, {13, 104}, {33, 6}, {37, 17}, {41, 31}, {45, -1}, {49, 0}, {53, 3}, {57, 10},
                      {61, 4}, {65, 101}, {69, 102}, {73, 7}, {77, -1}, {81, 12}, {598, 105}};
  for (const Int i : ints) EXPECT_EQ(qFromLittleEndian<int32_t>(p + i.at), i.value) << i.at;
  EXPECT_EQ(qFromLittleEndian<uint16_t>(p + 85), 0xE9);
  // Zero after the text, to the end of its 512 bytes.
  for (int i = 87; i < 597; ++i) ASSERT_EQ(p[i], 0) << i;
  EXPECT_EQ(uint8_t(p[597]), 2);
  const TTransinfos back = TransitRecordOf(p);
  TTransinfos expected = r;
  expected.ChartKind = 0;
  expected.ZoneOffset = 0;
  EXPECT_EQ(back, expected);
}

TEST(TransitListFile, EveryKindRoundTripsThroughAFile) {
  TTransitList list;
  const QString longText = QString(300, QChar(0xE8));  // "è" × 300: 255 are kept
  const TTransinfos records[] = {
      Record(TransitStationDirect, 4, 31, 51, 2460001.1), Record(TransitStationRetrograde, 5, 31, 51, 2460002.2),
      Record(TransitAspect, 0, 1, 1, 2460003.3),          Record(TransitHouseIngress, 6, 31, 51, 2460004.4),
      Record(TransitSignIngress, 7, 31, 51, 2460005.5),   Record(TransitEclipse, 0, 31, 51, 2460006.6),
      Record(TransitLunarPhase, 0, 31, 51, 2460007.7)};
  for (TTransinfos r : records) {
    r.Text = longText;
    list.AddTransit(r);
  }
  QTemporaryDir dir;
  const QString path = dir.filePath("list.aspt");
  ASSERT_TRUE(SaveTransitListFile(path, list));
  EXPECT_EQ(QFile(path).size(), 7 * 618);
  TTransitList read;
  ASSERT_EQ(LoadTransitListFile(path, read), TTransitListRead::Ok);
  ASSERT_EQ(read.Count(), 7);
  for (int i = 0; i < 7; ++i) {
    TTransinfos expected = records[i];
    expected.Text = longText.left(255);
    EXPECT_EQ(read[i], expected) << i;
  }
}

TEST(TransitListFile, CutCopiesAndForeignFiles) {
  TTransitList two;
  two.AddTransit(Record(TransitAspect, 2, 9, 4, 2460100.5));
  two.AddTransit(Record(TransitSignIngress, 3, 31, 51, 2460101.5));
  const QByteArray whole = TransitListBytes(two);
  TTransitList kept;
  kept.AddTransit(Record(TransitAspect, 1, 1, 1, 1.0));
  struct Case {
    const char* name;
    QByteArray bytes;
    TTransitListRead result;
    int count;  // of the list afterwards
  };
  QByteArray unknownKind = whole;
  unknownKind[618] = char(12);
  QByteArray badBody = whole;
  qToLittleEndian<int32_t>(44, badBody.data() + 33);
  const Case cases[] = {
      {"empty file: an empty list", QByteArray(), TTransitListRead::Ok, 0},
      {"the last record cut short is left out", whole.left(618 + 300), TTransitListRead::Ok, 1},
      {"less than one record", whole.left(100), TTransitListRead::NotAList, 1},
      {"an unknown kind", unknownKind, TTransitListRead::NotAList, 1},
      {"a point out of range", badBody, TTransitListRead::NotAList, 1},
      {"text, not records", QByteArray(1236, 'x'), TTransitListRead::NotAList, 1},
  };
  for (const Case& c : cases) {
    TTransitList list = kept;
    EXPECT_EQ(ReadTransitListBytes(c.bytes, list), c.result) << c.name;
    EXPECT_EQ(list.Count(), c.count) << c.name;
    if (c.result != TTransitListRead::Ok) {
      EXPECT_EQ(list[0], kept[0]) << c.name;
    }
  }
  TTransitList list;
  EXPECT_EQ(LoadTransitListFile(QDir::temp().filePath("no-such-list-here.aspt"), list), TTransitListRead::Unreadable);
}

}  // namespace
