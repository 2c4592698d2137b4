/*
 * Dark line edit whose style sheet is set in the constructor with its border in border_color, so a
 * later change to border_color shows only after apply_style runs again.
 */
#include "qv/lineedit.h"

namespace qv {

lineedit::lineedit(QWidget* parent) : QLineEdit(QString(), parent)
{
    setAttribute(Qt::WA_MacShowFocusRect, false);
    apply_style();
}

lineedit::~lineedit() = default;

void lineedit::apply_style()
{
    // Only red, green and blue go in; the alpha of border_color is dropped.
    const QString border =
        QStringLiteral("%1,%2,%3").arg(border_color.red()).arg(border_color.green()).arg(border_color.blue());
    // The disabled rule keeps its own fixed grey border, whatever border_color holds.
    setStyleSheet(QStringLiteral("qv--lineedit{    background:rgb(38,38,38);    color:rgb(198,213,210);    border: "
                                 "1px solid rgb(%1);    selection-background-color:rgb(198,213,210);    "
                                 "selection-color: #000;}"
                                 "qv--lineedit:disabled{    border: 1px solid rgb(75,75,75);    background: "
                                 "rgb(47,47,47);    color: rgb(100,100,100);}"
                                 "QToolTip{border:1px solid rgb(99,99,99);background-image:none;background-color:rgb("
                                 "47,47,47);}")
                      .arg(border));
}

} // namespace qv
