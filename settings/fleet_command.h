#pragma once
// kw9100-settings over an inventory: export into a directory of files (one per device, rewritten
// only when a setting changed, optionally committed to git once per run), diff of every device
// against one baseline export, or apply of one settings file to every device; progress on
// standard error and a summary at the end.
#include "settings/apply.h"
#include "snmplib/exchange.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace settings {

struct FleetRun {
    QString verb; // "export", "diff" or "apply"
    QString inventory;
    QString into; // export: the devices' files
    bool git = false;
    int jobs = 0; // devices at once; 0: the verb's own default (apply 8, export and diff 32)
    bool bulk = true;
    bool quiet = false;
    bool includeVolatile = false; // diff
    QString output;               // diff: instead of standard output
    QStringList operands;         // diff: the baseline export; apply: the settings file
    ApplyOptions apply;           // apply: its backup a directory (<address>.txt)
    int canary = 0;               // apply: devices applied first, the rest only if all passed
    bool stopOnError = false;     // apply: no device after the first that fails
};

// The run's exit status: 0 every device read (diff: and like the baseline; apply: applied and
// verified, or unchanged), 1 some failed (diff: or differ; apply: refused, failed or not
// attempted), 2 trouble (files, git). A dry run of apply: 0 nothing would change, 1 something
// would, 2 a device refuses or fails. `defaults`: the session parameters the module starts with.
// Raises FormatError for an inventory, baseline or settings file that cannot be used.
int runFleet(const FleetRun& run, const qv::Target& defaults, const QString& deviceFileDir,
             QTextStream& out, QTextStream& err);

} // namespace settings
