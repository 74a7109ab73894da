#include "settings/device_reader.h"

#include "app/menu_items.h"
#include "rules/capabilities.h"
#include "rules/wep_keys.h"
#include "snmplib/error_codes.h"
#include "snmplib/request.h"
#include "snmplib/syntax.h"
#include "tables/main_window.h"
#include "tables/page_tables.h"

#include <algorithm>
#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace settings {
namespace {

namespace tmw = tables::main_window;
namespace tpt = tables::page_tables;

// Scalars per GET: their answers stay within one datagram of an ordinary agent.
constexpr size_t kPerRequest = 20;
// A walk that never ends (an agent that keeps answering new rows) is cut off here.
constexpr int kMaxRows = 4096;
// Pages read at once: the requests a device has outstanding from one export.
constexpr size_t kPagesAtOnce = 3;

bool isNumeric(int syntax) {
    switch (syntax) {
    case QvSyntax::boolean:
    case QvSyntax::integer:
    case QvSyntax::counter:
    case QvSyntax::guage:
    case QvSyntax::timeticks:
    case QvSyntax::counter64:
    case QvSyntax::uinteger:
        return true;
    default:
        return false;
    }
}

// One scalar to read: its descriptor, the OID asked and what came back.
struct Cell {
    QvSNMPVarDef def;
    QString oid;
    QString name;
    QString value;
    QString failure;
    bool answered() const { return failure.isEmpty(); }
};

Cell cellOf(const QvSNMPVarDef& def, quint8 kind) {
    const QvSNMPVarList expanded(std::span(&def, 1), kind, 0);
    QString oid = expanded.item(0).oid;
    if (kind == SVT_SV)
        oid += QStringLiteral(".0");
    return {def, oid, QString::fromUtf8(def.name), {}, {}};
}

// Repeated names with different OIDs (the instances of one object on one page) are told apart
// by the arcs in which their OIDs differ: "adPtPRemoteAPMACAddress[3]".
void qualifyRepeatedNames(std::vector<Cell>& cells) {
    QHash<QString, std::vector<Cell*>> byName;
    for (Cell& c : cells)
        byName[c.name].push_back(&c);
    for (auto& group : byName) {
        if (group.size() < 2)
            continue;
        QStringList common = group.front()->oid.split(u'.');
        for (const Cell* c : group) {
            const QStringList arcs = c->oid.split(u'.');
            qsizetype n = 0;
            while (n < common.size() && n < arcs.size() - 1 && common[n] == arcs[n])
                ++n;
            common = common.first(n);
        }
        for (Cell* c : group)
            c->name += u'[' + c->oid.split(u'.').mid(common.size()).join(u'.') + u']';
    }
}

// SNMPv3 message-processing and USM failures: the device refuses who is asking, so every further
// read would fail alike.
bool refusesCredentials(int code) {
    return (code <= -201 && code >= -217) || (code <= -301 && code >= -314);
}

// Rows asked for in one GETBULK: a table of a few columns fills an ordinary agent's datagram; an
// answer the agent cuts short is asked on from its last whole row.
constexpr int kBulkBindings = 48;
constexpr int kMostBulkRows = 20;

int bulkRowsFor(const QvSNMPVarList& vars) {
    int columns = 0;
    for (int i = 0; i < vars.count(); ++i)
        columns += vars.readable(i);
    return std::clamp(kBulkBindings / std::max(columns, 1), 1, kMostBulkRows);
}

// The readable scalars of a page class, as an export names and orders them; commands left out (a
// command read back is no setting, and applied back it would act).
std::vector<Cell> scalarCells(const QString& page) {
    std::vector<Cell> cells;
    QSet<QString> seen;
    for (const tpt::PageTable& table : tpt::readsOf(page.toStdString())) {
        if (table.kind != SVT_SV && table.kind != MVT_SV)
            continue;
        const QvSNMPVarList list(table.vars, table.kind, 0);
        for (int i = 0; i < list.count(); ++i) {
            const QvSNMPVarDef& def = table.vars[size_t(i)];
            if (!list.readable(i) || tpt::isCommand(def.oid))
                continue;
            Cell cell = cellOf(def, table.kind);
            if (!seen.contains(cell.oid)) {
                seen.insert(cell.oid);
                cells.push_back(std::move(cell));
            }
        }
    }
    qualifyRepeatedNames(cells);
    return cells;
}

class Reader {
public:
    Reader(qv::Target target, bool bulk) : target_(std::move(target)), bulk_(bulk) {}

