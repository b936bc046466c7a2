#pragma once
// What the Jet reader program hands back to the program: records of one letter followed by
// texts, each text as its length (4 bytes, little-endian) and its UTF-8 bytes.
//   'N' text        a table's name
//   'C' n texts     the column names of the table read
//   'R' n texts     one row, a value per column
//   'E' text        why the file or table could not be read: a TMdbFailure's number
//   'Z'             the end: everything was written
// A reply without its end was cut short (the reader crashed or was stopped). The reader
// writes each row as it reads it, and the program reads the reply as it comes.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

// Why a Jet file or table could not be read. The reader sends the first ones; the program
// adds those it sees itself. The words are the caller's (a text of each edition).
enum class TMdbFailure : int {
  None = 0,
  NoFile,          // no such file
  NotJet,          // not a Jet database
  Catalogue,       // its catalogue cannot be read
  NoTable,         // it has no table of that name
  Table,           // the table's definition cannot be read
  Columns,         // the table's columns cannot be read
  TooLarge,        // its reading gives more than a file of its size can hold
  ReaderMissing,   // the reader program cannot be started
  TimeLimit,       // its reading did not end within the time limit
  Broken,          // its reading stopped on it (the reader crashed, or its reply is cut or malformed)
  RowShape,        // a row does not give a value per column
  Stopped,         // the user stopped the reading
};

// The most a reply may hold for a file of `fileBytes` bytes. A table of a real file gives at
// most about twice its bytes: a text stored as UCS-2 or as one-byte compressed text gives at
// most two bytes of UTF-8 per byte stored, and a value's length on the wire is matched by the
// row's own bytes and its entry in the page's row table. A page listing one row many times
// gives hundreds of times its size; the reader stops there and the program takes no more.
// Whatever the file's size, no more than 256 MiB: the earlier version's table of texts holds
// a row per text it shipped (a few thousand, a few kB each), tens of MB at the very most.
inline qint64 MdbReplyBound(qint64 fileBytes) {
  constexpr qint64 kPerFileByte = 4;
  constexpr qint64 kFloor = qint64(1) << 20;     // the catalogue and a few rows of a tiny file
  constexpr qint64 kCeiling = qint64(256) << 20;
  return std::min(kCeiling, kFloor + kPerFileByte * std::max<qint64>(0, fileBytes));
}

class TMdbWireWriter {
public:
  // `bound`: the bytes of names and rows it writes at most (no bound when negative).
  explicit TMdbWireWriter(std::FILE* out, qint64 bound = -1) : out_(out), bound_(bound) {}
  // False, with nothing written, when the name or row would pass the bound.
  bool Name(const QString& name) {
    const QByteArray bytes = name.toUtf8();
    if (!Room(1 + 4 + bytes.size())) return false;
    Put('N');
    Text(bytes);
    return true;
  }
  void Columns(const QStringList& names) { List('C', names); }
  bool Row(const QStringList& values) {
    qint64 size = 1 + 4;
    for (const QString& v : values) size += 4 + v.toUtf8().size();
    if (!Room(size)) return false;
    List('R', values);
    return true;
  }
  void Error(TMdbFailure why) {
    Put('E');
    Text(QByteArray::number(int(why)));
    std::fflush(out_);
  }
  void End() {
    Put('Z');
    std::fflush(out_);
  }
  qint64 Written() const { return written_; }

private:
  bool Room(qint64 size) const { return bound_ < 0 || written_ + size <= bound_; }
  void Put(char c) {
    std::fputc(c, out_);
    ++written_;
  }
  void Count(uint32_t n) {
    const unsigned char b[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    std::fwrite(b, 1, 4, out_);
    written_ += 4;
  }
  void Text(const QByteArray& bytes) {
    Count(uint32_t(bytes.size()));
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out_);
    written_ += bytes.size();
  }
  void List(char kind, const QStringList& texts) {
    Put(kind);
    Count(uint32_t(texts.size()));
    for (const QString& t : texts) Text(t.toUtf8());
  }
  std::FILE* out_;
  qint64 bound_;
  qint64 written_ = 0;
};

