/*
 * Qt Test cases for three text helpers. merge_style folds semicolon-separated rules into a
 * widget's style sheet and can rewrite the caller's rule string. stylesheet parses "name:value"
 * text into a selector-keyed map and writes that map onto a widget. split cuts a std::string at a
 * delimiter, either into a callback that receives non-owning views or into a vector of strings.
 * Each *_data slot declares columns and rows, and the slot of the same name fetches them with
 * QFETCH; Qt Test runs that body once per row.
 */
#include "qv/qt/merge_style.h"
#include "qv/qt/stylesheet.h"
#include "qv/split.h"

#include <QWidget>
#include <QtTest>

#include <string>
#include <vector>

using pieces = std::vector<std::string>;
// Registering the vector alias lets QTest::addColumn<pieces> and QFETCH use it as a column type
// for the split tables.
Q_DECLARE_METATYPE(pieces)

class tst_style_utils : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs every private slot as a test, and a slot whose name ends in _data supplies the
    // rows for the slot without that suffix.
    void merge_style_data();
    void merge_style();
    void merge_style_empty_rules_touch_nothing();
    void merge_style_completes_callers_rules();

    void stylesheet_set_apply_data();
    void stylesheet_set_apply();
    void stylesheet_keeps_blanks_and_colons();
    void stylesheet_selectors();

    void split_callback_data();
    void split_callback();
    void split_list_data();
    void split_list();
    void split_pieces_point_into_text();
};

// Each row gives a starting sheet, the rules to merge and the sheet expected afterwards. For
// example, the second row merges margin then border into a border-then-margin sheet, and the
// result keeps the sheet's order with the new values.
void tst_style_utils::merge_style_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty sheet takes the rules") << QString() << "border:none;margin:2px 2px 2px 2px;"
                                                 << "border:none;margin:2px 2px 2px 2px;";
    QTest::newRow("known rules replaced in place, order kept")
        << "border:none;margin:2px 2px 2px 2px;"
        << "margin:0px 0px 0px 0px;border:2px solid rgb(222,222,222);"
        << "border:2px solid rgb(222,222,222);margin:0px 0px 0px 0px;";
    QTest::newRow("highlight merged back") << "border:2px solid rgb(222,222,222);margin:0px 0px 0px 0px;"
                                           << "border:none;margin:2px 2px 2px 2px;"
                                           << "border:none;margin:2px 2px 2px 2px;";
    QTest::newRow("missing final semicolon") << QString() << "border:none;margin:2px 2px 2px 2px"
                                             << "border:none;margin:2px 2px 2px 2px;";
    QTest::newRow("new rule appended after others") << "color:red;" << "border:none;" << "color:red;border:none;";
    // The first incoming rule, border:none;, already matches the sheet, and the row expects the
    // whole sheet to stay as it was even though margin:9px differs.
    QTest::newRow("same first rule returns early though a later one differs")
        << "border:none;margin:2px 2px 2px 2px;" << "border:none;margin:9px;"
        << "border:none;margin:2px 2px 2px 2px;";
    // Here border changes but the later margin:2px is unchanged, and the expected result is the
    // original sheet, so border:1px does not reach the widget.
    QTest::newRow("unchanged later rule stops after earlier changes were made")
        << "border:none;margin:2px;" << "border:1px;margin:2px;" << "border:none;margin:2px;";
    // The search text is the name with its colon, "margin:", and it occurs inside "x-margin:1px;",
    // so that rule's value is replaced.
    QTest::newRow("name is a plain substring") << "x-margin:1px;" << "margin:3px;" << "x-margin:3px;";
    // "margin:" never occurs in "margin-left:1px;" because the colon is part of the search, so the
    // new rule is appended instead.
    QTest::newRow("colon keeps margin apart from margin-left") << "margin-left:1px;" << "margin:3px;"
                                                               << "margin-left:1px;margin:3px;";
    // An old rule with no closing semicolon is replaced up to the end of the sheet, and the result
    // takes the rules' trailing semicolon.
    QTest::newRow("old rule without semicolon runs to the end") << "color:red" << "color:blue;" << "color:blue;";
    // Without a colon the whole "b;" is searched for, is not found in "a;" and is appended.
    QTest::newRow("rule without colon matched whole") << "a;" << "b;" << "a;b;";
}

