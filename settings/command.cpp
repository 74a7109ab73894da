/*
 * Drives the command line: it sorts arguments into options, a verb and operands, checks that they
 * fit together, and dispatches to export, diff or apply on one device or on an inventory.
 * One-device runs start the module's global session from the given switches. Inventory runs start
 * only the module, because each device brings its own switches. Errors raised anywhere below are
 * caught in run and turned into a message on err and an exit status.
 */
#include "settings/command.h"

#include "app/startup.h"
#include "platform/interrupts.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "settings/apply.h"
#include "settings/compare.h"
#include "settings/device_reader.h"
#include "settings/fleet.h"
#include "settings/fleet_command.h"
#include "settings/fleet_member.h"
#include "snmplib/qv_exception.h"
#include "snmplib/session.h"

#include <optional>
#include <QFile>
#include <QFileInfo>

namespace settings {
namespace {

// Written to out for --help and to err after every usage error.
constexpr char kUsage[] =
    "Usage: kw9100-settings export /IADDRESS [SWITCHES...] [-o FILE] [-q]\n"
    "       kw9100-settings export --inventory FILE --into DIR [--git] [--jobs N] [-q]\n"
    "       kw9100-settings diff FILE1 FILE2 [--volatile] [-o FILE]\n"
    "       kw9100-settings diff FILE1 /IADDRESS [SWITCHES...] [--volatile] [-o FILE] [-q]\n"
    "       kw9100-settings diff --inventory FILE BASELINE [--volatile] [--jobs N] [-o FILE]\n"
    "       kw9100-settings apply FILE /IADDRESS [SWITCHES...] [--dry-run] [--backup FILE]\n"
    "                       [--skip-missing] [--allow-disconnect] [-q]\n"
    "       kw9100-settings apply --inventory FILE SETTINGS [--dry-run] [--canary N]\n"
    "                       [--stop-on-error] [--jobs N] [--backup DIR] [--skip-missing]\n"
    "                       [--allow-disconnect] [-q]\n"
    "\n"
    "export   reads every page the device has and writes its settings as text\n"
    "diff     prints the settings in which two exports, or an export and a live\n"
    "         device, differ; exit status 0 none, 1 some, 2 trouble\n"
    "apply    puts the settings of an export (or part of one) on a device with the\n"
    "         pages' own checks, then verifies them; exit status 0 applied and verified\n"
    "         (dry run: nothing would change), 1 not (dry run: something would), 2 refused\n"
    "\n"
    "With --inventory, every device of FILE (one a line: address and switches) is\n"
    "read, several at once: export writes DIR/<address>.txt when a setting changed,\n"
    "diff compares each with BASELINE; exit status 0 every device read (and, for\n"
    "diff, like the baseline), 1 some failed (or differ), 2 trouble. apply puts\n"
    "SETTINGS on several devices at once, each by a process of its own, rolling\n"
    "back one that fails; exit status 0 every device applied and verified or\n"
    "unchanged, 1 some not (dry run: 0 nothing would change, 1 something would,\n"
    "2 a device refuses or fails), 2 trouble.\n"
    "\n"
    "SWITCHES are the module's: /I address, /R and /W communities, /v version\n"
    "(0 SNMPv1, 1 SNMPv2c, 3 SNMPv3), /t port, /c context name, /d context engine ID,\n"
    "/m security model, /l security level, /n user, /A and /P pass phrases, /a and /p\n"
    "protocols; the device file <address>.cfg is read as by the module.\n"
    "\n"
    "  -o FILE      write to FILE instead of standard output\n"
    "  -q           no progress on standard error\n"
    "  --inventory FILE  the devices to read\n"
    "  --into DIR   export: the directory of the devices' files\n"
    "  --git        export: commit the changed files in DIR (a git work tree), once\n"
    "  --jobs N     devices read at once (default 32; apply: applied at once,\n"
    "               default 8)\n"
    "  --no-bulk    tables row by row (GET-NEXT), for devices that mishandle GETBULK\n"
    "  --volatile   diff also addresses, MAC addresses, uptime, clocks and counters\n"
    "  --dry-run    apply: print the plan, write nothing\n"
    "  --backup FILE  apply: keep the device's export from before the run in FILE\n"
    "               (with --inventory: DIR/<address>.txt)\n"
    "  --canary N   apply --inventory: the first N devices first, the rest only when\n"
    "               all N were applied and verified\n"
    "  --stop-on-error  apply --inventory: no device starts after the first that\n"
    "               fails (those running finish)\n"
    "  --fleet-member  apply: the device's switches one a line on standard input,\n"
    "               and a last line saying how it ended (how apply --inventory\n"
    "               runs each device)\n"
    "  --skip-missing  apply: leave out pages the device does not have\n"
    "  --allow-disconnect  apply: go ahead with a change that cuts this host off\n"
    "  --help       this text\n";

// Filled by takeOwnArguments. Which fields count depends on the verb and on whether --inventory is
// given; run checks the combinations.
struct Options {
    QString verb;
    QString output;
    bool quiet = false;
    bool includeVolatile = false;
    QString inventory;
    QString into;
    bool git = false;
    int jobs = 0; // the verb's default
    bool bulk = true;
    bool member = false; // apply of one device of a fleet run (fleet_member.h)
    ApplyOptions apply;
    int canary = 0;
    bool stopOnError = false;
    QStringList rest; // operands and the host's switches, in order
};

// Not derived from Failure, so only the handlers that name it catch it. run answers it with the
// message followed by kUsage.
class UsageError {
public:
    QString text;
};

// One pass in order. Options may come anywhere, the first plain word is the verb, and every later
// plain word goes to rest. Module switches begin with '/', not '-', so they land in rest too; for
// example "apply f.txt /IADDRESS -q" gives verb apply, rest [f.txt, /IADDRESS] and quiet.
Options takeOwnArguments(const QStringList& arguments) {
    Options o;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Consumes the next argument even when it starts with '-', so "-o -q" writes to a file
        // named -q. As the last argument it raises UsageError.
        const auto operand = [&](const char* what) {
            if (i + 1 == arguments.size())
                throw UsageError{QStringLiteral("%1 needs %2").arg(a, QLatin1String(what))};
            return arguments[++i];
        };
        if (a == u"-o") {
            o.output = operand("a file name");
        } else if (a == u"--inventory") {
            o.inventory = operand("a file name");
        } else if (a == u"--into") {
            o.into = operand("a directory");
        } else if (a == u"--jobs") {
            bool ok = false;
            o.jobs = operand("a number").toInt(&ok);
            // toInt fails on non-numbers and the bound rejects 0 and negatives, so "--jobs 0" is a
            // usage error.
            if (!ok || o.jobs < 1)
                throw UsageError{QStringLiteral("--jobs needs a number of 1 or more")};
        } else if (a == u"--canary") {
            bool ok = false;
            o.canary = operand("a number").toInt(&ok);
            if (!ok || o.canary < 1)
                throw UsageError{QStringLiteral("--canary needs a number of 1 or more")};
        } else if (a == u"--fleet-member") {
            o.member = true;
        } else if (a == u"--stop-on-error") {
            o.stopOnError = true;
        } else if (a == u"--git") {
            o.git = true;
        } else if (a == u"--no-bulk") {
            o.bulk = false;
        } else if (a == u"-q") {
            // Sets both flags, the second being the one applySettings sees.
            o.quiet = true;
            o.apply.quiet = true;
        } else if (a == u"--dry-run") {
            o.apply.dryRun = true;
        } else if (a == u"--skip-missing") {
            o.apply.skipMissing = true;
        } else if (a == u"--allow-disconnect") {
            o.apply.allowDisconnect = true;
        } else if (a == u"--backup") {
            o.apply.backup = operand("a file name");
        } else if (a == u"--volatile") {
            o.includeVolatile = true;
        } else if (a.startsWith(u'-')) {
            throw UsageError{QStringLiteral("unknown option %1").arg(a)};
        } else if (o.verb.isEmpty()) {
            o.verb = a;
        } else {
            o.rest.append(a);
        }
    }
    return o;
}

// The module's start-up less the switches: message files and the session with its defaults.
// Returns the device-file directory.
QString startModule() {
    // Message files beside the executable load before the session is created; those in the help
    // directory load after, because that directory is looked up in the registry.
    app::loadMessageFiles(platform::executableDir(), app::MessageFileLoad::BesideExecutable);
    qv::CreateSession(QString());
    platform::Registry& registry = platform::registry();
    app::loadMessageFiles(app::helpDirectory(registry), app::MessageFileLoad::FromHelpDirectory);
    return app::deviceFileDirectory(registry);
}

// The module's start-up over the global session: message files, device-file directory, switches.
// Returns the address text.
QString startSession(const QStringList& switches) {
    // Checked before any start-up work, so a bare "export" fails fast.
    if (switches.isEmpty())
        throw UsageError{QStringLiteral("no device given (/IADDRESS)")};
    const QString deviceFileDir = startModule();
    const app::SessionRecords session{qv::sessionDevice(), qv::sessionScope(),
                                      qv::sessionSecurity()};
    // Version starts at 0 (SNMPv1 in the usage text) and stays there unless the switches carry /v.
    session.security.version = 0;
    const QString address = app::applyArguments(switches, deviceFileDir, session);
    // From here on the program holds the user's keys, not the pass phrases.
    qv::makeUserKeys(session.security);
    // Switches that carry no /I leave the address empty.
    if (address.isEmpty())
        throw UsageError{QStringLiteral("no device given (/IADDRESS)")};
    return address;
}

// Starts the session from the switches and reads every page of that device. The progress callback
// prints one err line per page unless -q was given.
Export readLive(const QStringList& switches, const Options& o, QTextStream& err) {
    const QString address = startSession(switches);
    ReadOptions options;
    options.bulk = o.bulk;
    if (!o.quiet)
        options.progress.page = [&](const QString& path) {
            err << "kw9100-settings: " << address << ": " << path << Qt::endl;
        };
    return readDevice(qv::sessionTarget(), address, options);
}

// One device of a fleet run: its switches from standard input, the apply's own output, then the
// line that tells the fleet run how it ended (every error included: the run lists the device
// with its cause). The exit status is the one-device apply's.
int applyAsMember(const Export& file, const ApplyOptions& options, QTextStream& out) {
    // From the start: the fleet run forwards its interrupt, and the apply ends in order.
    const platform::InterruptGuard interrupts;
    // A copy, so the caller's options are untouched. The pointer refers to the guard above, which
    // lives only for this call.
    ApplyOptions own = options;
    own.interrupts = &interrupts;
    MemberEnd end;
    // Only a finished applySettings replaces this. Every caught error keeps kExitTrouble and the
    // MemberEnd kind it started with, apart from Refused.
    int status = kExitTrouble;
    QString pages; // the fleet run shows its own progress
    // Progress goes into a string that is never read.
    QTextStream silent(&pages);
    try {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            throw FormatError(QStringLiteral("standard input: %1").arg(in.errorString()));
        // The whole of standard input is read at once before the session starts, so the fleet run
        // must close it after writing the switches.
        const QString address = startSession(memberSwitches(in.readAll()));
        end.outcome = applySettings(file, qv::sessionTarget(), address, own, out, silent);
        end.kind = MemberEnd::Kind::Outcome;
        status = end.outcome.status();
    } catch (const Refused& e) {
        end.kind = MemberEnd::Kind::Refused;
        end.cause = e.text();
    } catch (const Failure& e) {
        end.cause = e.text();
    } catch (const app::StartupError& e) {
        end.cause = e.text();
    } catch (const UsageError& e) {
        end.cause = e.text;
    } catch (const QvException& e) {
        end.cause = e.text();
    }
    // Written on every path and after all of the apply's output, so it is the last line the fleet
    // run reads. The flush gets it out before the process exits.
    out << memberEndLine(end);
    out.flush();
    return status;
}

// Without -o the text goes to out, flushed at once. With -o it goes only to the file.
void write(const QString& text, const Options& o, QTextStream& out) {
    if (o.output.isEmpty()) {
        out << text;
        out.flush();
        return;
    }
    writeTextFile(o.output, text);
}

} // namespace

