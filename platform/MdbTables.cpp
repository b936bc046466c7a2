#include "platform/MdbTables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <climits>

namespace {

int gReadTimeLimitMs = 30000;

// The end and error records that follow the rows, beyond the bound the rows keep to.
constexpr qint64 kReplyTail = 4096;

}  // namespace

QString MdbReaderProgram() {
  // Beside the program (as installed), else where the build made it.
  const QString set = qEnvironmentVariable("MYREL_JET_READER");
  if (!set.isEmpty()) return set;
  const QString beside = QCoreApplication::instance()
                            ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("myrel-jet-reader"))
                            : QString();
  if (!beside.isEmpty() && QFileInfo(beside).isExecutable()) return beside;
#ifdef MYREL_JET_READER_BUILT
  return QStringLiteral(MYREL_JET_READER_BUILT);
#else
  return beside.isEmpty() ? QStringLiteral("myrel-jet-reader") : beside;
#endif
}

QString TMdbTable::Value(size_t row, const QString& column) const {
  qsizetype at = -1;
  for (qsizetype i = 0; i < Columns.size() && at < 0; ++i)
    if (Columns[i].compare(column, Qt::CaseInsensitive) == 0) at = i;
  if (at < 0 || row >= Rows.size() || at >= Rows[row].size()) return {};
  return Rows[row][at];
}

TMdbReading::TMdbReading(QObject* parent) : QObject(parent) {}

TMdbReading::~TMdbReading() {
  // The reader goes with the reading; nobody is told any more.
  blockSignals(true);
  if (running_) Finish(TMdbFailure::Stopped);
}

void TMdbReading::Start(const QString& path, const QString& table) { Begin(path, table, true); }

void TMdbReading::Begin(const QString& path, const QString& table, bool withEvents) {
  if (running_) Finish(TMdbFailure::Stopped);
  parser_ = TMdbWireParser();
  received_ = 0;
  table_ = table;
  error_ = TMdbError();
  error_.Path = path;
  error_.Table = table;
  running_ = true;
  if (!QFileInfo(path).isFile()) return Finish(TMdbFailure::NoFile);
  // What the reader may send: what a file of this size can give, and its end.
  error_.Bound = MdbReplyBound(QFileInfo(path).size());
  cap_ = error_.Bound + kReplyTail;
  limitMs_ = gReadTimeLimitMs;
  error_.Seconds = (limitMs_ + 999) / 1000;
  error_.Program = MdbReaderProgram();

  process_ = new QProcess(this);
  process_->setProcessChannelMode(QProcess::SeparateChannels);
  process_->setStandardInputFile(QProcess::nullDevice());
  // libmdb's warnings (one per damaged row) would fill a buffer here that nobody reads.
  process_->setStandardErrorFile(QProcess::nullDevice());
  connect(process_, &QProcess::readyReadStandardOutput, this, [this] { TakeOutput(); });
  connect(process_, &QProcess::finished, this, [this] { ProcessEnded(); });
  connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart && running_) Finish(TMdbFailure::ReaderMissing);
  });
  clock_.start();
  if (withEvents) {
    // Run keeps to the limit itself: it has no event loop for a timer.
    limit_ = new QTimer(this);
    limit_->setSingleShot(true);
    connect(limit_, &QTimer::timeout, this, [this] {
      if (running_) Finish(TMdbFailure::TimeLimit);
    });
    limit_->start(limitMs_);
  }
  process_->start(error_.Program, table.isEmpty() ? QStringList{QStringLiteral("--tables"), path}
                                                  : QStringList{QStringLiteral("--table"), path, table});
}

