// kw9100-sim: a simulated KW-9100 access point on the loopback network.
//
//   kw9100-sim --listen 127.0.0.1:PORT --profile NAME_OR_FILE [--journal FILE]
//              [--restart-seconds N] [--tftp-port N] [--ftp-port N] [--flash-dir DIR]
//              [--control-port N] [--port-file FILE]
//              [--read-community TEXT] [--write-community TEXT]
//              [--user NAME:AUTH:AUTHPASS[:PRIV:PRIVPASS]]...
//                  (AUTH: MD5, SHA, SHA-224, SHA-256, SHA-384, SHA-512; PRIV: DES, AES, AES-192,
//                  AES-256)
//   kw9100-sim --fleet FILE | --listen-range FIRST-LAST:PORT ... [--latency MS] [options above]
//                  many devices in one process (a fleet), see below
//   kw9100-sim --control ADDRESS:PORT COMMAND...     one control command (see control.h)
//
// --tftp-port is the port of the module's TFTP server for the device's file transfers (kept in the
// settings for the transfer behaviours); --ftp-port the port of the FTP servers named in its
// settings (certificate fetches). With --flash-dir every file the device fetches is also written
// there under its bare name, so that tests can compare what arrived. A profile NAME is looked up as
// NAME.profile in ../share/kw9100-sim/profiles beside the executable (the installed layout), then
// in the source tree's device/profiles when the build names it. With port 0 the system chooses the
// agent's port, and the control channel gets the same number over TCP (both are had before the
// number is used); --port-file then tells it (the file is written once the device answers). Exit
// status: 0 after a stop (SIGTERM, SIGINT or "quit"), 2 for a bad command line or profile, 3 when
// a port given on the command line is taken. The environment variable KW_SIM_DEBUG=TOKEN[,TOKEN]
// turns on net-snmp's debug output.
//
// A fleet: one process answers as many devices, each on its own loopback address and port with
// its own objects, profile, faults and journal tag. --fleet FILE names them one a line
// ("ADDRESS:PORT [PROFILE [TAG]]", # comments); --listen-range FIRST-LAST:PORT gives every address
// from FIRST to LAST (127.0.0.0/8) the same port and the --profile profile; both may be repeated
// and combined with --listen. The other options hold for every device. A device's tag (default
// ADDRESS:PORT) names it in each journal line ("device"), all devices writing to the one
// --journal file; its control channel listens on its own address. --port-file then receives one
// line per device, "ADDRESS:PORT TAG". Devices of one profile share its objects until one of them
// changes them. --latency MS holds every answer of every device for MS milliseconds.
#include "device/agent.h"
#include "device/control.h"
#include "device/device.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <sys/resource.h>
#include <system_error>
#include <vector>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) {
    stopRequested = 1;
}

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int number(const std::string& option, const std::string& text) {
    try {
        std::size_t used = 0;
        int v = std::stoi(text, &used);
        if (used == text.size() && v >= 0)
            return v;
    } catch (const std::exception&) {
    }
    throw UsageError(option + " needs a number, not \"" + text + "\"");
}

// Where a profile NAME is looked for: beside the executable as installed, then (in a build tree)
// the source tree's profiles.
std::vector<std::filesystem::path> profileDirs() {
    namespace fs = std::filesystem;
    std::vector<fs::path> dirs;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        dirs.push_back(self.parent_path().parent_path() / "share/kw9100-sim/profiles");
#ifdef KW_SIM_PROFILE_DIR
    dirs.emplace_back(KW_SIM_PROFILE_DIR);
#endif
    return dirs;
}

std::string profilePath(const std::string& nameOrFile) {
    namespace fs = std::filesystem;
    if (fs::is_regular_file(nameOrFile))
        return nameOrFile;
    std::string searched;
    for (const fs::path& dir : profileDirs()) {
        const fs::path named = dir / (nameOrFile + ".profile");
        if (fs::is_regular_file(named))
            return named.string();
        searched += (searched.empty() ? "" : ", ") + dir.string();
    }
    throw UsageError("no profile \"" + nameOrFile + "\" (neither a file nor in " + searched + ")");
}

// One device of the command line.
struct Member {
    std::string address;
    int port = 0;
    std::string profile; // empty: the --profile one
    std::string tag;     // empty: ADDRESS:PORT once the port is open
};

struct Options {
    sim::Settings settings;
    std::vector<Member> members;
    bool fleet = false; // --fleet or --listen-range: the devices carry tags
};

std::pair<std::string, int> endpoint(const std::string& option, const std::string& text) {
    auto colon = text.rfind(':');
    if (colon == std::string::npos)
        throw UsageError(option + " needs ADDRESS:PORT, not \"" + text + "\"");
    return {text.substr(0, colon), number(option, text.substr(colon + 1))};
}

