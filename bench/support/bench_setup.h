#pragma once

// The start of a benchmark's main(): what every one of them sets before and
// after its application object exists.

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QString>

#include <cstdio>

namespace bench {

// Before the application object: offscreen unless QT_QPA_PLATFORM says
// otherwise, and the application's own names (settings, ExifTool's
// process owner).
inline void prepare_application()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Horalto"));
}

// The file count of "<name> [N]": N, or `fallback` without an argument; 0,
// after printing the usage, when N is no positive number. Also silences the
// bridge's debug and info lines, which would cost time in the measured loop.
inline int file_count(int argc, char* argv[], int fallback, const char* name)
{
    QLoggingCategory::setFilterRules(QStringLiteral("exiftool.debug=false\nexiftool.info=false"));
    if (argc < 2)
        return fallback;
    bool ok = false;
    const int n = QString::fromLocal8Bit(argv[1]).toInt(&ok);
    if (ok && n > 0)
        return n;
    std::fprintf(stderr, "usage: %s [N]\n", name);
    return 0;
}

} // namespace bench
