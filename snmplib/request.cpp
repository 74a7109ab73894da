/*
 * Carries one SNMP request over a list of variables: it builds GET, GET-NEXT, GET-BULK and SET
 * bindings from the list, sends them through the exchange layer either synchronously or with an
 * answer handler, and writes the answers back into the list as text. A table walk moves one row
 * per step. Each column's walkPosition holds the last OID read, buildGet asks from there, and
 * readAnswer uses the returned OIDs to decide whether a column or the whole walk has ended. A bulk
 * answer is split into rows: the first is read at once, and the rest wait in keptRows_ to serve
 * later steps without a new exchange. Asynchronous answers reach the request through a shared
 * Liveness record, which the destructor marks before it waits for outstanding answers and cancels
 * pending ones.
 */
#include "snmplib/request.h"

#include "platform/timers.h"
#include "snmplib/datetime.h"
#include "snmplib/exchange.h"
#include "snmplib/expression.h"
#include "snmplib/messages.h"
#include "snmplib/qv_exception.h"
#include "snmplib/value_format.h"

#include "snmplib/error_codes.h"
#include <cmath>
#include <limits>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

using namespace qv::code;

using qv::ExchangeResult;
using qv::ValueType;
using qv::VarBind;

namespace {

// Upper bound, in milliseconds, on how long the destructor's nested event loop waits for
// outstanding asynchronous answers.
constexpr int kDestructionWaitMs = 6000;

// These are the three SNMPv2 exception values an agent sends in place of data. A table walk treats
// them as the end of a column, and a scalar get treats them as noSuchName.
bool isException(ValueType type) {
    return type == ValueType::NoSuchObject || type == ValueType::NoSuchInstance ||
           type == ValueType::EndOfMibView;
}

// Binding types whose payload is in integer or counter64 rather than in bytes; numberOf reads
// them.
bool isNumber(ValueType type) {
    switch (type) {
    case ValueType::Integer:
    case ValueType::Counter32:
    case ValueType::Gauge32:
    case ValueType::TimeTicks:
    case ValueType::UInteger32:
    case ValueType::Counter64:
        return true;
    default:
        return false;
    }
}

// Counter64 answers carry their value in counter64 and every other numeric type carries it in
// integer. Either way the result is a quint64 that each caller narrows as its syntax needs.
quint64 numberOf(const VarBind& b) {
    return b.type == ValueType::Counter64 ? b.counter64 : static_cast<quint64>(b.integer);
}

// Relies on the list kinds being numbered up to MVT_UMV. Any larger ItemType is refused with
// kBadListKind.
bool isValidKind(quint8 kind) {
    return kind <= MVT_UMV;
}

// OIDs compared arc by arc; false when either is not an OID.
bool oidNotGreater(const QString& received, const QString& previous) {
    std::vector<quint32> a;
    std::vector<quint32> b;
    // OidFromText throws on text that is not an OID. Returning false then lets ColumnEnded keep
    // the column going rather than end it on that test.
    try {
        a = qv::OidFromText(received);
        b = qv::OidFromText(previous);
    } catch (const QvException&) {
        return false;
    }
    // True when previous is not lexicographically less than received, that is, received <=
    // previous. With previous ...2.3, received ...2.3 or ...2.1 are not greater, while ...2.3.1 or
    // ...2.4 are greater, because a proper prefix compares less.
    return !std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end());
}

