#pragma once
// The device's capability flags as pages read them: the names of rules/capabilities.h. A page
// reads them from the capabilities its opener gave it (Page::flag), never from a window.
#include "rules/capabilities.h"

namespace pages {
using rules::Flag;
namespace flags = rules::flags;
} // namespace pages
