#pragma once

#include <QProgressDialog>

namespace qv {

// QProgressDialog in the dark look; title, label, range and timing are the
// owner's business.
class progress_dialog : public QProgressDialog
{
public:
    explicit progress_dialog(QWidget* parent = nullptr);
    ~progress_dialog() override;
};

} // namespace qv
