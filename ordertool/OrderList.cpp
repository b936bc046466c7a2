#include "ordertool/OrderList.h"

#include "foundation/FileUtils.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"
#include "platform/SmtpMail.h"

#include <QStringDecoder>
#include <QUrl>

#include <optional>
#include <set>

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
      if (ok && bad) *bad = QStringLiteral("%1=\"%2\"").arg(QString::number(i), v[i]);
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

}  // namespace

TOrderListReading ReadOrderQuery(const QString& query) {
  // Items by position, whatever their keys: the page sends 31 values per order, in order.
  QStringList raw;
  for (const QString& item : SplitDelimited(query, u'&')) {
    if (item.isEmpty()) continue;  // "&&", or no query at all
    const qsizetype eq = item.indexOf(u'=');
    raw << (eq < 0 ? item : item.mid(eq + 1));
  }
  TOrderListReading out;
  const qsizetype whole = raw.size() / kOrderItemCount;
  out.orders.reserve(size_t(whole));
  for (qsizetype n = 0; n < whole; ++n) {
    QStringList values;
    values.reserve(kOrderItemCount);
    for (qsizetype i = 0; i < kOrderItemCount; ++i) values << DecodeOrderValue(raw[n * kOrderItemCount + i]);
    const QString name = values[4].trimmed().isEmpty()
                             ? QString::number(n + 1)
                             : QStringLiteral("%1 (%2)").arg(QString::number(n + 1), values[4].trimmed());
    TCommande c;
    QString bad;
    if (!FillOrder(values, c, &bad)) {
      out.refusals << QStringLiteral("%1: %2").arg(name, bad);
      continue;
    }
    // The reply goes to this address: a mailbox, or nothing when the order asks no document.
    if (!(c.Email.isEmpty() && c.Interp <= 0) && !IsValidMailbox(c.Email)) {
      out.refusals << QStringLiteral("%1: 5=\"%2\"").arg(name, c.Email);
      continue;
    }
    out.orders.push_back(c);
  }
  // Items that make no whole order are named, not read.
  if (const qsizetype rest = raw.size() % kOrderItemCount) {
    const QString first = rest > 4 ? DecodeOrderValue(raw[whole * kOrderItemCount + 4]).trimmed() : QString();
    const QString name = first.isEmpty() ? QString::number(whole + 1)
                                         : QStringLiteral("%1 (%2)").arg(QString::number(whole + 1), first);
    out.refusals << QStringLiteral("%1: %2/%3").arg(name, QString::number(rest), QString::number(kOrderItemCount));
  }
  AssignFileBases(out.orders);
  return out;
}

void AssignFileBases(std::vector<TCommande>& orders) {
  std::set<QString> used;
  for (TCommande& c : orders) {
    c.FileBase.clear();
    const QString plain = OrderBaseName(c);
    QString name = plain;
    for (int n = 2; used.count(name); ++n) name = plain + u'-' + QString::number(n);
    used.insert(name);
    c.FileBase = name;
  }
}

QString OrderDisplayName(const TCommande& order, int index) {
  return order.OrderNo.trimmed().isEmpty() ? QString::number(index + 1) : order.OrderNo.trimmed();
}

QString OrderBaseName(const TCommande& order) {
  if (!order.FileBase.isEmpty()) return order.FileBase;
  QString name = FoldLowerForSearch((order.OrderNo + u' ' + order.FirstName + u' ' + order.LastName).trimmed());
  name.replace(u' ', u'_');
  QString kept;
  for (QChar ch : name)
    if ((ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9') || ch == u'_' || ch == u'-') kept += ch;
  if (kept.isEmpty()) return QStringLiteral("order");
  // A long reference and names are cut as a chart's files are, with a hash of the whole name,
  // so that the picture's and the pages' names (a number, an extension and the temporary's
  // tail added) stay within what a file system takes.
  return SafeFileKey(kept, kOrderBaseNameMaxBytes);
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
