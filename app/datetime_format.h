#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace Ui {
class datetime_format;
}

// Format panel: the user picks how the table shows dates and times. The
// choice is remembered and every click re-sends the combined format.
class datetime_format : public QWidget
{
    Q_OBJECT

public:
    explicit datetime_format(QWidget* parent = nullptr);
    ~datetime_format() override;

    QString current_format() const;

    // In the order of the radios: day first (slash, dot, dash), year first
    // (slash, dot, dash), month first.
    static const QStringList date_formats;
    static const QStringList time_formats;

signals:
    void format_changed(QString datetime_format);

private slots:
    void on_rb_ddmmyyyy_slash_clicked();
    void on_rb_ddmmyyyy_dot_clicked();
    void on_rb_ddmmyyyy_dash_clicked();
    void on_rb_yyyymmdd_slash_clicked();
    void on_rb_yyyymmdd_dot_clicked();
    void on_rb_yyyymmdd_dash_clicked();
    void on_rb_mmddyyyy_slash_clicked();
    void on_rb_hhmmss_clicked();
    void on_rb_hhmm_clicked();

private:
    void notify_changed();
    void load_settings();
    void save_settings();

    Ui::datetime_format* ui;
    QString date_format;
    QString time_format;
};
