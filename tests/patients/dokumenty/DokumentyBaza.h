#pragma once
// The office window over the search fixture with Nowak Anna as the current patient and her visit, every
// entry dialog, the print engine and the prescription trays as recording fakes.
#include "patients/okno/OknoWizytBaza.h"

#include <QtWidgets/QMenu>

namespace dokumenty_test {

class DokumentyOkna : public okno_wizyt_test::OknoWizytWizyta {
protected:
    void SetUp() override
    {
        OknoWizytWizyta::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The program keeps birth dates as "dd-mm-yyyy"; the work data of the occupational documents.
        E(QStringLiteral("update kartoteka set dataUrodzenia=?, PRACA_DANE=?, PRACA_DZIAL=?, PRACA_STANOWISKO=?, "
                         "kodpocztowy=?, dokument=? where NAZWISKO='Nowak'"),
          {QStringLiteral("01-01-1980"), QStringLiteral("Huta S.A."), QStringLiteral("Walcownia  nr  2"),
           QStringLiteral("operator  suwnicy"), QStringLiteral("30-001"), QStringLiteral("ABC 123456")});
        Otworz();
        ASSERT_FALSE(HasFatalFailure());
        uslugi.wywolania.clear();
    }

    /// The pop-up item of that object name.
    QAction* Pozycja(const char* nazwa)
    {
        QAction* a = okno->PopupMenu1->findChild<QAction*>(QString::fromLatin1(nazwa));
        if (!a)
            for (QMenu* m : okno->PopupMenu1->findChildren<QMenu*>())
                for (QAction* b : m->actions())
                    if (b->objectName() == QLatin1String(nazwa))
                        a = b;
        return a;
    }

    fake::FormularzWpisu& Wpis(const char* klasa) { return uslugi.formularze.Formularz(QString::fromLatin1(klasa)); }
    fake::FormCreateWydruk& Druk() { return uslugi.wydruki.formCreateWydruk; }
    QStringList Zapis(const QString& przedrostek) const { return uslugi.Wywolania(przedrostek); }
};

}  // namespace dokumenty_test
