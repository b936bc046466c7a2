#include "foundation/StringsBuilder.h"

#include "foundation/HtmlUtils.h"
#include "foundation/TextCodec.h"

int PosAfter(int start, const QString& text, const QString& search) {
  if (start <= 0 || start > text.size() || search.isEmpty()) return 0;
  const qsizetype i = text.indexOf(search, start, Qt::CaseSensitive);
  return i < 0 ? 0 : int(i + 1);
}

TStringsBuilder::TStringsBuilder(int capacityBytes) { text_.reserve(qMax(0, capacityBytes / 2)); }

void TStringsBuilder::Clear() { text_.clear(); }

void TStringsBuilder::Add(const QString& text) { text_ += text; }

void TStringsBuilder::AddPChar(const char16_t* text) {
  if (text) text_ += QString::fromUtf16(text);
}

void TStringsBuilder::Add3(const QString& a, const QString& b, const QString& c) {
  Add(a);
  Add(b);
  Add(c);
}

void TStringsBuilder::AddLine(const QString& text) {
  Add(text);
  AddCrLf();
}

void TStringsBuilder::AddCrLf() { text_ += QStringLiteral("\r\n"); }

void TStringsBuilder::AddParagraph(const QString& text) { Add(QStringLiteral("<p>") + text + QStringLiteral("</p>")); }

void TStringsBuilder::AddUnique(const QString& text, bool asParagraph) {
  if (Pos(text) > 0) return;
  if (asParagraph) AddParagraph(text);
  else Add(text);
}

void TStringsBuilder::ResetText(const QString& text) {
  text_.clear();
  Add(text);
}

void TStringsBuilder::SetText(const QString& text) { text_ = text; }

void TStringsBuilder::Truncate(int index) {
  if (index < 0) index = 0;
  if (index < text_.size()) text_.truncate(index);
}

void TStringsBuilder::Delete(int position, int count) {
  if (count <= 0 || position < 1 || position >= Length()) return;
  text_.remove(position - 1, count);
}

void TStringsBuilder::InsertAt(int position, const QString& text) {
  if (position < 1) position = 1;
  if (position > Length() + 1) position = Length() + 1;
  text_.insert(position - 1, text);
}

int TStringsBuilder::Pos(const QString& text) const {
  if (text.isEmpty()) return 0;
  const qsizetype i = text_.indexOf(text, 0, Qt::CaseSensitive);
  return i < 0 ? 0 : int(i + 1);
}

int TStringsBuilder::PosFrom(int start, const QString& text) const { return PosAfter(start, text_, text); }

bool TStringsBuilder::Contains(const QString& text) const { return text_.contains(text, Qt::CaseInsensitive); }

void TStringsBuilder::ReplaceAll(const QString& search, const QString& replacement) {
  ReplaceFlags(search, replacement, TReplaceFlags{true, true});
}

void TStringsBuilder::ReplaceFlags(const QString& search, const QString& replacement, TReplaceFlags flags) {
  if (search.isEmpty()) return;
  const Qt::CaseSensitivity cs = flags.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
  if (flags.replaceAll) {
    text_.replace(search, replacement, cs);
  } else {
    const qsizetype i = text_.indexOf(search, 0, cs);
    if (i >= 0) text_.replace(i, search.size(), replacement);
  }
}

void TStringsBuilder::ContentAccentsToHtml() { text_ = AccentsToHtml(text_); }

bool TStringsBuilder::SaveToFile(const QString& path) const { return WriteTextFile(path, text_); }

bool TStringsBuilder::LoadFromFile(const QString& path) {
  const std::optional<QString> text = ReadTextFile(path);
  if (!text) return false;
  ResetText(*text);
  return true;
}
