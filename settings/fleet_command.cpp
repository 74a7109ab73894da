#include "settings/fleet_command.h"

#include "app/startup.h"
#include "platform/interrupts.h"
#include "settings/command.h"
#include "settings/compare.h"
#include "settings/fleet.h"
#include "settings/fleet_member.h"
#include "snmplib/qv_exception.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <set>
#include <sys/prctl.h>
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

// The inventory's lines and their devices with their session parameters. Raises FormatError
// naming the line of a device listed twice or a switch that cannot be used.
struct Inventory {
    std::vector<InventoryLine> lines;
    std::vector<FleetDevice> devices; // one per line
};

Inventory readDevices(const QString& inventory, const qv::Target& defaults,
                      const QString& deviceFileDir) {
    Inventory read;
    QHash<QString, int> listed; // address -> line
    for (InventoryLine& line : readInventory(inventory)) {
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
            read.devices.push_back(fleetDevice(line, defaults, deviceFileDir));
        } catch (const app::StartupError& e) {
            throw where(e.text());
        }
        read.lines.push_back(std::move(line));
    }
    return read;
}

// Devices apply changes at once unless --jobs says otherwise: each is a process of its own, and
// most of a device's time is the wait for its restart, not this host's work.
constexpr int kApplyJobs = 8;

// Where the summary lists a device.
enum class Listed { Applied, Unchanged, Refused, Failed, Interrupted, NotAttempted };

// One device's end as the fleet's summary shows it.
struct DeviceEnd {
    Listed listed = Listed::NotAttempted;
    QString entry; // the address, with the cause where there is one
    QString text;  // what its apply printed: a dry run's plan, a rollback's outcome
    bool ok() const { return listed == Listed::Applied || listed == Listed::Unchanged; }
};

// The summary's entry of a device whose member said how its apply ended.
DeviceEnd deviceEnd(const QString& address, const MemberEnd& end) {
    DeviceEnd d{Listed::Failed, address, {}};
    switch (end.kind) {
    case MemberEnd::Kind::Refused:
        d.listed = Listed::Refused;
        d.entry += QStringLiteral(": ") + end.cause;
        return d;
    case MemberEnd::Kind::Failed:
        d.entry += QStringLiteral(": ") + end.cause;
        return d;
    case MemberEnd::Kind::Outcome:
        break;
    }
    const ApplyOutcome& outcome = end.outcome;
    switch (outcome.end) {
    case ApplyOutcome::End::Unchanged:
        d.listed = Listed::Unchanged;
        break;
    case ApplyOutcome::End::WouldChange:
    case ApplyOutcome::End::Verified:
        d.listed = Listed::Applied;
        break;
    case ApplyOutcome::End::Elsewhere:
        d.listed = Listed::Applied;
        d.entry += QStringLiteral(" (written, not verified: %1)").arg(outcome.cause);
        break;
    case ApplyOutcome::End::Unverified:
        d.entry += QStringLiteral(": not as the file says: ") + outcome.cause;
        break;
    case ApplyOutcome::End::RolledBack:
        d.entry += QStringLiteral(": ") + outcome.cause +
                   (outcome.restored ? QStringLiteral("; rolled back, as it was")
                                     : QStringLiteral("; rolled back, but not as it was"));
        break;
    case ApplyOutcome::End::Interrupted:
        d.listed = Listed::Interrupted;
        d.entry += QStringLiteral(": ") + outcome.cause; // with what a rollback found
        break;
    }
    return d;
}

