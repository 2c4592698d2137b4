// The help pages the help button opens hold the user guide itself, in
// English and German, so the help is complete without the source tree; the
// guide and both pages keep the same sections with the same number of
// points each, list the same shortcuts, and refer to nothing outside the
// page.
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

// One row of a shortcut table: the keys and what they do.
struct shortcut
{
    QString keys;
    QString action;
};

// The rows of the guide's table under "## Keyboard Shortcuts", without its
// header row.
QList<shortcut> guide_shortcuts(const QString& markdown)
{
    QList<shortcut> rows;
    bool inside = false;
    bool header = true;
    const QRegularExpression separator("^\\|[-| :]+\\|$");
    for (const QString& line : markdown.split('\n')) {
        if (line.startsWith("## ")) {
            inside = line.mid(3).trimmed() == "Keyboard Shortcuts";
            continue;
        }
        if (!inside || !line.startsWith('|') || separator.match(line).hasMatch())
            continue;
        const QStringList cells = line.split('|');
        if (header) {
            header = false;
            continue;
        }
        rows.append({cells.value(1).trimmed(), cells.value(2).trimmed()});
    }
    return rows;
}

// The rows of the page's table in the section with the id
// "keyboard-shortcuts"; a row of any other form makes the list come back
// empty.
QList<shortcut> page_shortcuts(const QString& html)
{
    const int start = html.indexOf("<h2 id=\"keyboard-shortcuts\">");
    if (start < 0)
        return {};
    const int end = html.indexOf("<h2 ", start + 1);
    const QString part = html.mid(start, end < 0 ? -1 : end - start);
    const QRegularExpression row("<tr>\\s*<td>([^<]*)</td>\\s*<td>([^<]*)</td>\\s*</tr>");
    QList<shortcut> rows;
    for (auto it = row.globalMatch(part); it.hasNext();) {
        const auto m = it.next();
        rows.append({m.captured(1).simplified(), m.captured(2).simplified()});
    }
    if (rows.size() != part.count("<tr"))
        return {};
    return rows;
}

// Every address the page's tags and style sheet refer to.
QStringList page_references(const QString& html)
{
    QStringList found;
    const QRegularExpression tag("<[a-zA-Z][^>]*>");
    const QRegularExpression attribute(
        "\\s(?:href|src|srcset|data|poster|action|background)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))",
        QRegularExpression::CaseInsensitiveOption);
    for (auto tags = tag.globalMatch(html); tags.hasNext();) {
        const QString text = tags.next().captured();
        for (auto it = attribute.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            found.append(m.captured(1) + m.captured(2) + m.captured(3));
        }
        // An image without a source still sends the browser looking for one.
        if (text.startsWith("<img", Qt::CaseInsensitive) && !text.contains(QRegularExpression("\\ssrc\\s*=")))
            found.append(text);
    }
    const QRegularExpression style("(?:url\\(\\s*['\"]?([^'\")]*)|@import\\s+['\"]([^'\"]*))");
    for (auto it = style.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        found.append(m.captured(1) + m.captured(2));
    }
    return found;
}

void add_page_rows()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("english");
    QTest::newRow("English") << "en" << true;
    QTest::newRow("German") << "de" << false;
}

} // namespace

class tst_help_pages : public QObject
{
    Q_OBJECT

private slots:
    void pages_follow_the_guide_data() { add_page_rows(); }
    void pages_follow_the_guide();
    void shortcuts_follow_the_guide_data() { add_page_rows(); }
    void shortcuts_follow_the_guide();
    void nothing_outside_the_page_data() { add_page_rows(); }
    void nothing_outside_the_page();
};

void tst_help_pages::pages_follow_the_guide()
{
    QFETCH(QString, lang);
    QFETCH(bool, english);

    const QList<section> guide = guide_sections(read_text(QString(HORALTO_SOURCE_DIR) + "/docs/user_guide.md"));
    QVERIFY(guide.size() >= 5);
    const QString page = read_text(":/help/index_" + lang + ".html");
    QVERIFY(!page.isEmpty());
    const QList<section> english_page = page_sections(read_text(":/help/index_en.html"));
    const QList<section> sections = page_sections(page);

    QCOMPARE(sections.size(), guide.size());
    for (int i = 0; i < guide.size(); ++i) {
        QVERIFY2(!sections[i].id.isEmpty(), qPrintable(sections[i].heading));
        QCOMPARE(sections[i].id, english_page[i].id);
        // The English headings are the guide's own; the German page is
        // matched through the heading ids of the English one.
        if (english)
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

void tst_help_pages::shortcuts_follow_the_guide()
{
    QFETCH(QString, lang);
    QFETCH(bool, english);

    const QList<shortcut> guide = guide_shortcuts(read_text(QString(HORALTO_SOURCE_DIR) + "/docs/user_guide.md"));
    QVERIFY(!guide.isEmpty());
    const QList<shortcut> page = page_shortcuts(read_text(":/help/index_" + lang + ".html"));
    QCOMPARE(page.size(), guide.size());
    for (int i = 0; i < guide.size(); ++i) {
        QString keys = page[i].keys;
        if (!english) {
            // German names of the same keys.
            keys.replace(QRegularExpression("\\bStrg\\b"), "Ctrl");
            keys.replace(QRegularExpression("\\bUmschalt\\b"), "Shift");
            keys.replace(QRegularExpression("\\boder\\b"), "or");
        }
        QCOMPARE(keys, guide[i].keys);
        // The guide writes the action as a phrase, the page as a sentence.
        if (english)
            QVERIFY2(page[i].action.compare(guide[i].action, Qt::CaseInsensitive) == 0,
                     qPrintable(page[i].action + " | " + guide[i].action));
    }
}

void tst_help_pages::nothing_outside_the_page()
{
    QFETCH(QString, lang);

    const QString page = read_text(":/help/index_" + lang + ".html");
    QVERIFY(!page.isEmpty());
    // The page is written alone into a cache folder: beside what it embeds,
    // only its own headings can be reached from it.
    for (const QString& reference : page_references(page)) {
        const bool inside = reference.startsWith("data:")
                            || (reference.startsWith('#') && page.contains(" id=\"" + reference.mid(1) + "\""));
        QVERIFY2(inside, qPrintable("refers to " + reference));
    }
}

QTEST_GUILESS_MAIN(tst_help_pages)
#include "tst_help_pages.moc"