bool TMdbReading::Run(const QString& path, const QString& table) {
  Begin(path, table, false);
  // The same reading without the event loop: the waits below deliver the process's signals.
  if (running_ && !process_->waitForStarted(std::max(1, limitMs_)) && running_) Finish(TMdbFailure::ReaderMissing);
  while (running_) {
    const qint64 left = limitMs_ - clock_.elapsed();
    if (left <= 0) {
      Finish(TMdbFailure::TimeLimit);
      break;
    }
    if (process_->waitForReadyRead(int(std::min<qint64>(left, INT_MAX)))) continue;
    if (!running_) break;
    // No more output: a reader that closed it may still run; only its end is waited for.
    const qint64 rest = limitMs_ - clock_.elapsed();
    if (process_->state() != QProcess::NotRunning && rest > 0) process_->waitForFinished(int(std::min<qint64>(rest, INT_MAX)));
    if (running_ && process_->state() == QProcess::NotRunning) ProcessEnded();
  }
  return error_.Kind == TMdbFailure::None;
}

void TMdbReading::Stop() {
  if (running_) Finish(TMdbFailure::Stopped);
}

int TMdbReading::RowsRead() const { return int(parser_.Reply().Rows.size()); }

void TMdbReading::TakeOutput() {
  if (!running_ || !process_) return;
  const QByteArray bytes = process_->readAllStandardOutput();
  if (bytes.isEmpty()) return;
  received_ += bytes.size();
  // More than the file can give: the reader is stopped here, not followed on.
  if (received_ > cap_) return Finish(TMdbFailure::TooLarge);
  const int before = RowsRead();
  if (!parser_.Feed(bytes)) return Finish(TMdbFailure::Broken);
  if (RowsRead() != before) emit progressed(RowsRead());
}

void TMdbReading::ProcessEnded() {
  if (!running_) return;
  TakeOutput();
  if (!running_) return;
  const TMdbWireReply& reply = parser_.Reply();
  if (process_->exitStatus() == QProcess::CrashExit) return Finish(TMdbFailure::Broken);
  if (reply.Error != TMdbFailure::None) return Finish(reply.Error);
  if (!parser_.Whole() || process_->exitCode() != 0) return Finish(TMdbFailure::Broken);
  // A row must give a value per column; the reader never writes another.
  if (!table_.isEmpty())
    for (const QStringList& row : reply.Rows)
      if (row.size() != reply.Columns.size()) return Finish(TMdbFailure::RowShape);
  Finish(TMdbFailure::None);
}

void TMdbReading::Finish(TMdbFailure why) {
  running_ = false;
  error_.Kind = why;
  if (limit_) {
    limit_->stop();
    limit_->deleteLater();
    limit_ = nullptr;
  }
  if (process_) {
    // Nothing more of this process is looked at: its signals go with it.
    process_->disconnect(this);
    if (process_->state() != QProcess::NotRunning) {
      process_->kill();
      process_->waitForFinished(5000);
    }
    process_->deleteLater();
    process_ = nullptr;
  }
  if (why != TMdbFailure::None) parser_ = TMdbWireParser();  // a refused reply is not kept
  emit ended();
}

std::optional<TMdbTable> TMdbReading::TakeTable() {
  if (running_ || error_.Kind != TMdbFailure::None || table_.isEmpty()) return std::nullopt;
  TMdbWireReply& reply = parser_.Reply();
  TMdbTable out;
  out.Columns = std::move(reply.Columns);
  out.Rows = std::move(reply.Rows);
  reply = TMdbWireReply();
  return out;
}

QStringList TMdbReading::Names() const {
  return running_ || error_.Kind != TMdbFailure::None ? QStringList() : parser_.Reply().Names;
}

std::optional<TMdbTable> ReadMdbTable(const QString& path, const QString& table, TMdbError* error) {
  if (table.isEmpty()) {
    if (error) {
      *error = TMdbError();
      error->Kind = TMdbFailure::NoTable;
      error->Path = path;
    }
    return std::nullopt;
  }
  TMdbReading reading;
  const bool read = reading.Run(path, table);
  if (error) *error = reading.Error();
  return read ? reading.TakeTable() : std::nullopt;
}

QStringList MdbTableNames(const QString& path) {
  TMdbReading reading;
  reading.Run(path, QString());
  return reading.Names();
}

void SetMdbReadTimeLimit(int milliseconds) { gReadTimeLimitMs = milliseconds; }
