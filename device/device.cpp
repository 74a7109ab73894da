/*
 * Holds one simulated device's state and runs the hooks that behaviours register on it. The
 * constructor settles communities and users, opens the journal unless one was handed in already
 * opened, then installs every registered behaviour. Reads, checks and long SETs find an object's
 * first hook through a cached slot table, rebuilt when the store's version or the number of hooks
 * changes; set hooks are matched against each committed binding instead. Timers are net-snmp
 * alarms kept in `alarms_` by registration number, and restart, hold and silence set the deadlines
 * that `silent()` reports.
 */
#include "device/device.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <stdexcept>

namespace sim {

using Clock = std::chrono::steady_clock;

Device::Device(Settings settings, Profile profile, Journal journal)
    : settings_(std::move(settings)), profile_(std::move(profile)), journal_(std::move(journal)),
      bootTime_(Clock::now()), quietUntil_(Clock::now()) {
    // The settings' communities override the profile's; the built-in defaults fill only what is
    // still empty after that.
    if (!settings_.readCommunity.empty())
        profile_.readCommunity = settings_.readCommunity;
    if (!settings_.writeCommunity.empty())
        profile_.writeCommunity = settings_.writeCommunity;
    if (profile_.readCommunity.empty())
        profile_.readCommunity = "fenrow";
    if (profile_.writeCommunity.empty())
        profile_.writeCommunity = "quillet";
    // Users from the settings are appended, so the profile's own users stay.
    for (const auto& u : settings_.users)
        profile_.users.push_back(u);
    // An empty journal path opens nothing but still succeeds, so only an unopenable file throws.
    if (!journal_.opened() && !journal_.open(settings_.journalPath))
        throw std::runtime_error("cannot open the journal " + settings_.journalPath);
    // Runs last, once the store and communities are final; hooks are registered by OID and
    // resolved lazily, so an OID the store lacks just never matches.
    Behaviour::installAll(*this);
}

Device::~Device() {
    // Pending alarms are unregistered so net-snmp never calls `alarmFired` with this destroyed
    // device.
    for (const auto& [reg, fn] : alarms_)
        snmp_alarm_unregister(reg);
}

void Device::onRead(const Oid& instance, ReadHook hook) {
    hooks_.read.emplace_back(instance, std::move(hook));
}

void Device::onCheck(const Oid& instance, CheckHook hook) {
    hooks_.check.emplace_back(instance, std::move(hook));
}

void Device::onSet(const Oid& instance, SetHook hook) {
    hooks_.set.emplace_back(instance, std::move(hook));
}

void Device::onLongSet(const Oid& instance, LongSetHook hook) {
    hooks_.longSet.emplace_back(instance, std::move(hook));
}

const Device::LongSetHook* Device::longSet(const Object& object) const {
    const HookSlots* slots = slotsFor(object);
    return slots && slots->longSet >= 0 ? &hooks_.longSet[slots->longSet].second : nullptr;
}

void Device::onCheckSet(SetCheckHook hook) {
    hooks_.setChecks.push_back(std::move(hook));
}

// Hooks run in registration order and the first non-zero status wins; a default Refusal (status 0)
// accepts the SET.
Device::Refusal Device::checkSet(const Written& written) {
    for (const auto& hook : hooks_.setChecks)
        if (Refusal refusal = hook(*this, written); refusal.status)
            return refusal;
    return {};
}

void Device::onRestarted(std::function<void(Device&)> hook) {
    hooks_.restarted.push_back(std::move(hook));
}

const Device::HookSlots* Device::slotsFor(const Object& object) const {
    // The hook lists are only appended to, so any registration changes this total and forces a
    // rebuild.
    const std::size_t hooks = hooks_.read.size() + hooks_.check.size() + hooks_.longSet.size();
    // `slotsStoreVersion_` starts at all ones, so the first call always builds the table.
    if (slotsStoreVersion_ != profile_.store.version() || slotsHooks_ != hooks) {
        slots_.clear();
        // Several instances ("also=") can resolve to one Object, so a hook on any of them serves
        // all; only the first hook per object and kind is recorded.
        const auto index = [this](const auto& list, int HookSlots::*slot) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                const Object* o = profile_.store.find(list[i].first);
                // Instances the store does not hold are skipped until the store's version changes.
                if (!o)
                    continue;
                // `operator[]` creates the entry with every slot at -1.
                int& first = slots_[o].*slot;
                if (first < 0)
                    first = static_cast<int>(i);
            }
        };
        index(hooks_.read, &HookSlots::read);
        index(hooks_.check, &HookSlots::check);
        index(hooks_.longSet, &HookSlots::longSet);
        slotsStoreVersion_ = profile_.store.version();
        slotsHooks_ = hooks;
    }
    auto it = slots_.find(&object);
    return it == slots_.end() ? nullptr : &it->second;
}