qint64 toInteger(double value) {
    constexpr double kLimit = 9223372036854775807.0;
    const double whole = std::trunc(value);
    if (whole >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (whole <= -kLimit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(whole);
}

// The raw value of an answer as the descriptor's syntax reads it; empty when the answer carries
// nothing that syntax can hold.
QByteArray answerRaw(const VarBind& b, int syntax) {
    // Null and exception bindings give an empty raw array for every syntax. StoreAnswer shows that
    // as an empty hex string for octet syntaxes, and otherwise as whatever RawToText makes of it.
    if (b.type == ValueType::Null || isException(b.type))
        return {};
    switch (syntax) {
    case QvSyntax::boolean:
    case QvSyntax::integer:
    case QvSyntax::counter:
    case QvSyntax::guage:
    case QvSyntax::uinteger:
    case QvSyntax::timeticks:
        // The 32-bit syntaxes take the low 32 bits of any numeric type, so a Counter64 of
        // 0x100000005 is read as 5. A non-numeric binding gives nothing.
        return isNumber(b.type) ? qv::RawFromUInt32(static_cast<quint32>(numberOf(b)))
                                : QByteArray();
    case QvSyntax::counter64:
        return isNumber(b.type) ? qv::RawFromUInt64(numberOf(b)) : QByteArray();
    // An OID arrives as dotted text in bytes and is recoded as raw arcs. Text that does not parse
    // gives an empty value rather than an exception.
    case QvSyntax::objectid:
        if (b.type != ValueType::ObjectId)
            return {};
        try {
            return qv::RawFromOid(qv::OidFromText(QString::fromLatin1(b.bytes)));
        } catch (const QvException&) {
            return {};
        }
    case QvSyntax::displaystr:
        // Numbers are shown in decimal. An Integer uses its own field so that a negative stays
        // negative; the other numeric types go through numberOf.
        if (isNumber(b.type))
            return QByteArray::number(b.type == ValueType::Integer ? b.integer
                                                                   : qint64(numberOf(b)));
        return b.bytes; // the dotted text for an OID
    default:
        // The remaining syntaxes take the bytes as they come and refuse a number.
        return isNumber(b.type) ? QByteArray() : b.bytes;
    }
}

} // namespace

// What an answer handler can reach: a request that is being destroyed no longer hands answers to
// its handlers.
struct QvSNMPRequest::Liveness {
    // Cleared at the end of the destructor. Callbacks and queued kept-row deliveries test it
    // before touching the request, and onAnswer tests it after the handler returns.
    QvSNMPRequest* request;
    // Set first in the destructor. From then on onAnswer only counts an answer down instead of
    // reading it.
    bool destroying = false;
    // Points at the destructor's wait loop while it runs, so that the last outstanding answer can
    // quit it; null otherwise.
    QEventLoop* waitLoop = nullptr;
};

// Starts from the session-wide settings. liveness_ is the one record that every answer callback
// reaches, each through a weak pointer.
QvSNMPRequest::QvSNMPRequest()
    : timeout(qv::defaultTimeout()), device(qv::sessionDevice()), scope(qv::sessionScope()),
      security(qv::sessionSecurity()), liveness_(std::make_shared<Liveness>(Liveness{this})) {}

// Delegates first so that liveness_ is set up, then replaces the session settings with the
// target's.
QvSNMPRequest::QvSNMPRequest(const qv::Target& target) : QvSNMPRequest() {
    timeout = target.timeout;
    retries = target.retries;
    device = target.device;
    scope = target.scope;
    security = target.security;
}

QvSNMPRequest::~QvSNMPRequest() {
    // Clearing active keeps a handler that runs during the wait from starting another step.
    active = false;
    liveness_->destroying = true;
    // An answer whose handler is running right now (and destroys this request) is not waited for.
    if (outstanding_ - delivering_ > 0) {
        // A nested event loop lets the outstanding answers arrive. onAnswer quits it once the
        // count not being delivered reaches zero; otherwise the deadline timer quits it.
        QEventLoop loop;
        liveness_->waitLoop = &loop;
        std::unique_ptr<QTimer> deadline(platform::makeTimer(nullptr, kDestructionWaitMs, true));
        QObject::connect(deadline.get(), &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline->start();
        loop.exec();
        liveness_->waitLoop = nullptr;
    }
    // Exchanges still unanswered after the wait are cancelled by id.
    for (quint64 id : pending_)
        qv::cancelExchange(id);
    // Cleared last. A callback that still fires then sees a null request and drops its answer, and
    // a handler that destroyed this request sees null when control returns to onAnswer.
    liveness_->request = nullptr;
}

// --- building the PDU ----------------------------------------------------------------------

QList<VarBind> QvSNMPRequest::buildGet(bool first) {
    // Only a table has a next step, so a scalar list asked again without first is refused.
    if (!first && !vars.isTable())
        throw QvException(kNextOnScalarList);
    QList<VarBind> binds;
    for (int i = 0; i < vars.count(); ++i) {
        // Unreadable variables are skipped here and in readAnswer in the same order, so the j-th
        // binding always answers the j-th readable variable.
        if (!vars.readable(i))
            continue;
        QvSNMPVar& v = vars.item(i);
        // The first step resets each column's walk and asks from its base. A scalar list (SVT_SV)
        // asks for instance .0, so base 1.3.6.1.2.1.1.5 becomes 1.3.6.1.2.1.1.5.0.
        if (first) {
            v.walkPosition.clear();
            const QString base = vars.BaseOid(i);
            binds.append(
                VarBind::null(vars.ItemType == SVT_SV ? base + QStringLiteral(".0") : base));
        } else {
            // Later steps ask from where the last answer left each column, so GET-NEXT returns the
            // following row.
            binds.append(VarBind::null(v.walkPosition));
        }
    }
    return binds;
}

// sent collects, in binding order, the list index of each variable that got a binding. This lets
// the answer's j-th binding be stored back into the right variable.
QList<VarBind> QvSNMPRequest::buildSet(std::vector<int>& sent) {
    if (!isValidKind(vars.ItemType))
        throw QvException(kBadListKind);
    // Every column of a table row is set at one instance, encoded from the key variables, which
    // are themselves never sent.
    const QString instance = vars.isTable() ? vars.EncodeInstance() : QString();
    QList<VarBind> binds;
    for (int i = 0; i < vars.count(); ++i) {
        if (!vars.settable(i) || vars.isKey(i))
            continue;
        QString oid = vars.BaseOid(i);
        if (vars.ItemType == SVT_SV)
            oid += QStringLiteral(".0");
        else if (vars.isTable())
            oid += u'.' + instance;
        VarBind b = VarBind::null(oid);
        LoadBinding(i, b);
        binds.append(b);
        sent.push_back(i);
    }
    return binds;
}

// The selection lists variable indices separated by commas. Each listed variable is made valid and
// takes the value at its position in values; every other variable is marked invalid. For "2, 0"
// with values {"a","b"}, variable 2 gets "a", variable 0 gets "b", and variable 1 becomes invalid.
void QvSNMPRequest::applySelection(const QString& selection, const QStringList* values) {
    if (selection.isEmpty())
        return;
    const QStringList picked = selection.split(u',', Qt::SkipEmptyParts);
    std::vector<int> positions(static_cast<size_t>(vars.count()), -1);
    for (int p = 0; p < picked.size(); ++p) {
        bool ok = false;
        const int index = picked[p].trimmed().toInt(&ok);
        // Entries that do not parse or are out of range are skipped, and a repeated index keeps
        // its first position.
        if (ok && index >= 0 && index < vars.count() && positions[size_t(index)] < 0)
            positions[size_t(index)] = p;
    }
    for (int i = 0; i < vars.count(); ++i) {
        QvSNMPVar& v = vars.item(i);
        const int p = positions[size_t(i)];
        if (p < 0) {
            v.access |= QvAccess::invalid;
            continue;
        }
        v.access &= ~quint32{QvAccess::invalid};
        // If values is shorter than the selection, the remaining picked variables keep their
        // current value.
        if (values != nullptr && p < values->size())
            v.value = values->at(p);
    }
}

QList<VarBind> QvSNMPRequest::prepareSet(const QString& selection, const QStringList* values,
                                         std::vector<int>& sent) {
    // The list is restored whatever happens once the bindings are built.
    const QvSNMPVarList saved(vars);
    // Restores the list on scope exit, including when an expression or buildSet throws. The
    // selection, the values and the set expressions therefore only shape the bindings and never
    // remain in vars.
    struct Restore {
        QvSNMPVarList& vars;
        const QvSNMPVarList& saved;
        ~Restore() { vars.Assign(saved); }
    } restore{vars, saved};
    applySelection(selection, values);
    // Set expressions run after the selected values are applied and before encoding, so they see
    // the values being sent.
    for (int i = 0; i < vars.count(); ++i)
        ApplyExpression(i, false);
    return buildSet(sent);
}

// --- reporting -----------------------------------------------------------------------------

void QvSNMPRequest::report(int code, const QString& text, const ExchangeResult* answer) {
    // Every reported failure is counted, even when no onComplete is set. The record carries the
    // running count, plus the peer and error index when an answer is given.
    ++errorCount_;
    QvSNMPError record;
    record.code = code;
    record.text = text;
    record.errorCount = errorCount_;
    if (answer != nullptr) {
        record.errorIndex = answer->errorIndex;
        record.peerAddress = answer->peerAddress;
        record.peerPort = answer->peerPort;
    }
    if (onComplete)
        onComplete(record);
}

// --- reading an answer ---------------------------------------------------------------------

QvSNMPRequest::ReadOutcome QvSNMPRequest::readAnswer(const ExchangeResult& answer, int code,
                                                     const QList<VarBind>& asked,
                                                     bool stopOnFailure) {
    // Pairs each readable variable, in buildGet's order, with the answer binding at the same
    // position. It stores each value or marks its column ended, then decodes the row's keys and
    // runs get expressions. The outcome flags tell the caller which of four things happened: a row
    // was read, the walk is over, every column ended, or a noSuchName must fail the step.
    ReadOutcome outcome;
    const bool table = vars.isTable();
    const QString codeText = qv::codeText(kNoSuchName);
    int j = 0;
    int notEnded = 0;
    QString instance;
    bool haveInstance = false;
    for (int i = 0; i < vars.count(); ++i) {
        if (!vars.readable(i))
            continue;
        // An answer shorter than the request leaves the later variables without a binding, and
        // that counts as ended.
        const VarBind* b = j < answer.varbinds.size() ? &answer.varbinds[j] : nullptr;
        const QString askedOid = j < asked.size() ? asked[j].oid : QString();
        ++j;
        // The first readable variable whose binding echoes the asked OID ends the walk. Otherwise
        // the failure stops the step or is reported once for each readable variable.
        if (code == kNoSuchName && table) {
            // An SNMPv1 agent past the end of its MIB answers with the OIDs it was asked for.
            if (b != nullptr && b->oid == askedOid) {
                outcome.walkOver = true;
                return outcome;
            }
            if (stopOnFailure) {
                outcome.failed102 = true;
                return outcome;
            }
            report(kNoSuchName, codeText, &answer);
        }
        QvSNMPVar& v = vars.item(i);
        const QString base = vars.BaseOid(i);
        // A missing binding ends any variable. For a table, an exception value or an OID that
        // ColumnEnded rejects also ends that column.
        const bool ended =
            b == nullptr ||
            (table && (isException(b->type) || ColumnEnded(base, v.walkPosition, b->oid)));
        if (ended) {
            // An ended column shows kNotDoneValue. Its walk position is parked at its base plus
            // the keys of the last decoded row, or at the bare base when those keys cannot be
            // encoded.
            v.value = qv::kNotDoneValue;
            if (table) {
                QString keys;
                try {
                    keys = vars.EncodeInstance();
                } catch (const QvException&) {
                    // Keys not read yet (an empty table) have nothing to code.
                }
                v.walkPosition = keys.isEmpty() ? base : base + u'.' + keys;
            }
            continue;
        }
        StoreAnswer(i, *b);
        v.walkPosition = b->oid;
        ++notEnded;
        // The instance is the part of the first live binding's OID after its column. Base
        // 1.3.6.1.2.1.2.2.1.2 with answer 1.3.6.1.2.1.2.2.1.2.7 gives "7", which is decoded into
        // the key variables below.
        if (!haveInstance && b->oid.size() > base.size()) {
            instance = b->oid.mid(base.size() + 1);
            haveInstance = true;
        }
    }
    // No live binding means there is nothing more to read, so rowRead stays false and callers
    // stop.
    if (notEnded == 0) {
        outcome.allEnded = true;
        return outcome;
    }
    if (table)
        vars.DecodeInstance(instance);
    // Get expressions run only after every value and key of the row is in place, because they may
    // refer to any variable.
    for (int i = 0; i < vars.count(); ++i)
        ApplyExpression(i, true);
    // Only a table reports a row read, so a scalar get finishes in one step.
    outcome.rowRead = table;
    return outcome;
}

namespace {

// A scalar get whose answer holds an SNMPv2 exception value fails as an SNMPv1 agent's
// noSuchName would: code -102, the error index at the first such binding.
bool exceptionAsNoSuchName(const ExchangeResult& answer, int& code, int& errorIndex) {
    for (int j = 0; j < answer.varbinds.size(); ++j) {
        if (isException(answer.varbinds[j].type)) {
            code = kNoSuchName;
            // errorIndex counts from 1, so an exception in the second binding gives 2.
            errorIndex = j + 1;
            return true;
        }
    }
    return false;
}

qv::PduKind getKind(const QvSNMPVarList& vars, bool useGetNext) {
    // A single scalar (SVT_SV) is always a GET of its .0 instances, MVT_SV uses GET-NEXT only when
    // useGetNext is set, and every other kind walks with GET-NEXT.
    if (vars.ItemType == SVT_SV)
        return qv::PduKind::Get;
    if (vars.ItemType == MVT_SV)
        return useGetNext ? qv::PduKind::GetNext : qv::PduKind::Get;
    return qv::PduKind::GetNext;
}

} // namespace

qv::Target QvSNMPRequest::target() const {
    // Built fresh for every exchange, so a change to these settings between steps applies to the
    // next send.
    qv::Target t;
    t.device = device;
    t.scope = scope;
    t.security = security;
    t.timeout = timeout;
    t.retries = retries;
    return t;
}

bool QvSNMPRequest::bulkStep() const {
    // GET-BULK is used only for a table walk with a positive bulkRows, on a security version other
    // than 0, and while bulkRefused_ is unset.
    return vars.isTable() && bulkRows > 0 && security.version != 0 && !bulkRefused_;
}

std::optional<ExchangeResult> QvSNMPRequest::takeBulkAnswer(const ExchangeResult& answer,
                                                            int width) {
    // A refusal, a time-out (a device that drops what it does not know) or an answer that holds
    // not even one whole row: GET-NEXT from now on. A device that is silent is silent to that too.
    if (answer.result != 0 || width == 0 || answer.varbinds.size() < width) {
        bulkRefused_ = true;
        return std::nullopt;
    }
    // The first width bindings answer this step as an ordinary GET-NEXT row would.
    ExchangeResult first = answer;
    first.varbinds = answer.varbinds.mid(0, width);
    // The answer's bindings run row after row; a last row cut short by the answer's size is
    // asked again by the next exchange.
    for (qsizetype at = width; at + width <= answer.varbinds.size(); at += width)
        keptRows_.push_back(answer.varbinds.mid(at, width));
    return first;
}

bool QvSNMPRequest::keptRow(ExchangeResult& row) {
    // Hands out the oldest kept row as an answer with result 0 and no peer or error index, so
    // readAnswer treats it like a fresh GET-NEXT reply.
    if (keptRows_.empty())
        return false;
    row = ExchangeResult{};
    row.varbinds = keptRows_.front();
    keptRows_.pop_front();
    return true;
}

bool QvSNMPRequest::storeSetAnswer(const ExchangeResult& answer, const std::vector<int>& sent) {
    // Binding j is stored into variable sent[j]. Extra entries on either side are ignored, and the
    // return says whether a table row was read back.
    const qsizetype n = std::min<qsizetype>(answer.varbinds.size(), qsizetype(sent.size()));
    for (qsizetype j = 0; j < n; ++j)
        StoreAnswer(sent[size_t(j)], answer.varbinds[j]);
    // Get expressions then run over every variable, as after a get.
    for (int i = 0; i < vars.count(); ++i)
        ApplyExpression(i, true);
    return vars.isTable() && n > 0;
}

// --- synchronous operations ----------------------------------------------------------------

bool QvSNMPRequest::GetStep(bool& ok, bool first) {
    // An inactive request fails without calling onComplete.
    if (!active) {
        ok = false;
        return false;
    }
    // A new walk drops rows kept from an earlier bulk answer.
    if (first)
        keptRows_.clear();
    // A kept row is read without an exchange. It passes code 0 and no asked list, and a kept row
    // that reads nothing ends the walk and drops the rest.
    if (ExchangeResult kept; !first && keptRow(kept)) {
        const ReadOutcome outcome = readAnswer(kept, 0, {}, false);
        if (!outcome.rowRead)
            keptRows_.clear();
        return outcome.rowRead;
    }
    const QList<VarBind> asked = buildGet(first);
    // An out-of-range list kind fails through onComplete rather than by exception.
    if (!isValidKind(vars.ItemType)) {
        report(kBadListKind, qv::codeText(kBadListKind), nullptr);
        ok = false;
        return false;
    }
    std::optional<ExchangeResult> bulk;
    // If the bulk attempt fails, bulkRefused_ is set and the same bindings go out as an ordinary
    // exchange in this same step.
    if (bulkStep())
        bulk = takeBulkAnswer(qv::exchange(target(), qv::PduKind::GetBulk, asked, {0, bulkRows}),
                              int(asked.size()));
    ExchangeResult answer = bulk ? *bulk : qv::exchange(target(), getKind(vars, useGetNext), asked);
    qv::MappedResult mapped = qv::MapResult(answer.result);
    // For a scalar list an SNMPv2 exception value becomes noSuchName, so it fails as it would on
    // an SNMPv1 agent.
    if (mapped.code == 0 && !vars.isTable() &&
        exceptionAsNoSuchName(answer, mapped.code, answer.errorIndex))
        mapped.text = qv::codeText(mapped.code);
    // noSuchName on a table goes on to readAnswer, which tells a finished walk from a failure; any
    // other error fails the step.
    if (mapped.code != 0 && !(mapped.code == kNoSuchName && vars.isTable())) {
        report(mapped.code, mapped.text, &answer);
        ok = false;
        return false;
    }
    const ReadOutcome outcome = readAnswer(answer, mapped.code, asked, false);
    if (!outcome.rowRead)
        keptRows_.clear();
    // A noSuchName that was not an end-of-walk echo leaves ok false, even though readAnswer may
    // have read and reported a row.
    if (mapped.code != 0 && !outcome.walkOver)
        ok = false;
    return outcome.rowRead;
}

// Sends the prepared bindings in one SET exchange. Any error fails through onComplete, and the
// return is true only when readBack stores a table row from the answer.
bool QvSNMPRequest::Set(bool& ok, bool readBack, const QString& selection,
                        const QStringList* values) {
    if (!active) {
        ok = false;
        return false;
    }
    std::vector<int> sent;
    const QList<VarBind> binds = prepareSet(selection, values, sent);
    const ExchangeResult answer = qv::exchange(target(), qv::PduKind::Set, binds);
    const qv::MappedResult mapped = qv::MapResult(answer.result);
    if (mapped.code != 0) {
        // Including noSuchName: a refused SET is never the end of a walk.
        report(mapped.code, mapped.text, &answer);
        ok = false;
        return false;
    }
    // Without readBack the answer's values are not stored and no get expressions run.
    if (!readBack)
        return false;
    return storeSetAnswer(answer, sent);
}

// --- asynchronous operations ---------------------------------------------------------------

void QvSNMPRequest::GetStepAsync(AnswerHandler handler, bool first) {
    // An inactive request returns silently, and its handler is never called.
    if (!active)
        return;
    if (first)
        keptRows_.clear();
    // A kept row is delivered through a queued call, so the handler always runs from the event
    // loop and never inside this call.
    if (ExchangeResult kept; !first && keptRow(kept)) {
        // Handed out from the event loop, as an answer would be.
        ++outstanding_;
        std::weak_ptr<Liveness> weak = liveness_;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak, kept, handler = std::move(handler)] {
                const std::shared_ptr<Liveness> alive = weak.lock();
                // If the request is destroyed before the call runs, the row is dropped; while
                // destruction is waiting, onAnswer counts the row down.
                if (alive && alive->request != nullptr)
                    alive->request->onAnswer(0, kept, {}, nullptr, handler, true);
            },
            Qt::QueuedConnection);
        return;
    }
    const QList<VarBind> asked = buildGet(first);
    if (!isValidKind(vars.ItemType)) {
        report(kBadListKind, qv::codeText(kBadListKind), nullptr);
        return;
    }
    // Every get asks for its values to be read; a refused send goes to onComplete.
    sendAsync(Operation::Get, asked, {}, std::move(handler), true);
}

