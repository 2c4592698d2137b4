#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// Looks at processes through /proc, for tests that must show that no
// ExifTool is left behind.

namespace process_table {

// State letter and parent of a process, from "/proc/<pid>/stat"
// ("pid (name) state ppid ..."; the name may hold spaces and parentheses).
// False when the process does not exist.
inline bool status(qint64 pid, char& state, qint64& parent)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    if (close < 0)
        return false;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    if (fields.size() < 2 || fields.at(0).isEmpty())
        return false;
    state = fields.at(0).at(0);
    parent = fields.at(1).toLongLong();
    return true;
}

// True while the process exists and has not ended (a zombie has ended).
inline bool alive(qint64 pid)
{
    char state = 0;
    qint64 parent = 0;
    return status(pid, state, parent) && state != 'Z';
}

// Children of `parent` that have not ended.
inline QList<qint64> running_children(qint64 parent)
{
    QList<qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        char state = 0;
        qint64 of = 0;
        if (numeric && status(pid, state, of) && state != 'Z' && of == parent)
            children << pid;
    }
    return children;
}

} // namespace process_table
