// The request engine against a real net-snmp agent (snmpd) on loopback, compared with what
// net-snmp's own snmpwalk prints.
#include "snmplib/request.h"

#include "platform/timers.h"
#include "snmplib/exchange.h"
#include "snmplib/messages.h"
#include "tests/snmplib/exchange_support.h"
#include "tests/snmplib/raised_code.h"
#include "tests/support/qt_printers.h"

#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMap>
#include <QProcess>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using testagent::waitUntil;

// Copies all of the target's connection settings onto the request and leaves its variable list
// alone, so a request built this way reaches the suite's snmpd with the same port, communities and
// USM user as the target.
void aim(QvSNMPRequest& request, const qv::Target& target) {
    request.device = target.device;
    request.scope = target.scope;
    request.security = target.security;
    request.timeout = target.timeout;
    request.retries = target.retries;
}

// The tests read these by position (item 0 to 3), so the order here is the order of the values
// checked. All four are read-only and are only ever fetched.
constexpr QvSNMPVarDef kSystem[] = {
    {"1.3.6.1.2.1.1.1", "sysDescr", QvSyntax::displaystr, QvAccess::readonly},
    {"1.3.6.1.2.1.1.2", "sysObjectID", QvSyntax::objectid, QvAccess::readonly},
    {"1.3.6.1.2.1.1.3", "sysUpTime", QvSyntax::timeticks, QvAccess::readonly},
    {"1.3.6.1.2.1.1.8", "sysORLastChange", QvSyntax::timeticks, QvAccess::readonly},
};

// Set tests select by index: "0" picks sysContact here, and sysName (index 1) is the variable that
// must stay unsent.
constexpr QvSNMPVarDef kWritable[] = {
    {"1.3.6.1.2.1.1.4", "sysContact", QvSyntax::displaystr, QvAccess::readwrite},
    {"1.3.6.1.2.1.1.5", "sysName", QvSyntax::displaystr, QvAccess::readwrite},
};

// The static columns of the interfaces table; ifIndex is the key.
constexpr QvSNMPVarDef kInterfaces[] = {
    {"1.3.6.1.2.1.2.2.1.1", "ifIndex", QvSyntax::integer, QvAccess::notaccess},
    {"1.3.6.1.2.1.2.2.1.2", "ifDescr", QvSyntax::displaystr, QvAccess::readonly},
    {"1.3.6.1.2.1.2.2.1.3", "ifType", QvSyntax::integer, QvAccess::readonly},
    {"1.3.6.1.2.1.2.2.1.4", "ifMtu", QvSyntax::integer, QvAccess::readonly},
    {"1.3.6.1.2.1.2.2.1.6", "ifPhysAddress", QvSyntax::macaddress, QvAccess::readonly},
    {"1.3.6.1.2.1.2.2.1.7", "ifAdminStatus", QvSyntax::integer, QvAccess::readonly},
};

// Rows by instance: column OID -> value text.
using Rows = QMap<QString, QMap<QString, QString>>;

// Every test of this fixture shares the one snmpd that SnmpdSuite starts. A test that changes the
// agent, such as the sysContact writes, leaves that change for the tests after it.
class AgentRequest : public testagent::SnmpdSuite {
protected:
    // A request on the agent with a list of the table's records.
    static std::unique_ptr<QvSNMPRequest> request(int version, std::span<const QvSNMPVarDef> table,
                                                  quint8 kind, int keys = 0) {
        // A fresh request each call, so state left by one step (walk positions, error count,
        // refused GETBULK) never carries into another request.
        auto r = std::make_unique<QvSNMPRequest>();
        aim(*r, agent->target(version));
        // `keys` is passed straight to the list; the table walks pass 1 with the key column listed
        // first.
        r->vars = QvSNMPVarList(table, kind, keys);
        return r;
    }

