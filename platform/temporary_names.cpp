/*
 * Builds the names of temporary files and takes them apart again, so a change to the pattern on
 * one side has to be made on the other.
 */
#include "platform/temporary_names.h"

#include <charconv>

namespace qv {

namespace {

constexpr std::string_view marker = ".tmp.";

// Reads a whole run of decimal digits, and nothing else, as a number.
bool parseNumber(std::string_view text, unsigned long long& value) {
    if (text.empty()) return false;
    // Reading can stop early without an error, as at the x of "12x", so the end is checked too; a
    // number too large for the type sets error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string temporaryName(const std::string& target, unsigned long long process, unsigned long long serial) {
    return target + std::string(marker) + std::to_string(process) + "." + std::to_string(serial);
}

// With base "a.dat", "a.dat.tmp.12.3" leaves "12.3" and so process 12, while "12.3.4" fails
// because "3.4" is no number. process may have been written even when the result is false.
bool temporaryOwner(std::string_view entry, std::string_view base, unsigned long long& process) {
    if (entry.size() <= base.size() + marker.size() || entry.substr(0, base.size()) != base ||
        entry.substr(base.size(), marker.size()) != marker)
        return false;
    const std::string_view numbers = entry.substr(base.size() + marker.size());
    const size_t dot = numbers.find('.');
    unsigned long long serial = 0;
    return dot != std::string_view::npos && parseNumber(numbers.substr(0, dot), process) &&
           parseNumber(numbers.substr(dot + 1), serial) && process != 0;
}

}  // namespace qv
