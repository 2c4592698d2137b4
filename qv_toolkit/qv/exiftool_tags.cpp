// Tag operations of the ExifTool bridge: the command texts for reading and
// writing, the parse of ExifTool's argument-form output and the operations on
// tag maps. The worker and the requests live in exiftool.cpp.

#include "qv/exif_tag_tables.h"
#include "qv/exiftool.h"
#include "qv/exiftool_seam.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>

#include <algorithm>
#include <memory>
#include <string_view>

namespace qv {

namespace {

// A request is deleted as soon as its caller is done with it, not with
// deleteLater(): a load reads file after file inside one event handler, and
// deferred deletions wait until control is back in the event loop, so every
// answer of the load would be held until its end. Deleting at once is safe:
// the worker reaches a request only through its link, under the link's lock,
// which the destructor takes, and pending queued calls go with the object.
using request_ptr = std::unique_ptr<exif_response>;

// Every argument travels as one line of ExifTool's standard input. A line
// break would split it into arguments of the sender's choosing (a read can
// become a write of other files), and a NUL would cut the command short, so
// text holding any of them is never sent.
bool splits_argument(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) || text.contains(QChar(0));
}

// Makes the offending text readable in one log line.
QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case 0: out += QLatin1String("\\0"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

bool refuse_if_split(const char* signature, const char* what, const QString& text)
{
    if (!splits_argument(text))
        return false;
    qCWarning(exiftool_category, "%s: Not sending %s '%s': it holds a line break or NUL.", signature, what,
              escaped(text).toUtf8().constData());
    return true;
}

// The path as ExifTool gets it. A relative path (which is also the only kind
// that can begin with "-") would be taken for an option, so it goes out in
// absolute form; the caller's text stays the file's name everywhere else.
QString path_argument(const QString& file)
{
    if (QDir::isRelativePath(file) || file.startsWith(QLatin1Char('-')))
        return QDir::current().absoluteFilePath(file);
    return file;
}

// Checks the file and every tag text of a command before anything is sent.
bool refuse_command(const char* signature, const QString& file, const QStringList& tags, const exif_tag_map* map)
{
    if (file.isEmpty()) {
        // An empty path would make ExifTool act on the current folder.
        qCWarning(exiftool_category, "%s: Not sending a command without a file.", signature);
        return true;
    }
    if (refuse_if_split(signature, "file", file))
        return true;
    if (QFileInfo(path_argument(file)).isDir()) {
        // ExifTool would act on every file in it: a write would rewrite them
        // all, a read would mix their tags into one map.
        qCWarning(exiftool_category, "%s: Not sending file '%s': it is a folder.", signature,
                  escaped(file).toUtf8().constData());
        return true;
    }
    for (const QString& tag : tags)
        if (refuse_if_split(signature, "tag", tag))
            return true;
    if (map) {
        for (auto it = map->cbegin(); it != map->cend(); ++it) {
            if (refuse_if_split(signature, "tag", it.key()) || refuse_if_split(signature, "value", it.value()))
                return true;
        }
    }
    return false;
}

// A read: one line per option, then the file. It goes to the file's end,
// as every write does: "-fast" would stop before a JPEG's trailers (an IPTC
// block in an AFCP trailer) and past a GIF's first comment (XMP after it),
// and the fix would then change, and undo delete, dates it never saw.
QByteArray read_command(const QStringList& options, const QString& file)
{
    QString text;
    for (const QString& option : options)
        text += option + QLatin1Char('\n');
    text += path_argument(file);
    text += QLatin1Char('\n');
    return text.toUtf8();
}

QByteArray write_command(const QString& file, const exif_tag_map& tags)
{
    QString text = QStringLiteral("\n%1\n-overwrite_original_in_place\n-m\n").arg(path_argument(file));
    // Key and value go in with one substitution, so a "%1" inside a value
    // stays literal. ExifTool drops one space after the "=" of an argument
    // read from its input, so a value that begins with a space (a blank
    // date placeholder) gets one more.
    for (auto it = tags.cbegin(); it != tags.cend(); ++it) {
        const QString& value = it.value();
        const QString sent = value.startsWith(QLatin1Char(' ')) ? QLatin1Char(' ') + value : value;
        text += QStringLiteral("-%1=%2\n").arg(it.key(), sent);
    }
    return text.toUtf8();
}

// The length of the well-formed UTF-8 sequence at `at`, or 0 when the byte
// there starts none (the rules of RFC 3629: no overlong forms, no
// surrogates, nothing past U+10FFFF).
int utf8_sequence(const uchar* text, int size, int at)
{
    const uchar lead = text[at];
    if (lead < 0x80)
        return 1;
    int length = 0;
    uchar low = 0x80;
    uchar high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0)
            low = 0xa0;
        else if (lead == 0xed)
            high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0)
            low = 0x90;
        else if (lead == 0xf4)
            high = 0x8f;
    } else {
        return 0;
    }
    if (at + length > size || text[at + 1] < low || text[at + 1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (text[at + i] < 0x80 || text[at + i] > 0xbf)
            return 0;
    }
    return length;
}

