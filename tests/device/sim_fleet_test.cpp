// One simulator process answering as a fleet of devices: each device on its own loopback address
// with its own values, journal tag and control channel, every answer held back by --latency.
#include "tests/support/sim_fixture.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <memory>
#include <sys/prctl.h>

using kwtest::runSnmpTool;
using kwtest::SimDevice;

namespace {

// kDevMib is the numeric form of devMib in the profiles. kListenAddress answers with the address
// the device listens on, and kFirmware differs between the recent and early profiles (v2.50 and
// v1.12).
const QString kSysName = "1.3.6.1.2.1.1.5.0";
const QString kDevMib = "1.3.6.1.4.1.32473.1";
const QString kListenAddress = kDevMib + ".1.2.2.0";
const QString kFirmware = kDevMib + ".4.1.1.1.0";
constexpr int kPortTaken = 3; // kw9100-sim's exit status when a port is in use

// Truncate lets one name be reused from case to case, each case replacing the last one's text.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QString& text) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text.toUtf8());
    return path;
}

// A kw9100-sim process serving a fleet; `args` name the devices (--fleet, --listen-range...).
class Fleet {
public:
    // One line of the port file, split at its first blank. The endpoint is ADDRESS:PORT, and the
    // rest of the line is the tag, spaces included.
    struct Member {
        QString endpoint; // ADDRESS:PORT
        QString tag;
    };

    Fleet(const QStringList& args, int devices) {
        const QString portFile = dir_.filePath("ports");
        process_.setProgram(kwtest::simPath());
        process_.setArguments(QStringList{"--port-file", portFile, "--journal", journalPath(),
                                          "--restart-seconds", "1"}
                              << args);
        // The simulator gets SIGTERM if the test process dies, so an aborted test does not leave
        // it running on its ports.
        process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process_.start();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            // An exit during startup is kept: its exit code lets a caller detect a taken port and
            // try again.
            if (process_.state() == QProcess::NotRunning) {
                exitCode_ = process_.exitCode();
                error_ = "kw9100-sim ended at start: " + process_.readAllStandardError();
                return;
            }
            QFile file(portFile);
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray text = file.readAll();
                const auto lines = text.split('\n');
                if (text.endsWith('\n') && lines.size() == devices + 1) {
                    for (int i = 0; i < devices; ++i) {
                        const QString line = QString::fromUtf8(lines[i]);
                        const int blank = line.indexOf(' ');
                        members_.append({line.left(blank), line.mid(blank + 1)});
                    }
                    return;
                }
            }
            // Sleeps up to 20 ms, returning early if the process ends, so the next pass notices
            // the exit.
            process_.waitForFinished(20);
        }
        error_ = "kw9100-sim did not open its ports within 30 s";
    }
    // Asks the process to terminate and gives it 10 s before killing it.
    ~Fleet() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    Fleet(const Fleet&) = delete;
    Fleet& operator=(const Fleet&) = delete;

    // A start that failed or timed out leaves members_ empty, so ok() is false.
    bool ok() const { return !members_.isEmpty(); }
    QString error() const { return error_; }
    int exitCode() const { return exitCode_; }
    const QList<Member>& members() const { return members_; }
    QString journalPath() const { return dir_.filePath("journal.jsonl"); }

    // The PDU lines of the journal ("op"), in the order written.
    QList<QJsonObject> requests() const {
        QList<QJsonObject> out;
        QFile file(journalPath());
        if (!file.open(QIODevice::ReadOnly))
            return out;
        // Lines that are not JSON objects give an empty object and are skipped along with every
        // line without "op".
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (o.contains("op"))
                out.append(o);
        }
        return out;
    }

    // One control command to device `i` through the shell form of the control channel.
    QString control(int i, const QString& command) const {
        QProcess p;
        p.start(kwtest::simPath(),
                QStringList{"--control", members_[i].endpoint} << command.split(' '));
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    kwtest::ToolResult tool(int i, const QString& name, const QStringList& credentials,
                            const QStringList& rest, double timeoutSeconds = 2) const {
        // Numeric OIDs, no MIBs loaded, errors to stderr, and no retries, so each call is exactly
        // one exchange in the journal. Credentials come before the endpoint, and the OIDs or
        // varbinds after it.
        return runSnmpTool(name, QStringList{"-On", "-Le", "-m", "", "-M", "/dev/null", "-t",
                                             QString::number(timeoutSeconds), "-r", "0"}
                                     << credentials << members_[i].endpoint << rest);
    }
    // The value part of a v2c GET ("STRING: \"v2.50\""), empty when it failed.
    QString get(int i, const QString& oid) const {
        const auto r = tool(i, "snmpget", SimDevice::v2c(), {oid});
        // Takes the text after the first " = ", so "OID = STRING: \"v2.50\"" gives "STRING:
        // \"v2.50\"".
        return r.exitCode == 0 ? r.out.trimmed().section(" = ", 1) : QString();
    }
    bool set(int i, const QStringList& varbinds) const {
        // Uses the write community; true when snmpset exits with 0.
        return tool(i, "snmpset", SimDevice::v2c(SimDevice::kWriteCommunity), varbinds).exitCode ==
               0;
    }

private:
    QTemporaryDir dir_;
    QProcess process_;
    QList<Member> members_;
    QString error_;
    int exitCode_ = -1;
};

