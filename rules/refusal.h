#pragma once
// What a page's check says when it refuses, as a value: the message, its box's caption, and the
// field it concerns (by the control's name, as the device's pages name it). The page shows it:
// the field emptied when `clear`, the message, the device's values shown again when `restore`,
// then the focus on the field when `focus`.
#include <optional>
#include <QString>

namespace rules {

struct Refusal {
    QString text{};
    QString caption{};
    QString field{};      // the control concerned ("ED_IpAddr"); empty for none
    bool clear = false;   // the field's bad text is not kept
    bool focus = true;    // the field takes the focus (when there is one)
    bool restore = false; // the page reads its values from the device again

    bool operator==(const Refusal&) const = default;
};

// A check's outcome: the first refusal in the page's order, or none.
using Check = std::optional<Refusal>;

// A question the page asks before it writes (OK and Cancel); what follows on each answer is the
// page rules' own.
struct Question {
    QString text{};
    QString caption{};

    bool operator==(const Question&) const = default;
};

} // namespace rules
