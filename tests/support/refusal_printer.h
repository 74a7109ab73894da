#pragma once
// Readable GoogleTest failure output for a page rule's refusal.
#include "rules/refusal.h"
#include "tests/support/qt_printers.h"

namespace rules {

inline void PrintTo(const Refusal& r, std::ostream* os) {
    *os << "{\"" << r.text.toStdString() << "\", \"" << r.caption.toStdString() << "\", \""
        << r.field.toStdString() << "\", clear " << r.clear << ", focus " << r.focus << ", restore "
        << r.restore << '}';
}

} // namespace rules