    // Reads the cells, several to a GET. A variable the device refuses (its error index names
    // it) is left out and the rest asked again; a GET refused as a whole, or not answered, is
    // halved until the refused variables are found, unless the device no longer answers at all.
    Task get(std::vector<Cell*> cells) {
        while (cells.size() > kPerRequest) {
            std::vector<Cell*> part(cells.begin(), cells.begin() + kPerRequest);
            co_await get(std::move(part));
            cells.erase(cells.begin(), cells.begin() + kPerRequest);
        }
        while (!cells.empty()) {
            std::vector<QvSNMPVarDef> defs;
            for (const Cell* c : cells)
                defs.push_back(c->def);
            QvSNMPRequest request(target_);
            request.vars = QvSNMPVarList(defs, MVT_SV, 0);
            for (int i = 0; i < request.vars.count(); ++i)
                request.vars.item(i).oid = cells[size_t(i)]->oid;
            const GetStep::Outcome step = co_await GetStep(request, true);
            const QvSNMPError& failure = step.result;
            if (failure.code == 0) {
                answered_ = true;
                for (size_t i = 0; i < cells.size(); ++i) {
                    const QString& value = request.vars.item(int(i)).value;
                    if (value == qv::kNotDoneValue)
                        cells[i]->failure = QStringLiteral("no value in the answer");
                    else
                        cells[i]->value = value;
                }
                co_return;
            }
            const bool timedOut = failure.code == qv::code::kTimedOut;
            if (timedOut)
                co_await checkAlive(failure);
            else
                answered(failure);
            const qsizetype at = failure.errorIndex - 1;
            if (!timedOut && at >= 0 && at < qsizetype(cells.size())) {
                fail(*cells[size_t(at)], failure);
                cells.erase(cells.begin() + at);
                continue;
            }
            if (cells.size() == 1) {
                fail(*cells.front(), failure);
                co_return;
            }
            const auto half = cells.begin() + qsizetype(cells.size() / 2);
            co_await get(std::vector<Cell*>(cells.begin(), half));
            co_await get(std::vector<Cell*>(half, cells.end()));
            co_return;
        }
    }

    // Walks a table; its rows become lines, a failure a comment line per column.
    Task walk(const tpt::PageTable& table, std::vector<Line>& lines) {
        QvSNMPRequest request(target_);
        request.vars = QvSNMPVarList(table.vars, table.kind, table.keys);
        QvSNMPVarList& vars = request.vars;
        if (bulk_)
            request.bulkRows = bulkRowsFor(vars);
        for (int rows = 0; rows < kMaxRows; ++rows) {
            const GetStep::Outcome step = co_await GetStep(request, rows == 0);
            // A device that refused one GETBULK is asked row by row from then on.
            bulk_ = bulk_ && !request.bulkRefused();
            if (step.result.code != 0) {
                if (step.result.code == qv::code::kTimedOut)
                    co_await checkAlive(step.result);
                else
                    answered(step.result);
                for (int i = 0; i < vars.count(); ++i)
                    if (vars.readable(i) && !vars.isKey(i))
                        lines.push_back({vars.item(i).name + QStringLiteral("[]"),
                                         {},
                                         failureText(step.result)});
                co_return;
            }
            answered_ = true;
            if (!step.row)
                co_return;
            const QString instance = vars.EncodeInstance();
            for (int i = 0; i < vars.count(); ++i) {
                const QvSNMPVar& v = vars.item(i);
                if (!vars.readable(i) || vars.isKey(i) || v.value == qv::kNotDoneValue)
                    continue;
                lines.push_back(
                    {v.name + u'[' + instance + u']', shown(v.name, v.syntax, v.value), {}});
            }
        }
    }

    // Reads a page into its section: its scalars several to a GET, then its tables.
    Task page(Section& section) {
        const auto reads = tpt::readsOf(section.page.toStdString());
        std::vector<Cell> cells = scalarCells(section.page);
        std::vector<Cell*> pending;
        for (Cell& c : cells)
            pending.push_back(&c);
        co_await get(pending);
        for (const Cell& c : cells)
            section.lines.push_back(
                {c.name,
                 c.answered() ? shown(QString::fromUtf8(c.def.name), c.def.syntax, c.value)
                              : QString(),
                 c.failure});
        for (const tpt::PageTable& table : reads)
            if (table.kind == MVT_FMV || table.kind == MVT_UMV)
                co_await walk(table, section.lines);
    }

    static QString shown(const QString& name, int syntax, const QString& value) {
        return isSecretName(name, syntax) || rules::isMaskedKey(value)
                   ? QString::fromLatin1(kSecret)
                   : value;
    }

private:
    static QString failureText(const QvSNMPError& failure) {
        return failure.text.isEmpty() ? QStringLiteral("no answer") : failure.text;
    }
    static void fail(Cell& cell, const QvSNMPError& failure) {
        cell.failure = failureText(failure);
    }
    // An answer that is a refusal: of the credentials, the end of the read.
    void answered(const QvSNMPError& failure) {
        if (refusesCredentials(failure.code))
            throw Unreachable(failureText(failure));
        answered_ = true;
    }
    // After a time-out: a device that has never answered, or no longer answers its cheapest
    // object, is unreachable; one that answers only refuses what was asked.
    Task checkAlive(QvSNMPError failure) {
        if (!answered_)
            throw Unreachable(failureText(failure));
        QvSNMPRequest probe(target_);
        probe.vars = QvSNMPVarList(tmw::kPoll, SVT_SV, 0);
        const GetStep::Outcome again = co_await GetStep(probe, true);
        if (again.result.code == qv::code::kTimedOut)
            throw Unreachable(failureText(again.result));
    }

    qv::Target target_;
    bool bulk_;
    bool answered_ = false;
};

} // namespace

