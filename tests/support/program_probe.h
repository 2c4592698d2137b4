#pragma once

#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs the real program with the probe plugin of tests/boot, which reports
// from inside it on standard error and then closes the main window. The
// including target defines HORALTO_PROGRAM (the program) and
// HORALTO_PROBE_PLUGINS (the folder above the probe's plugins/generic).

struct run_result
{
    bool finished = false;
    int exit_code = -1;
    QStringList lines; // the probe's reports, without their prefix
    qint64 close_to_end_ms = -1;
    QString output;

    QString value(const QString& key) const
    {
        for (const QString& line : lines)
            if (line.startsWith(key + QLatin1Char(' ')))
                return line.mid(key.size() + 1);
        return {};
    }
};

// Runs the program with the probe and the given environment entries added
// (the probe's HORALTO_PROBE_* requests among them), collecting its reports
// as they come so the time from the window's close to the end of the process
// is known. A program still running after a minute is killed.
inline run_result run_program(const QMap<QString, QString>& environment = {})
{
    run_result result;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(HORALTO_PROBE_PLUGINS));
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(QStringLiteral(HORALTO_PROGRAM),
                  {QStringLiteral("-plugin"), QStringLiteral("horalto_probe"), QStringLiteral("--not-an-option")});
    if (!program.waitForStarted(10000))
        return result;

    QElapsedTimer since_close;
    QByteArray pending;
    const auto take_lines = [&] {
        pending += program.readAllStandardError();
        result.output += QString::fromUtf8(program.readAllStandardOutput());
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            result.output += line + QLatin1Char('\n');
            if (!line.startsWith(QLatin1String("probe: ")))
                continue;
            result.lines << line.mid(7);
            if (result.lines.last() == QLatin1String("closing"))
                since_close.start();
        }
    };
    QElapsedTimer total;
    total.start();
    while (program.state() != QProcess::NotRunning && total.elapsed() < 60000) {
        program.waitForReadyRead(50);
        take_lines();
    }
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(5000);
        return result;
    }
    if (since_close.isValid())
        result.close_to_end_ms = since_close.elapsed();
    take_lines();
    result.finished = program.exitStatus() == QProcess::NormalExit;
    result.exit_code = program.exitCode();
    return result;
}