TEST(SimFleet, EachDeviceAnswersWithItsOwnValuesJournalTagAndControlChannel) {
    QTemporaryDir dir;
    // Two devices of one profile share its objects until one writes them; one object answers at
    // two instances, another names the address the device listens on.
    const QString own =
        writeFile(dir, "own.profile",
                  "include " + kwtest::sourceDir() + "/device/profiles/recent.profile\n" +
                      "devMib.77.1.0 integer rw 5 now also=devMib.77.2.0\n"
                      "devMib.77.3.0 string ro \"http://${listen}/\"\n");
    // The comment line and the blank line are not devices, leaving three. The third names the
    // early profile and has no tag.
    const QString fleetFile = writeFile(dir, "fleet.txt",
                                        "# three access points\n"
                                        "127.0.5.1:0 " +
                                            own +
                                            " first\n"
                                            "127.0.5.2:0 " +
                                            own +
                                            " \"second ap\"\n"
                                            "\n"
                                            "127.0.5.3:0 early\n");
    // Waits for three lines in the port file, one per device.
    Fleet fleet({"--fleet", fleetFile}, 3);
    ASSERT_TRUE(fleet.ok()) << fleet.error().toStdString();
    const auto& m = fleet.members();
    EXPECT_TRUE(m[0].endpoint.startsWith("127.0.5.1:"));
    EXPECT_TRUE(m[1].endpoint.startsWith("127.0.5.2:"));
    EXPECT_EQ(m[0].tag, "first");
    EXPECT_EQ(m[1].tag, "second ap");
    EXPECT_EQ(m[2].tag, m[2].endpoint); // no tag given: the device's address and port

    // Each device is of its own profile and knows its own address.
    EXPECT_EQ(fleet.get(0, kDevMib + ".77.3.0"), "STRING: \"http://127.0.5.1/\"");
    EXPECT_EQ(fleet.get(1, kDevMib + ".77.3.0"), "STRING: \"http://127.0.5.2/\"");
    EXPECT_EQ(fleet.get(2, kListenAddress), "IpAddress: 127.0.5.3");
    EXPECT_EQ(fleet.get(0, kFirmware), "STRING: \"v2.50\"");
    EXPECT_EQ(fleet.get(2, kFirmware), "STRING: \"v1.12\"");

    // A SET on one device changes that device only, at every instance of the object.
    ASSERT_TRUE(fleet.set(0, {kDevMib + ".77.2.0", "i", "9"}));
    EXPECT_EQ(fleet.get(0, kDevMib + ".77.1.0"), "INTEGER: 9");
    EXPECT_EQ(fleet.get(0, kDevMib + ".77.2.0"), "INTEGER: 9");
    EXPECT_EQ(fleet.get(1, kDevMib + ".77.1.0"), "INTEGER: 5");
    EXPECT_EQ(fleet.get(1, kDevMib + ".77.2.0"), "INTEGER: 5");
    // sysName comes from the included profile, yet writing it on device 1 leaves devices 0 and 2
    // at their defaults.
    ASSERT_TRUE(fleet.set(1, {kSysName, "s", "second"}));
    EXPECT_EQ(fleet.get(0, kSysName), "STRING: \"KW-9100\"");
    EXPECT_EQ(fleet.get(2, kSysName), "STRING: \"KW-9100\"");

    // Each control channel steers its own device.
    EXPECT_EQ(fleet.control(1, "set devMib.77.1.0 7"), "ok");
    EXPECT_EQ(fleet.get(1, kDevMib + ".77.2.0"), "INTEGER: 7");
    EXPECT_EQ(fleet.get(0, kDevMib + ".77.2.0"), "INTEGER: 9");
    EXPECT_TRUE(fleet.control(0, "get devMib.77.1.0")
                    .startsWith("ok {\"syntax\":\"integer\","
                                "\"value\":\"9\""));
    // Removing the object on device 0 leaves device 1's copy in place.
    EXPECT_EQ(fleet.control(0, "remove devMib.77.3.0"), "ok");
    EXPECT_TRUE(fleet.tool(0, "snmpget", SimDevice::v2c(), {kDevMib + ".77.3.0"})
                    .out.contains("No Such Object"));
    EXPECT_EQ(fleet.get(1, kDevMib + ".77.3.0"), "STRING: \"http://127.0.5.2/\"");

    // One journal for the fleet, each line naming the device that received the PDU.
    const auto lines = fleet.requests();
    QStringList devices;
    for (const auto& line : lines)
        devices << line["device"].toString();
    EXPECT_EQ(devices,
              (QStringList{"first", "second ap", m[2].tag, "first", m[2].tag, "first", "first",
                           "first", "second ap", "second ap", "second ap", "first", m[2].tag,
                           "second ap", "first", "first", "second ap"}));
    ASSERT_EQ(lines.size(), 17);
    const QJsonObject set = lines[5];
    EXPECT_EQ(set["op"].toString(), "set");
    EXPECT_EQ(set["varbinds"].toArray().at(0).toObject()["oid"].toString(), kDevMib + ".77.2.0");
    // Sequence numbers rise across the whole fleet, not per device.
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_GT(lines[i]["seq"].toInt(), lines[i - 1]["seq"].toInt());
}