void QvSNMPRequest::SetAsync(AnswerHandler handler, bool readBack, const QString& selection,
                             const QStringList* values) {
    if (!active)
        return;
    std::vector<int> sent;
    const QList<VarBind> binds = prepareSet(selection, values, sent);
    // The bindings are built and the list restored before sending. The answer's values are stored
    // only with readBack.
    sendAsync(Operation::Set, binds, sent, std::move(handler), readBack);
}

// Returns true once an exchange is under way, with its id in pending_ and outstanding_ raised. A
// refused send goes to onComplete, or into refusal when the caller passes one, and returns false.
bool QvSNMPRequest::sendAsync(Operation op, const QList<VarBind>& binds,
                              const std::vector<int>& sent, AnswerHandler handler, bool readValues,
                              QvSNMPError* refusal) {
    const bool bulk = op == Operation::Get && bulkStep();
    const qv::PduKind kind = op == Operation::Set ? qv::PduKind::Set
                             : bulk               ? qv::PduKind::GetBulk
                                                  : getKind(vars, useGetNext);
    // The exchange id is known only after the send succeeds, so the callback shares it through
    // this pointer, which is filled in then.
    auto id = std::make_shared<quint64>(0);
    std::weak_ptr<Liveness> weak = liveness_;
    const qv::SendOutcome outcome = qv::sendAsync(
        target(), kind, binds,
        [weak, id, binds, sent, handler = std::move(handler), readValues, op,
         bulk](const ExchangeResult& answer) {
            const std::shared_ptr<Liveness> alive = weak.lock();
            if (!alive || alive->request == nullptr)
                return; // the request is gone: the answer is dropped
            QvSNMPRequest* request = alive->request;
            // A bulk answer is split only while the request is alive and active. Otherwise it goes
            // straight to onAnswer, to be counted down or read as it is.
            if (bulk && !alive->destroying && request->active) {
                const std::optional<ExchangeResult> step =
                    request->takeBulkAnswer(answer, int(binds.size()));
                if (!step) {
                    // Asked again, one row by GET-NEXT; a send refused now is this step's answer.
                    request->pending_.erase(*id);
                    --request->outstanding_;
                    QvSNMPError refused;
                    if (!request->sendAsync(Operation::Get, binds, {}, handler, readValues,
                                            &refused))
                        handler(refused, request->vars);
                    return;
                }
                request->onAnswer(*id, *step, binds, nullptr, handler, readValues);
                return;
            }
            // Only a SET passes its index list. That tells onAnswer to store the answer by
            // variable index instead of reading a row.
            request->onAnswer(*id, answer, binds, op == Operation::Set ? &sent : nullptr, handler,
                              readValues);
        },
        {0, bulkRows});
    if (!outcome.sent()) {
        const qv::MappedResult mapped = qv::MapResult(outcome.refusal.result);
        // With a refusal record, the failure is filled in for the caller and counted here, and
        // onComplete is not called.
        if (refusal == nullptr) {
            report(mapped.code, mapped.text, &outcome.refusal);
            return false;
        }
        refusal->code = mapped.code;
        refusal->text = mapped.text;
        refusal->errorCount = ++errorCount_;
        return false;
    }
    *id = outcome.id;
    pending_.insert(outcome.id);
    ++outstanding_;
    return true;
}

