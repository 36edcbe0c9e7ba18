/*
 * Turns an English message id into text in the chosen language. Use keeps one choice for the whole
 * program in current; Lookup goes from its code to a table, searches that, and hands back the very
 * pointer it was given when there is no table or no entry. LookupWith relies on that pointer to
 * notice a miss. Settle only picks a language and does not switch to it.
 */
#include "state/Catalogue.h"

#include "state/CatalogueTables.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace catalogue {

namespace {

constexpr std::array<Language, 12> kLanguages = {{
    {"en", "English", "English"},
    {"zh_CN", "ChineseSimplified", "简体中文"},
    {"zh_TW", "ChineseTraditional", "繁體中文"},
    {"ja", "Japanese", "日本語"},
    {"ko", "Korean", "한국어"},
    {"es", "Spanish", "Español"},
    {"pt_BR", "Portuguese", "Português (Brasil)"},
    {"fr", "French", "Français"},
    {"de", "German", "Deutsch"},
    {"it", "Italian", "Italiano"},
    {"ru", "Russian", "Русский"},
    {"tr", "Turkish", "Türkçe"},
}};

constexpr Language kPseudo{"pseudo", "Pseudo", "Pséüdö"};
const tables::Table* pseudoTable = nullptr;

// Starts as a constant address, so the Use call that a reset makes while other statics are still
// being set up finds it ready.
const Language* current = &kLanguages[0];

const tables::Table* TableFor(std::string_view code) {
    if (pseudoTable && code == kPseudo.code) return pseudoTable;
    for (const tables::Table& t : tables::All())
        if (code == t.code) return &t;
    return nullptr;
}

const char* Find(const tables::Table* t, const char* msgid) {
    if (!t || !msgid) return msgid;
    // The generator writes each table sorted by message id, in byte order.
    auto less = [](const tables::Entry& e, const char* id) { return std::strcmp(e.id, id) < 0; };
    const tables::Entry* end = t->entries + t->count;
    // The first id not less than msgid may be a different one, or the end, so both are tested.
    const tables::Entry* e = std::lower_bound(t->entries, end, msgid, less);
    return e != end && std::strcmp(e->id, msgid) == 0 ? e->text : msgid;
}

}  // namespace

std::span<const Language> Languages() { return kLanguages; }

const Language* ByCode(std::string_view code) {
    for (const Language& l : kLanguages)
        if (code == l.code) return &l;
    return pseudoTable && code == kPseudo.code ? &kPseudo : nullptr;
}

const Language* BySystemName(std::string_view name) {
    for (const Language& l : kLanguages)
        if (name == l.systemName) return &l;
    return pseudoTable && name == kPseudo.systemName ? &kPseudo : nullptr;
}

// Only the address is kept, so the table must outlive every later lookup.
void AddPseudo(const tables::Table& table) { pseudoTable = &table; }

const Language& Pseudo() { return kPseudo; }

const Language& Settle(std::string_view storedChoice, std::string_view systemName) {
    if (const Language* l = ByCode(storedChoice)) return *l;
    if (const Language* l = BySystemName(systemName)) return *l;
    return kLanguages[0];
}

std::string SharedName(std::string_view systemName) {
    if (systemName == "ChineseTraditional" || systemName == "ChineseSimplified") return "Chinese";
    return std::string(systemName);
}

void Use(std::string_view code) {
    const Language* l = ByCode(code);
    current = l ? l : &kLanguages[0];
}

const Language& Current() { return *current; }

const char* Lookup(const char* msgid) { return LookupIn(current->code, msgid); }

const char* LookupIn(std::string_view code, const char* msgid) { return Find(TableFor(code), msgid); }

const char* LookupWith(const char* context, const char* msgid) {
    // gettext's own spelling of a context: the context, a 0x04 byte, the id.
    std::string key = std::string(context) + '\x04' + msgid;
    // A miss comes back as key's own buffer, which dies with this function, so the plain msgid is
    // returned instead.
    const char* t = Lookup(key.c_str());
    return t == key.c_str() ? msgid : t;
}

// Puts in one value only: at the first "%d" if there is one, otherwise at the first "%s". Without
// either the text comes back unchanged.
std::string Fill(std::string_view text, std::string_view value) {
    std::string out(text);
    for (const char* mark : {"%d", "%s"})
        if (auto at = out.find(mark); at != std::string::npos) return out.replace(at, 2, value);
    return out;
}

}  // namespace catalogue
