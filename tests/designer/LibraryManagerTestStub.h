#pragma once
// Until the library controller lands, the designer's tests link this stand-in: it keeps
// the carousels, slides the panels as the library does, and records the call-backs the
// designer makes so the tests can check their order.

#include <string>
#include <vector>

namespace petri::testing {

/// Call-backs into the library since the last Clear, as "LoadUnit",
/// "RefreshSpecialUnit <id>" and "RemoveUnit <path> <id>".
std::vector<std::string>& LibraryCalls();

}  // namespace petri::testing
