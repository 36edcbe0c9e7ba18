// The built-in level and shape tables: one record string per row.
//
// Rows live in data/tables/*.inc, written by the content generator (one C++ string literal
// and a comma per line). A level index reaches a row through LevelReader::SelectLevelRow;
// rows past the end of a table read as the empty record.
#pragma once

#include <string>
#include <vector>

// Easy, fixed sequence.
struct LevelTableEC0 { static const std::vector<std::string> TabDef; };
// Easy, reached only by random play.
struct LevelTableER0 { static const std::vector<std::string> TabDef; };
// Hard, fixed sequence.
struct LevelTableHC0 { static const std::vector<std::string> TabDef; };
// Hard, reached only by random play.
struct LevelTableHR0 { static const std::vector<std::string> TabDef; };
// Shapes, indexed by the shape number of a group record.
struct ShapeAllTable { static const std::vector<std::string> TabDef; };
