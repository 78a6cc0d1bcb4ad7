// RFC 4180 CSV parser: one pass over the bytes, a field buffer and a record buffer.
#include "core/csv_reader.h"

#include <charconv>

namespace nimlet {

// Turns CSV text into records, wraps them in a table whose first record names the columns, and
// adds strict integer reading and field quoting for such text. ParseCsv walks one index over the
// bytes and moves each finished field into the current record, and each finished record into the
// result. CsvTable::Parse calls it, splits the header from the rows and keeps the fault as text,
// so a table can hold usable rows and an error at the same time. The functions share no state.
CsvParseResult ParseCsv(std::string_view text) {
  CsvParseResult result;
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  CsvRecord record;
  std::string field;
  int line = 1;
  size_t i = 0;
  const size_t n = text.size();
  bool recordStarted = false;  // anything (even an empty quoted field) seen on this record

  auto fail = [&](int at, std::string why) {
    result.ok = false;
    result.errorLine = at;
    result.error = std::move(why);
  };
  // A record's last field has no comma behind it, so it is pushed here. Both buffers are reset by
  // hand because a moved-from string or vector has no promised content.
  auto endRecord = [&] {
    record.fields.push_back(std::move(field));
    field.clear();
    result.records.push_back(std::move(record));
    record = CsvRecord();
    recordStarted = false;
  };

  while (i < n) {
    if (!recordStarted) {
      // Skip empty lines between records.
      if (text[i] == '\n') { ++line; ++i; continue; }
      // A CR counts as a line end just when an LF follows; a lone CR goes on as field data.
      if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') { ++line; i += 2; continue; }
      record.line = line;
      recordStarted = true;
    }
    if (text[i] == '"') {
      // Quoted field: runs to the closing quote, which must end the field.
      const int startLine = line;
      ++i;
      bool closed = false;
      while (i < n) {
        char c = text[i];
        if (c == '"') {
          // The doubled quote is tested before the closing one, so "a""b" in quotes yields a"b and
          // the field stays open.
          if (i + 1 < n && text[i + 1] == '"') { field.push_back('"'); i += 2; continue; }
          ++i;
          closed = true;
          break;
        }
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') { field.push_back('\n'); ++line; i += 2; continue; }
        if (c == '\n') ++line;
        field.push_back(c);
        ++i;
      }
      if (!closed) {
        fail(startLine, "quoted field is never closed");
        return result;
      }
      if (i < n && text[i] != ',' && text[i] != '\n' && !(text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')) {
        fail(line, "text after the closing quote of a field");
        return result;
      }
    } else {
      while (i < n && text[i] != ',' && text[i] != '\n' && !(text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')) {
        if (text[i] == '"') {
          fail(line, "quote inside an unquoted field (quote the whole field and double the quote)");
          return result;
        }
        field.push_back(text[i]);
        ++i;
      }
    }
    if (i >= n) break;
    if (text[i] == ',') {
      record.fields.push_back(std::move(field));
      field.clear();
      ++i;
      if (i >= n) break;  // "a,b," at the very end: the last field is empty
      continue;
    }
    // Line end.
    i += (text[i] == '\r') ? 2 : 1;
    ++line;
    endRecord();
  }
  // Closes a record that ended with the text instead of a line end. After "a,b," the flag is still
  // set and the field buffer is empty, so the record gets a third, empty field.
  if (recordStarted) endRecord();
  return result;
}

CsvTable CsvTable::Parse(std::string_view text) {
  CsvTable table;
  CsvParseResult parsed = ParseCsv(text);
  if (!parsed.ok) table.error_ = "line " + std::to_string(parsed.errorLine) + ": " + parsed.error;
  if (parsed.records.empty()) return table;
  table.header_ = std::move(parsed.records.front().fields);
  table.headerLine_ = parsed.records.front().line;
  // The early return above guarantees a first record, so begin() + 1 is valid; with a header alone
  // the range is empty.
  table.rows_.assign(std::make_move_iterator(parsed.records.begin() + 1),
                     std::make_move_iterator(parsed.records.end()));
  return table;
}

int CsvTable::Column(std::string_view name) const {
  for (size_t c = 0; c < header_.size(); ++c)
    if (header_[c] == name) return static_cast<int>(c);
  return -1;
}

std::optional<int32_t> ParseInt32(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars accepts a leading '-' but no '+', and no spaces: exactly our rule.
  int32_t value = 0;
  auto [end, ec] = std::from_chars(first, last, value);
  // Both tests are needed: ec catches "abc" and numbers outside 32 bits, while end catches a tail,
  // as in "12a", where 12 was read without error.
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}

std::string CsvQuote(std::string_view field) {
  bool needs = field.find_first_of(",\"\r\n") != std::string_view::npos;
  if (!field.empty() && (field.front() == ' ' || field.back() == ' ')) needs = true;
  if (!needs) return std::string(field);
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += "\"\"";
    else out.push_back(c);
  }
  out += '"';
  return out;
}

}  // namespace nimlet
