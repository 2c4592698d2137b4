/*
 * Turns the offset panel's seven text fields into numbers and sends the complete offset on every
 * edit. Each field's slot parses its text into one member, and emit_offset then sends all members
 * together through time_offset_changed. The validators limit what can be typed, and the parse
 * helpers map whatever still gets through, such as empty text or a lone sign, to a usable value.
 * The zone shift counts as set whenever its field holds any text.
 */
#include "time_adjustment.h"
#include "ui_time_adjustment.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QLocale>

namespace {

// Anything that is not a plain number (empty, a lone sign, group separators)
// counts as no shift.
int parse_integer(const QString& text)
{
    bool ok = false;
    // Empty text or "-" fails toInt and gives 0, while "-3" gives -3.
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// The full stop is always accepted; the user's own decimal separator as well,
// since the validator lets a comma through under a German locale.
double parse_timezone(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok)
        return value;
    return QLocale().toDouble(text);
}

} // namespace

time_adjustment::time_adjustment(QWidget* parent) : QWidget(parent), ui(new Ui::time_adjustment)
{
    ui->setupUi(this);

    for (QLineEdit* field : {static_cast<QLineEdit*>(ui->lineedit_year), static_cast<QLineEdit*>(ui->lineedit_month),
                             static_cast<QLineEdit*>(ui->lineedit_day), static_cast<QLineEdit*>(ui->lineedit_hour),
                             static_cast<QLineEdit*>(ui->lineedit_minute), static_cast<QLineEdit*>(ui->lineedit_second)})
        field->setValidator(new QIntValidator(field));

    // The validator allows -12 to 14 with two decimals, but intermediate input such as "20" still
    // reaches textChanged, so the shift can leave that range.
    auto* zone_validator = new QDoubleValidator(-12.0, 14.0, 2, ui->lineedit_timezone);
    zone_validator->setNotation(QDoubleValidator::StandardNotation);
    ui->lineedit_timezone->setValidator(zone_validator);
}

time_adjustment::~time_adjustment()
{
    delete ui;
}

void time_adjustment::clear()
{
    // Each field that held text emits textChanged, which runs its slot. Clearing therefore resends
    // the offset once per changed field and ends with every part 0 and the zone shift off.
    ui->lineedit_year->setText(QString());
    ui->lineedit_month->setText(QString());
    ui->lineedit_day->setText(QString());
    ui->lineedit_hour->setText(QString());
    ui->lineedit_minute->setText(QString());
    ui->lineedit_second->setText(QString());
    ui->lineedit_timezone->setText(QString());
}

void time_adjustment::focus_first_field()
{
    ui->lineedit_year->setFocus(Qt::OtherFocusReason);
}

void time_adjustment::set_tooltip(const QString& text)
{
    for (QWidget* widget : {static_cast<QWidget*>(ui->label), static_cast<QWidget*>(ui->label_2),
                            static_cast<QWidget*>(ui->label_3), static_cast<QWidget*>(ui->label_4),
                            static_cast<QWidget*>(ui->label_5), static_cast<QWidget*>(ui->label_6),
                            static_cast<QWidget*>(ui->label_7), static_cast<QWidget*>(ui->lineedit_year),
                            static_cast<QWidget*>(ui->lineedit_month), static_cast<QWidget*>(ui->lineedit_day),
                            static_cast<QWidget*>(ui->lineedit_hour), static_cast<QWidget*>(ui->lineedit_minute),
                            static_cast<QWidget*>(ui->lineedit_second), static_cast<QWidget*>(ui->lineedit_timezone)})
        widget->setToolTip(text);
}

void time_adjustment::on_lineedit_year_textChanged(const QString& arg1)
{
    year = parse_integer(arg1);
    emit_offset();
}

void time_adjustment::on_lineedit_month_textChanged(const QString& arg1)
{
    month = parse_integer(arg1);
    emit_offset();
}

void time_adjustment::on_lineedit_day_textChanged(const QString& arg1)
{
    day = parse_integer(arg1);
    emit_offset();
}

void time_adjustment::on_lineedit_hour_textChanged(const QString& arg1)
{
    hour = parse_integer(arg1);
    emit_offset();
}

void time_adjustment::on_lineedit_minute_textChanged(const QString& arg1)
{
    minute = parse_integer(arg1);
    emit_offset();
}

void time_adjustment::on_lineedit_second_textChanged(const QString& arg1)
{
    second = parse_integer(arg1);
    emit_offset();
}

void time_adjustment::on_lineedit_timezone_textChanged(const QString& arg1)
{
    timezone = parse_timezone(arg1);
    emit_offset();
}

void time_adjustment::emit_offset()
{
    emit time_offset_changed(year, month, day, hour, minute, second, alter_timezone(), timezone);
}

bool time_adjustment::alter_timezone() const
{
    // Any text turns the shift on, even a lone sign that parses to 0; an emptied field turns it
    // off.
    return !ui->lineedit_timezone->text().isEmpty();
}
