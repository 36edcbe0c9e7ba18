#pragma once
// The translations as the build compiles them: one table per po/<code>.po, written by
// scripts/po-tables into the build folder. Only state/Catalogue.cpp reads them.

#include <cstddef>
#include <span>

namespace catalogue::tables {

struct Entry {
    const char* id;    // the English message id
    const char* text;  // its translation
};

struct Table {
    const char* code;  // the .po file's name
    const Entry* entries;  // sorted by id, in byte order
    std::size_t count;
};

std::span<const Table> All();

}  // namespace catalogue::tables