    // What snmpwalk prints for the columns of a table, without quotes and blanks in hex.
    static Rows snmpwalk(std::span<const QvSNMPVarDef> table) {
        // One snmpwalk per column, asked over v2c with the read community. -On prints numeric
        // OIDs, -Oq prints "OID value" with a single blank, and -M /dev/null with an empty -m
        // loads no MIB, so values come out untranslated.
        Rows rows;
        for (const QvSNMPVarDef& column : table) {
            QProcess walk;
            walk.start(QStringLiteral("snmpwalk"),
                       {QStringLiteral("-v2c"), QStringLiteral("-c"), QStringLiteral("fenrow"),
                        QStringLiteral("-On"), QStringLiteral("-Oq"), QStringLiteral("-M"),
                        QStringLiteral("/dev/null"), QStringLiteral("-m"), QString(),
                        QStringLiteral("127.0.0.1:%1").arg(agent->port()),
                        QString::fromLatin1(column.oid)});
            // A walk that does not finish in 15 s yields an empty map. TableWalkMatchesSnmpwalk
            // asserts against that before comparing.
            if (!walk.waitForFinished(15000))
                return {};
            // The leading dot matches snmpwalk's numeric output. The trailing dot keeps column
            // ...2.2.1.1 from also taking the lines of a column such as ...2.2.1.10.
            const QString prefix = QStringLiteral(".") + QLatin1String(column.oid) + u'.';
            for (const QString& line :
                 QString::fromUtf8(walk.readAllStandardOutput()).split(u'\n')) {
                if (!line.startsWith(prefix))
                    continue;
                // The instance is the text between the prefix and the first blank. For example,
                // ".1.3.6.1.2.1.2.2.1.4.2 1500" gives instance "2" and value "1500".
                const qsizetype blank = line.indexOf(u' ');
                const QString instance = line.mid(prefix.size(), blank - prefix.size());
                QString value = line.mid(blank + 1);
                if (value.startsWith(u'"') && value.endsWith(u'"'))
                    value = value.mid(1, value.size() - 2);
                if (column.syntax == QvSyntax::macaddress)
                    value.remove(u' ');
                // Keyed by instance, then by column OID without a leading dot: the same shape
                // rowOf builds from the engine's list, so the two maps compare directly.
                rows[instance][QLatin1String(column.oid)] = value;
            }
        }
        return rows;
    }

    // Takes the map by value and returns the merged copy. Cells of the same instance and column
    // are overwritten, so a walk that delivered a row twice would still compare equal.
    static Rows rowOf(const QvSNMPVarList& vars, Rows rows) {
        const QString instance = vars.EncodeInstance();
        for (int i = 0; i < vars.count(); ++i)
            rows[instance][vars.item(i).oid] = vars.item(i).value;
        return rows;
    }
};

// Versions 0, 1 and 3 are v1, v2c and the MD5/DES authPriv user that SnmpdAgent::target sets up
// for 3.
TEST_F(AgentRequest, ScalarGetInEveryVersion) {
    for (int version : {0, 1, 3}) {
        SCOPED_TRACE(version);
        auto r = request(version, kSystem, SVT_SV);
        std::vector<QvSNMPError> reports;
        r->onComplete = [&](const QvSNMPError& e) { reports.push_back(e); };
        bool ok = true;
        // A list of scalars is finished in one exchange, so GetStep returns false. On success ok
        // stays true and onComplete is never called, which is what the empty reports check.
        EXPECT_FALSE(r->GetStep(ok, true));
        EXPECT_TRUE(ok);
        EXPECT_TRUE(reports.empty());
        EXPECT_EQ(r->vars.item(0).value, QStringLiteral("KW test agent"));
        EXPECT_TRUE(r->vars.item(1).value.startsWith(QStringLiteral("1.3.6.1.4.1.")));
        EXPECT_TRUE(r->vars.item(2).value.contains(u':'));
        EXPECT_TRUE(r->vars.item(3).value.startsWith(QStringLiteral("0:00:")));
    }
}

TEST_F(AgentRequest, GetNextOfSingleInstances) {
    constexpr QvSNMPVarDef table[] = {
        {"1.3.6.1.2.1.1.1", "sysDescr", QvSyntax::displaystr, QvAccess::readonly}};
    // One single-instance column asked with GET-NEXT on its column OID. The agent's next object is
    // the .0 instance, and walkPosition records where the step landed.
    auto r = request(1, table, MVT_SV);
    r->useGetNext = true;
    bool ok = true;
    EXPECT_FALSE(r->GetStep(ok, true));
    EXPECT_TRUE(ok);
    EXPECT_EQ(r->vars.item(0).value, QStringLiteral("KW test agent"));
    EXPECT_EQ(r->vars.item(0).walkPosition, QStringLiteral("1.3.6.1.2.1.1.1.0"));
}