void QvSNMPRequest::onAnswer(quint64 id, const ExchangeResult& answer, const QList<VarBind>& asked,
                             const std::vector<int>* sent, const AnswerHandler& handler,
                             bool readValues) {
    // Turns one answer into a record and the updated list for the handler. record.last is false
    // only when a table row was read, which is the handler's cue that it may ask for the next
    // step.
    pending_.erase(id);
    // During destruction an answer is only counted down, and the last one quits the destructor's
    // wait loop. Answers being delivered are left out of that count.
    if (liveness_->destroying) {
        --outstanding_;
        if (outstanding_ - delivering_ == 0 && liveness_->waitLoop != nullptr)
            liveness_->waitLoop->quit();
        return;
    }
    const qv::MappedResult mapped = qv::MapResult(answer.result);
    QvSNMPError record;
    record.code = mapped.code;
    record.text = mapped.text;
    record.errorIndex = answer.errorIndex;
    record.peerAddress = answer.peerAddress;
    record.peerPort = answer.peerPort;
    record.last = true;
    // A QvException from decoding, storing or an expression ends the walk, with its code in the
    // record.
    try {
        if (record.code == 0 && readValues && !vars.isTable() &&
            exceptionAsNoSuchName(answer, record.code, record.errorIndex))
            record.text = qv::codeText(record.code);
        // noSuchName on a table get may be the SNMPv1 end of a walk, so it is read even though it
        // is an error.
        const bool walkEnd = sent == nullptr && record.code == kNoSuchName && vars.isTable();
        if (sent != nullptr) {
            if (record.code == 0 && readValues)
                storeSetAnswer(answer, *sent); // a set has one answer: last stays true
        } else if ((record.code == 0 && readValues) || walkEnd) {
            // stopOnFailure makes a noSuchName that is not an end-of-walk echo fail the step,
            // instead of being reported for each variable.
            const ReadOutcome outcome = readAnswer(answer, record.code, asked, true);
            if (outcome.walkOver) {
                // A walk that ran off the end of the MIB finishes without error, and last stays
                // true.
                record.code = 0;
                record.text = qv::codeText(0);
            }
            record.last = !outcome.rowRead;
            if (record.last)
                keptRows_.clear();
        }
    } catch (const QvException& e) {
        record.code = e.code();
        record.text = e.text();
        record.last = true;
    }
    // Failures delivered here are counted in the same sequence that report uses.
    if (record.code != 0)
        ++errorCount_;
    record.errorCount = errorCount_;
    // The handler may start the next step, or destroy this request (a page that closes).
    const std::shared_ptr<Liveness> alive = liveness_;
    // delivering_ lets a destructor run by the handler leave this answer out of the ones it waits
    // for.
    ++delivering_;
    try {
        if (handler)
            handler(record, vars);
    } catch (const QvException& e) {
        // Nothing may escape into the event loop; the fault is reported like any other.
        if (alive->request != nullptr)
            report(e.code(), e.text(), nullptr);
    }
    // The handler destroyed the request, so its counters must not be touched.
    if (alive->request == nullptr)
        return;
    --delivering_;
    --outstanding_;
}

