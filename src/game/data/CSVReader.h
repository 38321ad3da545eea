#pragma once
// The balance tables: comma-separated text resources read into rows of typed
// cells. A cell is an integer, a real number or a text, decided by its text alone
// when the table is read; reading a cell as another kind, or a column a row
// lacks, throws Csv_Error: the operation reading the cell fails instead of
// going on with a guessed value. Main thread only (resources).
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// A data error in a table: a cell of the wrong kind, a missing column, a spin
// table with too many rows for its selector. The message names the table, line
// and column.
class Csv_Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Csv_Cell {
 public:
  enum class Kind { Integer, Real, Text };

  Csv_Cell() : value_(std::string()) {}
  explicit Csv_Cell(int v) : value_(v) {}
  explicit Csv_Cell(float v) : value_(v) {}
  explicit Csv_Cell(std::string v) : value_(std::move(v)) {}

  // The cell a text (already trimmed) converts to: a 32-bit integer (optional
  // white space, optional sign, digits, optional white space), else a finite
  // float (optional sign, digits with an optional "." fraction, optional
  // exponent, optional surrounding white space; "." whatever the locale), else
  // the text itself.
  static Csv_Cell From_Text(std::string_view text);

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  bool Is_Integer() const { return kind() == Kind::Integer; }
  bool Is_Real() const { return kind() == Kind::Real; }
  bool Is_Text() const { return kind() == Kind::Text; }
  // Throw Csv_Error (with `where` in the message) unless the cell holds that kind.
  int Integer(std::string_view where = {}) const;
  float Real(std::string_view where = {}) const;
  const std::string& Text(std::string_view where = {}) const;
  // The cell as shown on screen, whatever its kind (5, 0.5, abc).
  std::string Display() const;

  bool operator==(const Csv_Cell&) const = default;

 private:
  std::variant<int, float, std::string> value_;
};

const char* Csv_Kind_Name(Csv_Cell::Kind kind);  // "integer", "real number", "text"

// One row: cells by column name, in column order.
class Csv_Row {
 public:
  Csv_Row() = default;
  Csv_Row(std::shared_ptr<const std::string> table, int line) : table_(std::move(table)), line_(line) {}

  // Stores `cell` under `column`, replacing a cell stored earlier under the same name.
  void Set(std::string column, Csv_Cell cell);
  bool Has(std::string_view column) const { return Find(column) != nullptr; }
  const Csv_Cell* Find(std::string_view column) const;
  // Throw Csv_Error when the column is missing or holds another kind.
  const Csv_Cell& Get(std::string_view column) const;
  int Integer(std::string_view column) const;
  float Real(std::string_view column) const;
  const std::string& Text(std::string_view column) const;
  std::string Display(std::string_view column) const;

  const std::vector<std::pair<std::string, Csv_Cell>>& Cells() const { return cells_; }
  // "gun line 4" (table name and line number in the file, from 1) for messages.
  std::string Where() const;
  bool operator==(const Csv_Row& other) const { return cells_ == other.cells_; }

 private:
  std::shared_ptr<const std::string> table_;
  int line_ = 0;
  std::vector<std::pair<std::string, Csv_Cell>> cells_;
};

using Csv_Table = std::vector<Csv_Row>;

class CSVReader {
 public:
  // The reader's patterns, kept as text for reference and for the test that
  // checks the hand-written splitting against PCRE2.
  static constexpr const char* LINE_SPLIT_RE = R"(\r\n|\n\r|\n|\r)";
  static constexpr const char* SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
  static constexpr char TRIM_CHARS[] = {'"'};

  // The rows of the text resource "Csv/" + file. A missing resource logs an
  // error and gives an empty table.
  static Csv_Table Read(const std::string& file);
  // The rows of a CSV text; `name` labels error messages. A leading UTF-8 byte
  // order mark is skipped.
  static Csv_Table Parse(std::string_view text, const std::string& name = "csv");

  // The splitting steps, exactly as the two patterns split: lines at CR LF, LF CR,
  // LF or CR (an empty piece is an empty line); cells at every comma followed by
  // an even number of double quotes up to the end of the line. Both are
  // eng::csv's (CsvSplit.h), shared with the framework's tables; the cells here
  // keep their own meaning (Clean_Cell drops backslashes and the header is taken
  // as written, while the framework turns backslash-n into a line break and
  // normalises numbers), so each reader cleans its own cells.
  static std::vector<std::string_view> Split_Lines(std::string_view text);
  static std::vector<std::string_view> Split_Cells(std::string_view line);
  // A cell's text after quote trimming and backslash removal.
  static std::string Clean_Cell(std::string_view cell);
};