// UTF-8 text with every character, a byte-order mark at the start too,
// which Qt's plain decoding drops; `state` counts the bytes that were no
// UTF-8.
QString utf8_text(const QByteArray& bytes, QTextCodec::ConverterState* state)
{
    static QTextCodec* const utf8 = QTextCodec::codecForMib(106);
    return utf8->toUnicode(bytes.constData(), bytes.size(), state);
}

// ExifTool's output up to a NUL, as text. It prints a value's bytes as the
// file holds them, and a date may hold a byte that is no UTF-8 (a Latin-1
// letter, say). Such a byte becomes the escape "\xNN", which ExifTool turns
// back into that very byte when the value is written ("-ec"); it cannot be
// mistaken for text of the value, whose own backslashes ExifTool doubles.
// Decoding it as U+FFFD instead would write three other bytes back on undo.
QString decoded(const QByteArray& bytes)
{
    const int nul = bytes.indexOf('\0');
    const QByteArray output = nul < 0 ? bytes : bytes.left(nul);
    QTextCodec::ConverterState whole(QTextCodec::IgnoreHeader);
    const QString text = utf8_text(output, &whole);
    // A sequence cut short at the end waits in the state for more bytes.
    if (whole.invalidChars == 0 && whole.remainingChars == 0)
        return text;

    const auto* data = reinterpret_cast<const uchar*>(output.constData());
    QByteArray escaped;
    escaped.reserve(output.size() + 16);
    for (int at = 0; at < output.size();) {
        const int length = utf8_sequence(data, output.size(), at);
        if (length > 0) {
            escaped.append(output.constData() + at, length);
            at += length;
        } else {
            escaped += "\\x" + QByteArray::number(data[at], 16).rightJustified(2, '0');
            ++at;
        }
    }
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return utf8_text(escaped, &state);
}

// Argument-form output: one "-Key=Value" per line. With "-a" a key can
// come twice (a JPEG with two EXIF records, or a file whose content names a
// key the file itself has); the map keeps the last value, and `repeats`,
// when given, counts every key that came again and names those that came
// with another value.
exif_tag_map parse_tags(const QByteArray& bytes, exif_repeats* repeats = nullptr)
{
    exif_tag_map tags;
    const QStringList lines = decoded(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).mid(1).trimmed();
        // Everything after the first "=" is the value, as printed: a value
        // that holds "=" itself reads back exactly as it was written, and a
        // blank date placeholder keeps the spaces it begins with. Only the
        // "\r" of Windows line ends goes.
        QString value = line.mid(eq + 1);
        if (value.endsWith(QLatin1Char('\r')))
            value.chop(1);
        const auto earlier = repeats ? tags.find(key) : tags.end();
        if (earlier == tags.end()) {
            tags.insert(key, value);
            continue;
        }
        int& copies = repeats->copies[key];
        copies = copies == 0 ? 2 : copies + 1;
        if (*earlier != value && !repeats->differing.contains(key))
            repeats->differing.append(key);
        *earlier = value;
    }
    return tags;
}

// ExifTool's summary counts one line per outcome, e.g.
// "    1 image files updated" or "    1 image files unchanged".
bool reports_written(const QString& output)
{
    static const QRegularExpression done(QStringLiteral("^\\s*([0-9]+) image files (updated|unchanged)\\s*$"),
                                         QRegularExpression::MultilineOption);
    auto matches = done.globalMatch(output);
    while (matches.hasNext()) {
        if (matches.next().captured(1).toInt() > 0)
            return true;
    }
    return false;
}

