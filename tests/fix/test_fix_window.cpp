// Fix, undo and reset through the main window and the real ExifTool: the
// undo button's states, what the window empties afterwards, and what happens
// to clicks, loads and a close that arrive while a fix or an undo runs.

#include "MainWindow.h"
#include "exif_cache.h"
#include "table_data_model.h"
#include "ui_MainWindow.h"

#include "box_on_screen.h"
#include "main_window_holder.h"
#include "modal_answer.h"
#include "test_photos.h"

#include "qv/application.h"
#include "qv/application_log.h"
#include "qv/button_dark.h"
#include "qv/exiftool.h"
#include "qv/progress_dialog.h"

#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>

class main_window_probe
{
public:
    static qv::button_dark* fix_button(MainWindow* w) { return w->button_fix_time; }
    static qv::button_dark* reset_button(MainWindow* w) { return w->button_reset; }
    static bool busy(MainWindow* w) { return w->busy(); }
    static QList<tag_backup> backup_tags(MainWindow* w, const QString& path) { return w->backup_tags(path); }
};

namespace {

using horalto_application = qv::application<MainWindow>;
using dates = test_photos::date_map;

} // namespace

class tst_fix_window : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    main_window_holder holder;
    int made = 0;

    QString photo(const QString& name, const QString& recorded = QStringLiteral("2019:05:01 14:30:00"))
    {
        const QString path = dir.filePath(name);
        return test_photos::make(path, {"-ExifIFD:DateTimeOriginal=" + recorded}, ++made) ? path : QString();
    }

    // `count` photos named "<prefix>_<i>.jpg", all recorded at the same time.
    QStringList photos(const QString& prefix, int count)
    {
        QStringList files;
        for (int i = 0; i < count; ++i)
            files << photo(QStringLiteral("%1_%2.jpg").arg(prefix).arg(i));
        return files;
    }

    MainWindow* make_window()
    {
        MainWindow* w = holder.make();
        w->show();
        return w;
    }

    static void load(MainWindow* w, const QStringList& files)
    {
        QMetaObject::invokeMethod(w, "load_files", Q_ARG(QStringList, files));
    }

    // Types into one field of the offset panel.
    static void type_offset(MainWindow* w, const char* field, const QString& text)
    {
        auto* edit = w->ui->widget_time_adjust->findChild<QLineEdit*>(QString::fromLatin1(field));
        QVERIFY(edit);
        edit->setText(text);
    }

    // Delivered by the event processing of the next fix or undo, before its
    // first write: a second fix, an undo, a reset, and whatever `more` does.
    // The flag tells whether they came while the window was busy.
    static std::shared_ptr<bool> knock_while_busy(MainWindow* w, std::function<void()> more = {})
    {
        auto busy = std::make_shared<bool>(false);
        QTimer::singleShot(0, w, [w, busy, more] {
            *busy = main_window_probe::busy(w);
            QMetaObject::invokeMethod(w, "on_button_fix_time_clicked");
            QMetaObject::invokeMethod(w, "on_button_undo_clicked");
            QMetaObject::invokeMethod(w, "on_button_reset_clicked");
            if (more)
                more();
        });
        return busy;
    }

    // Drops one file onto the widget as a user would: entry, then drop.
    static void drop(QWidget* target, const QString& file)
    {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(file)});
        // The events do not own their data; it lives as long as the target.
        data->setParent(target);
        const QPoint centre(target->width() / 2, target->height() / 2);
        QDragEnterEvent enter(centre, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent dropped(centre, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
    }

    static QStringList table_paths(const MainWindow* w)
    {
        QStringList paths;
        for (int row = 0; row < w->model->rowCount(); ++row)
            paths << w->model->data(w->model->index(row, 0), Qt::UserRole).toString();
        return paths;
    }

    // `count` copies of one photo named "<prefix>_<i>.jpg": quicker to make
    // than as many photos.
    QStringList copies(const QString& prefix, int count)
    {
        const QString first = photo(QStringLiteral("%1_0.jpg").arg(prefix));
        QStringList files{first};
        for (int i = 1; i < count && !first.isEmpty(); ++i) {
            files << dir.filePath(QStringLiteral("%1_%2.jpg").arg(prefix).arg(i));
            if (!QFile::copy(first, files.last()))
                files.last().clear();
        }
        return files;
    }

    // Dialogs of the window that are up.
    static QStringList visible_dialogs(MainWindow* w)
    {
        QStringList up;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != w)
                up << QString::fromLatin1(top->metaObject()->className()) + ' ' + top->windowTitle();
        return up;
    }

    // Loads the files, moves them by one day and fixes them; no question is
    // expected.
    void fixed(MainWindow* w, const QStringList& files)
    {
        load(w, files);
        type_offset(w, "lineedit_day", QStringLiteral("1"));
        main_window_probe::fix_button(w)->click();
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void fix_keeps_changes_and_empties_the_window();
    void abort_changes_nothing();
    void fix_with_nothing_to_write_does_nothing_data();
    void fix_with_nothing_to_write_does_nothing();
    void undo_changes_answer_restores_the_written_files();
    void question_left_by_escape_or_close_keeps_changes_data();
    void question_left_by_escape_or_close_keeps_changes();
    void undo_with_nothing_written_leaves_no_box();
    void long_lists_fit_on_the_screen_data();
    void long_lists_fit_on_the_screen();
    void undo_failure_keeps_the_button();
    void reset_empties_table_fields_and_cache();
    void nothing_runs_inside_a_fix();
    void nothing_runs_inside_an_undo();
    void close_during_fix_waits();
    void question_ended_by_a_signal_changes_nothing_data();
    void question_ended_by_a_signal_changes_nothing();
    void failures_of_a_run_ended_by_a_signal_are_logged_data();
    void failures_of_a_run_ended_by_a_signal_are_logged();
};

