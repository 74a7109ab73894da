/*
 * Maps an export's page class to the rules that plan its writes, and marks the variables that
 * apply never writes from a file. Both lookups compare exact text against fixed lists, so a name
 * or OID that differs in any character counts as unknown.
 */
#include "settings/apply_pages.h"

#include "settings/page_plans.h"

namespace settings {

// Matches the variable's OID text exactly against the list below; an OID that merely starts with a
// listed one does not match.
bool isCommand(const QvSNMPVarDef& def) {
    static const char* const kCommands[] = {
        "devMib.3.2.1", "devMib.3.2.2", "devMib.3.3.4",     "devMib.3.3.5",
        "devMib.5.1",   "devMib.5.2",   "devMib.2.8.1.1.1",
    };
    for (const char* oid : kCommands)
        if (qstrcmp(def.oid, oid) == 0)
            return true;
    return false;
}

// Names are compared exactly as spelled, including case and spelling such as "TFM_Wirless". A page
// missing from this chain gets nullptr, which is the no-rules case that gets refused by name.
PageRules pageRules(const QString& page) {
    if (page == u"Information")
        return &plans::information;
    if (page == u"TFM_ModeCFG")
        return &plans::mode;
    if (page == u"TFM_LanCfg")
        return &plans::lan;
    if (page == u"TFM_DHCP")
        return &plans::dhcp;
    if (page == u"TFM_MultiSSIDNewForm")
        return &plans::multiSsidNew;
    if (page == u"TFM_MultiSSIDForm")
        return &plans::multiSsid;
    if (page == u"TFM_Performace")
        return &plans::performance;
    if (page == u"TFM_Encrypt")
        return &plans::encrypt;
    if (page == u"TFM_Group")
        return &plans::group;
    if (page == u"TFM_Wirless")
        return &plans::wireless;
    if (page == u"TFM_LogSet")
        return &plans::logSettings;
    if (page == u"TSNTPForm")
        return &plans::sntp;
    if (page == u"TFM_WPart")
        return &plans::wlanPartition;
    if (page == u"TFM_Misc")
        return &plans::misc;
    if (page == u"TFM_Admin")
        return &plans::admin;
    if (page == u"TFM_Admin2")
        return &plans::admin2;
    if (page == u"TFM_WMACACL")
        return &plans::macAcl;
    return nullptr;
}

} // namespace settings
