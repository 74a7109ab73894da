// What the exchanges put on the wire, read back from the simulated device's journal.
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonObject>
#include <unistd.h>
#include <vector>

#include "snmplib/exchange.h"
#include "snmplib/messages.h"
#include "tests/snmplib/exchange_support.h"
#include "tests/support/sim_fixture.h"
#include "tests/support/usm_pairs.h"

namespace {

using qv::ExchangeResult;
using qv::PduKind;
using qv::ValueType;
using qv::VarBind;

// Drives qv::exchange and qv::sendAsync against one simulated device shared by the whole suite,
// then reads the device's journal to check what actually went on the wire: version, community or
// user, security level, context, and each varbind's type and value. The SimExchange fixture
// creates the device once, and before each test it asserts the device started and clears its
// journal, so each test sees only its own requests. Tests that loop over cases clear the journal
// again per case, so "exactly one GET and one SET" holds for each case. Other tests cover how
// result codes are mapped, refusals made before anything is sent, and sessions whose sockets sit
// on descriptors past FD_SETSIZE.
const QString devMib = QStringLiteral("1.3.6.1.4.1.32473.1");
using testagent::sysContact0;
using testagent::sysDescr0;
// channel1 is also the first instance after the column devMib + ".1.1.1.3", which is why the
// GETBULK test expects it right after sysDescr0.
const QString channel1 = devMib + QStringLiteral(".1.1.1.3.1");
const QString netmask0 = devMib + QStringLiteral(".1.2.3.0");

class SimExchange : public ::testing::Test {
protected:
    // A single device serves every test of the suite, so any device state a test changes (an
    // injected error, a SET value) outlives that test unless the test undoes it.
    static void SetUpTestSuite() { sim = std::make_unique<kwtest::SimDevice>(); }
    static void TearDownTestSuite() { sim.reset(); }
    void SetUp() override {
        // Fails the test with the device's own error text instead of going on against a device
        // that never started.
        ASSERT_TRUE(sim->ok()) << sim->error().toStdString();
        sim->clearJournal();
    }

    // Fills both communities and the SNMPv3 credentials whatever the version, so the version alone
    // decides which of them the exchange uses. The defaults match the "SNMPv3 MD5/DES" credential
    // case: user kwmd5des, level 3, auth 2, priv 2.
    static qv::Target target(int version, const char* user = "kwmd5des", int level = 3,
                             int auth = 2, int priv = 2) {
        qv::Target t;
        t.device.address = sim->address();
        t.device.port = sim->port();
        t.security.version = static_cast<quint8>(version);
        t.security.readCommunity = QLatin1String(kwtest::SimDevice::kReadCommunity);
        t.security.writeCommunity = QLatin1String(kwtest::SimDevice::kWriteCommunity);
        t.security.securityModel = 3;
        t.security.securityLevel = level;
        t.security.securityName = QLatin1String(user);
        t.security.authPassword = QLatin1String(kwtest::SimDevice::kAuthPass);
        t.security.privPassword = QLatin1String(kwtest::SimDevice::kPrivPass);
        t.security.authProtocol = auth;
        t.security.privProtocol = priv;
        return t;
    }

    // The served PDUs of one operation.
    static QList<QJsonObject> served(const QString& op) {
        QList<QJsonObject> result;
        for (const QJsonObject& o : sim->requests(op)) {
            // Journal entries carrying a "refused" key are left out, so counts below are of
            // requests the device actually served.
            if (!o.contains(QStringLiteral("refused")))
                result.append(o);
        }
        return result;
    }

