// The offset panel: what each field's text turns into, that every change
// re-sends the whole offset, the validators, and the form as built.

#include "tab_chain.h"
#include "time_adjustment.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <climits>

namespace {

// Field names left to right. The first six are integer fields and the last is the zone field;
// mid(0, 6) and i < 6 below rely on this split.
const QStringList field_names = {"lineedit_year",   "lineedit_month",  "lineedit_day",     "lineedit_hour",
                                 "lineedit_minute", "lineedit_second", "lineedit_timezone"};
// Caption label names, paired with field_names by index.
const QStringList caption_names = {"label", "label_2", "label_3", "label_4", "label_5", "label_6", "label_7"};

// Missing names abort the run through qFatal, so callers never receive null.
QLineEdit* field(const time_adjustment& panel, const QString& name)
{
    auto* edit = panel.findChild<QLineEdit*>(name);
    if (!edit)
        qFatal("no field %s", qPrintable(name));
    return edit;
}

// One emission as a list: six integers, the zone flag, the zone shift.
QVariantList offset(int year, int month, int day, int hour, int minute, int second, bool alter, double zone)
{
    // Values are in the signal's argument order, so a spy row compares element by element with
    // this list.
    return {year, month, day, hour, minute, second, alter, zone};
}

} // namespace

class tst_time_adjustment : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test and row. Restoring the C default locale keeps a de_DE row from
    // changing how the next row reads "5,5".
    void cleanup();

    void field_text_becomes_offset_data();
    void field_text_becomes_offset();
    void typed_digits_resend_the_whole_offset();
    void typed_lone_minus_counts_as_zero();
    void typed_comma_under_german_locale();
    void emptying_zone_field_drops_the_shift();
    void clear_emits_once_per_filled_field();
    void clear_on_empty_fields_emits_nothing();

    void integer_fields_take_every_int();
    void zone_validator();

    void form_as_built();
    void tooltip_reaches_every_caption_and_field();
    void first_field_gets_focus();
    void german_texts();
};

void tst_time_adjustment::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

// Each row names a locale, one field and its text, and gives the whole offset expected from that
// single emission. Integer fields ignore the locale and read unparsable text as 0: "-", "+" and
// "1,000" all give 0, while INT_MAX and INT_MIN pass through exactly.
void tst_time_adjustment::field_text_becomes_offset_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("expected");

    QTest::newRow("year") << "C" << "lineedit_year" << "12" << offset(12, 0, 0, 0, 0, 0, false, 0.0);
    QTest::newRow("negative month") << "C" << "lineedit_month" << "-3" << offset(0, -3, 0, 0, 0, 0, false, 0.0);
    QTest::newRow("lone minus day") << "C" << "lineedit_day" << "-" << offset(0, 0, 0, 0, 0, 0, false, 0.0);
    QTest::newRow("lone plus hour") << "C" << "lineedit_hour" << "+" << offset(0, 0, 0, 0, 0, 0, false, 0.0);
    // Integers are read without the locale: a group separator is not a number.
    QTest::newRow("grouped minute") << "en_US" << "lineedit_minute" << "1,000"
                                    << offset(0, 0, 0, 0, 0, 0, false, 0.0);
    QTest::newRow("largest second") << "C" << "lineedit_second" << "2147483647"
                                    << offset(0, 0, 0, 0, 0, INT_MAX, false, 0.0);
    QTest::newRow("smallest year") << "C" << "lineedit_year" << "-2147483648"
                                   << offset(INT_MIN, 0, 0, 0, 0, 0, false, 0.0);
    // One past INT_MAX does not wrap to INT_MIN; the failed parse gives 0.
    QTest::newRow("too large year") << "C" << "lineedit_year" << "2147483648" << offset(0, 0, 0, 0, 0, 0, false, 0.0);

    for (const char* locale : {"C", "en_US", "de_DE"})
        QTest::addRow("zone 5.5 %s", locale) << locale << "lineedit_timezone" << "5.5"
                                             << offset(0, 0, 0, 0, 0, 0, true, 5.5);
    QTest::newRow("zone 5,5 de_DE") << "de_DE" << "lineedit_timezone" << "5,5" << offset(0, 0, 0, 0, 0, 0, true, 5.5);
    // Under en_US or C, "5,5" parses to no number, so the shift is 0.0. The zone flag is still
    // true because the field is not empty.
    QTest::newRow("zone 5,5 en_US") << "en_US" << "lineedit_timezone" << "5,5" << offset(0, 0, 0, 0, 0, 0, true, 0.0);
    QTest::newRow("zone 5,5 C") << "C" << "lineedit_timezone" << "5,5" << offset(0, 0, 0, 0, 0, 0, true, 0.0);
    QTest::newRow("zone lone minus") << "C" << "lineedit_timezone" << "-" << offset(0, 0, 0, 0, 0, 0, true, 0.0);
    QTest::newRow("zone negative") << "de_DE" << "lineedit_timezone" << "-12.25"
                                   << offset(0, 0, 0, 0, 0, 0, true, -12.25);
    // Out of range for the validator but left in the field: passed on as is.
    QTest::newRow("zone 20 unclamped") << "C" << "lineedit_timezone" << "20" << offset(0, 0, 0, 0, 0, 0, true, 20.0);
}

