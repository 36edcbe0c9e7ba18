// The browser store's record text, as start-up reads a copy: a record that decodes writes
// back to one that decodes to the same values and sequence; of two copies, start-up believes
// one that decodes, the newer, and with neither whole only the lines that still read.
#include "FuzzSupport.h"

#include "platform/web/SettingsRecord.h"

#include <cstring>

namespace {

bool Same(const webstore::Values& a, const webstore::Values& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        const auto &x = ia->second, &y = ib->second;
        if (ia->first != ib->first || x.kind != y.kind || x.i != y.i || x.s != y.s) return false;
        if (std::memcmp(&x.f, &y.f, sizeof x.f) != 0) return false;  // the exact bits, NaN too
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::Text(data, size);
    const webstore::Decoded d = webstore::DecodeRecord(text);
    if (d.ok) {
        const webstore::Decoded again = webstore::DecodeRecord(webstore::EncodeRecord(d.seq, d.values));
        FUZZ_CHECK(again.ok, "a record written back decodes");
        FUZZ_CHECK(again.seq == d.seq && Same(again.values, d.values), "a record written back holds the same");
    } else {
        FUZZ_CHECK(!d.error.empty(), "a refused record says why");
    }

    // The input split at its first NUL (a byte no record holds: they escape all but
    // printable ASCII) into the two copies a start-up finds.
    const auto nul = text.find('\0');
    const std::string first = text.substr(0, nul), second = nul == std::string::npos ? "" : text.substr(nul + 1);
    const webstore::Decoded a = webstore::DecodeRecord(first), b = webstore::DecodeRecord(second);
    const webstore::Choice c = webstore::ChooseRecord({first, second});
    const bool whole = c.winner == webstore::Source::Local || c.winner == webstore::Source::Indexed;
    FUZZ_CHECK(whole == (a.ok || b.ok), "a copy that decodes is believed");
    // With none whole, what still reads line by line is kept, or nothing at all.
    FUZZ_CHECK(whole || c.winner == webstore::Source::Salvaged || c.winner == webstore::Source::None,
               "no copy is invented");
    FUZZ_CHECK(c.localDamaged == !a.ok && c.indexedDamaged == !b.ok, "a copy that does not decode is kept aside");
    if (a.ok) FUZZ_CHECK(c.seq >= a.seq, "never an older copy than one that decodes");
    if (b.ok) FUZZ_CHECK(c.seq >= b.seq, "never an older copy than one that decodes");
    return 0;
}