// --- the virtual operations ----------------------------------------------------------------

QString QvSNMPRequest::Substitute(const QString& expression, bool quote, const QString& marker) {
    // Replaces each marker followed by digits with that variable's value as an expression term; a
    // marker without digits is kept as it is. With marker "$", "$0 + 1" where variable 0 is an
    // integer "5" becomes "5 + 1".
    if (marker.isEmpty())
        return expression;
    QString result;
    int pos = 0;
    while (pos < expression.size()) {
        const qsizetype at = expression.indexOf(marker, pos);
        if (at < 0)
            break;
        result += expression.mid(pos, at - pos);
        int end = int(at + marker.size());
        // The longest run of digits is the index, so "$12" means variable 12, never variable 1
        // followed by "2".
        while (end < expression.size() && expression[end] >= u'0' && expression[end] <= u'9')
            ++end;
        const QString digits = expression.mid(at + marker.size(), end - at - marker.size());
        pos = end;
        if (digits.isEmpty()) {
            result += marker;
            continue;
        }
        bool ok = false;
        const int n = digits.toInt(&ok);
        // An index that does not fit in an int or lies past the list is an expression error, and
        // so is a variable whose value is kNullValue.
        if (!ok || n >= vars.count())
            throw QvException(kBadExpression);
        const QvSNMPVar& v = vars.item(n);
        // A label from an option list is turned back into its underlying value first.
        const QString value = v.optionList ? v.optionList->LabelToValue(v.value) : v.value;
        if (value == qv::kNullValue)
            throw QvException(kNullInExpression);
        switch (v.syntax) {
        case QvSyntax::boolean:
        case QvSyntax::bool8:
        case QvSyntax::bool16:
            // Boolean syntaxes become 1 or 0, and only the exact text "true" counts as 1.
            result += value == QLatin1String("true") ? u'1' : u'0';
            break;
        case QvSyntax::integer:
        case QvSyntax::counter:
        case QvSyntax::guage:
        case QvSyntax::counter64:
        case QvSyntax::uinteger:
        case QvSyntax::double_:
        case QvSyntax::int8:
        case QvSyntax::uint8:
        case QvSyntax::int16:
        case QvSyntax::uint16:
            result += value;
            break;
        case QvSyntax::timeticks:
            // Timeticks and bcdatetime are turned from display text into numbers, so the
            // expression sees a plain number.
            result += QString::number(qv::TimeticksFromText(value));
            break;
        case QvSyntax::bcdatetime:
            result += qv::DoubleText(qv::BcDateTimeFromText(value));
            break;
        default:
            // Text syntaxes are allowed only quoted, as logical filters use them; in arithmetic
            // they are an error.
            if (!quote)
                throw QvException(kBadExpression);
            result += u'"' + value + u'"';
        }
    }
    result += expression.mid(pos);
    return result;
}

