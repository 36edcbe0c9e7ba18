#pragma once
// The player's language and the one lookup of every text the player reads.
//
// Texts are written in code in English (the message id) and looked up with Tr(); the
// translations come from po/<code>.po, turned into tables at build time
// (scripts/po-tables, docs/translating.md). A text a catalogue lacks reads in English.

#include <span>
#include <string>
#include <string_view>

namespace catalogue {

namespace tables { struct Table; }

struct Language {
    const char* code;        // the .po file's name: "de", "pt_BR", "zh_TW"
    const char* systemName;  // the name the platform's language list gives it: "German"
    const char* nativeName;  // what the menu's language choice shows: "Deutsch"
};

// The languages the game speaks, English first, in the order the menu offers them.
std::span<const Language> Languages();
// The language with that code or platform name; nullptr when the game does not speak it.
const Language* ByCode(std::string_view code);
const Language* BySystemName(std::string_view name);

// The language the game speaks: the stored choice when it names one, else the system
// language's platform name, else English.
const Language& Settle(std::string_view storedChoice, std::string_view systemName);
// The cross-scene language name for a platform name: "Chinese" for either Chinese script.
std::string SharedName(std::string_view systemName);

// The pseudo-language (scripts/po-tables --pseudo): every text with accents and 40 % longer,
// for the layout tests and a developer's look at a long language (--lang Pseudo on the
// desktop). The menu never offers it; ByCode("pseudo") and BySystemName("Pseudo") find it
// once the build has added its table. Its catalogue_pseudo table is built beside the game's.
void AddPseudo(const tables::Table& table);
const Language& Pseudo();

// The language texts are looked up in (English until set; an unknown code sets English).
void Use(std::string_view code);
const Language& Current();

// The text in the current language, or msgid itself when its catalogue has no entry.
const char* Lookup(const char* msgid);
// The same in a named language (tests, and the menu's language choice).
const char* LookupIn(std::string_view code, const char* msgid);
// A text whose English is also another text's, told apart by a context ("saved game").
const char* LookupWith(const char* context, const char* msgid);

// Puts a value where the translated text has its "%d" or "%s".
std::string Fill(std::string_view text, std::string_view value);

}  // namespace catalogue

// The one lookup. xgettext extracts its argument (scripts/update-pot).
inline const char* Tr(const char* msgid) { return catalogue::Lookup(msgid); }
// The one lookup for a word the English spells the same in two places.
inline const char* TrIn(const char* context, const char* msgid) { return catalogue::LookupWith(context, msgid); }
// Marks a text for the catalogue where it is written in a table, to be looked up later.
constexpr const char* N_(const char* msgid) { return msgid; }
// Tr() with one number or word put in: TrFill("%d levels", 140).
inline std::string TrFill(const char* msgid, std::string_view value) { return catalogue::Fill(Tr(msgid), value); }
inline std::string TrFill(const char* msgid, int value) { return TrFill(msgid, std::to_string(value)); }
