#pragma once

#include <QPointer>
#include <QProgressDialog>

// One run of a progress dialog over a number of steps, from its first value
// until the dialog is hidden again. QProgressDialog hides itself only when
// the value reaches the maximum of a range with at least one step: a run of
// none would show it once its minimum duration has passed and leave it up
// for good, and so would a run that ends early. Here the end of the run
// hides it, however the run ends.
class progress_run
{
public:
    progress_run(QProgressDialog& dialog, int steps);
    ~progress_run();
    progress_run(const progress_run&) = delete;
    progress_run& operator=(const progress_run&) = delete;

private:
    QPointer<QProgressDialog> dialog;
};
