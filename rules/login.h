#pragma once
// The login both administrator pages show ("Tools \ Admin", "Tools \ Administrator Settings"):
// the user name and password the device's own management asks for. The password the device
// holds is never shown: the operator types the old one, and a new password left empty keeps the
// current one (the password is then left out of the write). The checks, in this order: the old
// password, the user name's length and characters, the new password's length, the confirmation.
#include "rules/refusal.h"
#include "snmplib/var_selection.h"
#include "tables/admin.h"

#include <QString>

namespace rules::login {

inline constexpr int kUserLength = 64;
inline constexpr int kPasswordLength = 12;

// What the operator gives.
struct Edit {
    QString user;        // Ed_Usr
    QString oldPassword; // Ed_OPwd
    QString newPassword; // Ed_NPwd
    QString confirm;     // Ed_CNP
};

// `storedPassword` is the one the device holds.
Check check(const Edit& edit, const QString& storedPassword);

// What the login list's write sends (of tables::admin::kLogin), and the password it carries.
struct Write {
    qv::VarSelection sends;
    QString password;
};
Write write(const Edit& edit);

} // namespace rules::login
