#pragma once
// The orders of the shop's order page: the record of one order, the reading of the
// order list that the page sends in the query of its "compute.php" command, and the
// names and texts made from an order.
#include <QString>
#include <QStringList>
#include <vector>

// One order of the page: 31 items in the page's order, and the PDF path the program adds.
struct TCommande {
  int Value0 = 0;
  QString ChartName;
  int Value2 = 0;
  int Model = 255;  // product model 0..36; 255 no artwork
  QString OrderNo;
  QString Email;
  int BirthDay = 0, BirthMonth = 0, BirthYear = 0, BirthHour = 0, BirthMinute = 0;
  QString BirthCity;
  int BirthCountry = 0;
  int Female = 0;  // 0 a man, else a woman
  int Flag14 = 0;
  QString LastName, FirstName, Street, PostCode, Phone, AddrCountry, Notes, Size, Text23, ModelName;
  QString PrintFlags;  // "1"/"0" for the name, day, month, year, place
  QString AddrCity, SexText;
  int CityIndex = -1;  // -1 searches the city by name
  int Interp = 0;      // 0 none, 1 with the Ascendant, above 1 without
  int Language = 0;    // 1 English, else French
  QString PdfFile;
  // The base name of this order's files in its list (OrderBaseName): two charts of one order
  // (same reference and buyer) get names of their own.
  QString FileBase;

  bool English() const { return Language == 1; }
  bool IsWoman() const { return Female != 0; }
  // Flag i of PrintFlags (1 name, 2 day, 3 month, 4 year, 5 place).
  bool PrintFlag(int i) const { return PrintFlags.size() >= i && PrintFlags.at(i - 1) == u'1'; }
  void SetPrintFlag(int i, bool on);
};

inline constexpr int kOrderItemCount = 31;

struct TOrderListReading {
  std::vector<TCommande> orders;
  QStringList refusals;  // one line per refused order, naming it
};

// "&" splits only; blanks stay inside items.
QStringList SplitDelimited(const QString& text, QChar delimiter);

// A value of the query as the page encoded it: "+" is a blank, "%XX" a byte (the bytes
// read as UTF-8 when they are, else as Latin-1), then HTML character references.
QString DecodeOrderValue(const QString& raw);

// Reads the query string of a "compute.php" command (the text after its "?"). The query is
// split at "&" and each item at its first "=" before any value is decoded, so an encoded
// "&" or "=" stays inside its value. Items are read by position, whatever their keys: 31 to
// an order. An order whose number items are not numbers, or whose e-mail is not a mailbox
// (IsValidMailbox; it may be empty when the order asks no document), is refused and named;
// items left over after the last whole order are named too. The others are read, each with
// a file base name of its own (AssignFileBases).
TOrderListReading ReadOrderQuery(const QString& query);

// Gives each order its file base name: OrderBaseName, and for a second order of the same
// name "-2" after it ("-3" for a third...), so that no two orders of a list write one file.
void AssignFileBases(std::vector<TCommande>& orders);

// The order's name in messages: its reference, or its place in the list when it has none.
QString OrderDisplayName(const TCommande& order, int index);

// The order's FileBase when it has one; else reference, given name and family name, trimmed,
// folded to lower-case ASCII, blanks as "_"; only [a-z0-9_-] are kept, so the name never
// leaves the folder it is put in. A name longer than kOrderBaseNameMaxBytes is cut there,
// ending with "~" and a short hash of the whole name (SafeFileKey), so that two long names
// that differ only after the cut still differ.
inline constexpr int kOrderBaseNameMaxBytes = 180;
QString OrderBaseName(const TCommande& order);

// The six lines of an order, each ending with CR LF (mails and the artwork label).
QString OrderSummary(const TCommande& order);
// The same six lines as the artwork's order label writes them (no line ends).
QStringList OrderLabelLines(const TCommande& order);