// A loopback address in host order.
std::uint32_t loopback(const std::string& text) {
    in_addr address{};
    if (inet_pton(AF_INET, text.c_str(), &address) != 1)
        throw UsageError("\"" + text + "\" is not an IPv4 address");
    const std::uint32_t host = ntohl(address.s_addr);
    if (host >> 24 != 127)
        throw UsageError(text + " is not a loopback address (127.0.0.0/8)");
    return host;
}

std::string dotted(std::uint32_t host) {
    in_addr address{htonl(host)};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// Runs `read`, naming `where` in the error it throws.
template <typename Read> void naming(const std::string& where, Read read) {
    try {
        read();
    } catch (const std::exception& e) {
        throw UsageError(where + ": " + e.what());
    }
}

// Far more devices than one host serves: a range beyond it is a slip of the pen.
constexpr std::uint32_t kMostInRange = 65536;

void addRange(const std::string& text, std::vector<Member>& members) {
    naming("--listen-range", [&] {
        const auto [range, port] = endpoint("FIRST-LAST:PORT", text);
        const auto dash = range.find('-');
        if (dash == std::string::npos)
            throw UsageError("needs FIRST-LAST:PORT, not \"" + text + "\"");
        const std::uint32_t first = loopback(range.substr(0, dash));
        const std::uint32_t last = loopback(range.substr(dash + 1));
        if (first > last)
            throw UsageError(range + " runs backwards");
        if (last - first >= kMostInRange)
            throw UsageError(range + " holds more than " + std::to_string(kMostInRange) +
                             " addresses");
        for (std::uint32_t host = first;; ++host) {
            members.push_back({dotted(host), port, {}, {}});
            if (host == last)
                break;
        }
    });
}

void addFleetFile(const std::string& path, std::vector<Member>& members) {
    std::ifstream in(path);
    if (!in)
        throw UsageError("cannot read the fleet file " + path);
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        naming(path + ": line " + std::to_string(lineNo), [&] {
            const std::vector<std::string> t = sim::tokenize(line);
            if (t.empty())
                return;
            if (t.size() > 3)
                throw UsageError("expected ADDRESS:PORT [PROFILE [TAG]]");
            auto [address, port] = endpoint("a device", t[0]);
            loopback(address);
            members.push_back({address, port, t.size() > 1 ? t[1] : "", t.size() > 2 ? t[2] : ""});
        });
    }
}

Options parse(int argc, char** argv) {
    Options o;
    sim::Settings& s = o.settings;
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        auto arg = [&]() -> std::string {
            if (i + 1 >= argc)
                throw UsageError(opt + " needs a value");
            return argv[++i];
        };
        if (opt == "--listen") {
            const auto [address, port] = endpoint(opt, arg());
            o.members.push_back({address, port, {}, {}});
        } else if (opt == "--fleet") {
            addFleetFile(arg(), o.members);
            o.fleet = true;
        } else if (opt == "--listen-range") {
            addRange(arg(), o.members);
            o.fleet = true;
        } else if (opt == "--latency") {
            s.latencyMs = number(opt, arg());
        } else if (opt == "--profile") {
            s.profile = arg();
        } else if (opt == "--journal") {
            s.journalPath = arg();
        } else if (opt == "--restart-seconds") {
            std::string v = arg();
            try {
                s.restartSeconds = std::stod(v);
            } catch (const std::exception&) {
                throw UsageError("--restart-seconds needs a number, not \"" + v + "\"");
            }
            if (s.restartSeconds < 0)
                throw UsageError("--restart-seconds cannot be negative");
        } else if (opt == "--tftp-port") {
            s.tftpPort = number(opt, arg());
        } else if (opt == "--ftp-port") {
            s.ftpPort = number(opt, arg());
        } else if (opt == "--flash-dir") {
            s.flashDir = arg();
        } else if (opt == "--control-port") {
            s.controlPort = number(opt, arg());
        } else if (opt == "--port-file") {
            s.portFile = arg();
        } else if (opt == "--read-community") {
            s.readCommunity = arg();
        } else if (opt == "--write-community") {
            s.writeCommunity = arg();
        } else if (opt == "--user") {
            s.users.push_back(sim::parseUser({arg()}));
        } else {
            throw UsageError("unknown option " + opt);
        }
    }
    if (o.members.empty())
        throw UsageError(o.fleet ? "the fleet has no devices"
                                 : "--listen ADDRESS:PORT is required");
    if (o.members.size() > 1 && o.settings.controlPort > 0)
        throw UsageError("--control-port cannot give one port to every device of a fleet");
    std::set<std::pair<std::string, int>> taken;
    for (auto& m : o.members) {
        if (m.port != 0 && !taken.emplace(m.address, m.port).second)
            throw UsageError("two devices on " + m.address + ":" + std::to_string(m.port));
        if (m.profile.empty())
            m.profile = s.profile;
    }
    return o;
}

