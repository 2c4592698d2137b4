// Fills the tag cache and the table model with 20,000 synthetic files whose
// tag maps have the size of a camera JPEG read with -a -G1 (about 300 tags),
// then sorts by each column both ways and renders every cell once.
//
//   bench_model [files]
//
// Prints the time of each step and the memory per cached file, compared with
// the size of ExifTool's argument-form output for that file.

#include "exif_cache.h"
#include "table_data_model.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>
#include <QTextStream>
#include <QVector>

#include <malloc.h>

namespace {

// Group-1 name, tag name and the values a tag takes across a set of photos.
// A single value is shared by every file; "#" marks a value that differs
// from file to file (dates, sizes, exposure, serial counters).
struct tag_template
{
    // The part of the key before the colon; each output line becomes "-group:name=value", so the
    // parsed key reads "group:name".
    const char* group;
    const char* name;
    // A list of exactly one "#" makes argument_output call unique_value for every file; any other
    // list has one entry picked at random per file, so a list of one plain value gives every file
    // that same value.
    QStringList values;
};

// Builds the tag set in a fixed order that argument_output walks for every file, so every
// synthetic file carries the same keys apart from the one tag some files drop.
QVector<tag_template> camera_tags()
{
    QVector<tag_template> t;
    // Appends one template; the values list is taken by value and stored in the entry.
    const auto add = [&t](const char* group, const char* name, QStringList values) {
        t.append({group, name, values});
    };
    // The single "#" entry that argument_output recognises as "make a per-file value".
    const QStringList unique{QStringLiteral("#")};

    add("ExifTool", "ExifToolVersion", {"12.57"});
    for (const char* n : {"FileName", "Directory", "FileSize", "FileModifyDate", "FileAccessDate",
                          "FileInodeChangeDate"})
        add("System", n, unique);
    add("System", "FilePermissions", {"-rw-r--r--"});
    add("File", "FileType", {"JPEG"});
    add("File", "FileTypeExtension", {"jpg"});
    add("File", "MIMEType", {"image/jpeg"});
    add("File", "ExifByteOrder", {"Little-endian (Intel, II)"});
    add("File", "ImageWidth", {"6000", "4000"});
    add("File", "ImageHeight", {"4000", "6000"});
    add("File", "EncodingProcess", {"Baseline DCT, Huffman coding"});
    add("File", "BitsPerSample", {"8"});
    add("File", "ColorComponents", {"3"});
    add("File", "YCbCrSubSampling", {"YCbCr4:2:2 (2 1)"});
    add("IFD0", "Make", {"Canon"});
    add("IFD0", "Model", {"Canon EOS 90D"});
    add("IFD0", "Orientation", {"Horizontal (normal)", "Rotate 90 CW"});
    add("IFD0", "XResolution", {"72"});
    add("IFD0", "YResolution", {"72"});
    add("IFD0", "ResolutionUnit", {"inches"});
    add("IFD0", "ModifyDate", unique);
    // An empty value still yields a line such as "-IFD0:Artist=", which parse turns into a key
    // with an empty text.
    add("IFD0", "Artist", {""});
    add("IFD0", "YCbCrPositioning", {"Co-sited"});
    add("IFD0", "Copyright", {""});
    for (const char* n : {"ExposureTime", "FNumber", "ISO", "DateTimeOriginal", "CreateDate", "ShutterSpeedValue",
                          "ApertureValue", "FocalLength", "SubSecTime", "SubSecTimeOriginal", "SubSecTimeDigitized",
                          "ImageUniqueID", "BodySerialNumber", "LensSerialNumber"})
        add("ExifIFD", n, unique);
    add("ExifIFD", "ExposureProgram", {"Program AE", "Aperture-priority AE", "Manual"});
    add("ExifIFD", "SensitivityType", {"Recommended Exposure Index"});
    add("ExifIFD", "RecommendedExposureIndex", {"100", "200", "400", "800"});
    add("ExifIFD", "ExifVersion", {"0231"});
    add("ExifIFD", "OffsetTime", {"+02:00", "+01:00"});
    add("ExifIFD", "OffsetTimeOriginal", {"+02:00", "+01:00"});
    add("ExifIFD", "OffsetTimeDigitized", {"+02:00", "+01:00"});
    add("ExifIFD", "ComponentsConfiguration", {"Y, Cb, Cr, -"});
    add("ExifIFD", "ExposureCompensation", {"0", "-1/3", "+1/3", "-2/3"});
    add("ExifIFD", "MeteringMode", {"Evaluative", "Center-weighted average", "Spot"});
    add("ExifIFD", "Flash", {"Off, Did not fire", "Auto, Did not fire"});
    add("ExifIFD", "UserComment", {""});
    add("ExifIFD", "FlashpixVersion", {"0100"});
    add("ExifIFD", "ColorSpace", {"sRGB"});
    add("ExifIFD", "ExifImageWidth", {"6000", "4000"});
    add("ExifIFD", "ExifImageHeight", {"4000", "6000"});
    add("ExifIFD", "FocalPlaneXResolution", {"1570.909091"});
    add("ExifIFD", "FocalPlaneYResolution", {"1569.334315"});
    add("ExifIFD", "FocalPlaneResolutionUnit", {"inches"});
    add("ExifIFD", "CustomRendered", {"Normal"});
    add("ExifIFD", "ExposureMode", {"Auto", "Manual"});
    add("ExifIFD", "WhiteBalance", {"Auto", "Manual"});
    add("ExifIFD", "SceneCaptureType", {"Standard"});
    add("ExifIFD", "OwnerName", {""});
    add("ExifIFD", "LensInfo", {"18-135mm f/?", "50mm f/?"});
    add("ExifIFD", "LensModel", {"EF-S18-135mm f/3.5-5.6 IS USM", "EF50mm f/1.8 STM"});
    add("InteropIFD", "InteropIndex", {"R98 - DCF basic file (sRGB)"});
    add("InteropIFD", "InteropVersion", {"0100"});
    add("IFD1", "Compression", {"JPEG (old-style)"});
    add("IFD1", "XResolution", {"72"});
    add("IFD1", "YResolution", {"72"});
    add("IFD1", "ResolutionUnit", {"inches"});
    add("IFD1", "ThumbnailOffset", unique);
    add("IFD1", "ThumbnailLength", unique);
    add("IFD1", "ThumbnailImage", unique);
    add("GPS", "GPSVersionID", {"2.3.0.0"});
    add("GPS", "GPSLatitudeRef", {"North"});
    add("GPS", "GPSLongitudeRef", {"East"});
    add("GPS", "GPSAltitudeRef", {"Above Sea Level"});
    add("GPS", "GPSTimeStamp", unique);
    add("GPS", "GPSDateStamp", unique);
    add("XMP-x", "XMPToolkit", {"Adobe XMP Core 5.6-c140 79.160451, 2017/05/06-01:08:21"});
    add("XMP-xmp", "Rating", {"0", "3", "5"});
    add("XMP-xmp", "CreateDate", unique);
    add("XMP-photoshop", "DateCreated", unique);
    add("IPTC", "DateCreated", unique);
    add("IPTC", "TimeCreated", unique);
    add("IPTC", "ApplicationRecordVersion", {"4"});
    add("Photoshop", "XResolution", {"72"});
    add("Photoshop", "DisplayedUnitsX", {"inches"});
    add("Photoshop", "YResolution", {"72"});
    add("Photoshop", "DisplayedUnitsY", {"inches"});
    add("Photoshop", "IPTCDigest", unique);
    add("Composite", "ImageSize", {"6000x4000", "4000x6000"});
    add("Composite", "Megapixels", {"24.0"});
    add("Composite", "ScaleFactor35efl", {"1.6"});
    add("Composite", "CircleOfConfusion", {"0.019 mm"});
    for (const char* n : {"ShutterSpeed", "SubSecCreateDate", "SubSecDateTimeOriginal", "SubSecModifyDate",
                          "Aperture", "LightValue", "FOV", "FocalLength35efl", "HyperfocalDistance", "GPSLatitude",
                          "GPSLongitude", "GPSPosition", "GPSAltitude", "GPSDateTime", "DOF"})
        add("Composite", n, unique);

    // The maker notes make up most of a camera file's tags: settings that
    // repeat from shot to shot, and a few counters and measurements.
    static const char* const settings[] = {
        "MacroMode", "SelfTimer", "Quality", "CanonFlashMode", "ContinuousDrive", "FocusMode", "RecordMode",
        "CanonImageSize", "EasyMode", "DigitalZoom", "Contrast", "Saturation", "Sharpness", "CameraISO",
        "MeteringMode", "FocusRange", "CanonExposureMode", "LensType", "MaxFocalLength", "MinFocalLength",
        "FocalUnits", "MaxAperture", "MinAperture", "FlashActivity", "FlashBits", "FocusContinuous", "AESetting",
        "ImageStabilization", "SpotMeteringMode", "PhotoEffect", "ManualFlashOutput", "SRAWQuality",
        "AutoExposureBracketing", "AEBBracketValue", "ControlMode", "FocusDistanceUpper", "FocusDistanceLower",
        "BulbDuration", "CameraType", "AutoRotate", "NDFilter", "SelfTimer2", "FlashOutput", "CanonImageType",
        "CanonFirmwareVersion", "OwnerName", "CanonModelID", "WhiteBalance", "SlowShutter", "SequenceNumber",
        "OpticalZoomCode", "FlashGuideNumber", "FlashExposureComp", "AutoExposureBracketing2", "AEBBracketValue2",
        "ControlMode2", "MeasuredEV", "MeasuredEV2", "TargetAperture", "TargetExposureTime", "ExposureCompensation",
        "WhiteBalance2", "ColorTemperature", "PictureStyle", "DigitalGain", "WBShiftAB", "WBShiftGM",
        "AFAreaMode", "NumAFPoints", "ValidAFPoints", "CanonImageWidth", "CanonImageHeight", "AFImageWidth",
        "AFImageHeight", "AFAreaWidths", "AFAreaHeights", "AFAreaXPositions", "AFAreaYPositions", "AFPointsInFocus",
        "AFPointsSelected", "PrimaryAFPoint", "ThumbnailImageValidArea", "TimeZone", "TimeZoneCity",
        "DaylightSavings", "BatteryType", "FileIndex", "DirectoryIndex", "ToneCurve", "SharpnessFrequency",
        "SensorRedLevel", "SensorBlueLevel", "WhiteBalanceRed", "WhiteBalanceBlue", "ColorTemperature2",
        "PictureStyle2", "DigitalGain2", "WBShiftAB2", "WBShiftGM2", "MeasuredRGGB", "VRDOffset", "SensorWidth",
        "SensorHeight", "SensorLeftBorder", "SensorTopBorder", "SensorRightBorder", "SensorBottomBorder",
        "BlackMaskLeftBorder", "BlackMaskTopBorder", "BlackMaskRightBorder", "BlackMaskBottomBorder",
        "ColorDataVersion", "WB_RGGBLevelsAsShot", "ColorTempAsShot", "WB_RGGBLevelsAuto", "ColorTempAuto",
        "WB_RGGBLevelsMeasured", "ColorTempMeasured", "WB_RGGBLevelsDaylight", "ColorTempDaylight",
        "WB_RGGBLevelsShade", "ColorTempShade", "WB_RGGBLevelsCloudy", "ColorTempCloudy",
        "WB_RGGBLevelsTungsten", "ColorTempTungsten", "WB_RGGBLevelsFluorescent", "ColorTempFluorescent",
        "WB_RGGBLevelsKelvin", "ColorTempKelvin", "WB_RGGBLevelsFlash", "ColorTempFlash", "AverageBlackLevel",
        "RawMeasuredRGGB", "PerChannelBlackLevel", "NormalWhiteLevel", "SpecularWhiteLevel",
        "LinearityUpperMargin", "PeripheralLighting", "DistortionCorrection", "ChromaticAberrationCorr",
        "PeripheralLightingValue", "DistortionCorrectionValue", "OriginalDecisionDataOffset", "LensModel",
        "InternalSerialNumber", "DustRemovalData", "CropLeftMargin", "CropRightMargin", "CropTopMargin",
        "CropBottomMargin", "ExposureLevelIncrements", "ISOSpeedIncrements", "ISOExpansion", "HighlightTonePriority",
        "AutoLightingOptimizer", "LongExposureNoiseReduction", "HighISONoiseReduction", "AFAssistBeam",
        "ShutterButtonAFOnButton", "AFMicroadjustment", "MirrorLockup", "ViewfinderWarnings", "LCDDisplayAtPowerOn",
        "AspectRatio", "CroppedImageWidth", "CroppedImageHeight", "CroppedImageLeft", "CroppedImageTop",
        "ToningEffect", "FilterEffect", "MultiExposure", "HDR", "HDREffect", "AmbienceSelection",
        "ShutterMode", "FlickerReduction", "DigitalLensOptimizer", "DualPixelRaw", "ContinuousShootingSpeed",
        "MaxContinuousShots", "ReleaseShutterWithoutCard", "FocusingScreen", "AFOperation", "WhiteBalanceShift"};
    static const char* const counters[] = {"ShutterCount", "CameraTemperature", "FocusDistance", "ShotNumber",
                                           "MeasuredLV", "BaseISO", "AutoISO", "ExposureTime2", "FNumber2",
                                           "ImageNumber"};
    int i = 0;
    // Settings get a small, repeating set of values, while the counters below get a fresh value
    // for every file.
    for (const char* n : settings) {
        // A setting shows one, two or three different values across a set.
        const int variants = 1 + i++ % 3;
        QStringList values;
        for (int v = 0; v < variants; ++v)
            values << QStringLiteral("%1 %2").arg(QString::fromLatin1(n).left(6).toLower()).arg(v * 7 + 1);
        add("Canon", n, values);
    }
    for (const char* n : counters)
        add("Canon", n, unique);
    return t;
}

// Makes the value of a "#" tag for one file, choosing the pattern by tag name; the first matching
// test wins, and names that match none get a plain number.
QString unique_value(const QString& name, int file, QRandomGenerator& random)
{
    if (name == QLatin1String("FileName"))
        return QStringLiteral("IMG_%1.JPG").arg(file % 5000, 4, 10, QLatin1Char('0'));
    if (name == QLatin1String("Directory"))
        return QStringLiteral("/home/user/Pictures/%1").arg(2019 + file / 5000);
    // Catches every name containing "Date" and the two ending in "Stamp"; TimeCreated matches
    // neither and falls through to a number. Days stop at 28, so each month/day pair is a real
    // date; file 12345 gets the year "2021".
    if (name.contains(QLatin1String("Date")) || name.endsWith(QLatin1String("Stamp")))
        return QStringLiteral("20%1:%2:%3 %4:%5:%6+02:00")
            .arg(19 + file / 5000)
            .arg(1 + random.bounded(12), 2, 10, QLatin1Char('0'))
            .arg(1 + random.bounded(28), 2, 10, QLatin1Char('0'))
            .arg(random.bounded(24), 2, 10, QLatin1Char('0'))
            .arg(random.bounded(60), 2, 10, QLatin1Char('0'))
            .arg(random.bounded(60), 2, 10, QLatin1Char('0'));
    if (name == QLatin1String("ThumbnailImage"))
        return QStringLiteral("(Binary data %1 bytes, use -b option to extract)").arg(8000 + random.bounded(4000));
    if (name.endsWith(QLatin1String("SerialNumber")) || name == QLatin1String("ImageUniqueID")
        || name == QLatin1String("IPTCDigest"))
        return QString::number(random.generate64(), 16);
    // A value from 0 to 999.99 in steps of 0.01: a draw of 12345 prints as "123.45".
    return QString::number(random.bounded(100000) / 100.0);
}

// Argument-form output (-Group:Tag=value per line) of one synthetic file.
QByteArray argument_output(const QVector<tag_template>& tags, int file, QRandomGenerator& random)
{
    QByteArray out;
    // Room is reserved up front so the roughly 300 appends rarely regrow the buffer.
    out.reserve(16384);
    for (const auto& tag : tags) {
        const QString name = QString::fromLatin1(tag.name);
        // The value is drawn before the skip below, so the random sequence advances the same way
        // whether or not the tag is dropped.
        QString value = tag.values.size() == 1 && tag.values.first() == QLatin1String("#")
                            ? unique_value(name, file, random)
                            : tag.values.at(random.bounded(tag.values.size()));
        // Files 99, 199, 299, ... lose their recording time: one file in a hundred, 200 of the
        // default 20,000.
        if (name == QLatin1String("DateTimeOriginal") && file % 100 == 99)
            continue; // a few files without a recording time
        // Writes one line as "-Group:Tag=value", for example "-IFD0:Make=Canon".
        out += '-';
        out += tag.group;
        out += ':';
        out += tag.name;
        out += '=';
        out += value.toUtf8();
        out += '\n';
    }
    return out;
}

// The argument-form parse, so that every key and value arrives as a text of
// its own, as it does from a real read.
exif_tag_map parse(const QByteArray& output)
{
    exif_tag_map tags;
    // SkipEmptyParts drops the empty piece after the final newline.
    const QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        // Only the first '=' splits, so a value may itself contain '='; a line with none is
        // ignored.
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        // mid(1, ...) drops the leading '-': for "-IFD0:Make=Canon" the '=' is at 10, giving key
        // "IFD0:Make" and value "Canon".
        tags.insert(line.mid(1, equals - 1).trimmed(), line.mid(equals + 1).trimmed());
    }
    return tags;
}