QString QvSNMPRequest::DecodeKey(int k, const QString& instance) {
    // Key encoding belongs to the list; both key methods forward to it.
    return vars.DecodeKey(k, instance);
}

QString QvSNMPRequest::EncodeKey(int k) {
    return vars.EncodeKey(k);
}

void QvSNMPRequest::StoreAnswer(int i, const VarBind& binding) {
    // Turns one answer binding into variable i's display text in three steps: answerRaw gives raw
    // bytes, those become hex or RawToText output, and then an option label.
    QvSNMPVar& v = vars.item(i);
    // Unknown syntaxes and those from bool8 on are refused with kBadSyntax.
    if (!qv::IsKnownSyntax(v.syntax) || v.syntax >= QvSyntax::bool8)
        throw QvException(kBadSyntax);
    const QByteArray raw = answerRaw(binding, v.syntax);
    QString text;
    switch (v.syntax) {
    case QvSyntax::bitstr:
    case QvSyntax::octetstr:
    case QvSyntax::opaque:
    case QvSyntax::macaddress:
        // Kept as they come, an empty string included.
        text = QString::fromLatin1(raw.toHex().toUpper());
        break;
    default:
        try {
            text = qv::RawToText(raw, v.syntax);
        } catch (const QvException&) {
            // Too short for the syntax (or no date): shown as no value.
            text = qv::kNullValue;
        }
    }
    // With an option list, the value is shown as its label.
    v.value = v.optionList ? v.optionList->ValueToLabel(text) : text;
}

