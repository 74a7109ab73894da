/*
 * Simulates an SNMP agent on net-snmp. Engine sets the library up once, without configuration, MIB
 * or state files, registers a single handler for every OID under 1.3, keeps the SNMPv3 users and
 * runs the event loop over epoll. Each Agent opens its own UDP session whose callback, receive(),
 * journals every PDU, drops the ones it does not admit and may hold one back before passing it to
 * net-snmp's usual processing. net-snmp then calls the shared handler, which finds the Agent
 * through the session's callback_magic, answers reads from the device's store, checks SETs in
 * RESERVE1 and writes them in COMMIT.
 */
#include "device/agent.h"

// net-snmp's configuration header comes first.
#include <net-snmp/net-snmp-config.h>

#include <net-snmp/net-snmp-includes.h>

#include <net-snmp/agent/net-snmp-agent-includes.h>
#include <net-snmp/library/large_fd_set.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <sys/epoll.h>
#include <unistd.h>

namespace sim {

namespace {

constexpr const char* kAppName = "kw9100-sim";

Oid toOid(const oid* name, size_t length) {
    return Oid(name, name + length);
}

Oid toOid(const netsnmp_variable_list* vb) {
    return toOid(vb->name, vb->name_length);
}

// setError compares incoming varbind types against this tag, so a wrong entry here would refuse
// every SET of that syntax; the return after the switch covers values outside the listed
// enumerators.
u_char asnType(Syntax syntax) {
    switch (syntax) {
    case Syntax::Integer:
        return ASN_INTEGER;
    case Syntax::OctetString:
        return ASN_OCTET_STR;
    case Syntax::ObjectId:
        return ASN_OBJECT_ID;
    case Syntax::IpAddress:
        return ASN_IPADDRESS;
    case Syntax::Counter32:
        return ASN_COUNTER;
    case Syntax::Gauge32:
        return ASN_GAUGE;
    case Syntax::TimeTicks:
        return ASN_TIMETICKS;
    case Syntax::Counter64:
        return ASN_COUNTER64;
    case Syntax::Null:
        return ASN_NULL;
    }
    return ASN_NULL;
}

// Any ASN type not listed gives nullopt, which setError turns into wrongType and admit() journals
// as a default Value; ASN_NULL returns the Value as default construction leaves it.
std::optional<Value> fromVarbind(const netsnmp_variable_list* vb) {
    Value v;
    switch (vb->type) {
    case ASN_INTEGER:
        return Value::integer(*vb->val.integer);
    case ASN_OCTET_STR:
        return Value::string(
            std::string(reinterpret_cast<const char*>(vb->val.string), vb->val_len));
    case ASN_IPADDRESS:
        v.syntax = Syntax::IpAddress;
        v.bytes.assign(reinterpret_cast<const char*>(vb->val.string), vb->val_len);
        return v;
    case ASN_OBJECT_ID:
        v.syntax = Syntax::ObjectId;
        v.oid = toOid(vb->val.objid, vb->val_len / sizeof(oid));
        return v;
    case ASN_COUNTER:
    case ASN_GAUGE:
    case ASN_TIMETICKS:
        v.syntax = vb->type == ASN_COUNTER ? Syntax::Counter32
                   : vb->type == ASN_GAUGE ? Syntax::Gauge32
                                           : Syntax::TimeTicks;
        // These 32-bit unsigned types sit in a long; the mask keeps them non-negative, so a stored
        // -1 reads as 4294967295.
        v.number = static_cast<std::int64_t>(*vb->val.integer & 0xffffffffUL);
        return v;
    case ASN_COUNTER64:
        v.syntax = Syntax::Counter64;
        // The two 32-bit halves are rejoined: high 1 and low 2 give 4294967298.
        v.big = (static_cast<std::uint64_t>(vb->val.counter64->high) << 32) |
                (vb->val.counter64->low & 0xffffffffUL);
        return v;
    case ASN_NULL:
        return v;
    default:
        return std::nullopt;
    }
}

void toVarbind(netsnmp_variable_list* vb, const Value& v) {
    switch (v.syntax) {
    case Syntax::Integer: {
        long n = static_cast<long>(v.number);
        snmp_set_var_typed_value(vb, ASN_INTEGER, &n, sizeof n);
        return;
    }
    case Syntax::OctetString:
    case Syntax::IpAddress:
        snmp_set_var_typed_value(vb, asnType(v.syntax), v.bytes.data(), v.bytes.size());
        return;
    case Syntax::ObjectId: {
        std::vector<oid> arcs(v.oid.begin(), v.oid.end());
        snmp_set_var_typed_value(vb, ASN_OBJECT_ID, arcs.data(), arcs.size() * sizeof(oid));
        return;
    }
    case Syntax::Counter32:
    case Syntax::Gauge32:
    case Syntax::TimeTicks: {
        u_long n = static_cast<u_long>(v.number);
        snmp_set_var_typed_value(vb, asnType(v.syntax), &n, sizeof n);
        return;
    }
    case Syntax::Counter64: {
        // Split the other way from fromVarbind: 4294967298 becomes high 1 and low 2.
        counter64 c{static_cast<u_long>(v.big >> 32), static_cast<u_long>(v.big & 0xffffffffU)};
        snmp_set_var_typed_value(vb, ASN_COUNTER64, &c, sizeof c);
        return;
    }
    case Syntax::Null:
        snmp_set_var_typed_value(vb, ASN_NULL, nullptr, 0);
        return;
    }
}

std::string opName(int command) {
    switch (command) {
    case SNMP_MSG_GET:
        return "get";
    case SNMP_MSG_GETNEXT:
        return "getnext";
    case SNMP_MSG_GETBULK:
        return "getbulk";
    case SNMP_MSG_SET:
        return "set";
    default:
        return "other";
    }
}

// Only these two access kinds can be read; get() answers any other as noSuchInstance.
bool readable(const Object& o) {
    return o.access == Access::ReadOnly || o.access == Access::ReadWrite;
}

// The error a SET of `vb` on `o` deserves before the device's own checks, or 0.
int setError(const Object* o, const netsnmp_variable_list* vb, Value& value) {
    // The checks run in this order and the first that fails decides, so a missing object gives
    // noCreation even when the type is also wrong; `value` is filled only once the type has
    // matched and decoding succeeded.
    if (!o)
        return SNMP_ERR_NOCREATION;
    if (o->access == Access::ReadOnly)
        return SNMP_ERR_NOTWRITABLE;
    if (o->access == Access::NotAccessible)
        return SNMP_ERR_NOACCESS;
    if (vb->type != asnType(o->syntax))
        return SNMP_ERR_WRONGTYPE;
    auto v = fromVarbind(vb);
    if (!v)
        return SNMP_ERR_WRONGTYPE;
    value = *v;
    switch (o->syntax) {
    case Syntax::IpAddress:
        // An IpAddress must carry exactly 4 bytes.
        return value.bytes.size() == 4 ? 0 : SNMP_ERR_WRONGLENGTH;
    case Syntax::OctetString:
        // A 5-byte string where o->sizes admits only 0 to 4 gives wrongLength; numbers are checked
        // against o->values the same way.
        return inRanges(o->sizes, static_cast<std::int64_t>(value.bytes.size()))
                   ? 0
                   : SNMP_ERR_WRONGLENGTH;
    case Syntax::Integer:
    case Syntax::Counter32:
    case Syntax::Gauge32:
    case Syntax::TimeTicks:
        return inRanges(o->values, value.number) ? 0 : SNMP_ERR_WRONGVALUE;
    // Counter64, ObjectId and Null values get no range check here.
    default:
        return 0;
    }
}

} // namespace

Engine::Engine() {
    // net-snmp's own state goes to a private directory and is never written nor read back; no
    // configuration files and no MIB files are read, so nothing is printed but real errors.
    std::string dirTemplate =
        (std::filesystem::temp_directory_path() / "kw9100-sim-XXXXXX").string();
    if (!mkdtemp(dirTemplate.data()))
        throw std::runtime_error("cannot create a state directory");
    stateDir_ = dirTemplate;
    // These are set before init_agent and init_snmp below, so the library finds them when it
    // starts.
    setenv("MIBS", "", 1);
    setenv("MIBDIRS", stateDir_.c_str(), 1);
    setenv("SNMPCONFPATH", stateDir_.c_str(), 1);
    // Errors only: net-snmp also reports every connection and its own access-control setup, which
    // this device replaces (admit()).
    snmp_disable_log();
    const char* debugTokens = std::getenv("KW_SIM_DEBUG");
    // With KW_SIM_DEBUG set, messages down to debug level reach stderr and its value is registered
    // as debug tokens below; otherwise only errors are printed.
    netsnmp_register_loghandler(NETSNMP_LOGHANDLER_STDERR, debugTokens ? LOG_DEBUG : LOG_ERR);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_CONFIG_LOAD, 1);
    // Alarms are not driven by signals, so run() calls run_alarms() itself every round.
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_ALARM_DONT_USE_SIG, 1);
    netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_PERSISTENT_DIR, stateDir_.c_str());
    netsnmp_ds_set_boolean(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_ROLE, 0); // master agent
    netsnmp_ds_set_boolean(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_AGENTX_MASTER, 0);
    netsnmp_ds_set_boolean(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_NO_ROOT_ACCESS, 1);
    if (debugTokens) {
        debug_register_tokens(debugTokens);
        snmp_set_do_debugging(1);
    }
    init_agent(kAppName);
    init_snmp(kAppName);

    // One handler for everything under 1.3, so every request reaches Agent::handle and the
    // device's store alone decides what exists.
    static const oid root[] = {1, 3};
    netsnmp_handler_registration* reg = netsnmp_create_handler_registration(
        kAppName, &Agent::handle, root, OID_LENGTH(root), HANDLER_CAN_RWRITE);
    // A constructor that throws runs no destructor, so the same clean-up as ~Engine is done here
    // by hand.
    if (!reg || netsnmp_register_handler(reg) != MIB_REGISTERED_OK) {
        snmp_shutdown(kAppName);
        shutdown_agent();
        std::error_code ec;
        std::filesystem::remove_all(stateDir_, ec);
        throw std::runtime_error("cannot register the object handler");
    }
}