bool isSecretName(const QString& name, int syntax) {
    static const QRegularExpression secret(QStringLiteral("key(-|$)|pass|secret"),
                                           QRegularExpression::CaseInsensitiveOption);
    return !isNumeric(syntax) && secret.match(name).hasMatch();
}

Task readDeviceTask(qv::Target target, QString addressText, ReadOptions options, Export& data) {
    // The device's session is closed when its read ends, however it ends.
    struct Release {
        const qv::Target& target;
        ~Release() { qv::releaseTarget(target); }
    } release{target};
    Reader reader(target, options.bulk);
    const ReadProgress& progress = options.progress;
    data = Export{};
    data.address = addressText;
    data.time = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);

    // The capability flags as the module's probe reads them, the client-info flag of the Status
    // menu and the model's description, in one go.
    const std::vector<rules::FlagVariable> probed = rules::probedVariables();
    std::vector<Cell> flagCells;
    flagCells.push_back(cellOf(tmw::kPoll[0], SVT_SV));
    flagCells.push_back(cellOf(tmw::kClientInfoSupported[0], SVT_SV));
    // The save-and-activate pair: a device that answers both keeps changes until they are saved.
    constexpr size_t kSaveCell = 2;
    for (const QvSNMPVarDef& def : tmw::kSaveActivate)
        flagCells.push_back(cellOf(def, SVT_SV));
    std::vector<size_t> cellOfFlag; // per probed flag
    QHash<QString, size_t> cellOfOid;
    for (const rules::FlagVariable& fv : probed) {
        Cell cell = cellOf(fv.def, SVT_SV);
        const QString oid = cell.oid;
        if (!cellOfOid.contains(oid)) {
            cellOfOid.insert(oid, flagCells.size());
            flagCells.push_back(std::move(cell));
        }
        cellOfFlag.push_back(cellOfOid.value(oid));
    }
    std::vector<Cell*> asked;
    for (Cell& c : flagCells)
        asked.push_back(&c);
    co_await reader.get(asked);
    data.model = flagCells[0].value;
    rules::Capabilities caps;
    for (size_t i = 0; i < probed.size(); ++i) {
        const Cell& c = flagCells[cellOfFlag[i]];
        if (c.answered())
            caps.answer(probed[i].flag, c.value);
        else
            caps.refused(probed[i].flag);
    }
    data.firmware = caps.known(rules::flags::Ed_FwVer) && flagCells[cellOfFlag[0]].answered()
                        ? caps.text(rules::flags::Ed_FwVer)
                        : QString();
    caps.saveSupported = flagCells[kSaveCell].answered() && flagCells[kSaveCell + 1].answered();
    if (progress.capabilities)
        progress.capabilities(caps);
    std::optional<QString> clientInfo;
    if (flagCells[1].answered())
        clientInfo = flagCells[1].value;

    // A few pages at a time: as many requests outstanding to the device, never more. Sections
    // keep the menus' order, and so does the progress.
    std::vector<app::DevicePage> pages = app::devicePages(caps, clientInfo);
    if (progress.wanted)
        std::erase_if(pages, [&](const app::DevicePage& page) {
            return !progress.wanted(QString::fromUtf8(page.item->path));
        });
    data.sections.resize(pages.size());
    for (size_t first = 0; first < pages.size(); first += kPagesAtOnce) {
        std::vector<Task> reads;
        for (size_t p = first; p < std::min(pages.size(), first + kPagesAtOnce); ++p) {
            Section& section = data.sections[p];
            section.path = QString::fromUtf8(pages[p].item->path);
            section.page = pages[p].page;
            if (progress.page)
                progress.page(section.path);
            reads.push_back(reader.page(section));
            reads.back().start();
        }
        co_await joinAll(reads);
    }
}

Export readDevice(const qv::Target& target, const QString& addressText,
                  const ReadOptions& options) {
    Export data;
    Task read = readDeviceTask(target, addressText, options, data);
    read.start();
    while (!read.done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    read.await_resume(); // its failure, if any
    return data;
}

std::vector<PageScalar> pageScalars(const QString& page) {
    std::vector<PageScalar> scalars;
    for (const Cell& c : scalarCells(page))
        scalars.push_back({c.def, c.oid, c.name});
    return scalars;
}

std::optional<PageScalar> pageCell(const QString& page, const QString& name) {
    static const QRegularExpression cellName(
        QStringLiteral("^([^\\[]+)\\[([0-9]+(?:\\.[0-9]+)*)\\]$"));
    const QRegularExpressionMatch m = cellName.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    for (const tpt::PageTable& table : tpt::readsOf(page.toStdString())) {
        if (table.kind != MVT_FMV && table.kind != MVT_UMV)
            continue;
        const QvSNMPVarList vars(table.vars, table.kind, table.keys);
        for (int i = 0; i < vars.count(); ++i)
            if (!vars.isKey(i) && vars.item(i).name == m.captured(1))
                return PageScalar{table.vars[size_t(i)], vars.BaseOid(i) + u'.' + m.captured(2),
                                  name};
    }
    return std::nullopt;
}

} // namespace settings
