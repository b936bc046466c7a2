// A writer of small Jet 4 databases (the format of the previous version's `.mdb` files), for
// fixtures only: one user table beside the system catalogue, long-integer, text and inline
// memo columns, no indexes, every value on its own row of 4 KB data pages. It writes what a
// Jet 4 reader needs and nothing more:
//   page 0  the database definition page (format code 1, its encrypted block all zero: no key)
//   page 1  a data page holding the four usage maps (which data pages each table owns)
//   page 2  the table definition of MSysObjects (the catalogue), page 3 its rows
//   page 4  the table definition of the user table, pages 5… its rows
// Texts are stored as UCS-2 (little-endian, uncompressed), memos inline after their 12-byte
// header. A row that does not fit in one page is refused.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace jet4 {

enum class TColumnKind { Long, Text, Memo };

struct TColumn {
  QString Name;
  TColumnKind Kind = TColumnKind::Text;
};

// One row: a value per column, an invalid QVariant for NULL.
using TRow = std::vector<QVariant>;

namespace detail {

constexpr int kPage = 4096;
constexpr uint8_t kTypeLong = 4, kTypeInt = 3, kTypeText = 10, kTypeOle = 11, kTypeMemo = 12;

inline void Put16(QByteArray& b, int at, int v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char((v >> 8) & 0xFF);
}
inline void Put32(QByteArray& b, int at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}
inline QByteArray Ucs2(const QString& s) {
  QByteArray out;
  for (QChar c : s) {
    out.append(char(c.unicode() & 0xFF));
    out.append(char(c.unicode() >> 8));
  }
  return out;
}

// RC4 as the format uses it to veil the definition page's block at 0x18.
inline void Rc4(const std::array<uint8_t, 4>& key, QByteArray& data, int from, int length) {
  std::array<uint8_t, 256> s{};
  for (int i = 0; i < 256; ++i) s[i] = uint8_t(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % 4]) & 0xFF;
    std::swap(s[i], s[j]);
  }
  for (int n = 0, i = 0, j = 0; n < length; ++n) {
    i = (i + 1) & 0xFF;
    j = (j + s[i]) & 0xFF;
    std::swap(s[i], s[j]);
    data[from + n] = char(uint8_t(data[from + n]) ^ s[(s[i] + s[j]) & 0xFF]);
  }
}

struct TColumnDef {
  QString Name;
  uint8_t Type = kTypeText;
  bool Fixed = false;
  int Size = 0;        // bytes of a fixed column, the largest text in bytes, 0 for memos
  int FixedAt = 0;     // offset among the fixed columns
  int VarIndex = 0;    // place among the variable columns
};

inline std::vector<TColumnDef> Layout(const std::vector<std::pair<QString, uint8_t>>& columns) {
  std::vector<TColumnDef> defs;
  int fixedAt = 0, varIndex = 0;
  for (const auto& [name, type] : columns) {
    TColumnDef d;
    d.Name = name;
    d.Type = type;
    d.Fixed = type == kTypeLong || type == kTypeInt;
    if (d.Fixed) {
      d.Size = type == kTypeLong ? 4 : 2;
      d.FixedAt = fixedAt;
      fixedAt += d.Size;
    } else {
      d.Size = type == kTypeText ? 510 : 0;
      d.VarIndex = varIndex++;
    }
    defs.push_back(d);
  }
  return defs;
}

