#include "platform/MdbTables.h"

#include "platform/MdbWire.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

int gReadTimeLimitMs = 30000;

// The Jet reader program: beside the program (as installed), else where the build made it.
QString ReaderProgram() {
  const QString set = qEnvironmentVariable("MYREL_JET_READER");
  if (!set.isEmpty()) return set;
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("myrel-jet-reader"));
  if (QFileInfo(beside).isExecutable()) return beside;
#ifdef MYREL_JET_READER_BUILT
  return QStringLiteral(MYREL_JET_READER_BUILT);
#else
  return beside;
#endif
}

// Runs the reader; its reply, or nothing with the reason when it failed, crashed or ran
// past the time limit.
std::optional<TMdbWireReply> RunReader(const QString& path, const QStringList& arguments, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  if (!QFileInfo(path).isFile()) return fail(QStringLiteral("no file %1").arg(path));
  QProcess reader;
  reader.setProcessChannelMode(QProcess::SeparateChannels);
  reader.setStandardInputFile(QProcess::nullDevice());
  const QString program = ReaderProgram();
  reader.start(program, arguments);
  if (!reader.waitForStarted(gReadTimeLimitMs))
    return fail(QStringLiteral("%1: the Jet reader %2 cannot be started").arg(path, program));
  if (!reader.waitForFinished(gReadTimeLimitMs)) {
    reader.kill();
    reader.waitForFinished(5000);
    return fail(QStringLiteral("%1 is damaged: its reading did not end within %2 s").arg(path).arg(gReadTimeLimitMs / 1000));
  }
  const TMdbWireReply reply = ReadMdbWire(reader.readAllStandardOutput());
  if (reader.exitStatus() == QProcess::CrashExit)
    return fail(QStringLiteral("%1 is damaged: its reading stopped on it").arg(path));
  if (!reply.Error.isEmpty()) return fail(reply.Error);
  if (!reply.Ended || reader.exitCode() != 0)
    return fail(QStringLiteral("%1 is damaged: its reading stopped on it").arg(path));
  return reply;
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
  const std::optional<TMdbWireReply> reply = RunReader(path, {QStringLiteral("--tables"), path}, nullptr);
  return reply ? reply->Names : QStringList();
}

std::optional<TMdbTable> ReadMdbTable(const QString& path, const QString& table, QString* error) {
  std::optional<TMdbWireReply> reply = RunReader(path, {QStringLiteral("--table"), path, table}, error);
  if (!reply) return std::nullopt;
  TMdbTable out;
  out.Columns = std::move(reply->Columns);
  out.Rows = std::move(reply->Rows);
  // A row must give a value per column; the reader never writes another.
  for (const QStringList& row : out.Rows)
    if (row.size() != out.Columns.size()) {
      if (error) *error = QStringLiteral("%1 is damaged: a row of table %2 does not match its columns").arg(path, table);
      return std::nullopt;
    }
  return out;
}

void SetMdbReadTimeLimit(int milliseconds) { gReadTimeLimitMs = milliseconds; }
