/*
 * Keeps the device's capability flags in a hash keyed by flag name and fills it from the reads
 * that the main window's request table describes. CapabilityProbe builds one request per table
 * entry and sends each by its read mode. Each answer goes to take(), which marks that request's
 * flags as answered or refused and then calls onChanged. Once a synchronous read times out, later
 * synchronous reads are skipped until start() or readUnknown() resets silent_. start() also counts
 * the asynchronous first answers still due and calls onProbeAnswered when they have all come.
 */
#include "rules/capabilities.h"

#include "snmplib/error_codes.h"
#include "snmplib/qv_exception.h"
#include "snmplib/value_format.h"
#include "tables/main_window.h"

#include <cstring>

namespace rules {

namespace tmw = tables::main_window;

bool operator==(Flag a, Flag b) {
    // Equality goes by spelling, not by pointer, so a Flag built from another copy of the same
    // name matches a constant.
    return std::strcmp(a.name(), b.name()) == 0;
}

std::optional<Flag> flags::byName(const QString& name) {
    for (Flag f : kAll)
        if (name == QLatin1String(f.name()))
            return f;
    return std::nullopt;
}

int flagNumber(const QString& text) {
    bool ok = false;
    // Surrounding blanks are trimmed; any other text that is not a plain decimal, such as "12abc"
    // or the flag's own name, gives 0.
    const int n = text.trimmed().toInt(&ok, 10);
    return ok ? n : 0;
}

QString Capabilities::text(Flag flag) const {
    const auto at = entries_.constFind(QLatin1String(flag.name()));
    return at == entries_.constEnd() ? QString::fromLatin1(flag.name()) : at->text;
}

int Capabilities::number(Flag flag) const {
    return flagNumber(text(flag));
}

bool Capabilities::known(Flag flag) const {
    const auto at = entries_.constFind(QLatin1String(flag.name()));
    return at != entries_.constEnd() && at->known;
}

void Capabilities::answer(Flag flag, const QString& text) {
    Entry& e = entries_[QLatin1String(flag.name())];
    e.text = text;
    e.known = true;
}

void Capabilities::refused(Flag flag) {
    const QString name = QLatin1String(flag.name());
    // A flag refused before any answer gets its name as its text, so text() still gives the design
    // text; an existing text is kept.
    if (!entries_.contains(name))
        entries_.insert(name, {name, true});
    else
        entries_[name].known = true;
}

void Capabilities::empty(Flag flag) {
    Entry& e = entries_[QLatin1String(flag.name())];
    e.text.clear();
    // Not known again until the next answer fills it: an emptied flag the device did not answer
    // (a silent device) would otherwise pass for 0.
    e.known = false;
}

QStringList Capabilities::unknown() const {
    QStringList names;
    for (const FlagVariable& fv : probedVariables())
        if (!known(fv.flag))
            names << QString::fromLatin1(fv.flag.name());
    // !saveSupported is true only while it holds no value; a device that answered false is known
    // and is not listed.
    if (!saveSupported)
        names << QStringLiteral("save supported");
    return names;
}

std::vector<FlagVariable> probedVariables() {
    std::vector<FlagVariable> list;
    for (const tmw::CapabilityRequest& request : tmw::kCapabilityRequests)
        for (const tmw::FlagEdit& edit : request.edits)
            if (edit.control)
                list.push_back({Flag(edit.control), request.vars()[size_t(edit.var)]});
    return list;
}

// ---- The probe ---------------------------------------------------------------------------------

struct CapabilityProbe::Request {
    const tmw::CapabilityRequest* def = nullptr;
    std::unique_ptr<QvSNMPRequest> request;
    bool firstCounted = false; // its first answer has been counted for the start-up
};

CapabilityProbe::CapabilityProbe(Capabilities& into) : caps_(into) {
    for (const tmw::CapabilityRequest& def : tmw::kCapabilityRequests) {
        auto r = std::make_unique<Request>();
        r->def = &def;
        r->request = std::make_unique<QvSNMPRequest>();
        r->request->vars = QvSNMPVarList(def.vars(), SVT_SV, 0);
        requests_.push_back(std::move(r));
    }
}

CapabilityProbe::~CapabilityProbe() = default;

void CapabilityProbe::take(Request& r, const QvSNMPError& record) {
    // A time-out changes no flag and does not call onChanged; only onNoAnswer hears of it.
    if (record.code == qv::code::kTimedOut) {
        if (onNoAnswer)
            onNoAnswer(record);
        return; // no answer: what was known stays, what was not stays unknown
    }
    for (const tmw::FlagEdit& edit : r.def->edits) {
        if (!edit.control)
            continue;
        const Flag flag(edit.control);
        const QString value = r.request->vars.item(edit.var).value;
        // A value equal to qv::kNotDoneValue counts as a refusal, the same as a failed record.
        if (record.code == 0 && value != qv::kNotDoneValue)
            caps_.answer(flag, value);
        else
            caps_.refused(flag); // a failed get only means the device lacks the object
    }
    if (onChanged)
        onChanged();
}

void CapabilityProbe::firstAnswer(Request& r) {
    // Each request is counted once: later answers, from refreshes or readUnknown, find
    // firstCounted already set.
    if (std::exchange(r.firstCounted, true))
        return;
    if (firstAnswersDue_ > 0 && --firstAnswersDue_ == 0 && onProbeAnswered)
        onProbeAnswered();
}

void CapabilityProbe::send(Request& r) {
    QvSNMPRequest& request = *r.request;
    if (r.def->read == tmw::FlagRead::SyncOnce) {
        if (silent_)
            return;
        QvSNMPError failure;
        // The callback writes into a local, so it is cleared again before that local goes out of
        // scope.
        request.onComplete = [&failure](const QvSNMPError& e) { failure = e; };
        bool ok = true;
        try {
            request.GetStep(ok, true);
        } catch (const QvException&) {
            ok = false; // a bad address: the front-panel poll shows it
        }
        request.onComplete = nullptr;
        if (failure.code == qv::code::kTimedOut)
            silent_ = true;
        take(r, ok ? QvSNMPError{} : failure);
        return;
    }
    if (request.awaitingAnswers() > 0)
        return; // the last read is still due: one outstanding read per flag
    try {
        request.GetStepAsync(
            [this, &r](const QvSNMPError& record, QvSNMPVarList&) {
                take(r, record);
                firstAnswer(r);
            },
            true);
    } catch (const QvException&) {
        // A bad address: the front-panel poll shows it.
    }
}

void CapabilityProbe::start(const std::function<std::optional<bool>()>& savePosition) {
    silent_ = false;
    // The extra 1 keeps the count above zero while the loop is still sending, so onProbeAnswered
    // cannot fire early. With three asynchronous requests sent and no answers yet, it goes from 1
    // to 4, drops to 3 after the loop, and the third first answer brings it to 0.
    firstAnswersDue_ = 1; // until every request below has been sent
    int position = 0;
    for (const auto& r : requests_) {
        if (position++ == tmw::kSaveRequestPosition && savePosition) {
            if (!silent_) {
                // A nullopt from the save read marks the device silent, so the synchronous
                // requests after this position are skipped.
                const std::optional<bool> saved = savePosition();
                caps_.saveSupported = saved;
                if (!saved)
                    silent_ = true;
            }
        }
        const int before = r->request->awaitingAnswers();
        send(*r);
        // Only a read that actually went out is awaited; a synchronous, skipped or already pending
        // request is marked counted, so no later answer lowers the count.
        if (r->def->read != tmw::FlagRead::SyncOnce && r->request->awaitingAnswers() > before)
            ++firstAnswersDue_;
        else
            r->firstCounted = true;
    }
    // The requests were all sent: what is due now is their answers.
    if (--firstAnswersDue_ == 0 && onProbeAnswered)
        onProbeAnswered();
}

void CapabilityProbe::refreshPeriodic() {
    for (const auto& r : requests_)
        if (r->def->read == tmw::FlagRead::AsyncPeriodic)
            send(*r);
}

void CapabilityProbe::readUnknown(const std::function<std::optional<bool>()>& savePosition) {
    silent_ = false;
    int position = 0;
    for (const auto& r : requests_) {
        if (position++ == tmw::kSaveRequestPosition && savePosition && !caps_.saveSupported &&
            !silent_) {
            caps_.saveSupported = savePosition();
            if (!caps_.saveSupported)
                silent_ = true;
            else if (onChanged)
                onChanged();
        }
        // A request is sent again if any one of its flags is not known, which also reads its known
        // flags again.
        bool unknown = false;
        for (const tmw::FlagEdit& edit : r->def->edits)
            if (edit.control && !caps_.known(Flag(edit.control)))
                unknown = true;
        if (unknown)
            send(*r);
    }
}

bool CapabilityProbe::pending() const {
    for (const auto& r : requests_)
        if (r->request->outstanding() > 0)
            return true;
    return false;
}

} // namespace rules
