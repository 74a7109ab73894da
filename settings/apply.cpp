#include "settings/apply.h"

#include "platform/interrupts.h"
#include "settings/apply_pages.h"
#include "settings/compare.h"
#include "settings/device_reader.h"
#include "snmplib/error_codes.h"
#include "snmplib/exchange.h"
#include "snmplib/request.h"
#include "tables/information.h"
#include "tables/main_window.h"

#include <QDeadlineTimer>
#include <QSaveFile>
#include <QSet>
#include <QThread>

#include <functional>

namespace settings {
namespace {

// Raised from a read once the interrupts it stops at have come.
struct Interruption {};

// Interrupts so far (none without a guard).
int interruptsOf(const ApplyOptions& o) {
    return o.interrupts != nullptr ? o.interrupts->count() : 0;
}

// The device as an export reads it now; with `stopAt` (> 0) the read ends, raising Interruption,
// at the next page once that many interrupts have come.
Export readNow(const qv::Target& target, const QString& address, ReadProgress progress,
               const ApplyOptions& o, int stopAt) {
    if (stopAt > 0)
        progress.page = [&o, stopAt, page = std::move(progress.page)](const QString& path) {
            if (interruptsOf(o) >= stopAt)
                throw Interruption{};
            if (page)
                page(path);
        };
    ReadOptions options;
    options.progress = std::move(progress);
    Export read = readDevice(target, address, options);
    if (stopAt > 0 && interruptsOf(o) >= stopAt)
        throw Interruption{};
    return read;
}

namespace tmw = tables::main_window;

// How long a restarting device may stay silent before the run gives up on it.
constexpr int kRestartWaitMs = 300'000;

struct PlannedPage {
    QString path{};
    QString page{};
    PagePlan plan{};
    PageValues before{};
    PageValues wanted{};                // the settings of the file that are checked afterwards
    std::map<QString, QString> oidOf{}; // of the wanted settings
    std::vector<PageDifferences> differences{}; // as diff shows them
    // Changes the page shows but does not write (a value another page owns, or a page apply
    // cannot write): refused unless another section of the file writes them as given.
    struct Unwritten {
        QString oid;
        QString value;
        QString refusal;
    };
    std::vector<Unwritten> unwritten{};
};

struct Plan {
    std::vector<PlannedPage> pages;
    std::vector<QString> skipped; // sections the device does not have
    QStringList disconnects;      // where the device answers after the run, when elsewhere
    bool restart = false;
    bool writes() const {
        for (const PlannedPage& p : pages)
            if (!p.plan.writes.empty())
                return true;
        return false;
    }
};

bool writable(const QvSNMPVarDef& def) {
    return (def.access & QvAccess::writeonly) != 0;
}

QString shownValue(const PageScalar& var, const QString& value) {
    return isSecretName(QString::fromUtf8(var.def.name), var.def.syntax) ? QString(kSecret) : value;
}

PageValues valuesOf(const Section& section) {
    PageValues values;
    for (const Line& line : section.lines)
        if (line.answered())
            values[line.name] = line.value;
    return values;
}

const Section* sectionOf(const Export& data, const QString& path) {
    for (const Section& s : data.sections)
        if (s.path == path)
            return &s;
    return nullptr;
}

QString where(const QString& path, const QString& setting, int line) {
    QString text = QStringLiteral("[%1]").arg(path);
    if (!setting.isEmpty())
        text += u' ' + setting;
    if (line > 0)
        text += QStringLiteral(" (line %1)").arg(line);
    return text;
}

PlannedPage planPage(const Section& fileSection, const Section& device,
                     const rules::Capabilities& caps) {
    PlannedPage planned{.path = fileSection.path, .page = device.page, .before = valuesOf(device)};
    const std::vector<PageScalar> scalars = pageScalars(device.page);
    PageValues wanted = planned.before;
    QHash<QString, int> lineOf;
    for (const Line& line : fileSection.lines) {
        if (!line.answered())
            continue; // a comment: never written
        lineOf.insert(line.name, line.number);
        const PageScalar* var = nullptr;
        for (const PageScalar& s : scalars)
            if (s.name == line.name)
                var = &s;
        std::optional<PageScalar> cell;
        if (var == nullptr) {
            // A table cell: the device's rows are changed, never added to.
            cell = pageCell(device.page, line.name);
            if (!planned.before.count(line.name))
                throw Refused(where(fileSection.path, line.name, line.number) +
                              (cell ? QStringLiteral(": the device has no such row (apply "
                                                     "changes rows, it does not add them)")
                                    : QStringLiteral(": no such setting on this page")));
            if (!cell)
                throw Refused(where(fileSection.path, line.name, line.number) +
                              QStringLiteral(": no such setting on this page"));
            if (planned.before.at(line.name) == line.value)
                continue;
            var = &*cell;
        }
        // The device keeps its secrets; read-only and status values and commands are never
        // written.
        if (line.value == QLatin1String(kSecret) || !writable(var->def) || isCommand(var->def))
            continue;
        wanted[line.name] = line.value;
        // A secret given in clear is written but reads back masked: it cannot be verified.
        if (isSecretName(QString::fromUtf8(var->def.name), var->def.syntax))
            continue;
        planned.wanted[line.name] = line.value;
        planned.oidOf[line.name] = var->oid;
    }
    if (wanted == planned.before)
        return planned;
    const PageRules rules = pageRules(device.page);
    if (rules != nullptr)
        planned.plan = rules({scalars, planned.before, wanted, caps, device.page});
    if (const auto& r = planned.plan.refusal)
        throw Refused(where(fileSection.path, planned.plan.refusedSetting,
                            lineOf.value(planned.plan.refusedSetting)) +
                      QStringLiteral(": %1: %2").arg(r->caption, r->text));
    // What the file changes is what gets written: a change the page would not send is refused
    // here rather than found unverified afterwards (one it sends with another value below, with
    // both values).
    for (const auto& [name, value] : wanted) {
        if (planned.before.count(name) && planned.before.at(name) == value)
            continue;
        bool sent = false;
        for (const PageWrite& w : planned.plan.writes)
            sent = sent || w.var.name == name;
        if (sent)
            continue;
        const QString refusal =
            where(fileSection.path, name, lineOf.value(name)) +
            (rules == nullptr
                 ? QStringLiteral(": apply cannot write this page yet (%1)").arg(device.page)
             : pageCell(device.page, name)
                 ? QStringLiteral(": the page does not write this table cell as the file gives "
                                  "it")
                 : QStringLiteral(": the page does not write this setting as the file gives it"));
        // A secret in clear cannot be matched with another page's write: it is refused here.
        if (!planned.oidOf.count(name))
            throw Refused(refusal);
        planned.unwritten.push_back({planned.oidOf.at(name), value, refusal});
    }
    // Nor does anything go out that the file does not give: the page's last write of a setting
    // carries the file's value, or the device's own for a setting the file leaves alone (a value
    // the page would force, such as a rate its mode fixes, is refused until the file gives it).
    std::map<QString, const PageWrite*> last;
    for (const PageWrite& w : planned.plan.writes)
        last[w.var.name] = &w;
    for (const auto& [name, w] : last) {
        const auto it = wanted.find(name);
        if (isCommand(w->var.def) || it == wanted.end() || it->second == w->value)
            continue;
        const QString written = shownValue(w->var, w->value);
        throw Refused(
            where(fileSection.path, name, lineOf.value(name)) +
            (lineOf.contains(name)
                 ? QStringLiteral(": the page would write %1 here, not %2 as the file gives it")
                       .arg(written, shownValue(w->var, it->second))
                 : QStringLiteral(": the page would also write %1 here, where the device has %2; "
                                  "give it in the file to change it")
                       .arg(written, shownValue(w->var, it->second))));
    }
    // As diff shows the change, secrets masked.
    Export was{{}, {}, {}, {}, {Section{fileSection.path, device.page, {}}}};
    Export will = was;
    const auto show = [&](const PageScalar& s) {
        const auto b = planned.before.find(s.name);
        const auto w = wanted.find(s.name);
        if (b != planned.before.end())
            was.sections[0].lines.push_back({s.name, shownValue(s, b->second), {}});
        if (w != wanted.end())
            will.sections[0].lines.push_back({s.name, shownValue(s, w->second), {}});
    };
    for (const PageScalar& s : scalars)
        show(s);
    for (const Line& line : fileSection.lines)
        if (line.answered() && planned.wanted.count(line.name))
            if (const std::optional<PageScalar> cell = pageCell(device.page, line.name))
                show(*cell);
    planned.differences = compare(was, will, true);
    return planned;
}

Plan makePlan(const Export& file, const Export& device, const rules::Capabilities& caps,
              bool skipMissing, bool allowDisconnect) {
    Plan plan;
    for (const Section& section : file.sections) {
        const Section* own = sectionOf(device, section.path);
        if (own == nullptr) {
            if (!skipMissing)
                throw Refused(where(section.path, {}, 0) +
                              QStringLiteral(": the device has no such page (--skip-missing "
                                             "leaves it out)"));
            plan.skipped.push_back(section.path);
            continue;
        }
        plan.pages.push_back(planPage(section, *own, caps));
        const PagePlan& page = plan.pages.back().plan;
        if (!page.disconnects.isEmpty()) {
            if (!allowDisconnect)
                throw Refused(where(section.path, page.disconnectSetting, 0) +
                              QStringLiteral(": this change would cut this program off the "
                                             "device (%1); --allow-disconnect lets it go ahead")
                                  .arg(page.disconnects));
            plan.disconnects << page.disconnects;
        }
        plan.restart = plan.restart || plan.pages.back().plan.restart;
    }
    // A value a page only shows goes through when another page of the file writes it so (the
    // LAN page shows the DHCP pool the DHCP page writes, most pages the mode the Mode page
    // writes).
    std::map<QString, QString> written;
    for (const PlannedPage& p : plan.pages)
        for (const PageWrite& w : p.plan.writes)
            written[w.var.oid] = w.value;
    for (const PlannedPage& p : plan.pages)
        for (const PlannedPage::Unwritten& u : p.unwritten) {
            const auto it = written.find(u.oid);
            if (it == written.end() || it->second != u.value)
                throw Refused(u.refusal);
        }
    return plan;
}

// One SET of the variables with their texts. Returns the failure's text, empty on success.
QString setVariables(const qv::Target& target,
                     const std::vector<std::pair<QvSNMPVarDef, QString>>& values,
                     const std::vector<QString>& oids) {
    std::vector<QvSNMPVarDef> defs;
    for (const auto& v : values)
        defs.push_back(v.first);
    QvSNMPRequest request(target);
    request.vars = QvSNMPVarList(defs, MVT_SV, 0);
    for (int i = 0; i < request.vars.count(); ++i) {
        request.vars.item(i).oid = oids[size_t(i)];
        request.vars.item(i).value = values[size_t(i)].second;
    }
    QvSNMPError failure;
    request.onComplete = [&](const QvSNMPError& e) { failure = e; };
    bool ok = true;
    request.Set(ok, false);
    if (ok)
        return {};
    return failure.text.isEmpty() ? QStringLiteral("no answer") : failure.text;
}

// The writes, a SET per exchange in the order given; stops at the first failure, or before an
// exchange once `stop` holds (then `stopped`).
QString writeAll(const qv::Target& target, const std::vector<PageWrite>& writes, bool useBefore,
                 const std::function<bool()>& stop = {}, bool* stopped = nullptr) {
    for (size_t first = 0; first < writes.size();) {
        if (stop && stop()) {
            *stopped = true;
            return {};
        }
        std::vector<std::pair<QvSNMPVarDef, QString>> values;
        std::vector<QString> oids;
        size_t end = first;
        for (; end < writes.size() && writes[end].exchange == writes[first].exchange; ++end) {
            values.emplace_back(writes[end].var.def,
                                useBefore ? writes[end].before : writes[end].value);
            oids.push_back(writes[end].var.oid);
        }
        if (QString failure = setVariables(target, values, oids); !failure.isEmpty())
            return failure;
        first = end;
    }
    return {};
}

QString command(const qv::Target& target, const QvSNMPVarDef& def, const QString& label) {
    const QvSNMPVarList expanded(std::span(&def, 1), SVT_SV, 0);
    return setVariables(target, {{def, label}}, {expanded.item(0).oid + QStringLiteral(".0")});
}

// The device's uptime in hundredths of a second, or none when it does not answer.
std::optional<qulonglong> uptime(const qv::Target& target) {
    QvSNMPRequest probe(target);
    probe.vars = QvSNMPVarList(
        std::span(&tables::information::kSystemGroup[tables::information::kUptime], 1), SVT_SV, 0);
    bool ok = true;
    probe.GetStep(ok, true);
    if (!ok)
        return std::nullopt;
    return probe.Substitute(QStringLiteral("$0"), false, QStringLiteral("$")).toULongLong();
}

// Waits until the device has restarted and answers again, or `stop` holds: its uptime starts
// again below what it was before the command, or it fell silent and answers. A device still
// answering as before has not restarted yet (it may hold the restart back a moment): its old
// values are not yet its running ones.
bool waitUntilRestarted(const qv::Target& target, std::optional<qulonglong> before,
                        const std::function<bool()>& stop) {
    QDeadlineTimer deadline(kRestartWaitMs);
    bool silent = false;
    while (!deadline.hasExpired() && !stop()) {
        const std::optional<qulonglong> now = uptime(target);
        if (!now)
            silent = true;
        else if (silent || !before || *now < *before)
            return true;
        QThread::msleep(200); // still up as before, or refused at once: do not spin
    }
    return false;
}

void printPlan(const Plan& plan, bool saveSupported, QTextStream& out) {
    for (const QString& path : plan.skipped)
        out << "[" << path << "]\nskipped: the device has no such page\n\n";
    for (const PlannedPage& p : plan.pages) {
        if (p.plan.writes.empty())
            continue;
        QString diff = differencesText(p.differences);
        out << (diff.isEmpty() ? QStringLiteral("[%1]\n").arg(p.path) : diff);
        for (const rules::Question& q : p.plan.questions)
            out << "question: " << q.caption << ": " << q.text
                << " (answered OK, as the file asks)\n";
        for (const PageWrite& w : p.plan.writes)
            out << "write: " << w.var.name << " = " << shownValue(w.var, w.value) << "\n";
        out << "\n";
    }
    if (!plan.writes()) {
        out << "nothing to change\n";
        return;
    }
    if (saveSupported)
        out << "then: save and activate (cSaveActivate = Activate), wait until the device "
               "answers\n";
    else if (plan.restart)
        out << "then: restart (upgradesettingcommand = Reboot), wait until the device answers\n";
    for (const QString& d : plan.disconnects)
        out << "then: " << d << "\n";
}

// Settings of the plan that do not read as wanted in `after`. A variable several pages show is
// left out where the file leaves it as it was and another page changes it.
QStringList mismatches(const Plan& plan, const Export& after) {
    QHash<QString, QString> written;
    for (const PlannedPage& p : plan.pages)
        for (const PageWrite& w : p.plan.writes)
            written.insert(w.var.oid, w.value);
    QStringList wrong;
    for (const PlannedPage& p : plan.pages) {
        const Section* section = sectionOf(after, p.path);
        const PageValues now = section ? valuesOf(*section) : PageValues{};
        for (const auto& [name, value] : p.wanted) {
            const QString oid = p.oidOf.at(name);
            const auto was = p.before.find(name);
            if (was != p.before.end() && was->second == value && written.contains(oid) &&
                written.value(oid) != value)
                continue;
            const auto it = now.find(name);
            if (it == now.end() || it->second != value)
                wrong << where(p.path, name, 0) +
                             QStringLiteral(" reads %1, not %2")
                                 .arg(it == now.end() ? QStringLiteral("nothing") : it->second,
                                      value);
        }
    }
    return wrong;
}

// What a rollback found: whether the device reads as before, or that a further interrupt cut it
// short.
struct RollbackEnd {
    bool restored = false;
    bool cutShort = false;
};

// Undoes the writes of the pages `written` (the last possibly in part): the device's discard
// where it saves on command, then what it still holds written back in reverse order, and a read
// to say whether it is as it was. The next interrupt after those already counted cuts it short;
// the run then says what the device may still hold.
RollbackEnd rollBack(const qv::Target& target, const QString& address, const Export& before,
                     const std::function<bool(const QString&)>& inFile,
                     const std::vector<const PlannedPage*>& written, bool saveSupported,
                     const ApplyOptions& o, QTextStream& out,
                     const std::function<void(const QString&)>& progress) {
    const int cutAt = interruptsOf(o) + 1;
    const auto cut = [&] { return interruptsOf(o) >= cutAt; };
    ReadProgress quietRead;
    quietRead.wanted = inFile;
    Export was = before;
    std::erase_if(was.sections, [&](const Section& s) { return !inFile(s.path); });
    // What still differs from before, by page; not known until read.
    std::optional<std::vector<PageDifferences>> left;
    const auto cutShort = [&] {
        out << "rollback cut short by a further interrupt: the device may be half-written\n";
        if (left) {
            out << "it read, before the rest of the rollback:\n" << differencesText(*left);
        } else {
            out << "the writes that may still be in effect:\n";
            for (const PlannedPage* p : written)
                for (const PageWrite& w : p->plan.writes)
                    out << where(p->path, w.var.name, 0) << " = " << shownValue(w.var, w.value)
                        << "\n";
        }
        out.flush();
        return RollbackEnd{false, true};
    };
    try {
        if (saveSupported) {
            progress(QStringLiteral("discard the changes not saved"));
            const QString discarded =
                command(target, tmw::kSaveActivate[1], QStringLiteral("Discard"));
            if (!discarded.isEmpty())
                out << "discard failed: " << discarded << "\n";
        }
        if (cut())
            return cutShort();
        left = compare(was, readNow(target, address, quietRead, o, cutAt), true); // addresses too
        // What the device still holds of the run (values it took at once, or all it took on a
        // device without discard) is written back, in reverse order.
        const auto stillChanged = [&](const QString& path, const QString& name) {
            for (const PageDifferences& page : *left)
                if (page.path == path)
                    for (const Difference& d : page.differences)
                        if (d.name == name)
                            return true;
            return false;
        };
        for (auto it = written.rbegin(); it != written.rend(); ++it) {
            std::vector<PageWrite> back;
            for (auto w = (*it)->plan.writes.rbegin(); w != (*it)->plan.writes.rend(); ++w)
                if (stillChanged((*it)->path, w->var.name))
                    back.push_back(*w);
            if (back.empty())
                continue;
            progress(QStringLiteral("write back ") + (*it)->path);
            // A SET per variable: one the device refuses keeps none of the others back.
            for (const PageWrite& w : back) {
                PageWrite alone = w;
                alone.exchange = 0;
                bool stopped = false;
                if (const QString undone = writeAll(target, {alone}, true, cut, &stopped);
                    !undone.isEmpty())
                    out << where((*it)->path, w.var.name, 0) << ": writing back failed: " << undone
                        << "\n";
                if (stopped)
                    return cutShort();
            }
        }
        const auto again = compare(was, readNow(target, address, quietRead, o, cutAt), false);
        if (again.empty())
            out << "rolled back: the device is as it was\n";
        else
            out << "rolled back, but the device is not as it was:\n" << differencesText(again);
        out.flush();
        return {again.empty(), false};
    } catch (const Interruption&) {
        return cutShort();
    }
}

// The end of an interrupted run's cause once its rollback has read the device again.
QString rolledBack(bool restored) {
    return restored ? QStringLiteral("; rolled back, as it was")
                    : QStringLiteral("; rolled back, but not as it was");
}

} // namespace

ApplyOutcome applySettings(const Export& file, const qv::Target& target, const QString& address,
                           const ApplyOptions& o, QTextStream& out, QTextStream& err) {
    const auto progress = [&](const QString& text) {
        if (!o.quiet)
            err << "kw9100-settings: " << address << ": " << text << Qt::endl;
    };
    const auto interrupted = [&] { return interruptsOf(o) > 0; };
    // Only the pages of the file are read, unless the whole device is kept as a backup.
    QSet<QString> paths;
    for (const Section& section : file.sections)
        paths.insert(section.path);
    const auto inFile = [&](const QString& path) { return paths.contains(path); };
    rules::Capabilities caps;
    ReadProgress reading;
    if (o.backup.isEmpty())
        reading.wanted = inFile;
    reading.page = [&](const QString& path) { progress(QStringLiteral("read ") + path); };
    reading.capabilities = [&](const rules::Capabilities& c) { caps = c; };
    std::optional<Export> read;
    std::optional<Plan> planned;
    try {
        read = readNow(target, address, reading, o, 1);
        if (!o.backup.isEmpty()) {
            QSaveFile backup(o.backup);
            if (!backup.open(QIODevice::WriteOnly) || backup.write(toText(*read).toUtf8()) < 0 ||
                !backup.commit())
                throw FormatError(QStringLiteral("%1: %2").arg(o.backup, backup.errorString()));
        }
        planned = makePlan(file, *read, caps, o.skipMissing, o.allowDisconnect);
        if (interrupted())
            throw Interruption{};
    } catch (const Interruption&) {
        const QString cause = QStringLiteral("interrupted before the first write: nothing written");
        out << cause << "\n";
        out.flush();
        return {ApplyOutcome::End::Interrupted, cause, true, false};
    }
    const Export& before = *read;
    const Plan& plan = *planned;
    // Read with the capabilities, in the same exchange.
    const bool saveSupported = caps.saveSupported.value_or(false);
    if (o.dryRun || !plan.writes()) {
        printPlan(plan, saveSupported, out);
        out.flush();
        if (!plan.writes())
            return {};
        return {ApplyOutcome::End::WouldChange};
    }

    std::vector<const PlannedPage*> written;
    for (const PlannedPage& p : plan.pages) {
        if (p.plan.writes.empty())
            continue;
        progress(QStringLiteral("write ") + p.path);
        for (const rules::Question& q : p.plan.questions)
            out << where(p.path, {}, 0) << " question: " << q.caption << ": " << q.text
                << " (answered OK, as the file asks)\n";
        bool stopped = false;
        const QString failure = writeAll(target, p.plan.writes, false, interrupted, &stopped);
        written.push_back(&p); // stopped before its first exchange: nothing to write back
        if (failure.isEmpty() && !stopped)
            continue;
        const QString cause =
            stopped ? where(p.path, {}, 0) +
                          QStringLiteral(": interrupted during the writes; no further write")
                    : where(p.path, {}, 0) + QStringLiteral(": the device refused the write: ") +
                          failure;
        out << cause << "\n";
        const RollbackEnd back =
            rollBack(target, address, before, inFile, written, saveSupported, o, out, progress);
        if (back.cutShort)
            return {ApplyOutcome::End::Interrupted,
                    cause + QStringLiteral("; rollback cut short, the device may be half-written"),
                    false, true};
        if (stopped)
            return {ApplyOutcome::End::Interrupted, cause + rolledBack(back.restored),
                    back.restored, true};
        return {ApplyOutcome::End::RolledBack, cause, back.restored};
    }
    // Interrupted before the save or restart: nothing is kept yet, so the run is undone as for
    // an interrupt during the writes.
    if (interrupted()) {
        const QString cause =
            QStringLiteral("interrupted after the writes, before the save: no save");
        out << cause << "\n";
        const RollbackEnd back =
            rollBack(target, address, before, inFile, written, saveSupported, o, out, progress);
        return {ApplyOutcome::End::Interrupted,
                cause + (back.cutShort ? QStringLiteral(
                                             "; rollback cut short, the device may be half-written")
                                       : rolledBack(back.restored)),
                back.restored, true};
    }

    std::optional<qulonglong> upBefore;
    if (saveSupported || plan.restart) {
        progress(saveSupported ? QStringLiteral("save and activate") : QStringLiteral("restart"));
        upBefore = uptime(target);
        if (saveSupported)
            command(target, tmw::kSaveActivate[0], QStringLiteral("Activate"));
        else
            command(target, tmw::kRestartCommand[0], QStringLiteral("Reboot"));
    }
    if (!plan.disconnects.isEmpty()) {
        // The device is elsewhere now: say where instead of waiting for it here.
        for (const QString& d : plan.disconnects)
            out << "written, not verified: " << d << "\n";
        out.flush();
        return {ApplyOutcome::End::Elsewhere, plan.disconnects.join(QStringLiteral("; "))};
    }
    // From here on nothing is undone: an interrupt ends the run saying what the device has.
    const QString has = saveSupported  ? QStringLiteral("written, saved, not verified")
                        : plan.restart ? QStringLiteral("written, restarting, not verified")
                                       : QStringLiteral("written, not verified");
    const auto interruptedAfter = [&] {
        const QString cause = QStringLiteral("interrupted after the writes: ") + has;
        out << cause << "\n";
        out.flush();
        return ApplyOutcome{ApplyOutcome::End::Interrupted, cause, false, true};
    };
    if (saveSupported || plan.restart) {
        // The answer to the command may be lost to the restart itself: the wait decides.
        if (!waitUntilRestarted(target, upBefore, interrupted)) {
            if (interrupted())
                return interruptedAfter();
            throw Unreachable(QStringLiteral("the device did not answer again after its restart"));
        }
    }
    progress(QStringLiteral("verify"));
    ReadProgress verifying;
    verifying.wanted = inFile;
    QStringList wrong;
    try {
        wrong = mismatches(plan, readNow(target, address, verifying, o, 1));
    } catch (const Interruption&) {
        return interruptedAfter();
    }
    for (const QString& w : wrong)
        out << w << "\n";
    out.flush();
    if (!wrong.isEmpty())
        return {ApplyOutcome::End::Unverified, wrong.join(QStringLiteral("; "))};
    out << "applied and verified\n";
    out.flush();
    return {ApplyOutcome::End::Verified};
}

} // namespace settings
