// Reading the previous version's Jet 4 databases, on a small file the fixture writer makes:
// first checked with mdbtools' own commands (so that the fixture is a database another reader
// accepts), then read through the program's layer.
#include "platform/MdbTables.h"

#include "../shared/jet4_writer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const std::vector<jet4::TColumn> kColumns = {
    {"filename", jet4::TColumnKind::Text}, {"compteur", jet4::TColumnKind::Long}, {"I1", jet4::TColumnKind::Text},
    {"I2", jet4::TColumnKind::Text},       {"I3", jet4::TColumnKind::Text},       {"TextM", jet4::TColumnKind::Memo},
    {"TextF", jet4::TColumnKind::Memo}};

// A memo of about 1,500 characters: a page holds two such rows at most, so the table spans pages.
QString LongText(int n) { return QStringLiteral("Texte %1 : ").arg(n) + QString(1500, QChar(u'é')); }

const std::vector<jet4::TColumn> kRepeatedColumns = {
    {"filename", jet4::TColumnKind::Text}, {"compteur", jet4::TColumnKind::Long}, {"TextM", jet4::TColumnKind::Memo}};

// Rows of a memo of 1,000 accented letters: each alone on its page once listed 500 times.
std::vector<jet4::TRow> RepeatedRows(int count) {
  std::vector<jet4::TRow> rows;
  for (int n = 1; n <= count; ++n) rows.push_back({QStringLiteral("ligne %1").arg(n), n, QString(1000, QChar(u'é'))});
  return rows;
}

class MdbTablesTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("myrel.mdb"));
    std::vector<jet4::TRow> rows = {
        {"planetes", 1, "Soleil", "Bélier", "I", "Le Soleil en Bélier, maison I.", "Elle : Soleil en Bélier."},
        {"l'autre", 2, "Mars", QVariant(), "", "Mars « fort » — œuvre", QVariant()},
    };
    for (int n = 3; n <= 8; ++n) rows.push_back({"long", n, "", "", "", LongText(n), ""});
    ASSERT_TRUE(jet4::WriteDatabase(path, QStringLiteral("interpretations"), kColumns, rows));
  }
  // Runs one of mdbtools' commands when it is installed (scripts/setup.sh installs it).
  QString Run(const QString& tool, const QStringList& args) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) return QString();
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << qPrintable(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  QTemporaryDir dir;
  QString path;
};

TEST_F(MdbTablesTest, TheFixtureIsADatabaseMdbtoolsReads) {
  if (QStandardPaths::findExecutable(QStringLiteral("mdb-tables")).isEmpty())
    GTEST_SKIP() << "mdbtools' commands are not installed (scripts/setup.sh installs them)";
  EXPECT_EQ(Run(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), path}).trimmed(), QStringLiteral("interpretations"));
  const QStringList lines =
      Run(QStringLiteral("mdb-export"), {QStringLiteral("-Q"), QStringLiteral("-d"), QStringLiteral("|"), path,
                                         QStringLiteral("interpretations")})
          .split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 9);
  EXPECT_EQ(lines[0], QStringLiteral("filename|compteur|I1|I2|I3|TextM|TextF"));
  EXPECT_EQ(lines[1], QStringLiteral("planetes|1|Soleil|Bélier|I|Le Soleil en Bélier, maison I.|Elle : Soleil en Bélier."));
  EXPECT_EQ(lines[2], QStringLiteral("l'autre|2|Mars|||Mars « fort » — œuvre|"));
}