// The second binding does not exist on the agent. In v2c and v3, snmpd answers that with a
// noSuchObject exception rather than an error status; the loop requires the engine to report every
// version the same way.
TEST_F(AgentRequest, MissingScalarIsNoSuchNameInEveryVersion) {
    constexpr QvSNMPVarDef table[] = {
        {"1.3.6.1.2.1.1.1", "sysDescr", QvSyntax::displaystr, QvAccess::readonly},
        {"1.3.6.1.2.1.1.99", "missing", QvSyntax::integer, QvAccess::readonly},
    };
    for (int version : {0, 1, 3}) {
        SCOPED_TRACE(version);
        auto r = request(version, table, SVT_SV);
        std::vector<QvSNMPError> reports;
        r->onComplete = [&](const QvSNMPError& e) { reports.push_back(e); };
        bool ok = true;
        EXPECT_FALSE(r->GetStep(ok, true));
        EXPECT_FALSE(ok);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].code, -102);
        EXPECT_EQ(reports[0].text, qv::codeText(-102));
        // errorIndex 2 names the missing binding, the second in the list. errorCount is both the
        // report's and the request's count of failures so far.
        EXPECT_EQ(reports[0].errorIndex, 2);
        EXPECT_EQ(reports[0].errorCount, 1u);
        EXPECT_EQ(r->errorCount(), 1u);
    }
}

// The reference comes from snmpwalk, so the comparison holds whatever interfaces the test machine
// has.
TEST_F(AgentRequest, TableWalkMatchesSnmpwalk) {
    const Rows expected = snmpwalk(kInterfaces);
    ASSERT_FALSE(expected.isEmpty());
    for (int version : {0, 1, 3}) {
        SCOPED_TRACE(version);
        auto r = request(version, kInterfaces, MVT_FMV, 1);
        Rows rows;
        bool ok = true;
        int steps = 0;
        // The first call starts the walk (true) and later calls continue it (false). Each true
        // return leaves one row in vars.
        for (bool more = r->GetStep(ok, true); more; more = r->GetStep(ok, false)) {
            rows = rowOf(r->vars, rows);
            // Caps the walk so a walk that never ends fails the test instead of hanging it.
            ASSERT_LT(++steps, 1000);
        }
        EXPECT_TRUE(ok);
        EXPECT_EQ(rows, expected);
        // The walk ended with every column past its end.
        EXPECT_EQ(r->vars.item(1).value, QStringLiteral("(NOTDONE)"));
    }
}

