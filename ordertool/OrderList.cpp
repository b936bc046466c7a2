#include "ordertool/OrderList.h"

#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"

#include <QStringDecoder>
#include <QUrl>

#include <map>
#include <optional>

void TCommande::SetPrintFlag(int i, bool on) {
  while (PrintFlags.size() < i) PrintFlags += u'0';
  PrintFlags[i - 1] = on ? u'1' : u'0';
}

QStringList SplitDelimited(const QString& text, QChar delimiter) { return text.split(delimiter); }

QString DecodeOrderValue(const QString& raw) {
  QString plus = raw;
  plus.replace(u'+', u' ');
  const QByteArray bytes = QByteArray::fromPercentEncoding(plus.toUtf8());
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  return HtmlToAccents(text);
}

namespace {

struct TRawItem {
  QString key;
  QString value;
};

std::optional<int> IntItem(const QString& text, int whenEmpty, bool emptyAllowed) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return emptyAllowed ? std::optional<int>(whenEmpty) : std::optional<int>(0);
  bool ok = false;
  const int v = t.toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return v;
}

// Fills an order from its 31 values; false when a number item is not a number.
bool FillOrder(const QStringList& v, TCommande& c, QString* bad) {
  bool ok = true;
  auto num = [&](int i, int whenEmpty = 0, bool emptyAllowed = true) {
    const auto n = IntItem(v[i], whenEmpty, emptyAllowed);
    if (!n) {
      if (ok && bad) *bad = QStringLiteral("%1=\"%2\"").arg(i).arg(v[i]);
      ok = false;
      return 0;
    }
    return *n;
  };
  c.Value0 = num(0);
  c.ChartName = v[1];
  c.Value2 = num(2);
  c.Model = num(3, 255);
  c.OrderNo = v[4];
  c.Email = v[5].trimmed();
  c.BirthDay = num(6);
  c.BirthMonth = num(7);
  c.BirthYear = num(8);
  c.BirthHour = num(9);
  c.BirthMinute = num(10);
  c.BirthCity = v[11];
  c.BirthCountry = num(12);
  c.Female = num(13);
  c.Flag14 = num(14);
  c.LastName = v[15];
  c.FirstName = v[16];
  c.Street = v[17];
  c.PostCode = v[18];
  c.Phone = v[19];
  c.AddrCountry = v[20];
  c.Notes = v[21];
  c.Size = v[22];
  c.Text23 = v[23];
  c.ModelName = v[24];
  c.PrintFlags = v[25];
  c.AddrCity = v[26];
  c.SexText = v[27];
  c.CityIndex = num(28, -1);
  c.Interp = num(29, 0);
  c.Language = num(30, 0);
  return ok;
}

// The order group of a key "group_n", or nothing.
std::optional<QString> GroupOfKey(const QString& key) {
  const qsizetype at = key.lastIndexOf(u'_');
  if (at <= 0) return std::nullopt;
  bool ok = false;
  key.mid(at + 1).toInt(&ok);
  if (!ok) return std::nullopt;
  return key.left(at);
}

}  // namespace

TOrderListReading ReadOrderQuery(const QString& query) {
  std::vector<TRawItem> items;
  for (const QString& item : SplitDelimited(query, u'&')) {
    if (item.isEmpty()) continue;  // "&&", or no query at all
    const qsizetype eq = item.indexOf(u'=');
    items.push_back(eq < 0 ? TRawItem{QString(), item} : TRawItem{item.left(eq), item.mid(eq + 1)});
  }
  // Orders as lists of raw values, in the order they first appear.
  std::vector<QStringList> groups;
  std::map<QString, size_t> byKey;
  QStringList loose;
  auto flushLoose = [&] {
    for (qsizetype i = 0; i < loose.size(); i += kOrderItemCount) groups.push_back(loose.mid(i, kOrderItemCount));
    loose.clear();
  };
  for (const TRawItem& item : items) {
    if (const auto g = GroupOfKey(item.key)) {
      flushLoose();
      auto [it, added] = byKey.try_emplace(*g, groups.size());
      if (added) groups.emplace_back();
      groups[it->second] << item.value;
    } else {
      loose << item.value;
    }
  }
  flushLoose();

  TOrderListReading out;
  for (size_t n = 0; n < groups.size(); ++n) {
    QStringList values;
    for (const QString& raw : groups[n]) values << DecodeOrderValue(raw);
    const QString name = values.size() > 4 && !values[4].trimmed().isEmpty()
                             ? QStringLiteral("%1 (%2)").arg(n + 1).arg(values[4].trimmed())
                             : QString::number(n + 1);
    if (values.size() != kOrderItemCount) {
      out.refusals << QStringLiteral("%1: %2/%3").arg(name).arg(values.size()).arg(kOrderItemCount);
      continue;
    }
    TCommande c;
    QString bad;
    if (!FillOrder(values, c, &bad)) {
      out.refusals << QStringLiteral("%1: %2").arg(name, bad);
      continue;
    }
    out.orders.push_back(c);
  }
  return out;
}

QString OrderDisplayName(const TCommande& order, int index) {
  return order.OrderNo.trimmed().isEmpty() ? QString::number(index + 1) : order.OrderNo.trimmed();
}

QString OrderBaseName(const TCommande& order) {
  QString name = FoldLowerForSearch((order.OrderNo + u' ' + order.FirstName + u' ' + order.LastName).trimmed());
  name.replace(u' ', u'_');
  QString kept;
  for (QChar ch : name)
    if ((ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9') || ch == u'_' || ch == u'-') kept += ch;
  return kept.isEmpty() ? QStringLiteral("order") : kept;
}

QStringList OrderLabelLines(const TCommande& c) {
  return {QStringLiteral("Commande : ") + c.OrderNo,
          QStringLiteral("Nom : ") + c.FirstName + u' ' + c.LastName,
          QStringLiteral("Adresse : ") + c.Street + u' ' + c.PostCode + u' ' + c.AddrCity + QStringLiteral(" (") +
              c.AddrCountry + u')',
          QStringLiteral("Modèle : ") + c.ModelName,
          QStringLiteral("Tél. : ") + c.Phone + QStringLiteral("     Taille :") + c.Size +
              QStringLiteral("     Sexe : ") + c.SexText,
          QStringLiteral("Notes : ") + c.Notes};
}

QString OrderSummary(const TCommande& c) {
  QStringList lines = OrderLabelLines(c);
  lines[4] = QStringLiteral("Tél. : ") + c.Phone + QStringLiteral("     Taille : ") + c.Size +
             QStringLiteral("     Sexe : ") + c.SexText;
  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
