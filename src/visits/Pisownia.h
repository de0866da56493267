#pragma once
// Spell checking of the visit texts: the Polish dictionary (an ".oxt" package of the data folder, else the
// system's hunspell-pl), the word scanner, the station's ignore list and a cache of verdicts.
//
// Nothing here touches a window; the checker form marks what these functions find.
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

#include <memory>

class Hunspell;

namespace mir {

/// Is `c` a word separator: blank, . : , ; _ - ! ? = ( ) [ ] { } / & % $ § " + * ~ #, the digits, CR, the
/// document's line and paragraph breaks and the Polish typographic marks „ ” “ « » – — …
bool JestSeparatorem(QChar c);
/// Is the character at the 0-based `pozycja` of `tekst` a separator? Every position at or past the end is.
bool JestSeparatorem(const QString& tekst, int pozycja);

/// A word of a scanned text: its first position and its length.
struct ZakresSlowa {
    int poczatek = 0;
    int dlugosc = 0;
    bool operator==(const ZakresSlowa& o) const { return poczatek == o.poczatek && dlugosc == o.dlugosc; }
};

/// The text as the control counts its positions: every CR LF pair becomes one CR.
QString TekstPozycjiKontrolki(const QString& tekst);

/// The words of `tekst` that a separator follows. With `koniecTekstu` the end of `tekst` is the end of the
/// whole text and the word reaching it is left out (it is still being typed); without it a break follows
/// (a paragraph of the document) and that word counts too.
QVector<ZakresSlowa> SlowaDoSprawdzenia(const QString& tekst, bool koniecTekstu = true);

/// The word around position `p` for the pop-up: from the separator before p (exclusive) up to the first
/// separator at or after p. Empty when a separator stands at p.
ZakresSlowa SlowoPrzy(const QString& tekst, int p);

/// The station's ignore list: one word a line, UTF-8 with a byte-order mark, CR LF line ends; kept sorted
/// without regard to letter case, duplicates (in any case) dropped.
class ListaIgnorowanych {
public:
    /// Follows the file at `plik`: read again only when the path, the file's time or its size changed. A
    /// missing or unreadable file gives an empty list.
    void Wczytaj(const QString& plik);
    bool Zawiera(const QString& slowo) const;
    const QStringList& Slowa() const { return slowa_; }
    /// Reads the file afresh, adds (or removes) the one word and writes the file whole and atomically, so a
    /// word another computer added meanwhile is kept. False when the file could not be written.
    bool Dodaj(const QString& plik, const QString& slowo);
    bool Usun(const QString& plik, const QString& slowo);

    /// The list `slowa` sorted without regard to case, duplicates dropped.
    static QStringList Uporzadkuj(QStringList slowa);

private:
    bool Zapisz(const QString& plik) const;
    void WczytajZawsze(const QString& plik);

    QStringList slowa_;
    QString plik_;
    QDateTime czas_;
    qint64 rozmiar_ = -1;
};

/// The .aff and .dic files of a dictionary package.
struct PlikiSlownika {
    QString aff;
    QString dic;
};

/// Unpacks the first spelling dictionary (the first DICT_SP entry of the configuration the manifest names)
/// of the ".oxt" package `oxt` into `folder`. The whole package is refused (false, the reason in `blad`)
/// when any entry has an absolute name, a ".." segment or is a link, when the manifest or the configuration
/// is missing or malformed, or holds a DTD, or names no DICT_SP dictionary. Nothing is written outside
/// `folder`.
bool RozpakujSlownikPakietu(const QString& oxt, const QString& folder, PlikiSlownika& pliki, QString& blad);

/// The Hunspell dictionary with its encoding and a verdict cache.
class SlownikPisowni {
public:
    SlownikPisowni();
    ~SlownikPisowni();
    SlownikPisowni(const SlownikPisowni&) = delete;
    SlownikPisowni& operator=(const SlownikPisowni&) = delete;

    /// -1 not loaded yet (or loaded without a usable dictionary: the next Wczytaj tries again), 0 neither
    /// the package nor the system dictionary could be read (no checking for the rest of the run), 1 ready.
    int Stan() const { return stan_; }
    /// Loads, while the state is -1, the package at `pakiet`, else the system dictionary at
    /// `systemowy` (base path).
    void Wczytaj(const QString& pakiet, const QString& systemowy);
    /// Loads a dictionary from its two files; false when they do not hold one.
    bool WczytajPliki(const QString& aff, const QString& dic);
    /// Is the word correct? Every word is while the dictionary is not ready, the empty word always, and so is a
    /// word the dictionary's encoding cannot hold.
    bool Poprawne(const QString& slowo);
    /// The dictionary's suggestions in its order.
    QStringList Podpowiedzi(const QString& slowo);
    /// Empties the verdict cache (done whenever a dictionary is loaded).
    void WyczyscPamiec() { pamiec_.clear(); }
    /// Where the loaded dictionary came from: the package path or the system base path.
    QString Zrodlo() const { return zrodlo_; }

private:
    bool Koduj(const QString& slowo, std::string& wynik) const;

    std::unique_ptr<Hunspell> hunspell_;
    QByteArray kodowanie_;
    QHash<QString, bool> pamiec_;
    QString zrodlo_;
    int stan_ = -1;
};

}  // namespace mir
