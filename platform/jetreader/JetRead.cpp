#include "platform/jetreader/JetRead.h"

#include <mdbtools.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct MdbCloser {
  void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
using MdbPtr = std::unique_ptr<MdbHandle, MdbCloser>;

// The room libmdb converts one value into: a text or memo column's own bytes (each byte
// of compressed Unicode may become three of UTF-8), never less than a date or number needs.
constexpr size_t kMinValueRoom = 256;
constexpr size_t kMaxValueRoom = size_t(64) << 20;

size_t ValueRoom(MdbHandle* mdb, const MdbColumn* col) {
  size_t bytes = size_t(std::max(0, col->cur_value_len));
  if (col->col_type == MDB_MEMO && col->cur_value_len >= MDB_MEMO_OVERHEAD) {
    // A memo kept outside its row gives its length in the low bytes of its head.
    const long head = mdb_get_int32(mdb->pg_buf, col->cur_value_start);
    bytes = std::max(bytes, size_t(head & 0x00FFFFFF));
  }
  return std::clamp(bytes * 3 + 16, kMinValueRoom, kMaxValueRoom);
}

// The value of a column in the row just fetched, as text. Nothing is bound: libmdb writes a
// bound value into a buffer of its one handle-wide size, whatever the column holds.
QString ColumnValue(MdbHandle* mdb, MdbColumn* col) {
  if (col->col_type == MDB_BOOL)  // the null bit is the value
    return QString::fromLatin1(col->cur_value_len ? mdb->boolean_false_value : mdb->boolean_true_value);
  if (col->cur_value_len <= 0 || col->col_type == MDB_OLE) return {};
  // A value must lie within the page it was read from; a damaged row may point elsewhere.
  if (col->cur_value_start < 0 || size_t(col->cur_value_start) + size_t(col->cur_value_len) > sizeof(mdb->pg_buf))
    return {};
  mdb_set_bind_size(mdb, ValueRoom(mdb, col));
  char* text = col->col_type == MDB_NUMERIC
                   ? mdb_numeric_to_string(mdb, col->cur_value_start, col->col_scale, col->col_prec)
                   : mdb_col_to_string(mdb, mdb->pg_buf, col->cur_value_start, col->col_type, col->cur_value_len);
  if (!text) return {};
  const QString value = QString::fromUtf8(text);
  g_free(text);
  return value;
}

MdbPtr OpenMdb(const QString& path, QString* error) {
  if (!QFileInfo(path).isFile()) {
    if (error) *error = QStringLiteral("no file %1").arg(path);
    return nullptr;
  }
  MdbPtr mdb(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
  if (!mdb) {
    if (error) *error = QStringLiteral("%1 is not a Jet database").arg(path);
    return nullptr;
  }
  if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) {
    if (error) *error = QStringLiteral("%1: its catalogue cannot be read").arg(path);
    return nullptr;
  }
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

QStringList MdbTableNamesHere(const QString& path) {
  MdbPtr mdb = OpenMdb(path, nullptr);
  return mdb ? UserTables(mdb.get()) : QStringList();
}

std::optional<TMdbTable> ReadMdbTableHere(const QString& path, const QString& table, QString* error) {
  MdbPtr mdb = OpenMdb(path, error);
  if (!mdb) return std::nullopt;
  QString name;
  for (const QString& t : UserTables(mdb.get()))
    if (t.compare(table, Qt::CaseInsensitive) == 0) name = t;
  if (name.isEmpty()) {
    if (error) *error = QStringLiteral("%1 has no table %2").arg(path, table);
    return std::nullopt;
  }
  QByteArray tableName = name.toUtf8();
  MdbTableDef* def = mdb_read_table_by_name(mdb.get(), tableName.data(), MDB_TABLE);
  if (!def) {
    if (error) *error = QStringLiteral("%1: table %2 cannot be read").arg(path, table);
    return std::nullopt;
  }
  std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> owned(def, mdb_free_tabledef);
  // A damaged file may give no column list, or fewer columns than its table claims.
  if (!mdb_read_columns(def) || !def->columns || def->columns->len < def->num_cols || def->num_cols == 0) {
    if (error) *error = QStringLiteral("%1: the columns of table %2 cannot be read").arg(path, table);
    return std::nullopt;
  }
  mdb_rewind_table(def);
  TMdbTable out;
  const unsigned count = def->num_cols;
  std::vector<MdbColumn*> columns(count, nullptr);
  for (unsigned i = 0; i < count; ++i) {
    columns[i] = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
    if (!columns[i]) {
      if (error) *error = QStringLiteral("%1: the columns of table %2 cannot be read").arg(path, table);
      return std::nullopt;
    }
    out.Columns << QString::fromUtf8(columns[i]->name);
  }
  while (mdb_fetch_row(def)) {
    QStringList row;
    for (MdbColumn* col : columns) row << ColumnValue(mdb.get(), col);
    out.Rows.push_back(std::move(row));
  }
  return out;
}
