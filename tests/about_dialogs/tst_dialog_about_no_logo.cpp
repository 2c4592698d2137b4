// A program whose resources hold no logo: the about dialog still builds and
// shows, with an empty logo label.
#include "modal_answer.h"

#include "qv/dialog_about.h"
#include "qv/label.h"

#include <QFile>
#include <QtTest>

class tst_dialog_about_no_logo : public QObject
{
    Q_OBJECT

private slots:
    void empty_logo_label()
    {
        QVERIFY(!QFile::exists(":/images/logo.png"));
        qv::dialog_about about(nullptr, "#logobg{ background-image:url(:/images/Head.png);}", 97, 10);
        auto* logo = dynamic_cast<qv::label*>(about.findChild<QLabel*>("logo"));
        QVERIFY(logo);
        QCOMPARE(logo->maximumSize(), QSize(0, 0));
        QVERIFY(about.maximumWidth() > 0 && about.maximumHeight() > 97);

        bool shown = false;
        answer_next_modal<qv::dialog_about>([&shown](qv::dialog_about* d) {
            shown = true;
            d->grab(); // paints the empty logo
            d->accept();
        });
        QCOMPARE(about.exec_centered(nullptr), int(QDialog::Accepted));
        QVERIFY(shown);
    }
};

QTEST_MAIN(tst_dialog_about_no_logo)
#include "tst_dialog_about_no_logo.moc"
