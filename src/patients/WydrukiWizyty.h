#pragma once
// What the office window's printouts hand the document form, worked out from plain values: the visit
// description and recommendations, the prescription's patient block, the patient card's period and visit
// selection, and the pictures of a visit as the photos tab lists them.
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include <array>

namespace mir {
class DbConnection;
}

/// The patient columns the printouts read (a row of kartoteka).
struct PacjentWydruku {
    int IdKarty = -1;
    QString NazwiskoImie;  ///< surname first
    QString Karta, Pesel, Telefon, DataUrodzenia;
    QString AdresPelny;    ///< postal code, town and street, as the address item prints it
    QString KodIMiasto;    ///< postal code and town
    QString Ulica, UlicaNumer;
    QString Dokument, InnyDokumentNumer;
    int InnyDokumentTyp = 0;
    QString KodKasyChorych;
};

/// The visit columns the printouts read (a row of wizyty).
struct WizytaWydruku {
    int IdWizyty = -1;
    QDate DataWizyty;
    int TypWizyty = 0;
    QString Opis, Zalecenia, Rozpoznanie, RozpoznaniaUser, NazwaWizyty, KodProcedury, Pole1;
};

/// The settings that shape the visit description and recommendations printout.
struct UstawieniaOpisuWizyty {
    bool ZaleceniaDodajRozpoznania = false;
    bool PokazPole1 = false;
    QString NazwaPole1 = QStringLiteral("Atrybut 1");
    bool PokazNumerKarty = true;
    bool PokazPesel = true;
    bool PokazPlec = false;
    bool PokazAdres = false;
    bool PokazTelefon = false;
    bool DrukujZdjecia = false;
    int SzerokoscZdjecia = 200;
};

/// Slots of the visit texts the description builder reads.
enum SlotDanychWizyty {
    SlotNazwaWizyty = 0,
    SlotKodProcedury = 1,
    SlotRozpoznanie = 2,
    SlotRozpoznaniaUser = 3,
    SlotPacjent = 4,
    SlotDataWizyty = 5,
    SlotKarta = 6,
    SlotPesel = 7,
    SlotAdres = 8,
    SlotTelefon = 9,
    SlotPlec = 10,
};

/// Everything the description or recommendations printout writes into the document form.
struct DaneOpisuWizyty {
    QStringList ListaOpis, ListaZalecenia;
    int TypWizyty = 0;
    std::array<QString, 11> DaneWizyty;
    QString NazwaPola1, WartoscPola1;
    int SzerokoscZdjec = 0;
    bool ZeZdjeciami = false;        ///< the visit's pictures go in
    QString EtykietaDokumentacji;    ///< the PDF copy's label: "Opis wizyty" or "Zalecenia"
    int RodzajDokumentu = 1;         ///< the output routine's kind: 1 description, 2 recommendations
};

/// The name, surname first, followed by the age on `naDzien` when the birth date is a "dd-mm-yyyy" date.
QString NazwiskoIWiek(const QString& nazwiskoImie, const QString& dataUrodzenia, const QDate& naDzien,
                      const QDate& dzisiaj = QDate::currentDate());

/// The description (zalecenia false) or recommendations printout of the visit.
DaneOpisuWizyty DaneOpisu(const PacjentWydruku& p, const WizytaWydruku& w, const UstawieniaOpisuWizyty& u,
                          bool zalecenia, const QDate& dzisiaj = QDate::currentDate());

/// A stored text cut into its lines (CR LF, LF or CR).
QStringList LinieTekstu(const QString& tekst);

/// The footer lines: the station's footer when it holds more than blanks, else the user footer.
QStringList LinieStopkiWydruku(const QString& stopkaStanowiska, const QStringList& stopkaUzytkownika);

/// The patient block of a prescription (name, address, PESEL or birth date and identity document, age at
/// `dzisiaj` for children and seniors); the English variant labels its lines and carries no age.
QString BlokPacjentaRecepty(const PacjentWydruku& p, bool napisPesel, bool wersjaIrlandzka,
                            const QDate& dzisiaj = QDate::currentDate());

/// The patient card's period: "od d", "do d", "d1  - d2" or "" (dates as dd-MM-yyyy); an invalid date is unset.
QString OkresKartyPacjenta(const QDate& od, const QDate& do_);

struct ZapytanieWizytKarty {
    QString Sql;
    QVariantList Parametry;
};

/// The patient's visits in the period (an unset bound is open; the end day counts whole), limited by the
/// station-group condition `filtrGrupy` (built by the program from station ids, or ""), oldest or newest first.
ZapytanieWizytKarty ZapytanieKartyPacjenta(int idKarty, const QDate& od, const QDate& do_, const QString& filtrGrupy,
                                          bool rosnaco);

/// One picture or file of a visit that exists on disk.
struct PlikWizyty {
    QDate DataWizyty;
    QString Nazwa;
    QString Sciezka;  ///< the full path
    int IdWizyty = -1;
};

/// The existing picture files of the visit, or of every visit of the patient (`wszystkie`), newest visit
/// first, in the order the photos tab lists them. Links and entries whose file is gone are left out; false
/// when the query fails (the list then holds what was read).
bool PlikiZdjecWizyt(mir::DbConnection& db, int idPacjenta, int idWizyty, bool wszystkie, QList<PlikWizyty>& wynik,
                     const QString& folderDanych = QString());
