#pragma once

namespace qv {

// Switches the settings store to an INI file shared by every user of the
// device, when the public folder holds one for this application.
void use_device_global_configuration();

} // namespace qv
