#include "platform/MdbTables.h"

#include <mdbtools.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {

struct MdbCloser {
  void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
using MdbPtr = std::unique_ptr<MdbHandle, MdbCloser>;

// Texts longer than this are read whole: memos may exceed libmdb's default bind size.
constexpr size_t kBindSize = 1 << 20;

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

QString TMdbTable::Value(size_t row, const QString& column) const {
  qsizetype at = -1;
  for (qsizetype i = 0; i < Columns.size() && at < 0; ++i)
    if (Columns[i].compare(column, Qt::CaseInsensitive) == 0) at = i;
  if (at < 0 || row >= Rows.size() || at >= Rows[row].size()) return {};
  return Rows[row][at];
}

QStringList MdbTableNames(const QString& path) {
  MdbPtr mdb = OpenMdb(path, nullptr);
  return mdb ? UserTables(mdb.get()) : QStringList();
}

std::optional<TMdbTable> ReadMdbTable(const QString& path, const QString& table, QString* error) {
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
  mdb_set_bind_size(mdb.get(), kBindSize);
  mdb_read_columns(def);
  mdb_rewind_table(def);
  TMdbTable out;
  const unsigned count = def->num_cols;
  std::vector<QByteArray> buffers(count, QByteArray(int(kBindSize), '\0'));
  std::vector<int> lengths(count, 0);
  for (unsigned i = 0; i < count; ++i) {
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
    out.Columns << QString::fromUtf8(col->name);
    mdb_bind_column(def, int(i + 1), buffers[i].data(), &lengths[i]);
  }
  while (mdb_fetch_row(def)) {
    QStringList row;
    for (unsigned i = 0; i < count; ++i)
      row << QString::fromUtf8(buffers[i].constData(), std::max(0, lengths[i]));
    out.Rows.push_back(std::move(row));
  }
  return out;
}