TEST_F(MdbTablesTest, TablesAndRowsReadBackWhole) {
  EXPECT_EQ(MdbTableNames(path), QStringList{QStringLiteral("interpretations")});
  TMdbError error;
  const std::optional<TMdbTable> table = ReadMdbTable(path, QStringLiteral("Interpretations"), &error);
  ASSERT_TRUE(table) << int(error.Kind);
  EXPECT_EQ(table->Columns, (QStringList{"filename", "compteur", "I1", "I2", "I3", "TextM", "TextF"}));
  ASSERT_EQ(table->Rows.size(), 8u);
  EXPECT_EQ(table->Value(0, QStringLiteral("i2")), QStringLiteral("Bélier"));
  EXPECT_EQ(table->Value(0, QStringLiteral("TextF")), QStringLiteral("Elle : Soleil en Bélier."));
  EXPECT_EQ(table->Value(1, QStringLiteral("filename")), QStringLiteral("l'autre"));
  EXPECT_EQ(table->Value(1, QStringLiteral("I2")), QString());
  EXPECT_EQ(table->Value(1, QStringLiteral("TextM")), QStringLiteral("Mars « fort » — œuvre"));
  // Memos longer than a page's half, over several pages, come back whole and in order.
  for (int n = 3; n <= 8; ++n) {
    EXPECT_EQ(table->Value(size_t(n - 1), QStringLiteral("compteur")), QString::number(n));
    EXPECT_EQ(table->Value(size_t(n - 1), QStringLiteral("TextM")), LongText(n));
  }
}

TEST_F(MdbTablesTest, AMissingTableOrAForeignFileIsAnError) {
  TMdbError error;
  EXPECT_FALSE(ReadMdbTable(path, QStringLiteral("textes"), &error));
  EXPECT_EQ(error.Kind, TMdbFailure::NoTable);
  EXPECT_EQ(error.Table, QStringLiteral("textes"));
  EXPECT_EQ(error.Path, path);
  const QString foreign = dir.filePath(QStringLiteral("texte.mdb"));
  {
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
  }
  EXPECT_FALSE(ReadMdbTable(foreign, QStringLiteral("interpretations"), &error));
  EXPECT_EQ(error.Kind, TMdbFailure::NotJet);
  EXPECT_FALSE(ReadMdbTable(dir.filePath(QStringLiteral("absent.mdb")), QStringLiteral("interpretations"), &error));
  EXPECT_EQ(error.Kind, TMdbFailure::NoFile);
  // The file cut after its catalogue: the table's pages are gone.
  QFile cut(path);
  ASSERT_TRUE(cut.resize(4 * 4096));
  EXPECT_FALSE(ReadMdbTable(path, QStringLiteral("interpretations"), &error));
}


// A usage map (the list of the pages a table owns) that points to no row of its page: libmdb
// walks it and crashes (as Debian's own mdb-export does on such files). The reading runs in
// the program's own reader, apart: the file is refused with its name, and this program
// goes on. The catalogue's map and the table's map, each spoiled.
TEST_F(MdbTablesTest, AUsageMapPointingNowhereIsRefusedAndTheProgramLives) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray seed = f.readAll();
  f.close();
  struct Case {
    const char* name;
    int definitionPage;  // 2 the catalogue's, 4 the table's (see jet4_writer.h)
  } cases[] = {{"catalogue", 2}, {"table", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray bytes = seed;
    // The map's row pointer: page 1 (where the maps are), row 200 (there are four).
    jet4::detail::Put32(bytes, c.definitionPage * 4096 + 55, (1u << 8) | 200u);
    const QString damaged = dir.filePath(QStringLiteral("abime-%1.mdb").arg(c.name));
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    TMdbError error;
    EXPECT_FALSE(ReadMdbTable(damaged, QStringLiteral("interpretations"), &error));
    EXPECT_EQ(error.Path, damaged);
    EXPECT_EQ(error.Kind, TMdbFailure::Broken) << int(error.Kind);
    if (c.definitionPage == 2) { EXPECT_TRUE(MdbTableNames(damaged).isEmpty()); }
  }
  // The sound file is still read.
  EXPECT_TRUE(ReadMdbTable(path, QStringLiteral("interpretations")));
}

