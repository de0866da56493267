#pragma once
// A Windows-style INI file, read and written with the rules of the Windows private-profile functions,
// so that settings files carried over from the old program keep their meaning and their layout:
// - section and key names compare without regard to case; the first occurrence of a key wins;
// - blanks around names and values are dropped; a value is read up to 2047 characters;
// - a key that is present but empty reads as empty text, a missing key gives the caller's default;
// - integers are signed decimal or "0x" hexadecimal (32 bits, so 0xFF000018 is -16777192),
//   anything else gives the default; booleans are integers, non-zero is true, written "1"/"0";
// - a write replaces the value in place, or appends the key after the last line of its section,
//   or appends a new section at the end; lines we do not know (other keys, comments) stay as they are.
// The file is read line by line as UTF-8, or as CP1250 for a line that is not valid UTF-8, and written
// as UTF-8. Lines keep their own line ends and every byte the reader does not interpret, so a file
// read and written unchanged comes back byte for byte.
// Writes are collected in memory and reach the disk through ZapiszPlik, which replaces the file whole
// (data/ZapisPliku.h): a failed save keeps the old file; a new file is for its owner only (0600).
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace mir {

class PlikIni {
public:
    /// Longest value a read returns; longer values are cut.
    static constexpr int MaksDlugoscWartosci = 2047;

    PlikIni() = default;
    /// Reads the file at once; a missing or unreadable file gives an empty file.
    explicit PlikIni(const QString& sciezka);

    QString Sciezka() const { return sciezka_; }
    /// False when the last read found the file but could not read it.
    bool Odczytany() const { return odczytany_; }
    /// Reads the file again, dropping every change not yet saved. False when the file exists but
    /// cannot be read (the content is then empty).
    bool Wczytaj();
    /// Replaces the file on disk with the content in memory. False (and the file untouched) when it
    /// cannot be written; `blad` then receives the reason.
    bool ZapiszPlik(QString* blad = nullptr) const;

    bool IstniejeSekcja(const QString& sekcja) const;
    bool IstniejeKlucz(const QString& sekcja, const QString& klucz) const;
    /// Section names in file order, as spelt in the file.
    QStringList Sekcje() const;
    /// Key names of a section in file order, as spelt in the file.
    QStringList Klucze(const QString& sekcja) const;

    QString CzytajTekst(const QString& sekcja, const QString& klucz, const QString& domyslna) const;
    int CzytajLiczbe(const QString& sekcja, const QString& klucz, int domyslna) const;
    bool CzytajLogiczna(const QString& sekcja, const QString& klucz, bool domyslna) const;

    /// A value is one line: whatever follows a line break in it is not written (what the Windows
    /// functions would have read back anyway), so a value can never add keys or sections.
    void ZapiszTekst(const QString& sekcja, const QString& klucz, const QString& wartosc);
    void ZapiszLiczbe(const QString& sekcja, const QString& klucz, int wartosc);
    void ZapiszLogiczna(const QString& sekcja, const QString& klucz, bool wartosc);
    void UsunKlucz(const QString& sekcja, const QString& klucz);
    void UsunSekcje(const QString& sekcja);

    /// The file's whole text as it would be written.
    QString Tekst() const;
    /// Replaces the content with a text in INI form (for tests and for files read elsewhere).
    void UstawTekst(const QString& tekst);

    /// Integer in the profile functions' form: optional sign, then decimal digits or "0x" and hex digits.
    static bool ParsujLiczbe(const QString& tekst, int* wynik);

    /// Reads the file, sets one value and saves: for the few keys written at once, not at close.
    static bool ZapiszWartoscWPliku(const QString& sciezka, const QString& sekcja, const QString& klucz,
                                    const QString& wartosc, QString* blad = nullptr);

private:
    struct Linia {
        QString tekst;    // the line as it stands in the file (without its line break)
        QString klucz;    // key name when the line holds a key, else empty
        QString wartosc;  // the value of a key line, blanks dropped
        QString koniec;   // its line end as read ("\n" or "\r\n"); empty: the file's usual one
        bool bezKonca = false;  // the file's last line had none; it gets one only when lines follow
    };
    struct Sekcja {
        QString nazwa;     // empty for the lines before the first section
        bool naglowek = false;
        std::vector<Linia> linie;
    };

    const Sekcja* ZnajdzSekcje(const QString& nazwa) const;
    Sekcja* ZnajdzSekcje(const QString& nazwa);
    const Linia* ZnajdzLinie(const QString& sekcja, const QString& klucz) const;

    QString sciezka_;
    std::vector<Sekcja> sekcje_;
    bool crlf_ = false;      // the file read used CR LF: new lines get it too
    bool bom_ = false;       // the file began with a UTF-8 byte-order mark; it is written back
    bool odczytany_ = true;
};

}  // namespace mir