TEST_F(AgentRequest, AsynchronousWalkDrivenFromItsHandler) {
    const Rows expected = snmpwalk(kInterfaces);
    // The v2c target, with the list built from MVT_UMV instead of the MVT_FMV of the synchronous
    // walk.
    auto r = request(1, kInterfaces, MVT_UMV, 1);
    Rows rows;
    bool done = false;
    int answers = 0;
    QvSNMPError final;
    // The handler captures itself by reference, so each answer can queue the next step with the
    // same handler. `step` must outlive the walk, which the waitUntil below ensures.
    QvSNMPRequest::AnswerHandler step = [&](const QvSNMPError& e, QvSNMPVarList& vars) {
        ++answers;
        EXPECT_EQ(e.peerAddress, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(e.peerPort, agent->port());
        // The closing call carries `last` and no row. Returning without a new step ends the walk.
        if (e.last) {
            final = e;
            done = true;
            return;
        }
        rows = rowOf(vars, rows);
        EXPECT_EQ(r->outstanding(), 1); // this answer, until the handler returns
        r->GetStepAsync(step, false);
    };
    r->GetStepAsync(step, true);
    EXPECT_EQ(r->outstanding(), 1);
    // waitUntil keeps processing events, which is what delivers the answers and runs the handler.
    ASSERT_TRUE(waitUntil([&] { return done; }, 20000));
    EXPECT_EQ(final.code, 0);
    EXPECT_EQ(rows, expected);
    // Each row gives one handler call, plus the closing call with `last`.
    EXPECT_EQ(answers, expected.size() + 1);
    // The count falls to zero only once the last handler has returned.
    EXPECT_TRUE(waitUntil([&] { return r->outstanding() == 0; }));
}

// Set takes a read-back flag, a selection of list indexes and one value per selected index in
// selection order.
TEST_F(AgentRequest, SetWithSelectionSendsOnlyTheChosenAndRestoresTheList) {
    auto r = request(1, kWritable, SVT_SV);
    r->vars.item(0).value = QStringLiteral("before");
    r->vars.item(1).value = QStringLiteral("name kept");
    bool ok = true;
    // Only sysContact, with the value given for it.
    const QStringList values{QStringLiteral("ops desk")};
    // Index 0 alone is sent, with "ops desk" instead of the list's "before". With no read back,
    // the list comes back exactly as it was, access flags included.
    EXPECT_FALSE(r->Set(ok, false, QStringLiteral("0"), &values));
    EXPECT_TRUE(ok);
    EXPECT_EQ(r->vars.item(0).value, QStringLiteral("before"));
    EXPECT_EQ(r->vars.item(1).access, quint32{QvAccess::readwrite});

    // A second request reads the agent to prove what was really written: sysContact changed and
    // sysName did not receive "name kept".
    auto check = request(1, kWritable, SVT_SV);
    EXPECT_FALSE(check->GetStep(ok, true));
    EXPECT_TRUE(ok);
    EXPECT_EQ(check->vars.item(0).value, QStringLiteral("ops desk"));
    EXPECT_NE(check->vars.item(1).value, QStringLiteral("name kept"));

    // Read back: the answer's values are stored over the restored list.
    const QStringList night{QStringLiteral("night desk")};
    EXPECT_FALSE(r->Set(ok, true, QStringLiteral("0"), &night));
    EXPECT_TRUE(ok);
    EXPECT_EQ(r->vars.item(0).value, QStringLiteral("night desk"));
    // sysName was not part of the Set, so the read back leaves its list value untouched.
    EXPECT_EQ(r->vars.item(1).value, QStringLiteral("name kept"));
}

// sysDescr is marked readwrite in the list but the agent refuses writes to it. sysUpTime is
// read-only and carries a set expression. Selection "1,2" sends both, so the Set must fail.
TEST_F(AgentRequest, FailedSetIsReportedAndRestoresTheList) {
    constexpr QvSNMPVarDef table[] = {
        {"1.3.6.1.2.1.1.4", "sysContact", QvSyntax::displaystr, QvAccess::readwrite},
        {"1.3.6.1.2.1.1.1", "sysDescr", QvSyntax::displaystr, QvAccess::readwrite},
        {"1.3.6.1.2.1.1.3", "sysUpTime", QvSyntax::timeticks, QvAccess::readonly},
    };
    // Only the community versions are run.
    for (int version : {0, 1}) {
        SCOPED_TRACE(version);
        auto r = request(version, table, SVT_SV);
        r->vars.item(0).value = QStringLiteral("unchanged contact");
        r->vars.item(1).value = QStringLiteral("read-only text");
        r->vars.item(2).setExpression = QStringLiteral("100");
        // The copy is taken after the edits. Whatever Set changes while it sends, the values and
        // access flags it compares must come back equal to this copy.
        const QvSNMPVarList before(r->vars);
        std::vector<QvSNMPError> reports;
        r->onComplete = [&](const QvSNMPError& e) { reports.push_back(e); };
        bool ok = true;
        EXPECT_FALSE(r->Set(ok, false, QStringLiteral("1,2")));
        EXPECT_FALSE(ok);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].code, 0);
        // Any failure code is accepted, but its text must be the one qv::codeText gives for it.
        EXPECT_EQ(reports[0].text, qv::codeText(reports[0].code));
        for (int i = 0; i < before.count(); ++i) {
            EXPECT_EQ(r->vars.item(i).value, before.item(i).value);
            EXPECT_EQ(r->vars.item(i).access, before.item(i).access);
        }
    }
}

