// The transfer pages' rules: the firmware image, configuration file and certificate checks in
// their order, the path split the device's file name comes from, and the count-downs of an
// upgrade.
#include "rules/transfer.h"
#include "tests/support/refusal_printer.h"

#include <gtest/gtest.h>

namespace {

using namespace rules::transfer;

TEST(RulesTransfer, FirmwareImageChecks) {
    // Both refusals carry only text and caption; the other members keep their defaults, so no
    // field is named or emptied.
    const rules::Refusal noFile{"Please put in the firmware file & path.", "Warning"};
    const rules::Refusal badFile{"Please put in valid firmware file & path.", "Warning"};
    const struct {
        const char* path;
        bool exists;
        rules::Check refusal;
    } cases[] = {
        {"", false, noFile},
        {"C:\\images\\", true, noFile},
        {"/tmp/images/", true, noFile},
        {"/tmp/ap.bin", true, badFile},
        {"/tmp/ap.tfp", false, badFile},
        {"/tmp/ap.TFP", true, badFile}, // the extension as the device generation spells it
        {"/tmp/ap.tfp", true, std::nullopt},
        {"ap.tfp", true, std::nullopt}, // no directory: the path split refuses it later
    };
    // An empty path or one ending in either separator counts as no file. A wrong extension, a
    // missing file or an uppercase ".TFP" gives badFile, so this extension check is
    // case-sensitive. A bare name passes here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(checkFirmware(c.path, c.exists), c.refusal);
    }
}

TEST(RulesTransfer, ConfigurationFileChecksAndSaveName) {
    const rules::Refusal empty{"Empty file is not accepted.", "Warning"};
    const rules::Refusal format{"File format error! Please try again!", "Warning"};
    // The configuration check differs from the firmware one. A missing ".kcf" file is a format
    // error rather than an empty one, and ".Kcf" is accepted, so case is ignored.
    EXPECT_EQ(checkConfigLoad("", false), empty);
    EXPECT_EQ(checkConfigLoad("/tmp/a.txt", true), format);
    EXPECT_EQ(checkConfigLoad("/tmp/a.kcf", false), format);
    EXPECT_EQ(checkConfigLoad("/tmp/a.Kcf", true), std::nullopt);
    // Saving only refuses an empty path; the name is completed later.
    EXPECT_EQ(checkConfigSave(""), empty);
    EXPECT_EQ(checkConfigSave("/tmp/x"), std::nullopt);
    // configSaveName appends ".kcf" unless the name already ends with it in any case.
    EXPECT_EQ(configSaveName("site"), "site.kcf");
    EXPECT_EQ(configSaveName("site.KCF"), "site.KCF");
    // Load and save each map their result to a caption and a fixed text.
    EXPECT_EQ(configLoaded(false), (Message{"ERROR", "The configuration file updated fail!"}));
    EXPECT_EQ(configSaved(true), (Message{"OK", "The configuration file saved successfully!"}));
}

TEST(RulesTransfer, CertificateChecksInOrder) {
    const struct {
        const char* name;
        const char* server;
        const char* certificate;
        const char* key;
        rules::Check refusal;
    } cases[] = {
        {"server first, emptied", "192.0.2", "", "",
         rules::Refusal{"Please input valid IP Address for FTP Server.", "Warning", "Ed_FtpSrv",
                        true, false}},
        {"certificate missing", "192.0.2.5", "", "k.pem",
         rules::Refusal{"Empty file is not accepted!", "Warning", "EDT_Certificate"}},
        {"certificate of another kind, before an empty key", "192.0.2.5", "c.crt", "",
         rules::Refusal{"File format error! Please try again.", "Warning", "EDT_Certificate"}},
        {"key missing", "192.0.2.5", "c.der", "",
         rules::Refusal{"Empty file is not accepted!", "Warning", "EDT_Key"}},
        {"key of another kind", "192.0.2.5", "c.der", "k.key",
         rules::Refusal{"File format error! Please try again.", "Warning", "EDT_Key"}},
        {"both fine", "192.0.2.5", "c.der", "k.pem", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server is checked first and is emptied without focus. Then the certificate must be
        // non-empty and a ".der", which is checked before the key is looked at. Then the key must
        // be non-empty and a ".pem".
        EXPECT_EQ(checkCertificate(c.server, c.certificate, c.key), c.refusal);
    }
}

TEST(RulesTransfer, PathSplitAndUpgradeCountdowns) {
    // The split happens after the last separator of either kind, and the directory keeps it. In
    // "/a\b/c.kcf" the last separator is '/', giving "/a\b/" and "c.kcf". A name without a
    // directory gives no split.
    EXPECT_EQ(splitPath("C:\\fw\\ap.tfp"), (PathParts{"C:\\fw\\", "ap.tfp"}));
    EXPECT_EQ(splitPath("/a\\b/c.kcf"), (PathParts{"/a\\b/", "c.kcf"}));
    EXPECT_EQ(splitPath("ap.tfp"), std::nullopt);
    EXPECT_EQ(pathWithoutDirectory().text, "The file path is error.");
    // Loading waits 5 and rebooting 25, while updating takes its length from the caller, here 40.
    // Only the reboot sets the third member.
    EXPECT_EQ(firmwareLoading(), (Countdown{"Loading firmware file...", 5, false}));
    EXPECT_EQ(firmwareUpdating(40), (Countdown{"Updating firmware file...", 40, false}));
    EXPECT_EQ(firmwareRebooting(), (Countdown{"rebootting device...", 25, true}));
}

} // namespace