void QvSNMPRequest::LoadBinding(int i, VarBind& binding) {
    // The reverse of StoreAnswer: variable i's text becomes a typed binding for a SET.
    const QvSNMPVar& v = vars.item(i);
    if (!qv::IsKnownSyntax(v.syntax) || v.syntax >= QvSyntax::bool8)
        throw QvException(kBadSyntax);
    const QString text = v.optionList ? v.optionList->LabelToValue(v.value) : v.value;
    // The binding is reset first, so no value from an earlier use stays in the one sent.
    binding.integer = 0;
    binding.counter64 = 0;
    binding.bytes.clear();
    // kNullValue or the null syntax sends an SNMP NULL.
    if (text == qv::kNullValue || v.syntax == QvSyntax::null) {
        binding.type = ValueType::Null;
        return;
    }
    // TextToRaw does the per-syntax parsing; the switch only picks the SNMP type and the field to
    // fill.
    const QByteArray raw = qv::TextToRaw(text, v.syntax);
    switch (v.syntax) {
    // A boolean goes out as an INTEGER, the same as an integer.
    case QvSyntax::boolean:
    case QvSyntax::integer:
        binding.type = ValueType::Integer;
        binding.integer = qv::RawToInt32(raw);
        break;
    case QvSyntax::counter:
        binding.type = ValueType::Counter32;
        binding.integer = qv::RawToUInt32(raw);
        break;
    case QvSyntax::guage:
    // uinteger shares Gauge32 with guage.
    case QvSyntax::uinteger:
        binding.type = ValueType::Gauge32;
        binding.integer = qv::RawToUInt32(raw);
        break;
    case QvSyntax::timeticks:
        binding.type = ValueType::TimeTicks;
        binding.integer = qv::RawToUInt32(raw);
        break;
    case QvSyntax::counter64:
        binding.type = ValueType::Counter64;
        binding.counter64 = qv::RawToUInt64(raw);
        break;
    case QvSyntax::objectid: {
        binding.type = ValueType::ObjectId;
        const std::vector<quint32> arcs = qv::RawToOid(raw);
        binding.bytes = qv::OidText(arcs).toLatin1();
        break;
    }
    // Both address syntaxes go out as IpAddress, and the encoded value must be exactly four bytes
    // or the set fails with kBadValue.
    case QvSyntax::ipaddress:
    case QvSyntax::nsapaddr:
        binding.type = ValueType::IpAddress;
        binding.bytes = raw;
        if (raw.size() != 4)
            throw QvException(kBadValue);
        break;
    default: // the octet-string syntaxes, double, datetime, bcdatetime, displaystr
        binding.type = ValueType::OctetString;
        binding.bytes = raw;
    }
}

