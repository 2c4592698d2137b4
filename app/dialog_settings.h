#pragma once

#include <QDialog>
#include <QSettings>

// The settings dialog: the interface language. A pick is stored at once;
// the dialog has no OK or Cancel, the user simply closes it.
class dialog_settings : public QDialog
{
    Q_OBJECT

public:
    explicit dialog_settings(QWidget* parent = nullptr);
    ~dialog_settings() override;

private:
    void store_language(const QString& lang);

    QSettings settings;
};
