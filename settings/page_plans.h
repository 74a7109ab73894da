#pragma once
// The pages' plans for apply, one function a page, each in the file of its area (plans_*.cpp):
// the page's rules (rules/) run over a PageInput. What they share to find a page's variables and
// values among those of its section is here.
#include "settings/apply_pages.h"
#include "snmplib/var_selection.h"

#include <functional>
#include <optional>
#include <QStringList>
#include <span>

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

// The scalar when the device answered for it (a setting it has), else none.
const PageScalar* answered(const PageInput& in, const QvSNMPVarDef& def);
// A value the file leaves to the device ("<secret>"): never written.
bool isSecret(const QString& value);
// A plan that refuses with the page's refusal, naming the setting its field shows.
PagePlan refused(const rules::Refusal& refusal, const QString& setting);
// The position of a choice's text among its options (-1 for none), as the page's list shows it.
int positionOf(std::span<const QvOptionSource> options, const QString& text);

// The page's own text for variable `index` of its list, when it is not the file's.
using OwnValue = std::function<std::optional<QString>(int index)>;
// The writes of one list in one exchange: the settable variables `sends` names, in list order,
// each with the file's text unless the page gives its own. Variables the device did not answer
// are left out (the page would have nothing read to send), and so is a secret the device keeps.
void writeList(PagePlan& plan, const PageInput& in, std::span<const QvSNMPVarDef> list,
               const qv::VarSelection& sends, int exchange, const OwnValue& own = {});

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
