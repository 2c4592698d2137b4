#include "qv/panel.h"

#include <QVBoxLayout>

namespace qv {

panel::panel(QLayout* layout, const QString& suffix, QWidget* parent) : QWidget(parent)
{
    auto* content = new QWidget;
    content->setLayout(layout);

    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    // The rule is keyed to the frame's name; a variant's frame carries the
    // suffix too, so each variant's rule reaches its own frame.
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("qv--panel") + suffix);
    setStyleSheet(QStringLiteral("#qv--panel%1 {border-style:solid; border-width:3px; "
                                 "border-image:url(:/gui/panel/border%1.png) 3 stretch;}")
                      .arg(suffix));

    auto* frame_layout = new QVBoxLayout(frame);
    frame_layout->setSpacing(0);
    frame_layout->setContentsMargins(3, 3, 3, 3);
    frame_layout->addWidget(content, 1);
    outer->addWidget(frame, 1);
}

panel::~panel() = default;

} // namespace qv