void tst_fix_window::initTestCase()
{
    QVERIFY(dir.isValid());
    if (test_photos::exiftool_program().isEmpty())
        QSKIP("ExifTool is not installed");
}

void tst_fix_window::cleanupTestCase()
{
    qv::exiftool::shutdown(false);
}

void tst_fix_window::cleanup()
{
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    holder.destroy();
    exif_cache::instance()->info.clear();
    exif_cache::instance()->tags.clear();
}

void tst_fix_window::fix_keeps_changes_and_empties_the_window()
{
    const QString a = photo("keep_a.jpg");
    const QString b = photo("keep_b.jpg", "2018:02:03 04:05:06");
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    const QMap<QString, dates> before = test_photos::read_dates_all({a, b});

    MainWindow* w = make_window();
    QVERIFY(!w->button_undo->isEnabled());
    load(w, {a, b});
    // The photo has its recording date and the file date: the fix writes
    // those two, and the backup holds them.
    const QList<tag_backup> backup = main_window_probe::backup_tags(w, a);
    QCOMPARE(backup.size(), 2);
    QCOMPARE(backup.last().tag, QStringLiteral("System:FileModifyDate"));
    QCOMPARE(backup.first().tag, QStringLiteral("ExifIFD:DateTimeOriginal"));
    QCOMPARE(backup.first().value, QStringLiteral("2019:05:01 14:30:00"));

    type_offset(w, "lineedit_day", QStringLiteral("1"));
    main_window_probe::fix_button(w)->click();

    QVERIFY(w->button_undo->isEnabled());
    QCOMPARE(w->undo_map.keys(), (QStringList{a, b}));
    QCOMPARE(w->model->rowCount(), 0);
    QVERIFY(exif_cache::instance()->tags.isEmpty() && exif_cache::instance()->info.isEmpty()
            && exif_cache::instance()->stamps.isEmpty());
    QVERIFY(w->ui->widget_time_adjust->findChild<QLineEdit*>("lineedit_day")->text().isEmpty());
    QVERIFY(!w->fix_progress->isVisible());
    QCOMPARE(test_photos::read_dates(a).value("ExifIFD:DateTimeOriginal"), QStringLiteral("2019:05:02 14:30:00"));

    // Undo needs neither the table nor the cache.
    w->button_undo->click();
    QVERIFY(!w->button_undo->isEnabled());
    QVERIFY(w->undo_map.isEmpty());
    QCOMPARE(test_photos::read_dates_all({a, b}), before);
}

