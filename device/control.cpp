/*
 * A line-based TCP control channel for the simulated device: ControlServer listens on a socket,
 * the caller's event loop collects descriptors through addDescriptors and passes the ready ones to
 * serve, which accepts clients, buffers their bytes and runs each complete line through execute.
 * execute turns one command into a single reply line starting with "ok" or "error", editing the
 * device's store, faults, silence, restart and journal directly, and reports any exception as an
 * error reply. Clients that hung up are parked in finished_ and closed at the next addDescriptors.
 * controlClient is the other end: it sends one command and prints the first reply line.
 */
#include "device/control.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {

namespace {

// Builds an IPv4 socket address with the port in network byte order; text that inet_pton rejects,
// such as a host name or an IPv6 address, throws.
sockaddr_in loopbackAddress(const std::string& address, int port) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<std::uint16_t>(port));
    if (inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1)
        throw std::runtime_error("bad address " + address);
    return sa;
}

Oid needOid(const std::string& text) {
    auto oid = parseOid(text);
    if (!oid)
        throw std::runtime_error("bad OID " + text);
    return *oid;
}

// std::stoi throws on text with no leading number or outside int range; the used-length check also
// refuses trailing text, e.g. "12x".
int needInt(const std::string& text) {
    std::size_t used = 0;
    int v = std::stoi(text, &used);
    if (used != text.size())
        throw std::runtime_error("bad number " + text);
    return v;
}

// A missing operation word means any, so "silence OID" with two tokens gives Fault::Ops::Any.
Fault::Ops needOps(const std::vector<std::string>& t, std::size_t at) {
    if (t.size() <= at || t[at] == "any")
        return Fault::Ops::Any;
    if (t[at] == "get")
        return Fault::Ops::Get;
    if (t[at] == "set")
        return Fault::Ops::Set;
    throw std::runtime_error("expected get, set or any");
}

std::string valueJson(const Value& v) {
    return Journal::quote(valueText(v));
}

} // namespace

ControlServer::ControlServer(Device& device) : device_(device) {}

// Closes every open client, any finished descriptor not yet closed, and the listening socket if
// open.
ControlServer::~ControlServer() {
    for (const auto& [fd, buffer] : clients_)
        ::close(fd);
    for (int fd : finished_)
        ::close(fd);
    if (listenFd_ >= 0)
        ::close(listenFd_);
}

