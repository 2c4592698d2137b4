// The log's command line, its saved report and the network report.
#include "qv/application_log.h"

#include "qv/console_lock.h"
#include "qv/message_box.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextEdit>

#include <iostream>

namespace qv {

namespace {

// A line of 80 dashes between the report's sections.
const QString separator(80, QLatin1Char('-'));

// Linux desktops do not always have a desktop folder; the home folder is the
// nearest place the user will look.
QString log_folder()
{
    // Falls back to the home folder when there is no desktop location or it does not exist.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QDir(desktop).exists())
        return desktop;
    return QDir::homePath();
}

} // namespace

void application_log::on_command_entered()
{
    // Needs a current tab, which exists once the constructor has made the application's channel.
    if (tabs->currentIndex() < 0)
        return;

    const QString line = filter->text();
    const QString lower = line.toLower();
    const std::pair<const QString, command>* picked = nullptr;
    // The longest registered prefix wins: with "net" and "network", the line "network eth0" picks
    // "network".
    for (const auto& entry : commands) {
        if (lower.startsWith(entry.first) && (!picked || entry.first.size() > picked->first.size()))
            picked = &entry;
    }
    if (!picked)
        return;

    // The action may register commands; keep what it needs out of the table.
    const auto action = picked->second.action;
    // The argument is the rest of the original line, case kept and leading space included, e.g. "
    // eth0".
    action(line.mid(picked->first.size()));
    // Cleared only after a command ran; an unmatched line stays in the box as a filter.
    filter->clear();
}

void application_log::help_command(const QString&)
{
    // Held while printing so the tee and other writers do not interleave with the list.
    console_lock lock;
    std::cout << "List of commands:" << std::endl;
    for (const auto& entry : commands) {
        if (!entry.second.hidden)
            std::cout << "    " << entry.first.toUtf8().constData() << std::endl;
    }
}

QString application_log::save_log()
{
    // Named "<application> Log <seconds since epoch>.log", so saves made in different seconds
    // never overwrite one another.
    const QString name = QCoreApplication::applicationName() + QLatin1String(" Log ")
                         + QString::number(QDateTime::currentSecsSinceEpoch()) + QLatin1String(".log");
    const QString report = full_report();
    const QString path = log_folder() + QLatin1Char('/') + name;

    QFile file(path);
    // Text mode lets Qt turn line ends into the platform's form on write.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        message_box::warning(window, tr("Failed to save application logs"),
                             tr("Can't save the application logs to\n%1\n\n"
                                "You might not have write permission or the disk might be full.")
                                 .arg(path),
                             QMessageBox::Ok, QMessageBox::NoButton);
        // An empty path tells on_save_clicked that nothing was saved, so it shows no success box.
        return QString();
    }

    const QByteArray data = report.toUtf8();
    const qint64 written = file.write(data);
    // A short write is reported but the path is still returned, since part of the log did reach
    // the file.
    if (written != data.size()) {
        // All markers in one go: the path may itself hold "%2" or "%3".
        message_box::warning(window, tr("Failed to save application logs"),
                             tr("Failed to write the complete application logs to\n%1\n\n"
                                "Could only write %2/%3 bytes. The disk might be full.")
                                 .arg(path, QString::number(qMax<qint64>(written, 0)),
                                      QString::number(data.size())),
                             QMessageBox::Ok, QMessageBox::NoButton);
    }
    // A failed flush is only logged through qDebug and does not change the returned path.
    if (!file.flush())
        qDebug("Failed to flush logfile QFile instance.");
    file.close();
    return path;
}

void application_log::on_save_clicked()
{
    const QString path = save_log();
    // The failure was already shown by save_log.
    if (path.isEmpty())
        return;
    message_box::information(window, tr("Application logs saved"), tr("The application logs were saved to\n%1").arg(path),
                             QMessageBox::Ok, QMessageBox::NoButton);
}

// Builds a header, the network report and then the application's channel, followed by every other
// channel in name order, as the std::map keeps them, each under its own separator and title.
QString application_log::full_report()
{
    QString report;
    report += QLatin1String("Application: ") + QCoreApplication::applicationName() + QLatin1String(" (")
              + QCoreApplication::applicationVersion() + QLatin1String(")\n");
    report += QLatin1String("Installed at: ") + QCoreApplication::applicationDirPath() + QLatin1Char('\n');
    report += QLatin1String("Date: ") + QDateTime::currentDateTime().toString(Qt::TextDate) + QLatin1Char('\n');
    report += separator + QLatin1Char('\n');
    report += network_report_text();
    report += separator + QLatin1String("\n\n");

    const QString application_name = QCoreApplication::applicationName();
    // channel_for creates the channel if it is missing, which is why this method is not const.
    report += channel_for(application_name).text;
    for (const auto& entry : channels) {
        if (entry.first == application_name)
            continue;
        report += QLatin1String("\n\n") + separator + QLatin1String("\nApplication: ") + entry.first
                  + QLatin1Char('\n') + entry.second.text;
    }
    return report;
}

QString application_log::network_report_text() const
{
    // The flags are listed in this table's order, joined by "|".
    static const std::pair<QNetworkInterface::InterfaceFlag, const char*> flag_names[] = {
        {QNetworkInterface::IsUp, "IsUp"},
        {QNetworkInterface::IsRunning, "IsRunning"},
        {QNetworkInterface::CanBroadcast, "CanBroadcast"},
        {QNetworkInterface::IsLoopBack, "IsLoopBack"},
        {QNetworkInterface::IsPointToPoint, "IsPointToPoint"},
        {QNetworkInterface::CanMulticast, "CanMulticast"},
    };

    QString report;
    const auto interfaces = QNetworkInterface::allInterfaces();
    // One block per interface: name and hardware address, its flags, then one line per address in
    // "ip/prefix" form.
    for (const QNetworkInterface& iface : interfaces) {
        report += QLatin1String("Interface: ") + iface.name() + QLatin1String(" (") + iface.humanReadableName()
                  + QLatin1String(") HW: ") + iface.hardwareAddress() + QLatin1Char('\n');

        QStringList flags;
        for (const auto& flag : flag_names) {
            if (iface.flags().testFlag(flag.first))
                flags << QLatin1String(flag.second);
        }
        report += QLatin1Char('\t') + flags.join(QLatin1Char('|')) + QLatin1Char('\n');

        const auto entries = iface.addressEntries();
        for (const QNetworkAddressEntry& entry : entries) {
            report += QLatin1String("\tAddress: ") + entry.ip().toString() + QLatin1Char('/')
                      + QString::number(entry.prefixLength()) + QLatin1Char('\n');
        }
    }
    return report;
}

void application_log::on_network_report_clicked()
{
    auto* report = new QTextEdit();
    report->setReadOnly(true);
    report->setWindowTitle(tr("Network report"));
    // Modal to the whole application until closed; WA_DeleteOnClose frees it then, as it has no
    // parent.
    report->setWindowModality(Qt::ApplicationModal);
    report->setAttribute(Qt::WA_DeleteOnClose);
    report->setLineWrapMode(QTextEdit::NoWrap);
    QFont font = report->font();
    font.setFamily(QStringLiteral("monospace"));
    report->setFont(font);
    report->setPlainText(network_report_text());
    // The minimum size keeps the unwrapped text readable without shrinking below its hint.
    report->setMinimumSize(report->sizeHint());
    report->show();
}

} // namespace qv
