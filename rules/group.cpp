/*
 * Decides when the user limit and grouping apply, checks the user limit, and says what an accepted
 * Apply writes.
 */
#include "rules/group.h"

#include "rules/messages.h"

namespace rules::group {

bool userLimitApplies(int loadBalance) {
    return loadBalance != 0;
}

bool groupingApplies(int apMode) {
    return apMode == 0;
}

Check check(const Edit& edit) {
    bool number = false;
    // Text that is not a whole number, or lies outside 0-64, is refused: "65" and "x" both fail,
    // "0" passes.
    const int limit = edit.userLimit.toInt(&number);
    if (!number || limit < 0 || limit > kUserLimitMax)
        return Refusal{msg::numberBetween(0, kUserLimitMax), msg::kError, QStringLiteral("Ed_UsrL"),
                       true};
    return std::nullopt;
}

Write write(bool linkStatusShown) {
    return Write{qv::VarSelection::all(), linkStatusShown};
}

QString status(bool written) {
    return written ? QStringLiteral("Setting OK!") : msg::kSettingError;
}

} // namespace rules::group