Engine::~Engine() {
    snmp_shutdown(kAppName);
    shutdown_agent();
    std::error_code ec;
    std::filesystem::remove_all(stateDir_, ec);
}

// The same name with an identical spec is accepted again without effect; with a different spec it
// throws. A new user becomes a createUser line: name, auth protocol and pass phrase, then privacy
// protocol and pass phrase only when priv is non-empty.
void Engine::addUser(const UserSpec& u) {
    if (auto known = users_.find(u.name); known != users_.end()) {
        if (known->second == u)
            return;
        throw std::runtime_error("the SNMPv3 user " + u.name +
                                 " is given twice with different protocols or pass phrases");
    }
    std::string line = u.name + " " + u.auth + " " + u.authPass;
    if (!u.priv.empty())
        line += " " + u.priv + " " + u.privPass;
    usm_parse_create_usmUser("createUser", line.data());
    users_.emplace(u.name, u);
}

namespace {

// A descriptor set of any size over net-snmp's large sets.
class LargeSet final : public Descriptors {
public:
    // The set starts at FD_SETSIZE; count_ follows the highest descriptor plus one, as select's
    // first argument does, and has() answers false above it without looking into the set.
    LargeSet() { netsnmp_large_fd_set_init(&set_, FD_SETSIZE); }
    ~LargeSet() { netsnmp_large_fd_set_cleanup(&set_); }
    LargeSet(const LargeSet&) = delete;
    LargeSet& operator=(const LargeSet&) = delete;

