/*
 * Checks the generated tag tables: the set of supported file extensions, the sorted list of
 * excluded tag names and the list of file date tags. The extension tests depend on the set
 * iterating in byte order and matching only exact strings. The excluded-name tests depend on the
 * list staying strictly sorted, because lookups into it use std::binary_search. `position` turns a
 * set lookup into an index in iteration order, so that neighbours can be compared.
 */
#include "qv/exif_tag_tables.h"

#include <QtTest>

#include <algorithm>
#include <string>

using namespace std::string_view_literals;

class tst_exif_tag_tables : public QObject
{
    Q_OBJECT

private slots:
    void extensions_walk_in_byte_order();
    void extensions_membership_is_exact();
    void excluded_tags_sorted_and_unique();
    void excluded_tags_members_data();
    void excluded_tags_members();
    void file_date_tags_in_order();
};

// Zero-based index of `extension` in the set's iteration order, or -1 when it is absent;
// std::distance walks the iterators one by one. For example, "360" gives 0 because it comes first.
static int position(std::string_view extension)
{
    const auto& set = qv::exif_supported_extensions;
    const auto it = set.find(extension);
    return it == set.end() ? -1 : int(std::distance(set.begin(), it));
}

void tst_exif_tag_tables::extensions_walk_in_byte_order()
{
    const auto& set = qv::exif_supported_extensions;
    // The exact count is pinned, so any change to the generated set must change this number too.
    QCOMPARE(set.size(), std::size_t(104));
    QCOMPARE(*set.begin(), "360"sv);
    QCOMPARE(*set.rbegin(), "xmp"sv);

    // A prefix comes before every longer string that begins with it.
    const std::string_view chains[][4] = {
        {"3gp", "3gp2", "3gpp", {}},
        {"jpe", "jpeg", "jpf", "jpg"},
        {"ps", "ps2", {}, {}},
        {"tif", "tiff", {}, {}},
    };
    // Rows are padded with empty views, and the inner loop stops at the first empty one, so the
    // "ps" row checks one pair. `after == before + 1` requires the two to be direct neighbours: no
    // other extension may sort between "jpe" and "jpeg".
    for (const auto& chain : chains) {
        for (int i = 1; i < 4 && !chain[i].empty(); ++i) {
            const int before = position(chain[i - 1]);
            const int after = position(chain[i]);
            QVERIFY2(before >= 0 && after == before + 1,
                     qPrintable(QStringLiteral("%1 then %2").arg(chain[i - 1].data(), chain[i].data())));
        }
    }

    // `previous` starts empty, so the first extension passes the ">" check. The strict ">" also
    // proves that there are no duplicates, and an empty extension would fail it.
    std::string previous;
    for (const auto& e : set) {
        QVERIFY(std::all_of(e.begin(), e.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }));
        QVERIFY(std::string(e) > previous);
        previous = std::string(e);
    }
}

void tst_exif_tag_tables::extensions_membership_is_exact()
{
    const auto& set = qv::exif_supported_extensions;
    // Lookup is case-sensitive and exact, with no leading dot, no prefix match and no empty entry.
    QCOMPARE(set.count("jpg"), std::size_t(1));
    QCOMPARE(set.count("JPG"), std::size_t(0));
    QCOMPARE(set.count("Tiff"), std::size_t(0));
    QCOMPARE(set.count(".jpg"), std::size_t(0));
    QCOMPARE(set.count("jp"), std::size_t(0));
    QCOMPARE(set.count(""), std::size_t(0));
}

