#pragma once
// The pseudo-language's table, written by scripts/po-tables --pseudo from the .pot into the
// build folder and linked only where it is wanted (the desktop game and the layout tests):
// catalogue::AddPseudo(catalogue::pseudo::Table()) makes it a language.

#include "state/CatalogueTables.h"

namespace catalogue::pseudo {

const tables::Table& Table();

}  // namespace catalogue::pseudo
