#pragma once
// A device's capability flags as one value, and the probe that fills it.
//
// One module serves several firmware generations: which menu items and page variants a device
// gets follows from flags it answers at start-up. A flag is known once the device has answered
// its read (with a value, or by refusing it: it lacks the object); a read that got no answer
// leaves the flag unknown, which is not the same as 0. A flag is read as a number with default
// 0; before its first answer it holds its design text (its name), which reads as 0 too.
#include "snmplib/request.h"

#include <functional>
#include <memory>
#include <optional>
#include <QHash>
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

namespace rules {

// A flag is named by one of the constants below, never by a string, so a misspelt name does not
// compile (a misspelt string would quietly read as 0, "the device lacks it").
class Flag {
public:
    constexpr explicit Flag(const char* name) : name_(name) {}
    constexpr const char* name() const { return name_; }
    friend bool operator==(Flag a, Flag b);

private:
    const char* name_;
};

namespace flags {
// The spelling is the one the device generations' pages use for them.
inline constexpr Flag Ed_FwVer{"Ed_FwVer"};
inline constexpr Flag Ed_Countrycode{"Ed_Countrycode"};
inline constexpr Flag ED_Turbomode{"ED_Turbomode"};
inline constexpr Flag APModeSupport{"APModeSupport"};
inline constexpr Flag ifMultiSSID_Edit{"ifMultiSSID_Edit"};
inline constexpr Flag Ed_Rogue{"Ed_Rogue"};
inline constexpr Flag IPAddressEdit{"IPAddressEdit"};
inline constexpr Flag SubMaskEdit{"SubMaskEdit"};
inline constexpr Flag NewMultiSupport{"NewMultiSupport"};
inline constexpr Flag SyslogSupport{"SyslogSupport"};
inline constexpr Flag Ed_ClientAddSSID{"Ed_ClientAddSSID"};
inline constexpr Flag Ed_KeyTypeSup{"Ed_KeyTypeSup"};
inline constexpr Flag Ed_spWDSSite{"Ed_spWDSSite"};
inline constexpr Flag Ed_spSNTP{"Ed_spSNTP"};
inline constexpr Flag Ed_spAccounting{"Ed_spAccounting"};
inline constexpr Flag Ed_SpSmtp{"Ed_SpSmtp"};
inline constexpr Flag Ed_Suppress{"Ed_Suppress"};
inline constexpr Flag Ed_WMM{"Ed_WMM"};
inline constexpr Flag Ed_Grouping{"Ed_Grouping"};
inline constexpr Flag Ed_ManagerIP{"Ed_ManagerIP"};
inline constexpr Flag Ed_WDSInfoNotSupport{"Ed_WDSInfoNotSupport"};
inline constexpr Flag Ed_SSLSupport{"Ed_SSLSupport"};
inline constexpr Flag Ed_PacketStatNotSupport{"Ed_PacketStatNotSupport"};
inline constexpr Flag Ed_Ethernet{"Ed_Ethernet"};
inline constexpr Flag Ed_LinkStatusNotSupport{"Ed_LinkStatusNotSupport"};
inline constexpr Flag Ed_DyvlanSupport{"Ed_DyvlanSupport"};
inline constexpr Flag Ed_MssidAndWdssupport{"Ed_MssidAndWdssupport"};
inline constexpr Flag Ed_wmmOverWDSSupported{"Ed_wmmOverWDSSupported"};
inline constexpr Flag Ed_prioritybySSIDSupported{"Ed_prioritybySSIDSupported"};
inline constexpr Flag Ed_ipRangeSupported{"Ed_ipRangeSupported"};
// Asked each time the Status menu opens, not by the probe.
inline constexpr Flag Ifclientinfosupported{"Ifclientinfosupported"};
// Exists, never filled.
inline constexpr Flag Ed_ExitPing{"Ed_ExitPing"};

inline constexpr Flag kAll[] = {
    Ed_FwVer,
    Ed_Countrycode,
    ED_Turbomode,
    APModeSupport,
    ifMultiSSID_Edit,
    Ed_Rogue,
    IPAddressEdit,
    SubMaskEdit,
    NewMultiSupport,
    SyslogSupport,
    Ed_ClientAddSSID,
    Ed_KeyTypeSup,
    Ed_spWDSSite,
    Ed_spSNTP,
    Ed_spAccounting,
    Ed_SpSmtp,
    Ed_Suppress,
    Ed_WMM,
    Ed_Grouping,
    Ed_ManagerIP,
    Ed_WDSInfoNotSupport,
    Ed_SSLSupport,
    Ed_PacketStatNotSupport,
    Ed_Ethernet,
    Ed_LinkStatusNotSupport,
    Ed_DyvlanSupport,
    Ed_MssidAndWdssupport,
    Ed_wmmOverWDSSupported,
    Ed_prioritybySSIDSupported,
    Ed_ipRangeSupported,
    Ifclientinfosupported,
    Ed_ExitPing,
};

// The constant of that name, if there is one.
std::optional<Flag> byName(const QString& name);
} // namespace flags

// A flag as a number: its text read as a decimal integer; text that is not one (the design text,
// an empty text) counts as 0.
int flagNumber(const QString& text);

class Capabilities {
public:
    // The flag's text: the device's last answer, else its design text (its name).
    QString text(Flag flag) const;
    // The text read as a number, 0 when it is not one.
    int number(Flag flag) const;
    // The device has answered the flag's read (a value or a refusal).
    bool known(Flag flag) const;

