#pragma once

#include "qv/exif_repeats.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class QTimer;

// Tag key (group-1 name, colon, tag name, e.g. "ExifIFD:DateTimeOriginal",
// or the bare tag name when read without groups) to its printed value.
using exif_tag_map = QMap<QString, QString>;

namespace qv {

const QLoggingCategory& exiftool_category();

struct exif_response_link;

enum class exif_error : int {
    none = 0,
    timeout = 1,
    failed = 2,
};

// What became of a write. `unknown` means the command went out but no answer
// came back (time-out, or ExifTool ended while writing): the file may have
// been written all the same.
enum class exif_write_outcome : int {
    written = 0,
    not_written = 1,
    unknown = 2,
};

// A write, and the tags it asked for as ExifTool reads them right after it.
struct exif_checked_write
{
    qv::exif_write_outcome outcome = qv::exif_write_outcome::unknown;
    // Filled only for a written file; a tag the write deleted is absent.
    exif_tag_map read_back;
};

// One ExifTool command as seen by the thread that issued it. Created by
// exiftool::start_task on the caller's thread, completed by the worker on its
// own thread, released by the caller with deleteLater() once wait() returned.
class exif_response : public QObject
{
    Q_OBJECT

public:
    exif_response(int id, const QString& file);
    ~exif_response() override;

    bool wait(int ms);
    void set_ready();
    void set_error(qv::exif_error e);
    void start_timeout(int ms);

    bool ok() const;
    qv::exif_error error_code() const;
    QByteArray result() const;
    void fail(qv::exif_error e = qv::exif_error::none);
    // Ends the wait at once with `failed`: the command can no longer be
    // answered (ExifTool ended or could not be started). May be called from
    // any thread; it takes effect on the request's own thread.
    void give_up();

    const int id;
    std::atomic<bool> success{false};
    std::atomic<bool> cancelled{false};
    qv::exif_error code = qv::exif_error::none;
    const QString file;
    QByteArray result_bytes;
    const qint64 created_ms;
    QTimer* timer = nullptr;
    // Lets the worker reach this request only while it still exists.
    const std::shared_ptr<qv::exif_response_link> link;

signals:
    void ready(qv::exif_response* request);
    void error(qv::exif_error code);
    void finished();

public slots:
    void on_timeout();

private:
    void stop_timer();
};

// The bridge's interface for the rest of the program. Never instantiated.
class exiftool : public QObject
{
    Q_OBJECT

public:
    exiftool() = delete;

    // `repeats`, when given, receives the keys ExifTool printed more than
    // once; the map holds the last value of each.
    static exif_tag_map read_tags(const QString& file, bool group1, bool verbose, qv::exif_repeats* repeats = nullptr);
    static bool write_tags(const QString& file, const exif_tag_map& tags);
    static qv::exif_write_outcome write_tags_outcome(const QString& file, const exif_tag_map& tags);
    static qv::exif_response* start_write_tags(const QString& file, const exif_tag_map& tags);
    // Writes and reads the written tags back in one round trip to ExifTool:
    // its "updated" does not mean every value went in.
    static qv::exif_checked_write write_tags_checked(const QString& file, const exif_tag_map& tags);
    static exif_tag_map read_specific_tags(const QString& file, const QStringList& tags);
    static void add_software_tags(exif_tag_map& tags);
    static bool write_software_tags(const QString& file);
    static exif_tag_map filter_tags(const exif_tag_map& tags, bool keep_file_tags);
    static void init();
    static void verbose(bool value);
    static void do_ping(bool value);

    static qv::exif_response* start_task(const QString& file, const QString& operation, const QByteArray& data);
    static void shutdown(bool deferred);
};

// Creates the worker thread, the worker and the ExifTool process once.
void exiftool_worker_init();

} // namespace qv

Q_DECLARE_METATYPE(qv::exif_response*)
Q_DECLARE_METATYPE(qv::exif_error)
