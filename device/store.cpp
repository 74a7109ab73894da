/*
 * Parses access names and range checks, and implements ObjectStore as two layers: a shared map
 * that is never changed and that copies hold in common, and an own map that overrides it, where
 * null entries hide removed shared instances. Look-ups check the own map first; walk merges both
 * maps in key order. edit copies a shared object into the own map for every instance that answers
 * with it, so aliases stay together. version_ is increased wherever an instance may come to answer
 * with another object, and share() folds the own map into a new shared map.
 */
#include "device/store.h"

#include <algorithm>
#include <set>
#include <vector>

namespace sim {

std::optional<Access> parseAccess(std::string_view text) {
    if (text == "na")
        return Access::NotAccessible;
    if (text == "ro")
        return Access::ReadOnly;
    if (text == "rw")
        return Access::ReadWrite;
    if (text == "wo")
        return Access::WriteOnly;
    return std::nullopt;
}

// Both ends are inclusive: with (1,5),(7,7), 7 passes and 6 fails.
bool inRanges(const Ranges& ranges, std::int64_t v) {
    if (ranges.empty())
        return true;
    for (auto [lo, hi] : ranges)
        if (v >= lo && v <= hi)
            return true;
    return false;
}

// Copies are keyed by the source object, so two instances that answer with one object still share
// one copy; the shared map is taken by pointer, not duplicated.
ObjectStore::ObjectStore(const ObjectStore& other) : shared_(other.shared_) {
    // Objects the other store owns are copied once each, so that instances answering with one
    // object still do.
    std::map<const Object*, std::shared_ptr<Object>> copies;
    for (const auto& [oid, object] : other.own_) {
        if (!object) {
            // Keeps a removal marker, so the copy also hides that shared instance.
            own_.emplace(oid, nullptr);
            continue;
        }
        auto& copy = copies[object.get()];
        if (!copy)
            copy = std::make_shared<Object>(*object);
        own_.emplace(oid, copy);
    }
}

ObjectStore& ObjectStore::operator=(const ObjectStore& other) {
    // Builds a copy and move-assigns it, which also raises the version.
    if (this != &other)
        *this = ObjectStore(other);
    return *this;
}

ObjectStore& ObjectStore::operator=(ObjectStore&& other) noexcept {
    shared_ = std::move(other.shared_);
    own_ = std::move(other.own_);
    // Exceeds both previous versions, so pointers cached under either one are seen as stale.
    version_ = std::max(version_, other.version_) + 1;
    return *this;
}

template <typename Visit>
void ObjectStore::walk(const Oid* from, bool inclusive, Visit&& visit) const {
    const auto start = [&](const Map& map) {
        if (!from)
            return map.begin();
        return inclusive ? map.lower_bound(*from) : map.upper_bound(*from);
    };
    auto mine = start(own_);
    auto theirs = start(*shared_);
    while (mine != own_.end() || theirs != shared_->end()) {
        const Map::value_type* entry = nullptr;
        // On equal keys the own entry wins and the shared one is skipped; a null own entry is
        // consumed the same way, then skipped below, so a removed instance is never visited.
        if (theirs == shared_->end() || (mine != own_.end() && mine->first <= theirs->first)) {
            // This store's entry for an instance hides the shared one.
            if (theirs != shared_->end() && theirs->first == mine->first)
                ++theirs;
            entry = &*mine++;
        } else {
            entry = &*theirs++;
        }
        if (entry->second && !visit(entry->first, *entry->second))
            return;
    }
}

void ObjectStore::define(const Oid& instance, Object object) {
    ++version_;
    // A fresh object: instances that answered with the old object at this key keep the old one.
    own_[instance] = std::make_shared<Object>(std::move(object));
}

bool ObjectStore::alias(const Oid& instance, const Oid& existing) {
    // Instances this store owns only ever answer with objects it owns.
    if (!edit(existing))
        return false;
    ++version_;
    own_[instance] = own_.at(existing);
    return true;
}

bool ObjectStore::remove(const Oid& instance) {
    if (!find(instance))
        return false;
    ++version_;
    // A shared instance can only be hidden by a null marker; an own-only instance is simply
    // erased. Removing it a second time fails, because find returns null for the marker.
    if (shared_->contains(instance))
        own_[instance] = nullptr;
    else
        own_.erase(instance);
    return true;
}

const Object* ObjectStore::find(const Oid& instance) const {
    // A null own entry returns null without falling back to the shared map.
    if (auto it = own_.find(instance); it != own_.end())
        return it->second.get();
    auto it = shared_->find(instance);
    return it == shared_->end() ? nullptr : it->second.get();
}

Object* ObjectStore::edit(const Oid& instance) {
    if (auto it = own_.find(instance); it != own_.end())
        return it->second.get();
    auto it = shared_->find(instance);
    if (it == shared_->end())
        return nullptr;
    const Object* original = it->second.get();
    ++version_;
    auto copy = std::make_shared<Object>(*original);
    // try_emplace leaves instances this store has already redefined or removed untouched. The
    // whole shared map is scanned to find the aliases.
    for (const auto& [oid, object] : *shared_)
        if (object.get() == original)
            own_.try_emplace(oid, copy);
    return copy.get();
}

std::optional<std::pair<Oid, const Object*>> ObjectStore::next(const Oid& oid,
                                                               bool inclusive) const {
    std::optional<std::pair<Oid, const Object*>> found;
    walk(&oid, inclusive, [&](const Oid& instance, const Object& object) {
        // Write-only and not-accessible objects are skipped, and the walk goes on.
        if (object.access != Access::ReadOnly && object.access != Access::ReadWrite)
            return true;
        found.emplace(instance, &object);
        return false;
    });
    return found;
}

bool ObjectStore::hasUnder(const Oid& prefix) const {
    bool under = false;
    walk(&prefix, true, [&](const Oid& instance, const Object&) {
        // Only the first instance at or after the prefix is looked at: in lexicographic order, if
        // any instance lies under the prefix, that first one does.
        under = startsWith(instance, prefix);
        return false;
    });
    return under;
}

std::size_t ObjectStore::size() const {
    std::size_t count = 0;
    // Counts instances, so an object with aliases is counted once per instance.
    walk(nullptr, true, [&](const Oid&, const Object&) { return ++count, true; });
    return count;
}

void ObjectStore::forEachObject(const std::function<void(const Oid&, const Object&)>& fn) const {
    std::set<const Object*> seen;
    walk(nullptr, true, [&](const Oid& oid, const Object& object) {
        if (seen.insert(&object).second)
            fn(oid, object);
        return true;
    });
}

void ObjectStore::editEach(const std::function<bool(const Object&)>& wanted,
                           const std::function<void(Object&)>& change) {
    // Instances are gathered first because edit inserts into own_, which must not change while the
    // walk iterates over it.
    std::vector<Oid> instances;
    forEachObject([&](const Oid& oid, const Object& o) {
        if (wanted(o))
            instances.push_back(oid);
    });
    for (const Oid& oid : instances)
        change(*edit(oid));
}

void ObjectStore::activatePending() {
    editEach([](const Object& o) { return o.pending.has_value(); },
             [](Object& o) { o.active = *std::exchange(o.pending, std::nullopt); });
}

void ObjectStore::discardPending() {
    editEach([](const Object& o) { return o.pending.has_value(); },
             [](Object& o) { o.pending.reset(); });
}

void ObjectStore::resetAll() {
    // Objects already at their profile value with nothing pending are not edited, so shared ones
    // stay shared.
    editEach([](const Object& o) { return o.pending || !(o.active == o.initial); },
             [](Object& o) {
                 o.pending.reset();
                 o.active = o.initial;
             });
}

void ObjectStore::share() {
    ++version_;
    // A new map is built because other stores may still hold the old shared one.
    auto merged = std::make_shared<Map>(*shared_);
    for (auto& [oid, object] : own_) {
        if (object)
            (*merged)[oid] = std::move(object);
        else
            merged->erase(oid);
    }
    own_.clear();
    shared_ = std::move(merged);
}

} // namespace sim