// setText alone triggers the panel's change handling, so each row expects exactly one emission.
void tst_time_adjustment::field_text_becomes_offset()
{
    QFETCH(QString, locale);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QVariantList, expected);

    QLocale::setDefault(QLocale(locale));
    time_adjustment panel(nullptr);
    QSignalSpy spy(&panel, &time_adjustment::time_offset_changed);
    ::field(panel, field)->setText(text);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0), expected);
}

// Every keystroke re-sends all eight values, built from the current text of every field. Typing
// "1" then "2" gives year 1, then 12, each time with month 3 and zone 1.5 carried along.
void tst_time_adjustment::typed_digits_resend_the_whole_offset()
{
    time_adjustment panel(nullptr);
    field(panel, "lineedit_month")->setText("3");
    field(panel, "lineedit_timezone")->setText("1.5");
    // The spy starts after setup, so the two setText emissions are not counted.
    QSignalSpy spy(&panel, &time_adjustment::time_offset_changed);

    QLineEdit* year = field(panel, "lineedit_year");
    QTest::keyClick(year, Qt::Key_1);
    QTest::keyClick(year, Qt::Key_2);
    QCOMPARE(year->text(), QStringLiteral("12"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0), offset(1, 3, 0, 0, 0, 0, true, 1.5));
    QCOMPARE(spy.at(1), offset(12, 3, 0, 0, 0, 0, true, 1.5));
}

// A lone "-" in the hour or zone field stays as text but reads as 0. In the zone field it still
// sets the flag, so the flag and the shift are independent.
void tst_time_adjustment::typed_lone_minus_counts_as_zero()
{
    time_adjustment panel(nullptr);
    field(panel, "lineedit_day")->setText("4");
    QSignalSpy spy(&panel, &time_adjustment::time_offset_changed);

    // The validators keep a lone sign as text still being typed.
    QLineEdit* hour = field(panel, "lineedit_hour");
    QTest::keyClick(hour, Qt::Key_Minus);
    QCOMPARE(hour->text(), QStringLiteral("-"));
    QLineEdit* zone = field(panel, "lineedit_timezone");
    QTest::keyClick(zone, Qt::Key_Minus);
    QCOMPARE(zone->text(), QStringLiteral("-"));

    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0), offset(0, 0, 4, 0, 0, 0, false, 0.0));
    QCOMPARE(spy.at(1), offset(0, 0, 4, 0, 0, 0, true, 0.0));
}

// Under de_DE the double validator takes the comma as the decimal separator. Only the last
// emission, -3.5, is checked; those for partial text such as "-" or "-3," are not.
void tst_time_adjustment::typed_comma_under_german_locale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    time_adjustment panel(nullptr);
    QSignalSpy spy(&panel, &time_adjustment::time_offset_changed);
    QTest::keyClicks(field(panel, "lineedit_timezone"), "-3,5");
    QCOMPARE(field(panel, "lineedit_timezone")->text(), QStringLiteral("-3,5"));
    QVERIFY(!spy.isEmpty());
    QCOMPARE(spy.last(), offset(0, 0, 0, 0, 0, 0, true, -3.5));
}

// Emptying the zone field sets the flag back to false and the shift to 0.0, while the other fields
// keep their values.
void tst_time_adjustment::emptying_zone_field_drops_the_shift()
{
    time_adjustment panel(nullptr);
    field(panel, "lineedit_second")->setText("30");
    field(panel, "lineedit_timezone")->setText("2");
    QSignalSpy spy(&panel, &time_adjustment::time_offset_changed);
    field(panel, "lineedit_timezone")->clear();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0), offset(0, 0, 0, 0, 0, 30, false, 0.0));
}

// clear empties the fields in order, and only a field that held text emits. Three filled fields
// give three emissions, each showing the fields emptied so far: after the year, minute -5 and zone
// 9 remain.
void tst_time_adjustment::clear_emits_once_per_filled_field()
{
    time_adjustment panel(nullptr);
    field(panel, "lineedit_year")->setText("1");
    field(panel, "lineedit_minute")->setText("-5");
    field(panel, "lineedit_timezone")->setText("9");
    QSignalSpy spy(&panel, &time_adjustment::time_offset_changed);

    panel.clear();
    // Emptied in field order: year, then minute, then the zone.
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0), offset(0, 0, 0, 0, -5, 0, true, 9.0));
    QCOMPARE(spy.at(1), offset(0, 0, 0, 0, 0, 0, true, 9.0));
    QCOMPARE(spy.at(2), offset(0, 0, 0, 0, 0, 0, false, 0.0));
    for (const QString& name : field_names)
        QVERIFY2(field(panel, name)->text().isEmpty(), qPrintable(name));
}

// Emptying a field that is already empty changes no text, so nothing is emitted.
void tst_time_adjustment::clear_on_empty_fields_emits_nothing()
{
    time_adjustment panel(nullptr);
    QSignalSpy spy(&panel, &time_adjustment::time_offset_changed);
    panel.clear();
    QCOMPARE(spy.count(), 0);
}

