#pragma once
// The builder of long HTML pages: appends many small pieces, finds markers,
// inserts, deletes and replaces, and saves or loads the whole text. The text
// grows as needed: nothing appended is ever dropped, and a file of any size
// loads whole. The capacity given at creation is only the first reservation.
#include <QString>

#include "foundation/FormatText.h"

// 0 when start is 0 or less or beyond the text; else the 1-based position of the
// first occurrence of `search` that begins after the first `start` characters.
int PosAfter(int start, const QString& text, const QString& search);

struct TReplaceFlags {
  bool replaceAll = true;
  bool ignoreCase = true;
};

class TStringsBuilder {
public:
  explicit TStringsBuilder(int capacityBytes = 20000);

  void Clear();
  int Length() const { return int(text_.size()); }
  void Add(const QString& text);
  void AddPChar(const char16_t* text);
  void Add3(const QString& a, const QString& b, const QString& c);
  void AddLine(const QString& text);
  void AddCrLf();
  void AddParagraph(const QString& text);
  template <typename... A>
  void AddFormat(const QString& pattern, const A&... args) {
    Add(Format(pattern, args...));
  }
  void AddUnique(const QString& text, bool asParagraph);
  void ResetText(const QString& text);
  void SetText(const QString& text);
  const QString& GetText() const { return text_; }
  void Truncate(int index);
  void Delete(int position, int count);
  void InsertAt(int position, const QString& text);
  int Pos(const QString& text) const;
  int PosFrom(int start, const QString& text) const;
  bool Contains(const QString& text) const;
  void ReplaceAll(const QString& search, const QString& replacement);
  void ReplaceFlags(const QString& search, const QString& replacement, TReplaceFlags flags);
  void ContentAccentsToHtml();
  // UTF-8 without a byte-order mark, replacing the file atomically; false when it cannot be written.
  bool SaveToFile(const QString& path) const;
  // The file's text (a leading byte-order mark dropped; Windows-1252 when not
  // UTF-8); false, and the content unchanged, when it cannot be read.
  bool LoadFromFile(const QString& path);

private:
  QString text_;
};