Value Device::read(const Object& object) {
    // A mirror answers its source's active value, ahead of any read hook; a missing source falls
    // through to the hooks and the object's own value.
    if (object.mirror) {
        if (const Object* source = store().find(*object.mirror))
            return source->active;
    }
    if (const HookSlots* slots = slotsFor(object); slots && slots->read >= 0)
        return hooks_.read[slots->read].second(*this, object);
    return object.current();
}

int Device::check(const Object& object, const Value& value) {
    if (const HookSlots* slots = slotsFor(object); slots && slots->check >= 0)
        return hooks_.check[slots->check].second(*this, value);
    return 0;
}

// Unlike the other kinds, every matching set hook runs, for each binding in PDU order, then in
// registration order.
void Device::committed(const std::vector<std::pair<const Object*, Value>>& written) {
    for (const auto& [object, value] : written)
        for (const auto& [oid, hook] : hooks_.set)
            if (store().find(oid) == object)
                hook(*this, value);
}

void Device::after(int ms, std::function<void()> fn) {
    struct timeval tv {};
    // E.g. 0 or a negative delay becomes 1 ms; 1500 ms gives 1 s and 500000 µs.
    ms = std::max(ms, 1);
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    // Flags 0 register a one-shot alarm.
    unsigned int reg = snmp_alarm_register_hr(tv, 0, &Device::alarmFired, this);
    if (reg == 0)
        throw std::runtime_error("cannot register a timer");
    alarms_[reg] = std::move(fn);
}

void Device::alarmFired(unsigned int reg, void* self) {
    auto* device = static_cast<Device*>(self);
    auto it = device->alarms_.find(reg);
    if (it == device->alarms_.end())
        return;
    // Moved out and erased before the call, so `fn` may call `after()` or `restart()` and add
    // entries to `alarms_`.
    auto fn = std::move(it->second);
    device->alarms_.erase(it);
    fn();
}

std::uint32_t Device::uptimeTicks() const {
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - bootTime_);
    // E.g. 12345 ms after boot gives 1234 ticks.
    return static_cast<std::uint32_t>(elapsed.count() / 10);
}

void Device::holdRestarts(int ms) {
    // Replaces any earlier hold rather than extending it.
    restartsHeldUntil_ = Clock::now() + std::chrono::milliseconds(ms);
}

void Device::restart(bool factoryReset) {
    // A restart asked for while one is under way is ignored.
    if (restarting_)
        return;
    // E.g. with 300 ms of hold left the restart is retried after 301 ms; clearing the hold lets
    // that retry proceed.
    if (const auto now = Clock::now(); now < restartsHeldUntil_) {
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(restartsHeldUntil_ - now);
        restartsHeldUntil_ = now;
        after(static_cast<int>(wait.count()) + 1, [this, factoryReset] { restart(factoryReset); });
        return;
    }
    // From here until the alarm fires, `silent()` is true.
    restarting_ = true;
    journal_.event("restart", {{"factory", factoryReset ? "true" : "false"}});
    // E.g. 2.5 restart seconds give 2500 ms; 0 becomes 1 ms inside `after()`.
    after(static_cast<int>(settings_.restartSeconds * 1000), [this, factoryReset] {
        if (factoryReset)
            store().resetAll();
        else
            store().activatePending();
        for (const auto& hook : hooks_.restarted)
            hook(*this);
        // Uptime restarts from the end of the restart.
        bootTime_ = Clock::now();
        restarting_ = false;
        journal_.event("ready");
    });
}

void Device::silence(int ms) {
    // The later deadline wins, so a shorter silence never cuts a longer one short.
    quietUntil_ = std::max(quietUntil_, Clock::now() + std::chrono::milliseconds(ms));
    journal_.event("silent", {{"ms", std::to_string(ms)}});
}

bool Device::silent() const {
    return restarting_ || Clock::now() < quietUntil_;
}

void Device::addFault(Fault fault) {
    faults_.push_back(std::move(fault));
}

int Device::clearFaults(const Oid& prefix) {
    auto before = faults_.size();
    // An empty prefix matches every fault; the count removed is returned.
    std::erase_if(faults_, [&](const Fault& f) { return startsWith(f.prefix, prefix); });
    return static_cast<int>(before - faults_.size());
}

// The first matching fault, in the order added, wins; a Get fault matches any request that is not
// a SET.
const Fault* Device::fault(Fault::Kind kind, const Oid& oid, bool isSet) const {
    for (const auto& f : faults_) {
        if (f.kind != kind || !startsWith(oid, f.prefix))
            continue;
        if (f.ops == Fault::Ops::Any || (f.ops == Fault::Ops::Set) == isSet)
            return &f;
    }
    return nullptr;
}

Behaviour::Behaviour(const char* name, Install install) {
    registry().emplace_back(name, install);
}

void Behaviour::installAll(Device& device) {
    for (const auto& [name, install] : registry())
        install(device);
}

std::vector<std::pair<const char*, Behaviour::Install>>& Behaviour::registry() {
    // A function-local static exists before the first static Behaviour in any source file
    // registers, whatever their initialisation order.
    static std::vector<std::pair<const char*, Install>> list;
    return list;
}

} // namespace sim
