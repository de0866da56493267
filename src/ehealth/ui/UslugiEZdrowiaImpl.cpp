#include "ehealth/ui/UslugiEZdrowiaImpl.h"

#include "data/ui/Podajtekst.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "shell/Certyfikat.h"
#include "shell/StronyWWW.h"
#include "shell/ui/Okna.h"

#include <QtGui/QGuiApplication>

int FormZMNiedostepny::ShowModal()
{
    mir::PokazInformacje(nullptr, mir::TekstModulNiedostepny());
    return 0;
}

QString FormZMNiedostepny::WaznoscCertyfikatu(const QString& plik, const QString& haslo, const QString& etykieta,
                                              int dniOstrzezenia, bool ostrzezenie)
{
    return mir::WaznoscCertyfikatu(nullptr, plik, haslo, etykieta, dniOstrzezenia, ostrzezenie);
}

UslugiEZdrowiaImpl::UslugiEZdrowiaImpl()
{
    ewus_.PodajKodTOTP = &UslugiEZdrowiaImpl::PodajKodTOTP;
    ewus_.Pokaz = [](const QString& tekst) { mir::PokazInformacje(nullptr, tekst); };
}

bool UslugiEZdrowiaImpl::PodajKodTOTP(QString& kod)
{
    // The callers wait behind the hourglass; the box wants the ordinary pointer.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    kod.clear();
    const bool ok = Okno<TFormTekst>().PodajTekst(QStringLiteral("Mechanizmu MFA (TOTP)"),
                                                  QStringLiteral("Podaj kod TOTP z aplikacji:"), kod);
    QGuiApplication::restoreOverrideCursor();
    return ok;
}