TEST(SimFleet, LatencyHoldsEveryAnswerOfEveryDevice) {
    constexpr int kLatencyMs = 300;
    // Two devices on one range, with port 0 each, all answers held by 300 ms.
    Fleet fleet({"--listen-range", "127.0.6.1-127.0.6.2:0", "--profile", "recent", "--latency",
                 QString::number(kLatencyMs)},
                2);
    ASSERT_TRUE(fleet.ok()) << fleet.error().toStdString();
    // Lower bounds only: an answer never comes earlier than the latency, however fast the
    // machine.
    QElapsedTimer clock;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        clock.start();
        EXPECT_EQ(fleet.get(i, kFirmware), "STRING: \"v2.50\"");
        EXPECT_GE(clock.elapsed(), kLatencyMs);
    }
    // An error answer as well, and a SET, which takes effect.
    clock.start();
    // A v1 error answer (noSuchName for an unknown object) is held as long as a normal answer.
    EXPECT_TRUE(fleet.tool(1, "snmpget", SimDevice::v1(), {kDevMib + ".99.99.0"})
                    .err.contains("noSuchName"));
    EXPECT_GE(clock.elapsed(), kLatencyMs);
    clock.start();
    EXPECT_TRUE(fleet.set(1, {kSysName, "s", "late"}));
    EXPECT_GE(clock.elapsed(), kLatencyMs);
    // The control channel confirms that the delayed set took effect on device 1.
    EXPECT_EQ(fleet.control(1, "get " + kSysName),
              "ok {\"syntax\":\"string\",\"value\":\"late\",\"active\":\"late\"}");
    // A walk waits once per exchange.
    const int before = static_cast<int>(fleet.requests().size());
    clock.start();
    const auto walk = fleet.tool(0, "snmpwalk", SimDevice::v2c(), {"1.3.6.1.2.1.1"});
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(walk.exitCode, 0) << walk.err.toStdString();
    // The journal count gives the number of exchanges the walk took, since each one is held for
    // the latency.
    const int exchanges = static_cast<int>(fleet.requests().size()) - before;
    EXPECT_GE(exchanges, 5);
    EXPECT_GE(elapsed, exchanges * kLatencyMs);
    EXPECT_EQ(fleet.requests().last()["device"].toString(), fleet.members()[0].tag);
}