void tst_fix_window::abort_changes_nothing()
{
    const QString a = photo("abort_a.jpg");
    const QString early = photo("abort_early.jpg", "1971:12:31 23:59:59");
    QVERIFY(!a.isEmpty() && !early.isEmpty());

    MainWindow* w = make_window();
    fixed(w, {a});
    QVERIFY(w->button_undo->isEnabled());
    const auto undo_before = w->undo_map;

    load(w, {early});
    const dates before = test_photos::read_dates(early);
    const auto seen = answer_next_box(QMessageBox::No);
    main_window_probe::fix_button(w)->click();
    QVERIFY(seen->shown);
    QVERIFY(seen->text.startsWith("1 files would be assigned a recording time prior to"));

    QVERIFY(w->button_undo->isEnabled());
    QCOMPARE(w->undo_map.keys(), undo_before.keys());
    QCOMPARE(w->undo_map.value(a).tags.first().value, undo_before.value(a).tags.first().value);
    QCOMPARE(table_paths(w), QStringList{early});
    QCOMPARE(test_photos::read_dates(early), before);
}

void tst_fix_window::fix_with_nothing_to_write_does_nothing_data()
{
    QTest::addColumn<bool>("fixed_before");
    QTest::addColumn<bool>("row_without_time");
    QTest::newRow("at start") << false << false;
    // The fix empties the table, so a second click finds nothing.
    QTest::newRow("after a fix") << true << false;
    QTest::newRow("only a row without a time") << true << true;
}

void tst_fix_window::fix_with_nothing_to_write_does_nothing()
{
    QFETCH(bool, fixed_before);
    QFETCH(bool, row_without_time);
    const QString a = photo("nothing_a.jpg");
    // A camera's placeholder for "no date", which ExifTool writes only as
    // a raw value.
    const QString blank = dir.filePath("nothing_blank.jpg");
    QVERIFY(!a.isEmpty());
    QVERIFY(test_photos::make(blank, {"-ExifIFD:DateTimeOriginal#=0000:00:00 00:00:00"}, ++made));
    const dates before = test_photos::read_dates(a);

    MainWindow* w = make_window();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    if (fixed_before)
        fixed(w, {a});
    if (row_without_time) {
        load(w, {blank});
        QVERIFY(!w->model->data(w->model->index(0, 1), Qt::UserRole).toDateTime().isValid());
    }
    type_offset(w, "lineedit_hour", QStringLiteral("2"));
    const auto undo_before = w->undo_map.keys();
    const bool undo_enabled = w->button_undo->isEnabled();
    const QStringList rows_before = table_paths(w);

    // Any box the click opens is recorded, and taken away again.
    QStringList opened;
    auto watch = std::make_shared<bool>(true);
    answer_next_modal<QWidget>(
        [&opened](QWidget* modal) {
            opened << QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        },
        [watch] { return *watch; });
    main_window_probe::fix_button(w)->click();
    // A box the click opened would show at once; this only gives it the
    // chance.
    QTest::qWait(200);
    *watch = false;

    QCOMPARE(opened.join(", "), QString());
    QVERIFY(!w->fix_progress->isVisible());
    QCOMPARE(w->undo_map.keys(), undo_before);
    QCOMPARE(w->button_undo->isEnabled(), undo_enabled);
    // Nothing else is touched either: the rows and the typed offset stay.
    QCOMPARE(table_paths(w), rows_before);
    QCOMPARE(w->ui->widget_time_adjust->findChild<QLineEdit*>("lineedit_hour")->text(), QStringLiteral("2"));

    if (fixed_before) {
        w->button_undo->click();
        QVERIFY(w->undo_map.isEmpty());
        QCOMPARE(test_photos::read_dates(a), before);
    }
}

void tst_fix_window::undo_changes_answer_restores_the_written_files()
{
    const QString a = photo("answer_a.jpg");
    const QString gone = photo("answer_gone.jpg");
    QVERIFY(!a.isEmpty() && !gone.isEmpty());
    const dates before = test_photos::read_dates(a);

    MainWindow* w = make_window();
    load(w, {a, gone});
    QVERIFY(QFile::remove(gone));
    type_offset(w, "lineedit_hour", QStringLiteral("-3"));
    const auto seen = answer_next_box(QMessageBox::No);
    main_window_probe::fix_button(w)->click();
    QVERIFY(seen->shown);
    QCOMPARE(seen->text, QStringLiteral("The following 1 files could not be fixed:\n%1 (the file is no longer there)\n\n "
                                        "Do you want to keep the changes in the other files")
                             .arg(gone));

    QVERIFY(w->undo_map.isEmpty());
    QVERIFY(!w->button_undo->isEnabled());
    QCOMPARE(w->model->rowCount(), 0);
    QCOMPARE(test_photos::read_dates(a), before);
}

