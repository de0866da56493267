/*
 * Ties the eWUŚ client to the program's windows: the constructor hands it the code prompt and
 * message box as callbacks, and the medical-events window comes from the window registry.
 */
#include "ehealth/ui/UslugiEZdrowiaImpl.h"

#include "data/ui/Podajtekst.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "ehealth/ui/TFormZM.h"
#include "shell/ui/Okna.h"

#include <QtGui/QGuiApplication>

uslugi::TFormZM& UslugiEZdrowiaImpl::FormZM() { return Okno<TFormZM>(); }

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
    // Undoes the one override set above, on cancel too; a missed restore would leave the arrow
    // stuck.
    QGuiApplication::restoreOverrideCursor();
    return ok;
}
