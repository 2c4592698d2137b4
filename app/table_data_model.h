#pragma once

#include "qv/exiftool.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QFont>
#include <QSet>
#include <QString>
#include <QStringList>

// The photo table: one row per loaded file, columns file name, recording
// time and new recording time. Tags and derived fields live in exif_cache;
// the model keeps only the paths, the offset and the display format.
//
// Recording times carry no zone (EXIF stores none), so they are handled as
// Qt::UTC date-times: the machine's own zone and its daylight-saving changes
// must never move a photo's clock time or make it invalid.
class table_data_model : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit table_data_model(QObject* parent = nullptr);
    ~table_data_model() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void resort();
    void add_file(const QString& path, bool notify);
    void add_files(const QStringList& paths);
    void clear();

    QDateTime recording_datetime(const QString& path) const;
    QDateTime new_datetime(const QString& path) const;
    QString timezone_text(const QString& path, bool adjusted) const;

    // Read directly by the fix.
    double timezone = 0.0;
    bool alter_timezone = false;

signals:
    void sort_order_override(int column, Qt::SortOrder order);

public slots:
    void datetime_format_changed(QString format);
    void datetime_offset_changed(int year, int month, int day, int hour, int minute, int second,
                                 bool alter_timezone, double timezone);

protected:
    // Where add_file gets a file's tags: the ExifTool bridge. Tests and the
    // benchmark answer from memory instead. `repeats` receives the keys read
    // more than once.
    virtual exif_tag_map read_file_tags(const QString& path, qv::exif_repeats* repeats);

private:
    struct compare_file_names;
    struct compare_recording_times;

    QString display_text(const QDateTime& time, const QString& zone) const;

    QStringList files;
    // The same paths as `files`, so that the duplicate check of a load does
    // not scan every row for every file it adds.
    QSet<QString> file_set;
    Qt::SortOrder sort_order = Qt::AscendingOrder;
    int sort_column = -1;
    QString datetime_format;
    QFont header_font;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
