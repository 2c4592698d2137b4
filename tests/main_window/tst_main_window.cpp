// The main window: its state after construction, the header and shortcuts,
// the fonts and images it uses, and loading by drop, file-open request and
// file dialog, through the real ExifTool on photos the test makes.
#include "main_window_holder.h"
#include "modal_answer.h"

#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "drop_files_widget.h"
#include "exif_cache.h"
#include "table_data_model.h"
#include "time_adjustment.h"
#include "window_fit.h"

#include "qv/application.h"
#include "qv/application_log.h"
#include "qv/button_dark.h"
#include "qv/exif_tag_tables.h"
#include "qv/exiftool.h"
#include "qv/progress_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileOpenEvent>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <cmath>
#include <memory>
#include <unistd.h>

// QTest::addColumn<QMargins> needs the type registered with the meta-type system.
Q_DECLARE_METATYPE(QMargins)

// Reaches what the window keeps private.
class main_window_probe
{
public:
    static qv::button_dark* load_button(MainWindow* w) { return w->button_load_images; }
    static bool busy(MainWindow* w) { return w->busy(); }
};

namespace {

using horalto_application = qv::application<MainWindow>;

// Reads each row's file path from column 0 under Qt::UserRole, in the table's current order. An
// empty model gives an empty list.
QStringList table_paths(const table_data_model* model)
{
    QStringList paths;
    for (int row = 0; row < model->rowCount(); ++row)
        paths << model->data(model->index(row, 0), Qt::UserRole).toString();
    return paths;
}

// With post false both events are handled before the call returns. With post true they wait in the
// event queue, and Qt deletes them after delivery. Each call leaves one QMimeData child on the
// target.
void drop_urls(QWidget* target, const QList<QUrl>& urls, bool post)
{
    auto* data = new QMimeData;
    data->setUrls(urls);
    // The events do not own their data; it lives as long as the target.
    data->setParent(target);
    const QPoint centre(target->width() / 2, target->height() / 2);
    // Qt hands a drop to the widget that accepted the drag's entry.
    if (post) {
        QCoreApplication::postEvent(target,
                                    new QDragEnterEvent(centre, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(target, new QDropEvent(centre, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier));
    } else {
        QDragEnterEvent enter(centre, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(centre, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    }
}

// The contrast ratio of two colours as accessibility guidelines define it,
// from 1 (the same) to 21 (black on white).
double contrast(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb c) {
        const auto linear = [](int channel) {
            const double v = channel / 255.0;
            // The sRGB transfer curve: the linear piece for dark channels, the power curve above
            // it. For example, 255 gives 1.0 and 0 gives 0.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 offsets keep black from dividing by zero. White on black gives (1 + 0.05) / (0 +
    // 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text in a picture of it: its most frequent colour is
// the background, and the pixel that stands out most from it is the text's
// own colour (smoothed edges only come closer to the background).
double text_contrast(const QImage& picture)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y) | 0xff000000];
    // No key has a zero count, so the first colour seen replaces this start value. On equal counts
    // the colour met first in hash order stays.
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    // Starts at 1, so a picture of a single colour measures 1:1.
    double most = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        most = std::max(most, contrast(it.key(), background));
    return most;
}

// Gives no file an icon, so that a picture of a file's name holds only text.
class no_icons : public QFileIconProvider
{
public:
    QIcon icon(IconType) const override { return {}; }
    QIcon icon(const QFileInfo&) const override { return {}; }
};

} // namespace

class tst_main_window : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    main_window_holder holder;

    // Makes a 16 x 16 JPEG at a path relative to the temporary folder, creating the parent
    // folders. It returns an empty string when saving fails, so callers check for that.
    QString photo(const QString& name)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image.save(path, "JPG") ? path : QString();
    }

    // Writes a short text file that is not an image. It returns an empty string if the file cannot
    // be opened or written.
    QString text_file(const QString& name)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("no photo\n") > 0 ? path : QString();
    }

