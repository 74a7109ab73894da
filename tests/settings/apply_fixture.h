/*
 * SettingsApply starts a simulated device for a profile and writes its module files into a
 * temporary directory. It keeps the registry path that writing returns, and every run of the
 * settings tool gets that path and directory. A test reads the device with exportOf, cuts or edits
 * the result with only and set, writes it with write, runs apply and then checks the SETs the
 * device received or its values. startDevice must come first, because until then sim is null and
 * switches, deviceValue and setTexts dereference it.
 */
#pragma once
// A simulated device with its module files, and kw9100-settings apply run against it: what the
// apply tests of every area share.
#include "settings/settings_file.h"
#include "snmplib/varlist.h"
#include "tests/settings/settings_run.h"
#include "tests/snmplib/exchange_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace test {

using settings::Export;
using settings::Line;
using settings::Section;

// Each section path holds one backslash; the doubled one is only the C++ escape.
const QString kInformation = QStringLiteral("Home \\ Information");
const QString kMode = QStringLiteral("Advanced \\ Mode");
const QString kDhcp = QStringLiteral("Advanced \\ DHCP Server");
const QString kContactOid = QStringLiteral("1.3.6.1.2.1.1.4.0");
const QString kLocationOid = QStringLiteral("1.3.6.1.2.1.1.6.0");
const QString kApModeOid = QString(qv::kDevMib) + ".2.1.1.1.1";
const QString kSaveOid = QString(qv::kDevMib) + ".5.1.0";
const QString kDiscardOid = QString(qv::kDevMib) + ".5.2.0";
const QString kRestartOid = QString(qv::kDevMib) + ".3.3.5.0";

// The OIDs and values of each SET the device got, "oid=value" joined by ",".
inline QStringList setsOf(const kwtest::SimDevice& sim) {
    QStringList sets;
    for (const QJsonObject& pdu : sim.requests("set")) {
        QStringList binds;
        for (const auto& v : pdu["varbinds"].toArray())
            binds << v.toObject()["oid"].toString() + "=" + v.toObject()["value"].toString();
        sets << binds.join(",");
    }
    return sets;
}

class SettingsApply : public ::testing::Test {
protected:
    void startDevice(const QString& profile) {
        sim = std::make_unique<kwtest::SimDevice>(kwtest::SimOptions(profile, 1));
        // ASSERT_TRUE returns only from startDevice, so a test goes on after a failed start unless
        // it checks for fatal failures.
        ASSERT_TRUE(sim->ok()) << sim->error().toStdString();
        registry = sim->writeModuleFiles(dir.path() + "/" + profile, 1);
    }
    QStringList switches() const {
        return test::deviceSwitches(*sim) +
               QStringList{QString("/W") + kwtest::SimDevice::kWriteCommunity};
    }
    test::SettingsResult run(const QStringList& args) {
        return test::runSettings(args, registry, dir.path());
    }
    Export exportOf() {
        const test::SettingsResult r = run(QStringList{"export"} + switches() + QStringList{"-q"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // EXPECT is used rather than ASSERT, so a failed export is still parsed from whatever was
        // printed.
        return settings::fromText(r.out);
    }
    QString write(const Export& e, const QString& name = "settings.txt") {
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        // A failed open is recorded, yet the path is still returned.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(settings::toText(e).toUtf8());
        return path;
    }
    test::SettingsResult apply(const QString& file, const QStringList& extra = {}) {
        return run(QStringList{"apply", file} + switches() + extra + QStringList{"-q"});
    }
    // Only the sections named, as an administrator cuts an export down.
    static Export only(const Export& e, const QStringList& paths) {
        // Copying first keeps every field but the sections, and kept sections stay in the export's
        // order.
        Export part = e;
        part.sections.clear();
        for (const Section& s : e.sections)
            if (paths.contains(s.path))
                part.sections.push_back(s);
        return part;
    }
    static void set(Export& e, const QString& path, const QString& name, const QString& value) {
        for (Section& s : e.sections)
            if (s.path == path)
                for (Line& l : s.lines)
                    if (l.name == name) {
                        l.value = value;
                        // Only the first matching line is changed; if none is found, a non-fatal
                        // failure is recorded.
                        return;
                    }
        ADD_FAILURE() << "no " << name.toStdString() << " in " << path.toStdString();
    }
    QString deviceValue(const QString& oid) { return sim->value(oid)["value"].toString(); }
    QStringList setTexts() { return setsOf(*sim); }

    QTemporaryDir dir;
    std::unique_ptr<kwtest::SimDevice> sim;
    QString registry;
};

} // namespace test