    void clear() {
        NETSNMP_LARGE_FD_ZERO(&set_);
        count_ = 0;
    }
    void add(int fd) override {
        NETSNMP_LARGE_FD_SET(fd, &set_);
        count_ = std::max(count_, fd + 1);
    }
    bool has(int fd) const override {
        return fd < count_ && NETSNMP_LARGE_FD_ISSET(fd, const_cast<netsnmp_large_fd_set*>(&set_));
    }
    netsnmp_large_fd_set* get() { return &set_; }
    int& count() { return count_; }

private:
    netsnmp_large_fd_set set_;
    int count_ = 0;
};

// The descriptors the loop waits on, kept registered with epoll between rounds: a fleet holds
// thousands, and select() or poll() would have the system look at every one of them for every
// answer.
class Watch {
public:
    Watch() : fd_(epoll_create1(EPOLL_CLOEXEC)) {
        if (fd_ < 0)
            throw std::runtime_error(std::string("epoll: ") + std::strerror(errno));
    }
    ~Watch() { ::close(fd_); }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // Registers what `wanted` holds and no longer what it lost since the last round. A closed
    // descriptor has left epoll by itself; removing it again fails harmlessly.
    void update(LargeSet& wanted) {
        // registered_ only grows, so a descriptor registered in an earlier round is still visited
        // once `wanted` no longer reaches it: round one wants 5 and 9 (count 10), round two only 5
        // (count 6); the vector keeps 10 slots and descriptor 9 is deleted from epoll.
        registered_.resize(std::max<std::size_t>(registered_.size(), wanted.count()), 0);
        for (int fd = 0; fd < static_cast<int>(registered_.size()); ++fd) {
            const char want = wanted.has(fd) ? 1 : 0;
            if (want == registered_[fd])
                continue;
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.fd = fd;
            epoll_ctl(fd_, want ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, fd, &event);
            registered_[fd] = want;
        }
    }
    // Waits at most `timeout` and puts the descriptors that are ready into `ready`. The number
    // of them, or -1 with errno set.
    int wait(const timeval& timeout, LargeSet& ready) {
        // Rounded up to whole milliseconds, so 1500 µs gives 2 ms, and capped at one minute.
        const long ms = timeout.tv_sec * 1000L + (timeout.tv_usec + 999) / 1000;
        events_.resize(std::max<std::size_t>(64, registered_.size()));
        const int n = epoll_wait(fd_, events_.data(), static_cast<int>(events_.size()),
                                 static_cast<int>(std::min(ms, 60000L)));
        ready.clear();
        for (int i = 0; i < n; ++i)
            ready.add(events_[i].data.fd);
        return n;
    }

private:
    int fd_;
    std::vector<char> registered_; // by descriptor
    std::vector<epoll_event> events_;
};

} // namespace

