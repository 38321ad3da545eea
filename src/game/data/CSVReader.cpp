/*
 * Turns CSV text into rows of typed cells and reads them back strictly. Read loads a resource and
 * hands it to Parse, which splits lines and cells, cleans each cell and lets From_Text settle its
 * kind. Typed reads then go from Csv_Row through Get to the cell's own accessor, and a missing
 * column or another kind throws Csv_Error. The kind is fixed at parsing and is not converted on
 * reading.
 */
#include "game/data/CSVReader.h"

#include <charconv>
#include <cmath>

#include "game/data/Json.h"
#include "platform/core/CsvSplit.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed. Plain
// comparisons keep the result independent of the locale.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool ParseInteger(std::string_view s, int& out) {
  s = TrimSpace(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  int64_t v = 0;
  for (char c : s) {
    if (!IsDigit(c)) return false;
    v = v * 10 + (c - '0');
    // The limit is one above INT32_MAX so that -2147483648 gets through; a positive 2147483648 is
    // turned down by the range check below. Stopping here also keeps a long run of digits from
    // overflowing the 64-bit sum.
    if (v > int64_t{INT32_MAX} + 1) return false;
  }
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool ParseReal(std::string_view s, float& out) {
  s = TrimSpace(s);
  std::string_view body = s;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
  // Check the grammar first: from_chars would also take "inf", "nan" and hex forms.
  std::size_t i = 0, n = body.size(), intDigits = 0, fracDigits = 0;
  while (i < n && IsDigit(body[i])) ++i, ++intDigits;
  if (i < n && body[i] == '.') {
    ++i;
    while (i < n && IsDigit(body[i])) ++i, ++fracDigits;
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." does not. Past this
  // check s cannot be empty, which s.front() below relies on.
  if (intDigits + fracDigits == 0) return false;
  if (i < n && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < n && (body[i] == '+' || body[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < n && IsDigit(body[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  // Anything left over, as in "1.5x", makes the cell text.
  if (i != n) return false;
  // from_chars takes no '+' and no lone trailing '.', so hand it the number in its own form.
  std::string digits;
  if (s.front() == '-') digits += '-';
  std::size_t dot = body.find('.');
  // With no fraction digits the point is cut out: "5." becomes "5" and "5.e3" becomes "5e3". A
  // leading '+' is already gone, because body starts after the sign.
  if (dot != std::string_view::npos && fracDigits == 0) {
    digits += body.substr(0, dot);
    digits += body.substr(dot + 1);
  } else {
    digits += body;
  }
  float v = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  // Out of float range stays text: a table holds no infinities.
  if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

// --- Cells ---------------------------------------------------------------------------

const char* Csv_Kind_Name(Csv_Cell::Kind kind) {
  switch (kind) {
    case Csv_Cell::Kind::Integer: return "integer";
    case Csv_Cell::Kind::Real: return "real number";
    case Csv_Cell::Kind::Text: return "text";
  }
  return "?";
}

Csv_Cell Csv_Cell::From_Text(std::string_view text) {
  int i;
  // Integer must be tried first, since "5" also fits the grammar for reals. "5.0" becomes a real,
  // and so does "2147483648", which is too big for an int; an empty cell ends up as text.
  if (ParseInteger(text, i)) return Csv_Cell(i);
  float f;
  if (ParseReal(text, f)) return Csv_Cell(f);
  return Csv_Cell(std::string(text));
}

namespace {
[[noreturn]] void ThrowKind(std::string_view where, Csv_Cell::Kind wanted, const Csv_Cell& cell) {
  std::string msg = where.empty() ? std::string("csv cell") : std::string(where);
  msg += ": expected ";
  msg += wanted == Csv_Cell::Kind::Integer ? "an integer" : wanted == Csv_Cell::Kind::Real ? "a real number" : "a text";
  msg += ", found the ";
  msg += Csv_Kind_Name(cell.kind());
  msg += " '" + cell.Display() + "'";
  throw Csv_Error(msg);
}
}  // namespace

int Csv_Cell::Integer(std::string_view where) const {
  if (!Is_Integer()) ThrowKind(where, Kind::Integer, *this);
  return std::get<int>(value_);
}

float Csv_Cell::Real(std::string_view where) const {
  // Integers are not widened: a cell written as 5 throws here, so a column read as real needs 5.0
  // or similar.
  if (!Is_Real()) ThrowKind(where, Kind::Real, *this);
  return std::get<float>(value_);
}

const std::string& Csv_Cell::Text(std::string_view where) const {
  if (!Is_Text()) ThrowKind(where, Kind::Text, *this);
  return std::get<std::string>(value_);
}

std::string Csv_Cell::Display() const {
  switch (kind()) {
    case Kind::Integer: return std::to_string(std::get<int>(value_));
    case Kind::Real: {
      char buf[32];
      // Gives the shortest digits that read back as the same float, which fit easily in 32 bytes;
      // a real 5.0 therefore shows as "5".
      auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), std::get<float>(value_));
      (void)ec;
      return std::string(buf, end);
    }
    case Kind::Text: return std::get<std::string>(value_);
  }
  return {};
}

// --- Rows ----------------------------------------------------------------------------

void Csv_Row::Set(std::string column, Csv_Cell cell) {
  // A repeated column keeps its first position but takes the last value: header "a,b,a" over
  // "1,2,3" gives a = 3, b = 2.
  for (auto& [name, value] : cells_)
    if (name == column) {
      value = std::move(cell);
      return;
    }
  cells_.emplace_back(std::move(column), std::move(cell));
}

// The pointer leads into cells_, so it holds only until a later Set adds a column.
const Csv_Cell* Csv_Row::Find(std::string_view column) const {
  for (const auto& [name, value] : cells_)
    if (name == column) return &value;
  return nullptr;
}

std::string Csv_Row::Where() const {
  return (table_ ? *table_ : std::string("csv")) + " line " + std::to_string(line_);
}

const Csv_Cell& Csv_Row::Get(std::string_view column) const {
  if (const Csv_Cell* cell = Find(column)) return *cell;
  throw Csv_Error(Where() + ": no column '" + std::string(column) + "'");
}

int Csv_Row::Integer(std::string_view column) const {
  return Get(column).Integer(Where() + " column '" + std::string(column) + "'");
}

float Csv_Row::Real(std::string_view column) const {
  return Get(column).Real(Where() + " column '" + std::string(column) + "'");
}

const std::string& Csv_Row::Text(std::string_view column) const {
  return Get(column).Text(Where() + " column '" + std::string(column) + "'");
}

std::string Csv_Row::Display(std::string_view column) const { return Get(column).Display(); }

// --- Reading -------------------------------------------------------------------------

std::vector<std::string_view> CSVReader::Split_Lines(std::string_view text) { return eng::csv::SplitLines(text); }

std::vector<std::string_view> CSVReader::Split_Cells(std::string_view line) { return eng::csv::SplitCells(line); }

// Strips every quote at both ends, not just one pair, and leaves inner quotes and outer spaces
// alone.
std::string CSVReader::Clean_Cell(std::string_view cell) {
  while (!cell.empty() && cell.front() == TRIM_CHARS[0]) cell.remove_prefix(1);
  while (!cell.empty() && cell.back() == TRIM_CHARS[0]) cell.remove_suffix(1);
  std::string out;
  out.reserve(cell.size());
  for (char c : cell)
    if (c != '\\') out += c;
  return out;
}

Csv_Table CSVReader::Parse(std::string_view text, const std::string& name) {
  // The header is not cleaned, so a byte order mark left in place would become part of the first
  // column's name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Csv_Table rows;
  auto lines = Split_Lines(text);
  if (lines.size() < 2) return rows;
  std::vector<std::string> header;
  for (auto h : Split_Cells(lines[0])) header.emplace_back(h);
  // All rows share this one name, and each keeps it alive, so a row copied out of the table can
  // still say where it came from.
  auto table = std::make_shared<const std::string>(name);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    auto cells = Split_Cells(lines[i]);
    // Skips blank lines and rows without a first cell. The test sees the raw cell, so one written
    // as two quotes counts as filled and its row stays.
    if (cells.empty() || cells[0].empty()) continue;
    Csv_Row row(table, static_cast<int>(i + 1));
    // Cells beyond the header are dropped. A row that is too short simply lacks its last columns:
    // Has returns false for them and Get throws.
    for (std::size_t j = 0; j < header.size() && j < cells.size(); ++j)
      row.Set(header[j], Csv_Cell::From_Text(Clean_Cell(cells[j])));
    rows.push_back(std::move(row));
  }
  return rows;
}

Csv_Table CSVReader::Read(const std::string& file) {
  auto text = eng::LoadTextAsset("Csv/" + file);  // logs the missing resource
  if (!text) return {};
  return Parse(*text, file);
}
