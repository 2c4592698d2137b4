/*
 * Restyles both scroll bars of a scroll area. One fusion style is created per call, made a child
 * of the area so it is deleted with it, and set on each bar before that bar's dark style sheet. If
 * fusion cannot be created, the sheets are still applied over the bar's current style.
 */
#include "qv/dark_scroll_bars.h"

#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>

namespace qv {

void detail::dark_scroll_bars(QAbstractScrollArea* area)
{
    // Style sheets on scroll bars only fully take hold over a style that draws
    // them from primitives; fusion does, whatever the platform style is.
    QStyle* style = QStyleFactory::create(QStringLiteral("fusion"));
    if (style)
        style->setParent(area);
    // The lambda captures the style pointer by value, and a null style only skips setStyle.
    const auto dress = [style](QScrollBar* bar, const QString& sheet) {
        if (style)
            bar->setStyle(style);
        bar->setStyleSheet(sheet);
    };

    // add-line and sub-line with a height of 0 remove the arrow buttons. The handle's radius of 5
    // pixels within the 11-pixel width rounds its ends, and a minimum height of 20 keeps it large
    // enough to grab on long contents.
    dress(area->verticalScrollBar(), QStringLiteral(
        "QScrollBar:vertical {    border: none;    background-color:rgb(47,47,47);    width:11px;        margin: 0px "
        "0px 0px 0px;}QScrollBar::handle:vertical {    border: 1px solid black;    border-radius: 5px;    background: "
        "rgb(0,0,0);    min-height: 20px;}QScrollBar::add-line:vertical {    background: black;    height: 0px;    "
        "subcontrol-position: bottom;    subcontrol-origin: margin;}QScrollBar::sub-line:vertical {    background: "
        "black;    height: 0px;    subcontrol-position: top;    subcontrol-origin: margin;}"));
    dress(area->horizontalScrollBar(), QStringLiteral(
        "QScrollBar:horizontal {    border: none;    background-color:rgb(47,47,47);    height:11px;        margin: "
        "0px 0px 0px 0px;}QScrollBar::handle:horizontal {    border: 1px solid black;    border-radius: 5px;    "
        "background: rgb(0,0,0);    min-width: 20px;}QScrollBar::add-line:horizontal {    background: black;    "
        "width: 0px;    subcontrol-position: left;    subcontrol-origin: margin;}QScrollBar::sub-line:horizontal {    "
        "background: black;    width: 0px;    subcontrol-position: right;    subcontrol-origin: margin;}"));
}

} // namespace qv