TEST(SimFleet, ARangeSharesOnePortAcrossItsAddresses) {
    // A fixed port may be held by another program on one of the addresses: another is tried.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // The port is derived from the process id, so parallel runs differ. For example, pid
        // 123456 gives 20000 + 3456 = 23456, then 23553 on the next attempt.
        const int port =
            20000 + static_cast<int>(QCoreApplication::applicationPid() % 20000) + attempt * 97;
        const QString at = ":" + QString::number(port);
        Fleet fleet({"--listen-range", "127.0.7.254-127.0.8.1" + at}, 4);
        // Exit status 3 means the fixed port was taken on some address; the loop tries the next
        // port.
        if (fleet.exitCode() == kPortTaken)
            continue;
        ASSERT_TRUE(fleet.ok()) << fleet.error().toStdString();
        const QStringList addresses{"127.0.7.254", "127.0.7.255", "127.0.8.0", "127.0.8.1"};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(fleet.members()[i].endpoint, addresses[i] + at);
            EXPECT_EQ(fleet.members()[i].tag, addresses[i] + at);
            EXPECT_EQ(fleet.get(i, kListenAddress), "IpAddress: " + addresses[i]);
        }
        // The control channel of a device listens on its own address, on the same port.
        EXPECT_EQ(fleet.control(2, "set " + kSysName + " third"), "ok");
        EXPECT_EQ(fleet.get(2, kSysName), "STRING: \"third\"");
        EXPECT_EQ(fleet.get(1, kSysName), "STRING: \"KW-9100\"");
        EXPECT_EQ(fleet.get(3, kSysName), "STRING: \"KW-9100\"");
        return;
    }
    FAIL() << "no free port found for the range in 10 attempts";
}

// A fleet file (written to a file when not null) plus arguments, and a piece of the error text
// expected on stderr.
struct BadFleet {
    const char* fleetFile; // null: none
    QStringList args;
    const char* message;
};

TEST(SimFleet, RefusesABadFleet) {
    const BadFleet cases[] = {
        {"10.0.0.5:161\n", {}, "10.0.0.5 is not a loopback address (127.0.0.0/8)"},
        {"127.0.0.1:0 recent tag more\n", {}, "line 1: expected ADDRESS:PORT [PROFILE [TAG]]"},
        {"127.0.0.1\n", {}, "line 1: a device needs ADDRESS:PORT"},
        {"127.0.0.1:1 recent\n127.0.0.1:1 early\n", {}, "two devices on 127.0.0.1:1"},
        {"127.0.0.1:0 no-such-profile\n", {}, "no profile \"no-such-profile\""},
        {"# nobody\n", {}, "the fleet has no devices"},
        {"127.0.0.1:0\n127.0.0.2:0\n", {"--control-port", "5000"}, "--control-port cannot"},
        {nullptr, {"--listen-range", "127.0.0.9-127.0.0.2:0"}, "runs backwards"},
        {nullptr, {"--listen-range", "127.0.0.9:0"}, "needs FIRST-LAST:PORT"},
        {nullptr, {"--listen-range", "127.0.0.1-192.168.0.1:0"}, "not a loopback address"},
        {nullptr, {"--listen", "127.0.0.1:0", "--latency", "soon"}, "--latency needs a number"},
        {nullptr,
         {"--listen", "127.0.0.1:0", "--user", "kwmd5:SHA:other-pass"},
         "the SNMPv3 user kwmd5 is given twice with different protocols or pass phrases"},
    };
    QTemporaryDir dir;
    // Every case must make the simulator exit with status 2, printing its message to stderr.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        QStringList args = c.args;
        if (c.fleetFile)
            args << "--fleet" << writeFile(dir, "fleet.txt", c.fleetFile);
        QProcess p;
        p.start(kwtest::simPath(), args);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 2);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(err.contains(c.message)) << err.toStdString();
    }
}

} // namespace
