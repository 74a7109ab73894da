#pragma once
// "Tools \ SNTP": the time server, the time zone and daylight saving. An Apply checks, in this
// order, the server (empty: none, sent as 0.0.0.0) and that a zone is chosen, then writes the
// server, the zone and daylight saving in one SET (the local time is only read); the restart
// count-down follows unless save-and-activate is supported. Daylight saving can be switched on
// only in a zone whose line of the device's daylight-saving list says so.
#include "rules/refusal.h"

#include <QByteArray>
#include <QString>

namespace rules::sntp {

// The caption of the zone selector, as its label reads.
inline const QString kZoneCaption = QStringLiteral("SNTP/NTP Server Time Zone");

// What the operator gives.
struct Edit {
    QString server; // Ed_WSNTPServ (empty: no server)
    int zone = -1;  // CB_WSNTPTimeZone's position, -1 for none
};

struct Apply {
    Check refusal;  // the first refusal, if any
    QString server; // what sntpServerIP is written with
};
Apply apply(const Edit& edit);

// One line of the daylight-saving list: the zone has daylight saving when it starts with a digit
// 1 to 9.
bool daylightLine(const QByteArray& line);

} // namespace rules::sntp
