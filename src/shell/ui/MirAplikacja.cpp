#include "shell/ui/MirAplikacja.h"

#include "shell/ui/Okna.h"

#include "data/widgets/CzekanieNaBlokade.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/widgets/OknoNadrzedne.h"

#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>

#include <exception>

namespace {

MirAplikacja::Zglaszacz& ZglaszaczAplikacji()
{
    static MirAplikacja::Zglaszacz z;
    return z;
}

}  // namespace

MirAplikacja::MirAplikacja(int& argc, char** argv) : QApplication(argc, argv)
{
    mir::PilnujOkienDialogowych();
    // A save that meets another station's write lock waits with the windows turning, not asleep.
    mir::WlaczCzekanieNaBlokade();
}

MirAplikacja::~MirAplikacja()
{
    Okna::ZniszczWszystkie();
}

bool MirAplikacja::notify(QObject* odbiorca, QEvent* zdarzenie)
{
    try {
        return QApplication::notify(odbiorca, zdarzenie);
    } catch (...) {
        ZglosWyjatek(std::current_exception());
    }
    return false;
}

void MirAplikacja::UstawZglaszacza(MirAplikacja::Zglaszacz zglaszacz)
{
    ZglaszaczAplikacji() = std::move(zglaszacz);
}

void MirAplikacja::PokazBlad(const QString& tekst)
{
    mir::PokazBladKrytyczny(nullptr, tekst, QStringLiteral("BladAplikacji"));
}

void MirAplikacja::ZglosWyjatek(std::exception_ptr wyjatek)
{
    QString tekst;
    try {
        if (wyjatek)
            std::rethrow_exception(wyjatek);
    } catch (const std::exception& e) {
        tekst = QString::fromUtf8(e.what());
    } catch (...) {
        // An exception object of another kind shows with an empty message.
    }
    // The reporter itself must not let anything escape into the event loop.
    try {
        if (ZglaszaczAplikacji())
            ZglaszaczAplikacji()(tekst);
        else
            PokazBlad(tekst);
    } catch (...) {
    }
}

bool MirAplikacja::WczytajTlumaczeniaQt()
{
    if (!qApp)
        return false;
    // Owned by the application, so it is there as long as any window can ask for a text.
    auto* tlumacz = new QTranslator(qApp);
    if (!tlumacz->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(tlumacz)) {
        delete tlumacz;
        return false;
    }
    return true;
}

#include "moc_MirAplikacja.cpp"
