/*
 * A panel of radio buttons for choosing a date format and a time format. Each click stores the
 * choice in QSettings and emits the combined "date - time" format string. At construction the
 * stored choice is read back and the matching radios are checked.
 */
#include "datetime_format.h"
#include "ui_datetime_format.h"

#include <QFont>
#include <QSettings>

// The order matches the radio list in load_settings: entry i checks radio i.
const QStringList datetime_format::date_formats = {
    QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd.MM.yyyy"), QStringLiteral("dd-MM-yyyy"),
    QStringLiteral("yyyy/MM/dd"), QStringLiteral("yyyy.MM.dd"), QStringLiteral("yyyy-MM-dd"),
    QStringLiteral("MM/dd/yyyy")};

const QStringList datetime_format::time_formats = {QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm")};

namespace {

const QString date_key = QStringLiteral("date_format");
const QString time_key = QStringLiteral("time_format");

} // namespace

datetime_format::datetime_format(QWidget* parent) : QWidget(parent), ui(new Ui::datetime_format)
{
    ui->setupUi(this);
    load_settings();

    // The family name is resolved by the substitution the main window sets
    // up when it registers the fonts.
    QFont caption_font(QStringLiteral("FreeSansBold"));
    caption_font.setWeight(QFont::Bold);
    caption_font.setPointSize(11);
    ui->label->setFont(caption_font);
    ui->label_2->setFont(caption_font);
}

datetime_format::~datetime_format()
{
    delete ui;
}

// The defaults give "dd.MM.yyyy - HH:mm:ss".
QString datetime_format::current_format() const
{
    // One substitution, so a percent sign inside a format stays literal.
    return QStringLiteral("%1 - %2").arg(date_format, time_format);
}

void datetime_format::on_rb_ddmmyyyy_slash_clicked()
{
    date_format = date_formats.at(0);
    notify_changed();
}

void datetime_format::on_rb_ddmmyyyy_dot_clicked()
{
    date_format = date_formats.at(1);
    notify_changed();
}

void datetime_format::on_rb_ddmmyyyy_dash_clicked()
{
    date_format = date_formats.at(2);
    notify_changed();
}

void datetime_format::on_rb_yyyymmdd_slash_clicked()
{
    date_format = date_formats.at(3);
    notify_changed();
}

void datetime_format::on_rb_yyyymmdd_dot_clicked()
{
    date_format = date_formats.at(4);
    notify_changed();
}

void datetime_format::on_rb_yyyymmdd_dash_clicked()
{
    date_format = date_formats.at(5);
    notify_changed();
}

void datetime_format::on_rb_mmddyyyy_slash_clicked()
{
    date_format = date_formats.at(6);
    notify_changed();
}

void datetime_format::on_rb_hhmmss_clicked()
{
    time_format = time_formats.at(0);
    notify_changed();
}

void datetime_format::on_rb_hhmm_clicked()
{
    time_format = time_formats.at(1);
    notify_changed();
}

// Each choice is saved at once, before listeners get the new format.
void datetime_format::notify_changed()
{
    save_settings();
    emit format_changed(current_format());
}

void datetime_format::load_settings()
{
    static QSettings settings;
    // Stored texts are not checked against the lists: a text that matches no radio stays the
    // format in use, even though no radio shows it.
    date_format = settings.value(date_key, date_formats.at(1)).toString();
    time_format = settings.value(time_key, time_formats.at(0)).toString();

    // A text that matches no radio leaves the form's default checked: an
    // exclusive group ignores unchecking its checked button.
    const QList<QRadioButton*> date_radios = {ui->rb_ddmmyyyy_slash, ui->rb_ddmmyyyy_dot,   ui->rb_ddmmyyyy_dash,
                                              ui->rb_yyyymmdd_slash, ui->rb_yyyymmdd_dot,   ui->rb_yyyymmdd_dash,
                                              ui->rb_mmddyyyy_slash};
    for (int i = 0; i < date_radios.size(); ++i)
        date_radios.at(i)->setChecked(date_format == date_formats.at(i));
    // The time radios are set one by one, in the same way as the date list, with the same rule for
    // a text that matches neither.
    ui->rb_hhmmss->setChecked(time_format == time_formats.at(0));
    ui->rb_hhmm->setChecked(time_format == time_formats.at(1));
}

void datetime_format::save_settings()
{
    // This is a separate static instance from the one in load_settings, but it reads and writes
    // the same application settings.
    static QSettings settings;
    settings.setValue(date_key, date_format);
    settings.setValue(time_key, time_format);
}
