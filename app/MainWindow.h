#pragma once

#include "file_backup.h"
#include "tag_backup.h"

#include "qv/main_window.h"

#include <QList>
#include <QMap>
#include <QMargins>
#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>

class table_data_model;

namespace Ui {
class MainWindow;
}

namespace qv {
class application_log;
class button_dark;
class frame_watch;
class progress_dialog;
} // namespace qv

// The application's only main window: header with the fix and undo buttons,
// info bar, drop zone, the two panels and the photo table.
//
// What other code reaches (the model, the progress dialogs, the undo map,
// the load folder, the undo button, the settings and the form) is public;
// tests reach the rest through the friend main_window_probe.
class MainWindow : public qv::main_window
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The filter the load dialog offers: every supported extension as a
    // pattern followed by a blank, inside the translated caption.
    static QString load_filter();

    // True while a load, fix, undo or reset runs. Those keep the interface
    // alive by processing events, and a drop, a file-open request or a
    // click could otherwise start a second one inside the first.
    bool busy() const { return busy_depth > 0; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void load_files(QStringList filenames);
    void on_button_load_images_clicked();
    void on_button_reset_clicked();
    void on_button_fix_time_clicked();
    void on_button_undo_clicked();
    void on_button_settings_clicked();
    void on_button_about_clicked();
    void on_button_help_clicked();

public:
    QSettings settings;

private:
    qv::application_log* log = nullptr;

public:
    // The form; its header is generated into horalto_core's include path.
    Ui::MainWindow* ui = nullptr;
    table_data_model* model = nullptr;
    qv::progress_dialog* fix_progress = nullptr;
    qv::progress_dialog* load_progress = nullptr;
    QMap<QString, file_backup> undo_map;
    QString last_load_path;

private:
    qv::button_dark* button_fix_time = nullptr;

public:
    qv::button_dark* button_undo = nullptr;

private:
    qv::button_dark* button_settings = nullptr;
    qv::button_dark* button_help = nullptr;
    qv::button_dark* button_about = nullptr;
    qv::button_dark* button_load_images = nullptr;
    qv::button_dark* button_reset = nullptr;

    // Held by every long operation for as long as it runs; when the last
    // one ends, what arrived meanwhile (queued loads, a close) is carried
    // out.
    class busy_scope
    {
    public:
        explicit busy_scope(MainWindow* window);
        ~busy_scope();
        busy_scope(const busy_scope&) = delete;
        busy_scope& operator=(const busy_scope&) = delete;

    private:
        MainWindow* window;
    };
    friend class busy_scope;

    int busy_depth = 0;
    QList<QStringList> queued_loads;
    bool close_requested = false;
    // Set by the first show, which fits the window to its screen; later
    // shows keep the size the user has given it.
    bool shown_before = false;
    // Armed when the first fit had no frame to allow for: an X11 window
    // manager frames the window only when it shows it, and the fit is then
    // made again with that frame.
    qv::frame_watch* framing = nullptr;
    // The geometry the first fit gave the window; invalid when it kept the
    // platform's.
    QRect first_fit;

    void build_header();
    void setup_table();
    void connect_dropper();
    void create_fix_progress();
    void create_load_progress();
    qv::progress_dialog* create_progress(const QString& label);
    void connect_signals();
    void sync_sort_indicator(int column, Qt::SortOrder order);
    void read_last_load_path();
    void write_last_load_path();
    void fit_to_screen();
    void fit_to_frame(const QMargins& frame);
    void apply_fit(const QRect& fitted);
    void run_queued_loads();
    void idle_again();

    // Fix and undo.
    QList<tag_backup> backup_tags(const QString& path);
    void undo_changes();
    void reset_table();
    static void show_third_party_info(QWidget* parent);

    friend class main_window_probe;
};
