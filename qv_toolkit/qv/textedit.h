#pragma once

#include <QTextEdit>

namespace qv {

// Plain QTextEdit under the toolkit's name, so sheets can address it as
// "qv--textedit".
class textedit : public QTextEdit
{
    Q_OBJECT

public:
    explicit textedit(QWidget* parent = nullptr);
    explicit textedit(const QString& text, QWidget* parent = nullptr);
    ~textedit() override;
};

} // namespace qv
