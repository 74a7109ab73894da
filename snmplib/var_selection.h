#pragma once
// Which variables of a list a write sends: every settable one, or the ones it names. A write says
// what it sends instead of changing the access of the variables it leaves out, so what a list
// reads never depends on the last write.
//
//   qv::VarSelection::all()                        every settable variable
//   qv::VarSelection{kApMode, kRemoteMac1}          these two (sent in list order)
//
// Named variables are sent when settable, whatever their access says otherwise (a variable
// flagged invalid is included). A selection that names nothing sends no variable.
#include <initializer_list>
#include <optional>
#include <QString>
#include <vector>

class QvSNMPVarList;

namespace qv {

class VarSelection {
public:
    // Every settable variable.
    VarSelection() = default;
    static VarSelection all() { return {}; }
    // Every variable of `vars` settable by its own descriptor (keys are never sent), less those
    // left out.
    static VarSelection settableExcept(const QvSNMPVarList& vars,
                                       std::initializer_list<int> leftOut);
    VarSelection(std::initializer_list<int> indices) : indices_(std::vector<int>(indices)) {}
    explicit VarSelection(std::vector<int> indices) : indices_(std::move(indices)) {}

    // Names one more variable (a selection of all stays all).
    VarSelection& add(int index);
    // Names `count` variables from `first` on.
    VarSelection& addRange(int first, int count);

    bool sendsAll() const { return !indices_.has_value(); }
    bool sendsNothing() const { return indices_ && indices_->empty(); }
    // Whether the variable at `index` is named (every index for a selection of all).
    bool names(int index) const;
    // The named indices, in the order named (empty for a selection of all).
    std::vector<int> indices() const { return indices_.value_or(std::vector<int>{}); }
    // The request's form: empty for all, else the indices joined by "," ("-1", no variable, for
    // a selection that names none).
    QString text() const;

    bool operator==(const VarSelection&) const = default;

private:
    std::optional<std::vector<int>> indices_;
};

} // namespace qv
