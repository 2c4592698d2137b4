/*
 * Implements the process-wide log, which create makes once and which tees std::cout and std::cerr
 * into one string buffer under console_lock. A 100 ms timer drains that buffer, but only while the
 * window is visible, and appends it to the channel named after the application. Text reaches other
 * channels through add_data. Each channel keeps its whole text, and its view shows either all of
 * it or, while the filter box holds text, only the matching lines, rebuilt when the filter or the
 * tab changes.
 */
#include "qv/application_log.h"

#include "qv/console_lock.h"
#include "qv/message_box.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <iostream>

namespace qv {

// Process-wide, so a second instance never wraps the standard streams a second time.
bool application_log::capture_installed = false;
// A QPointer, so it clears itself when the log is destroyed and create can then make a new one.
QPointer<application_log> application_log::the_instance;

void application_log::create(QObject* parent)
{
    // Repeated calls keep the first instance and its parent.
    if (the_instance)
        return;
    the_instance = new application_log(parent);
    the_instance->install();
}

application_log* application_log::instance()
{
    return the_instance.data();
}

application_log::application_log(QObject* parent)
    : QObject(parent)
    , timer(this)
{
    timer.setInterval(100);
    connect(&timer, &QTimer::timeout, this, &application_log::on_poll_timer);
    timer.start();

    // Unparented so it is a top-level window; the destructor closes it and schedules its deletion.
    window = new QWidget();
    window->resize(800, 300);
    window->setWindowTitle(tr("Application Log"));
    // Closing the log window must not count as closing the last window and quit the application.
    window->setAttribute(Qt::WA_QuitOnClose, false);

    auto* layout = new QGridLayout(window);
    filter = new QLineEdit(window);
    filter->setPlaceholderText(QStringLiteral("Filter..."));
    filter->setClearButtonEnabled(true);
    save_button = new QPushButton(QIcon::fromTheme(QStringLiteral("document-save")), tr("Save to disk"), window);
    clear_button = new QPushButton(QIcon::fromTheme(QStringLiteral("edit-delete")), tr("Clear log"), window);
    network_button = new QPushButton(tr("Network report"), window);
    tabs = new QTabWidget(window);
    tabs->setTabBarAutoHide(true);
    layout->addWidget(filter, 0, 0);
    layout->addWidget(save_button, 0, 2);
    layout->addWidget(clear_button, 0, 3);
    layout->addWidget(network_button, 0, 4);
    layout->addWidget(tabs, 1, 0, 1, 5);

    connect(filter, &QLineEdit::textChanged, this, &application_log::on_filter_changed);
    connect(filter, &QLineEdit::returnPressed, this, &application_log::on_command_entered);
    connect(save_button, &QPushButton::clicked, this, &application_log::on_save_clicked);
    connect(clear_button, &QPushButton::clicked, this, &application_log::on_clear_clicked);
    connect(network_button, &QPushButton::clicked, this, &application_log::on_network_report_clicked);
    connect(tabs, &QTabWidget::currentChanged, this, &application_log::on_tab_changed);

    // Made here so the application's own channel always gets the first tab.
    channel_for(QCoreApplication::applicationName());
}

application_log::~application_log()
{
    // Only the instance that installed the tees owns them; resetting them restores the streams
    // they wrap.
    if (installed) {
        // Taken under the lock so that no writer is inside a tee meanwhile.
        console_lock lock;
        cout_tee.reset();
        cerr_tee.reset();
    }
    window->close();
    timer.stop();
    // May run from inside a handler of the window itself, so not deleted here.
    window->deleteLater();
}

void application_log::install()
{
    // Both flags are checked: installed guards this object, capture_installed guards the whole
    // process.
    if (installed || capture_installed)
        return;
    installed = true;
    capture_installed = true;
    {
        console_lock lock;
        cout_tee = std::make_unique<copy_streambuf<char>>(std::cout, buffer);
        cerr_tee = std::make_unique<copy_streambuf<char>>(std::cerr, buffer);
    }
    // Registered only by the instance that captures, so help is the first entry of the command
    // table.
    register_command(QStringLiteral("help"), [this](const QString& arguments) { help_command(arguments); });
}

application_log::channel& application_log::channel_for(const QString& name)
{
    auto found = channels.find(name);
    if (found != channels.end())
        return found->second;

    // std::map keeps references stable, so the returned channel stays valid while others are
    // added.
    channel& c = channels[name];
    c.view = new QTextEdit(window);
    c.view->setReadOnly(true);
    c.view->setAcceptRichText(false);
    c.name = name;
    // The tab text equals the channel name, which on_tab_changed relies on to find the channel
    // again.
    c.tab_index = tabs->addTab(c.view, name);
    return c;
}

void application_log::register_command(const QString& name, std::function<void(const QString&)> action, bool hidden)
{
    // emplace leaves an existing entry untouched, so the first registration of a name wins; "Help"
    // is stored as "help".
    commands.emplace(name.toLower(), command{std::move(action), hidden});
}

void application_log::open_log_window()
{
    if (window->isVisible())
        window->activateWindow();
    else
        window->show();
}

// Q_INVOKABLE, so it can also be reached through a queued invokeMethod and then runs on the log's
// thread.
void application_log::add_data(QString name, QString data)
{
    channel& c = channel_for(name);
    c.text += data;
    show_new_text(c, data);
}

void application_log::on_poll_timer()
{
    // While hidden nothing is drained, so the buffer keeps growing until the window is shown
    // again.
    if (!window->isVisible())
        return;

    std::string taken;
    {
        console_lock lock;
        // Taken and emptied under the same lock, so no text written between the two steps is lost.
        taken = buffer.str();
        buffer.str(std::string());
    }
    if (taken.empty())
        return;

    // The captured bytes are decoded as UTF-8.
    const QString text = QString::fromUtf8(taken.data(), int(taken.size()));
    channel& c = channel_for(QCoreApplication::applicationName());
    c.text += text;
    show_new_text(c, text);
}

QString application_log::shown_text(const channel& c) const
{
    const QString needle = filter->text();
    if (needle.isEmpty())
        return c.text;

    QString shown;
    // Blank lines are dropped and the match ignores case, so the filter "err" keeps "Error: x" and
    // "stderr".
    const QStringList lines = c.text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        if (line.contains(needle, Qt::CaseInsensitive)) {
            shown += line;
            shown += QLatin1Char('\n');
        }
    }
    return shown;
}

