#include "platform/jetreader/JetRead.h"

#include <mdbtools.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct MdbCloser {
  void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
using MdbPtr = std::unique_ptr<MdbHandle, MdbCloser>;

// The room libmdb converts one value into: a text or memo column's own bytes (each byte
// of compressed Unicode may become three of UTF-8), never less than a date or number needs,
// never more than a reply of the file may hold (`most`).
constexpr size_t kMinValueRoom = 256;
constexpr size_t kMaxValueRoom = size_t(64) << 20;

size_t ValueRoom(MdbHandle* mdb, const MdbColumn* col, size_t most) {
  size_t bytes = size_t(std::max(0, col->cur_value_len));
  if (col->col_type == MDB_MEMO && col->cur_value_len >= MDB_MEMO_OVERHEAD) {
    // A memo kept outside its row gives its length in the low bytes of its head.
    const long head = mdb_get_int32(mdb->pg_buf, col->cur_value_start);
    bytes = std::max(bytes, size_t(head & 0x00FFFFFF));
  }
  return std::clamp(bytes * 3 + 16, kMinValueRoom, std::max(kMinValueRoom, std::min(kMaxValueRoom, most)));
}

// The bytes libmdb reads at a value's start: a number, a date or an identifier is read
// whole whatever length the row gives it, a text or memo as long as the row says.
size_t BytesRead(const MdbColumn* col) {
  const size_t given = size_t(std::max(0, col->cur_value_len));
  switch (col->col_type) {
    case MDB_BYTE: return std::max<size_t>(given, 1);
    case MDB_INT: return std::max<size_t>(given, 2);
    case MDB_LONGINT:
    case MDB_COMPLEX:
    case MDB_FLOAT: return std::max<size_t>(given, 4);
    case MDB_DOUBLE:
    case MDB_DATETIME:
    case MDB_MONEY: return std::max<size_t>(given, 8);
    case MDB_REPID: return std::max<size_t>(given, 16);
    case MDB_NUMERIC: return std::max<size_t>(given, 17);  // a sign byte and 16 bytes of digits
    default: return given;
  }
}

// The value of a column in the row just fetched, as text. Nothing is bound: libmdb writes a
// bound value into a buffer of its one handle-wide size, whatever the column holds.
QString ColumnValue(MdbHandle* mdb, MdbColumn* col, size_t most) {
  if (col->col_type == MDB_BOOL)  // the null bit is the value
    return QString::fromLatin1(col->cur_value_len ? mdb->boolean_false_value : mdb->boolean_true_value);
  if (col->cur_value_len <= 0 || col->col_type == MDB_OLE) return {};
  // A value must lie within the page it was read from: a damaged row may point past it,
  // and libmdb would read on into the reader's other memory.
  if (col->cur_value_start < 0 || size_t(col->cur_value_start) + BytesRead(col) > sizeof(mdb->pg_buf)) return {};
  mdb_set_bind_size(mdb, ValueRoom(mdb, col, most));
  char* text = col->col_type == MDB_NUMERIC
                   ? mdb_numeric_to_string(mdb, col->cur_value_start, col->col_scale, col->col_prec)
                   : mdb_col_to_string(mdb, mdb->pg_buf, col->cur_value_start, col->col_type, col->cur_value_len);
  if (!text) return {};
  const QString value = QString::fromUtf8(text);
  g_free(text);
  return value;
}

MdbPtr OpenMdb(const QString& path, TMdbFailure* failure) {
  auto fail = [&](TMdbFailure why) {
    if (failure) *failure = why;
    return nullptr;
  };
  if (!QFileInfo(path).isFile()) return fail(TMdbFailure::NoFile);
  MdbPtr mdb(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
  if (!mdb) return fail(TMdbFailure::NotJet);
  if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) return fail(TMdbFailure::Catalogue);
  return mdb;
}

QStringList UserTables(MdbHandle* mdb) {
  QStringList names;
  for (unsigned i = 0; i < mdb->num_catalog; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
    if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry)) continue;
    names << QString::fromUtf8(entry->object_name);
  }
  return names;
}

}  // namespace

QStringList MdbTableNamesHere(const QString& path, TMdbFailure* failure) {
  MdbPtr mdb = OpenMdb(path, failure);
  return mdb ? UserTables(mdb.get()) : QStringList();
}

TMdbFailure ReadMdbTableHere(const QString& path, const QString& table, const TMdbRowSink& sink) {
  TMdbFailure failure = TMdbFailure::None;
  MdbPtr mdb = OpenMdb(path, &failure);
  if (!mdb) return failure;
  QString name;
  for (const QString& t : UserTables(mdb.get()))
    if (t.compare(table, Qt::CaseInsensitive) == 0) name = t;
  if (name.isEmpty()) return TMdbFailure::NoTable;
  QByteArray tableName = name.toUtf8();
  MdbTableDef* def = mdb_read_table_by_name(mdb.get(), tableName.data(), MDB_TABLE);
  if (!def) return TMdbFailure::Table;
  std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> owned(def, mdb_free_tabledef);
  // A damaged file may give no column list, or fewer columns than its table claims.
  if (!mdb_read_columns(def) || !def->columns || def->columns->len < def->num_cols || def->num_cols == 0)
    return TMdbFailure::Columns;
  mdb_rewind_table(def);
  const unsigned count = def->num_cols;
  std::vector<MdbColumn*> columns(count, nullptr);
  QStringList names;
  for (unsigned i = 0; i < count; ++i) {
    columns[i] = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
    if (!columns[i]) return TMdbFailure::Columns;
    names << QString::fromUtf8(columns[i]->name);
  }
  sink.Columns(names);
  // Each row goes out as it is read: a page may list one row any number of times, and what
  // the reader holds stays one row whatever the file gives.
  const size_t most = size_t(MdbReplyBound(QFileInfo(path).size()));
  QStringList row;
  while (mdb_fetch_row(def)) {
    row.clear();
    for (MdbColumn* col : columns) row << ColumnValue(mdb.get(), col, most);
    if (!sink.Row(row)) return TMdbFailure::TooLarge;
  }
  return TMdbFailure::None;
}