// Each descriptor a device holds (its agent's port and its control channel's) and a margin for
// control connections, files and net-snmp's own. The limit is raised as far as the system lets
// this process; a fleet beyond that is refused before any port is opened.
void provideDescriptors(std::size_t devices) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    const rlim_t needed = 2 * devices + 64;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed)
        throw UsageError(std::to_string(devices) + " devices need about " + std::to_string(needed) +
                         " descriptors; this process may open " + std::to_string(limit.rlim_cur) +
                         " (ulimit -Hn)");
}

// Both ports chosen by the system under one number: the control channel takes a free TCP port
// and the agent the same number over UDP. A number that another program holds over UDP is given
// back and the next one tried, so that a caller never has to guess a free port.
void openPair(sim::Agent& agent, sim::ControlServer& control, const std::string& address) {
    constexpr int kAttempts = 100;
    for (int attempt = 1;; ++attempt) {
        control.listen(address, 0);
        try {
            agent.start(control.port());
            return;
        } catch (const sim::PortTaken&) {
            control.close();
            if (attempt == kAttempts)
                throw;
        }
    }
}

// One device of the running simulator: its state, its SNMP port and its control channel.
struct Running {
    Running(sim::Engine& engine, sim::Settings settings, sim::Profile profile, sim::Journal journal)
        : device(std::move(settings), std::move(profile), std::move(journal)),
          agent(engine, device), control(device) {}
    sim::Device device;
    sim::Agent agent;
    sim::ControlServer control;
};

// Opens a device's ports as its settings ask. Throws for a port that cannot be had.
void open(Running& r) {
    const sim::Settings& s = r.device.settings();
    if (s.port == 0 && s.controlPort < 0) {
        openPair(r.agent, r.control, s.listenAddress);
        return;
    }
    r.agent.start(s.port);
    const int controlPort = s.controlPort < 0 ? r.agent.port() : s.controlPort;
    if (controlPort > 0)
        r.control.listen(s.listenAddress, controlPort);
}

void writePortFile(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    bool written = f && std::fputs(text.c_str(), f) >= 0;
    if (f)
        written = std::fclose(f) == 0 && written;
    if (!written)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--control") == 0) {
        std::string command;
        for (int i = 3; i < argc; ++i)
            command += (i > 3 ? " " : "") + std::string(argv[i]);
        return sim::controlClient(argv[2], command);
    }
    Options options;
    // Each profile is read once; its devices share its objects (the lines that name the listen
    // address are defined again for each).
    std::map<std::string, sim::Profile> profiles;
    sim::Journal journal;
    try {
        options = parse(argc, argv);
        for (const Member& m : options.members) {
            if (profiles.contains(m.profile))
                continue;
            sim::Profile& loaded = profiles[m.profile];
            sim::loadProfile(profilePath(m.profile), {m.address}, loaded);
            loaded.store.share();
        }
        provideDescriptors(options.members.size());
        if (!journal.open(options.settings.journalPath))
            throw UsageError("cannot open the journal " + options.settings.journalPath);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kw9100-sim: %s\n", e.what());
        return 2;
    }
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    std::signal(SIGPIPE, SIG_IGN);
    try {
        sim::Engine engine;
        std::vector<std::unique_ptr<Running>> devices;
        devices.reserve(options.members.size());
        for (const Member& m : options.members) {
            sim::Settings settings = options.settings;
            settings.listenAddress = m.address;
            settings.port = m.port;
            settings.profile = m.profile;
            sim::Profile profile = profiles.at(m.profile);
            sim::relocate(profile, {m.address});
            devices.push_back(std::make_unique<Running>(engine, std::move(settings),
                                                        std::move(profile), journal));
            try {
                for (const auto& user : devices.back()->device.profile().users)
                    engine.addUser(user);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "kw9100-sim: %s\n", e.what());
                return 2;
            }
        }
        profiles.clear();
        std::string portFile;
        try {
            for (std::size_t i = 0; i < devices.size(); ++i) {
                Running& r = *devices[i];
                open(r);
                const std::string at =
                    r.device.settings().listenAddress + ":" + std::to_string(r.agent.port());
                if (!options.fleet) {
                    portFile += std::to_string(r.agent.port()) + "\n";
                    continue;
                }
                // The tag is known once the port is.
                std::string tag = options.members[i].tag;
                if (tag.empty())
                    tag = at;
                r.device.journal() = journal.forDevice(tag);
                portFile += at + " " + tag + "\n";
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kw9100-sim: %s\n", e.what());
            return 3;
        }
        if (!options.settings.portFile.empty())
            writePortFile(options.settings.portFile, portFile);
        std::vector<sim::LoopClient*> clients;
        for (const auto& r : devices)
            clients.push_back(&r->control);
        engine.run(stopRequested, clients);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kw9100-sim: %s\n", e.what());
        return 1;
    }
    return 0;
}