    MainWindow* make_window() { return holder.make(); }
    void destroy_window() { holder.destroy(); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void construction_state();
    void first_geometry_data();
    void first_geometry();
    void geometry_once_framed_data();
    void geometry_once_framed();
    void first_size_fits_the_screen();
    void fonts();
    void images();
    void sort_indicator_follows_model();
    void log_shortcut_opens_one_window();
    void drop_hint_follows_language_data();
    void drop_hint_follows_language();

    void drop_folder();
    void drop_unsupported_extension();
    void drop_web_link_resorts();
    void drop_of_nothing_to_load_leaves_no_box_data();
    void drop_of_nothing_to_load_leaves_no_box();
    void same_file_twice();
    void file_open_request_data();
    void file_open_request();
    void drop_during_load_is_queued();
    void close_during_load_waits();

    void filter_text();
    void dialog_cancel_changes_nothing();
    void dialog_choice_is_remembered();
    void dialog_opens_in_a_folder_that_exists_data();
    void dialog_opens_in_a_folder_that_exists();
    void dialog_lists_upper_case_extensions();
    void dialog_is_readable();
    void dialog_fits_the_screen();
};

void tst_main_window::initTestCase()
{
    // ExifTool is looked up on PATH. Without it every test in the class is skipped.
    QVERIFY(dir.isValid());
    if (QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty())
        QSKIP("ExifTool is not installed");
}

void tst_main_window::cleanupTestCase()
{
    qv::exiftool::shutdown(false);
}

void tst_main_window::init()
{
    // Each test starts from empty settings with English chosen. No remembered folder leaks from
    // one test into the next.
    QSettings().clear();
    QSettings().setValue(QStringLiteral("lang"), QStringLiteral("en"));
}

void tst_main_window::cleanup()
{
    // A test that failed inside a dialog callback can leave a modal open. Closing every modal
    // first keeps it from blocking the next test.
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    destroy_window();
    // The cache is a process-wide singleton. Clearing it makes the next test read files afresh.
    exif_cache::instance()->info.clear();
    exif_cache::instance()->tags.clear();
}

void tst_main_window::construction_state()
{
    MainWindow* w = make_window();
    QVERIFY(!w->button_undo->isEnabled());
    QCOMPARE(w->minimumSize(), QSize(800, 600));
    QCOMPARE(w->windowTitle(), QStringLiteral("Horalto"));
    QCOMPARE(w->undo_map.size(), 0);
    QVERIFY(w->fix_progress && !w->fix_progress->isVisible());
    QVERIFY(w->load_progress && !w->load_progress->isVisible());
    QCOMPARE(w->load_progress->labelText(), QStringLiteral("Loading files"));
    QCOMPARE(w->fix_progress->labelText(), QStringLiteral("Fixing time"));
    // With nothing remembered, the load folder starts as the platform's Pictures location.
    QCOMPARE(w->last_load_path, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));

    QHeaderView* header = w->ui->tableView->horizontalHeader();
    QCOMPARE(header->sortIndicatorSection(), 0);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(w->ui->tableView->model(), w->model);
    QCOMPARE(w->model->rowCount(), 0);

    auto* year = w->ui->widget_time_adjust->findChild<QLineEdit*>(QStringLiteral("lineedit_year"));
    QVERIFY(year);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Once shown, keyboard focus lands on the time adjustment's year field.
    QTRY_COMPARE(QApplication::focusWidget(), year);

    // The format panel's format is in the model: a loaded row shows its time
    // in exactly that format.
    const QString path = photo(QStringLiteral("state/one.jpg"));
    QVERIFY(!path.isEmpty());
    // Invoked by name because load_files is not public. A default connection in the same thread
    // runs it directly, so the rows exist right after the call.
    QMetaObject::invokeMethod(w, "load_files", Q_ARG(QStringList, QStringList{path}));
    QCOMPARE(w->model->rowCount(), 1);
    const QDateTime recorded = w->model->data(w->model->index(0, 1), Qt::UserRole).toDateTime();
    QVERIFY(recorded.isValid());
    QCOMPARE(w->model->data(w->model->index(0, 1)).toString(),
             recorded.toString(w->ui->widget_datetime_format->current_format()));

    // The window cannot be made smaller than its minimum (which a small
    // screen may have lowered, see below).
    w->resize(400, 300);
    QCOMPARE(w->size(), w->minimumSize());
}

void tst_main_window::first_geometry_data()
{
    QTest::addColumn<QRect>("room");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("expected");
    // A title bar and thin borders, as a desktop draws them.
    const QMargins decorated(8, 31, 8, 8);
    // Where it fits the window stays where the platform put it.
    QTest::newRow("full HD") << QRect(0, 0, 1920, 1040) << decorated << QRect(26, 26, 800, 700);
    // The window plus frame is 816 x 739, exactly the room. The size fits, so the placement is
    // kept even though its offset of 26 makes the frame overhang.
    QTest::newRow("just fits") << QRect(0, 0, 816, 739) << decorated << QRect(26, 26, 800, 700);
    // A 1920 x 1080 laptop at 150 % and at 200 %, less a 40-pixel panel.
    QTest::newRow("150 percent") << QRect(0, 0, 1280, 680) << decorated << QRect(240, 31, 800, 641);
    QTest::newRow("200 percent") << QRect(0, 0, 960, 500) << decorated << QRect(80, 31, 800, 461);
    // Without a frame the window takes exactly the room: 700 wide instead of 800, and 500 high.
    QTest::newRow("second screen") << QRect(1920, 40, 700, 500) << QMargins() << QRect(1920, 40, 700, 500);
    QTest::newRow("offscreen") << QRect(0, 0, 800, 600) << QMargins(2, 2, 2, 2) << QRect(2, 2, 796, 596);
}

