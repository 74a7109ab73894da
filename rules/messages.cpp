/*
 * Fills the shared message templates with QString::arg, which replaces %1 and %2 in turn.
 */
#include "rules/messages.h"

namespace rules::msg {

QString numberBetween(qint64 low, qint64 high) {
    return QStringLiteral("Please input a number between %1 and %2.").arg(low).arg(high);
}

QString selectionMissing(const QString& caption) {
    return QStringLiteral("Please select a value for %1.").arg(caption);
}

} // namespace rules::msg
