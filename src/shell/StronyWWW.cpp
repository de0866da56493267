#include "shell/StronyWWW.h"

#include "data/PytaniaIKomunikaty.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

namespace mir {

namespace {

std::function<bool(const QString&)>& Otwieracz()
{
    static std::function<bool(const QString&)> o;
    return o;
}

}  // namespace

QString TekstModulNiedostepny()
{
    return QStringLiteral("Moduł nie jest jeszcze dostępny.");
}

void UstawOtwieraczStron(std::function<bool(const QString& adres)> otwieracz)
{
    Otwieracz() = std::move(otwieracz);
}

bool OtworzStroneWWW(const QString& adres, PytaniaIKomunikaty* komunikaty)
{
    const QUrl url(adres.trimmed(), QUrl::StrictMode);
    const QString schemat = url.scheme().toLower();
    // Anything but a web address would be handed to whatever program the desktop keeps for it.
    const bool strona = url.isValid() && (schemat == QLatin1String("https") || schemat == QLatin1String("http"))
                        && !url.host().isEmpty();
    bool otwarta = false;
    if (strona)
        otwarta = Otwieracz() ? Otwieracz()(adres.trimmed()) : QDesktopServices::openUrl(url);
    if (!otwarta)
        KomunikatyLubOkienne(komunikaty).Pokaz(QStringLiteral("Nie można otworzyć strony internetowej:\n") + adres);
    return otwarta;
}

}  // namespace mir