void tst_main_window::first_geometry()
{
    QFETCH(QRect, room);
    QFETCH(QMargins, frame);
    QFETCH(QRect, expected);
    // Where the platform would put the window, frame aside.
    const QRect placed(26, 26, 800, 700);
    const QRect fitted = fitted_geometry(placed, frame, room);
    QCOMPARE(fitted, expected);
    // Containment is checked only for moved windows, because an unchanged placement may overhang.
    // In "just fits", 26 + 800 + 8 = 834 exceeds 816.
    if (fitted != placed)
        QVERIFY(room.contains(fitted.marginsAdded(frame)));
}

void tst_main_window::geometry_once_framed_data()
{
    QTest::addColumn<QRect>("room");
    QTest::addColumn<QRect>("placed");
    QTest::addColumn<QRect>("expected");
    // As an X11 window manager frames it once shown: a title bar and thin
    // borders that the first fit could not allow for.
    QTest::newRow("fitted without the frame") << QRect(0, 0, 1024, 600) << QRect(112, 0, 800, 600)
                                              << QRect(112, 20, 800, 575);
    QTest::newRow("scaled by 2") << QRect(0, 0, 960, 540) << QRect(80, 0, 800, 540) << QRect(80, 20, 800, 515);
    QTest::newRow("second screen") << QRect(1920, 40, 700, 500) << QRect(1920, 40, 700, 500)
                                   << QRect(1921, 60, 698, 475);
    // Small enough, but the title bar above the edge: moved, not shrunk.
    QTest::newRow("placed too high") << QRect(0, 0, 1280, 720) << QRect(240, 0, 800, 600)
                                     << QRect(240, 67, 800, 600);
    // Placed where the frame has room: left where it is.
    QTest::newRow("room to spare") << QRect(0, 0, 1366, 768) << QRect(283, 41, 800, 700) << QRect(283, 41, 800, 700);
}

void tst_main_window::geometry_once_framed()
{
    QFETCH(QRect, room);
    QFETCH(QRect, placed);
    QFETCH(QRect, expected);
    const QMargins frame(1, 20, 1, 5);
    const QRect kept = kept_within(placed, frame, room);
    QCOMPARE(kept, expected);
    // Unlike the first fit, the result here must always lie wholly within the room, frame
    // included.
    QVERIFY(room.contains(kept.marginsAdded(frame)));
}

void tst_main_window::first_size_fits_the_screen()
{
    MainWindow* w = make_window();
    // Before being shown, the window asks for 800 x 700.
    QCOMPARE(w->size(), QSize(800, 700));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));

    // The offscreen screen has 800 x 600 pixels, less than the window wants.
    const QRect room = w->screen()->availableGeometry();
    if (room.height() >= 700)
        QSKIP("This screen has room for the whole window");
    QCOMPARE(room.intersected(w->frameGeometry()), w->frameGeometry());
    // It takes all the height there is, and can still be made that small.
    QCOMPARE(w->frameGeometry().height(), room.height());
    // The minimum is lowered to the fitted size, so the window can still be resized to what the
    // screen allowed.
    QCOMPARE(w->minimumSize(), w->size());
}

void tst_main_window::fonts()
{
    make_window();
    // Creating the window sets the application font to 9-point FreeSans.
    QCOMPARE(QApplication::font().family(), QStringLiteral("FreeSans"));
    QCOMPARE(QApplication::font().pointSize(), 9);

    // Style sheets name the bold face by its own family name.
    const QFont by_name(QStringLiteral("FreeSansBold"), 12);
    const QFontInfo info(by_name);
    QCOMPARE(info.styleName(), QStringLiteral("Bold"));
    QVERIFY(info.family().startsWith(QStringLiteral("FreeSans")));
    QFont bold(QStringLiteral("FreeSans"), 12);
    bold.setBold(true);
    QFont regular(QStringLiteral("FreeSans"), 12);
    const QString sample = QStringLiteral("Horalto 2026 Wide Text");
    // Equal widths show that the name resolves to the same bold face that setBold picks. The next
    // check shows it is not the regular face.
    QCOMPARE(QFontMetrics(by_name).horizontalAdvance(sample), QFontMetrics(bold).horizontalAdvance(sample));
    QVERIFY(QFontMetrics(by_name).horizontalAdvance(sample) != QFontMetrics(regular).horizontalAdvance(sample));
}

