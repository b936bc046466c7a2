// The transit event list: sorting by each key, the two repeat rules with their
// survivors, the period cut and the copy semantics.
#include <gtest/gtest.h>

#include "transits/TransitList.h"

namespace {

TTransinfos ListEvent(uint8_t kind, int b1, int b2, int type, double exact, double start = 0, double end = 0) {
  TTransinfos t;
  t.EventKind = kind;
  t.Body1 = b1;
  t.Body2 = b2;
  t.AspectType = type;
  t.ExactJD = exact;
  t.StartJD = start;
  t.EndJD = end;
  return t;
}

std::vector<double> Days(const TTransitList& list) {
  std::vector<double> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i].ExactJD);
  return out;
}

class TransitListTest : public ::testing::Test {
 protected:
  void TearDown() override { TTransitList::SetSortKey(0); }
};

// The edge cases of the list, one table: the entries in list order, the sort key, and
// the Julian days (ExactJD) that remain after Sort.
TEST_F(TransitListTest, SortAndRepeatsTable) {
  constexpr double d = 2460000.5;
  constexpr double tenMinutes = 10.0 / 1440, twentyMinutes = 20.0 / 1440, fiveMinutes = 5.0 / 1440;
  struct Case {
    const char* name;
    std::vector<TTransinfos> entries;
    int key;
    std::vector<double> remaining;
  };
  const Case cases[] = {
      {"empty list", {}, 0, {}},
      {"two entries in the wrong order", {ListEvent(11, 4, 3, 1, d + 1), ListEvent(11, 5, 3, 1, d)}, 0, {d, d + 1}},
      {"squares of one pair 10 minutes apart: the wider orb span stays",
       {ListEvent(11, 4, 3, 3, d, d - 5, d + 5), ListEvent(11, 3, 4, 4, d + tenMinutes, d - 2, d + 2)},
       0,
       {d}},
      {"the same, the wider span second",
       {ListEvent(11, 4, 3, 3, d, d - 2, d + 2), ListEvent(11, 4, 3, 4, d + tenMinutes, d - 5, d + 5)},
       0,
       {d + tenMinutes}},
      {"equal spans: the smaller index goes",
       {ListEvent(11, 4, 3, 3, d, d - 2, d + 2), ListEvent(11, 4, 3, 4, d + tenMinutes, d - 2, d + 2)},
       0,
       {d + tenMinutes}},
      {"20 minutes apart both stay",
       {ListEvent(11, 4, 3, 3, d), ListEvent(11, 4, 3, 4, d + twentyMinutes)},
       0,
       {d, d + twentyMinutes}},
      {"another aspect family of the same pair stays",
       {ListEvent(11, 4, 3, 3, d), ListEvent(11, 4, 3, 5, d + tenMinutes)},
       0,
       {d, d + tenMinutes}},
      {"two Moon sign ingresses 5 minutes apart: the larger index stays",
       {ListEvent(16, 1, 31, 51, d), ListEvent(16, 1, 31, 51, d + fiveMinutes)},
       0,
       {d + fiveMinutes}},
      {"house ingresses of two bodies stay",
       {ListEvent(15, 1, 31, 51, d), ListEvent(15, 2, 31, 51, d + fiveMinutes)},
       0,
       {d, d + fiveMinutes}},
      {"a station and an aspect at one moment stay",
       {ListEvent(3, 2, 31, 51, d), ListEvent(11, 2, 31, 51, d)},
       0,
       {d, d}},
      {"by Body1", {ListEvent(11, 9, 0, 1, d), ListEvent(11, 2, 0, 1, d + 3), ListEvent(11, 5, 0, 1, d + 1)}, 2,
       {d + 3, d + 1, d}},
      {"by aspect angle", {ListEvent(11, 0, 1, 2, d), ListEvent(11, 0, 2, 7, d + 3), ListEvent(11, 0, 3, 1, d + 1)}, 1,
       {d + 1, d + 3, d}},
  };
  for (const Case& c : cases) {
    TTransitList list;
    for (const TTransinfos& t : c.entries) list.AddTransit(t);
    TTransitList::SetSortKey(c.key);
    list.Sort();
    EXPECT_EQ(Days(list), c.remaining) << c.name;
  }
}

TEST_F(TransitListTest, EveryKeyOrdersAscending) {
  auto with = [](int key, double v) {
    TTransinfos t;
    t.ExactJD = t.StartJD = t.EndJD = t.Lon1 = t.Lon2 = v;
    t.Body1 = t.Body2 = int(v);
    t.Dominance = uint8_t(v);
    t.AspectType = int(v);  // angles grow with these types: 1 (0), 7 (60), 5 (120), 2 (180)
    t.EventKind = uint8_t(100 + key);  // no repeats
    return t;
  };
  const double values[] = {5, 1, 7, 2};
  for (int key = 0; key <= 8; ++key) {
    TTransitList list;
    for (double v : values) list.AddTransit(with(key, v));
    TTransitList::SetSortKey(key);
    list.Sort();
    for (int i = 1; i < list.Count(); ++i)
      EXPECT_LE(TTransitList::CompareTransits(list[i - 1], list[i]), 0) << "key " << key;
  }
  TTransitList::SetSortKey(1);
  EXPECT_EQ(TTransitList::CompareTransits(with(1, 2), with(1, 5)), 1) << "180 after 120 degrees";
  TTransitList::SetSortKey(9);
  EXPECT_EQ(TTransitList::CompareTransits(with(9, 1), with(9, 7)), 0);
}

TEST_F(TransitListTest, KeepPeriodAndCopies) {
  constexpr double d = 2460000.5;
  TTransitList list;
  for (double x : {d - 3, d - 1, d, d + 2, d + 5, d + 6}) list.AddTransit(ListEvent(11, 0, int(x - d + 10), 1, x));
  list.KeepPeriod(d, d + 5);
  EXPECT_EQ(Days(list), (std::vector<double>{d, d + 2, d + 5})) << "entries on the bounds stay";

  TTransinfos out;
  list.GetTransit(99, out);
  EXPECT_EQ(out, TTransinfos()) << "an index past the end gives the empty record";
  list.GetTransit(0, out);
  out.Text = QStringLiteral("changed");
  out.ExactJD = 0;
  EXPECT_EQ(list[0].ExactJD, d) << "a record copied out is the caller's own";
  list.DeleteTransit(7);
  list.DeleteTransit(0);
  EXPECT_EQ(list.Count(), 2);

  TTransitList empty;
  empty.Sort();
  empty.RemoveDuplicates();
  empty.KeepPeriod(d, d + 1);
  empty.GetTransit(0, out);
  EXPECT_EQ(out, TTransinfos());
}

}  // namespace
