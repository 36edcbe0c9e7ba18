#include "engine/FloatText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal form from_chars accepts; strtof alone would also take blanks, '+' and hex.
bool DecimalShape(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    std::string_view rest = s.substr(i);
    for (std::string_view word : {"inf", "infinity", "nan"}) {
        if (rest.size() != word.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < word.size(); ++k)
            same = same && (rest[k] | 0x20) == word[k];
        if (same) return true;
    }
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

}  // namespace

bool ParseFloat(std::string_view text, float& out) {
    if (text.empty() || text.size() > 256 || !DecimalShape(text)) return false;
    std::string copy(text);  // strtof wants the terminating zero
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    // Out of range: too large, or so small it reads as zero. Subnormals are kept.
    if (errno == ERANGE && (std::isinf(v) || v == 0.0f)) return false;
    out = v;
    return true;
}

std::string FormatFloat(float v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buf[48];
    // Nine significant digits always read back as the same float; fewer often do.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

}  // namespace engine