void tst_main_window::images()
{
    const QStringList icons = {"icon_settings", "icon_about", "icon_help", "icon_fix_time",
                               "icon_undo",     "icon_open",  "icon_undo_small"};
    for (const QString& name : icons) {
        // The buttons tint icons through their alpha: 8-bit RGBA files.
        QFile file(QStringLiteral(":/images/%1.png").arg(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        const QByteArray png = file.readAll();
        // Byte 24 is the IHDR bit depth and byte 25 the colour type (6 is RGBA), per the PNG
        // format. The size check keeps both reads in range.
        QVERIFY2(png.size() > 26 && png.at(24) == 8 && png.at(25) == 6, qPrintable(name));
        const QImage image = QImage::fromData(png);
        QVERIFY(image.hasAlphaChannel());
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        // More than ten clearly opaque pixels rule out an icon that tints to nothing.
        QVERIFY2(opaque > 10, qPrintable(name));
    }
    for (const char* name : {"head_medium_dark_without_shadow", "logo_small", "drop_images_here_en",
                             "drop_images_here_de", "logo", "Head", "dropdown", "dropdown_arrow"})
        QVERIFY2(!QImage(QStringLiteral(":/images/%1.png").arg(QLatin1String(name))).isNull(), name);
    QCOMPARE(QImage(QStringLiteral(":/images/logo_small.png")).size(), QSize(216, 48));
    for (const char* name : {":/images/FreeSans.ttf", ":/images/FreeSansBold.ttf"})
        QVERIFY2(QFileInfo(QString::fromLatin1(name)).size() > 100000, name);
}

void tst_main_window::sort_indicator_follows_model()
{
    MainWindow* w = make_window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QHeaderView* header = w->ui->tableView->horizontalHeader();

    const auto click = [header](int section) {
        // Clicks the middle of a section, measured in the header viewport's own coordinates.
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };

    click(1);
    QCOMPARE(header->sortIndicatorSection(), 1);
    const Qt::SortOrder order = header->sortIndicatorOrder();
    // The new time cannot be sorted by: the indicator goes back to column 1.
    click(2);
    QCOMPARE(header->sortIndicatorSection(), 1);
    // Clicking column 2 leaves the sort column and its order as they were.
    QCOMPARE(header->sortIndicatorOrder(), order);
}

void tst_main_window::log_shortcut_opens_one_window()
{
    MainWindow* w = make_window();
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    const auto log_windows = [] {
        int count = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->windowTitle() == QLatin1String("Application Log"))
                ++count;
        return count;
    };
    QCOMPARE(log_windows(), 0);
    // Ctrl+Shift+L opens the log window. The count waits for it because it may appear only after
    // events run.
    QTest::keyClick(w, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(log_windows(), 1);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The window is made active again so the shortcuts reach it. Neither a second Ctrl+Shift+L nor
    // Ctrl+Shift+R adds another visible log window.
    QTest::keyClick(w, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::qWait(50);
    QCOMPARE(log_windows(), 1);
    // Hidden so that later tests count no log window left over from this one.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowTitle() == QLatin1String("Application Log"))
            top->hide();
}

void tst_main_window::drop_hint_follows_language_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("de") << QStringLiteral("de");
}

void tst_main_window::drop_hint_follows_language()
{
    QFETCH(QString, lang);
    // Written before the window is made, because the window reads the language when it is
    // constructed.
    QSettings().setValue(QStringLiteral("lang"), lang);
    MainWindow* w = make_window();
    const QString image = QStringLiteral(":/images/drop_images_here_%1.png").arg(lang);
    // The drop area's style sheet names the image for the chosen language, and that image exists
    // in the resources.
    QVERIFY(w->ui->widget->styleSheet().contains(QStringLiteral("url(%1)").arg(image)));
    QVERIFY(!QImage(image).isNull());
}

void tst_main_window::drop_folder()
{
    MainWindow* w = make_window();
    const QString a = photo(QStringLiteral("folder/a.jpg"));
    const QString b = text_file(QStringLiteral("folder/b.txt"));
    QVERIFY(!photo(QStringLiteral("folder/.hidden.jpg")).isEmpty());
    QVERIFY(!photo(QStringLiteral("folder/sub/c.jpg")).isEmpty());
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    // Only the folder's direct, visible files are loaded, text file included. The hidden photo and
    // the one in sub/ are not.
    QStringList expected{a, b};
    // Root reads every file whatever its mode, so only others can check this.
    if (geteuid() != 0) {
        const QString locked = photo(QStringLiteral("folder/locked.jpg"));
        // Write-only for the owner: the file cannot be read, so it stays out of the table.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    }

    // Sent synchronously, so the load has ended when this returns.
    drop_urls(w->ui->widget_dropper, {QUrl::fromLocalFile(dir.filePath(QStringLiteral("folder")))}, false);
    QStringList paths = table_paths(w->model);
    QCOMPARE(paths, expected);
    // The progress box is hidden again once the load is done.
    QVERIFY(!w->load_progress->isVisible());
}

void tst_main_window::drop_unsupported_extension()
{
    MainWindow* w = make_window();
    const QString notes = text_file(QStringLiteral("unsupported/notes.qqq"));
    drop_urls(w->ui->widget_dropper, {QUrl::fromLocalFile(notes)}, false);
    // An extension ExifTool does not list is still loaded.
    QCOMPARE(table_paths(w->model), QStringList{notes});
}

void tst_main_window::drop_web_link_resorts()
{
    MainWindow* w = make_window();
    const QString b = photo(QStringLiteral("web/b.jpg"));
    const QString a = photo(QStringLiteral("web/a.jpg"));
    // Added behind the window's back, so the table is out of order.
    w->model->add_file(b, true);
    w->model->add_file(a, true);
    // The second argument (true) adds rows without re-sorting, so b stays before a.
    QCOMPARE(table_paths(w->model), (QStringList{b, a}));

    drop_urls(w->ui->widget_dropper,
              {QUrl(QStringLiteral("https://example.org/photo.jpg")),
               QUrl::fromLocalFile(dir.filePath(QStringLiteral("web/missing.jpg")))},
              false);
    // Neither URL adds a row, since one is a web link and the other a missing file. The drop still
    // re-sorts the table into a, b.
    QCOMPARE(table_paths(w->model), (QStringList{a, b}));
}

void tst_main_window::drop_of_nothing_to_load_leaves_no_box_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("empty folder") << "empty folder";
    QTest::newRow("web link") << "web link";
}

void tst_main_window::drop_of_nothing_to_load_leaves_no_box()
{
    QFETCH(QString, what);
    MainWindow* w = make_window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QString empty = dir.filePath(QStringLiteral("nothing/empty"));
    QVERIFY(QDir().mkpath(empty));
    drop_urls(w->ui->widget_dropper,
              {what == "web link" ? QUrl(QStringLiteral("https://example.org/photo.jpg")) : QUrl::fromLocalFile(empty)},
              false);
    QCOMPARE(w->model->rowCount(), 0);
    // The progress box would show after its minimum duration.
    QTest::qWait(300);
    QVERIFY(!w->load_progress->isVisible());
}

void tst_main_window::same_file_twice()
{
    MainWindow* w = make_window();
    const QString path = photo(QStringLiteral("twice/one.jpg"));
    // The same path twice is loaded once, while the progress box's maximum still counts both
    // entries.
    QMetaObject::invokeMethod(w, "load_files", Q_ARG(QStringList, (QStringList{path, path})));
    QCOMPARE(table_paths(w->model), QStringList{path});
    QCOMPARE(w->load_progress->maximum(), 2);
    // Dropping a file that is already listed adds no second row.
    drop_urls(w->ui->widget_dropper, {QUrl::fromLocalFile(path)}, false);
    QCOMPARE(table_paths(w->model), QStringList{path});
}

void tst_main_window::file_open_request_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("expected");
    // A folder contributes only its direct, visible files: deeper/z.jpg and .hidden.jpg are left
    // out.
    QTest::newRow("folder") << QStringLiteral("open/folder") << QStringList{"open/folder/x.jpg", "open/folder/y.jpg"};
    QTest::newRow("file") << QStringLiteral("open/folder/x.jpg") << QStringList{"open/folder/x.jpg"};
    // A missing target adds nothing, but the request still re-sorts what is there.
    QTest::newRow("missing") << QStringLiteral("open/nothing.jpg") << QStringList{};
}

void tst_main_window::file_open_request()
{
    QFETCH(QString, target);
    QFETCH(QStringList, expected);
    QVERIFY(!photo(QStringLiteral("open/folder/y.jpg")).isEmpty());
    QVERIFY(!photo(QStringLiteral("open/folder/x.jpg")).isEmpty());
    QVERIFY(!photo(QStringLiteral("open/folder/deeper/z.jpg")).isEmpty());
    QVERIFY(!photo(QStringLiteral("open/folder/.hidden.jpg")).isEmpty());

    MainWindow* w = make_window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Something out of order beforehand, to see the request re-sort.
    const QString late = photo(QStringLiteral("open/zz.jpg"));
    const QString early = photo(QStringLiteral("open/aa.jpg"));
    w->model->add_file(late, true);
    w->model->add_file(early, true);

    // Through the application object, as the system would deliver it.
    QCoreApplication::postEvent(qApp, new QFileOpenEvent(dir.filePath(target)));
    QStringList want{early};
    for (const QString& name : expected)
        want << dir.filePath(name);
    want << late;
    // Sorted by path, "open/aa.jpg" comes before "open/folder/…", which comes before
    // "open/zz.jpg". So the loaded files sit between early and late.
    QTRY_COMPARE(table_paths(w->model), want);
}

void tst_main_window::drop_during_load_is_queued()
{
    MainWindow* w = make_window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QStringList first;
    for (int i = 0; i < 6; ++i)
        first << photo(QStringLiteral("nested/p%1.jpg").arg(i));
    const QString dropped = photo(QStringLiteral("nested/0_dropped.jpg"));

    QStringList inserted;
    connect(w->model, &QAbstractItemModel::rowsInserted, w,
            [&](const QModelIndex&, int first_row, int) {
                inserted << w->model->data(w->model->index(first_row, 0), Qt::UserRole).toString();
            });
    bool dropped_while_busy = false;
    connect(w->ui->widget_dropper, &drop_files_widget::files_dropped, w,
            [&] { dropped_while_busy = main_window_probe::busy(w); });

    // Delivered by the load's own event processing, while it runs.
    drop_urls(w->ui->widget_dropper, {QUrl::fromLocalFile(dropped)}, true);
    QMetaObject::invokeMethod(w, "load_files", Q_ARG(QStringList, first));
    QVERIFY(dropped_while_busy);
    // The first load's rows arrive uninterrupted, in the order given.
    QCOMPARE(inserted, first);

    // The dropped file follows once the first load has ended.
    QTRY_COMPARE(inserted.size(), first.size() + 1);
    QCOMPARE(inserted.last(), dropped);
    QTRY_VERIFY(!main_window_probe::busy(w));
    // After the queued load the table is re-sorted, and "0_dropped.jpg" sorts before the "p"
    // files.
    QCOMPARE(table_paths(w->model).first(), dropped);
}

void tst_main_window::close_during_load_waits()
{
    MainWindow* w = make_window();
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QPointer<MainWindow> guard(w);
    table_data_model* model = w->model;
    QStringList files;
    for (int i = 0; i < 4; ++i)
        files << photo(QStringLiteral("closing/p%1.jpg").arg(i));

    // Queued, so the close arrives while load_files processes events, in the middle of the load.
    QMetaObject::invokeMethod(w, "close", Qt::QueuedConnection);
    QMetaObject::invokeMethod(w, "load_files", Q_ARG(QStringList, files));
    // The load ran to its end; the window closed only afterwards.
    QCOMPARE(model->rowCount(), files.size());
    QTRY_VERIFY(guard.isNull());
    // The window deleted itself on close. Releasing the holder's pointer keeps the holder from
    // deleting it again.
    holder.window.release();
    // The test frees the model it took from the window before closing it.
    delete model;
}

void tst_main_window::filter_text()
{
    const QString filter = MainWindow::load_filter();
    QVERIFY(filter.startsWith(QStringLiteral("Supported Files(*.360 *.3g2 ")));
    QVERIFY(filter.endsWith(QStringLiteral(" *.xmp )")));
    // "Supported Files(" is 16 characters. Taking from there to one short of the end drops the
    // closing parenthesis too.
    const QString inner = filter.mid(16, filter.size() - 17);
    // Each pattern is followed by a space, the last one included.
    QVERIFY(inner.endsWith(QLatin1Char(' ')));
    const QStringList patterns = inner.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The filter lists 104 patterns, in the same order as qv::exif_supported_extensions.
    QCOMPARE(patterns.size(), 104);
    QStringList expected;
    for (const std::string_view extension : qv::exif_supported_extensions)
        expected << QStringLiteral("*.") + QString::fromLatin1(extension.data(), int(extension.size()));
    QCOMPARE(patterns, expected);
    QStringList sorted = patterns;
    // Sorted by Latin-1 bytes, which puts digits before letters. The table's order must already
    // match this.
    std::sort(sorted.begin(), sorted.end(), [](const QString& x, const QString& y) { return x.toLatin1() < y.toLatin1(); });
    QCOMPARE(patterns, sorted);
}

void tst_main_window::dialog_cancel_changes_nothing()
{
    MainWindow* w = make_window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    bool seen = false;
    // Registers an answer for the next modal file dialog. The click below blocks until that dialog
    // is rejected.
    answer_next_modal<QFileDialog>([&seen](QFileDialog* dialog) {
        seen = true;
        dialog->reject();
    });
    main_window_probe::load_button(w)->click();
    QVERIFY(seen);
    // Cancelling writes no remembered folder to the settings and loads nothing.
    QVERIFY(!QSettings().contains(QStringLiteral("last_load_path")));
    QCOMPARE(w->model->rowCount(), 0);
}

void tst_main_window::dialog_choice_is_remembered()
{
    const QString chosen = photo(QStringLiteral("chosen/pick.jpg"));
    // The Pictures folder must exist for the dialog to open in it. The next test shows that a
    // missing folder sends the dialog elsewhere.
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)));
    MainWindow* w = make_window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));

    QString start_folder;
    answer_next_modal<QFileDialog>([&](QFileDialog* dialog) {
        start_folder = dialog->directory().absolutePath();
        // Typed, as a user may: selecting depends on the folder having been read.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(chosen);
        static_cast<QDialog*>(dialog)->accept();
        // If the dialog refused to accept, rejecting it still lets the click return, and the
        // comparisons below then fail.
        if (dialog->isVisible())
            dialog->reject();
    });
    main_window_probe::load_button(w)->click();
    QCOMPARE(start_folder, QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)).absolutePath());
    QCOMPARE(table_paths(w->model), QStringList{chosen});
    const QString folder = QFileInfo(chosen).absolutePath();
    QCOMPARE(w->last_load_path, folder);

    // A new run, with its own settings object, starts there.
    destroy_window();
    // After the window is gone, the chosen file's folder is in the settings.
    QCOMPARE(QSettings().value(QStringLiteral("last_load_path")).toString(), folder);
    MainWindow* again = make_window();
    QCOMPARE(again->last_load_path, folder);
    again->show();
    QVERIFY(QTest::qWaitForWindowExposed(again));
    answer_next_modal<QFileDialog>([&](QFileDialog* dialog) {
        start_folder = dialog->directory().absolutePath();
        dialog->reject();
    });
    main_window_probe::load_button(again)->click();
    QCOMPARE(start_folder, folder);
}