// Each round asks net-snmp for its descriptors and next timeout, adds the clients' descriptors,
// syncs epoll and waits; ready descriptors go to net-snmp and then to every client, a quiet wait
// to snmp_timeout(). The stop flag and every client's quit request are checked before each round.
void Engine::run(const volatile std::sig_atomic_t& stop, const std::vector<LoopClient*>& clients) {
    const auto quit = [&] {
        return std::any_of(clients.begin(), clients.end(),
                           [](const LoopClient* c) { return c->quitRequested(); });
    };
    LargeSet wanted;
    LargeSet ready;
    Watch watch;
    while (!stop && !quit()) {
        wanted.clear();
        struct timeval timeout {};
        int block = 1;
        snmp_select_info2(&wanted.count(), wanted.get(), &timeout, &block);
        // block set means net-snmp has no timeout pending; otherwise its timeout is used as given.
        if (block) {
            // Nothing scheduled: wake up now and then anyway to see the stop flag.
            timeout.tv_sec = 1;
            timeout.tv_usec = 0;
        }
        for (LoopClient* client : clients)
            client->addDescriptors(wanted);
        watch.update(wanted);
        const int n = watch.wait(timeout, ready);
        if (n > 0) {
            snmp_read2(ready.get());
            for (LoopClient* client : clients)
                client->serve(ready);
        } else if (n == 0) {
            snmp_timeout();
        } else if (errno != EINTR) {
            snmp_log_perror("epoll_wait");
            return;
        }
        // Both run every round, whatever the wait returned.
        run_alarms();
        netsnmp_check_outstanding_agent_requests();
    }
}

Agent::Agent(Engine& /*engine*/, Device& device) : device_(device) {}

Agent::~Agent() {
    for (netsnmp_pdu* pdu : held_)
        snmp_free_pdu(pdu);
    if (session_)
        snmp_close(session_);
}

void Agent::start(int port) {
    // The agent's session is opened here rather than by net-snmp's master-agent set-up, so that
    // every PDU passes receive() first: admission, the journal, and holding requests whose
    // answer is due later.
    const auto& settings = device_.settings();
    std::string endpoint = "udp:" + settings.listenAddress + ":" + std::to_string(port);
    netsnmp_transport* transport = netsnmp_transport_open_server("snmp", endpoint.c_str());
    if (!transport)
        throw PortTaken("cannot listen on " + endpoint);
    netsnmp_session setup;
    snmp_sess_init(&setup);
    setup.version = SNMP_DEFAULT_VERSION;
    setup.callback = &Agent::receive;
    // callback_magic is how receive() and handle() get back to this Agent from a session.
    setup.callback_magic = this;
    setup.authenticator = nullptr;
    setup.flags = netsnmp_ds_get_int(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_FLAGS);
    setup.isAuthoritative = SNMP_SESS_AUTHORITATIVE;
    const int socket = transport->sock;
    session_ = snmp_add(&setup, transport, netsnmp_agent_check_packet, netsnmp_agent_check_parse);
    if (!session_)
        throw std::runtime_error("cannot open the agent session on " + endpoint);
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &length) == 0)
        port_ = ntohs(bound.sin_port);
}

