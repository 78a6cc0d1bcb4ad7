// RFC 4180 CSV reading for the master data tables, with line numbers for messages.
//
// Contract:
// - Input is UTF-8 text. A leading byte-order mark is dropped. Records end at LF or
//   CR LF; the last record may lack its line end. Fields are separated by ",".
// - A field that starts with '"' is quoted: it runs to the next lone '"', may hold
//   commas, line breaks (kept as they are, CR LF turned into LF) and doubled quotes ("").
// - Malformed text (an unterminated quote, a quote inside an unquoted field, text after
//   a closing quote) stops parsing: the result keeps the records before the fault and
//   says where it is. Nothing throws.
// - Empty lines carry no record and are skipped (the table's own row numbering is what
//   the game uses, so a stray blank line must not become a row).
// Pure functions, any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimlet {

struct CsvRecord {
  std::vector<std::string> fields;
  int line = 0;  // 1-based line on which the record starts
};

struct CsvParseResult {
  std::vector<CsvRecord> records;
  bool ok = true;
  int errorLine = 0;      // line of the fault when !ok
  std::string error;      // what is wrong, when !ok
};

CsvParseResult ParseCsv(std::string_view text);

// A parsed table whose first record names the fields.
class CsvTable {
 public:
  // Parses text; the first record becomes the header. On a fault the records before it
  // are kept and Error() tells why. An empty text gives an empty header and no rows.
  static CsvTable Parse(std::string_view text);

  const std::vector<std::string>& Header() const { return header_; }
  const std::vector<CsvRecord>& Rows() const { return rows_; }
  int HeaderLine() const { return headerLine_; }
  // Column of a field name (exact, case-sensitive), or -1.
  int Column(std::string_view name) const;

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  std::vector<std::string> header_;
  std::vector<CsvRecord> rows_;
  int headerLine_ = 0;
  std::string error_;
};

// Strict decimal integer: optional '-', digits only, no spaces, inside 32 bits.
std::optional<int32_t> ParseInt32(std::string_view text);

// Quotes a field when it needs it (comma, quote, CR or LF, or leading/trailing space).
std::string CsvQuote(std::string_view field);

}  // namespace nimlet
