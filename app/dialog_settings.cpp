#include "dialog_settings.h"

#include "qv/combobox.h"
#include "qv/language.h"
#include "qv/panel.h"

#include <QGridLayout>
#include <QLabel>

dialog_settings::dialog_settings(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Settings"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The main window's light text reaches this dialog through its parent;
    // on the platform's light background it would be hard to read.
    setObjectName(QStringLiteral("dialog_settings"));
    setStyleSheet(QStringLiteral("#dialog_settings{ background-color:rgb(47,47,47); }"));

    auto* outer = new QGridLayout;
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setHorizontalSpacing(0);
    outer->setVerticalSpacing(0);
    auto* content = new QGridLayout;
    content->setContentsMargins(10, 10, 10, 10);
    content->setHorizontalSpacing(4);
    content->setVerticalSpacing(8);
    outer->addWidget(new qv::panel(content, QString()), 0, 0);
    setLayout(outer);

    auto* language = new qv::combobox;
    language->setObjectName(QStringLiteral("combobox_language"));
    // Each language is named in its own tongue, so these stay untranslated.
    language->addItem(QStringLiteral("Deutsch"), QStringLiteral("de"));
    language->addItem(QStringLiteral("English"), QStringLiteral("en"));
    language->setMaxVisibleItems(5);
    language->setMinimumWidth(100);
    content->addWidget(new QLabel(tr("Language:")), 0, 0);
    content->addWidget(language, 0, 1);

    const QString lang = qv::ui_language(QStringLiteral("lang"));
    language->setCurrentIndex(
        language->findData(lang == QLatin1String("de") ? QStringLiteral("de") : QStringLiteral("en"), Qt::UserRole,
                           Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Connected only now, so showing the dialog stores nothing.
    connect(language, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, language] { store_language(language->currentData(Qt::UserRole).toString()); });

    const QSize hint = sizeHint();
    setFixedSize(int(hint.width() * 1.2), hint.height());
}

dialog_settings::~dialog_settings() = default;

void dialog_settings::store_language(const QString& lang)
{
    settings.setValue(QStringLiteral("lang"), lang);
}
