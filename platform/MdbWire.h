#pragma once
// What the Jet reader program hands back to the program: records of one letter followed by
// texts, each text as its length (4 bytes, little-endian) and its UTF-8 bytes.
//   'N' text        a table's name
//   'C' n texts     the column names of the table read
//   'R' n texts     one row, a value per column
//   'E' text        the reason the file or table could not be read
//   'Z'             the end: everything was written
// A reply without its end was cut short (the reader crashed or was stopped).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

class TMdbWireWriter {
public:
  explicit TMdbWireWriter(std::FILE* out) : out_(out) {}
  void Name(const QString& name) {
    Put('N');
    Text(name);
  }
  void Columns(const QStringList& names) { List('C', names); }
  void Row(const QStringList& values) { List('R', values); }
  void Error(const QString& reason) {
    Put('E');
    Text(reason);
    std::fflush(out_);
  }
  void End() {
    Put('Z');
    std::fflush(out_);
  }

private:
  void Put(char c) { std::fputc(c, out_); }
  void Count(uint32_t n) {
    const unsigned char b[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    std::fwrite(b, 1, 4, out_);
  }
  void Text(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    Count(uint32_t(bytes.size()));
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out_);
  }
  void List(char kind, const QStringList& texts) {
    Put(kind);
    Count(uint32_t(texts.size()));
    for (const QString& t : texts) Text(t);
  }
  std::FILE* out_;
};

struct TMdbWireReply {
  bool Ended = false;  // the reader wrote everything
  QString Error;
  QStringList Names;
  QStringList Columns;
  std::vector<QStringList> Rows;
};

// Reads a reply; a malformed one is read as far as it goes (Ended then false).
inline TMdbWireReply ReadMdbWire(const QByteArray& bytes) {
  TMdbWireReply reply;
  qsizetype at = 0;
  auto count = [&](uint32_t& n) {
    if (at + 4 > bytes.size()) return false;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    n = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    at += 4;
    return true;
  };
  auto text = [&](QString& out) {
    uint32_t n = 0;
    if (!count(n) || qsizetype(n) > bytes.size() - at) return false;
    out = QString::fromUtf8(bytes.constData() + at, qsizetype(n));
    at += qsizetype(n);
    return true;
  };
  auto list = [&](QStringList& out) {
    uint32_t n = 0;
    if (!count(n) || qsizetype(n) > bytes.size() - at) return false;
    for (uint32_t i = 0; i < n; ++i) {
      QString t;
      if (!text(t)) return false;
      out << t;
    }
    return true;
  };
  while (at < bytes.size()) {
    const char kind = bytes[at++];
    if (kind == 'Z') {
      reply.Ended = at == bytes.size();
      return reply;
    }
    QString t;
    QStringList l;
    bool ok = false;
    switch (kind) {
      case 'N': ok = text(t); if (ok) reply.Names << t; break;
      case 'E': ok = text(reply.Error); break;
      case 'C': ok = list(reply.Columns); break;
      case 'R': ok = list(l); if (ok) reply.Rows.push_back(l); break;
      default: break;
    }
    if (!ok) return reply;
  }
  return reply;
}
