/*
 * Pulls the rows of the four level tables and the shape table into static vectors, where a row's
 * index is its place in its .inc file.
 */
#include "data/LevelTables.h"

const std::vector<std::string> LevelTableEC0::TabDef = {
#include "data/tables/LevelTableEC0.inc"
};

const std::vector<std::string> LevelTableER0::TabDef = {
#include "data/tables/LevelTableER0.inc"
};

const std::vector<std::string> LevelTableHC0::TabDef = {
#include "data/tables/LevelTableHC0.inc"
};

const std::vector<std::string> LevelTableHR0::TabDef = {
#include "data/tables/LevelTableHR0.inc"
};

const std::vector<std::string> ShapeAllTable::TabDef = {
#include "data/tables/ShapeAllTable.inc"
};
