#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Miirovel Lekarski"));
    QLabel okno(QStringLiteral("Miirovel Lekarski"));
    okno.setWindowTitle(QStringLiteral("Miirovel Lekarski"));
    okno.resize(480, 200);
    okno.show();
    return app.exec();
}