// Sends a read and waits for its answer; a failed or timed-out request gives
// an empty map.
exif_tag_map run_read(const QString& file, const QString& operation, const QByteArray& command,
                      exif_repeats* repeats = nullptr)
{
    exiftool_worker_init();
    const request_ptr response(exiftool::start_task(file, operation, command));
    exif_tag_map tags;
    if (response->wait(exiftool_seam::request_timeout_ms()))
        tags = parse_tags(response->result_bytes, repeats);
    return tags;
}

// The line ExifTool prints after each command of a pair sent as one task:
// "-execute" without a number closes the first one with "{ready}". Returns
// where that line starts and sets `rest` past its line ending (Windows ends
// it with "\r\n"), or returns -1.
int first_ready_line(const QByteArray& output, int& rest)
{
    static const QByteArray ready = QByteArrayLiteral("{ready}");
    for (int at = output.indexOf(ready); at >= 0; at = output.indexOf(ready, at + 1)) {
        if (at > 0 && output.at(at - 1) != '\n')
            continue;
        int end = at + ready.size();
        if (end < output.size() && output.at(end) == '\r')
            ++end;
        if (end < output.size() && output.at(end) == '\n') {
            rest = end + 1;
            return at;
        }
    }
    return -1;
}

exif_write_outcome write_outcome(const char* signature, const QString& file, const QString& output)
{
    // A write whose every assignment ExifTool rejected prints nothing on
    // standard output ("Nothing to do." goes to standard error), so only
    // an explicit "updated" or "unchanged" counts as done.
    if (!output.contains(QLatin1String("files weren't updated due to errors")) && reports_written(output))
        return exif_write_outcome::written;
    qCWarning(exiftool_category, "%s: Failed to execute command on '%s': '%s'.", signature,
              file.toUtf8().constData(), output.toUtf8().constData());
    return exif_write_outcome::not_written;
}

exif_response* refused_request(const QString& file)
{
    // Never sent, so it carries no id of the sequence; it has failed before
    // anyone waits for it.
    auto* response = new exif_response(-1, file);
    response->give_up();
    return response;
}

} // namespace

exif_tag_map exiftool::read_tags(const QString& file, bool group1, bool verbose, exif_repeats* repeats)
{
    static const char* const signature = "static exif_tag_map qv::exiftool::read_tags(const QString&, bool, bool)";
    if (refuse_command(signature, file, {}, nullptr))
        return {};

    const QStringList options = group1 ? QStringList{QStringLiteral("-G1")} : QStringList{};
    const exif_tag_map tags = run_read(file, QStringLiteral("read"), read_command(options, file), repeats);
    if (verbose && exiftool_category().isDebugEnabled())
        qCDebug(exiftool_category) << file << tags;
    return tags;
}

exif_tag_map exiftool::read_specific_tags(const QString& file, const QStringList& tags)
{
    static const char* const signature =
        "static exif_tag_map qv::exiftool::read_specific_tags(const QString&, const QStringList&)";
    if (refuse_command(signature, file, tags, nullptr))
        return {};

    QStringList options;
    for (const QString& tag : tags)
        options << QLatin1Char('-') + tag;
    return run_read(file, QStringLiteral("read specific tags"), read_command(options, file));
}

exif_response* exiftool::start_write_tags(const QString& file, const exif_tag_map& tags)
{
    static const char* const signature =
        "static qv::exif_response* qv::exiftool::start_write_tags(const QString&, const exif_tag_map&)";
    if (refuse_command(signature, file, {}, &tags))
        return refused_request(file);

    exiftool_worker_init();
    return start_task(file, QStringLiteral("write"), write_command(file, tags));
}

bool exiftool::write_tags(const QString& file, const exif_tag_map& tags)
{
    return write_tags_outcome(file, tags) == exif_write_outcome::written;
}

exif_write_outcome exiftool::write_tags_outcome(const QString& file, const exif_tag_map& tags)
{
    static const char* const signature = "static bool qv::exiftool::write_tags(const QString&, const exif_tag_map&)";
    const request_ptr response(start_write_tags(file, tags));
    if (!response->wait(exiftool_seam::request_timeout_ms())) {
        // A refused command never left this process; any other request that
        // ends without an answer may have reached ExifTool.
        return response->id < 0 ? exif_write_outcome::not_written : exif_write_outcome::unknown;
    }
    return write_outcome(signature, file, decoded(response->result_bytes));
}