void tst_fix_window::question_left_by_escape_or_close_keeps_changes_data()
{
    QTest::addColumn<bool>("close");
    QTest::newRow("escape") << false;
    QTest::newRow("close button") << true;
}

void tst_fix_window::question_left_by_escape_or_close_keeps_changes()
{
    // Only the button undoes the files that were fixed: leaving the question
    // by Escape or by the window's close button keeps them.
    QFETCH(bool, close);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
    const QString a = photo(QStringLiteral("leave_a_%1.jpg").arg(tag));
    const QString b = photo(QStringLiteral("leave_b_%1.jpg").arg(tag));
    const QString gone = photo(QStringLiteral("leave_gone_%1.jpg").arg(tag));
    QVERIFY(!a.isEmpty() && !b.isEmpty() && !gone.isEmpty());

    MainWindow* w = make_window();
    load(w, {a, b, gone});
    QVERIFY(QFile::remove(gone));
    type_offset(w, "lineedit_day", QStringLiteral("1"));
    auto seen = std::make_shared<seen_box>();
    answer_next_modal<QMessageBox>([seen, close](QMessageBox* box) {
        seen->shown = true;
        seen->text = box->text();
        if (close)
            box->close();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    main_window_probe::fix_button(w)->click();
    QVERIFY(seen->shown);
    QVERIFY2(seen->text.startsWith("The following 1 files could not be fixed:"), qPrintable(seen->text));

    // As after "Keep changes".
    QCOMPARE(w->undo_map.keys(), (QStringList{a, b}));
    QVERIFY(w->button_undo->isEnabled());
    QCOMPARE(w->model->rowCount(), 0);
    const QMap<QString, dates> after = test_photos::read_dates_all({a, b});
    QCOMPARE(after.value(a).value("ExifIFD:DateTimeOriginal"), QStringLiteral("2019:05:02 14:30:00"));
    QCOMPARE(after.value(b).value("ExifIFD:DateTimeOriginal"), QStringLiteral("2019:05:02 14:30:00"));
}

void tst_fix_window::undo_with_nothing_written_leaves_no_box()
{
    // Every file fails, so "Undo Changes" has nothing to restore.
    const QString a = photo("none_a.jpg");
    const QString b = photo("none_b.jpg");
    QVERIFY(!a.isEmpty() && !b.isEmpty());

    MainWindow* w = make_window();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    load(w, {a, b});
    QVERIFY(QFile::remove(a) && QFile::remove(b));
    type_offset(w, "lineedit_day", QStringLiteral("1"));
    const auto seen = answer_next_box(QMessageBox::No);
    main_window_probe::fix_button(w)->click();
    QVERIFY(seen->shown);
    QVERIFY2(seen->text.startsWith("The following 2 files could not be fixed:"), qPrintable(seen->text));
    QVERIFY(w->undo_map.isEmpty());
    QVERIFY(!w->button_undo->isEnabled());

    // A progress box would show after its minimum duration.
    QTest::qWait(300);
    QCOMPARE(visible_dialogs(w).join(", "), QString());
    QVERIFY(!QApplication::activeModalWidget());
    // A click reaches the window, through the window system as a user's
    // does: a window-modal box would take it.
    QSignalSpy clicked(main_window_probe::reset_button(w), &QAbstractButton::clicked);
    QWidget* reset = main_window_probe::reset_button(w);
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      reset->mapTo(w, QPoint(reset->width() / 2, reset->height() / 2)));
    QCOMPARE(clicked.count(), 1);
}

void tst_fix_window::long_lists_fit_on_the_screen_data()
{
    QTest::addColumn<bool>("undo");
    QTest::newRow("question after a fix") << false;
    QTest::newRow("warning after an undo") << true;
}

void tst_fix_window::long_lists_fit_on_the_screen()
{
    // Offscreen the screen is 800 x 600: the lists are taller than that.
    QFETCH(bool, undo);
    const int count = 40;
    const QStringList files = copies(undo ? "long_undo" : "long_fix", count);
    QVERIFY(!files.contains(QString()));

    MainWindow* w = make_window();
    QStringList listed = files;
    if (undo) {
        fixed(w, files);
        QCOMPARE(w->undo_map.size(), count);
        // ExifTool writes no photo while a temporary file of a write of it
        // is there.
        for (const QString& file : files)
            QVERIFY(QFile::copy(file, file + QStringLiteral("_exiftool_tmp")));
    } else {
        load(w, files);
        // All but the first are gone by the time of the fix.
        listed.removeFirst();
        for (const QString& file : qAsConst(listed))
            QVERIFY(QFile::remove(file));
        type_offset(w, "lineedit_day", QStringLiteral("1"));
    }
    box_on_screen seen;
    answer_next_modal<QMessageBox>([&seen](QMessageBox* box) {
        seen = look_at(box);
        box->button(box->buttons().size() == 1 ? QMessageBox::Ok : QMessageBox::Yes)->click();
    });
    if (undo)
        w->button_undo->click();
    else
        main_window_probe::fix_button(w)->click();

    QVERIFY(seen.shown);
    QVERIFY2(seen.fits(), qPrintable(seen.where()));
    QCOMPARE(seen.buttons.size(), undo ? 1 : 2);
    QVERIFY(seen.text.startsWith(undo ? QStringLiteral("The following %1 files could not be restored:\n").arg(count)
                                      : QStringLiteral("The following %1 files could not be fixed:\n").arg(count - 1)));
    for (const QString& file : qAsConst(listed))
        QVERIFY2(seen.text.contains(file + QStringLiteral(" (")), qPrintable(file));
    QVERIFY(seen.scrolls);
    QVERIFY(seen.last_line_shown);
    QVERIFY(seen.whole_width);
    if (undo)
        for (const QString& file : qAsConst(files))
            QVERIFY(QFile::remove(file + QStringLiteral("_exiftool_tmp")));
}

void tst_fix_window::undo_failure_keeps_the_button()
{
    const QString a = photo("undo_a.jpg");
    const QString b = photo("undo_b.jpg");
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    MainWindow* w = make_window();
    fixed(w, {a, b});
    QCOMPARE(w->undo_map.size(), 2);

    // ExifTool refuses to write b while a temporary file of a write of it
    // is there; b itself stays as the fix left it.
    const QString temporary = b + "_exiftool_tmp";
    QVERIFY(QFile::copy(b, temporary));
    const auto seen = answer_next_box(QMessageBox::Ok);
    w->button_undo->click();
    QVERIFY(seen->shown);
    QCOMPARE(seen->text, QStringLiteral("The following 1 files could not be restored:\n%1 (the temporary file %2 "
                                        "blocks every write: a write of this photo is still running, or an "
                                        "interrupted one left it behind)")
                             .arg(b, temporary));
    QCOMPARE(w->undo_map.keys(), QStringList{b});
    QVERIFY(w->button_undo->isEnabled());
    QVERIFY(QFile::exists(temporary));
}

void tst_fix_window::reset_empties_table_fields_and_cache()
{
    const QString a = photo("reset_a.jpg");
    QVERIFY(!a.isEmpty());
    MainWindow* w = make_window();
    fixed(w, {a});
    const auto undo_before = w->undo_map.keys();

    load(w, {a});
    type_offset(w, "lineedit_year", QStringLiteral("2"));
    type_offset(w, "lineedit_timezone", QStringLiteral("1.5"));
    QVERIFY(w->model->alter_timezone);
    main_window_probe::reset_button(w)->click();

    QCOMPARE(w->model->rowCount(), 0);
    QVERIFY(exif_cache::instance()->tags.isEmpty() && exif_cache::instance()->info.isEmpty()
            && exif_cache::instance()->stamps.isEmpty());
    QVERIFY(w->ui->widget_time_adjust->findChild<QLineEdit*>("lineedit_year")->text().isEmpty());
    QVERIFY(!w->model->alter_timezone);
    // Undo stays possible.
    QCOMPARE(w->undo_map.keys(), undo_before);
    QVERIFY(w->button_undo->isEnabled());
}

void tst_fix_window::nothing_runs_inside_a_fix()
{
    const QStringList files = photos("inside", 5);
    const QString late = photo("inside_late.jpg");
    const QString dropped = photo("inside_dropped.jpg");
    QVERIFY(!files.contains(QString()) && !late.isEmpty() && !dropped.isEmpty());

    MainWindow* w = make_window();
    load(w, files);
    type_offset(w, "lineedit_day", QStringLiteral("1"));

    const auto delivered_while_busy = knock_while_busy(w, [&] {
        QMetaObject::invokeMethod(w, "load_files", Q_ARG(QStringList, QStringList{late}));
        drop(w->ui->widget_dropper, dropped);
    });
    main_window_probe::fix_button(w)->click();
    QVERIFY(*delivered_while_busy);

    // Every file was written once, by the one fix; the undo and the reset
    // were refused, so all five backups are there.
    QCOMPARE(w->undo_map.keys(), files);
    for (const QString& file : qAsConst(files))
        QCOMPARE(test_photos::read_dates(file).value("ExifIFD:DateTimeOriginal"),
                 QStringLiteral("2019:05:02 14:30:00"));
    QVERIFY(w->button_undo->isEnabled());

    // The load and the drop waited until the fix had ended and emptied the
    // table.
    QTRY_COMPARE(table_paths(w), (QStringList{dropped, late}));
    QTRY_VERIFY(!main_window_probe::busy(w));
}

void tst_fix_window::nothing_runs_inside_an_undo()
{
    const QStringList files = photos("undo_inside", 4);
    QVERIFY(!files.contains(QString()));
    MainWindow* w = make_window();
    fixed(w, files);
    QCOMPARE(w->undo_map.size(), 4);

    load(w, {files.first()});
    const auto delivered_while_busy = knock_while_busy(w);
    w->button_undo->click();
    QVERIFY(*delivered_while_busy);

    // No second fix wrote the loaded file, and the reset did not run.
    QVERIFY(w->undo_map.isEmpty());
    QVERIFY(!w->button_undo->isEnabled());
    QCOMPARE(test_photos::read_dates(files.first()).value("ExifIFD:DateTimeOriginal"),
             QStringLiteral("2019:05:01 14:30:00"));
    QCOMPARE(table_paths(w), QStringList{files.first()});
}

void tst_fix_window::close_during_fix_waits()
{
    const QStringList files = photos("closing", 4);
    QVERIFY(!files.contains(QString()));

    MainWindow* w = make_window();
    // As in the application: closing deletes the window.
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<MainWindow> guard(w);
    table_data_model* model = w->model;
    holder.window.release();
    load(w, files);
    type_offset(w, "lineedit_day", QStringLiteral("1"));

    bool closed_while_busy = false;
    QTimer::singleShot(0, w, [&] {
        closed_while_busy = main_window_probe::busy(w);
        w->close();
    });
    main_window_probe::fix_button(w)->click();
    QVERIFY(closed_while_busy);

    // The fix ran to its end on a window that was still there.
    QVERIFY(guard);
    QCOMPARE(w->undo_map.size(), 4);
    QCOMPARE(model->rowCount(), 0);
    // The close follows once the fix has ended.
    QTRY_VERIFY(guard.isNull());
    delete model;
}

void tst_fix_window::question_ended_by_a_signal_changes_nothing_data()
{
    QTest::addColumn<QString>("odd_one");
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<QString>("zone_shift");
    QTest::addColumn<QString>("question");
    QTest::newRow("before 1972") << "signal_early.jpg" << QStringList{"-ExifIFD:DateTimeOriginal=1971:06:01 12:00:00"}
                                 << QString() << "1 files would be assigned a recording time prior to";
    QTest::newRow("no time zone") << "signal_unzoned.jpg"
                                  << QStringList{"-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00",
                                                 "-IPTC:DateCreated=2019:05:01"}
                                  << QString() << "1 files do not have any timezone information";
    // A JPEG under the name of a CR3 file: the question goes by the name.
    // It is made under its own name and then renamed.
    QTest::newRow("CR3 with a zone shift") << "signal_raw.cr3"
                                           << QStringList{"-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00"} << "2"
                                           << "Trying to alter/set timezone of 1 CR3 images.";
}

void tst_fix_window::question_ended_by_a_signal_changes_nothing()
{
    // SIGTERM quits the application, and the quit ends the open question
    // without an answer: that is no "Continue".
    QFETCH(QString, odd_one);
    QFETCH(QStringList, assignments);
    QFETCH(QString, zone_shift);
    QFETCH(QString, question);
    const QString plain = photo(QStringLiteral("signal_plain_%1.jpg").arg(QTest::currentDataTag()));
    const QString odd = dir.filePath(odd_one);
    QVERIFY(!plain.isEmpty());
    QVERIFY(test_photos::make(odd + QStringLiteral(".jpg"), assignments, ++made));
    QVERIFY(QFile::rename(odd + QStringLiteral(".jpg"), odd));
    const QStringList files{plain, odd};
    QMap<QString, QByteArray> bytes;
    for (const QString& file : files) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        bytes.insert(file, f.readAll());
    }
    const QMap<QString, dates> before = test_photos::read_dates_all(files);

    MainWindow* w = make_window();
    load(w, files);
    QCOMPARE(w->model->rowCount(), 2);
    type_offset(w, "lineedit_day", QStringLiteral("1"));
    if (!zone_shift.isEmpty())
        type_offset(w, "lineedit_timezone", zone_shift);
    auto seen = std::make_shared<seen_box>();
    answer_next_modal<QMessageBox>(
        [seen](QMessageBox* box) {
            seen->shown = true;
            seen->text = box->text();
            ::raise(SIGTERM);
        },
        [seen] { return !seen->cancelled; });
    main_window_probe::fix_button(w)->click();
    seen->cancelled = true;
    // The quit ends every event loop that starts later too, until the
    // application's own has run once: end that one at once.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();

    QVERIFY(seen->shown);
    QVERIFY2(seen->text.startsWith(question), qPrintable(seen->text));
    QVERIFY(w->undo_map.isEmpty());
    QCOMPARE(test_photos::read_dates_all(files), before);
    for (const QString& file : files) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(f.readAll() == bytes.value(file), qPrintable(file));
    }
}