// Only received messages are screened; other callback operations go straight to net-snmp.
// Admission comes first, then delay, then long SETs: with latency 0 and a 200 ms Delay fault on
// one varbind the PDU is held 200 ms, and a held SET is checked for long work only when its time
// comes. Returning 1 here leaves the answer to hold() or startLongSet().
int Agent::receive(int op, netsnmp_session* session, int reqid, netsnmp_pdu* pdu, void* magic) {
    auto* self = static_cast<Agent*>(magic);
    if (op != NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE)
        return handle_snmp_packet(op, session, reqid, pdu, nullptr);
    if (!self->admit(pdu))
        return 0; // not answered at all
    // Admitted: every object is in view (no view-based access control on this device).
    pdu->flags |= UCD_MSG_FLAG_ALWAYS_IN_VIEW;
    if (int ms = self->device_.settings().latencyMs + self->delayFor(pdu)) {
        self->hold(pdu, ms);
        return 1;
    }
    if (pdu->command == SNMP_MSG_SET && self->startLongSet(pdu))
        return 1;
    return handle_snmp_packet(op, session, reqid, pdu, nullptr);
}

void Agent::hold(netsnmp_pdu* pdu, int ms) {
    // The request waits as a copy and is then handed to net-snmp as if it had just arrived, so
    // it is answered late with its full semantics while everything else is served meanwhile.
    netsnmp_pdu* copy = snmp_clone_pdu(pdu);
    // Without a copy the request is not answered at all.
    if (!copy)
        return;
    held_.insert(copy);
    device_.after(ms, [this, copy] {
        // A late SET that starts long work is held again until that work has ended.
        if (copy->command == SNMP_MSG_SET && startLongSet(copy)) {
            held_.erase(copy);
            snmp_free_pdu(copy);
            return;
        }
        release(copy);
    });
}

// The forced OID and status hold only while handle_snmp_packet runs, so reserve() can refuse that
// one varbind with that status; they are cleared before any other request is processed.
void Agent::release(netsnmp_pdu* copy, const Oid& forcedOid, int forcedStatus) {
    held_.erase(copy);
    forcedOid_ = forcedOid;
    forcedStatus_ = forcedStatus;
    handle_snmp_packet(NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE, session_, copy->reqid, copy, nullptr);
    forcedOid_.clear();
    forcedStatus_ = 0;
    snmp_free_pdu(copy);
}

// Returns false, leaving the SET to ordinary processing, when any varbind has an Error fault or
// fails setError or device_.check; reserve() then reports that same refusal. The first object with
// a longSet hook becomes the target. When the hook reports status s, the copy is released with the
// target forced to s, so a non-zero s refuses it and 0 lets the SET be checked and committed
// normally.
bool Agent::startLongSet(netsnmp_pdu* pdu) {
    const Device::LongSetHook* hook = nullptr;
    Oid target;
    Value targetValue;
    Device::Written written;
    for (auto* vb = pdu->variables; vb; vb = vb->next_variable) {
        const Oid oid = toOid(vb);
        if (device_.fault(Fault::Kind::Error, oid, true))
            return false;
        const Object* o = device_.store().find(oid);
        Value value;
        // A SET that fails its checks is refused at once; no work starts for it.
        if (setError(o, vb, value) || device_.check(*o, value))
            return false;
        written.emplace_back(oid, value);
        if (!hook && (hook = device_.longSet(*o))) {
            target = oid;
            targetValue = value;
        }
    }
    if (!hook)
        return false;
    // Called from hold(), this clones the held copy again, and hold() then frees the one it had.
    netsnmp_pdu* copy = snmp_clone_pdu(pdu);
    if (!copy)
        return false;
    held_.insert(copy);
    // The answer always goes out from the agent's loop, even when the work ends at once.
    (*hook)(device_, targetValue, written, [this, copy, target](int status) {
        device_.after(1, [this, copy, target, status] { release(copy, target, status); });
    });
    return true;
}

