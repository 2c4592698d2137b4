#pragma once

#include <map>
#include <string>

namespace qv {

// Source revision of every component the program is built from, by component
// name. Filled during static initialisation from the revisions read when the
// program was built, and never changed afterwards, so any thread may read it.
extern const std::map<std::string, std::string> component_versions;

// One line per component in name order: "Component: <name>\tVersion: <revision>\n".
std::string component_version_report();
std::map<std::string, std::string> get_component_versions();
// The application's own revision, the same text as its component entry.
std::string application_revision();

} // namespace qv
