#pragma once
// Two exports compared setting by setting: what differs, grouped by page in the first export's
// order (pages only the second has follow). Values that differ between any two devices, or from
// one minute to the next, are left out unless asked for: the device's own address and MAC
// address, its uptime and clock, counters, and the lists of what it sees around it (clients,
// leases, survey and rogue access points).
#include "settings/settings_file.h"

#include <optional>
#include <QString>
#include <vector>

namespace settings {

struct Difference {
    QString name;
    std::optional<Line> first;  // absent: the first export has no such line
    std::optional<Line> second; // a line not answered keeps its reason, never a value
};

struct PageDifferences {
    QString path;
    std::vector<Difference> differences;
};

// A line of that page that changes on its own (see above).
bool isVolatile(const QString& page, const QString& name);

std::vector<PageDifferences> compare(const Export& first, const Export& second,
                                     bool includeVolatile);

// The differences as printed: "[page]", then "-name = value" for the first export's and
// "+name = value" for the second's; a side whose variable was not answered is a comment,
// "# -name not answered (reason)", so that no value line is ever made of a failure.
QString differencesText(const std::vector<PageDifferences>& differences);

} // namespace settings
