#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "application_fonts.h"
#include "datetime_format.h"
#include "dialog_settings.h"
#include "drop_files_widget.h"
#include "exif_cache.h"
#include "fix_precheck.h"
#include "paint_pacer.h"
#include "progress_run.h"
#include "table_data_model.h"
#include "time_adjustment.h"
#include "timestamp_fix.h"
#include "window_fit.h"

#include "qv/application_information.h"
#include "qv/application_log.h"
#include "qv/button_dark.h"
#include "qv/dark_scroll_bars.h"
#include "qv/dialog_3rd_part_lib_info.h"
#include "qv/dialog_about.h"
#include "qv/exif_tag_tables.h"
#include "qv/frame_watch.h"
#include "qv/help_page.h"
#include "qv/language.h"
#include "qv/message_box.h"
#include "qv/progress_dialog.h"
#include "qv/resource_text.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTimer>

namespace {

constexpr quint32 icon_highlight = 0xFFF0F0F0;
constexpr quint32 icon_normal = 0xFF818885;
// How often the table and the progress dialog repaint while files load: often
// enough to look continuous, rarely enough to cost little beside the reads.
constexpr int load_repaint_ms = 80;

qv::button_dark* make_button(const QSize& size, const QString& tooltip, const QString& icon)
{
    auto* button = new qv::button_dark(nullptr);
    button->setFixedSize(size);
    button->setToolTip(tooltip);
    button->set_icon(icon, -1, -1, icon_highlight, icon_normal);
    return button;
}

// Qt's own dialogs keep the platform's colours, white file views among them,
// but inherit the window's light text like every child: nearly unreadable.
// This gives them the platform's text colours back, for Qt's plain look.
QString plain_text_colours()
{
    const QPalette plain = QApplication::palette();
    return QStringLiteral("* {color: %1;} *:disabled {color: %2;}")
        .arg(plain.color(QPalette::Active, QPalette::Text).name(),
             plain.color(QPalette::Disabled, QPalette::Text).name());
}

// The folder the load dialog opens in: the given one, or the nearest folder
// above it that exists (or the home folder where none does, as for a drive
// that is gone). Given a missing folder, the dialog would open the folder
// above it with the missing name typed into its name box.
QString existing_folder(const QString& path)
{
    if (path.isEmpty())
        return path;
    QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo(folder).isDir()) {
        const QString above = QFileInfo(folder).absolutePath();
        if (above == folder)
            return QDir::homePath();
        folder = above;
    }
    return folder;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : qv::main_window(parent)
    , log(qv::application_log::instance())
    , ui(new Ui::MainWindow)
{
    for (const QKeySequence& keys : {QKeySequence(QStringLiteral("Ctrl+Shift+L")),
                                     QKeySequence(QStringLiteral("Ctrl+Shift+R"))}) {
        auto* shortcut = new QShortcut(keys, this, nullptr, nullptr, Qt::WindowShortcut);
        if (log)
            connect(shortcut, &QShortcut::activated, log, &qv::application_log::open_log_window);
    }

    register_application_fonts();
    ui->setupUi(this);
    framing = new qv::frame_watch(this, [this](const QMargins& frame) { fit_to_frame(frame); });
    build_header();
    setup_table();
    connect_dropper();
    create_fix_progress();
    create_load_progress();
    connect_signals();
    qv::install_application_information(this, {});
    read_last_load_path();
    ui->widget_time_adjust->focus_first_field();
}

MainWindow::~MainWindow()
{
    delete ui;
}

void MainWindow::build_header()
{
    button_settings = make_button(QSize(23, 22), tr("Change application settings"),
                                  QStringLiteral(":/images/icon_settings.png"));
    button_about = make_button(QSize(23, 22), tr("Show information about the application"),
                               QStringLiteral(":/images/icon_about.png"));
    button_help = make_button(QSize(23, 22), tr("Show documentation, shortcuts and usage information"),
                              QStringLiteral(":/images/icon_help.png"));
    button_fix_time = make_button(QSize(120, 46), tr("Apply changes to the timestamps of the images"),
                                  QStringLiteral(":/images/icon_fix_time.png"));
    button_fix_time->set_style_name(QStringLiteral("header"));
    button_undo = make_button(QSize(46, 46), tr("Undo the last set of timestamp changes"),
                              QStringLiteral(":/images/icon_undo.png"));
    button_undo->setEnabled(false);
    button_undo->set_style_name(QStringLiteral("header"));
    button_load_images = make_button(QSize(23, 22), tr("Load images"), QStringLiteral(":/images/icon_open.png"));
    button_reset = make_button(QSize(23, 22), tr("Clear list of loaded images"),
                               QStringLiteral(":/images/icon_undo_small.png"));

    auto* info = new QHBoxLayout;
    info->setContentsMargins(10, 4, 10, 4);
    info->setSpacing(4);
    info->addWidget(button_settings);
    info->addStretch(1);
    info->addWidget(button_about);
    info->addWidget(button_help);
    ui->widget_info->setLayout(info);

    auto* logo_strip = new QHBoxLayout;
    logo_strip->setContentsMargins(0, 0, 0, 0);
    logo_strip->setSpacing(0);
    ui->widget_logo->setLayout(logo_strip);
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("header"));
    header->setStyleSheet(
        QStringLiteral("#header {background-image: url(:/images/head_medium_dark_without_shadow.png);}"));
    logo_strip->addWidget(header);
    auto* header_row = new QHBoxLayout(header);
    header_row->setContentsMargins(0, 5, 20, 5);
    header_row->setSpacing(4);
    header_row->addSpacing(300);
    header_row->addWidget(button_fix_time);
    header_row->addWidget(button_undo);
    header_row->addStretch(1);
    auto* logo = new QWidget;
    logo->setFixedSize(216, 48);
    logo->setStyleSheet(QStringLiteral("background-image: url(:images/logo_small.png);"));
    header_row->addWidget(logo);
    ui->widget_logo->setFixedHeight(66);

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(12, 0, 12, 0);
    controls->setSpacing(4);
    controls->addStretch(1);
    controls->addWidget(button_load_images);
    controls->addWidget(button_reset);
    controls->addStretch(1);
    ui->dropper_controls->setLayout(controls);

