/*
 * Shows the program's messages and questions as modal message boxes over the active window,
 * through one shared object that lives until the program ends.
 */
#include "data/PytaniaIKomunikaty.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

namespace mir {

namespace {

class OknaKomunikatow final : public PytaniaIKomunikaty {
public:
    void Pokaz(const QString& tekst) override
    {
        QMessageBox::information(QApplication::activeWindow(), QApplication::applicationDisplayName(), tekst);
    }
    bool ZapytajTak(const QString& tytul, const QString& pytanie) override
    {
        // Enter picks Yes, the default button; No, Cancel and closing the box all give false.
        return QMessageBox::question(QApplication::activeWindow(), tytul, pytanie,
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)
               == QMessageBox::Yes;
    }
};

}  // namespace

PytaniaIKomunikaty& KomunikatyOkienne()
{
    static OknaKomunikatow okna;
    return okna;
}

}  // namespace mir