// One row as the format stores it: column count, fixed values, variable values, then from
// the end backwards the null mask, the count of variable columns and their offsets (the end
// of the data first).
inline std::optional<QByteArray> EncodeRow(const std::vector<TColumnDef>& defs, const TRow& row) {
  const int count = int(defs.size());
  int fixedSize = 0, varCount = 0;
  for (const TColumnDef& d : defs) {
    if (d.Fixed) fixedSize += d.Size;
    else ++varCount;
  }
  QByteArray out(2 + fixedSize, '\0');
  Put16(out, 0, count);
  QByteArray mask((count + 7) / 8, '\0');
  std::vector<int> varStarts(varCount + 1, 0);
  // Variable values in their order.
  std::vector<QByteArray> varValues(varCount);
  for (int c = 0; c < count; ++c) {
    const TColumnDef& d = defs[c];
    const QVariant& v = c < int(row.size()) ? row[c] : QVariant();
    if (!v.isValid()) continue;
    mask[c / 8] = char(uint8_t(mask[c / 8]) | (1 << (c % 8)));
    if (d.Fixed) {
      const qint64 n = v.toLongLong();
      if (d.Size == 4) Put32(out, 2 + d.FixedAt, uint32_t(n));
      else Put16(out, 2 + d.FixedAt, int(n));
    } else if (d.Type == kTypeMemo) {
      QByteArray memo(12, '\0');
      const QByteArray text = Ucs2(v.toString());
      Put32(memo, 0, uint32_t(text.size()) | 0x80000000u);
      varValues[d.VarIndex] = memo + text;
    } else {
      varValues[d.VarIndex] = Ucs2(v.toString());
    }
  }
  for (int i = 0; i < varCount; ++i) {
    varStarts[i] = out.size();
    out += varValues[i];
  }
  varStarts[varCount] = out.size();
  QByteArray tail;
  for (int i = varCount; i >= 0; --i) {
    QByteArray two(2, '\0');
    Put16(two, 0, varStarts[i]);
    tail += two;
  }
  QByteArray two(2, '\0');
  Put16(two, 0, varCount);
  out += tail + two + mask;
  if (out.size() > kPage - 16 - 2) return std::nullopt;
  return out;
}

// Data pages of a table: rows packed from the end of each page. With `listings` above 1,
// each row is listed that many times in its page's row table, as a damaged file may list
// it: after the row's own entry, each further listing is its end then its start again, so
// that a reader takes the end as a row that ends before it starts (none) and the start as
// the same row once more. A reader takes at most 1001 entries of a page.
inline std::vector<QByteArray> DataPages(int tdefPage, const std::vector<QByteArray>& rows, int listings = 1) {
  std::vector<QByteArray> pages;
  QByteArray page;
  int used = 0, count = 0;
  auto start = [&] {
    page = QByteArray(kPage, '\0');
    page[0] = 0x01;
    page[1] = 0x01;
    Put32(page, 4, uint32_t(tdefPage));
    used = kPage;
    count = 0;
  };
  auto finish = [&] {
    Put16(page, 12, count);
    Put16(page, 2, used - (14 + 2 * count));
    pages.push_back(page);
  };
  const int entries = 1 + 2 * (std::max(1, listings) - 1);
  start();
  for (const QByteArray& row : rows) {
    if (used - row.size() < 14 + 2 * (count + entries)) {
      finish();
      start();
    }
    const int end = used;
    used -= row.size();
    page.replace(used, row.size(), row);
    Put16(page, 14 + 2 * count++, used);
    for (int i = 1; i < std::max(1, listings); ++i) {
      Put16(page, 14 + 2 * count++, end);
      Put16(page, 14 + 2 * count++, used);
    }
  }
  finish();
  return pages;
}

// A table definition page: header, columns, their names, no indexes.
inline QByteArray TableDefinition(const std::vector<TColumnDef>& defs, int rows, bool system, uint32_t usageRow,
                                  uint32_t freeRow) {
  QByteArray page(kPage, '\0');
  page[0] = 0x02;
  page[1] = 0x01;
  Put32(page, 16, uint32_t(rows));
  page[40] = char(system ? 0x53 : 0x4E);
  int varCount = 0;
  for (const TColumnDef& d : defs) varCount += d.Fixed ? 0 : 1;
  Put16(page, 41, int(defs.size()));
  Put16(page, 43, varCount);
  Put16(page, 45, int(defs.size()));
  Put32(page, 47, 0);
  Put32(page, 51, 0);
  Put32(page, 55, usageRow);
  Put32(page, 59, freeRow);
  int at = 63;
  for (int c = 0; c < int(defs.size()); ++c) {
    const TColumnDef& d = defs[c];
    page[at] = char(d.Type);
    Put16(page, at + 5, c);
    Put16(page, at + 7, d.Fixed ? 0 : d.VarIndex);
    Put16(page, at + 9, c);
    if (d.Type == kTypeText || d.Type == kTypeMemo) Put16(page, at + 11, 0x409);
    page[at + 15] = char(d.Fixed ? 0x03 : 0x02);
    Put16(page, at + 21, d.Fixed ? d.FixedAt : 0);
    Put16(page, at + 23, d.Size);
    at += 25;
  }
  for (const TColumnDef& d : defs) {
    const QByteArray name = Ucs2(d.Name);
    Put16(page, at, int(name.size()));
    page.replace(at + 2, name.size(), name);
    at += 2 + name.size();
  }
  Put16(page, at, 0xFFFF);
  at += 2;
  Put32(page, 8, uint32_t(at - 8));
  Put16(page, 2, kPage - at - 8);
  return page;
}

