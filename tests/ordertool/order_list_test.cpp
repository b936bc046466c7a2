// The order list of the shop's "compute.php" command: split before decoding, orders of 31
// items read by position whatever their keys, refusals named (a bad number, an e-mail that
// is no mailbox, items left over), and the names of the files made from an order.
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

// Items numbered over the whole list ("item_0" ... "item_61"), or per order ("o1_0" ...
// "o1_30", "o2_0" ...): the keys say nothing, the position does.
QString Numbered(const QStringList& values) {
  QStringList items;
  for (int i = 0; i < values.size(); ++i) items << QStringLiteral("item_%1=%2").arg(i).arg(values[i]);
  return items.join(u'&');
}

TEST(OrderList, OrdersAreReadByPositionWhateverTheKeys) {
  const QStringList first = Values("A12", "Jean%26Marie+L%C3%A9a%3Dx"), second = Values("C3", "Anne%E9");
  struct Case {
    const char* shape;
    QString query;
  };
  const Case cases[] = {
      {"numbered over the list", Numbered(first + second)},
      {"numbered per order", Keyed("o1", first) + "&" + Keyed("o2", second)},
      {"one key for all", "v=" + (first + second).join(QStringLiteral("&v="))},
  };
  for (const Case& c : cases) {
    const TOrderListReading r = ReadOrderQuery(c.query);
    ASSERT_EQ(r.orders.size(), 2u) << c.shape;
    EXPECT_TRUE(r.refusals.isEmpty()) << c.shape << ": " << r.refusals.join(' ').toStdString();
    EXPECT_EQ(r.orders[0].ChartName, QStringLiteral("Jean&Marie Léa=x")) << c.shape;
    EXPECT_EQ(r.orders[0].Email, QStringLiteral("client@example.org")) << c.shape;
    EXPECT_EQ(r.orders[0].BirthYear, 1985) << c.shape;
    EXPECT_EQ(r.orders[1].OrderNo, QStringLiteral("C3")) << c.shape;
    EXPECT_EQ(r.orders[1].ChartName, QStringLiteral("Anne") + QChar(0xE9)) << c.shape;  // a Latin-1 byte
  }
}

// The customer's address goes into the mail's envelope: an order whose address is not a
// plain mailbox is refused by its reference (a command hidden in it never reaches a server).
TEST(OrderList, AnOrderWhoseAddressIsNoMailboxIsRefusedByItsReference) {
  const char* bad[] = {
      "client%40example.org%3E%0D%0ARCPT+TO%3A%3Cevil%40example.net",
      "client%40example.org%0ABcc%3A+evil%40example.net",
      "%3Cimg+src%3Dx+onerror%3Dalert(1)%3E%40example.org",
      "client%40example.org%2C+evil%40example.net",
      "client",
  };
  // With a document to mail or without one: an address given is a mailbox or nothing.
  for (const char* document : {"1", "0"})
    for (const char* email : bad) {
      QStringList hostile = Values("H1", "Jean");
      hostile[5] = email;
      hostile[29] = document;
      const TOrderListReading r = ReadOrderQuery(Keyed("a", Values("A1", "Un")) + "&" + Keyed("b", hostile));
      ASSERT_EQ(r.orders.size(), 1u) << email << " document " << document;
      EXPECT_EQ(r.orders[0].OrderNo, QStringLiteral("A1"));
      ASSERT_EQ(r.refusals.size(), 1) << email;
      EXPECT_TRUE(r.refusals[0].contains("H1")) << r.refusals[0].toStdString();
    }
  // Without a document to mail, an empty address is no fault.
  QStringList none = Values("N1", "Jean");
  none[5] = "";
  EXPECT_EQ(ReadOrderQuery(Keyed("a", none)).orders.size(), 1u);
  none[29] = "2";
  EXPECT_TRUE(ReadOrderQuery(Keyed("a", none)).orders.empty());
}

// Two charts of one order (the same reference and buyer, two children) write files of
// their own; a third gets its own too, and a name already taken by another order is not
// reused.
TEST(OrderList, TwoChartsOfOneOrderGetFilesOfTheirOwn) {
  const TOrderListReading r = ReadOrderQuery(Keyed("a", Values("A12", "Paul")) + "&" + Keyed("b", Values("A12", "Lise")) +
                                             "&" + Keyed("c", Values("A12", "Zoe")));
  ASSERT_EQ(r.orders.size(), 3u);
  EXPECT_EQ(OrderBaseName(r.orders[0]), QStringLiteral("a12_jean_dupont"));
  EXPECT_EQ(OrderBaseName(r.orders[1]), QStringLiteral("a12_jean_dupont-2"));
  EXPECT_EQ(OrderBaseName(r.orders[2]), QStringLiteral("a12_jean_dupont-3"));
  std::vector<TCommande> orders(3);
  orders[0].OrderNo = "B1";
  orders[0].LastName = "Roy-2";
  orders[1].OrderNo = "B1";
  orders[1].LastName = "Roy";
  orders[2].OrderNo = "B1";
  orders[2].LastName = "Roy";
  AssignFileBases(orders);
  EXPECT_EQ(OrderBaseName(orders[0]), QStringLiteral("b1__roy-2"));
  EXPECT_EQ(OrderBaseName(orders[1]), QStringLiteral("b1__roy"));
  EXPECT_EQ(OrderBaseName(orders[2]), QStringLiteral("b1__roy-3"));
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

// A reference of 240 characters (and long names) would make file names longer than a file
// system takes: the name is cut, with a hash of the whole name, so that two such orders
// that differ only at their end still write files of their own.
TEST(OrderList, LongReferencesAreCutWithAHashOfTheWholeName) {
  const QString reference = QString(239, u'R') + u'1';
  std::vector<TCommande> orders(3);
  orders[0].OrderNo = reference;
  orders[0].LastName = "Dupont";
  orders[1].OrderNo = QString(239, u'R') + u'2';
  orders[1].LastName = "Dupont";
  orders[2].OrderNo = reference;
  orders[2].LastName = "Dupont";
  AssignFileBases(orders);
  const QString first = OrderBaseName(orders[0]);
  EXPECT_EQ(first.toUtf8().size(), kOrderBaseNameMaxBytes) << first.toStdString();
  EXPECT_TRUE(first.startsWith(QString(160, u'r'))) << first.toStdString();
  EXPECT_TRUE(first.contains(u'~')) << first.toStdString();
  EXPECT_NE(OrderBaseName(orders[1]), first);
  EXPECT_EQ(OrderBaseName(orders[2]), first + "-2");
  // Within the limit, the name is kept whole.
  TCommande shortOrder;
  shortOrder.OrderNo = QString(100, u'a');
  EXPECT_EQ(OrderBaseName(shortOrder), QString(100, u'a'));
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
