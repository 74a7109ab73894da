#include "settings/fleet_command.h"

#include "app/startup.h"
#include "settings/command.h"
#include "settings/compare.h"
#include "settings/fleet.h"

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

} // namespace

int runFleet(const FleetRun& run, const qv::Target& defaults, const QString& deviceFileDir,
             QTextStream& out, QTextStream& err) {
    const std::vector<InventoryLine> lines = readInventory(run.inventory);
    std::vector<FleetDevice> devices;
    QHash<QString, int> listed; // address -> line
    for (const InventoryLine& line : lines) {
        const auto where = [&](const QString& what) {
            return FormatError(
                QStringLiteral("%1: line %2: %3").arg(run.inventory).arg(line.number).arg(what));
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