void ControlServer::listen(const std::string& address, int port) {
    auto sa = loopbackAddress(address, port);
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        throw std::runtime_error(std::string("control socket: ") + std::strerror(errno));
    int one = 1;
    // SO_REUSEADDR lets the port be bound again while earlier connections linger in TIME_WAIT.
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
        ::listen(listenFd_, 8) != 0) {
        const std::string reason = std::strerror(errno);
        close();
        throw std::runtime_error("cannot listen for control on " + address + ":" +
                                 std::to_string(port) + ": " + reason);
    }
    // With port 0 the kernel picks a free port; getsockname reads back the port actually bound so
    // port_ reports it.
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (getsockname(listenFd_, reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        throw std::runtime_error(std::string("control socket: ") + std::strerror(errno));
    port_ = ntohs(bound.sin_port);
}

void ControlServer::close() {
    if (listenFd_ >= 0)
        ::close(listenFd_);
    listenFd_ = -1;
    port_ = 0;
}

// Descriptors of clients dropped by the previous serve are closed only now, before the next watch
// set is built.
void ControlServer::addDescriptors(Descriptors& watched) {
    for (int fd : finished_)
        ::close(fd);
    finished_.clear();
    // Once closed, neither the listening socket nor the remaining clients are watched, so those
    // clients stay open but are no longer read.
    if (listenFd_ < 0)
        return;
    watched.add(listenFd_);
    for (const auto& [fd, buffer] : clients_)
        watched.add(fd);
}

void ControlServer::serve(const Descriptors& ready) {
    if (listenFd_ < 0)
        return;
    if (ready.has(listenFd_)) {
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        // operator[] creates an empty buffer for the new client; a failed accept is silently
        // skipped.
        if (fd >= 0)
            clients_[fd];
    }
    for (auto it = clients_.begin(); it != clients_.end();) {
        int fd = it->first;
        if (!ready.has(fd)) {
            ++it;
            continue;
        }
        char buf[4096];
        ssize_t n = read(fd, buf, sizeof buf);
        // Zero means the peer closed and a negative value is a read error; either way the client
        // leaves the map and its descriptor waits in finished_.
        if (n <= 0) {
            finished_.push_back(fd);
            it = clients_.erase(it);
            continue;
        }
        it->second.append(buf, static_cast<std::size_t>(n));
        // One read may carry several commands; each complete line runs in order, and a trailing
        // partial line stays buffered for the next read.
        for (auto nl = it->second.find('\n'); nl != std::string::npos; nl = it->second.find('\n')) {
            std::string line = it->second.substr(0, nl);
            it->second.erase(0, nl + 1);
            std::string reply = execute(line) + "\n";
            // Replies are short; the peer reads them before sending the next command.
            if (write(fd, reply.data(), reply.size()) < 0)
                break;
        }
        ++it;
    }
}

std::string ControlServer::execute(const std::string& rawLine) {
    std::string line = rawLine;
    // Trailing carriage returns and spaces are stripped, so CRLF line endings work.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    try {
        auto t = tokenize(line);
        if (t.empty())
            return "error empty command";
        const auto& cmd = t[0];
        auto need = [&](std::size_t n) {
            if (t.size() < n)
                throw std::runtime_error("too few arguments for " + cmd);
        };
        if (cmd == "ping")
            return "ok pong";
        if (cmd == "get") {
            need(2);
            const Object* o = device_.store().find(needOid(t[1]));
            if (!o)
                return "error no such object " + t[1];
            // "value" is what a manager would read through device_.read, which can differ from the
            // stored active value; "pending" appears only when a change waits.
            std::string json = "{\"syntax\":" + Journal::quote(syntaxName(o->syntax)) +
                               ",\"value\":" + valueJson(device_.read(*o)) +
                               ",\"active\":" + valueJson(o->active);
            if (o->pending)
                json += ",\"pending\":" + valueJson(*o->pending);
            return "ok " + json + "}";
        }
        if (cmd == "set") {
            need(3);
            Object* o = device_.store().edit(needOid(t[1]));
            if (!o)
                return "error no such object " + t[1];
            auto v = parseValue(o->syntax, t[2]);
            if (!v)
                return "error value does not fit " + std::string(syntaxName(o->syntax));
            // Skips the device's SET checks: the parsed value becomes active at once and any
            // pending value is dropped.
            o->active = *v;
            o->pending.reset();
            return "ok";
        }
        if (cmd == "define") {
            need(5);
            ProfileContext context{device_.settings().listenAddress};
            // need(5) requires the command word plus four tokens; everything after the first
            // "define" in the line goes to the profile parser, keeping its original quoting.
            defineObject(line.substr(line.find("define") + 6), context, device_.store());
            return "ok";
        }
        if (cmd == "remove") {
            need(2);
            return device_.store().remove(needOid(t[1])) ? "ok" : "error no such object " + t[1];
        }
        if (cmd == "error" || cmd == "delay" || cmd == "silence") {
            // Forms accepted: "error OID STATUS [ops]", "delay OID MS [ops]" and "silence OID
            // [ops]".
            need(cmd == "silence" ? 2 : 3);
            Fault f;
            f.prefix = needOid(t[1]);
            if (cmd == "error") {
                f.kind = Fault::Kind::Error;
                f.status = needInt(t[2]);
                if (f.status <= 0)
                    return "error the status must be a positive error status";
            } else if (cmd == "delay") {
                f.kind = Fault::Kind::Delay;
                f.delayMs = needInt(t[2]);
                if (f.delayMs <= 0)
                    return "error the delay must be positive";
            } else {
                f.kind = Fault::Kind::Silence;
            }
            f.ops = needOps(t, cmd == "silence" ? 2 : 3);
            device_.addFault(f);
            return "ok";
        }
        if (cmd == "clear") {
            // Without an argument an empty OID prefix is passed; the reply carries the count
            // clearFaults returns.
            Oid prefix = t.size() > 1 ? needOid(t[1]) : Oid{};
            return "ok " + std::to_string(device_.clearFaults(prefix));
        }
        if (cmd == "silent") {
            need(2);
            // Fractions are allowed, e.g. "1.5" silences for 1500 ms; the negated comparison also
            // refuses NaN.
            double seconds = std::stod(t[1]);
            if (!(seconds > 0))
                return "error the time must be positive";
            device_.silence(static_cast<int>(seconds * 1000));
            return "ok";
        }
        if (cmd == "restart" || cmd == "factory-reset") {
            device_.restart(cmd == "factory-reset");
            return "ok";
        }
        if (cmd == "journal-clear") {
            device_.journal().clear();
            return "ok";
        }
        if (cmd == "quit") {
            // Only raises the flag; the "ok" reply is still written before anything acts on it.
            quit_ = true;
            return "ok";
        }
        return "error unknown command " + cmd;
    } catch (const std::exception& e) {
        return std::string("error ") + e.what();
    }
}

int controlClient(const std::string& endpoint, const std::string& command) {
    auto colon = endpoint.rfind(':');
    if (colon == std::string::npos) {
        std::fprintf(stderr, "kw9100-sim: --control needs ADDRESS:PORT\n");
        return 1;
    }
    try {
        auto sa = loopbackAddress(endpoint.substr(0, colon), std::stoi(endpoint.substr(colon + 1)));
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
            std::fprintf(stderr, "kw9100-sim: cannot reach %s: %s\n", endpoint.c_str(),
                         std::strerror(errno));
            if (fd >= 0)
                ::close(fd);
            return 1;
        }
        std::string line = command + "\n";
        std::string reply;
        // The reply is read byte by byte up to the first newline or end of stream; if the write
        // falls short nothing is read and the reply stays empty.
        if (write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
            char c;
            while (read(fd, &c, 1) == 1 && c != '\n')
                reply += c;
        }
        ::close(fd);
        std::printf("%s\n", reply.c_str());
        // Exit status 0 only for a reply beginning "ok"; an empty reply counts as failure.
        return reply.starts_with("ok") ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kw9100-sim: %s\n", e.what());
        return 1;
    }
}

} // namespace sim
