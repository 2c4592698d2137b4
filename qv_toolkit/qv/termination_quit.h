#pragma once

namespace qv {

// Turns SIGTERM (a logout, a plain `kill`) into an orderly quit of the
// application's event loop, so the program ends as if its window had been
// closed: the about-to-quit handlers run and the ExifTool bridge ends its
// process properly instead of leaving it to its death signal. Elsewhere than
// on Unix it does nothing.
class termination_quit
{
public:
    termination_quit() = delete;

    // Needs the application object and its thread. Once per application
    // object; when the object goes, SIGTERM ends the process again at once.
    static void install();
};

} // namespace qv