struct TMdbWireReply {
  bool Ended = false;  // the reader wrote everything
  TMdbFailure Error = TMdbFailure::None;
  QStringList Names;
  QStringList Columns;
  std::vector<QStringList> Rows;
};

// Reads a reply as it comes, record by record: only a record not yet whole is kept back.
class TMdbWireParser {
public:
  // Takes the next bytes; false once the reply is malformed (what came after is ignored).
  bool Feed(const QByteArray& bytes) {
    if (bad_) return false;
    pending_ += bytes;
    qsizetype at = 0;
    while (at < pending_.size() && !bad_) {
      // A record is looked at only once it is whole: its lengths are read first.
      const qsizetype size = RecordSize(at);
      if (size == 0) break;
      TakeRecord(at);
      at += size;
    }
    pending_.remove(0, at);
    return !bad_;
  }
  // The reply so far; `Ended` only when the end came last, with nothing after it.
  TMdbWireReply& Reply() { return reply_; }
  const TMdbWireReply& Reply() const { return reply_; }
  bool Whole() const { return reply_.Ended && pending_.isEmpty() && !bad_; }
  bool Malformed() const { return bad_; }

private:
  uint32_t Count(qsizetype at) const {
    const auto* b = reinterpret_cast<const unsigned char*>(pending_.constData() + at);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
  // The size of the record at `at`; 0 when it has not all come, or is malformed (bad_ set).
  qsizetype RecordSize(qsizetype at) {
    const qsizetype size = pending_.size();
    if (reply_.Ended) {
      bad_ = true;  // nothing may follow the end
      return 0;
    }
    qsizetype p = at + 1;
    auto skipText = [&] {
      if (p + 4 > size) return false;
      const qsizetype n = qsizetype(Count(p));
      if (n > size - p - 4) return false;
      p += 4 + n;
      return true;
    };
    switch (pending_.at(at)) {
      case 'Z': return 1;
      case 'N':
      case 'E': return skipText() ? p - at : 0;
      case 'C':
      case 'R': {
        if (p + 4 > size) return 0;
        const uint32_t n = Count(p);
        p += 4;
        for (uint32_t i = 0; i < n; ++i)
          if (!skipText()) return 0;
        return p - at;
      }
      default:
        bad_ = true;
        return 0;
    }
  }
  // Reads the whole record at `at`.
  void TakeRecord(qsizetype at) {
    qsizetype p = at + 1;
    auto text = [&] {
      const qsizetype n = qsizetype(Count(p));
      const QByteArray bytes(pending_.constData() + p + 4, n);
      p += 4 + n;
      return bytes;
    };
    auto list = [&] {
      const uint32_t n = Count(p);
      p += 4;
      QStringList texts;
      texts.reserve(qsizetype(n));
      for (uint32_t i = 0; i < n; ++i) texts << QString::fromUtf8(text());
      return texts;
    };
    switch (pending_.at(at)) {
      case 'Z': reply_.Ended = true; break;
      case 'N': reply_.Names << QString::fromUtf8(text()); break;
      case 'E': {
        bool ok = false;
        const int code = text().toInt(&ok);
        reply_.Error = ok && code > 0 && code <= int(TMdbFailure::Stopped) ? TMdbFailure(code) : TMdbFailure::Broken;
        break;
      }
      case 'C': reply_.Columns = list(); break;
      case 'R': reply_.Rows.push_back(list()); break;
      default: break;
    }
  }

  QByteArray pending_;
  TMdbWireReply reply_;
  bool bad_ = false;
};

// Reads a whole reply; a malformed one is read as far as it goes (Ended then false).
inline TMdbWireReply ReadMdbWire(const QByteArray& bytes) {
  TMdbWireParser parser;
  parser.Feed(bytes);
  TMdbWireReply reply = std::move(parser.Reply());
  if (!parser.Whole()) reply.Ended = false;
  return reply;
}
