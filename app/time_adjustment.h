/*
 * Declares the offset panel. Its private slots follow uic's on_<object>_<signal> naming, so
 * setupUi connects them to the line edits by name, and renaming a field or a slot breaks that
 * link. Each slot stores one parsed field. time_offset_changed carries all six parts plus the zone
 * flag and shift, so a receiver never needs earlier values.
 */
#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class time_adjustment;
}

// Offset panel: seven fields for the shift in years to seconds and an
// optional time-zone shift. Every edit re-sends the whole offset.
class time_adjustment : public QWidget
{
    Q_OBJECT

public:
    explicit time_adjustment(QWidget* parent = nullptr);
    ~time_adjustment() override;

    void clear();
    void focus_first_field();
    void set_tooltip(const QString& text);

signals:
    void time_offset_changed(int year, int month, int day, int hour, int minute, int second, bool alter_timezone,
                             double timezone);

private slots:
    void on_lineedit_year_textChanged(const QString& arg1);
    void on_lineedit_month_textChanged(const QString& arg1);
    void on_lineedit_day_textChanged(const QString& arg1);
    void on_lineedit_hour_textChanged(const QString& arg1);
    void on_lineedit_minute_textChanged(const QString& arg1);
    void on_lineedit_second_textChanged(const QString& arg1);
    void on_lineedit_timezone_textChanged(const QString& arg1);

private:
    void emit_offset();
    bool alter_timezone() const;

    Ui::time_adjustment* ui;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // The shift in hours, possibly fractional; it only counts while the zone field holds text.
    double timezone = 0.0;
};
