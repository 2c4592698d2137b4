#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// The floor a benchmark measures Horalto against: the same stay-open
// protocol with nothing around it. Write the command, block on the pipe
// until the ready line; no thread, no queue, no parse.
class stay_open_floor
{
public:
    static QString exiftool_program()
    {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/exiftool");
        return QFile::exists(beside) ? beside : QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    }

    bool start()
    {
        process.setProgram(exiftool_program());
        process.setArguments({QStringLiteral("-stay_open"), QStringLiteral("1"), QStringLiteral("-@"),
                              QStringLiteral("-"), QStringLiteral("-common_args"), QStringLiteral("-charset"),
                              QStringLiteral("filename=utf8"), QStringLiteral("-args"), QStringLiteral("-a"),
                              QStringLiteral("-sort"), QStringLiteral("-fast"), QStringLiteral("-userParam"),
                              QStringLiteral("processOwner=%1").arg(QCoreApplication::applicationName())});
        process.setStandardErrorFile(QProcess::nullDevice());
        // The same Perl hash settings as the bridge's process, so both run
        // the same ExifTool.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PERL_HASH_SEED"), QStringLiteral("0"));
        environment.insert(QStringLiteral("PERL_PERTURB_KEYS"), QStringLiteral("0"));
        process.setProcessEnvironment(environment);
        process.start(QIODevice::ReadWrite);
        return process.waitForStarted(5000);
    }

    void stop()
    {
        process.write("-stay_open\n0\n");
        if (!process.waitForFinished(2000))
            process.kill();
    }

    QByteArray run(const QByteArray& command)
    {
        const int id = next_id++;
        const QByteArray ready = "{ready" + QByteArray::number(id) + "}\n";
        process.write(command + "\n-execute" + QByteArray::number(id) + "\n");
        QByteArray out;
        for (;;) {
            if (out.endsWith(ready) && (out.size() == ready.size() || out.at(out.size() - ready.size() - 1) == '\n'))
                return out.left(out.size() - ready.size());
            if (!process.waitForReadyRead(60000))
                return QByteArray();
            out += process.readAllStandardOutput();
        }
    }

    static QByteArray read_command(const QString& file) { return "-G1\n" + file.toUtf8() + "\n"; }

    static QByteArray write_command(const QString& file, const QMap<QString, QString>& tags)
    {
        QByteArray command = "\n" + file.toUtf8() + "\n-overwrite_original_in_place\n-m\n";
        for (auto it = tags.cbegin(); it != tags.cend(); ++it)
            command += "-" + it.key().toUtf8() + "=" + it.value().toUtf8() + "\n";
        return command;
    }

    bool write(const QString& file, const QMap<QString, QString>& tags)
    {
        return run(write_command(file, tags)).contains("1 image files updated");
    }

private:
    QProcess process;
    int next_id = 1;
};