// A member process's end: what it said, or, when it ended without saying (killed, or an error
// before its apply began), the last words of its error output. In a run that was interrupted, a
// member ended by the signal before it could say so was ended before its apply began.
DeviceEnd memberEnd(const QString& address, QProcess& member, bool runInterrupted) {
    const MemberOutput said = memberOutput(QString::fromUtf8(member.readAllStandardOutput()));
    if (said.end) {
        DeviceEnd d = deviceEnd(address, *said.end);
        d.text = said.text;
        return d;
    }
    QString cause;
    const QStringList errors =
        QString::fromUtf8(member.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    if (!errors.isEmpty()) {
        cause = errors.last().trimmed();
        cause.remove(QRegularExpression(QStringLiteral("^kw9100-settings: ")));
    }
    if (runInterrupted && member.exitStatus() == QProcess::CrashExit)
        return {Listed::Interrupted,
                address + QStringLiteral(": interrupted before its apply began: nothing written"),
                said.text};
    if (member.error() == QProcess::FailedToStart)
        cause = QStringLiteral("cannot start %1: %2").arg(member.program(), member.errorString());
    else if (member.exitStatus() == QProcess::CrashExit)
        cause = QStringLiteral("its apply ended abruptly") +
                (cause.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(cause));
    else if (cause.isEmpty())
        cause =
            QStringLiteral("its apply ended with status %1 and no word why").arg(member.exitCode());
    return {Listed::Failed, address + QStringLiteral(": ") + cause, said.text};
}

// Runs one member process per device, at most `jobs` at a time, on this thread's event loop.
// Each member is a process group of its own, so an interrupt from the terminal reaches the run
// alone, which stops starting members and passes it on as SIGTERM to each running one, once per
// interrupt: the member ends its apply in order (rolls back a device it is writing), and a
// second interrupt cuts its rollback short. A member also gets SIGTERM when its parent ends by
// any means (killed outright: nobody is left to pass the interrupt on). A member that hangs is
// bounded by its apply's own time-outs.
class MemberPool {
public:
    using Prepare = std::function<void(size_t index, QProcess& member)>;
    using Ended = std::function<void(size_t index, QProcess& member)>;

    MemberPool(int jobs, const platform::InterruptGuard& interrupts, Prepare prepare, Ended ended)
        : jobs_(jobs), interrupts_(interrupts), prepare_(std::move(prepare)),
          ended_(std::move(ended)) {}

    // Starts the members of devices first..last-1 in order while `go` holds and no interrupt has
    // come, and returns when every member it started has ended.
    void run(size_t first, size_t last, const std::function<bool()>& go) {
        QEventLoop loop;
        size_t next = first;
        int running = 0;
        std::set<QProcess*> members;
        std::function<void()> fill = [&] {
            while (running < jobs_ && next < last && go() && !interrupts_.interrupted())
                start(next++, running, fill, members);
            if (running == 0)
                loop.quit();
        };
        QSocketNotifier interrupted(interrupts_.descriptor(), QSocketNotifier::Read);
        int forwarded = interrupts_.count();
        QObject::connect(&interrupted, &QSocketNotifier::activated, &loop, [&] {
            interrupts_.drain();
            for (; forwarded < interrupts_.count(); ++forwarded)
                for (QProcess* member : members)
                    if (const qint64 pid = member->processId(); pid > 0)
                        ::kill(pid_t(pid), SIGTERM);
        });
        fill();
        if (running > 0)
            loop.exec();
        // The members' objects, deleted later from their own signals.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    void start(size_t index, int& running, const std::function<void()>& fill,
               std::set<QProcess*>& members) {
        auto* member = new QProcess; // deleted once it has ended, from its own signal
        prepare_(index, *member);
        const pid_t parent = ::getpid();
        member->setChildProcessModifier([parent] {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent) // the run ended before this member began
                ::_exit(kExitTrouble);
        });
        ++running;
        members.insert(member);
        const auto end = [this, index, member, &running, &fill, &members] {
            if (member->property(kEnded).toBool())
                return;
            member->setProperty(kEnded, true);
            members.erase(member);
            --running;
            ended_(index, *member);
            member->deleteLater();
            fill();
        };
        QObject::connect(member, &QProcess::finished, member, end);
        QObject::connect(member, &QProcess::errorOccurred, member,
                         [member, end](QProcess::ProcessError error) {
                             if (error == QProcess::FailedToStart)
                                 end();
                         });
        member->start();
    }

    static constexpr const char* kEnded = "kwMemberEnded";
    int jobs_;
    const platform::InterruptGuard& interrupts_;
    Prepare prepare_;
    Ended ended_;
};

