#pragma once
// kw9100-settings apply: puts a device's settings from an export (edited or not, whole or in
// part). It plans first: the device is read as export reads it, each page section of the file
// is laid over the device's values and run through the page's own rules; any refusal ends the
// run before the first write. Then the writes go out page by page, the device saves (or
// restarts, as the pages would), and is read again to verify. A refused or unanswered write
// rolls back: discard where the device saves on command, else the values read before written
// back in reverse order. An interrupt stops it as a refused write would: before the first write
// nothing is sent; during the writes the one in flight ends, none follows and the run rolls
// back; after them the device keeps what it has and the run says so. A second interrupt cuts a
// rollback short.
#include "settings/settings_file.h"
#include "snmplib/exchange.h"

#include <QString>

namespace platform {
class InterruptGuard;
}
#include <QTextStream>

namespace settings {

struct ApplyOptions {
    bool dryRun = false;
    bool skipMissing = false;     // a section the device does not have is left out
    bool allowDisconnect = false; // a change that cuts this host off goes ahead
    bool quiet = false;
    QString backup; // not empty: the device's export before the run is written there
    const platform::InterruptGuard* interrupts = nullptr; // the run stops in order when it counts
};

// A refusal of the plan: the text names the page, the section and the setting.
class Refused : public Failure {
public:
    using Failure::Failure;
};

// How one device's apply ended.
struct ApplyOutcome {
    enum class End {
        Unchanged,   // the device already reads as the file says: nothing written
        WouldChange, // dry run: the plan writes
        Verified,    // written, saved (or restarted) and read again as the file says
        Elsewhere,   // written; the device answers elsewhere now (--allow-disconnect)
        Unverified,  // written, but some settings read otherwise
        RolledBack,  // a write refused or unanswered stopped the run, which was rolled back
        Interrupted, // an interrupt stopped the run (rolled back when it came during the writes)
    };
    End end = End::Unchanged;
    QString cause{};       // Unverified, RolledBack, Interrupted: why, in a line
    bool restored = false; // RolledBack, Interrupted: the device reads as it did before the run
    bool written = false;  // Interrupted: some write went out
    // The one-device exit status: 0 unchanged, applied and verified (or answering elsewhere);
    // 1 something would change (dry run) or did not take; 2 interrupted before any write.
    int status() const {
        if (end == End::Interrupted && !written)
            return 2;
        return end == End::Unchanged || end == End::Verified || end == End::Elsewhere ? 0 : 1;
    }
};

// Runs the apply on the device of `target` (`address` as given, for the texts); the plan and
// the outcome go to `out`, progress to `err`. Raises Refused (exit 2), Unreachable,
// FormatError.
ApplyOutcome applySettings(const Export& file, const qv::Target& target, const QString& address,
                           const ApplyOptions& options, QTextStream& out, QTextStream& err);

} // namespace settings