// --help is looked for anywhere, even as the value of an option ("-o --help" prints the usage),
// and before any parsing or start-up.
int run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    if (arguments.contains(QStringLiteral("--help"))) {
        out << kUsage;
        return kExitSame;
    }
    // Declared outside the try so that the Unreachable handler can still read the verb.
    Options o;
    try {
        o = takeOwnArguments(arguments);
        // Checked before the inventory branch, so these options without apply --inventory are
        // refused on any path.
        if ((o.canary > 0 || o.stopOnError) && (o.verb != u"apply" || o.inventory.isEmpty()))
            throw UsageError{QStringLiteral("--canary and --stop-on-error go with apply "
                                            "--inventory")};
        if (!o.inventory.isEmpty()) {
            // Built from the parsed options before the verb checks below; nothing runs until
            // runFleet.
            FleetRun run{o.verb,       o.inventory,       o.into,   o.git,  o.jobs,  o.bulk,
                         o.quiet,      o.includeVolatile, o.output, o.rest, o.apply, o.canary,
                         o.stopOnError};
            if (o.verb != u"export" && o.verb != u"diff" && o.verb != u"apply")
                throw UsageError{QStringLiteral("--inventory goes with export, diff or apply")};
            if (o.verb == u"apply" && o.rest.size() != 1)
                throw UsageError{QStringLiteral("apply --inventory needs one settings file, no "
                                                "device")};
            if (o.verb == u"export" && (o.into.isEmpty() || !o.rest.isEmpty()))
                throw UsageError{QStringLiteral("export --inventory needs --into DIR, no device")};
            if (o.verb == u"diff" && o.rest.size() != 1)
                throw UsageError{QStringLiteral("diff --inventory needs one baseline export")};
            // Only the module starts here; no switches are applied, as each inventory line carries
            // its device's own.
            const QString deviceFileDir = startModule();
            return runFleet(run, qv::sessionTarget(), deviceFileDir, out, err);
        }
        // These two options mean something only to export --inventory, which has already returned
        // above.
        if (!o.into.isEmpty() || o.git)
            throw UsageError{QStringLiteral("--into and --git go with --inventory")};
        if (o.verb == u"export") {
            write(toText(readLive(o.rest, o, err)), o, out);
            return kExitSame;
        }
        if (o.verb == u"diff") {
            if (o.rest.isEmpty())
                throw UsageError{QStringLiteral("diff needs an export to compare")};
            const Export first = readExportFile(o.rest.first());
            const QStringList others = o.rest.mid(1);
            // The second operand is read as a file only when it is the sole remaining word and
            // names an existing file. Otherwise the remaining words are the device's switches, so
            // "diff a.txt /IADDRESS" reads the live device.
            const bool secondIsFile = others.size() == 1 && QFileInfo(others.first()).isFile();
            if (others.isEmpty())
                throw UsageError{QStringLiteral("diff needs a second export or a device")};
            const Export second =
                secondIsFile ? readExportFile(others.first()) : readLive(others, o, err);
            const auto differences = compare(first, second, o.includeVolatile);
            write(differencesText(differences), o, out);
            // Any difference at all, however small, gives kExitDifferent.
            return differences.empty() ? kExitSame : kExitDifferent;
        }
        // A member takes only the settings file as an operand; its switches come from standard
        // input, so a device given here is refused.
        if (o.member && (o.verb != u"apply" || o.rest.size() != 1))
            throw UsageError{QStringLiteral("--fleet-member goes with apply of one settings file, "
                                            "its device on standard input")};
        if (o.verb == u"apply") {
            if (o.rest.isEmpty())
                throw UsageError{QStringLiteral("apply needs an export to apply")};
            const Export file = readExportFile(o.rest.first());
            // Returns before the guard and session below, because applyAsMember sets up both
            // itself from standard input.
            if (o.member)
                return applyAsMember(file, o.apply, out);
            // Lives until run returns, so it covers both the session start and the whole apply.
            const platform::InterruptGuard interrupts;
            o.apply.interrupts = &interrupts;
            const QString address = startSession(o.rest.mid(1));
            // The one-device status from ApplyOutcome. A Refused raised during planning does not
            // get here; it ends in the Refused handler below.
            return applySettings(file, qv::sessionTarget(), address, o.apply, out, err).status();
        }
        throw UsageError{o.verb.isEmpty() ? QStringLiteral("no verb given")
                                          : QStringLiteral("unknown verb %1").arg(o.verb)};
    } catch (const UsageError& e) {
        err << "kw9100-settings: " << e.text << "\n" << kUsage;
        return kExitTrouble;
    } catch (const Unreachable& e) {
        err << "kw9100-settings: " << e.text() << Qt::endl;
        // export reports an unreachable device with kExitDifferent, apart from kExitTrouble, which
        // the other verbs use for the same failure.
        return o.verb == u"export" ? kExitDifferent : kExitTrouble;
    } catch (const Refused& e) {
        err << "kw9100-settings: " << e.text() << Qt::endl;
        // A refused plan exits with kExitTrouble, the status the usage text gives apply for
        // refused.
        return kExitTrouble;
    } catch (const FormatError& e) {
        err << "kw9100-settings: " << e.text() << Qt::endl;
        return kExitTrouble;
    } catch (const app::StartupError& e) {
        err << "kw9100-settings: " << e.text() << Qt::endl;
        return kExitTrouble;
    } catch (const QvException& e) {
        err << "kw9100-settings: " << e.text() << Qt::endl;
        return kExitTrouble;
    }
}

} // namespace settings