// A usage map of the first kind: the first page, then one bit per page from there.
inline QByteArray UsageMap(int firstPage, int pages) {
  QByteArray map(5 + (pages + 7) / 8, '\0');
  Put32(map, 1, uint32_t(firstPage));
  for (int i = 0; i < pages; ++i) map[5 + i / 8] = char(uint8_t(map[5 + i / 8]) | (1 << (i % 8)));
  return map;
}

}  // namespace detail

// Writes `path`: the catalogue and the one table `table` with its columns and rows, each row
// listed `listings` times in its page (see DataPages). False when the file cannot be written
// or a row does not fit in a page.
inline bool WriteDatabase(const QString& path, const QString& table, const std::vector<TColumn>& columns,
                          const std::vector<TRow>& rows, int listings = 1) {
  using namespace detail;
  std::vector<std::pair<QString, uint8_t>> columnTypes;
  for (const TColumn& c : columns)
    columnTypes.emplace_back(c.Name, c.Kind == TColumnKind::Long ? kTypeLong
                              : c.Kind == TColumnKind::Memo ? kTypeMemo
                                                            : kTypeText);
  const std::vector<TColumnDef> userDefs = Layout(columnTypes);
  std::vector<QByteArray> userRows;
  for (const TRow& r : rows) {
    const std::optional<QByteArray> encoded = EncodeRow(userDefs, r);
    if (!encoded) return false;
    userRows.push_back(*encoded);
  }
  const std::vector<QByteArray> userPages = DataPages(4, userRows, listings);

  // The catalogue: itself (a system table) and the user table.
  const std::vector<TColumnDef> catalogDefs =
      Layout({{"Id", kTypeLong}, {"Name", kTypeText}, {"Type", kTypeInt}, {"Flags", kTypeLong}, {"LvProp", kTypeOle}});
  std::vector<QByteArray> catalogRows;
  for (const TRow& r : {TRow{2, QStringLiteral("MSysObjects"), 1, qint64(0x80000002u), QVariant()},
                        TRow{4, table, 1, 0, QVariant()}})
    catalogRows.push_back(*EncodeRow(catalogDefs, r));
  const std::vector<QByteArray> catalogPages = DataPages(2, catalogRows);

  // Page 1: the usage maps (row 0 and 1 for the catalogue, 2 and 3 for the table).
  const std::vector<QByteArray> maps = {UsageMap(3, 1), UsageMap(3, 0), UsageMap(5, int(userPages.size())),
                                        UsageMap(5, 0)};
  const std::vector<QByteArray> mapPages = DataPages(0, maps);

  QByteArray header(kPage, '\0');
  header[1] = 0x01;
  header.replace(4, 15, QByteArray("Standard Jet DB"));
  header[0x14] = 0x01;
  // The block at 0x18 holds an all-zero key and code page once unveiled.
  Rc4({0xC7, 0xDA, 0x39, 0x6B}, header, 0x18, 128);

  QByteArray file = header + mapPages.front() +
                    TableDefinition(catalogDefs, int(catalogRows.size()), true, (1u << 8) | 0, (1u << 8) | 1) +
                    catalogPages.front() +
                    TableDefinition(userDefs, int(userRows.size()), false, (1u << 8) | 2, (1u << 8) | 3);
  for (const QByteArray& p : userPages) file += p;
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return out.write(file) == file.size();
}

}  // namespace jet4
