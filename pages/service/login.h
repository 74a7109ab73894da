#pragma once
// The login fields both administrator pages show, their checks and how they are written. The
// password the device holds is never shown: the operator types the old one, and a new password
// left empty keeps the current one (the password is then left out of the write).
#include "rules/login.h"
#include "snmplib/var_selection.h"

#include <functional>
#include <QString>

class QLineEdit;

namespace pages::login {

struct Fields {
    QLineEdit* user;
    QLineEdit* oldPassword;
    QLineEdit* newPassword;
    QLineEdit* confirm;
    QLineEdit* password; // hidden, bound to the password variable
};

// The fields' texts as the login rules take them.
rules::login::Edit edit(const Fields& fields);

// Typing limits: the user name 64 characters, the passwords 12 (rules::login).
void setLimits(const Fields& fields);

// rules::login's checks: the first failure is refused with its message; `tidy` runs before the
// focus moves to the field.
bool checksPass(const Fields& fields, const QString& storedPassword,
                const std::function<void()>& tidy = {});

// Prepares the login write: the new password into the hidden field; returns what the write of
// the login list sends (the password left out when no new one was typed).
qv::VarSelection prepareWrite(const Fields& fields);

} // namespace pages::login
