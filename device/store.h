#pragma once
// The device's objects: one entry per instance OID, kept in lexicographic order so that GET-NEXT
// is a look-up of the next key. Several instances may share one object (one value answering at
// ".0" and ".1").
#include "device/value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim {

enum class Access { NotAccessible, ReadOnly, ReadWrite, WriteOnly };

std::optional<Access> parseAccess(std::string_view text); // "na", "ro", "rw", "wo"

// Inclusive ranges of allowed integer values (integers) or lengths (strings). Empty: anything
// the syntax can hold.
using Ranges = std::vector<std::pair<std::int64_t, std::int64_t>>;
bool inRanges(const Ranges& ranges, std::int64_t v);

// How a written value takes effect.
enum class Apply {
    Pending, // a configuration setting: kept pending until save-and-activate or a restart
    Now,     // takes effect at once (commands, MIB-II system settings)
};

struct Object {
    Syntax syntax = Syntax::Null;
    Access access = Access::ReadOnly;
    Value initial; // the profile's value, restored by a factory reset
    Value active;  // the value the device runs with
    std::optional<Value> pending;
    Ranges values; // integers: allowed values
    Ranges sizes;  // strings: allowed lengths
    Apply apply = Apply::Pending;
    std::optional<Oid> mirror; // reads the active value of another instance

    // What a GET answers: the pending value when there is one, so a page reads back what it wrote.
    const Value& current() const { return pending ? *pending : active; }
};

// Copies of a store share their objects (a fleet of devices of one profile holds the profile's
// objects once): an object is copied for a store the first time that store changes it (edit(),
// define(), alias(), remove()), so devices whose values are untouched cost next to nothing.
class ObjectStore {
public:
    ObjectStore() = default;
    // A copy shares the objects this store shares and copies those it owns.
    ObjectStore(const ObjectStore& other);
    ObjectStore& operator=(const ObjectStore& other);
    ObjectStore(ObjectStore&&) noexcept = default;
    // Takes the other's objects under a version this store never had.
    ObjectStore& operator=(ObjectStore&& other) noexcept;
    ~ObjectStore() = default;

    // Adds or replaces the object at `instance` (a later profile line wins).
    void define(const Oid& instance, Object object);
    // Makes `instance` answer with the object at `existing`. False when there is none.
    bool alias(const Oid& instance, const Oid& existing);
    bool remove(const Oid& instance);

    const Object* find(const Oid& instance) const;
    // The object at `instance`, to be changed: this store's own copy of it (for every instance
    // that answers with it). Null when there is none.
    Object* edit(const Oid& instance);
    // The first instance after `oid` (or at it, when `inclusive`) in lexicographic order whose
    // object is readable.
    std::optional<std::pair<Oid, const Object*>> next(const Oid& oid, bool inclusive = false) const;
    // True when some instance lies under `prefix` (tells noSuchInstance from noSuchObject).
    bool hasUnder(const Oid& prefix) const;

    std::size_t size() const;
    // Changes whenever an instance comes to answer with another object (or none): pointers to
    // objects seen under one version stay the objects of their instances until it changes.
    std::uint64_t version() const { return version_; }
    // Each distinct object once, with the first instance that carries it.
    void forEachObject(const std::function<void(const Oid&, const Object&)>& fn) const;

    // Pending values become active (save-and-activate, or the restart of an older device).
    void activatePending();
    void discardPending();
    // Every object back to its profile value (factory reset).
    void resetAll();

    // Makes every object of this store one that its copies share, so that copying it costs next
    // to nothing (the profile of a fleet, once loaded).
    void share();

private:
    using Map = std::map<Oid, std::shared_ptr<Object>>;
    // Visits the instances from `from` on (all of them for null) in lexicographic order with
    // their objects, until `visit` returns false.
    template <typename Visit> void walk(const Oid* from, bool inclusive, Visit&& visit) const;
    // Applies `change` to every object for which `wanted` holds, through edit().
    void editEach(const std::function<bool(const Object&)>& wanted,
                  const std::function<void(Object&)>& change);

    std::shared_ptr<const Map> shared_ = std::make_shared<const Map>(); // never changed
    Map own_; // this store's objects and removals (null), ahead of `shared_`
    std::uint64_t version_ = 0;
};

} // namespace sim
