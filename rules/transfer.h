#pragma once
// "Tools \ Firmware", "Tools \ Configuration File" and the firmware-and-certificate page: what
// the operator's files and servers must be before the device is told to move a file, and the
// order of the steps that follow. Every transfer first gives the device the server address and
// the bare file name (the chosen path split at its last "\" or "/", the directory served by the
// module), then the command; an upgrade and a configuration load then activate and restart.
#include "rules/refusal.h"

#include <optional>
#include <QString>

namespace rules::transfer {

// A chosen path split at its last "\" or "/": the directory the module serves (with its
// separator) and the name the device asks for.
struct PathParts {
    QString directory;
    QString name;

    bool operator==(const PathParts&) const = default;
};
std::optional<PathParts> splitPath(const QString& path);
// A path without a separator has no directory to serve.
Refusal pathWithoutDirectory();

// Positions of the command lists: the TFTP command (CB_TfpCom) and the upgrade command
// (CB_UpgCom, CB_SslUpdt, CB_Reboot).
inline constexpr int kGetItem = 1;            // CB_TfpCom: "Get" (the device fetches)
inline constexpr int kPutItem = 2;            // CB_TfpCom: "Put" (the device sends)
inline constexpr int kFirmwareUpdateItem = 0; // CB_UpgCom: "Firmwareupdate"
inline constexpr int kConfigSaveItem = 2;     // CB_UpgCom: "Configsave"
inline constexpr int kRebootItem = 3;         // CB_UpgCom: "Reboot"
inline constexpr int kCertUpdateItem = 0;     // CB_SslUpdt: "sslcertupdate"
inline constexpr int kRestartTrue = 0;        // CB_Reboot: "True"

// The device may restart before it answers "Reboot": a short time-out (hundredths of a second).
inline constexpr int kRebootTimeout = 200;

// Firmware image (Ed_UpgFile): given, not a directory, a ".tfp" file that exists.
Check checkFirmware(const QString& path, bool exists);

// A count-down of the wait dialog: its text, its seconds, whether it sends the restart command.
struct Countdown {
    QString text;
    int seconds = 0;
    bool sendReboot = false;

    bool operator==(const Countdown&) const = default;
};
// After the device fetched the image: loading, then "Firmwareupdate" and its count-down of
// `updateSeconds`, then "Reboot" and, where the page counts it down, the restart's.
Countdown firmwareLoading();
Countdown firmwareUpdating(int updateSeconds);
Countdown firmwareRebooting();
// The texts of a failed transfer and of a refused "Reboot".
QString transferFailed();
QString rebootFailed();

// Configuration file: a file to load (Ed_UpgFile) must exist and be a ".kcf" file (any case);
// a file to save to (Ed_SaveFile) must be given, and the device gets its bare name with ".kcf".
Check checkConfigLoad(const QString& path, bool exists);
Check checkConfigSave(const QString& path);
QString configSaveName(const QString& name);
// After a load the device saves ("Configsave"), then restarts unless it saves on command.
inline constexpr int kConfigTicksBeforeReboot = 5;
QString configRebootText();
// The operator's messages after each command, as (caption, text).
struct Message {
    QString caption;
    QString text;

    bool operator==(const Message&) const = default;
};
Message configSaved(bool ok);
Message configLoaded(bool ok);

// SSL certificate: the FTP server (Ed_FtpSrv, emptied when bad), then the certificate
// (EDT_Certificate) and the key (EDT_Key), each given and a ".der" or ".pem" file. The FTP
// account is written before the device is told to fetch; a refused account stops it there.
Check checkCertificate(const QString& ftpServer, const QString& certificate, const QString& key);
QString certificateLoading();
QString certificateDone(bool ok);
Message certificateFailed();

} // namespace rules::transfer