    static std::unique_ptr<kwtest::SimDevice> sim;
};

std::unique_ptr<kwtest::SimDevice> SimExchange::sim;

// One row per way of reaching the device. journalVersion and the identities are the strings the
// journal records, and journalLevel is checked only when version is 3.
struct CredentialCase {
    const char* what;
    int version;
    const char* user;
    int level;
    int auth;
    int priv;
    const char* journalVersion;
    const char* getIdentity; // community or user of a GET
    const char* setIdentity; // and of a SET
    const char* journalLevel;
};

TEST_F(SimExchange, GetsAndSetsCarryTheRightCredentials) {
    // For SNMPv1 and SNMPv2c the GET and the SET must carry different communities, so a read
    // community sent on a SET would show. For SNMPv3 both carry the same user.
    const CredentialCase cases[] = {
        {"SNMPv1", 0, "", 1, 1, 1, "1", "fenrow", "quillet", ""},
        {"SNMPv2c", 1, "", 1, 1, 1, "2c", "fenrow", "quillet", ""},
        {"SNMPv3 MD5/DES", 3, "kwmd5des", 3, 2, 2, "3", "kwmd5des", "kwmd5des", "authPriv"},
        {"SNMPv3 SHA/DES", 3, "kwshades", 3, 3, 2, "3", "kwshades", "kwshades", "authPriv"},
        {"SNMPv3 SHA/AES", 3, "kwshaaes", 3, 3, 19, "3", "kwshaaes", "kwshaaes", "authPriv"},
        {"SNMPv3 MD5 authNoPriv", 3, "kwmd5", 2, 2, 1, "3", "kwmd5", "kwmd5", "authNoPriv"},
    };
    for (const auto& c : cases) {
        // Cleared per case, so the single-entry assertions below count only this case's GET and
        // SET.
        sim->clearJournal();
        const qv::Target t = target(c.version, c.user, c.level, c.auth, c.priv);
        const ExchangeResult get = qv::exchange(t, PduKind::Get, {VarBind::null(sysDescr0)});
        ASSERT_EQ(get.result, 0) << c.what;
        ASSERT_EQ(get.varbinds.size(), 1);
        EXPECT_TRUE(get.varbinds[0].bytes.startsWith("KW-9100")) << c.what;
        // Puts the case name in the contact, so each case's SET value differs from the one left by
        // the case before it.
        const QByteArray contact = QByteArray("set by ") + c.what;
        const ExchangeResult set =
            qv::exchange(t, PduKind::Set, {{sysContact0, ValueType::OctetString, 0, 0, contact}});
        ASSERT_EQ(set.result, 0) << c.what;

        // The journal records the sender under "user" for SNMPv3 and under "community" otherwise.
        const QString identity =
            c.version == 3 ? QStringLiteral("user") : QStringLiteral("community");
        const auto gets = served(QStringLiteral("get"));
        const auto sets = served(QStringLiteral("set"));
        ASSERT_EQ(gets.size(), 1) << c.what;
        ASSERT_EQ(sets.size(), 1) << c.what;
        EXPECT_EQ(gets[0][QStringLiteral("version")].toString(), QLatin1String(c.journalVersion));
        EXPECT_EQ(gets[0][identity].toString(), QLatin1String(c.getIdentity)) << c.what;
        EXPECT_EQ(sets[0][identity].toString(), QLatin1String(c.setIdentity)) << c.what;
        if (c.version == 3) {
            EXPECT_EQ(gets[0][QStringLiteral("level")].toString(), QLatin1String(c.journalLevel));
            EXPECT_EQ(sets[0][QStringLiteral("level")].toString(), QLatin1String(c.journalLevel));
        }
        const QJsonObject vb = sets[0][QStringLiteral("varbinds")].toArray()[0].toObject();
        EXPECT_EQ(vb[QStringLiteral("oid")].toString(), sysContact0);
        EXPECT_EQ(vb[QStringLiteral("value")].toString(), QString::fromLatin1(contact));
    }
}

TEST_F(SimExchange, SetValuesGoOutWithTheirTypes) {
    // Three types in one SET. The integer travels in the integer field. The address and the octet
    // string travel as bytes, and "a\0b" is given its length explicitly so the embedded zero byte
    // is kept rather than ending the string. The journal shows it as hex 610062.
    const ExchangeResult set =
        qv::exchange(target(1), PduKind::Set,
                     {{channel1, ValueType::Integer, 11, 0, {}},
                      {netmask0, ValueType::IpAddress, 0, 0, QByteArray("\xff\xff\x00\x00", 4)},
                      {sysContact0, ValueType::OctetString, 0, 0, QByteArray("a\0b", 3)}});
    ASSERT_EQ(set.result, 0);
    const auto sets = served(QStringLiteral("set"));
    ASSERT_EQ(sets.size(), 1);
    const QJsonArray vbs = sets[0][QStringLiteral("varbinds")].toArray();
    ASSERT_EQ(vbs.size(), 3);
    EXPECT_EQ(vbs[0].toObject()[QStringLiteral("type")].toString(), QStringLiteral("integer"));
    EXPECT_EQ(vbs[0].toObject()[QStringLiteral("value")].toString(), QStringLiteral("11"));
    EXPECT_EQ(vbs[1].toObject()[QStringLiteral("type")].toString(), QStringLiteral("ipaddress"));
    EXPECT_EQ(vbs[1].toObject()[QStringLiteral("value")].toString(), QStringLiteral("255.255.0.0"));
    EXPECT_EQ(vbs[2].toObject()[QStringLiteral("hex")].toString(), QStringLiteral("610062"));

    // Reads the two values back to check that their types came through the device and were
    // decoded.
    const ExchangeResult back =
        qv::exchange(target(1), PduKind::Get, {VarBind::null(channel1), VarBind::null(netmask0)});
    ASSERT_EQ(back.varbinds.size(), 2);
    EXPECT_EQ(back.varbinds[0].type, ValueType::Integer);
    EXPECT_EQ(back.varbinds[0].integer, 11);
    EXPECT_EQ(back.varbinds[1].type, ValueType::IpAddress);
    EXPECT_EQ(back.varbinds[1].bytes, QByteArray("\xff\xff\x00\x00", 4));
}

TEST_F(SimExchange, DeviceErrorStatus19ReachesItsOwnText) {
    // Makes the device fail SETs that touch channel1 with error status 19. Since channel1 is the
    // second binding, the error index must be 2.
    ASSERT_TRUE(sim->command(QStringLiteral("error ") + channel1 + QStringLiteral(" 19 set")));
    const ExchangeResult set = qv::exchange(target(1), PduKind::Set,
                                            {{sysContact0, ValueType::OctetString, 0, 0, "x"},
                                             {channel1, ValueType::Integer, 3, 0, {}}});
    // Turned off before the checks, so a failed expectation cannot leave the shared device
    // refusing later SETs.
    sim->command(QStringLiteral("error ") + channel1 + QStringLiteral(" 0 set"));
    EXPECT_EQ(set.errorStatus, 19);
    EXPECT_EQ(set.errorIndex, 2);
    const auto mapped = qv::MapResult(set.result);
    EXPECT_EQ(mapped.code, -119);
    EXPECT_EQ(mapped.text, QStringLiteral("(SNMP) Cannot download the overdue firmware!"));
}

struct WrongPassCase {
    const char* user;
    int auth;
    int priv;
    bool wrongAuthentication; // else the privacy pass phrase is wrong
};

constexpr char kAuthenticationFailure[] = "(SNMPv3USM) Authentication failure!";
constexpr char kTimedOut[] = "(SNMPClass) SNMP request timed out!";

// A wrong authentication pass phrase is reported by the device. A wrong privacy pass phrase
// cannot be told by a USM agent (the cipher turns the message into noise that it drops as
// unparsable), so the exchange ends with its time-out, once its tries are over.
TEST_F(SimExchange, AWrongPassPhraseEndsTheExchangeWithItsFailure) {
    const WrongPassCase cases[] = {
        {"kwsha512aes256", 7, 21, true}, {"kwsha512aes256", 7, 21, false},
        {"kwsha224aes192", 4, 20, true}, {"kwsha224aes192", 4, 20, false},
        {"kwsha256des", 5, 2, true},     {"kwsha384aes", 6, 19, false},
        {"kwsha384", 6, 1, true},
    };
    for (const WrongPassCase& c : cases) {
        // Privacy code 1 is paired with level 2 (no privacy), and every other code with level 3.
        // The kwsha384 case therefore has only an authentication pass phrase to get wrong.
        qv::Target t = target(3, c.user, c.priv == 1 ? 2 : 3, c.auth, c.priv);
        (c.wrongAuthentication ? t.security.authPassword : t.security.privPassword) =
            QStringLiteral("not-the-pass-phrase");
        // A short timeout and a single retry keep the privacy cases, which can only end by timing
        // out, brief.
        t.timeout = 30;
        t.retries = 1;
        // Keys are made after the wrong pass phrase is set, so the keys sent come from the wrong
        // phrase.
        qv::makeUserKeys(t.security);
        const ExchangeResult r = qv::exchange(t, PduKind::Get, {VarBind::null(sysDescr0)});
        EXPECT_EQ(qv::MapResult(r.result).text,
                  QLatin1String(c.wrongAuthentication ? kAuthenticationFailure : kTimedOut))
            << c.user << (c.wrongAuthentication ? " authentication" : " privacy");
    }
}

// Every pair of protocols, with the keys the module makes from the pass phrases at start-up
// (the pass phrases themselves are gone by then): a GET and a SET answered, at the pair's level.
TEST_F(SimExchange, EveryProtocolPairGetsAndSetsWithTheUsersKeys) {
    // Runs once for each authentication/privacy pair, with the pair's user name and level, and
    // clears the journal per pair.
    kwtest::forEachUsmPair([&](const kwtest::UsmPair& pair) {
        sim->clearJournal();
        const QString user = pair.user();
        qv::Target t = target(3, "", pair.level(), pair.auth.protocol, pair.priv.protocol);
        t.security.securityName = user;
        qv::makeUserKeys(t.security);
        // The pass phrases are empty by now, so a successful GET and SET proves the exchange works
        // from the derived keys alone.
        ASSERT_TRUE(t.security.authPassword.isEmpty() && t.security.privPassword.isEmpty());
        const ExchangeResult get = qv::exchange(t, PduKind::Get, {VarBind::null(sysDescr0)});
        ASSERT_EQ(get.result, 0) << pair.what().toStdString();
        ASSERT_EQ(get.varbinds.size(), 1);
        EXPECT_TRUE(get.varbinds[0].bytes.startsWith("KW-9100"));
        const QByteArray contact = "set by " + user.toLatin1();
        const ExchangeResult set =
            qv::exchange(t, PduKind::Set, {{sysContact0, ValueType::OctetString, 0, 0, contact}});
        ASSERT_EQ(set.result, 0) << pair.what().toStdString();

        const auto gets = served(QStringLiteral("get"));
        const auto sets = served(QStringLiteral("set"));
        ASSERT_EQ(gets.size(), 1) << pair.what().toStdString();
        ASSERT_EQ(sets.size(), 1) << pair.what().toStdString();
        // The pair's level, checked on the SET, follows from whether the pair has privacy.
        const QString level = pair.withPrivacy() ? "authPriv" : "authNoPriv";
        EXPECT_EQ(gets[0][QStringLiteral("user")].toString(), user);
        EXPECT_EQ(sets[0][QStringLiteral("level")].toString(), level) << user.toStdString();
        EXPECT_EQ(sets[0][QStringLiteral("varbinds")]
                      .toArray()[0]
                      .toObject()[QStringLiteral("value")]
                      .toString(),
                  QString::fromLatin1(contact));
    });
}

struct UnsupportedCase {
    const char* what;
    int level;
    int auth;
    int priv;
    int code;
};

// A protocol number the module does not know is refused before anything is sent: never a weaker
// protocol in its place, never privacy left out.
TEST_F(SimExchange, UnknownProtocolsAreRefusedAndNothingIsSent) {
    // Unknown privacy codes map to -313 and unknown authentication codes to -312, both with and
    // without privacy.
    const UnsupportedCase cases[] = {
        {"IDEA", 3, 2, 9, -313},
        {"privacy code 3 (not the module's)", 3, 7, 4, -313},
        {"privacy beyond AES-256", 3, 7, 22, -313},
        {"authentication beyond HMAC-SHA-512", 3, 8, 21, -312},
        {"authentication beyond HMAC-SHA-512, authNoPriv", 2, 8, 1, -312},
        {"authentication code -1", 2, 0, 1, -312},
    };
    for (const UnsupportedCase& c : cases) {
        sim->clearJournal();
        qv::Target t = target(3, "kwsha512aes256", c.level, c.auth, c.priv);
        qv::makeUserKeys(t.security);
        const auto mapped =
            qv::MapResult(qv::exchange(t, PduKind::Get, {VarBind::null(sysDescr0)}).result);
        EXPECT_EQ(mapped.code, c.code) << c.what;
        // The asynchronous path is given an empty callback. It must refuse as well, report the
        // same code, and report that nothing was sent.
        const auto outcome = qv::sendAsync(t, PduKind::Set, {VarBind::null(sysContact0)}, {});
        EXPECT_FALSE(outcome.sent()) << c.what;
        EXPECT_EQ(qv::MapResult(outcome.refusal.result).code, c.code) << c.what;
        // A later exchange is journalled, the refused ones before it are not.
        ASSERT_EQ(qv::exchange(target(1), PduKind::Get, {VarBind::null(sysDescr0)}).result, 0);
        const auto all = sim->requests();
        ASSERT_EQ(all.size(), 1) << c.what;
        EXPECT_EQ(all[0][QStringLiteral("version")].toString(), QStringLiteral("2c"));
    }
}

TEST_F(SimExchange, ContextNameGoesOnSnmpV3Pdus) {
    qv::Target t = target(3);
    t.scope.contextName = QStringLiteral("kwctx");
    qv::exchange(t, PduKind::Get, {VarBind::null(sysDescr0)});
    // sim->requests is used unfiltered here, and back() is taken, because only the most recent GET
    // matters.
    const auto gets = sim->requests(QStringLiteral("get"));
    ASSERT_FALSE(gets.isEmpty());
    EXPECT_EQ(gets.back()[QStringLiteral("context")].toString(), QStringLiteral("kwctx"));
}

TEST_F(SimExchange, GetBulkRepeatsTheBindingsAfterTheNonRepeaters) {
    // Version 1 is SNMPv2c and version 3 is SNMPv3, the two versions that have GETBULK. With {1,
    // 3}, the first binding is answered once and the second three times, giving 1 + 3 = 4
    // bindings.
    for (const int version : {1, 3}) {
        SCOPED_TRACE(version);
        sim->clearJournal();
        const ExchangeResult r = qv::exchange(
            target(version), PduKind::GetBulk,
            {VarBind::null(QStringLiteral("1.3.6.1.2.1.1.1")), VarBind::null(devMib + ".1.1.1.3")},
            {1, 3});
        ASSERT_EQ(r.result, 0);
        // sysDescr once, then three repetitions of the channel column's next instances.
        ASSERT_EQ(r.varbinds.size(), 4);
        EXPECT_EQ(r.varbinds[0].oid, sysDescr0);
        EXPECT_EQ(r.varbinds[1].oid, channel1);
        const auto bulks = served(QStringLiteral("getbulk"));
        ASSERT_EQ(bulks.size(), 1);
    }
    // SNMPv1 has no GETBULK: refused before anything is sent.
    sim->clearJournal();
    // Version 0 is SNMPv1. The exchange must end with code -416 and leave the journal empty.
    const ExchangeResult v1 = qv::exchange(target(0), PduKind::GetBulk, {VarBind::null(sysDescr0)});
    EXPECT_EQ(qv::MapResult(v1.result).code, -416);
    EXPECT_TRUE(sim->requests().isEmpty());
}

TEST_F(SimExchange, ExchangesOnSocketsBeyondTheSelectLimitAndReleasedSessions) {
    // Descriptors past FD_SETSIZE, as a program with many devices open has them: the session
    // opened now gets one, and both kinds of exchange still see their answers.
    std::vector<int> taken;
    // dup hands out the lowest free descriptor, so filling the low numbers pushes the next socket
    // past them. The loop stops early if the process runs out of descriptors.
    for (int i = 0; i < 1100; ++i) {
        const int fd = ::dup(0);
        if (fd < 0)
            break;
        taken.push_back(fd);
    }
    // Closes every taken descriptor however the test ends, whether through a failed ASSERT, the
    // skip below, or the end of the test.
    struct Close {
        std::vector<int>& fds;
        ~Close() {
            for (int fd : fds)
                ::close(fd);
        }
    } close{taken};
    // Without a descriptor numbered at least 1100, the session would not land past FD_SETSIZE and
    // the test would prove nothing.
    if (taken.empty() || taken.back() < 1100)
        GTEST_SKIP() << "the process may not open that many descriptors";
    qv::Target t = target(1);
    t.timeout = 150; // a session of its own, opened now
    // Counted before the first exchange, so the +1 shows this target opened exactly one new
    // session.
    const int before = qv::openSessions();
    const ExchangeResult sync = qv::exchange(t, PduKind::Get, {VarBind::null(sysDescr0)});
    ASSERT_EQ(sync.result, 0);
    EXPECT_EQ(qv::openSessions(), before + 1);
    bool answered = false;
    ExchangeResult async;
    ASSERT_TRUE(
        qv::sendAsync(t, PduKind::Get, {VarBind::null(sysDescr0)}, [&](const ExchangeResult& r) {
            async = r;
            answered = true;
        }).sent());
    // answered and async are captured by reference, so the test waits for the callback (up to
    // 5000) before those locals can go out of scope.
    ASSERT_TRUE(kwtest::SimDevice::waitUntil([&] { return answered; }, 5000));
    EXPECT_EQ(async.result, 0);
    // Released: closed at once when idle; a later exchange opens it again.
    qv::releaseTarget(t);
    EXPECT_EQ(qv::openSessions(), before);
    // The same target still works after release: it opens a new session, and releasing it again
    // brings the count back once more.
    EXPECT_EQ(qv::exchange(t, PduKind::Get, {VarBind::null(sysDescr0)}).result, 0);
    qv::releaseTarget(t);
    EXPECT_EQ(qv::openSessions(), before);
}

} // namespace