void tst_style_utils::merge_style()
{
    QFETCH(QString, sheet);
    QFETCH(QString, rules);
    QFETCH(QString, expected);
    QWidget widget;
    widget.setStyleSheet(sheet);
    // The rules argument is a local copy fetched from the row, so any rewrite merge_style makes to
    // it cannot leak into another row.
    qv::qt::merge_style(&widget, rules);
    QCOMPARE(widget.styleSheet(), expected);
}

// With empty rules, the test expects the sheet to stay unchanged and the caller's string to get no
// semicolon added.
void tst_style_utils::merge_style_empty_rules_touch_nothing()
{
    QWidget widget;
    widget.setStyleSheet("color:red;");
    QString rules;
    qv::qt::merge_style(&widget, rules);
    QCOMPARE(widget.styleSheet(), QString("color:red;"));
    QVERIFY(rules.isEmpty());
}

// merge_style writes back into the caller's string: a missing final semicolon is appended, and a
// string that already ends in one is left as it was.
void tst_style_utils::merge_style_completes_callers_rules()
{
    QWidget widget;
    QString rules = "border:none;margin:2px 2px 2px 2px";
    qv::qt::merge_style(&widget, rules);
    QCOMPARE(rules, QString("border:none;margin:2px 2px 2px 2px;"));
    QString complete = "border:none;";
    qv::qt::merge_style(&widget, complete);
    QCOMPARE(complete, QString("border:none;"));
}

// set parses the text and apply writes the result. The output is sorted by name, each rule ends in
// ';', and a later duplicate overwrites an earlier one, so color:red then color:green leaves only
// green.
void tst_style_utils::stylesheet_set_apply_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("sorted, last value wins") << "color:red;background:blue;color:green"
                                             << "background:blue;color:green;";
    // The value is cut only at the first colon, so the colon that opens the resource path
    // ":/gui/..." stays inside the value.
    QTest::newRow("resource url keeps its colon")
        << "border-image:url(:/gui/button/dark_normal.png) 3 stretch"
        << "border-image:url(:/gui/button/dark_normal.png) 3 stretch;";
    // Pieces without a colon, including the empty ones between ";;", produce no rule.
    QTest::newRow("pieces without colon dropped") << "color;width:3px;;" << "width:3px;";
    QTest::newRow("empty name or value dropped") << ":red;color:;height:1px" << "height:1px;";
    QTest::newRow("empty text") << "" << "";
    QTest::newRow("utf-8 value") << "font-family:Fönt" << "font-family:Fönt;";
}

// Every row expects the stale sheet to be gone, so apply replaces the widget's sheet rather than
// merging into it.
void tst_style_utils::stylesheet_set_apply()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    qv::qt::stylesheet sheet;
    // toStdString converts to UTF-8, and the "Fönt" row checks that those bytes come back
    // unchanged through apply.
    sheet.set(text.toStdString());
    QWidget widget;
    widget.setStyleSheet("stale:1;");
    sheet.apply(&widget);
    QCOMPARE(widget.styleSheet(), expected);
}

// set keeps the blanks around the name and the value, and rules given without a selector are
// stored under the empty-string selector.
void tst_style_utils::stylesheet_keeps_blanks_and_colons()
{
    qv::qt::stylesheet sheet;
    sheet.set(" color : red");
    const auto& rule = sheet.rules.at(std::string());
    QCOMPARE(rule.size(), std::size_t(1));
    QCOMPARE(rule.begin()->first, std::string(" color "));
    QCOMPARE(rule.begin()->second, std::string(" red"));

    sheet.set("border-image:url(:/gui/button/dark_normal.png) 3 stretch");
    QCOMPARE(sheet.rules.at(std::string()).at("border-image"),
             std::string("url(:/gui/button/dark_normal.png) 3 stretch"));
}