// The timeout counts hundredths of a second (the 1 s per try of loopbackTarget is 100), so 10 is
// 100 ms here.
TEST_F(AgentRequest, TimeOutIsReportedWithItsText) {
    testagent::SilentPeer silent;
    const quint16 silentPort = silent.port();
    auto r = request(1, kSystem, SVT_SV);
    r->device.port = silentPort;
    r->timeout = 10;
    r->retries = 0;
    std::vector<QvSNMPError> reports;
    r->onComplete = [&](const QvSNMPError& e) { reports.push_back(e); };
    bool ok = true;
    EXPECT_FALSE(r->GetStep(ok, true));
    EXPECT_FALSE(ok);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, -405);
    EXPECT_EQ(reports[0].text, qv::codeText(-405));
    // Exactly one datagram reached the peer: one try and no retry.
    EXPECT_EQ(silent.received(), 1); // no retry asked for

    bool done = false;
    QvSNMPError answer;
    // The same request times out again, now asynchronously. The handler gets the result with
    // `last` set.
    r->GetStepAsync(
        [&](const QvSNMPError& e, QvSNMPVarList&) {
            answer = e;
            done = true;
        },
        true);
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(answer.code, -405);
    EXPECT_TRUE(answer.last);
    // The request keeps counting across steps: the synchronous time-out above and this one make 2.
    EXPECT_EQ(answer.errorCount, 2u);
    EXPECT_EQ(reports.size(), 1u); // asynchronous answers go to the handler only
    EXPECT_TRUE(waitUntil([&] { return r->outstanding() == 0; }));
}

// The send is refused before anything leaves, and the refusal goes to onComplete synchronously,
// before GetStepAsync returns.
TEST_F(AgentRequest, RefusedSendIsReportedAtOnceWithoutOutstanding) {
    auto r = request(3, kSystem, SVT_SV);
    r->security.privProtocol = 9; // IDEA: not offered, never sent in clear
    std::vector<QvSNMPError> reports;
    r->onComplete = [&](const QvSNMPError& e) { reports.push_back(e); };
    bool called = false;
    r->GetStepAsync([&](const QvSNMPError&, QvSNMPVarList&) { called = true; }, true);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].code, 0);
    EXPECT_EQ(r->outstanding(), 0);
    // Even after queued events run, the handler is never called for a step that was never sent.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST_F(AgentRequest, DestructionWaitsForOutstandingAnswersOnly) {
    testagent::SilentPeer silent;
    const quint16 silentPort = silent.port();
    auto r = request(1, kSystem, SVT_SV);
    r->device.port = silentPort;
    // 40 hundredths: each exchange times out after 400 ms. The two run side by side, so
    // destruction waits about 400 ms rather than 800.
    r->timeout = 40;
    r->retries = 0;
    int called = 0;
    r->GetStepAsync([&](const QvSNMPError&, QvSNMPVarList&) { ++called; }, true);
    r->GetStepAsync([&](const QvSNMPError&, QvSNMPVarList&) { ++called; }, true);
    EXPECT_EQ(r->outstanding(), 2);
    QElapsedTimer clock;
    clock.start();
    // Destruction blocks here until both outstanding exchanges have ended.
    r.reset();
    const qint64 waited = clock.elapsed();
    EXPECT_GE(waited, 300);  // both time-outs were waited for...
    EXPECT_LT(waited, 5000); // ...but not the full bound
    EXPECT_EQ(called, 0);    // a request being destroyed hands answers to nobody
    // Counted across the library, so no exchange of the destroyed request is left behind.
    EXPECT_EQ(qv::pendingExchanges(), 0);
}