exif_checked_write exiftool::write_tags_checked(const QString& file, const exif_tag_map& tags)
{
    static const char* const signature =
        "static qv::exif_checked_write qv::exiftool::write_tags_checked(const QString&, const exif_tag_map&)";
    exif_checked_write result;
    if (refuse_command(signature, file, {}, &tags)) {
        result.outcome = exif_write_outcome::not_written;
        return result;
    }

    QStringList read_options{QStringLiteral("-G1")};
    for (auto it = tags.cbegin(); it != tags.cend(); ++it)
        read_options << QLatin1Char('-') + it.key();
    const QByteArray command =
        write_command(file, tags) + QByteArrayLiteral("-execute\n") + read_command(read_options, file);

    exiftool_worker_init();
    const request_ptr response(start_task(file, QStringLiteral("write"), command));
    if (!response->wait(exiftool_seam::request_timeout_ms()))
        return result; // may have been written: unknown

    const QByteArray& bytes = response->result_bytes;
    int rest = 0;
    const int split = first_ready_line(bytes, rest);
    result.outcome = write_outcome(signature, file, decoded(split < 0 ? bytes : bytes.left(split)));
    // Without the read's half nothing can be said of the values: the map
    // stays empty, so every value counts as not taken.
    if (result.outcome == exif_write_outcome::written && split >= 0)
        result.read_back = parse_tags(bytes.mid(rest));
    return result;
}

void exiftool::add_software_tags(exif_tag_map& tags)
{
    const QString software =
        QStringLiteral("%1 - %2").arg(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    tags.insert(QStringLiteral("Software"), software);
    tags.insert(QStringLiteral("CreatorTool"), software);
}

bool exiftool::write_software_tags(const QString& file)
{
    exif_tag_map tags;
    add_software_tags(tags);
    return write_tags(file, tags);
}

exif_tag_map exiftool::filter_tags(const exif_tag_map& tags, bool keep_file_tags)
{
    static const QStringList file_tags = {QStringLiteral("FileName"), QStringLiteral("Directory")};
    static const QStringList look_tags = {
        QStringLiteral("LookAmount"),
        QStringLiteral("LookGroup"),
        QStringLiteral("LookName"),
        QStringLiteral("LookParametersCameraProfile"),
        QStringLiteral("LookParametersConvertToGrayscale"),
        QStringLiteral("LookParametersLookTable"),
        QStringLiteral("LookParametersProcessVersion"),
        QStringLiteral("LookParametersToneCurvePV2012"),
        QStringLiteral("LookParametersToneCurvePV2012Blue"),
        QStringLiteral("LookParametersToneCurvePV2012Green"),
        QStringLiteral("LookParametersToneCurvePV2012Red"),
        QStringLiteral("LookParametersVersion"),
        QStringLiteral("LookSupportsAmount"),
        QStringLiteral("LookSupportsMonochrome"),
        QStringLiteral("LookSupportsOutputReferred"),
        QStringLiteral("LookUuid"),
        QStringLiteral("OverrideLookVignette"),
    };
    static const QStringList image_structure_tags = {
        QStringLiteral("ThumbnailLength"),  QStringLiteral("ThumbnailOffset"),
        QStringLiteral("ThumbnailImage"),   QStringLiteral("PhotoshopThumbnail"),
        QStringLiteral("Compression"),      QStringLiteral("BitsPerSample"),
        QStringLiteral("SamplesPerPixel"),  QStringLiteral("YCbCrPositioning"),
        QStringLiteral("YCbCrSubSampling"), QStringLiteral("ComponentsConfiguration"),
        QStringLiteral("ImageHeight"),      QStringLiteral("ImageWidth"),
    };

    const auto excluded = [](const QString& key) {
        // The excluded names are sorted by bytes, which for these ASCII
        // names is also the order of the UTF-8 key.
        const QByteArray bytes = key.toUtf8();
        return std::binary_search(exif_excluded_tags.begin(), exif_excluded_tags.end(),
                                  std::string_view(bytes.constData(), std::size_t(bytes.size())));
    };

    exif_tag_map result = tags;
    for (auto it = result.begin(); it != result.end();) {
        const QString& key = it.key();
        const bool drop = excluded(key) || look_tags.contains(key)
                          || (!keep_file_tags && file_tags.contains(key)) || image_structure_tags.contains(key);
        it = drop ? result.erase(it) : std::next(it);
    }
    return result;
}

} // namespace qv
