/*
 * Holds the checks and fixed texts for the firmware, configuration-file and certificate transfers.
 * splitPath gives the served directory and the bare name. Each check* function returns the first
 * refusal in page order, or nullopt. The Countdown, Message and string functions give the texts
 * the pages show at each step. Nothing here holds state: each result depends only on its
 * arguments.
 */
#include "rules/transfer.h"

#include "rules/address_checks.h"
#include "rules/messages.h"

namespace rules::transfer {

std::optional<PathParts> splitPath(const QString& path) {
    // The later of the two last separators wins, so a mixed path splits at whichever comes last.
    // For example, "C:\fw/img.tfp" has cut 5 and gives "C:\fw/" and "img.tfp". With no separator
    // both indexes are -1 and there is no split.
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    if (cut < 0)
        return std::nullopt;
    return PathParts{path.left(cut + 1), path.mid(cut + 1)};
}

Refusal pathWithoutDirectory() {
    return Refusal{QStringLiteral("The file path is error."), msg::kWarning};
}

Check checkFirmware(const QString& path, bool exists) {
    // A trailing separator means a directory was chosen without a file name. That case gets its
    // own message, before the extension and existence test.
    if (path.isEmpty() || path.endsWith(u'\\') || path.endsWith(u'/'))
        return Refusal{QStringLiteral("Please put in the firmware file & path."), msg::kWarning};
    // ".tfp" may appear anywhere in the path and its case counts, unlike the ".KCF" test below. A
    // missing file and a wrong name share one message.
    if (!path.contains(QStringLiteral(".tfp")) || !exists)
        return Refusal{QStringLiteral("Please put in valid firmware file & path."), msg::kWarning};
    return std::nullopt;
}

// The loading and restart count-downs have fixed lengths: 5 seconds and 25 seconds. The firmware
// count-downs are in this order, and only the last, the restart, sends the restart command.
Countdown firmwareLoading() {
    return {QStringLiteral("Loading firmware file..."), 5, false};
}

Countdown firmwareUpdating(int updateSeconds) {
    return {QStringLiteral("Updating firmware file..."), updateSeconds, false};
}

Countdown firmwareRebooting() {
    return {QStringLiteral("rebootting device..."), 25, true};
}

QString transferFailed() {
    return QStringLiteral("Cant Perform Operation,Please try again!");
}

QString rebootFailed() {
    return QStringLiteral("Set error!");
}

namespace {
const QString kEmptyFile = QStringLiteral("Empty file is not accepted.");
const QString kKcf = QStringLiteral(".KCF");
} // namespace

Check checkConfigLoad(const QString& path, bool exists) {
    if (path.isEmpty())
        return Refusal{kEmptyFile, msg::kWarning};
    // The path is upper-cased only for this test, so ".kcf" in any case and at any place in the
    // path passes.
    if (!exists || !path.toUpper().contains(kKcf))
        return Refusal{QStringLiteral("File format error! Please try again!"), msg::kWarning};
    return std::nullopt;
}

Check checkConfigSave(const QString& path) {
    if (path.isEmpty())
        return Refusal{kEmptyFile, msg::kWarning};
    return std::nullopt;
}

QString configSaveName(const QString& name) {
    // ".kcf" is appended only when no case of it appears anywhere in the name. For example,
    // "a.KcF" stays as given, while "backup" becomes "backup.kcf".
    return name.toUpper().contains(kKcf) ? name : name + QStringLiteral(".kcf");
}

QString configRebootText() {
    return QStringLiteral("Waiting for reboot...");
}

Message configSaved(bool ok) {
    if (ok)
        return {QStringLiteral("OK"), QStringLiteral("The configuration file saved successfully!")};
    return {QStringLiteral("ERROR"), QStringLiteral("Fail to save the configuration file!")};
}

Message configLoaded(bool ok) {
    if (ok)
        return {QStringLiteral("OK"),
                QStringLiteral("The configuration file updated successfully!")};
    return {QStringLiteral("ERROR"), QStringLiteral("The configuration file updated fail!")};
}

Check checkCertificate(const QString& ftpServer, const QString& certificate, const QString& key) {
    // The bad address is not kept; the message names no field to go back to.
    if (!isHostAddress(ftpServer))
        return Refusal{QStringLiteral("Please input valid IP Address for FTP Server."),
                       msg::kWarning, QStringLiteral("Ed_FtpSrv"), true, false};
    // The list holds pointers to the caller's strings next to their field names. The certificate
    // is checked fully before the key, so a key fault shows only once the certificate passes.
    for (const auto& [name, field] : {std::pair{&certificate, QStringLiteral("EDT_Certificate")},
                                      {&key, QStringLiteral("EDT_Key")}}) {
        if (name->isEmpty())
            return Refusal{QStringLiteral("Empty file is not accepted!"), msg::kWarning, field};
        // Both extensions are matched anywhere in the name and are case-sensitive. Either one is
        // enough.
        if (!name->contains(QStringLiteral(".der")) && !name->contains(QStringLiteral(".pem")))
            return Refusal{QStringLiteral("File format error! Please try again."), msg::kWarning,
                           field};
    }
    return std::nullopt;
}

QString certificateLoading() {
    return QStringLiteral("Load file, please wait...!");
}

QString certificateDone(bool ok) {
    return ok ? QStringLiteral("Update SSL certificate success!")
              : QStringLiteral(
                    "Update SSL certificate fail!  Please check FTP server and file name.");
}

Message certificateFailed() {
    // This failure uses the shared warning text as its caption, not "ERROR" as the configuration
    // messages do.
    return {msg::kWarning, QStringLiteral("Write file fail!Please restart AP and try again!")};
}

} // namespace rules::transfer
