#pragma once

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtDebug>

// For tests that run CMake: a script, a configure or a build of a small
// project. The including target defines HORALTO_CMAKE_COMMAND.

// Runs cmake with these variables added to the environment; false, with
// cmake's output as a warning, when it fails or takes over four minutes.
inline bool run_cmake(const QStringList& args, const QMap<QString, QString>& variables = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        env.insert(it.key(), it.value());
    // Not the jobs of a make that may be running this test.
    for (const char* name : {"MAKEFLAGS", "MFLAGS", "MAKELEVEL"})
        env.remove(name);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(HORALTO_CMAKE_COMMAND, args);
    if (!p.waitForFinished(240000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning() << "cmake" << args << "failed:" << p.readAll();
        return false;
    }
    return true;
}

// The values of a header the build generated, by name without the prefix.
// Read when the test runs rather than included, so a new stamp does not
// recompile the test on every build.
inline QMap<QString, QString> generated_values(const QString& header)
{
    QFile f(header);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QString> values;
    const QRegularExpression line("^#define HORALTO_(\\w+) \"?([^\"\\n]*)\"?$", QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(QString::fromUtf8(f.readAll())); it.hasNext();) {
        const auto m = it.next();
        values.insert(m.captured(1), m.captured(2));
    }
    return values;
}
