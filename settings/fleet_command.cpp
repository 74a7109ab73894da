#include "settings/fleet_command.h"

#include "app/startup.h"
#include "settings/command.h"
#include "settings/compare.h"
#include "settings/fleet.h"
#include "snmplib/qv_exception.h"

#include <cstdio>
#include <optional>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <unistd.h>

namespace settings {
namespace {

// One line of progress: a bar redrawn in place on a terminal, a plain line per device otherwise
// (a log, a cron mail), nothing with -q.
class Progress {
public:
    Progress(QTextStream& err, bool quiet, int total)
        : err_(err), quiet_(quiet), total_(total), terminal_(isatty(fileno(stderr)) == 1) {}

    void operator()(const FleetCount& c) {
        if (quiet_)
            return;
        const QString counts =
            QStringLiteral("%1 done, %2 failed, %3 left").arg(c.done).arg(c.failed).arg(c.left);
        if (!terminal_) {
            err_ << "kw9100-settings: " << counts << Qt::endl;
            return;
        }
        constexpr int kWidth = 30;
        const int filled = total_ > 0 ? (total_ - c.left) * kWidth / total_ : kWidth;
        err_ << "\rkw9100-settings: [" << QString(filled, u'#') << QString(kWidth - filled, u'.')
             << "] " << counts << "  ";
        err_.flush();
        drawn_ = true;
    }
    ~Progress() {
        if (drawn_)
            err_ << Qt::endl;
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

private:
    QTextStream& err_;
    bool quiet_;
    int total_;
    bool terminal_;
    bool drawn_ = false;
};

struct GitResult {
    bool ok = false;
    QString output;
};

GitResult git(const QString& dir, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("git"), QStringList{QStringLiteral("-C"), dir} + arguments);
    if (!p.waitForStarted())
        return {false, QStringLiteral("git cannot be run: %1").arg(p.errorString())};
    p.waitForFinished(-1);
    return {p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
            QString::fromLocal8Bit(p.readAll()).trimmed()};
}

// Whether the file holds the same settings: the time line, volatile lines and the reasons of
// unanswered reads do not count; the model and firmware do.
bool sameSettings(const QString& path, const Export& now) {
    if (!QFileInfo::exists(path))
        return false;
    try {
        const Export before = readExportFile(path);
        return before.address == now.address && before.model == now.model &&
               before.firmware == now.firmware && compare(before, now, false).empty();
    } catch (const FormatError&) {
        return false; // not an export any more: written anew
    }
}

QString commitMessage(const QStringList& changed) {
    constexpr qsizetype kNamedInSubject = 5;
    QString subject = QStringLiteral("Settings changed on ");
    subject += changed.size() <= kNamedInSubject ? changed.join(QStringLiteral(", "))
                                                 : QStringLiteral("%1 devices").arg(changed.size());
    return subject +
           QStringLiteral("\n\nkw9100-settings export; devices whose settings changed:\n") +
           changed.join(u'\n') + u'\n';
}

// The inventory's devices with their session parameters. Raises FormatError naming the line of
// a device listed twice or a switch that cannot be used.
std::vector<FleetDevice> inventoryDevices(const QString& inventory, const qv::Target& defaults,
                                          const QString& deviceFileDir) {
    std::vector<FleetDevice> devices;
    QHash<QString, int> listed; // address -> line
    for (const InventoryLine& line : readInventory(inventory)) {
        const auto where = [&](const QString& what) {
            return FormatError(
                QStringLiteral("%1: line %2: %3").arg(inventory).arg(line.number).arg(what));
        };
        if (listed.contains(line.address))
            throw where(QStringLiteral("%1 is listed on line %2 already")
                            .arg(line.address)
                            .arg(listed.value(line.address)));
        listed.insert(line.address, line.number);
        try {
            devices.push_back(fleetDevice(line, defaults, deviceFileDir));
        } catch (const app::StartupError& e) {
            throw where(e.text());
        }
    }
    return devices;
}

// How the devices of an apply over the fleet ended, each with its device (and cause).
struct ApplyTally {
    QStringList applied; // dry run: would change
    QStringList unchanged;
    QStringList refused;
    QStringList failed;
    QStringList notAttempted;
};

// The settings file applied to every device in turn: apply writes with synchronous requests
// (a device's writes, save and restart wait go one after another), so devices go one at a time.
// Each device's session is closed once its apply has ended.
int applyFleet(const FleetRun& run, const std::vector<FleetDevice>& devices, QTextStream& out,
               QTextStream& err) {
    const Export file = readExportFile(run.operands.first());
    const QString backupDir = run.apply.backup;
    if (!backupDir.isEmpty() && !QFileInfo(backupDir).isDir())
        throw FormatError(QStringLiteral("%1: not a directory").arg(backupDir));
    const bool dryRun = run.apply.dryRun;
    ApplyTally tally;
    QString stopped; // why the devices after it were not attempted
    bool canaryFailed = false;
    FleetCount count;
    count.left = int(devices.size());
    {
        Progress progress(err, run.quiet, int(devices.size()));
        for (size_t i = 0; i < devices.size(); ++i) {
            const FleetDevice& device = devices[i];
            if (!stopped.isEmpty()) {
                tally.notAttempted << device.address;
                continue;
            }
            ApplyOptions options = run.apply;
            options.quiet = true; // the fleet's one line instead of a device's pages
            if (!backupDir.isEmpty())
                options.backup = QDir(backupDir).filePath(device.address + QStringLiteral(".txt"));
            QString text;
            QString pages;
            QTextStream deviceOut(&text);
            QTextStream silent(&pages);
            QStringList* into = &tally.failed; // where the device is listed
            QString entry = device.address;
            try {
                const ApplyOutcome outcome =
                    applySettings(file, device.target, device.address, options, deviceOut, silent);
                switch (outcome.end) {
                case ApplyOutcome::End::Unchanged:
                    into = &tally.unchanged;
                    break;
                case ApplyOutcome::End::WouldChange:
                case ApplyOutcome::End::Verified:
                    into = &tally.applied;
                    break;
                case ApplyOutcome::End::Elsewhere:
                    into = &tally.applied;
                    entry += QStringLiteral(" (written, not verified: %1)").arg(outcome.cause);
                    break;
                case ApplyOutcome::End::Unverified:
                    entry += QStringLiteral(": not as the file says: ") + outcome.cause;
                    break;
                case ApplyOutcome::End::RolledBack:
                    entry +=
                        QStringLiteral(": ") + outcome.cause +
                        (outcome.restored ? QStringLiteral("; rolled back, as it was")
                                          : QStringLiteral("; rolled back, but not as it was"));
                    break;
                }
            } catch (const Refused& e) {
                into = &tally.refused;
                entry += QStringLiteral(": ") + e.text();
            } catch (const Failure& e) {
                entry += QStringLiteral(": ") + e.text();
            } catch (const QvException& e) {
                entry += QStringLiteral(": ") + e.text();
            }
            qv::releaseTarget(device.target);
            into->append(entry);
            const bool ok = into != &tally.refused && into != &tally.failed;
            deviceOut.flush();
            // The plan of a dry run, and what a failed device's rollback found, under its name.
            if (!text.isEmpty() && into != &tally.unchanged && (dryRun || !ok))
                out << "== " << device.address << "\n" << text << "\n";
            --count.left;
            ++(ok ? count.done : count.failed);
            progress(count);
            canaryFailed = canaryFailed || (!ok && i < size_t(run.canary));
            if (!ok && run.stopOnError)
                stopped = QStringLiteral("at the first device that failed (--stop-on-error)");
            else if (canaryFailed && i + 1 == size_t(run.canary))
                stopped = QStringLiteral(
                              "after the canary devices, not all of which passed (--canary %1)")
                              .arg(run.canary);
        }
    }
    out << QStringLiteral("devices: %1, %2: %3, unchanged: %4, refused: %5, failed: %6, not "
                          "attempted: %7\n")
               .arg(devices.size())
               .arg(dryRun ? QStringLiteral("would change")
                           : QStringLiteral("applied and verified"))
               .arg(tally.applied.size())
               .arg(tally.unchanged.size())
               .arg(tally.refused.size())
               .arg(tally.failed.size())
               .arg(tally.notAttempted.size());
    const auto list = [&](const char* what, const QStringList& entries) {
        for (const QString& e : entries)
            out << what << ' ' << e << '\n';
    };
    list(dryRun ? "would change" : "applied", tally.applied);
    list("unchanged", tally.unchanged);
    list("refused", tally.refused);
    list("failed", tally.failed);
    list("not attempted", tally.notAttempted);
    if (!stopped.isEmpty())
        out << "stopped " << stopped << '\n';
    out.flush();
    const bool trouble = !tally.refused.isEmpty() || !tally.failed.isEmpty();
    if (dryRun)
        return trouble ? kExitTrouble : tally.applied.isEmpty() ? kExitSame : kExitDifferent;
    return trouble || !tally.notAttempted.isEmpty() ? kExitDifferent : kExitSame;
}

} // namespace

int runFleet(const FleetRun& run, const qv::Target& defaults, const QString& deviceFileDir,
             QTextStream& out, QTextStream& err) {
    const std::vector<FleetDevice> devices =
        inventoryDevices(run.inventory, defaults, deviceFileDir);
    if (run.verb == u"apply")
        return applyFleet(run, devices, out, err);
    const bool exporting = run.verb == u"export";
    std::optional<Export> baseline;
    if (exporting) {
        if (!QFileInfo(run.into).isDir())
            throw FormatError(QStringLiteral("%1: not a directory").arg(run.into));
        if (run.git) {
            const GitResult inside = git(
                run.into, {QStringLiteral("rev-parse"), QStringLiteral("--is-inside-work-tree")});
            if (!inside.ok)
                throw FormatError(
                    QStringLiteral("%1: not a git work tree: %2").arg(run.into, inside.output));
        }
    } else {
        baseline = readExportFile(run.operands.first());
    }

    QStringList changed;
    QStringList changedFiles;
    int unchanged = 0;
    int alike = 0;
    int differing = 0;
    QStringList failures;
    QStringList trouble;
    QString differences;
    {
        Progress progress(err, run.quiet, int(devices.size()));
        FleetOptions options;
        options.jobs = run.jobs;
        options.bulk = run.bulk;
        options.progress = [&](const FleetCount& c) { progress(c); };
        readFleet(devices, options, [&](size_t index, DeviceOutcome outcome) {
            const QString& address = devices[index].address;
            if (!outcome.read()) {
                failures.append(QStringLiteral("%1: %2").arg(address, outcome.failure));
                return;
            }
            if (!exporting) {
                const auto found = compare(*baseline, *outcome.settings, run.includeVolatile);
                if (found.empty()) {
                    ++alike;
                    return;
                }
                ++differing;
                differences += QStringLiteral("== %1\n").arg(address) + differencesText(found);
                return;
            }
            const QString name = address + QStringLiteral(".txt");
            const QString path = QDir(run.into).filePath(name);
            if (sameSettings(path, *outcome.settings)) {
                ++unchanged;
                return;
            }
            try {
                writeTextFile(path, toText(*outcome.settings));
                changed.append(address);
                changedFiles.append(name);
            } catch (const FormatError& e) {
                trouble.append(e.text());
            }
        });
    }
    const int read = int(devices.size()) - int(failures.size());
    if (exporting) {
        out << QStringLiteral("devices: %1, read: %2, changed: %3, unchanged: %4, failed: %5\n")
                   .arg(devices.size())
                   .arg(read)
                   .arg(changed.size())
                   .arg(unchanged)
                   .arg(failures.size());
        for (const QString& address : changed)
            out << "changed " << address << '\n';
        for (const QString& failure : failures)
            out << "failed " << failure << '\n';
        if (run.git && !changedFiles.isEmpty()) {
            GitResult step = git(
                run.into, QStringList{QStringLiteral("add"), QStringLiteral("--")} + changedFiles);
            if (step.ok)
                step = git(run.into, QStringList{QStringLiteral("commit"), QStringLiteral("-q"),
                                                 QStringLiteral("-m"), commitMessage(changed),
                                                 QStringLiteral("--")} +
                                         changedFiles);
            if (!step.ok)
                trouble.append(QStringLiteral("git: ") + step.output);
            else
                out << "committed " << changed.size() << " devices\n";
        }
    } else {
        QString text = differences;
        text += QStringLiteral("# devices: %1, like the baseline: %2, differing: %3, failed: %4\n")
                    .arg(devices.size())
                    .arg(alike)
                    .arg(differing)
                    .arg(failures.size());
        for (const QString& failure : failures)
            text += QStringLiteral("# failed ") + failure + u'\n';
        if (run.output.isEmpty())
            out << text;
        else
            try {
                writeTextFile(run.output, text);
            } catch (const FormatError& e) {
                trouble.append(e.text());
            }
    }
    out.flush();
    for (const QString& t : trouble)
        err << "kw9100-settings: " << t << Qt::endl;
    if (!trouble.isEmpty())
        return kExitTrouble;
    return failures.isEmpty() && differing == 0 ? kExitSame : kExitDifferent;
}

} // namespace settings
