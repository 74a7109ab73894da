#pragma once
// The SNMP side of the simulated device: a net-snmp master agent in this process with one handler
// over the whole tree, backed by the object store of the Device the request arrived for (one
// process may serve a fleet of devices, each on its own port). Communities, users, silence and the
// journal are decided once per PDU as it arrives (receive()); GET, GET-NEXT (GET-BULK through
// net-snmp) and SET then run against the store. A SET is checked completely before anything is
// written, so it takes effect all or nothing. A request whose answer is due later is held as a
// copy and handed to net-snmp when its time comes (hold()); nothing waits in the meantime, so
// other requests, SETs included, are served as usual.
#include "device/device.h"

#include <csignal>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

struct netsnmp_mib_handler_s;
struct netsnmp_handler_registration_s;
struct netsnmp_agent_request_info_s;
struct netsnmp_request_info_s;
struct snmp_pdu;
struct snmp_session;

namespace sim {

// Descriptors watched by the agent's loop, of any number (a fleet holds more than select()'s
// usual limit).
class Descriptors {
public:
    virtual void add(int fd) = 0;
    virtual bool has(int fd) const = 0;

protected:
    ~Descriptors() = default;
};

// Further descriptors served by the agent's loop (the control channels). The loop keeps the
// descriptors it watches registered with the system between rounds, so it must see each one go
// before its number can come back: serve() leaves a descriptor it is done with open, and the next
// addDescriptors() closes it and leaves it out.
class LoopClient {
public:
    virtual ~LoopClient() = default;
    virtual void addDescriptors(Descriptors& watched) = 0;
    virtual void serve(const Descriptors& ready) = 0;
    virtual bool quitRequested() const = 0;
};

// The agent's UDP port is held by another socket.
class PortTaken : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// net-snmp's agent in this process, one for every device it serves: set up once (no
// configuration files, no persistent state, no MIB files), with one handler over the whole tree
// that hands each request to the device whose port it arrived on, the SNMPv3 users, and the loop.
// The devices of a fleet share its SNMPv3 engine (one snmpEngineID).
class Engine {
public:
    // Throws std::runtime_error when net-snmp cannot be set up.
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Creates the SNMPv3 user once for all the devices that name it. Throws std::runtime_error
    // when a user of that name was created with other protocols or pass phrases.
    void addUser(const UserSpec& user);
    // Serves requests, timers and `clients` until `stop` is set or a client asks to quit.
    void run(const volatile std::sig_atomic_t& stop, const std::vector<LoopClient*>& clients);

private:
    std::string stateDir_;
    std::map<std::string, UserSpec> users_;
};

// One device's SNMP port: its session on the engine.
class Agent {
public:
    // `engine` has set net-snmp up; it outlives the agent.
    Agent(Engine& engine, Device& device);
    ~Agent();
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;

    // Opens the UDP port `port` (0: one the system chooses) on the device's listen address.
    // Throws PortTaken when the port cannot be had (start may then be called again with
    // another) and std::runtime_error for any other failure.
    void start(int port);
    // The UDP port the agent listens on (the one chosen by the system for port 0).
    int port() const { return port_; }
    Device& device() { return device_; }

    // The engine's handler: runs a request against the device it arrived for.
    static int handle(netsnmp_mib_handler_s* handler, netsnmp_handler_registration_s* reginfo,
                      netsnmp_agent_request_info_s* reqinfo, netsnmp_request_info_s* requests);

private:
    static int receive(int op, snmp_session* session, int reqid, snmp_pdu* pdu, void* magic);
    // Journals the PDU and decides whether it is answered at all.
    bool admit(snmp_pdu* pdu);
    // Milliseconds an injected delay holds the PDU back, or 0.
    int delayFor(snmp_pdu* pdu);
    void hold(snmp_pdu* pdu, int ms);
    // A SET with a long-set hook that passes every check: the hook starts its work and the SET
    // is held until the work ends. False when the SET is answered at once as usual.
    bool startLongSet(snmp_pdu* pdu);
    // Hands a held request to net-snmp now; `forced` answers it with an error for one object.
    void release(snmp_pdu* copy, const Oid& forcedOid = {}, int forcedStatus = 0);
    void get(netsnmp_agent_request_info_s* reqinfo, netsnmp_request_info_s* request);
    void getNext(netsnmp_agent_request_info_s* reqinfo, netsnmp_request_info_s* request);
    void reserve(netsnmp_agent_request_info_s* reqinfo, netsnmp_request_info_s* request);
    // The device's checks over the whole SET, once each binding has passed its own.
    void reserveTogether(netsnmp_agent_request_info_s* reqinfo, netsnmp_request_info_s* requests);
    void commit(netsnmp_request_info_s* requests);

    Device& device_;
    snmp_session* session_ = nullptr;
    int port_ = 0;
    std::set<snmp_pdu*> held_; // requests waiting to be answered later
    // While a held SET is released after its work failed: the object and the status it answers.
    Oid forcedOid_;
    int forcedStatus_ = 0;
};

} // namespace sim