// The longest Delay fault among the varbinds, so 100 and 300 ms give 300. For GETNEXT and GETBULK
// it is looked up on the object the walk would reach, and a varbind past the store's last object
// adds nothing.
int Agent::delayFor(netsnmp_pdu* pdu) {
    const bool isSet = pdu->command == SNMP_MSG_SET;
    const bool isNext = pdu->command == SNMP_MSG_GETNEXT || pdu->command == SNMP_MSG_GETBULK;
    int longest = 0;
    for (auto* vb = pdu->variables; vb; vb = vb->next_variable) {
        Oid oid = toOid(vb);
        if (isNext) {
            auto next = device_.store().next(oid);
            if (!next)
                continue;
            oid = next->first;
        }
        if (const Fault* f = device_.fault(Fault::Kind::Delay, oid, isSet))
            longest = std::max(longest, f->delayMs);
    }
    return longest;
}

// Every PDU is journaled, admitted or not. Only the first refusal reason is kept: unknown user or
// wrong community, then a silent device, then a Silence fault on any varbind. A v2c SET carrying
// the read community is refused as community and never answered.
bool Agent::admit(netsnmp_pdu* pdu) {
    JournalPdu entry;
    entry.op = opName(pdu->command);
    const bool isSet = pdu->command == SNMP_MSG_SET;
    for (auto* vb = pdu->variables; vb; vb = vb->next_variable)
        entry.varbinds.push_back({toOid(vb), fromVarbind(vb).value_or(Value{})});
    const auto& profile = device_.profile();
    if (pdu->version == SNMP_VERSION_3) {
        entry.version = "3";
        entry.user.assign(pdu->securityName ? pdu->securityName : "", pdu->securityNameLen);
        entry.level = pdu->securityLevel == SNMP_SEC_LEVEL_AUTHPRIV     ? "authPriv"
                      : pdu->securityLevel == SNMP_SEC_LEVEL_AUTHNOPRIV ? "authNoPriv"
                                                                        : "noAuthNoPriv";
        entry.context.assign(pdu->contextName ? pdu->contextName : "", pdu->contextNameLen);
        // An SNMPv3 request is admitted by user name alone; level and context are only recorded.
        bool known = false;
        for (const auto& u : profile.users)
            known = known || u.name == entry.user;
        if (!known)
            entry.refused = "user";
    } else {
        entry.version = pdu->version == SNMP_VERSION_1 ? "1" : "2c";
        entry.community.assign(reinterpret_cast<const char*>(pdu->community), pdu->community_len);
        // The write community may read too; the read community may not write. A wrong community
        // is not answered at all.
        bool ok = entry.community == profile.writeCommunity ||
                  (!isSet && entry.community == profile.readCommunity);
        if (!ok)
            entry.refused = "community";
    }
    if (entry.refused.empty() && device_.silent())
        entry.refused = "silent";
    if (entry.refused.empty()) {
        for (const auto& vb : entry.varbinds)
            if (device_.fault(Fault::Kind::Silence, vb.oid, isSet))
                entry.refused = "silenced";
    }
    device_.journal().pdu(entry);
    return entry.refused.empty();
}

// Errors are set per varbind through netsnmp_set_request_error, so the handler itself always
// returns noError.
int Agent::handle(netsnmp_mib_handler* /*handler*/, netsnmp_handler_registration* /*reginfo*/,
                  netsnmp_agent_request_info* reqinfo, netsnmp_request_info* requests) {
    // The session the request arrived on (or was released on) is its device's.
    auto* self = static_cast<Agent*>(reqinfo->asp->session->callback_magic);
    switch (reqinfo->mode) {
    case MODE_GET:
        for (auto* r = requests; r; r = r->next)
            self->get(reqinfo, r);
        break;
    case MODE_GETNEXT:
        for (auto* r = requests; r; r = r->next)
            self->getNext(reqinfo, r);
        break;
    case MODE_SET_RESERVE1:
        for (auto* r = requests; r; r = r->next)
            self->reserve(reqinfo, r);
        self->reserveTogether(reqinfo, requests);
        break;
    case MODE_SET_COMMIT:
        self->commit(requests);
        break;
    default:
        // RESERVE2, ACTION, FREE, UNDO: nothing is written before COMMIT, and RESERVE1 has
        // refused everything that could fail there.
        break;
    }
    return SNMP_ERR_NOERROR;
}

