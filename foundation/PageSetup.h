#pragma once
// The page setup of printed pages: margins (inches), header and footer lines in
// page-setup codes, their font as a style rule, and whether backgrounds print.
// The values live in the program's settings, group "PageSetup". Before the
// program prints a page it writes its own values there; afterwards it writes
// back the values found at start-up, which the user may have set in a page
// setup of his own.
//
// Codes of the header and footer lines: &w page title, &u address, &d date,
// &p page number, &P number of pages, &b the next alignment position (left,
// then centre, then right), && an ampersand.

#include <QString>
#include <array>
#include <optional>

class QSettings;

// Margins as texts: left, right, top, bottom.
using T4Str = std::array<QString, 4>;

struct TRegisterPrintOptions {
  T4Str margins;
  QString unused;  // carried along, neither read nor written here
  QString printBackground;  // "yes" or "no"
  QString header;
  QString footer;
};

// The footer lines of the program's own printed pages carry this name: a
// start-up copy holding it is the program's printing values left behind, not
// the user's.
inline const QString PrintFooterSignature = QStringLiteral("Myrel-Astro");

// The settings keys, in the order of the saved copy.
struct TPageSetupValues {
  QString marginLeft, marginRight, marginTop, marginBottom, header, footer, font, printBackground;
  bool operator==(const TPageSetupValues&) const = default;
};

class TPageSetupStore {
public:
  // `settings`: where the values live (the program's settings when null).
  explicit TPageSetupStore(QSettings* settings = nullptr);

  void SavePageSetup();
  void RestorePageSetup();
  // `fontRule`: the header and footer font (CssFontRule); written with a footer
  // only when the saved copy has a font.
  void SetPageSetupForPrint(const QString& header, const QString& footer, const QString& background,
                            const QString& fontRule);
  void GetPageSetupOptions(TRegisterPrintOptions& options);
  void SetPageSetupOptions(const TRegisterPrintOptions& options);

  // The values in the settings now.
  TPageSetupValues Current() const;
  const TPageSetupValues& Saved() const { return saved_; }
  bool IsSaved() const { return isSaved_; }

private:
  void Write(const TPageSetupValues& values);
  QSettings& Settings() const;

  QSettings* settings_;
  TPageSetupValues saved_;
  bool isSaved_ = false;
};

// The program's one store, over its settings.
TPageSetupStore& PageSetupStore();
void SavePageSetup();
void RestorePageSetup();
// False, with nothing written, when a footer needs the font rule and the
// language folder's style sheet gives none: the print command then stops.
bool SetPageSetupForPrint(const QString& header, const QString& footer, const QString& background);
void GetPageSetupOptions(TRegisterPrintOptions& options);
void SetPageSetupOptions(const TRegisterPrintOptions& options);

// The header and footer font rule made from the "#basedocument *{" rule of a
// style sheet: "font-family: F; font-size: 3.2mm; padding: 2px; color:
// rgb(r,g,b);". Empty when the rule, its family or a six-digit colour is missing.
std::optional<QString> CssFontRuleOf(const QString& styleSheet);
// CssFontRuleOf the language folder's "css/stylezulinterp.css".
std::optional<QString> CssFontRule();

// What the codes of a header or footer line stand for on one page.
struct TPageContext {
  QString title;
  QString url;
  QString date;  // already formatted ("dd/MM/yyyy")
  int page = 1;
  int pages = 1;
};

// A header or footer line with its codes replaced, cut at its &b codes into
// the texts at the left, in the centre and at the right.
std::array<QString, 3> ExpandPageSetupCodes(const QString& line, const TPageContext& page);