void QvSNMPRequest::ApplyExpression(int i, bool afterGet) {
    // Runs variable i's get or set expression and writes the result back as that variable's text.
    // A variable without such an expression is left alone.
    QvSNMPVar& v = vars.item(i);
    const std::optional<QString>& expression = afterGet ? v.getExpression : v.setExpression;
    if (!expression.has_value())
        return;
    // Substitution is unquoted here, so a text variable in an arithmetic expression throws
    // kBadExpression.
    const double number =
        qv::EvaluateArithmetic(Substitute(*expression, false, QStringLiteral("$")));
    QString text;
    switch (v.syntax) {
    case QvSyntax::boolean:
        // Any non-zero result is true.
        text = number != 0 ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case QvSyntax::integer:
    case QvSyntax::counter:
    case QvSyntax::guage:
    case QvSyntax::uinteger:
    case QvSyntax::counter64:
        // Integer syntaxes get the truncated, clamped result, so 7.9 gives 7.
        text = QString::number(toInteger(number));
        break;
    case QvSyntax::timeticks:
        // The integer is narrowed to 32 bits before it is formatted as timeticks.
        text = qv::TimeticksText(static_cast<quint32>(toInteger(number)));
        break;
    case QvSyntax::double_:
        text = qv::DoubleText(number);
        break;
    case QvSyntax::bcdatetime:
        text = qv::BcDateTimeText(number);
        break;
    default:
        // Syntaxes without a numeric form cannot take an expression.
        throw QvException(kBadExpression);
    }
    v.value = v.optionList ? v.optionList->ValueToLabel(text) : text;
}

bool QvSNMPRequest::AcceptRow(const QString& filter) {
    // An empty filter accepts every row. Otherwise the row is tested with quoted values
    // substituted into the logical filter.
    if (filter.isEmpty())
        return true;
    return qv::EvaluateLogical(Substitute(filter, true, QStringLiteral("$")));
}

bool QvSNMPRequest::ColumnEnded(const QString& columnOid, const QString& previousWalkPosition,
                                const QString& receivedOid) {
    // Decides whether a GET-NEXT answer has left its column. An OID outside columnOid, with
    // nothing after it, equal to the last position or not beyond it ends the column. With column
    // ...2.2.1.2 and previous ...2.2.1.2.5, received ...2.2.1.2.6 goes on, while ...2.2.1.3.1 or
    // ...2.2.1.2.5 ends it. A scalar list never ends this way.
    if (!vars.isTable())
        return false;
    const QString prefix = columnOid + u'.';
    if (receivedOid.size() <= prefix.size() || !receivedOid.startsWith(prefix))
        return true;
    if (receivedOid == previousWalkPosition)
        return true;
    // An empty previous position, as on the first step, accepts any OID inside the column.
    return !previousWalkPosition.isEmpty() && oidNotGreater(receivedOid, previousWalkPosition);
}