void tst_main_window::dialog_opens_in_a_folder_that_exists_data()
{
    QTest::addColumn<QString>("remembered"); // relative to the test's folder; empty: none
    QTest::addColumn<QString>("expected");   // likewise; empty: the home folder
    // A home without a Pictures folder, before any folder was chosen.
    QTest::newRow("no Pictures folder") << QString() << QString();
    // Neither "gone/deeper" nor "gone" exists, so the dialog opens in the nearest existing folder,
    // the test folder itself.
    QTest::newRow("remembered folder gone") << QStringLiteral("gone/deeper") << QStringLiteral(".");
    QTest::newRow("remembered folder's parent left") << QStringLiteral("kept/gone") << QStringLiteral("kept");
}

void tst_main_window::dialog_opens_in_a_folder_that_exists()
{
    QFETCH(QString, remembered);
    QFETCH(QString, expected);
    // Removing Pictures forces the fallback even where nothing is remembered.
    QVERIFY(QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)).removeRecursively());
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("kept"))));
    const QString stored = remembered.isEmpty() ? QString() : dir.filePath(remembered);
    if (!stored.isEmpty())
        QSettings().setValue(QStringLiteral("last_load_path"), stored);
    const QString want = QDir(expected.isEmpty() ? QDir::homePath() : dir.filePath(expected)).absolutePath();

    MainWindow* w = make_window();
    const QString kept = w->last_load_path;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QString start_folder;
    QString typed = QStringLiteral("(no name box)");
    answer_next_modal<QFileDialog>([&](QFileDialog* dialog) {
        start_folder = dialog->directory().absolutePath();
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            typed = name->text();
        dialog->reject();
    });
    main_window_probe::load_button(w)->click();
    QCOMPARE(start_folder, want);
    // The name box starts empty: the remembered path is not typed into it.
    QCOMPARE(typed, QString());
    // What is remembered stays as it was.
    QCOMPARE(w->last_load_path, kept);
    QCOMPARE(QSettings().value(QStringLiteral("last_load_path")).toString(), stored);
}

