// The format panel: what is remembered and emitted per click, what a stored
// choice checks at start, and the form as built.

#include "datetime_format.h"
#include "tab_chain.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

namespace {

// Date radio object names in form order. Index i here pairs with dates.at(i) in
// click_stores_and_emits_data and with texts.at(i) in form_as_built, so reordering one list means
// reordering the others.
const QStringList date_radios = {"rb_ddmmyyyy_slash", "rb_ddmmyyyy_dot", "rb_ddmmyyyy_dash", "rb_yyyymmdd_slash",
                                 "rb_yyyymmdd_dot",   "rb_yyyymmdd_dash", "rb_mmddyyyy_slash"};
// Time radios, appended after the date radios wherever a full ordering is built.
const QStringList time_radios = {"rb_hhmmss", "rb_hhmm"};

// Finds a radio by object name anywhere under the panel. A missing name aborts the whole run
// through qFatal instead of returning null, so callers dereference the result directly.
QRadioButton* radio(const datetime_format& panel, const QString& name)
{
    auto* button = panel.findChild<QRadioButton*>(name);
    if (!button)
        qFatal("no radio %s", qPrintable(name));
    return button;
}

// Names of the checked radios in date-then-time order. A correct panel yields exactly two names,
// one per group, with the date first.
QStringList checked_radios(const datetime_format& panel)
{
    QStringList names;
    for (const QString& name : date_radios + time_radios)
        if (radio(panel, name)->isChecked())
            names << name;
    return names;
}

// Reads through a default-constructed QSettings, which uses the names set in initTestCase. An
// absent key gives an invalid QVariant, which is how "never written" is told apart from an empty
// string.
QVariant stored(const char* key)
{
    return QSettings().value(QLatin1String(key));
}

} // namespace

class tst_datetime_format : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void defaults_without_stored_keys();
    void click_stores_and_emits_data();
    void click_stores_and_emits();
    void date_then_time_click();
    void click_on_checked_radio_stores_and_emits_again();
    void stored_choice_is_checked_data();
    void stored_choice_is_checked();
    void stored_text_matching_no_radio();

    void form_as_built();
    void caption_font();
    void german_texts();
};

// Runs once before all tests. Setting both names fixes the store that default-constructed
// QSettings use, so the tests and the panel read and write the same keys.
void tst_datetime_format::initTestCase()
{
    QCoreApplication::setOrganizationName("Quorvane");
    QCoreApplication::setApplicationName("Horalto");
}

// Runs before every test function and every data row. Removing both keys makes each case start
// like a first launch, so a choice stored by one case never checks a radio in the next.
void tst_datetime_format::init()
{
    QSettings settings;
    settings.remove("date_format");
    settings.remove("time_format");
}

// With neither key stored, the panel falls back to the day-first dotted date and the seconds time,
// and joins the two halves with " - ".
void tst_datetime_format::defaults_without_stored_keys()
{
    datetime_format panel(nullptr);
    QCOMPARE(checked_radios(panel), QStringList({"rb_ddmmyyyy_dot", "rb_hhmmss"}));
    QCOMPARE(panel.current_format(), QStringLiteral("dd.MM.yyyy - HH:mm:ss"));
    // Reading does not write.
    QVERIFY(!stored("date_format").isValid());
    QVERIFY(!stored("time_format").isValid());
}

// One row per radio. Date rows pair date_radios.at(i) with dates.at(i) and expect the default time
// "HH:mm:ss". Time rows expect the default date "dd.MM.yyyy", because a click in one group leaves
// the other group at its default.
void tst_datetime_format::click_stores_and_emits_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    const QStringList dates = {"dd/MM/yyyy", "dd.MM.yyyy", "dd-MM-yyyy", "yyyy/MM/dd",
                               "yyyy.MM.dd", "yyyy-MM-dd", "MM/dd/yyyy"};
    for (int i = 0; i < date_radios.size(); ++i)
        QTest::newRow(qPrintable(date_radios.at(i))) << date_radios.at(i) << dates.at(i) << "HH:mm:ss";
    QTest::newRow("rb_hhmmss") << "rb_hhmmss" << "dd.MM.yyyy" << "HH:mm:ss";
    QTest::newRow("rb_hhmm") << "rb_hhmm" << "dd.MM.yyyy" << "HH:mm";
}

// For the row rb_yyyymmdd_dot, a click must check the radio and emit once with "yyyy.MM.dd -
// HH:mm:ss". current_format must report the same text, and both halves must be stored separately,
// including the half that was not clicked.
void tst_datetime_format::click_stores_and_emits()
{
    QFETCH(QString, radio);
    QFETCH(QString, date);
    QFETCH(QString, time);
    // Guards the tables above, which assume seven date and two time formats. A format added to the
    // panel without a matching row fails here.
    QCOMPARE(datetime_format::date_formats.size(), 7);
    QCOMPARE(datetime_format::time_formats.size(), 2);

    datetime_format panel(nullptr);
    QSignalSpy spy(&panel, &datetime_format::format_changed);
    // The leading :: selects the file-local helper, which the QFETCH variable named radio hides in
    // this scope.
    QTest::mouseClick(::radio(panel, radio), Qt::LeftButton);
    QVERIFY(::radio(panel, radio)->isChecked());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), date + " - " + time);
    QCOMPARE(panel.current_format(), date + " - " + time);
    QCOMPARE(stored("date_format").toString(), date);
    QCOMPARE(stored("time_format").toString(), time);
}