TEST_F(AgentRequest, DestructionGivesUpAfterItsBoundAndDropsLateAnswers) {
    // Speed 20 makes the 6 s bound last 300 ms, while the timeout below (30 s, or 1.5 s sped up)
    // still outlasts it. Destruction must therefore return because of the bound.
    platform::setTimerSpeed(20); // the 6 s bound passes in 300 ms
    testagent::SilentPeer silent;
    const quint16 silentPort = silent.port();
    auto r = request(1, kSystem, SVT_SV);
    r->device.port = silentPort;
    r->timeout = 3000; // far beyond the bound, even sped up
    r->retries = 0;
    int called = 0;
    r->GetStepAsync([&](const QvSNMPError&, QvSNMPVarList&) { ++called; }, true);
    QElapsedTimer clock;
    clock.start();
    r.reset();
    const qint64 waited = clock.elapsed();
    // The normal speed is restored at once, before any expectation, so the sped-up timers cannot
    // reach the tests after this one.
    platform::setTimerSpeed(1);
    EXPECT_GE(waited, 250);
    EXPECT_LT(waited, 3000);
    EXPECT_EQ(qv::pendingExchanges(), 0);
    // Processes events for 300 ms so anything still queued for the destroyed request would run.
    // The handler must stay uncalled.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(called, 0);
}

TEST_F(AgentRequest, RequestDestroyedByItsOwnHandler) {
    auto r = request(1, kSystem, SVT_SV);
    bool called = false;
    QElapsedTimer clock;
    // The handler destroys the request that is delivering to it. Destruction must not wait for the
    // answer already being handled, which the clock measures.
    r->GetStepAsync(
        [&](const QvSNMPError& e, QvSNMPVarList& vars) {
            called = true;
            EXPECT_EQ(e.code, 0);
            EXPECT_EQ(vars.item(0).value, QStringLiteral("KW test agent"));
            clock.start();
            r.reset(); // a page that closes on its answer
        },
        true);
    ASSERT_TRUE(waitUntil([&] { return called; }));
    // The reset inside the handler has emptied the owning pointer itself.
    EXPECT_EQ(r, nullptr);
    EXPECT_LT(clock.elapsed(), 1000); // the answer in hand is not waited for
}

// A device that knows no GETBULK: it answers one with genErr, and every other request with
// noSuchName at the bindings it was asked (the end of any walk, as an SNMPv1 agent ends one). It
// serves on a thread of its own, so synchronous exchanges see its answers too, and records the
// PDU tags it received.
class NoBulkPeer {
public:
    // A raw socket bound to port 0 on loopback; getsockname then reads the port the system chose.
    // port_ stays 0 when either call fails, which the test asserts against.
    NoBulkPeer() : fd_(::socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) == 0)
            port_ = ntohs(a.sin_port);
        // The 50 ms receive timeout makes recvfrom return regularly, so the serving loop sees
        // stop_ and ends within one slice.
        timeval slice{0, 50000};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof slice);
        // Started last, once the socket and port are ready, because serve uses both straight away.
        thread_ = std::thread([this] { serve(); });
    }
    ~NoBulkPeer() {
        // The thread is joined before the socket is closed, so recvfrom never runs on a closed
        // descriptor.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    // Not copyable: the thread holds `this`, and a copy would share the socket and the thread.
    NoBulkPeer(const NoBulkPeer&) = delete;
    NoBulkPeer& operator=(const NoBulkPeer&) = delete;

    quint16 port() const { return port_; }
    // A copy taken under the lock, since the serving thread appends while the test reads.
    std::vector<int> tags() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return tags_;
    }

