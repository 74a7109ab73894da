#pragma once
// "Status \  Log Setting": the remote log server and, on devices with e-mail notification, the
// SMTP server, sender and recipient. An Apply checks, in this order, the log server (empty: remote
// logging off), then with SMTP on its server, sender and recipient, each bad field emptied. It
// writes the log list (the remote state following from the server), then the SMTP list: all of
// it with SMTP on, its state alone with SMTP off. The restart count-down follows unless
// save-and-activate is supported.
#include "rules/refusal.h"
#include "snmplib/var_selection.h"
#include "tables/log_settings.h"

#include <QString>

namespace rules::log_settings {

// What the operator gives.
struct Edit {
    QString logServer;          // LogServerEdit (empty: no remote logging)
    bool smtpSupported = false; // the capability Ed_SpSmtp reads 1
    bool smtpOn = false;        // CB_SMTPStatus
    QString smtpServer;         // EDT_Server
    QString sender;             // EDT_Sender
    QString recipient;          // EDT_Recipient
};

struct Apply {
    Check refusal;              // the first refusal, if any
    bool remoteLog = false;     // RemoteStateComBox: "Enable" or "Disable"
    QString logServer;          // what adLogServerIP is written with ("0.0.0.0" for none)
    bool writeSmtp = false;     // the SMTP list follows the log list
    qv::VarSelection smtpSends; // of tables::log_settings::kSmtp
};
Apply apply(const Edit& edit);

} // namespace rules::log_settings
