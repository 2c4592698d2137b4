#pragma once

#include "qv/copy_streambuf.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <sstream>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QWidget;

namespace qv {

// The process's one log: captures everything written through the standard
// output and error streams and shows it in a window with a tab per channel,
// a filter box that doubles as a command line, saving and a network report.
class application_log : public QObject
{
    Q_OBJECT

public:
    struct channel
    {
        QString name;
        QTextEdit* view = nullptr;
        QString text;
        int tab_index = -1;
    };

    struct command
    {
        std::function<void(const QString&)> action;
        bool hidden = false;
    };

    // Creates the log once per process and starts the capture.
    static void create(QObject* parent);
    static application_log* instance();

    explicit application_log(QObject* parent);
    ~application_log() override;

    // Starts the capture of both standard streams; at most once per process.
    void install();

    // The channel of that name, created with its tab when absent.
    channel& channel_for(const QString& name);

    // Adds a console command unless one of that name exists; the name is
    // matched in lower case.
    void register_command(const QString& name, std::function<void(const QString&)> action, bool hidden = false);

    QString full_report();
    QString network_report_text() const;
    void help_command(const QString& arguments);

public slots:
    void open_log_window();
    QString save_log();

public:
    Q_INVOKABLE void add_data(QString name, QString data);

private:
    void on_poll_timer();
    void on_tab_changed(int index);
    void on_filter_changed(const QString& text);
    void on_clear_clicked();
    void on_command_entered();
    void on_save_clicked();
    void on_network_report_clicked();

    QString shown_text(const channel& c) const;
    void show_new_text(channel& c, const QString& text);
    static void scroll_to_end(QTextEdit* view);

    QWidget* window = nullptr;
    QLineEdit* filter = nullptr;
    QPushButton* save_button = nullptr;
    QPushButton* clear_button = nullptr;
    QPushButton* network_button = nullptr;
    QTabWidget* tabs = nullptr;
    std::ostringstream buffer;
    QTimer timer;
    bool installed = false;
    std::unique_ptr<copy_streambuf<char>> cout_tee;
    std::unique_ptr<copy_streambuf<char>> cerr_tee;
    std::map<QString, channel> channels;
    std::map<QString, command> commands;

    static bool capture_installed;
    static QPointer<application_log> the_instance;
};

} // namespace qv
