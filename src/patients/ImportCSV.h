#pragma once
// Reading the files of the patient, visit and PDF imports: decoding, lines and records, the field parts the
// bindings choose, the visit date and the patient a PDF file's name carries. No database here.
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <stdexcept>

class TMirDM;
namespace uslugi {
class TFormImportCSV;
}

namespace mir::import {

/// Opens the import window in its CSV mode (1): the data module's patient query holds every patient, archived
/// ones too, and its second query every visit, both left open when the window closes; the caller puts its own
/// patient list back. The configuration window and the office window's "Import z CSV..." both open it so.
void OtworzImportCSV(TMirDM& dm, uslugi::TFormImportCSV& okno);


/// Text of an import file: a byte-order mark (UTF-8, UTF-16 LE or BE) names the encoding, any other file
/// is Windows-1250, as spreadsheets of Polish offices save "ANSI" CSV.
QString DekodujPlikImportu(const QByteArray& bajty);
/// The file's text (DekodujPlikImportu); false with the reason in `blad` when it cannot be read or is
/// larger than kNajwiekszyPlikCaly.
bool CzytajPlikImportu(const QString& sciezka, QString& tekst, QString* blad = nullptr);
/// The lines of a text: CR LF, LF and CR each end a line; a last line without a break counts, a break at
/// the very end adds no empty line.
QStringList LinieTekstu(const QString& tekst);

/// One record of the visits file and the position (from 1, in the file's text with its lines joined by
/// CR LF) of the line break that ended it.
struct RekordWizyty {
    QString tekst;
    int pozycja = 0;
};
/// Cuts the visits file into records: the lines are joined by CR LF after each one; then CR is dropped, a
/// double quote flips the inside-quotes state and is dropped, LF outside quotes ends a record and LF
/// inside is kept. An empty record (an empty line) is a record too. Text after the last break, if any,
/// is a last record with the position just past the text.
QList<RekordWizyty> PodzielNaRekordyWizyt(const QStringList& linie);

/// A visit date: only a text of exactly 10 characters, read first as yyyy?MM?dd, else as dd?MM?yyyy (any
/// characters between the numbers). An invalid date for anything else.
QDate CzytajDateWizyty(const QString& tekst);

/// Splitting choices of a bound field: the whole value, the part before the first space, the part after it.
enum class CzescPola { Cale = 0, PrzedSpacja = 1, PoSpacji = 2 };
/// The chosen part, trimmed; a value without a space stays whole under every choice. "Po spacji" keeps
/// at most 1024 characters.
QString WybierzCzescPola(const QString& wartosc, CzescPola czesc);

/// A bound column beyond the row's last field (the command ends through the program's error display).
struct BrakPolaWiersza : std::runtime_error {
    explicit BrakPolaWiersza(int indeks)
        : std::runtime_error("Brak pola o indeksie " + std::to_string(indeks) + " w wierszu pliku CSV."),
          indeks(indeks)
    {
    }
    int indeks;
};

/// The patient values a row of the patients file gives, in the order of the bindings.
enum PolePacjenta {
    PP_Imie, PP_Nazwisko, PP_Pesel, PP_Kod, PP_Miejscowosc, PP_Ulica, PP_NumerDomu, PP_NumerMieszkania,
    PP_Telefon, PP_Oddzial, PP_Uwagi, PP_Liczba
};
/// Which column (from 0; -1 not bound) feeds each patient value, and how the first name, surname, postal
/// code and town are split.
struct PowiazaniaPacjenta {
    int kolumna[PP_Liczba];
    CzescPola czesc[PP_Liczba];
    PowiazaniaPacjenta()
    {
        for (int i = 0; i < PP_Liczba; ++i) {
            kolumna[i] = -1;
            czesc[i] = CzescPola::Cale;
        }
    }
};
struct WartosciPacjenta {
    QString pole[PP_Liczba];
};
/// The values of one split row: each bound column's field with its control characters as blanks (the
/// remarks excepted), trimmed (the PESEL excepted), split by its choice. Throws BrakPolaWiersza for a bound column the row does not have.
WartosciPacjenta CzytajWierszPacjenta(const QStringList& pola, const PowiazaniaPacjenta& p);
/// "dom / mieszkanie" when both are given, else the one given (both trimmed).
QString UlicaINumer(const QString& numerDomu, const QString& numerMieszkania);

/// The visit values a record gives, in the order of the bindings.
enum PoleWizyty { PW_Nazwa, PW_Data, PW_Pesel, PW_ICD10, PW_Rozpoznanie, PW_Zalecenia, PW_Recepta, PW_Opis, PW_Liczba };
struct PowiazaniaWizyty {
    int kolumna[PW_Liczba];
    PowiazaniaWizyty()
    {
        for (int& k : kolumna)
            k = -1;
    }
};
struct WartosciWizyty {
    QString pole[PW_Liczba];  ///< PW_Data holds the date as dd-MM-yyyy, "" when the text is no date
    QDate data;
};
/// The values of one split record, each trimmed; the date through CzytajDateWizyty. Throws
/// BrakPolaWiersza for a bound column the record does not have.
WartosciWizyty CzytajWierszWizyty(const QStringList& pola, const PowiazaniaWizyty& p);

/// The patient a PDF file's name carries: the name without its extension split at "_" (and at blanks, a
/// part in double quotes kept whole); part 1 the surname with "-" turned into spaces, part 2 the first
/// name, part 3 the birth date with "." turned into "-". Missing parts stay empty.
struct PacjentZNazwyPliku {
    QString nazwisko, imie, dataUrodzenia;
};
PacjentZNazwyPliku RozbierzNazwePlikuPDF(const QString& nazwaPliku);

}  // namespace mir::import