void application_log::show_new_text(channel& c, const QString& text)
{
    if (filter->text().isEmpty()) {
        // Appended as a new paragraph, but always as plain text: log lines
        // quote file names, which may look like markup.
        QTextCursor cursor(c.view->document());
        cursor.beginEditBlock();
        cursor.movePosition(QTextCursor::End);
        // Skips the break for the first chunk so the view does not open with an empty paragraph.
        if (!c.view->document()->isEmpty())
            cursor.insertBlock();
        cursor.insertText(text);
        cursor.endEditBlock();
    } else {
        // With a filter active the new text cannot simply be appended, as only its matching lines
        // may show, so the whole view is rebuilt.
        c.view->setPlainText(shown_text(c));
    }
    // Not forced to the end while the view has focus, so a user reading or selecting keeps their
    // place.
    if (!c.view->hasFocus())
        scroll_to_end(c.view);
}

void application_log::scroll_to_end(QTextEdit* view)
{
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
}

void application_log::on_tab_changed(int index)
{
    if (index < 0)
        return;
    // Looks the channel up by tab text; an unknown tab is ignored.
    const auto found = channels.find(tabs->tabText(index));
    if (found == channels.end())
        return;
    channel& c = found->second;
    c.view->setPlainText(shown_text(c));
    scroll_to_end(c.view);
}

void application_log::on_filter_changed(const QString&)
{
    // Reuses the tab handler to rebuild the current view with the new filter.
    if (tabs->currentIndex() >= 0)
        on_tab_changed(tabs->currentIndex());
}

void application_log::on_clear_clicked()
{
    const auto answer = message_box::question(window, tr("Clear application logs"),
                                              tr("Do you really want to clear the application logs?"),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes)
        return;
    // Clears the stored text as well as the view, or the next rebuild would bring the old lines
    // back.
    for (auto& entry : channels) {
        entry.second.text.clear();
        entry.second.view->clear();
    }
}

} // namespace qv