// An Error fault takes precedence over the store. A missing or unreadable object gives
// noSuchInstance when the object exists or its parent has objects under it, otherwise
// noSuchObject: a missing x.9.0 with objects under x.9 gives noSuchInstance.
void Agent::get(netsnmp_agent_request_info* reqinfo, netsnmp_request_info* r) {
    Oid oid = toOid(r->requestvb);
    if (const Fault* f = device_.fault(Fault::Kind::Error, oid, false)) {
        netsnmp_set_request_error(reqinfo, r, f->status);
        return;
    }
    const Object* o = device_.store().find(oid);
    if (!o || !readable(*o)) {
        // The empty-OID guard keeps end() from stepping before begin(); a parent of one arc never
        // counts.
        Oid parent(oid.begin(), oid.end() - (oid.empty() ? 0 : 1));
        bool instanceOnly = o || (parent.size() > 1 && device_.store().hasUnder(parent));
        netsnmp_set_request_error(reqinfo, r,
                                  instanceOnly ? SNMP_NOSUCHINSTANCE : SNMP_NOSUCHOBJECT);
        return;
    }
    toVarbind(r->requestvb, device_.read(*o));
}

void Agent::getNext(netsnmp_agent_request_info* reqinfo, netsnmp_request_info* r) {
    auto next = device_.store().next(toOid(r->requestvb), r->inclusive);
    if (!next)
        return; // left as it is: net-snmp answers endOfMibView (noSuchName for SNMPv1)
    std::vector<oid> name(next->first.begin(), next->first.end());
    // The varbind takes the found OID before the fault check, so an Error fault is reported
    // against the object the walk reached.
    snmp_set_var_objid(r->requestvb, name.data(), name.size());
    if (const Fault* f = device_.fault(Fault::Kind::Error, next->first, false)) {
        netsnmp_set_request_error(reqinfo, r, f->status);
        return;
    }
    toVarbind(r->requestvb, device_.read(*next->second));
}

// check runs only after setError passed, since it dereferences o; the forced status applies only
// while release() runs.
void Agent::reserve(netsnmp_agent_request_info* reqinfo, netsnmp_request_info* r) {
    Oid oid = toOid(r->requestvb);
    if (const Fault* f = device_.fault(Fault::Kind::Error, oid, true)) {
        netsnmp_set_request_error(reqinfo, r, f->status);
        return;
    }
    if (forcedStatus_ && oid == forcedOid_) {
        netsnmp_set_request_error(reqinfo, r, forcedStatus_);
        return;
    }
    const Object* o = device_.store().find(oid);
    Value value;
    int error = setError(o, r->requestvb, value);
    if (!error)
        error = device_.check(*o, value);
    if (error)
        netsnmp_set_request_error(reqinfo, r, error);
}

// Does nothing unless every varbind passed reserve(). checkSet judges the writes as one set, and a
// refusal marks each request whose OID equals refusal.at with its status.
void Agent::reserveTogether(netsnmp_agent_request_info* reqinfo, netsnmp_request_info* requests) {
    Device::Written written;
    for (auto* r = requests; r; r = r->next) {
        if (r->status != SNMP_ERR_NOERROR)
            return; // refused already
        if (auto value = fromVarbind(r->requestvb))
            written.emplace_back(toOid(r->requestvb), *value);
    }
    const Device::Refusal refusal = device_.checkSet(written);
    if (!refusal.status)
        return;
    for (auto* r = requests; r; r = r->next)
        if (toOid(r->requestvb) == refusal.at)
            netsnmp_set_request_error(reqinfo, r, refusal.status);
}

// Apply::Now objects take the value at once and lose any pending one; others keep their active
// value and hold the new one as pending. device_.committed gets every write in request order.
void Agent::commit(netsnmp_request_info* requests) {
    std::vector<std::pair<const Object*, Value>> written;
    for (auto* r = requests; r; r = r->next) {
        Object* o = device_.store().edit(toOid(r->requestvb));
        auto value = fromVarbind(r->requestvb);
        if (!o || !value)
            continue; // cannot happen: RESERVE1 refused it
        if (o->apply == Apply::Now) {
            o->active = *value;
            o->pending.reset();
        } else {
            o->pending = *value;
        }
        written.emplace_back(o, *value);
    }
    device_.committed(written);
}

} // namespace sim