// Clicks in the two groups compose. The second emission keeps the first click's date and replaces
// only the time: "yyyy-MM-dd - HH:mm:ss", then "yyyy-MM-dd - HH:mm".
void tst_datetime_format::date_then_time_click()
{
    datetime_format panel(nullptr);
    QSignalSpy spy(&panel, &datetime_format::format_changed);
    radio(panel, "rb_yyyymmdd_dash")->click();
    radio(panel, "rb_hhmm")->click();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("yyyy-MM-dd - HH:mm:ss"));
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("yyyy-MM-dd - HH:mm"));
    QCOMPARE(stored("date_format").toString(), QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(stored("time_format").toString(), QStringLiteral("HH:mm"));
    QCOMPARE(checked_radios(panel), QStringList({"rb_yyyymmdd_dash", "rb_hhmm"}));

    // The next start shows the remembered choice.
    datetime_format again(nullptr);
    QCOMPARE(checked_radios(again), QStringList({"rb_yyyymmdd_dash", "rb_hhmm"}));
    QCOMPARE(again.current_format(), QStringLiteral("yyyy-MM-dd - HH:mm"));
}

// A click on the radio that is already checked is not ignored. Each click emits and rewrites the
// store.
void tst_datetime_format::click_on_checked_radio_stores_and_emits_again()
{
    datetime_format panel(nullptr);
    QSignalSpy spy(&panel, &datetime_format::format_changed);
    radio(panel, "rb_ddmmyyyy_dot")->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(stored("date_format").toString(), QStringLiteral("dd.MM.yyyy"));
    QCOMPARE(stored("time_format").toString(), QStringLiteral("HH:mm:ss"));

    // Deleting only the date key between clicks shows that the second click writes it again,
    // rather than leaving the first write in place.
    QSettings().remove("date_format");
    radio(panel, "rb_ddmmyyyy_dot")->click();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("dd.MM.yyyy - HH:mm:ss"));
    QCOMPARE(stored("date_format").toString(), QStringLiteral("dd.MM.yyyy"));
    QVERIFY(radio(panel, "rb_ddmmyyyy_dot")->isChecked());
}

// Each row stores texts that match a radio pair and expects that pair, not the defaults, to be
// checked at construction.
void tst_datetime_format::stored_choice_is_checked_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QStringList>("checked");
    QTest::newRow("month first, short time") << "MM/dd/yyyy" << "HH:mm" << QStringList{"rb_mmddyyyy_slash", "rb_hhmm"};
    QTest::newRow("year first dots") << "yyyy.MM.dd" << "HH:mm:ss"
                                     << QStringList{"rb_yyyymmdd_dot", "rb_hhmmss"};
    QTest::newRow("day first slash") << "dd/MM/yyyy" << "HH:mm" << QStringList{"rb_ddmmyyyy_slash", "rb_hhmm"};
}

void tst_datetime_format::stored_choice_is_checked()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QStringList, checked);
    {
        // The block ends before the panel is built, so this QSettings is destroyed, and its writes
        // synced, before the panel reads them.
        QSettings settings;
        settings.setValue("date_format", date);
        settings.setValue("time_format", time);
    }
    datetime_format panel(nullptr);
    QCOMPARE(checked_radios(panel), checked);
    QCOMPARE(panel.current_format(), date + " - " + time);
}

// Stored texts that match no radio are still used for the format, while both groups keep their
// default radios checked.
void tst_datetime_format::stored_text_matching_no_radio()
{
    {
        QSettings settings;
        settings.setValue("date_format", "yyyy-dd-MM %2");
        settings.setValue("time_format", "hh:mm ap");
    }
    datetime_format panel(nullptr);
    // Used as stored, the percent sign included; the form's defaults stay checked.
    QCOMPARE(panel.current_format(), QStringLiteral("yyyy-dd-MM %2 - hh:mm ap"));
    QCOMPARE(checked_radios(panel), QStringList({"rb_ddmmyyyy_dot", "rb_hhmmss"}));

    // Created after construction, so the spy counts only the two clicks below.
    QSignalSpy spy(&panel, &datetime_format::format_changed);
    radio(panel, "rb_hhmm")->click();
    // A time click keeps the unmatched date text and writes it back to the store unchanged next to
    // the new time.
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("yyyy-dd-MM %2 - HH:mm"));
    QCOMPARE(stored("date_format").toString(), QStringLiteral("yyyy-dd-MM %2"));
    // A date click replaces the unmatched text with that radio's own format.
    radio(panel, "rb_yyyymmdd_slash")->click();
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("yyyy/MM/dd - HH:mm"));
    QCOMPARE(stored("date_format").toString(), QStringLiteral("yyyy/MM/dd"));
}

