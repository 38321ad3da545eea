// longshot-tool csv dump: a balance table as JSON, typed as the game reads it.
#include "app/tool/CsvCommands.h"

#include <cstdio>
#include <string>

#include "game/data/CSVReader.h"
#include "game/data/Json.h"
#include "platform/core/FileSystem.h"

namespace tool {

int RunCsv(const Args& args) {
  if (args.empty() || args[0] != "dump") return UsageError("csv needs dump");
  if (args.size() != 2) return UsageError("csv dump takes one FILE");
  const std::string& path = args[1];
  auto text = ReadInput(path);
  if (!text) return 1;
  Csv_Table table = CSVReader::Parse(*text, eng::fs::FileName(path));

  // One row per line: an integer cell as a JSON integer, a real cell as a number
  // with a point or exponent, a text cell as a string.
  std::string out = "[";
  for (const Csv_Row& row : table) {
    out += out.size() == 1 ? "\n" : ",\n";
    std::string line;
    game_data::JsonWriter w(line);
    w.BeginObject();
    for (const auto& [column, cell] : row.Cells()) {
      if (!game_data::IsValidUtf8(column)) return Fail(path, "a column name is not valid UTF-8");
      w.Key(column);
      switch (cell.kind()) {
        case Csv_Cell::Kind::Integer: w.Int(cell.Integer()); break;
        case Csv_Cell::Kind::Real: w.Real(cell.Real()); break;
        case Csv_Cell::Kind::Text:
          if (!game_data::IsValidUtf8(cell.Text()))
            return Fail(path, row.Where() + " column '" + column + "': the text is not valid UTF-8");
          w.String(cell.Text());
          break;
      }
    }
    w.EndObject();
    w.Finish();
    out += line;
  }
  out += out.size() == 1 ? "]\n" : "\n]\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

}  // namespace tool