// Unselected rules are written first with no braces, and each non-empty selector follows as
// "Selector{rules}" ending in a newline.
void tst_style_utils::stylesheet_selectors()
{
    qv::qt::stylesheet sheet;
    sheet.rules["QLabel"]["color"] = "red";
    sheet.rules["QFrame"];  // empty selectors are not written
    sheet.set("margin:1px");
    QWidget widget;
    sheet.apply(&widget);
    QCOMPARE(widget.styleSheet(), QString("margin:1px;QLabel{color:red;}\n"));
}

// count limits how many cuts are made: "a;b;c;d" with count 2 gives "a", "b" and the uncut rest
// "c;d". A count of 0 or a negative count cuts at every delimiter, a trailing delimiter adds an
// empty last piece, and empty text calls the callback zero times.
void tst_style_utils::split_callback_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<pieces>("expected");

    QTest::newRow("trailing delimiter gives empty piece") << "a;b;" << 0 << pieces{"a", "b", ""};
    QTest::newRow("count 1") << "a;b;c" << 1 << pieces{"a", "b;c"};
    QTest::newRow("count 2") << "a;b;c;d" << 2 << pieces{"a", "b", "c;d"};
    QTest::newRow("negative count cuts everywhere") << "a;b;c" << -1 << pieces{"a", "b", "c"};
    QTest::newRow("count beyond delimiters") << "a;b" << 5 << pieces{"a", "b"};
    QTest::newRow("empty text gives nothing") << "" << 0 << pieces{};
    QTest::newRow("only delimiters") << ";;" << 0 << pieces{"", "", ""};
    QTest::newRow("no delimiter") << "abc" << 0 << pieces{"abc"};
}

void tst_style_utils::split_callback()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(pieces, expected);
    pieces got;
    // The source string is kept in a named variable because each piece points into its buffer, and
    // the callback copies data and length out while that buffer is alive.
    const std::string source = text.toStdString();
    qv::split(source, ';', [&got](qv::array<char>& piece) {
        // The callback receives views that do not own their bytes, which is why each piece is
        // copied into a std::string at once.
        QVERIFY(!piece.owns);
        got.emplace_back(piece.data, piece.length);
    }, count);
    QCOMPARE(got, expected);
}

void tst_style_utils::split_list_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<pieces>("expected");

    // Unlike the callback form, the list form returns one empty string for empty text.
    QTest::newRow("empty text gives one empty string") << "" << 0 << pieces{""};
    QTest::newRow("first colon only") << "key:value:more" << 1 << pieces{"key", "value:more"};
    QTest::newRow("every colon") << "key:value:more" << 0 << pieces{"key", "value", "more"};
    QTest::newRow("trailing delimiter") << "key:" << 1 << pieces{"key", ""};
}

void tst_style_utils::split_list()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(pieces, expected);
    QCOMPARE(qv::split(text.toStdString(), ':', count), expected);
}

// Each piece's data pointer is the address inside the original string: the second piece starts
// three bytes in, just past "ab;".
void tst_style_utils::split_pieces_point_into_text()
{
    const std::string text = "ab;cd";
    std::vector<const char*> starts;
    qv::split(text, ';', [&starts](qv::array<char>& piece) { starts.push_back(piece.data); });
    QCOMPARE(starts.size(), std::size_t(2));
    QCOMPARE(starts[0], text.data());
    QCOMPARE(starts[1], text.data() + 3);
}

// QTEST_MAIN supplies main and runs the slots, and the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(tst_style_utils)
#include "tst_style_utils.moc"
