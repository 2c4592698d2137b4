#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Horalto"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.2"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Horalto"));
    window.show();
    return app.exec();
}