// Each integer field owns its validator, and each validator spans the whole int range. Overflow is
// therefore caught only by parsing, as in the "too large year" row.
void tst_time_adjustment::integer_fields_take_every_int()
{
    time_adjustment panel(nullptr);
    for (const QString& name : field_names.mid(0, 6)) {
        QLineEdit* edit = field(panel, name);
        auto* validator = qobject_cast<const QIntValidator*>(edit->validator());
        QVERIFY2(validator, qPrintable(name));
        QCOMPARE(validator->parent(), edit);
        QCOMPARE(validator->bottom(), INT_MIN);
        QCOMPARE(validator->top(), INT_MAX);
    }
}

// Zone input is limited to -12 through 14 with two decimals, but only for typing. setText("20")
// earlier passed through unclamped.
void tst_time_adjustment::zone_validator()
{
    time_adjustment panel(nullptr);
    QLineEdit* edit = field(panel, "lineedit_timezone");
    auto* validator = qobject_cast<const QDoubleValidator*>(edit->validator());
    QVERIFY(validator);
    QCOMPARE(validator->parent(), edit);
    QCOMPARE(validator->bottom(), -12.0);
    QCOMPARE(validator->top(), 14.0);
    QCOMPARE(validator->decimals(), 2);
    QCOMPARE(validator->notation(), QDoubleValidator::StandardNotation);

    // Three decimals and exponents are refused while typing.
    QTest::keyClicks(edit, "1.255");
    // The third decimal is refused, so "1.255" ends as "1.25".
    QCOMPARE(edit->text(), QStringLiteral("1.25"));
    edit->clear();
    QTest::keyClicks(edit, "1e1");
    // StandardNotation refuses the 'e', so "1e1" ends as "11".
    QCOMPARE(edit->text(), QStringLiteral("11"));
}

// The panel has a fixed 569x73 size and the topless border image. Each caption sits above its
// field, and every field starts empty.
void tst_time_adjustment::form_as_built()
{
    time_adjustment panel(nullptr);
    QCOMPARE(panel.objectName(), QStringLiteral("time_adjustment"));
    QCOMPARE(panel.size(), QSize(569, 73));
    QCOMPARE(panel.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QVERIFY(panel.styleSheet().contains("border-image:url(:/gui/panel/border_topless.png) 3 stretch;"));

    const QStringList captions = {"Year", "Month", "Day", "Hour", "Minute", "Second", "Timezone (h)"};
    for (int i = 0; i < field_names.size(); ++i) {
        auto* caption = panel.findChild<QLabel*>(caption_names.at(i));
        QVERIFY2(caption, qPrintable(caption_names.at(i)));
        QCOMPARE(caption->text(), captions.at(i));
        QLineEdit* edit = field(panel, field_names.at(i));
        QCOMPARE(edit->metaObject()->className(), "qv::lineedit");
        // Only the integer fields show "0" as a placeholder, which matches how an empty integer
        // field reads; the zone field has none.
        QCOMPARE(edit->placeholderText(), i < 6 ? QStringLiteral("0") : QString());
        QVERIFY(edit->text().isEmpty());
    }

    // Tab walks the fields left to right.
    QCOMPARE(tab_chain(field(panel, field_names.first()), field_names.size()), field_names);
}

// set_tooltip gives one text to all fourteen widgets, the seven captions and the seven fields.
void tst_time_adjustment::tooltip_reaches_every_caption_and_field()
{
    time_adjustment panel(nullptr);
    panel.set_tooltip("Shift by");
    for (const QString& name : caption_names + field_names) {
        auto* widget = panel.findChild<QWidget*>(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(widget->toolTip(), QStringLiteral("Shift by"));
    }
}

// Focus needs an exposed, active window, so the panel is shown and activated first. Focusing
// minute beforehand proves the call moves focus to year. QTRY polls for up to five seconds because
// focus arrives through window system events.
void tst_time_adjustment::first_field_gets_focus()
{
    time_adjustment panel(nullptr);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.activateWindow();
    field(panel, "lineedit_minute")->setFocus();
    panel.focus_first_field();
    QTRY_VERIFY_WITH_TIMEOUT(field(panel, "lineedit_year")->hasFocus(), 5000);
}

void tst_time_adjustment::german_texts()
{
    QTranslator german;
    QVERIFY(german.load(":/translations/de"));
    QVERIFY(QCoreApplication::installTranslator(&german));
    {
        time_adjustment panel(nullptr);
        QCOMPARE(panel.findChild<QLabel*>("label")->text(), QStringLiteral("Jahr"));
        // Captions are translated; the field placeholders are not checked here.
        QCOMPARE(panel.findChild<QLabel*>("label_6")->text(), QStringLiteral("Sekunde"));
        QCOMPARE(panel.findChild<QLabel*>("label_7")->text(), QStringLiteral("Zeitzone (h)"));
    }
    QCoreApplication::removeTranslator(&german);
}

// QTEST_MAIN runs each private slot, calling cleanup after every function and row.
QTEST_MAIN(tst_time_adjustment)
#include "tst_time_adjustment.moc"
