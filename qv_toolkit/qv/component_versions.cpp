/*
 * Exposes the revision strings built in as macros in three forms: as a map by component name, as a
 * copy of that map, and as a report text, together with the application's own entry.
 */
#include "qv/component_versions.h"

#include "component_revisions.h"

namespace qv {

const std::map<std::string, std::string> component_versions = {
    {"application", HORALTO_REVISION_APPLICATION},
    {"qv_infrastructure", HORALTO_REVISION_QV_INFRASTRUCTURE},
    {"qv_toolkit", HORALTO_REVISION_QV_TOOLKIT},
};

std::string component_version_report()
{
    const std::map<std::string, std::string> versions = component_versions;
    std::string report;
    // std::map keeps its keys in order, so the report lists application, qv_infrastructure and
    // qv_toolkit in that order.
    for (const auto& [name, revision] : versions)
        report += "Component: " + name + "\tVersion: " + revision + "\n";
    return report;
}

std::map<std::string, std::string> get_component_versions()
{
    return component_versions;
}

std::string application_revision()
{
    return HORALTO_REVISION_APPLICATION;
}

} // namespace qv