void tst_datetime_format::form_as_built()
{
    datetime_format panel(nullptr);
    QCOMPARE(panel.objectName(), QStringLiteral("datetime_format"));
    QCOMPARE(panel.size(), QSize(443, 144));
    QCOMPARE(panel.maximumHeight(), 144);
    QCOMPARE(panel.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QVERIFY(panel.styleSheet().contains("border-image:url(:/gui/panel/border.png) 3 stretch;"));
    QCOMPARE(panel.findChild<QLabel*>("label")->text(), QStringLiteral("Date Format"));
    QCOMPARE(panel.findChild<QLabel*>("label_2")->text(), QStringLiteral("Time Format"));

    const QStringList texts = {"DD/MM/YYYY", "DD.MM.YYYY", "DD-MM-YYYY", "YYYY/MM/DD",
                               "YYYY.MM.DD", "YYYY-MM-DD", "MM/DD/YYYY", "hh:mm:ss", "hh:mm"};
    const QStringList order = date_radios + time_radios;
    auto* date_group = panel.findChild<QButtonGroup*>("buttongroup_date");
    auto* time_group = panel.findChild<QButtonGroup*>("buttongroup_time");
    QVERIFY(date_group && time_group);
    // Both groups are exclusive, so each holds at most one checked radio. checked_radios relies on
    // this when two names are expected.
    QVERIFY(date_group->exclusive() && time_group->exclusive());
    for (int i = 0; i < order.size(); ++i) {
        QRadioButton* button = radio(panel, order.at(i));
        const bool is_date = i < date_radios.size();
        // Each radio is a QRadioButton subclass, since findChild found it as one, reporting the
        // class name compared here.
        QCOMPARE(button->metaObject()->className(), "qv::radio");
        QCOMPARE(button->text(), texts.at(i));
        QCOMPARE(button->toolTip(), is_date ? QStringLiteral("Change the date display format")
                                            : QStringLiteral("Change the time display format"));
        QCOMPARE(button->group(), is_date ? date_group : time_group);
    }

    // Tab order: the seven date radios in table order, then the two time radios.
    QCOMPARE(tab_chain(radio(panel, order.first()), order.size()), order);
}

void tst_datetime_format::caption_font()
{
    // The bold face from the program's own resources, not from wherever the
    // system keeps its fonts; its family is mapped onto the file's real
    // family to see the caption really is bold FreeSans.
    const QString file = ":/images/FreeSansBold.ttf";
    // addApplicationFont returns -1 when the resource can't be loaded, so a missing font fails
    // here with the path as the message.
    QVERIFY2(QFontDatabase::addApplicationFont(file) >= 0, qPrintable(file));
    QFont::insertSubstitution("FreeSansBold", "FreeSans");

    datetime_format panel(nullptr);
    for (const char* name : {"label", "label_2"}) {
        const QFont font = panel.findChild<QLabel*>(name)->font();
        QCOMPARE(font.family(), QStringLiteral("FreeSansBold"));
        // 75 is the bold weight on Qt 5's QFont weight scale.
        QCOMPARE(font.weight(), 75);
        QCOMPARE(font.pointSize(), 11);
        const QFontInfo info(font);
        QCOMPARE(info.family(), QStringLiteral("FreeSans"));
        QVERIFY(info.bold());
    }
    // Drops the substitution so later tests resolve the family normally.
    QFont::removeSubstitutions("FreeSansBold");
}

void tst_datetime_format::german_texts()
{
    QTranslator german;
    // load returns false when the resource is absent, so the test stops before anything is
    // installed.
    QVERIFY(german.load(":/translations/de"));
    QVERIFY(QCoreApplication::installTranslator(&german));
    {
        // Built inside the block so the panel is destroyed before the translator is removed.
        datetime_format panel(nullptr);
        QCOMPARE(panel.findChild<QLabel*>("label")->text(), QStringLiteral("Datumsformat"));
        QCOMPARE(panel.findChild<QLabel*>("label_2")->text(), QStringLiteral("Zeitformat"));
        QCOMPARE(radio(panel, "rb_yyyymmdd_dash")->text(), QStringLiteral("JJJJ-MM-TT"));
        QCOMPARE(radio(panel, "rb_hhmm")->toolTip(), QString::fromUtf8("Anzeigeformat der Uhrzeit ändern"));
        // The formats themselves are not translated.
        QCOMPARE(panel.current_format(), QStringLiteral("dd.MM.yyyy - HH:mm:ss"));
    }
    QCoreApplication::removeTranslator(&german);
}

// QTEST_MAIN creates the application and runs each private slot as a test, calling init before
// every function and row.
QTEST_MAIN(tst_datetime_format)
#include "tst_datetime_format.moc"
