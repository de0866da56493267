#pragma once
// The rules of the signing status window, apart from its widgets: one document on its way to the tablet
// and back (send, status, cancel, delete, the signed copy, saving it for the patient, the device choice and
// the close guard). The window shows the fields below and calls the operations from its buttons.
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QVector>

#include <functional>
#include <utility>

#include "data/util/UTILStrStrList.h"
#include "print/SignField.h"

class TFormSignTab;

namespace mir {
class PytaniaIKomunikaty;
}

class StanSignOnTab {
public:
    StanSignOnTab(TFormSignTab& klient, mir::PytaniaIKomunikaty* komunikaty = nullptr);

    // Outside the window's reach, given by whoever owns it.
    /// The default device as the settings hold it now (name, id).
    std::function<std::pair<QString, QString>()> CzytajUrzadzenie;
    /// Keeps the chosen device in the settings.
    std::function<void(const QString& nazwa, const QString& id)> ZapiszUrzadzenie;
    /// Copies the signed file into the patient's documentation: the row id, -1 after its own message.
    std::function<int(const QString& opis, const QString& plik, int idWizyty, int idPacjenta)> DodajDoDokumentacji;
    /// Opens a file with its program.
    std::function<void(const QString& plik)> OtworzPlik;

    // The document; set by the caller.
    int IdWizyty = -1;
    int IdPacjenta = -1;
    QString TytulDokumentacji;

    QString PlikPdf;
    QString PlikPodpisany;
    QString NazwaDokumentu;
    QString PlikDoWyslania;
    QRect ProstokatRamki;
    int StronaRamki = -1;
    QVector<SignField> Pola;
    bool ZapisanoWDokumentacji = false;
    /// What the signature check of the copy saved last found against it ("BEZ PODPISU", ...); "" when signed.
    QString Adnotacja;
    bool Punktowana = false;
    int Wynik = 0;
    bool UkryjOkno = false;
    bool WyslijPrzyAktywacji = false;
    bool ZmianaUrzadzenia = false;
    UTILStrStrList ListaUrzadzen;

    // What the window shows.
    bool SprawdzWlaczony = false;   ///< "Sprawdź status"
    bool AnulujWlaczony = false;    ///< "Anuluj"
    bool PodpisanyWidoczny = false; ///< "Podgląd dokumentu" and "Zapisz w dokumentacji zewnętrznej"
    bool UkrywanieWlaczone = false; ///< "Ukryj okno" and its hint
    QString Status;
    QString Urzadzenie;

    /// The service's status as the window shows it.
    static QString TekstStatusu(const QString& status);

    /// A new document; `pola` is the copy of the sign fields every send of it carries.
    void Przygotuj(const QString& plikPdf, const QString& nazwa, const QString& plikDoWyslania, const QRect& ramka,
                   int stronaRamki, const QVector<SignField>& pola);
    bool JestAktywneZadanie() const;
    /// The window was activated: the prepared document goes out once.
    void Aktywacja();
    bool WyslijDokument();
    void PokazUrzadzenie();
    void OdswiezUkrywanie();
    void SprawdzStatus();
    void Anuluj();
    void Usun();
    /// "Podgląd dokumentu" (`zapis` false) or "Zapisz w dokumentacji zewnętrznej": true when the window ends
    /// with OK (the signed copy was saved for the patient).
    bool PobierzPodpisany(bool zapis);
    /// The row id of the saved copy, -1 when nothing was saved.
    int ZapiszWDokumentacji();
    /// "Wyślij na ...": true when `ListaUrzadzen` holds the devices to offer.
    bool PrzygotujZmiane();
    void KoniecZmiany() { ZmianaUrzadzenia = false; }
    /// A device of `ListaUrzadzen` was chosen.
    void ZmienUrzadzenie(int pozycja);
    /// "Zamknij": the next close really closes.
    void Zamknij() { UkryjOkno = false; }
    /// The close guard: true when the window may go (hidden or closed).
    bool MozeZamknac();

private:
    void Pokaz(const QString& tekst);
    bool Zapytaj(const QString& pytanie);
    void Zakonczone();
    void UsunPliki();

    TFormSignTab& klient_;
    mir::PytaniaIKomunikaty* komunikaty_;
    QString userName_, userId_;
};
