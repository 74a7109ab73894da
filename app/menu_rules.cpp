/*
 * Turns capability flag texts into menu decisions: each function reads one or a few flags, mostly
 * through flagNumber, and returns which items show or which page class an item opens. tristateFlag
 * serves the Advanced and Status rules, whose third value leaves an item as it was.
 */
#include "app/menu_rules.h"

namespace app {

Visibility tristateFlag(const QString& text) {
    switch (flagNumber(text)) {
    case 0:
        return false;
    case 1:
        return true;
    default:
        return std::nullopt;
    }
}

AdvancedMenu advancedMenu(const QString& multiSsid, const QString& rogue, const QString& grouping) {
    AdvancedMenu menu;
    // Only the exact text "1" counts as Multi-SSID; "01" or an empty text keeps Mode and
    // Encryption and hides Multi-SSID.
    const bool m = multiSsid == QLatin1String("1");
    menu.mode = !m;
    menu.encryption = !m;
    menu.multiSsid = m;
    menu.rogueAp = tristateFlag(rogue);
    menu.grouping = tristateFlag(grouping);
    return menu;
}

ToolsMenu toolsMenu(const QString& spSntp, const QString& managerIp) {
    return {flagNumber(spSntp) != 0, flagNumber(managerIp) == 0};
}

StatusMenu statusMenu(const StatusMenuFlags& flags) {
    StatusMenu menu;
    // A time-out returns the defaults: Client Info hidden, Log and Stats nullopt.
    if (flags.pollTimedOut)
        return menu;
    if (flags.clientInfo) {
        menu.clientInfo = *flags.clientInfo == QLatin1String("1");
    } else {
        if (flags.pollTimedOutAfterRefresh)
            return menu;
        // The firmware text's second character decides: "v1.12" gives '1' and shows Client Info; a
        // text shorter than two characters hides it.
        menu.clientInfo = flags.firmwareVersion.size() > 1 && flags.firmwareVersion[1] == u'1';
    }
    menu.systemLog = tristateFlag(flags.syslog);
    // Stats is always set here: any number but 1 shows it.
    menu.stats = flagNumber(flags.packetStatNotSupported) != 1;
    return menu;
}

bool ethernetStats(const QString& ethernet) {
    return flagNumber(ethernet) == 1;
}

QString multiSsidPage(const QString& newMultiSupport) {
    switch (flagNumber(newMultiSupport)) {
    case 1:
        return QStringLiteral("TFM_MultiSSIDNewForm");
    case 0:
        return QStringLiteral("TFM_MultiSSIDForm");
    default:
        return {};
    }
}

QString adminPage(const QString& managerIp) {
    return flagNumber(managerIp) != 0 ? QStringLiteral("TFM_Admin2") : QStringLiteral("TFM_Admin");
}

QString firmwarePage(const QString& sslSupport) {
    return flagNumber(sslSupport) == 1 ? QStringLiteral("TFM_FirewareSSL")
                                       : QStringLiteral("TFM_Firmware");
}

} // namespace app
