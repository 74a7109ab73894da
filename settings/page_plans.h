#pragma once
// The pages' plans for apply, one function a page, each in the file of its area (plans_*.cpp):
// the page's rules (rules/) run over a PageInput. What they share to find a page's variables and
// values among those of its section is here.
#include "settings/apply_pages.h"

#include <optional>
#include <QStringList>

namespace settings::plans {

// The page's readable scalar with that descriptor, or none when the device did not answer it.
const PageScalar* scalarOf(const PageInput& in, const QvSNMPVarDef& def);
// The setting's text, empty when the section does not have it.
QString valueOf(const PageValues& values, const QString& name);
// Whether the file changes anything of the page.
bool pageChanges(const PageInput& in);
// The table cell `column[instance]` of the page as the file names it, with its OID, to be
// written like a scalar; none when the page has no such column.
std::optional<PageScalar> cellOf(const PageInput& in, const QvSNMPVarDef& column,
                                 const QString& instance);
// The instances ("3", "1.2") of the rows the values hold for that column, in the table's order.
QStringList rowsOf(const PageValues& values, const QvSNMPVarDef& column);
// The cell's text, empty when the values do not hold it.
QString cellValue(const PageValues& values, const QvSNMPVarDef& column, const QString& instance);

// The static DHCP entries' addresses (the "IP" column of the slot table) as an export names them.
QStringList staticAddresses(const PageValues& values);

// plans_home.cpp
PagePlan information(const PageInput& in);
PagePlan mode(const PageInput& in);
PagePlan lan(const PageInput& in);
PagePlan dhcp(const PageInput& in);

// plans_multi_ssid.cpp
PagePlan multiSsidNew(const PageInput& in);
PagePlan multiSsid(const PageInput& in);

// plans_radio.cpp
PagePlan performance(const PageInput& in);
PagePlan encrypt(const PageInput& in);
PagePlan group(const PageInput& in);

// plans_wireless.cpp
PagePlan wireless(const PageInput& in);

// plans_service.cpp
PagePlan logSettings(const PageInput& in);
PagePlan sntp(const PageInput& in);
PagePlan wlanPartition(const PageInput& in);
PagePlan misc(const PageInput& in);
PagePlan admin(const PageInput& in);
PagePlan admin2(const PageInput& in);
PagePlan macAcl(const PageInput& in);

} // namespace settings::plans