// A value that reaches past the end of its page, in a file the suite's writer made and then
// spoiled: a variable column (the memo) whose end points beyond the page, and a number
// column declared one byte long on the page's last bytes (a number is read whole, four
// bytes). libmdb would read on into the reader's other memory; the value comes back empty,
// or its row is refused, and the rest of the row is read as written.
TEST_F(MdbTablesTest, AValueReachingPastItsPageIsReadEmptyOrItsRowRefused) {
  constexpr int kPage = 4096, kData = 5 * kPage, kDefinition = 4 * kPage;
  const QString single = dir.filePath(QStringLiteral("seule.mdb"));
  ASSERT_TRUE(jet4::WriteDatabase(single, QStringLiteral("interpretations"), kRepeatedColumns,
                                  {{QStringLiteral("seule"), 7, QStringLiteral("Le texte")}}));
  QFile f(single);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray seed = f.readAll();
  f.close();
  auto get16 = [&](int at) { return int(uint8_t(seed[at])) | int(uint8_t(seed[at + 1])) << 8; };
  // The one row ends the page; from its end back: the null mask (one byte for three
  // columns), the count of variable columns, then their offsets, the end of the data first.
  const int rowStart = get16(kData + 14);
  ASSERT_GT(rowStart, 0);
  ASSERT_LT(rowStart, kPage);
  auto variableOffset = [&](int i) { return kData + kPage - 1 - 1 - 3 - 2 * i; };
  const int endOfData = variableOffset(2);
  ASSERT_EQ(get16(endOfData), get16(variableOffset(1)) + 12 + 16)
      << "the memo's end: its start, its head and its eight letters";
  struct Case {
    const char* name;
    QString column;  // the value that reaches past the page
    std::vector<std::pair<int, int>> patches;  // 16-bit values written at offsets of the file
  };
  const int compteur = kDefinition + 63 + 25 * 1;  // the second column's description
  const Case cases[] = {
      {"the memo's end past the page", QStringLiteral("TextM"), {{endOfData, 0x1FFF}}},
      {"a number on the page's last two bytes", QStringLiteral("compteur"),
       {{compteur + 21, kPage - 2 - rowStart - 2}, {compteur + 23, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray bytes = seed;
    for (const auto& [at, value] : c.patches) jet4::detail::Put16(bytes, at, value);
    const QString damaged = dir.filePath(QStringLiteral("abime.mdb"));
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();
    TMdbError error;
    const std::optional<TMdbTable> table = ReadMdbTable(damaged, QStringLiteral("interpretations"), &error);
    ASSERT_TRUE(table) << int(error.Kind);
    if (table->Rows.empty()) continue;
    ASSERT_EQ(table->Rows.size(), 1u);
    EXPECT_EQ(table->Value(0, c.column), QString());
    EXPECT_EQ(table->Value(0, QStringLiteral("filename")), QStringLiteral("seule"));
  }
}

// A reader that writes its process number, then sleeps ten minutes without a word.
QString SleepingReader(const QString& folder) {
  const QString reader = folder + QStringLiteral("/lecteur-bloque.sh");
  QFile script(reader);
  if (!script.open(QIODevice::WriteOnly)) return {};
  script.write(QStringLiteral("#!/bin/sh\necho $$ > '%1/lecteur.pid'\nexec sleep 600\n").arg(folder).toUtf8());
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return reader;
}

pid_t ReaderPid(const QString& folder) {
  QFile f(folder + QStringLiteral("/lecteur.pid"));
  return f.open(QIODevice::ReadOnly) ? pid_t(f.readAll().trimmed().toInt()) : 0;
}

// A reading that does not end is stopped at its time limit and its file refused, well
// before the reader would end by itself. Should the limit not hold, the sleeping reader is
// ended by the test after 20 s, so that the test fails then, not after ten minutes.
TEST_F(MdbTablesTest, AReadingThatDoesNotEndIsStoppedAtItsTimeLimit) {
  const QString reader = SleepingReader(dir.path());
  ASSERT_FALSE(reader.isEmpty());
  qputenv("MYREL_JET_READER", reader.toLocal8Bit());
  SetMdbReadTimeLimit(300);
  std::mutex mutex;
  std::condition_variable over;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (!over.wait_for(lock, std::chrono::seconds(20), [&] { return done; }))
      if (const pid_t pid = ReaderPid(dir.path()); pid > 0) ::kill(pid, SIGKILL);
  });
  QElapsedTimer clock;
  clock.start();
  TMdbError error;
  const bool read = ReadMdbTable(path, QStringLiteral("interpretations"), &error).has_value();
  const qint64 took = clock.elapsed();
  {
    const std::lock_guard lock(mutex);
    done = true;
  }
  over.notify_all();
  watchdog.join();
  SetMdbReadTimeLimit(30000);
  qunsetenv("MYREL_JET_READER");
  EXPECT_FALSE(read);
  EXPECT_EQ(error.Kind, TMdbFailure::TimeLimit) << int(error.Kind);
  EXPECT_EQ(error.Path, path);
  // The limit is 300 ms; 10 s leaves room for a loaded machine and is far below the sleep.
  EXPECT_LT(took, 10000);
  // The reader was stopped, not left sleeping.
  const pid_t pid = ReaderPid(dir.path());
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(::kill(pid, 0) == -1 && errno == ESRCH) << "the reader still runs";
}

// The reader program run by the test itself, as the program runs it: its whole reply
// counted (the first bytes and the last kept), how it ended, and its peak resident memory
// as the kernel counted it for this child.
struct TReaderRun {
  QByteArray Head, Tail;
  qint64 Bytes = 0;
  int ExitCode = -1;
  long PeakKb = 0;
};

TReaderRun RunReaderProgram(const QStringList& arguments) {
  TReaderRun run;
  const QByteArray program = QFile::encodeName(MdbReaderProgram());
  std::vector<QByteArray> args = {program};
  for (const QString& a : arguments) args.push_back(QFile::encodeName(a));
  std::vector<char*> argv;
  for (QByteArray& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (::pipe(out) != 0) return run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.Bytes += n;
    if (run.Head.size() < 64) run.Head += QByteArray(buffer, int(std::min<ssize_t>(n, 64)));
    run.Tail = (run.Tail + QByteArray(buffer, int(n))).right(64);
  }
  ::close(out[0]);
  int status = 0;
  struct rusage usage {};
  if (::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) run.ExitCode = WEXITSTATUS(status);
  run.PeakKb = usage.ru_maxrss;
  return run;
}

// An error record as the reader writes it.
QByteArray ErrorRecord(TMdbFailure why) {
  const QByteArray code = QByteArray::number(int(why));
  QByteArray record("E");
  for (int i = 0; i < 4; ++i) record += char((code.size() >> (8 * i)) & 0xFF);
  return record + code;
}

// A data page may list one row many times (the suite's writer lists each row 500 times on
// its page): each listing is read as a row. A few such rows are read, as many times as they
// are listed; 256 of them (a file of about 1 MB that would give about 250 MB) stop the
// reader at its bound, with the reason, and its memory stays small while it writes; the
// program refuses the file with its name. The same rows listed once are read whole.
TEST_F(MdbTablesTest, AFileListingItsRowsOverAndOverIsStoppedAtItsBound) {
  const QString few = dir.filePath(QStringLiteral("quelques.mdb"));
  ASSERT_TRUE(jet4::WriteDatabase(few, QStringLiteral("interpretations"), kRepeatedColumns, RepeatedRows(4), 3));
  const std::optional<TMdbTable> fewRead = ReadMdbTable(few, QStringLiteral("interpretations"));
  ASSERT_TRUE(fewRead);
  ASSERT_EQ(fewRead->Rows.size(), 12u);
  EXPECT_EQ(fewRead->Value(11, QStringLiteral("filename")), QStringLiteral("ligne 4"));

  const QString once = dir.filePath(QStringLiteral("une-fois.mdb"));
  ASSERT_TRUE(jet4::WriteDatabase(once, QStringLiteral("interpretations"), kRepeatedColumns, RepeatedRows(256)));
  const std::optional<TMdbTable> onceRead = ReadMdbTable(once, QStringLiteral("interpretations"));
  ASSERT_TRUE(onceRead) << "a file whose rows are listed once is within its bound";
  EXPECT_EQ(onceRead->Rows.size(), 256u);

  const QString repeated = dir.filePath(QStringLiteral("repetee.mdb"));
  ASSERT_TRUE(
      jet4::WriteDatabase(repeated, QStringLiteral("interpretations"), kRepeatedColumns, RepeatedRows(256), 500));
  const qint64 size = QFileInfo(repeated).size();
  ASSERT_LT(size, 2 << 20);
  const TReaderRun run = RunReaderProgram({QStringLiteral("--table"), repeated, QStringLiteral("interpretations")});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(run.Head.startsWith('C')) << "the rows go out as they are read";
  EXPECT_LE(run.Bytes, MdbReplyBound(size) + 64);
  EXPECT_GT(run.Bytes, MdbReplyBound(size) / 2) << "it stopped for its bound, not before";
  EXPECT_TRUE(run.Tail.endsWith(ErrorRecord(TMdbFailure::TooLarge))) << run.Tail.toHex().toStdString();
  // The reader holds one row at a time: Qt, libmdb and a page or two, whatever the file gives.
  EXPECT_LT(run.PeakKb, 64 * 1024) << run.PeakKb << " kB";

  TMdbError error;
  EXPECT_FALSE(ReadMdbTable(repeated, QStringLiteral("interpretations"), &error));
  EXPECT_EQ(error.Kind, TMdbFailure::TooLarge) << int(error.Kind);
  EXPECT_EQ(error.Path, repeated);
  EXPECT_EQ(error.Bound, MdbReplyBound(size));
}

// The program takes no more than a file can give, whatever its reader sends: a reader
// that sends a well-formed reply sixteen times the bound of a small file is stopped and the
// file refused, its name given.
TEST_F(MdbTablesTest, AReplyPastItsFilesBoundIsRefusedByTheProgram) {
  const qint64 bound = MdbReplyBound(QFileInfo(path).size());
  const QString reply = dir.filePath(QStringLiteral("reponse.bin"));
  {
    std::FILE* out = std::fopen(QFile::encodeName(reply).constData(), "wb");
    ASSERT_NE(out, nullptr);
    TMdbWireWriter writer(out);
    writer.Columns({QStringLiteral("filename"), QStringLiteral("TextM")});
    const QString text(4000, QChar(u'x'));
    while (writer.Written() < 16 * bound) writer.Row({QStringLiteral("f"), text});
    writer.End();
    std::fclose(out);
  }
  const QString reader = dir.filePath(QStringLiteral("lecteur-bavard.sh"));
  {
    QFile script(reader);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nexec cat '%1'\n").arg(reply).toUtf8());
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
  qputenv("MYREL_JET_READER", reader.toLocal8Bit());
  TMdbError error;
  const bool read = ReadMdbTable(path, QStringLiteral("interpretations"), &error).has_value();
  qunsetenv("MYREL_JET_READER");
  EXPECT_FALSE(read);
  EXPECT_EQ(error.Kind, TMdbFailure::TooLarge) << int(error.Kind);
  EXPECT_EQ(error.Path, path);
}

// A reply read as it comes, in pieces of any size, gives what it gives read whole; a reply
// cut short or followed by anything is not whole.
TEST(MdbWire, AReplyReadInPiecesIsTheReplyReadWhole) {
  QByteArray bytes;
  {
    char* buffer = nullptr;
    size_t length = 0;
    std::FILE* out = open_memstream(&buffer, &length);
    ASSERT_NE(out, nullptr);
    TMdbWireWriter writer(out);
    writer.Columns({QStringLiteral("filename"), QStringLiteral("TextM")});
    for (int n = 0; n < 20; ++n) writer.Row({QStringLiteral("f%1").arg(n), QString(n * 37, QChar(u'é'))});
    writer.End();
    std::fclose(out);
    bytes = QByteArray(buffer, qsizetype(length));
    std::free(buffer);
  }
  const TMdbWireReply whole = ReadMdbWire(bytes);
  ASSERT_TRUE(whole.Ended);
  ASSERT_EQ(whole.Rows.size(), 20u);
  EXPECT_EQ(whole.Rows[19][1], QString(19 * 37, QChar(u'é')));
  for (int piece : {1, 2, 3, 5, 7, 64, 1000}) {
    SCOPED_TRACE(piece);
    TMdbWireParser parser;
    for (qsizetype at = 0; at < bytes.size(); at += piece) ASSERT_TRUE(parser.Feed(bytes.mid(at, piece)));
    EXPECT_TRUE(parser.Whole());
    EXPECT_EQ(parser.Reply().Columns, whole.Columns);
    EXPECT_EQ(parser.Reply().Rows, whole.Rows);
  }
  EXPECT_FALSE(ReadMdbWire(bytes.left(bytes.size() - 1)).Ended);
  EXPECT_FALSE(ReadMdbWire(bytes.left(bytes.size() / 2)).Ended);
  EXPECT_FALSE(ReadMdbWire(bytes + "Z").Ended);
  EXPECT_FALSE(ReadMdbWire(bytes.left(bytes.size() - 1) + "Q").Ended);
}

}  // namespace
