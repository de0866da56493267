/*
 * Builds the program's modal message boxes. The public functions choose icon, buttons and default,
 * then pass through one helper that fills in a missing caption and parent, forces plain text and
 * blocks until the box is closed. The object handed to code that works without windows calls the
 * same functions with a null parent, so both routes give the same boxes.
 */
#include "data/widgets/PytaniaIKomunikaty.h"

#include "data/widgets/OknoNadrzedne.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

namespace mir {

namespace {

// QMessageBox's static functions guess the format (Qt::AutoText) and would render a name that looks
// like markup; these boxes never guess.
int Okno(QMessageBox::Icon ikona, QWidget* okno, const QString& tytul, const QString& tekst,
         QMessageBox::StandardButtons przyciski, QMessageBox::StandardButton domyslny,
         const QString& nazwaObiektu = {})
{
    QMessageBox box(ikona, tytul.isEmpty() ? QApplication::applicationDisplayName() : tytul, tekst, przyciski,
                    okno ? okno : OknoAktywne());
    box.setTextFormat(Qt::PlainText);
    if (domyslny != QMessageBox::NoButton)
        box.setDefaultButton(domyslny);
    if (!nazwaObiektu.isEmpty())
        box.setObjectName(nazwaObiektu);
    // exec() runs an event loop of its own, so timers and other events are still handled while the
    // caller waits here.
    return box.exec();
}

class OknaKomunikatow final : public PytaniaIKomunikaty {
public:
    void Pokaz(const QString& tekst) override { PokazInformacje(nullptr, tekst); }
    bool ZapytajTak(const QString& tytul, const QString& pytanie) override
    {
        return ZapytajTakNieAnuluj(nullptr, tytul, pytanie);
    }
};

}  // namespace

void PokazInformacje(QWidget* okno, const QString& tekst, const QString& tytul)
{
    Okno(QMessageBox::Information, okno, tytul, tekst, QMessageBox::Ok, QMessageBox::NoButton);
}

void PokazBladKrytyczny(QWidget* okno, const QString& tekst, const QString& nazwaObiektu)
{
    Okno(QMessageBox::Critical, okno, {}, tekst, QMessageBox::Ok, QMessageBox::NoButton, nazwaObiektu);
}

int OdpowiedzTakNieAnuluj(QWidget* okno, const QString& tytul, const QString& pytanie)
{
    return Okno(QMessageBox::Question, okno, tytul, pytanie, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                QMessageBox::Yes);
}

bool ZapytajTakNieAnuluj(QWidget* okno, const QString& tytul, const QString& pytanie)
{
    // No, Cancel and closing the box all come back as false.
    return OdpowiedzTakNieAnuluj(okno, tytul, pytanie) == QMessageBox::Yes;
}

PytaniaIKomunikaty& KomunikatyOkienne()
{
    // Made at the first call and kept until the program ends; it holds no state, so callers share
    // it and must not delete it.
    static OknaKomunikatow okna;
    return okna;
}

}  // namespace mir