void tst_main_window::dialog_lists_upper_case_extensions()
{
    const QString camera = photo(QStringLiteral("camera/IMG_0001.JPG"));
    // A text file with a .MOV name: the dialog lists files by extension, not content.
    QVERIFY(!text_file(QStringLiteral("camera/MVI_0002.MOV")).isEmpty());
    QVERIFY(!text_file(QStringLiteral("camera/readme.txt")).isEmpty());
    QVERIFY(!photo(QStringLiteral("camera/small.jpg")).isEmpty());
    QSettings().setValue(QStringLiteral("last_load_path"), QFileInfo(camera).absolutePath());
    MainWindow* w = make_window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));

    QStringList listed;
    answer_next_modal<QFileDialog>([&listed](QFileDialog* dialog) {
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        if (view) {
            // The folder is read in the background.
            QTRY_VERIFY_WITH_TIMEOUT(view->model()->rowCount(view->rootIndex()) >= 3, 10000);
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        }
        dialog->reject();
    });
    main_window_probe::load_button(w)->click();
    listed.sort();
    // Upper-case extensions match too, and readme.txt is left out.
    QCOMPARE(listed, (QStringList{"IMG_0001.JPG", "MVI_0002.MOV", "small.jpg"}));
}

void tst_main_window::dialog_is_readable()
{
    const QStringList names{"IMG_0001.JPG", "holiday.jpg", "scan.tif"};
    for (const QString& name : names)
        QVERIFY(!photo(QStringLiteral("readable/") + name).isEmpty());
    QSettings().setValue(QStringLiteral("last_load_path"), dir.filePath(QStringLiteral("readable")));
    MainWindow* w = make_window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));

    // The contrast of every file name, file size and label, each measured
    // from a picture of the dialog.
    QList<QPair<QString, double>> measured;
    no_icons icons;
    answer_next_modal<QFileDialog>([&](QFileDialog* dialog) {
        // The guard rejects the dialog on every exit, including the early return of a failed
        // QVERIFY. Otherwise the click would never return.
        const auto close = qScopeGuard([dialog] { dialog->reject(); });
        // With no icons, a picture of a cell holds only text and background, as text_contrast
        // needs.
        dialog->setIconProvider(&icons);
        QAbstractItemView* view = nullptr;
        for (auto* candidate : dialog->findChildren<QAbstractItemView*>())
            if ((candidate->objectName() == QLatin1String("listView")
                 || candidate->objectName() == QLatin1String("treeView"))
                && candidate->isVisible())
                view = candidate;
        QVERIFY(view);
        const QModelIndex root = view->rootIndex();
        // The folder and the sizes are read in the background.
        const int columns = qobject_cast<QTreeView*>(view) ? 2 : 1;
        // Waits up to 10 seconds until every expected row has non-empty text in each measured
        // column.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                if (view->model()->rowCount(root) != names.size())
                    return false;
                for (int row = 0; row < names.size(); ++row)
                    for (int column = 0; column < columns; ++column)
                        if (view->model()->index(row, column, root).data().toString().isEmpty())
                            return false;
                return true;
            }(),
            10000);
        // Selected rows have colours of their own.
        view->selectionModel()->clear();
        const QImage shot = view->viewport()->grab().toImage();
        for (int row = 0; row < names.size(); ++row) {
            for (int column = 0; column < columns; ++column) {
                const QModelIndex index = view->model()->index(row, column, root);
                // Cells are clipped to the grabbed picture. A cell entirely outside it fails the
                // check that follows.
                const QRect cell = view->visualRect(index) & shot.rect();
                QVERIFY(!cell.isEmpty());
                measured.append({index.data().toString(), text_contrast(shot.copy(cell))});
            }
        }
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty())
                measured.append({label->text(), text_contrast(label->grab().toImage())});
    });
    main_window_probe::load_button(w)->click();

    QStringList seen;
    for (const auto& [text, ratio] : qAsConst(measured)) {
        seen << text;
        // 4.5:1 is the accessibility guidelines' minimum for normal text. A failure names the text
        // and its ratio.
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(text).arg(ratio, 0, 'f', 2)));
    }
    for (const QString& name : names)
        QVERIFY2(seen.contains(name), qPrintable(name));
    // The sizes and the labels were there too.
    QVERIFY(seen.size() > 2 * names.size());
}

void tst_main_window::dialog_fits_the_screen()
{
    MainWindow* w = make_window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));

    QRect room;
    QRect frame;
    QStringList filters;
    answer_next_modal<QFileDialog>([&](QFileDialog* dialog) {
        room = dialog->screen()->availableGeometry();
        frame = dialog->frameGeometry();
        filters = dialog->nameFilters();
        dialog->reject();
    });
    main_window_probe::load_button(w)->click();
    // The whole dialog, frame included, must lie within the screen's available area. A failure
    // reports both sizes.
    QVERIFY2(room.contains(frame), qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                                   .arg(frame.width())
                                                   .arg(frame.height())
                                                   .arg(room.width())
                                                   .arg(room.height())));
    // Every pattern still filters.
    QCOMPARE(filters, QStringList{MainWindow::load_filter()});
}

int main(int argc, char* argv[])
{
    // Set before the application and the first QSettings exist, so every settings object in the
    // tests reads and writes the same store.
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Horalto"));
    horalto_application app(argc, argv);
    // The log is created before any test runs, so the log shortcut test has a window to open.
    qv::application_log::create(&app);
    tst_main_window test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_window.moc"
