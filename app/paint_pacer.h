#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWidget>

// Lets a set of widgets repaint at most once per interval while a long loop
// runs that processes events after every step. Repainting a style-sheet
// table after each file would take about as long as reading the file.
class paint_pacer
{
public:
    paint_pacer(const QList<QWidget*>& widgets, int interval_ms);
    ~paint_pacer();
    paint_pacer(const paint_pacer&) = delete;
    paint_pacer& operator=(const paint_pacer&) = delete;

    // Called once per step: repaints the widgets when the interval has
    // passed since the last time.
    void step();

private:
    void set_enabled(bool enabled);

    QList<QPointer<QWidget>> widgets;
    QElapsedTimer since_paint;
    int interval_ms;
};
