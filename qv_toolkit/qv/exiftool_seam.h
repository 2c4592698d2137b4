#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// Knobs for tests: which program a newly started ExifTool process runs, and
// how long the shutdown ladder waits per attempt. The application never
// touches them; the defaults are the real program and the real waits.
class exiftool_seam
{
public:
    exiftool_seam() = delete;

    // An empty program restores the usual lookup (beside the application,
    // then PATH). Empty arguments keep the bridge's own argument list.
    static void set_program(const QString& program, const QStringList& arguments = {});
    static void set_shutdown_waits(int idle_ms, int busy_ms);
    static void reset();

    static QString program();
    static QStringList arguments();
    static int shutdown_wait_ms(bool busy);
};

} // namespace qv