void tst_exif_tag_tables::excluded_tags_sorted_and_unique()
{
    const auto& tags = qv::exif_excluded_tags;
    // The generated list comes from the installed ExifTool's tag names and
    // lands near ten thousand; a collapse to a handful means a broken file.
    QVERIFY2(tags.size() > 10000, qPrintable(QString::number(tags.size())));
    QCOMPARE(tags.front(), "A100DataOffset"sv);
    QCOMPARE(tags.back(), "iTunesU"sv);
    // A strict "<" between neighbours proves the list is both sorted and free of duplicates, which
    // the binary search in excluded_tags_members needs.
    for (std::size_t i = 1; i < tags.size(); ++i)
        QVERIFY2(tags[i - 1] < tags[i], tags[i].data());

    // Upper-case names first, then the four lower-case ones: two blocks, no
    // name of any other kind and no mixing.
    const auto is_lower = [](std::string_view t) { return t[0] >= 'a' && t[0] <= 'z'; };
    const auto is_upper = [](std::string_view t) { return t[0] >= 'A' && t[0] <= 'Z'; };
    // `lower` is the first name starting lower-case and `not_upper` is the first name not starting
    // upper-case. Equal distances mean the upper-case block ends exactly where the lower-case
    // block begins.
    const auto lower = std::find_if(tags.begin(), tags.end(), is_lower);
    const auto not_upper = std::find_if_not(tags.begin(), tags.end(), is_upper);
    QCOMPARE(std::distance(tags.begin(), not_upper), std::distance(tags.begin(), lower));
    QVERIFY(std::all_of(lower, tags.end(), is_lower));
    QCOMPARE(std::distance(lower, tags.end()), std::ptrdiff_t(4));
}

void tst_exif_tag_tables::excluded_tags_members_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("member");
    // Expected members: both ends of the list and a sample of generated and composite names.
    for (const char* n : {"A100DataOffset", "AAFManufacturerID", "ABDate", "ABLabel", "ABRelatedNames",
                          "ZoomedPreviewImage", "iTunSMPB", "iTunTool", "iTunesMediaType", "iTunesU",
                          "ExifToolVersion", "FileType", "MIMEType", "FileSize", "FileAccessDate",
                          "ImageSize", "Megapixels", "Aperture", "ShutterSpeed", "ProfileDescription"})
        QTest::newRow(n) << QString::fromLatin1(n) << true;
    // Expected non-members: dates, camera and file names, every Look tag, a lower-case spelling
    // and a name carrying a group prefix. Lookup is by exact bare name.
    for (const char* n : {"DateTimeOriginal", "CreateDate", "ModifyDate", "FileModifyDate", "FileCreateDate",
                          "Make", "Model", "FileName", "Directory", "ImageWidth", "ThumbnailImage",
                          "LookAmount", "LookGroup", "LookName", "LookParametersCameraProfile",
                          "LookParametersConvertToGrayscale", "LookParametersLookTable",
                          "LookParametersProcessVersion", "LookParametersToneCurvePV2012",
                          "LookParametersToneCurvePV2012Blue", "LookParametersToneCurvePV2012Green",
                          "LookParametersToneCurvePV2012Red", "LookParametersVersion", "LookSupportsAmount",
                          "LookSupportsMonochrome", "LookSupportsOutputReferred", "LookUuid",
                          "OverrideLookVignette", "filetype", "ExifIFD:ExifToolVersion"})
        QTest::newRow(n) << QString::fromLatin1(n) << false;
}

void tst_exif_tag_tables::excluded_tags_members()
{
    QFETCH(QString, name);
    QFETCH(bool, member);
    // The UTF-8 bytes are viewed through a std::string_view, so `bytes` must stay alive until the
    // search ends.
    const QByteArray bytes = name.toUtf8();
    const auto& tags = qv::exif_excluded_tags;
    QCOMPARE(std::binary_search(tags.begin(), tags.end(), std::string_view(bytes.constData(), bytes.size())), member);
}

void tst_exif_tag_tables::file_date_tags_in_order()
{
    // QCOMPARE checks element by element, so both the order and the count of the date tags matter.
    const std::vector<std::string_view> expected = {"FileAccessDate", "FileCreateDate", "FileModifyDate"};
    QCOMPARE(qv::exif_file_date_tags, expected);
}

// No application object is created because the tests only read static tables.
QTEST_APPLESS_MAIN(tst_exif_tag_tables)
#include "tst_exif_tag_tables.moc"
