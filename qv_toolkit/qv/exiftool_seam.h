#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// Knobs for tests: which program a newly started ExifTool process runs, how
// long the shutdown ladder waits per attempt, and how long a read or write
// waits for its answer. The application never
// touches them; the defaults are the real program and the real waits.
class exiftool_seam
{
public:
    exiftool_seam() = delete;

    // An empty program restores the usual lookup (beside the application,
    // then PATH). Empty arguments keep the bridge's own argument list.
    static void set_program(const QString& program, const QStringList& arguments = {});
    static void set_shutdown_waits(int idle_ms, int busy_ms);
    // 0 restores the application's 60000 ms.
    static void set_request_timeout(int ms);
    static void reset();

    static QString program();
    static QStringList arguments();
    static int shutdown_wait_ms(bool busy);
    static int request_timeout_ms();
};

} // namespace qv
