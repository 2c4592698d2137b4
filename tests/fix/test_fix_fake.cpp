// Writes whose outcome ExifTool never told: a stand-in ExifTool that ends in
// the middle of a command, or reports a file as not updated.

#include "../model/memory_model.h"
#include "exif_cache.h"
#include "timestamp_fix.h"

#include "modal_answer.h"

#include "qv/exiftool.h"
#include "qv/exiftool_seam.h"

#include <QProgressDialog>
#include <QtTest>

namespace {

const QByteArray updated = "    1 image files updated\n";
const QByteArray refused = "    0 image files updated\n    1 files weren't updated due to errors\n";
const QByteArray ends = "<exit>";

} // namespace

class tst_fix_fake : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QWidget parent;
    QProgressDialog progress;
    timestamp_fix::undo_map_type undo_map;

    QString path(const QString& name) const { return dir.filePath(name); }

    bool reply(const QString& name, const QByteArray& text)
    {
        QFile file(path(name) + ".reply");
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void unknown_outcome_keeps_the_backup();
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
    const exif_tag_map tags{{"ExifIFD:DateTimeOriginal", "2019:05:01 14:30:00"},
                            {"System:FileModifyDate", "2019:05:01 14:30:00+00:00"}};
    memory_model model;
    model.file_tags = {{path("a.jpg"), tags}, {path("b.jpg"), tags}, {path("c.jpg"), tags}};
    model.add_files({path("a.jpg"), path("b.jpg"), path("c.jpg")});
    model.datetime_offset_changed(0, 0, 1, 0, 0, 0, false, 0.0);

    QVERIFY(reply("a.jpg", updated));
    QVERIFY(reply("b.jpg", ends));
    QVERIFY(reply("c.jpg", refused));

    timestamp_fix fix(&parent, model, progress, undo_map);
    // b may have been written before ExifTool ended: listed as failed, and
    // still put back by undo. c was reported as not updated: nothing to undo.
    QCOMPARE(fix.write_rows(), (QStringList{path("b.jpg"), path("c.jpg")}));
    QCOMPARE(undo_map.keys(), (QStringList{path("a.jpg"), path("b.jpg")}));

    // Undo whose write ends the same way keeps the file for another try.
    QVERIFY(reply("b.jpg", updated));
    QVERIFY(reply("a.jpg", ends));
    const auto seen = answer_next_box(QMessageBox::Ok);
    fix.undo();
    QTRY_VERIFY(seen->shown);
    QCOMPARE(seen->text, QStringLiteral("The following 1 files could not be restored:\n%1").arg(path("a.jpg")));
    QCOMPARE(undo_map.keys(), QStringList{path("a.jpg")});

    QVERIFY(reply("a.jpg", updated));
    fix.undo();
    QVERIFY(undo_map.isEmpty());
}

QTEST_MAIN(tst_fix_fake)
#include "test_fix_fake.moc"