// Replaces the model's per-file tag read with synthetic output, so add_file runs without ExifTool
// or files on disk; the counters below add up over all reads for the report in main.
class synthetic_model : public table_data_model
{
public:
    QVector<tag_template> templates = camera_tags();
    // A fixed seed makes the synthetic values, and so the memory and timing figures, repeat from
    // run to run.
    QRandomGenerator random{20201};
    qint64 output_bytes = 0;
    qint64 read_ns = 0;
    int tag_count = 0;

protected:
    // The path and the repeats pointer are ignored; only the model's current row count tells one
    // file from the next.
    exif_tag_map read_file_tags(const QString&, qv::exif_repeats*) override
    {
        QElapsedTimer timer;
        timer.start();
        // The file number is the row count less one at the time of the call, which drives the
        // file-name, directory and missing-date patterns.
        const QByteArray output = argument_output(templates, rowCount() - 1, random);
        output_bytes += output.size();
        exif_tag_map tags = parse(output);
        tag_count += tags.size();
        // Covers making and parsing only, so main can report it apart from the whole fill.
        read_ns += timer.nsecsElapsed();
        return tags;
    }
};

size_t heap_in_use()
{
    // glibc's count of heap bytes currently handed out and not yet freed.
    return mallinfo2().uordblks;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The first argument gives the number of files; without it 20,000 are made.
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    QTextStream out(stdout);

    synthetic_model model;
    // Format and offset are set before any file is added, so every rendered cell uses them.
    model.datetime_format_changed(QStringLiteral("dd.MM.yyyy - HH:mm:ss"));
    model.datetime_offset_changed(0, 1, 2, 3, 4, 5, true, 5.5);

    QStringList paths;
    // The paths follow the same pattern as the synthetic FileName and Directory: i = 7000 gives
    // "/home/user/Pictures/2020/IMG_2000.JPG".
    for (int i = 0; i < count; ++i)
        paths << QStringLiteral("/home/user/Pictures/%1/IMG_%2.JPG")
                     .arg(2019 + i / 5000)
                     .arg(i % 5000, 4, 10, QLatin1Char('0'));

    QElapsedTimer timer;
    // Taken after the path list is built, so its strings are part of the baseline.
    const size_t heap_before = heap_in_use();
    timer.start();
    for (const QString& path : qAsConst(paths))
        model.add_file(path, true);
    const qint64 fill_ms = timer.elapsed();
    // Clearing the list before the second reading takes its storage out of the in-use count, so
    // path strings stay counted only as far as something else still holds them.
    paths.clear();
    const size_t heap_after = heap_in_use();

    // Heap growth per file: a growth of 600,000,000 bytes over 20,000 files is 30,000 bytes each.
    const double per_file = double(heap_after - heap_before) / count;
    const double output_per_file = double(model.output_bytes) / count;
    out << "files: " << count << ", tags per file: " << double(model.tag_count) / count << "\n";
    out << "fill: " << fill_ms << " ms, of which making and parsing the synthetic output "
        << model.read_ns / 1000000 << " ms\n";
    out << "memory per cached file: " << qRound(per_file) << " bytes; argument-form output: "
        << qRound(output_per_file) << " bytes; ratio " << QString::number(per_file / output_per_file, 'f', 2)
        << " (target <= 3)\n";

    // The cache may take at most three times the text it was parsed from: 12,000 bytes of output
    // allows 36,000 bytes.
    bool ok = per_file <= 3 * output_per_file;
    // Column 0 is the file name, 1 the recording time and 2 the new time; the last two entries are
    // timed too, so sorting column 2 must also stay under the limit.
    const struct
    {
        int column;
        Qt::SortOrder order;
        const char* name;
    } sorts[] = {
        {0, Qt::AscendingOrder, "sort file name ascending"},
        {0, Qt::DescendingOrder, "sort file name descending"},
        {1, Qt::AscendingOrder, "sort recording time ascending"},
        {1, Qt::DescendingOrder, "sort recording time descending"},
        {2, Qt::AscendingOrder, "sort new time (refused)"},
        {2, Qt::DescendingOrder, "sort new time (refused)"},
    };
    for (const auto& s : sorts) {
        timer.restart();
        model.sort(s.column, s.order);
        // Nanoseconds to fractional milliseconds, since a sort can take well under one
        // millisecond.
        const double ms = timer.nsecsElapsed() / 1e6;
        out << s.name << ": " << QString::number(ms, 'f', 1) << " ms (target < 100)\n";
        // Every sort has to stay below 100 ms for the run to pass; one slow sort fails it.
        ok = ok && ms < 100;
    }

    timer.restart();
    qint64 characters = 0;
    // Asks data() for the default role of all three columns of every row; adding up the lengths
    // keeps the work from being skipped and gives a size to print.
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < 3; ++column)
            characters += model.data(model.index(row, column)).toString().size();
    }
    // The render time is printed only and does not count toward the targets.
    out << "render all cells: " << timer.elapsed() << " ms (" << characters << " characters)\n";
    out << (ok ? "targets met" : "TARGETS MISSED") << "\n";
    // The exit code is 0 only when both the memory ratio and all six sorts met their targets.
    return ok ? 0 : 1;
}
