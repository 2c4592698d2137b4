// The questions the fix asks before it writes anything, over tables whose
// tags come from memory: nothing here reaches ExifTool.

#include "../model/memory_model.h"
#include "exif_cache.h"
#include "timestamp_fix.h"

#include "modal_answer.h"

#include <QProgressDialog>
#include <QtTest>

namespace {

// Builds a file's tags with a recording time and a file date of the same text plus "+00:00". Each
// extra entry is split at its first '=', so "IPTC:TimeCreated=10:00:00+01:00" gives the key
// "IPTC:TimeCreated" and the value "10:00:00+01:00".
exif_tag_map recorded(const QString& time, const QStringList& more = {})
{
    exif_tag_map tags{{"ExifIFD:DateTimeOriginal", time}, {"System:FileModifyDate", time + "+00:00"}};
    for (const QString& pair : more)
        tags.insert(pair.section('=', 0, 0), pair.section('=', 1));
    return tags;
}

} // namespace

// Every test builds its own table. The parent widget, the progress dialog and undo_map belong to
// the test object and are handed to each timestamp_fix it makes.
class tst_fix_checks : public QObject
{
    Q_OBJECT

    QWidget parent;
    QProgressDialog progress;
    timestamp_fix::undo_map_type undo_map;

    // A table of the given files, loaded from memory.
    std::unique_ptr<memory_model> table(const QMap<QString, exif_tag_map>& files)
    {
        // file_tags is filled before any row is added.
        auto model = std::make_unique<memory_model>();
        model->file_tags = files;
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            model->add_file(it.key(), true);
        return model;
    }

    // Runs the checks with the buttons given, box after box; returns whether
    // the fix may go on and what the boxes showed.
    bool confirm(table_data_model& model, const QList<QMessageBox::StandardButton>& answers,
                 QList<seen_box>& shown)
    {
        const auto seen = answer_boxes(answers);
        // A new timestamp_fix is made for each call, so nothing carries over from one call to the
        // next except what the model holds, such as an offset set earlier.
        timestamp_fix fix(&parent, model, progress, undo_map);
        const bool go_on = fix.confirm();
        // Closes the answering once confirm has returned. The answer list may be longer than the
        // boxes shown, and shown then holds just the boxes that appeared.
        seen->cancelled = true;
        shown = seen->boxes;
        return go_on;
    }

private slots:
    void cleanup();
    void cr3_files_are_counted_whatever_the_case();
    void cr3_question_only_with_a_shift();
    void zone_question_comes_before_the_1972_question();
    void abort_at_the_zone_question_asks_nothing_more();
    void new_time_of_exactly_1972_does_not_count();
    void unzoned_counts_only_rows_with_both_times_and_iptc();
    void empty_table_asks_nothing();
};

void tst_fix_checks::cleanup()
{
    // The cache is a single shared instance, so it is emptied after each test to keep one test's
    // entries out of the next.
    exif_cache::instance()->info.clear();
    exif_cache::instance()->tags.clear();
}

void tst_fix_checks::cr3_files_are_counted_whatever_the_case()
{
    const exif_tag_map tags = recorded("2020:01:01 10:00:00");
    // Only a.CR3 and c.CR3 end in "cr3" in any case; d.cr2 and the others do not, so the box
    // counts 2.
    auto model = table({{"/p/a.CR3", tags}, {"/p/b.jpg", tags}, {"/p/c.CR3", tags}, {"/p/d.cr2", tags},
                        {"/p/e.png", tags}});
    // Years, months, days, hours, minutes and seconds are all zero. The seventh argument turns on
    // setting the zone, with 1.0 hours, and that alone raises the CR3 question.
    model->datetime_offset_changed(0, 0, 0, 0, 0, 0, true, 1.0);

    QList<seen_box> shown;
    QVERIFY(!confirm(*model, {QMessageBox::No}, shown));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, QStringLiteral("Continue?"));
    QCOMPARE(shown[0].text, QStringLiteral("Trying to alter/set timezone of 2 CR3 images.\nThe CR3 format does not "
                                           "support timezone information.\nAll other values except the timezone "
                                           "will work normally."));
    QCOMPARE(shown[0].buttons.size(), 2);
    QVERIFY(shown[0].buttons.contains("Continue") && shown[0].buttons.contains("Abort"));

    // The same table answered Yes goes on. The 2020 dates raise no 1972 question, so one box is
    // shown again.
    QVERIFY(confirm(*model, {QMessageBox::Yes}, shown));
    QCOMPARE(shown.size(), 1);
}

void tst_fix_checks::cr3_question_only_with_a_shift()
{
    // Without a shift the CR3 files are not asked about, but an early time is.
    auto model = table({{"/p/a.cr3", recorded("1960:01:01 10:00:00")}});
    QList<seen_box> shown;
    QVERIFY(confirm(*model, {QMessageBox::Yes}, shown));
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.startsWith("1 files would be assigned a recording time prior to the 1st of January 1972"));

    // With a shift the 1972 question is not asked.
    model->datetime_offset_changed(0, 0, 0, 0, 0, 0, true, 0.0);
    // The shift is 0.0 here, yet the CR3 question is asked: the flag that turns on the zone
    // decides, not the value.
    QVERIFY(confirm(*model, {QMessageBox::Yes}, shown));
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.startsWith("Trying to alter/set timezone of 1 CR3 images."));
}

