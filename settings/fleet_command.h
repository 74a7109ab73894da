#pragma once
// kw9100-settings over an inventory: export into a directory of files (one per device, rewritten
// only when a setting changed, optionally committed to git once per run) or diff of every device
// against one baseline export; progress on standard error and a summary at the end.
#include "snmplib/exchange.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace settings {

struct FleetRun {
    QString verb; // "export" or "diff"
    QString inventory;
    QString into; // export: the devices' files
    bool git = false;
    int jobs = 32;
    bool bulk = true;
    bool quiet = false;
    bool includeVolatile = false; // diff
    QString output;               // diff: instead of standard output
    QStringList operands;         // diff: the baseline export
};

// The run's exit status: 0 every device read (diff: and like the baseline), 1 some failed (diff:
// or differ), 2 trouble (files, git). `defaults`: the session parameters the module starts with.
// Raises FormatError for an inventory or baseline that cannot be used.
int runFleet(const FleetRun& run, const qv::Target& defaults, const QString& deviceFileDir,
             QTextStream& out, QTextStream& err);

} // namespace settings
