#include "support/KeyScript.h"

#include <cstdio>

namespace gridward {

void PrintTo(const PcKey& key, std::ostream* out) {
    if (key.isNone()) {
        *out << "no key";
        return;
    }
    if (key.isExtended()) {
        *out << "Ext(" << static_cast<int>(key.scanCode) << ")";
        return;
    }
    *out << "Char(";
    for (std::size_t i = 0; i < key.text().size(); ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(key.text()[i]));
        *out << (i > 0 ? " " : "") << hex;
    }
    *out << ")";
}

} // namespace gridward
