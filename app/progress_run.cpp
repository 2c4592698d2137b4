#include "progress_run.h"

progress_run::progress_run(QProgressDialog& dialog, int steps)
    : dialog(&dialog)
{
    dialog.setRange(0, steps);
    // The first value starts the timer that shows the dialog; with no step
    // to take there is nothing to show.
    if (steps > 0)
        dialog.setValue(0);
}

progress_run::~progress_run()
{
    if (dialog)
        dialog->reset();
}