    // The device answered with this value.
    void answer(Flag flag, const QString& text);
    // The device answered the read with a refusal: it lacks the object; the text stays.
    void refused(Flag flag);
    // The text emptied (the periodic refresh does so): unknown until the next answer fills it.
    void empty(Flag flag);

    // Save-and-activate: unknown until the device answered its read.
    std::optional<bool> saveSupported;

    // The flags the probe reads that are not known yet (names, in probe order), and "save
    // supported" when that is not known either.
    QStringList unknown() const;
    bool complete() const { return unknown().isEmpty(); }

private:
    struct Entry {
        QString text;
        bool known = false;
    };
    QHash<QString, Entry> entries_;
};

// Whatever opens a page tells it the device's capabilities through this interface, so a page
// depends on no window to read them.
class CapabilitySource {
public:
    virtual ~CapabilitySource() = default;
    virtual const Capabilities& capabilities() const = 0;
};

// The variables the probe reads and the flags each fills, in probe order (a flag may share its
// variable with another: Ed_ManagerIP and Ed_Grouping).
struct FlagVariable {
    Flag flag;
    QvSNMPVarDef def;
};
std::vector<FlagVariable> probedVariables();

// A probe of the device's capability flags as the main window makes it: one request per flag
// in probe order, each with its read mode (asynchronous and refreshed periodically, asynchronous
// once, or synchronous once). The probe never raises and never reports to the operator; it fills
// the value and tells its owner.
class CapabilityProbe {
public:
    explicit CapabilityProbe(Capabilities& into);
    ~CapabilityProbe();
    CapabilityProbe(const CapabilityProbe&) = delete;
    CapabilityProbe& operator=(const CapabilityProbe&) = delete;

    // Start-up: every request in probe order. `savePosition` runs where the save-and-activate
    // request belongs; it reads the save pair and returns whether the device answered (nullopt
    // when it did not answer at all). Once a synchronous read gets no answer the device is
    // silent: the synchronous reads after it are not sent (each would hold the window for its
    // whole time-out); their flags stay unknown until readUnknown().
    void start(const std::function<std::optional<bool>()>& savePosition);
    // The capability refresh: the periodic requests again.
    void refreshPeriodic();
    // The requests whose flags are not known, sent again with their read modes (and the save
    // pair when its support is not known). For a device that answers again.
    void readUnknown(const std::function<std::optional<bool>()>& savePosition);
    // A read sent by the periodic refresh or readUnknown has not been answered yet.
    bool pending() const;
    // Asynchronous answers of the start-up still due.
    int firstAnswersDue() const { return firstAnswersDue_; }

    // Every first answer (or failure) of the start-up requests has come.
    std::function<void()> onProbeAnswered;
    // A read of the probe got no answer (its record: the library's time-out).
    std::function<void(const QvSNMPError&)> onNoAnswer;
    // A flag changed or became known.
    std::function<void()> onChanged;

private:
    struct Request;
    void send(Request& request);
    void take(Request& request, const QvSNMPError& record);
    void firstAnswer(Request& request);

    Capabilities& caps_;
    std::vector<std::unique_ptr<Request>> requests_;
    int firstAnswersDue_ = 0;
    bool silent_ = false;
};

} // namespace rules