void tst_fix_window::failures_of_a_run_ended_by_a_signal_are_logged_data()
{
    QTest::addColumn<bool>("undo");
    QTest::addColumn<QString>("listed_as");
    QTest::newRow("fix") << false << "Not fixed";
    QTest::newRow("undo") << true << "Not restored";
}

void tst_fix_window::failures_of_a_run_ended_by_a_signal_are_logged()
{
    // SIGTERM during a fix or an undo quits once the rows are done: the
    // message that lists the files that failed is closed unseen, so the
    // log names them instead.
    QFETCH(bool, undo);
    QFETCH(QString, listed_as);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    const QString good = photo(QStringLiteral("quit_good_%1.jpg").arg(tag));
    const QString blocked = photo(QStringLiteral("quit_blocked_%1.jpg").arg(tag));
    QVERIFY(!good.isEmpty() && !blocked.isEmpty());
    // ExifTool writes no photo while a temporary file of a write of it is
    // there.
    const QString temporary = blocked + QStringLiteral("_exiftool_tmp");

    MainWindow* w = make_window();
    if (undo) {
        fixed(w, {good, blocked});
        QCOMPARE(w->undo_map.size(), 2);
    } else {
        load(w, {good, blocked});
        type_offset(w, "lineedit_day", QStringLiteral("1"));
    }
    QVERIFY(QFile::copy(blocked, temporary));

    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression(QStringLiteral("^%1: %2 \\(the temporary file %3 blocks every write")
                                                .arg(listed_as, QRegularExpression::escape(blocked),
                                                     QRegularExpression::escape(temporary))));
    // Raised as the run starts; the quit follows at its next look at events.
    QTimer::singleShot(0, w, [] { ::raise(SIGTERM); });
    if (undo)
        QMetaObject::invokeMethod(w, "on_button_undo_clicked");
    else
        main_window_probe::fix_button(w)->click();
    // The quit ends every event loop that starts later too, until the
    // application's own has run once: end that one at once.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();

    // The other file went through all the same.
    QCOMPARE(w->undo_map.keys(), undo ? QStringList{blocked} : QStringList{good});
    QVERIFY(QFile::remove(temporary));
}

int main(int argc, char* argv[])
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Horalto"));
    horalto_application app(argc, argv);
    qv::application_log::create(&app);
    tst_fix_window test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_fix_window.moc"