private:
    // Past a tag and its length: into the contents (skip false) or past them.
    static bool next(const unsigned char* b, size_t n, size_t& at, bool skip) {
        // At least a tag octet and one length octet must remain.
        if (at + 2 > n)
            return false;
        ++at;
        size_t length = b[at++];
        // Long form: the low seven bits count the length octets that follow, up to four. For
        // example, 0x82 0x01 0x2C gives 300.
        if (length & 0x80) {
            size_t octets = length & 0x7f;
            if (octets > 4 || at + octets > n)
                return false;
            for (length = 0; octets > 0; --octets)
                length = length << 8 | b[at++];
        }
        // The contents must fit in what was received. Otherwise the caller ignores the datagram.
        if (at + length > n)
            return false;
        // Without skip, `at` stays on the first content octet, which is how the caller steps into
        // the message and the PDU.
        if (skip)
            at += length;
        return true;
    }
    void serve() {
        // 64 KiB holds any UDP datagram whole.
        std::vector<unsigned char> b(65536);
        while (!stop_) {
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t got = ::recvfrom(fd_, b.data(), b.size(), 0,
                                           reinterpret_cast<sockaddr*>(&from), &fromLength);
            // A receive timeout also lands here every 50 ms, giving the loop its chance to test
            // stop_.
            if (got <= 0)
                continue;
            const size_t n = size_t(got);
            size_t at = 0;
            // Message, version, community; the PDU; its request ID; then two one-octet integers:
            // error status and index (non-repeaters and max-repetitions of a GETBULK).
            if (!next(b.data(), n, at, false) || !next(b.data(), n, at, true) ||
                !next(b.data(), n, at, true))
                continue;
            // The tag's offset is kept because next moves `at` past it, and the answer rewrites
            // that octet.
            const size_t pdu = at;
            const unsigned char tag = b[pdu];
            // After entering the PDU and skipping the request ID, `at` is on the error-status
            // field. Both it and the error index must be INTEGERs of one octet (0x02 0x01 v), or
            // nothing is answered.
            if (!next(b.data(), n, at, false) || !next(b.data(), n, at, true) || at + 6 > n ||
                b[at] != 0x02 || b[at + 1] != 1 || b[at + 3] != 0x02 || b[at + 4] != 1)
                continue;
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                tags_.push_back(tag);
            }
            // The request is answered by rewriting single octets in place, so no length changes.
            // Request ID, community and bindings go back exactly as asked.
            b[pdu] = 0xA2;                   // Response
            b[at + 2] = tag == 0xA5 ? 5 : 2; // genErr, noSuchName
            // The error index names the first binding.
            b[at + 5] = 1;
            ::sendto(fd_, b.data(), n, 0, reinterpret_cast<sockaddr*>(&from), fromLength);
        }
    }

    int fd_;
    quint16 port_ = 0;
    // Atomic because the destructor writes it while the serving thread reads it.
    std::atomic<bool> stop_{false};
    // Guards tags_ between the serving thread and the test's tags() calls.
    std::mutex mutex_;
    std::vector<int> tags_;
    std::thread thread_;
};

TEST(BulkRefused, ADeviceWithoutGetBulkIsAskedRowByRowFromThenOn) {
    constexpr int kGetNext = 0xA1, kGetBulk = 0xA5;
    // A new peer for each mode, so the recorded tags start empty.
    for (const bool asynchronous : {false, true}) {
        SCOPED_TRACE(asynchronous ? "asynchronous" : "synchronous");
        NoBulkPeer peer;
        ASSERT_NE(peer.port(), 0);
        // Version 1 is v2c. With bulkRows set, the first step goes out as GETBULK, as the recorded
        // tags show.
        QvSNMPRequest r(testagent::loopbackTarget(peer.port(), 1));
        r.vars = QvSNMPVarList(kSystem, MVT_FMV, 0);
        r.bulkRows = 5;
        const auto walk = [&] {
            QvSNMPError final;
            if (asynchronous) {
                bool done = false;
                r.GetStepAsync(
                    [&](const QvSNMPError& e, QvSNMPVarList&) {
                        final = e;
                        done = true;
                    },
                    true);
                EXPECT_TRUE(waitUntil([&] { return done; }));
            } else {
                bool ok = true;
                EXPECT_FALSE(r.GetStep(ok, true));
                EXPECT_TRUE(ok);
            }
            // In the synchronous case final is left as constructed; success there is judged by ok
            // instead.
            return final;
        };
        // The GETBULK refused, the same step asked by GET-NEXT: the walk ends without a failure.
        const QvSNMPError first = walk();
        EXPECT_EQ(first.code, 0) << first.text.toStdString();
        // The refusal stays recorded on the request, which is what sends the next walk by GET-NEXT
        // only.
        EXPECT_TRUE(r.bulkRefused());
        EXPECT_EQ(peer.tags(), (std::vector<int>{kGetBulk, kGetNext}));
        // The next walk asks by GET-NEXT alone.
        walk();
        EXPECT_EQ(peer.tags(), (std::vector<int>{kGetBulk, kGetNext, kGetNext}));
    }
}

} // namespace
