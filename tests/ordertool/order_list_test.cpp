// The order list of the shop's "compute.php" command: split before decoding, orders of 31
// items (by their keys, or one after another), refusals named, and the names of the files
// made from an order.
#include "ordertool/OrderList.h"

#include <gtest/gtest.h>

namespace {

// The 31 raw values of an order, the name and reference given.
QStringList Values(const QString& orderNo, const QString& chartName) {
  QStringList v;
  for (int i = 0; i < kOrderItemCount; ++i) v << QString();
  v[0] = "1"; v[1] = chartName; v[2] = "0"; v[3] = "28"; v[4] = orderNo; v[5] = "client%40example.org";
  v[6] = "15"; v[7] = "5"; v[8] = "1985"; v[9] = "14"; v[10] = "30"; v[11] = "Paris"; v[12] = "33";
  v[13] = "1"; v[14] = "0"; v[15] = "Dupont"; v[16] = "Jean"; v[25] = "11111";
  return v;
}

QString Keyed(const QString& group, const QStringList& values) {
  QStringList items;
  for (int i = 0; i < values.size(); ++i) items << QStringLiteral("%1_%2=%3").arg(group).arg(i).arg(values[i]);
  return items.join(u'&');
}

QString Loose(const QStringList& values) {
  QStringList items;
  for (int i = 0; i < values.size(); ++i) items << QStringLiteral("k%1=%2").arg(i).arg(values[i]);
  return items.join(u'&');
}

}  // namespace

TEST(OrderList, EncodedSeparatorsStayInTheirValueAndShortOrdersAreRefusedByName) {
  QStringList second = Values("B7", "Marie");
  second.removeLast();  // 30 items
  const QString query = Keyed("o1", Values("A12", "Jean%26Marie+L%C3%A9a%3Dx")) + "&" + Keyed("o2", second) + "&" +
                        Keyed("o3", Values("C3", "Anne%E9"));
  const TOrderListReading r = ReadOrderQuery(query);
  ASSERT_EQ(r.orders.size(), 2u);
  EXPECT_EQ(r.orders[0].ChartName, QStringLiteral("Jean&Marie Léa=x"));
  EXPECT_EQ(r.orders[0].Email, QStringLiteral("client@example.org"));
  EXPECT_EQ(r.orders[1].OrderNo, QStringLiteral("C3"));
  EXPECT_EQ(r.orders[1].ChartName, QStringLiteral("Anne") + QChar(0xE9));  // a Latin-1 byte
  ASSERT_EQ(r.refusals.size(), 1);
  EXPECT_TRUE(r.refusals[0].contains("B7")) << r.refusals[0].toStdString();
  EXPECT_TRUE(r.refusals[0].contains("30/31")) << r.refusals[0].toStdString();
}

TEST(OrderList, ItemsWithoutOrderKeysMakeWholeOrdersAndTheRestIsRefused) {
  QStringList items = Values("A1", "Un") + Values("A2", "Deux");
  // 62 items: two orders; the first key "x=5" gives 5.
  QString query = "x=5&" + Loose(items).section(u'&', 1);
  TOrderListReading r = ReadOrderQuery(query);
  ASSERT_EQ(r.orders.size(), 2u);
  EXPECT_EQ(r.orders[0].Value0, 5);
  EXPECT_TRUE(r.refusals.isEmpty());
  // 61 items: one order, and the 30 left are named.
  items.removeLast();
  r = ReadOrderQuery(Loose(items));
  ASSERT_EQ(r.orders.size(), 1u);
  EXPECT_EQ(r.orders[0].OrderNo, QStringLiteral("A1"));
  ASSERT_EQ(r.refusals.size(), 1);
  EXPECT_TRUE(r.refusals[0].contains("A2"));
}

TEST(OrderList, EmptyTailItemsTakeTheirDefaultsAndBadNumbersRefuseOnlyTheirOrder) {
  QStringList bad = Values("Z9", "Zoé");
  bad[8] = "19x5";
  const TOrderListReading r = ReadOrderQuery(Keyed("a", Values("A1", "Un")) + "&" + Keyed("b", bad));
  ASSERT_EQ(r.orders.size(), 1u);
  EXPECT_EQ(r.orders[0].CityIndex, -1);
  EXPECT_EQ(r.orders[0].Interp, 0);
  EXPECT_EQ(r.orders[0].Language, 0);
  EXPECT_EQ(r.orders[0].BirthYear, 1985);
  ASSERT_EQ(r.refusals.size(), 1);
  EXPECT_TRUE(r.refusals[0].contains("Z9") && r.refusals[0].contains("19x5")) << r.refusals[0].toStdString();
}

TEST(OrderList, BaseNamesKeepOnlyPlainLettersDigitsAndDashes) {
  struct Case {
    const char* orderNo;
    const char* first;
    const char* last;
    const char* base;
  } cases[] = {
      {"A12", "Jean", "Dupont", "a12_jean_dupont"},
      {"B7", "", "Dupont", "b7__dupont"},
      {"../x", "", "", "x"},
      {"a/b", "Zoé", "Lefèvre-Noël", "ab_zoe_lefevre-noel"},
      {"..", "/", "\\", "__"},
      {"..", "", "", "order"},
  };
  for (const Case& c : cases) {
    TCommande o;
    o.OrderNo = QString::fromUtf8(c.orderNo);
    o.FirstName = QString::fromUtf8(c.first);
    o.LastName = QString::fromUtf8(c.last);
    EXPECT_EQ(OrderBaseName(o), QString::fromUtf8(c.base)) << c.orderNo;
  }
}

TEST(OrderList, SummaryAndLabelDifferOnlyByTheBlankAfterTaille) {
  TCommande o;
  o.OrderNo = "A12";
  o.FirstName = "Jean";
  o.LastName = "Dupont";
  o.Street = "1 rue Haute";
  o.PostCode = "75001";
  o.AddrCity = "Paris";
  o.AddrCountry = "France";
  o.ModelName = "Mug";
  o.Phone = "0102";
  o.Size = "M";
  o.SexText = "F";
  o.Notes = "cadeau";
  EXPECT_EQ(OrderSummary(o), QStringLiteral("Commande : A12\r\nNom : Jean Dupont\r\nAdresse : 1 rue Haute 75001 Paris "
                                            "(France)\r\nModèle : Mug\r\nTél. : 0102     Taille : M     Sexe : "
                                            "F\r\nNotes : cadeau\r\n"));
  EXPECT_EQ(OrderLabelLines(o)[4], QStringLiteral("Tél. : 0102     Taille :M     Sexe : F"));
}
