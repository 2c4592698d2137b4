#pragma once

#include <QProcess>

namespace qv {

// The process an ExifTool runs in. On Linux it cannot outlive the thread that
// started it: when that thread ends (with it the program, however it ends)
// the process gets SIGINT. A stay-open ExifTool whose input is gone would
// otherwise poll for more, forever; SIGINT, unlike SIGTERM, lets it finish
// copying a rewritten file back over the photo before it exits. The process
// must therefore be started from a thread that lives as long as the bridge.
// On Unix it ignores SIGTERM, SIGHUP and SIGQUIT, which would cut such a copy
// short: it ends through its end command, SIGINT, or a kill by the program.
class exiftool_process : public QProcess
{
public:
    explicit exiftool_process(QObject* parent = nullptr);

    // Asks the process to end as ExifTool's own Ctrl-C does: at once, unless
    // it is copying a rewritten file back, in which case it ends after that.
    void interrupt();

    // Gives the process up without ending it: the object reports it as not
    // running and may then be destroyed, which no longer kills the process.
    // Its pipes close with the object, so it must have been told to end.
    void let_go();

protected:
    void setupChildProcess() override;

private:
    const qint64 parent_pid;
};

} // namespace qv