    ui->widget->setStyleSheet(QStringLiteral("background-color: black;"
                                             "background-image: url(:/images/drop_images_here_%1.png);"
                                             "background-repeat: none;background-position: bottom center;")
                                  .arg(qv::ui_language(QStringLiteral("lang"))));

    ui->widget_time_adjust->set_tooltip(
        tr("Change the timestamps of the photos by this value (positive and negative values can be used)"));
}

void MainWindow::setup_table()
{
    model = new table_data_model;
    ui->tableView->setModel(model);
    ui->tableView->resizeColumnsToContents();
    QHeaderView* header = ui->tableView->horizontalHeader();
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Stretch);

    QStyle* header_style = QStyleFactory::create(QStringLiteral("fusion"));
    header_style->setParent(header);
    header->setStyle(header_style);
    header->setStyleSheet(QStringLiteral("QHeaderView::section {border-width: 3;border-style: solid;"
                                         "border-image:url(:/gui/panel/border.png) 3 stretch;padding-left: 1em;}"));

    ui->tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    qv::dark_scroll_bars(ui->tableView);
    connect(model, &table_data_model::sort_order_override, this, &MainWindow::sync_sort_indicator);
    header->setSortIndicator(0, Qt::AscendingOrder);
}

void MainWindow::sync_sort_indicator(int column, Qt::SortOrder order)
{
    ui->tableView->horizontalHeader()->setSortIndicator(column, order);
}

void MainWindow::connect_dropper()
{
    connect(ui->widget_dropper, &drop_files_widget::files_dropped, this, &MainWindow::load_files);
}

