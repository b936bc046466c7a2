#include "platform/SqlSnapshot.h"

#include <sqlite3.h>

#include "platform/SqlDatabase.h"

bool CopyDatabaseContent(const QString& from, const QString& to, QString* error) {
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  SqlDatabase source;
  if (!source.Open(from, SqlDatabase::Mode::ReadOnly)) return fail(source.LastError());
  SqlDatabase target;
  if (!target.Open(to, SqlDatabase::Mode::Create)) return fail(target.LastError());
  sqlite3_busy_timeout(target.Handle(), 10000);
  sqlite3_backup* backup = sqlite3_backup_init(target.Handle(), "main", source.Handle(), "main");
  if (!backup) return fail(QString::fromUtf8(sqlite3_errmsg(target.Handle())));
  int rc = SQLITE_OK;
  // Busy or locked: the other connection is writing; its transaction is short.
  for (int tries = 0; tries < 200; ++tries) {
    rc = sqlite3_backup_step(backup, -1);
    if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
    sqlite3_sleep(50);
  }
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) return fail(QString::fromUtf8(sqlite3_errstr(rc)));
  return true;
}
