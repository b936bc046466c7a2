#pragma once
// The rows of one table of a Jet (Access) database file, every value as text. The file is
// read by a small program of the program's own (the Jet reader, over mdbtools' libmdb),
// run with a time limit: libmdb crashes on some damaged files, and such a file then ends
// the reader and is refused, never the program. The reply is read as it comes and taken
// only up to what a file of its size can give (MdbReplyBound): a damaged file that lists
// its rows over and over is refused, not held.
#include "platform/MdbWire.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QProcess;
class QTimer;

struct TMdbTable {
  QStringList Columns;
  std::vector<QStringList> Rows;  // one value per column, in the columns' order
  // The value of a column (any case) in a row; empty when there is no such column.
  QString Value(size_t row, const QString& column) const;
};

// Why a file was refused, with what its words need: the caller words it in the edition's
// language.
struct TMdbError {
  TMdbFailure Kind = TMdbFailure::None;
  QString Path;     // the file
  QString Table;    // the table asked for
  QString Program;  // the reader program (ReaderMissing)
  int Seconds = 0;  // the time limit (TimeLimit)
  qint64 Bound = 0; // the bytes a reply of this file may hold (TooLarge)
};

// One reading of a file by the Jet reader. Started (Start), it goes on while the window's
// events run: `progressed` tells the rows read so far, Stop ends it at once, and `ended`
// comes once when it is over, read or refused. Run does the same on this thread without
// the event loop. Destroying it stops the reader.
class TMdbReading : public QObject {
  Q_OBJECT
public:
  explicit TMdbReading(QObject* parent = nullptr);
  ~TMdbReading() override;

  // Reads table `table` (any case) of `path`, or the names of its tables when `table` is
  // empty. `ended` may come before Start returns (a file that is not there).
  void Start(const QString& path, const QString& table);
  // Start, then the whole reading on this thread; true when it was read.
  bool Run(const QString& path, const QString& table);
  // Ends a reading under way: the reader is stopped, the file refused as stopped.
  void Stop();

  bool Running() const { return running_; }
  int RowsRead() const;
  // Once ended: why it was refused (Kind None when it was read), the table, the names.
  const TMdbError& Error() const { return error_; }
  std::optional<TMdbTable> TakeTable();
  QStringList Names() const;

signals:
  void progressed(int rows);
  void ended();

private:
  void Begin(const QString& path, const QString& table, bool withEvents);
  void TakeOutput();
  void ProcessEnded();
  void Finish(TMdbFailure why);

  QProcess* process_ = nullptr;
  QTimer* limit_ = nullptr;
  QElapsedTimer clock_;
  TMdbWireParser parser_;
  qint64 received_ = 0, cap_ = 0;
  int limitMs_ = 0;
  bool running_ = false;
  QString table_;
  TMdbError error_;
};

// The table `table` (any case) of the file; nothing, with `error`, when the file is not a
// Jet database, is damaged, has no such table, or its reader failed.
std::optional<TMdbTable> ReadMdbTable(const QString& path, const QString& table, TMdbError* error = nullptr);
// The names of the user tables of the file (empty when it cannot be read).
QStringList MdbTableNames(const QString& path);

// How long one reading may take before its file is taken as damaged (30 s unless set).
void SetMdbReadTimeLimit(int milliseconds);
// The Jet reader program the readings run.
QString MdbReaderProgram();