// The settings file applied to every device by a member process of its own, several at once:
// apply's writes, save and restart wait are synchronous exchanges of one session, so devices go
// side by side as processes. The canaries end before any other device begins.
int applyFleet(const FleetRun& run, const Inventory& inventory, QTextStream& out,
               QTextStream& err) {
    const QString settingsFile = QFileInfo(run.operands.first()).absoluteFilePath();
    readExportFile(settingsFile); // a file that cannot be used is trouble before any device
    const QString backupDir = run.apply.backup;
    if (!backupDir.isEmpty() && !QFileInfo(backupDir).isDir())
        throw FormatError(QStringLiteral("%1: not a directory").arg(backupDir));
    const bool dryRun = run.apply.dryRun;
    const std::vector<InventoryLine>& lines = inventory.lines;
    const platform::InterruptGuard interrupts;
    std::vector<DeviceEnd> ends(lines.size());
    QString stopped; // why the devices after it were not attempted
    FleetCount count;
    count.left = int(lines.size());
    {
        Progress progress(err, run.quiet, int(lines.size()));
        const auto prepare = [&](size_t index, QProcess& member) {
            const InventoryLine& line = lines[index];
            QStringList arguments{QStringLiteral("apply"), settingsFile,
                                  QStringLiteral("--fleet-member"), QStringLiteral("-q")};
            if (dryRun)
                arguments << QStringLiteral("--dry-run");
            if (run.apply.skipMissing)
                arguments << QStringLiteral("--skip-missing");
            if (run.apply.allowDisconnect)
                arguments << QStringLiteral("--allow-disconnect");
            if (!backupDir.isEmpty())
                arguments << QStringLiteral("--backup")
                          << QDir(backupDir).filePath(line.address + QStringLiteral(".txt"));
            member.setProgram(QCoreApplication::applicationFilePath());
            member.setArguments(arguments);
            // The device and its pass phrases on standard input, out of the process list.
            QObject::connect(&member, &QProcess::started, &member, [&member, &line] {
                member.write(memberSwitchesText(QStringList{QStringLiteral("/I") + line.address} +
                                                line.switches));
                member.closeWriteChannel();
            });
        };
        const auto ended = [&](size_t index, QProcess& member) {
            ends[index] = memberEnd(lines[index].address, member, interrupts.interrupted());
            const bool ok = ends[index].ok();
            --count.left;
            ++(ok ? count.done : count.failed);
            progress(count);
            if (!ok && run.stopOnError && stopped.isEmpty())
                stopped = QStringLiteral("at the first device that failed (--stop-on-error)");
        };
        MemberPool pool(run.jobs > 0 ? run.jobs : kApplyJobs, interrupts, prepare, ended);
        const auto go = [&] { return stopped.isEmpty(); };
        const size_t canaries = std::min(size_t(run.canary), lines.size());
        pool.run(0, canaries, go);
        if (stopped.isEmpty() && std::any_of(ends.begin(), ends.begin() + qsizetype(canaries),
                                             [](const DeviceEnd& d) { return !d.ok(); }))
            stopped =
                QStringLiteral("after the canary devices, not all of which passed (--canary %1)")
                    .arg(run.canary);
        pool.run(canaries, lines.size(), go);
        if (interrupts.interrupted())
            stopped = QStringLiteral("by an interrupt");
    }
    // The plan of a dry run, and what a failed device's rollback found, under its name.
    for (size_t i = 0; i < lines.size(); ++i) {
        const DeviceEnd& d = ends[i];
        if (!d.text.isEmpty() && d.listed != Listed::Unchanged &&
            d.listed != Listed::NotAttempted && (dryRun || !d.ok()))
            out << "== " << lines[i].address << "\n" << d.text << "\n";
    }
    const auto listed = [&](Listed which) {
        QStringList entries;
        for (size_t i = 0; i < lines.size(); ++i)
            if (ends[i].listed == which)
                entries << (which == Listed::NotAttempted ? lines[i].address : ends[i].entry);
        return entries;
    };
    const QStringList applied = listed(Listed::Applied);
    const QStringList unchanged = listed(Listed::Unchanged);
    const QStringList refused = listed(Listed::Refused);
    const QStringList failed = listed(Listed::Failed);
    const QStringList interrupted = listed(Listed::Interrupted);
    const QStringList notAttempted = listed(Listed::NotAttempted);
    out << QStringLiteral("devices: %1, %2: %3, unchanged: %4, refused: %5, failed: %6, "
                          "interrupted: %7, not attempted: %8\n")
               .arg(lines.size())
               .arg(dryRun ? QStringLiteral("would change")
                           : QStringLiteral("applied and verified"))
               .arg(applied.size())
               .arg(unchanged.size())
               .arg(refused.size())
               .arg(failed.size())
               .arg(interrupted.size())
               .arg(notAttempted.size());
    const auto list = [&](const char* what, const QStringList& entries) {
        for (const QString& e : entries)
            out << what << ' ' << e << '\n';
    };
    list(dryRun ? "would change" : "applied", applied);
    list("unchanged", unchanged);
    list("refused", refused);
    list("failed", failed);
    list("interrupted", interrupted);
    list("not attempted", notAttempted);
    if (!stopped.isEmpty())
        out << "stopped " << stopped << '\n';
    out.flush();
    const bool trouble = !refused.isEmpty() || !failed.isEmpty();
    if (interrupts.interrupted())
        return kExitDifferent; // whatever each device's end: the run did not end as it should
    if (dryRun)
        return trouble ? kExitTrouble : applied.isEmpty() ? kExitSame : kExitDifferent;
    return trouble || !notAttempted.isEmpty() ? kExitDifferent : kExitSame;
}

} // namespace

int runFleet(const FleetRun& run, const qv::Target& defaults, const QString& deviceFileDir,
             QTextStream& out, QTextStream& err) {
    const Inventory inventory = readDevices(run.inventory, defaults, deviceFileDir);
    if (run.verb == u"apply")
        return applyFleet(run, inventory, out, err);
    const std::vector<FleetDevice>& devices = inventory.devices;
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
        if (run.jobs > 0)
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