qv::progress_dialog* MainWindow::create_progress(const QString& label)
{
    auto* dialog = new qv::progress_dialog(this);
    dialog->setWindowFlags(dialog->windowFlags() ^ (Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
    dialog->setWindowTitle(tr("Please Wait"));
    dialog->setLabelText(label);
    dialog->setCancelButton(nullptr);
    dialog->setMinimumDuration(0);
    dialog->setFixedSize(int(dialog->width() * 1.2), dialog->height());
    auto* bar = new QProgressBar(dialog);
    bar->setFormat(tr("%v of %m"));
    dialog->setBar(bar);
    dialog->reset();
    return dialog;
}

void MainWindow::create_fix_progress()
{
    fix_progress = create_progress(tr("Fixing time"));
    // The fix reads the offset of every row as it gets there; typing into
    // the offset fields while it runs would give the rest another one.
    fix_progress->setWindowModality(Qt::WindowModal);
}

void MainWindow::create_load_progress()
{
    load_progress = create_progress(tr("Loading files"));
}

void MainWindow::connect_signals()
{
    connect(ui->widget_datetime_format, &datetime_format::format_changed, model,
            &table_data_model::datetime_format_changed);
    model->datetime_format_changed(ui->widget_datetime_format->current_format());
    connect(ui->widget_time_adjust, &time_adjustment::time_offset_changed, model,
            &table_data_model::datetime_offset_changed);
    connect(button_settings, &QPushButton::clicked, this, &MainWindow::on_button_settings_clicked);
    connect(button_about, &QPushButton::clicked, this, &MainWindow::on_button_about_clicked);
    connect(button_help, &QPushButton::clicked, this, &MainWindow::on_button_help_clicked);
    connect(button_fix_time, &QPushButton::clicked, this, &MainWindow::on_button_fix_time_clicked);
    connect(button_undo, &QPushButton::clicked, this, &MainWindow::on_button_undo_clicked);
    connect(button_load_images, &QPushButton::clicked, this, &MainWindow::on_button_load_images_clicked);
    connect(button_reset, &QPushButton::clicked, this, &MainWindow::on_button_reset_clicked);
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::FileOpen) {
        load_files(drop_files_widget::files_of(static_cast<QFileOpenEvent*>(event)->file()));
        return true;
    }
    // Closing deletes the window; inside a running load or fix that would
    // pull the window out from under the code still working on it.
    if (event->type() == QEvent::Close && busy()) {
        close_requested = true;
        event->ignore();
        return true;
    }
    return qv::main_window::event(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    if (!shown_before && !event->spontaneous()) {
        shown_before = true;
        fit_to_screen();
    }
    qv::main_window::showEvent(event);
}

void MainWindow::fit_to_screen()
{
    // The window exists on the platform by now, so its frame is known where
    // the platform draws it. An X11 window manager adds its frame only after
    // this, and places the framed window itself.
    const QMargins frame = qv::window_frame(this);
    if (frame.isNull())
        framing->arm();
    const QRect fitted = fitted_geometry(geometry(), frame, screen()->availableGeometry());
    if (fitted == geometry())
        return;
    first_fit = fitted;
    apply_fit(fitted);
}

void MainWindow::fit_to_frame(const QMargins& frame)
{
    const QRect room = screen()->availableGeometry();
    if (first_fit.isValid()) {
        // The fit placed the window where its frame, unknown then, can
        // reach past the screen's edge. What the fit asked for counts, not
        // the geometry reported meanwhile, which may still be from before
        // the window manager moved the window into its frame.
        const QRect kept = kept_within(first_fit, frame, room);
        if (kept != first_fit)
            apply_fit(kept);
    } else {
        // The window manager chose the place; only a size that leaves no
        // room for the frame is corrected.
        const QRect fitted = fitted_geometry(geometry(), frame, room);
        if (fitted != geometry())
            apply_fit(fitted);
    }
}

void MainWindow::apply_fit(const QRect& fitted)
{
    // The minimum holds where the screen has room for it; below that it
    // would keep the window's lower part off-screen.
    setMinimumSize(minimumSize().boundedTo(fitted.size()));
    setGeometry(fitted);
}

// ---------------------------------------------------------------------------
// Loading

QString MainWindow::load_filter()
{
    QString patterns;
    for (const std::string_view extension : qv::exif_supported_extensions)
        patterns += QStringLiteral("*.%1 ").arg(QLatin1String(extension.data(), int(extension.size())));
    return tr("Supported Files(%1)").arg(patterns);
}

void MainWindow::on_button_load_images_clicked()
{
    // The setting keeps the remembered folder even while it is missing: it
    // may be back next time, on a drive plugged in again.
    QFileDialog dialog(this, tr("Select files"), existing_folder(last_load_path), load_filter());
    dialog.setFileMode(QFileDialog::ExistingFiles);
    // Desktop file dialogs on Linux match filter patterns case-sensitively,
    // which would hide a camera's IMG_0001.JPG; Qt's own dialog does not.
#ifndef Q_OS_WIN
    dialog.setOption(QFileDialog::DontUseNativeDialog);
#endif
    // Spelled out in the type box, the 104 patterns would make the dialog
    // several screens wide; they still filter the same.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setStyleSheet(plain_text_colours());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return;
    last_load_path = QFileInfo(files.first()).absolutePath();
    write_last_load_path();
    load_files(files);
}

void MainWindow::read_last_load_path()
{
    last_load_path =
        settings.value(QStringLiteral("last_load_path"), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
            .toString();
}

void MainWindow::write_last_load_path()
{
    settings.setValue(QStringLiteral("last_load_path"), last_load_path);
}

void MainWindow::load_files(QStringList filenames)
{
    // Reading a file processes events, a drop or a file-open request among
    // them; a load started there would run inside this one's row insertion.
    if (busy()) {
        queued_loads << filenames;
        return;
    }
    busy_scope busy(this);

    const int count = filenames.size();
    {
        // A dropped folder may hold no file; the run then shows no dialog.
        const progress_run run(*load_progress, count);
        QCoreApplication::processEvents();
        // The rows and the scroll bar are what a load changes; pacing the whole
        // view would repaint the window behind it each time.
        paint_pacer pacer({ui->tableView->viewport(), ui->tableView->verticalScrollBar(), load_progress},
                          load_repaint_ms);
        for (int i = 0; i < count; ++i) {
            model->add_file(filenames.at(i), true);
            load_progress->setValue(i + 1);
            pacer.step();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        }
    }
    model->resort();
}

void MainWindow::run_queued_loads()
{
    if (busy() || queued_loads.isEmpty())
        return;
    load_files(queued_loads.takeFirst());
}

// ---------------------------------------------------------------------------
// Busy state

MainWindow::busy_scope::busy_scope(MainWindow* window)
    : window(window)
{
    ++window->busy_depth;
}

MainWindow::busy_scope::~busy_scope()
{
    if (--window->busy_depth == 0)
        window->idle_again();
}

void MainWindow::idle_again()
{
    // Both run from the event loop, after the operation has fully returned.
    if (close_requested) {
        close_requested = false;
        queued_loads.clear();
        QTimer::singleShot(0, this, &QWidget::close);
    } else if (!queued_loads.isEmpty()) {
        QTimer::singleShot(0, this, &MainWindow::run_queued_loads);
    }
}

// ---------------------------------------------------------------------------
// Fix, undo, reset, settings, help and about

void MainWindow::on_button_reset_clicked()
{
    // A fix or undo working through the table processes events between
    // files; emptying the table under it would leave it half done.
    if (busy())
        return;
    reset_table();
}

void MainWindow::reset_table()
{
    model->clear();
    ui->widget_time_adjust->clear();
    exif_cache::instance()->clear();
}

void MainWindow::on_button_fix_time_clicked()
{
    if (busy())
        return;
    // With no row to write, the fix would only strand its progress box and
    // throw away the backups of the last fix.
    if (fix_precheck::count(*model).writable == 0)
        return;
    busy_scope busy(this);

    timestamp_fix fix(ui->centralWidget, *model, *fix_progress, undo_map);
    if (!fix.confirm())
        return;
    undo_map.clear();
    button_undo->setEnabled(false);

    const QStringList failed = fix.write_rows();
    if (!fix.keep_changes(failed))
        undo_changes();
    button_undo->setEnabled(!undo_map.isEmpty());
    reset_table();
}

void MainWindow::on_button_undo_clicked()
{
    if (busy())
        return;
    busy_scope busy(this);
    undo_changes();
}

void MainWindow::undo_changes()
{
    timestamp_fix(ui->centralWidget, *model, *fix_progress, undo_map).undo();
    // Files that could not be restored stay, so undo can be tried again.
    button_undo->setEnabled(!undo_map.isEmpty());
}

QList<tag_backup> MainWindow::backup_tags(const QString& path)
{
    return timestamp_fix::backup_tags(path, model->alter_timezone);
}

void MainWindow::on_button_settings_clicked()
{
    const QString previous = qv::ui_language(QStringLiteral("lang"));
    dialog_settings settings_dialog(this);
    settings_dialog.exec();
    if (qv::ui_language(QStringLiteral("lang")) == previous)
        return;

    const auto answer = qv::message_box::question_yes_no(
        this, tr("Application language changed"),
        tr("The application language has been changed.\n"
           "The application needs to be restarted to use the new language."),
        tr("Continue working"), tr("Quit now"), QMessageBox::Yes);
    if (answer == QMessageBox::No)
        QCoreApplication::quit();
}

void MainWindow::on_button_about_clicked()
{
    qv::dialog_about about(this, QStringLiteral("#logobg{ background-image:url(:/images/Head.png);}"), 97, 10);
    about.third_party_libraries = &MainWindow::show_third_party_info;
    about.exec_centered(this);
}

void MainWindow::on_button_help_clicked()
{
    const QString lang = qv::ui_language(QStringLiteral("lang"));
    // A language without a page (only a hand-edited setting holds one) gets
    // an empty page rather than none.
    QString page;
    qv::read_utf8_text(QStringLiteral(":/help/index_%1.html").arg(lang), &page);
    qv::open_page_in_browser(QStringLiteral("horalto_help_%1.html").arg(lang), page);
}

void MainWindow::show_third_party_info(QWidget* parent)
{
    qv::dialog_3rd_part_lib_info::show_libraries(
        parent, {{QStringLiteral("Exiftool"),
                  QStringLiteral("Horalto uses Exiftool by Phil Harvey\nhttps://exiftool.org/"), QString()}});
}
