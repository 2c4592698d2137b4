// Writes whose outcome ExifTool never told: a stand-in ExifTool that ends in
// the middle of a command, reports a file as not updated, or reports it as
// updated while the read that follows the write shows the old values.

#include "../model/memory_model.h"
#include "exif_cache.h"
#include "fix_tags.h"
#include "timestamp_fix.h"

#include "modal_answer.h"

#include "qv/exiftool.h"
#include "qv/exiftool_seam.h"

#include <QProgressDialog>
#include <QtTest>

namespace {

const QByteArray updated_line = "    1 image files updated\n";
const QByteArray refused = "    0 image files updated\n    1 files weren't updated due to errors\n";
const QByteArray ends = "<exit>";

// The dates the files hold, and what the fix below makes of them.
const exif_tag_map old_dates{{"ExifIFD:DateTimeOriginal", "2019:05:01 14:30:00"},
                             {"System:FileModifyDate", "2019:05:01 14:30:00+00:00"}};
const exif_tag_map new_dates{{"ExifIFD:DateTimeOriginal", "2019:05:02 14:30:00"},
                             {"System:FileModifyDate", "2019:05:02 14:30:00+00:00"}};

// ExifTool's answer to a write and the read of the same tags after it.
// Undo asks for its tags in the as-given form, and the read names them so.
QByteArray written(const exif_tag_map& read_back, const QString& mark = QString())
{
    QByteArray text = updated_line + "{ready}\n";
    for (auto it = read_back.cbegin(); it != read_back.cend(); ++it)
        text += "-" + it.key().toUtf8() + mark.toUtf8() + "=" + it.value().toUtf8() + "\n";
    return text;
}

QByteArray restored(const exif_tag_map& read_back)
{
    return written(read_back, fix_tags::as_given);
}

} // namespace

class tst_fix_fake : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QWidget parent;
    QProgressDialog progress;
    timestamp_fix::undo_map_type undo_map;

    // The stand-in never touches the file, but the fix looks for it on disk.
    QString path(const QString& name) const
    {
        const QString file = dir.filePath(name);
        QFile(file).open(QIODevice::Append);
        return file;
    }

    bool reply(const QString& name, const QByteArray& text)
    {
        QFile file(path(name) + ".reply");
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void unknown_outcome_keeps_the_backup();
    void updated_but_not_taken_is_no_success();
    void windows_line_ends_are_read();
};

void tst_fix_fake::initTestCase()
{
    QVERIFY(dir.isValid());
    qv::exiftool_seam::set_program(QStringLiteral(FAKE_TAGS_EXIFTOOL));
}

void tst_fix_fake::cleanupTestCase()
{
    qv::exiftool::shutdown(false);
    qv::exiftool_seam::reset();
}

void tst_fix_fake::unknown_outcome_keeps_the_backup()
{
    memory_model model;
    model.file_tags = {{path("a.jpg"), old_dates}, {path("b.jpg"), old_dates}, {path("c.jpg"), old_dates}};
    model.add_files({path("a.jpg"), path("b.jpg"), path("c.jpg")});
    model.datetime_offset_changed(0, 0, 1, 0, 0, 0, false, 0.0);

    QVERIFY(reply("a.jpg", written(new_dates)));
    QVERIFY(reply("b.jpg", ends));
    QVERIFY(reply("c.jpg", refused));

    timestamp_fix fix(&parent, model, progress, undo_map);
    // b may have been written before ExifTool ended: listed as failed, and
    // still put back by undo. c was reported as not updated: nothing to undo.
    QCOMPARE(fix.write_rows(), (QStringList{path("b.jpg") + " (ExifTool did not answer; the file may have been written)",
                                            path("c.jpg") + " (ExifTool could not write it)"}));
    QCOMPARE(undo_map.keys(), (QStringList{path("a.jpg"), path("b.jpg")}));

    // Undo whose write ends the same way keeps the file for another try.
    QVERIFY(reply("b.jpg", restored(old_dates)));
    QVERIFY(reply("a.jpg", ends));
    const auto seen = answer_next_box(QMessageBox::Ok);
    fix.undo();
    QTRY_VERIFY(seen->shown);
    QCOMPARE(seen->text, QStringLiteral("The following 1 files could not be restored:\n%1 (ExifTool did not answer; the "
                                        "file may have been written)")
                             .arg(path("a.jpg")));
    QCOMPARE(undo_map.keys(), QStringList{path("a.jpg")});

    QVERIFY(reply("a.jpg", restored(old_dates)));
    fix.undo();
    QVERIFY(undo_map.isEmpty());
}

void tst_fix_fake::updated_but_not_taken_is_no_success()
{
    memory_model model;
    model.file_tags = {{path("d.jpg"), old_dates}, {path("e.jpg"), old_dates}};
    model.add_files({path("d.jpg"), path("e.jpg")});
    model.datetime_offset_changed(0, 0, 1, 0, 0, 0, false, 0.0);

    // d: "updated", but the EXIF date read right after is still the old one.
    exif_tag_map half = new_dates;
    half.insert("ExifIFD:DateTimeOriginal", old_dates.value("ExifIFD:DateTimeOriginal"));
    QVERIFY(reply("d.jpg", written(half)));
    QVERIFY(reply("e.jpg", written(new_dates)));

    timestamp_fix fix(&parent, model, progress, undo_map);
    QCOMPARE(fix.write_rows(), QStringList{path("d.jpg") + " (ExifTool did not take ExifIFD:DateTimeOriginal)"});
    // Its file date did change, so its backup is kept.
    QCOMPARE(undo_map.keys(), (QStringList{path("d.jpg"), path("e.jpg")}));

    // An undo whose value does not land keeps the file for another try, and
    // so does one whose read half never came: nothing of it is confirmed.
    exif_tag_map half_back = old_dates;
    half_back.insert("ExifIFD:DateTimeOriginal", new_dates.value("ExifIFD:DateTimeOriginal"));
    QVERIFY(reply("d.jpg", restored(half_back)));
    QVERIFY(reply("e.jpg", updated_line));
    const auto seen = answer_next_box(QMessageBox::Ok);
    fix.undo();
    QTRY_VERIFY(seen->shown);
    QCOMPARE(seen->text, QStringLiteral("The following 2 files could not be restored:\n"
                                        "%1 (ExifTool did not take ExifIFD:DateTimeOriginal)\n"
                                        "%2 (ExifTool did not take ExifIFD:DateTimeOriginal, System:FileModifyDate)")
                             .arg(path("d.jpg"), path("e.jpg")));
    QCOMPARE(undo_map.keys(), (QStringList{path("d.jpg"), path("e.jpg")}));

    QVERIFY(reply("d.jpg", restored(old_dates)));
    QVERIFY(reply("e.jpg", restored(old_dates)));
    fix.undo();
    QVERIFY(undo_map.isEmpty());
}

void tst_fix_fake::windows_line_ends_are_read()
{
    memory_model model;
    model.file_tags = {{path("f.jpg"), old_dates}};
    model.add_files({path("f.jpg")});
    model.datetime_offset_changed(0, 0, 1, 0, 0, 0, false, 0.0);
    // ExifTool on Windows ends every line, the "{ready}" between the write
    // and its read included, with "\r\n".
    QVERIFY(reply("f.jpg", written(new_dates).replace("\n", "\r\n")));

    timestamp_fix fix(&parent, model, progress, undo_map);
    QCOMPARE(fix.write_rows(), QStringList());
    QCOMPARE(undo_map.keys(), QStringList{path("f.jpg")});
    undo_map.clear();
}

QTEST_MAIN(tst_fix_fake)
#include "test_fix_fake.moc"