void tst_fix_checks::zone_question_comes_before_the_1972_question()
{
    const QStringList unzoned_iptc{"IPTC:DateCreated=2020:01:01"};
    // a, b and c have an IPTC date and no zone, so the zone box counts 3. d alone falls before
    // 1972. e has a zone of +01:00 and is not counted.
    auto model = table({{"/p/a.jpg", recorded("2020:01:01 10:00:00", unzoned_iptc)},
                        {"/p/b.jpg", recorded("2020:01:01 10:00:00", unzoned_iptc)},
                        {"/p/c.jpg", recorded("2020:01:01 10:00:00", unzoned_iptc)},
                        {"/p/d.jpg", recorded("1971:12:31 23:59:59")},
                        {"/p/e.jpg", recorded("2020:01:01 10:00:00", {"IPTC:TimeCreated=10:00:00+01:00"})}});

    QList<seen_box> shown;
    QVERIFY(confirm(*model, {QMessageBox::Yes, QMessageBox::Yes}, shown));
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text,
             QStringLiteral("3 files do not have any timezone information set and you have not specified a timezone "
                            "to use.\nIf you continue your computers local timezone will be used.\n\nWarning: Adding "
                            "the timezone to an image can not be undone."));
    QCOMPARE(shown[1].text,
             QStringLiteral("1 files would be assigned a recording time prior to the 1st of January 1972 00:00:00.\n"
                            "The files system time can't be altered to times before this point.\nIf you continue the "
                            "files date/time according to your operating system might not be correct (i.e. displayed "
                            "as a date in the future or simply stuck at the 1st of January 1972).\nThe EXIF "
                            "timestamps can handle this situation and dates prior to the 1st of January 1972 "
                            "00:00:00 will be saved correctly."));

    // Abort at the second question stops the fix too.
    QVERIFY(!confirm(*model, {QMessageBox::Yes, QMessageBox::No}, shown));
    // The first box is still answered Yes, so both boxes show before the No stops the fix.
    QCOMPARE(shown.size(), 2);
}

void tst_fix_checks::abort_at_the_zone_question_asks_nothing_more()
{
    // A 1970 time with an IPTC time that has no zone would raise both questions. The second answer
    // is never used because the No ends the checks.
    auto model = table({{"/p/a.jpg", recorded("1970:01:01 10:00:00", {"IPTC:TimeCreated=10:00:00"})}});
    QList<seen_box> shown;
    QVERIFY(!confirm(*model, {QMessageBox::No, QMessageBox::Yes}, shown));
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.startsWith("1 files do not have any timezone information"));
}

void tst_fix_checks::new_time_of_exactly_1972_does_not_count()
{
    // 1971:12:31 23:59:59 lies one second before the limit and is counted, so No at the one box
    // stops the fix.
    auto model = table({{"/p/a.jpg", recorded("1971:12:31 23:59:59")}});
    QList<seen_box> shown;
    QVERIFY(!confirm(*model, {QMessageBox::No}, shown));
    QCOMPARE(shown.size(), 1);

    // One second later is the limit itself.
    model->datetime_offset_changed(0, 0, 0, 0, 0, 1, false, 0.0);
    // Adding one second gives 1972:01:01 00:00:00. No box appears, so the queued No is never used
    // and confirm returns true.
    QVERIFY(confirm(*model, {QMessageBox::No}, shown));
    QCOMPARE(shown.size(), 0);
}

void tst_fix_checks::unzoned_counts_only_rows_with_both_times_and_iptc()
{
    // The second file's recording time is invalid (no day): it is skipped by
    // the fix and not counted; the third has no IPTC at all.
    exif_tag_map broken = recorded("2020:01", {"IPTC:DateCreated=2020:01:01"});
    // Only a is counted: it has a valid time and an IPTC time without a zone.
    auto model = table({{"/p/a.jpg", recorded("2020:01:01 10:00:00", {"IPTC:TimeCreated=10:00:00"})},
                        {"/p/b.jpg", broken},
                        {"/p/c.jpg", recorded("2020:01:01 10:00:00")}});
    QList<seen_box> shown;
    QVERIFY(!confirm(*model, {QMessageBox::No}, shown));
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.startsWith("1 files do not have any timezone information"));
}

void tst_fix_checks::empty_table_asks_nothing()
{
    // A table with no rows.
    memory_model model;
    QList<seen_box> shown;
    QVERIFY(confirm(model, {QMessageBox::No}, shown));
    QCOMPARE(shown.size(), 0);

    timestamp_fix fix(&parent, model, progress, undo_map);
    // With no rows, write_rows lists no failures and adds nothing to undo_map.
    QCOMPARE(fix.write_rows(), QStringList());
    QVERIFY(undo_map.isEmpty());
}

QTEST_MAIN(tst_fix_checks)
#include "test_fix_checks.moc"
