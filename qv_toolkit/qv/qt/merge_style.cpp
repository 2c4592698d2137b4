#include "qv/qt/merge_style.h"

#include <QWidget>

namespace qv::qt {

void merge_style(QWidget* widget, QString& rules)
{
    if (rules.isEmpty())
        return;
    if (!rules.endsWith(QLatin1Char(';')))
        rules += QLatin1Char(';');

    QString sheet = widget->styleSheet();
    int i = 0;
    while (i < rules.size()) {
        const int rule_end = rules.indexOf(QLatin1Char(';'), i);  // always found: rules ends with ';'
        const QString rule = rules.mid(i, rule_end - i + 1);
        // The name part keeps its colon so "margin:" does not match "margin-left:".
        // A rule without a colon is searched as a whole.
        const int colon = rule.indexOf(QLatin1Char(':'));
        const QString name = colon < 0 ? rule : rule.left(colon + 1);

        const int p = sheet.indexOf(name);
        if (p < 0) {
            sheet += rule;
        } else {
            int old_end = sheet.indexOf(QLatin1Char(';'), p);
            if (old_end < 0)
                old_end = sheet.size() - 1;
            const int old_length = old_end - p + 1;
            if (sheet.midRef(p, old_length) == rule)
                return;
            sheet.replace(p, old_length, rule);
        }
        i = rule_end + 1;
    }
    widget->setStyleSheet(sheet);
}

} // namespace qv::qt
