// The help pages the help button opens hold the user guide itself, in
// English and German, so the help is complete without the source tree; the
// guide and both pages keep the same sections with the same number of
// points each.
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

QString read_text(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// One section: its heading (the guide's text, or the page's heading id with
// its text) and how many list points it holds.
struct section
{
    QString id;
    QString heading;
    int points = 0;
};

// The guide's "## " sections; a point is a line starting a list item.
QList<section> guide_sections(const QString& markdown)
{
    QList<section> sections;
    const QRegularExpression point("^(- |\\d+\\. )");
    for (const QString& line : markdown.split('\n')) {
        if (line.startsWith("## "))
            sections.append({QString(), line.mid(3).trimmed(), 0});
        else if (!sections.isEmpty() && point.match(line).hasMatch())
            ++sections.last().points;
    }
    return sections;
}

// The page's <h2> sections; a point is an <li>.
QList<section> page_sections(const QString& html)
{
    QList<section> sections;
    const QRegularExpression heading("<h2 id=\"([^\"]*)\">([^<]*)</h2>");
    const QStringList parts = html.split("<h2 ");
    for (int i = 1; i < parts.size(); ++i) {
        const auto m = heading.match("<h2 " + parts[i]);
        if (!m.hasMatch())
            return {};
        sections.append({m.captured(1), m.captured(2), int(parts[i].count("<li>"))});
    }
    return sections;
}

} // namespace

class tst_help_pages : public QObject
{
    Q_OBJECT

private slots:
    void pages_follow_the_guide_data();
    void pages_follow_the_guide();
};

void tst_help_pages::pages_follow_the_guide_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("guide_headings");

    // The English headings are the guide's own; the German page is matched
    // through the heading ids of the English one.
    QTest::newRow("English") << "en" << true;
    QTest::newRow("German") << "de" << false;
}

void tst_help_pages::pages_follow_the_guide()
{
    QFETCH(QString, lang);
    QFETCH(bool, guide_headings);

    const QList<section> guide = guide_sections(read_text(QString(HORALTO_SOURCE_DIR) + "/docs/user_guide.md"));
    QVERIFY(guide.size() >= 5);
    const QString page = read_text(":/help/index_" + lang + ".html");
    QVERIFY(!page.isEmpty());
    const QList<section> english = page_sections(read_text(":/help/index_en.html"));
    const QList<section> sections = page_sections(page);

    QCOMPARE(sections.size(), guide.size());
    for (int i = 0; i < guide.size(); ++i) {
        QVERIFY2(!sections[i].id.isEmpty(), qPrintable(sections[i].heading));
        QCOMPARE(sections[i].id, english[i].id);
        if (guide_headings)
            QCOMPARE(sections[i].heading, guide[i].heading);
        QVERIFY2(sections[i].points == guide[i].points,
                 qPrintable(QString("%1: %2 points on the page, %3 in the guide")
                                .arg(guide[i].heading)
                                .arg(sections[i].points)
                                .arg(guide[i].points)));
    }

    // Nothing sends the reader to files of the source tree.
    QVERIFY(!page.contains("user_guide.md</code>"));
    QVERIFY(!page.contains("README.md"));
}

QTEST_GUILESS_MAIN(tst_help_pages)
#include "tst_help_pages.moc"
