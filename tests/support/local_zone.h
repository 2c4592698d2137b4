#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// Makes `zone` (a zone database name such as "Europe/Dublin") this
// process's local zone for as long as the object lives, then puts the
// earlier one back. An empty name changes nothing. An ExifTool started
// meanwhile inherits the zone with the environment.
class local_zone
{
public:
    explicit local_zone(const QByteArray& zone)
        : had(qEnvironmentVariableIsSet("TZ"))
        , previous(qgetenv("TZ"))
        , changed(!zone.isEmpty())
    {
        if (changed)
            set(zone);
    }

    ~local_zone()
    {
        if (!changed)
            return;
        if (had) {
            set(previous);
        } else {
            qunsetenv("TZ");
            tzset();
        }
    }

    local_zone(const local_zone&) = delete;
    local_zone& operator=(const local_zone&) = delete;

private:
    static void set(const QByteArray& zone)
    {
        qputenv("TZ", zone);
        tzset();
    }

    const bool had;
    const QByteArray previous;
    const bool changed;
};
