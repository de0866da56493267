#pragma once
// The CSV files of the report window (the treatment summary, the visits and the reservations): how a line
// is made and where the lines go.
//
// A line: cells joined by ";"; a cell holding a ";", a double quote, a blank or a control character
// (codes 1 to 32, line breaks too) is enclosed in double quotes with each double quote inside doubled, any
// other cell (an empty one too) is written bare. A text from the database or a person that a spreadsheet
// would run as a formula ("=", "+", "-", "@", a tab or a CR first) gets a leading apostrophe and double
// quotes; numbers, dates and placeholders the program writes itself stay as they are.
//
// The file: Windows-1250 bytes without a byte-order mark (a character Windows-1250 cannot hold is written
// "?", the format's only choice), each line ended by CR LF, written as the lines come through the
// program's safe write (0600, an older file kept whole when anything fails), so that a long export never
// sits in memory.
#include "data/util/ZapisPliku.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

namespace mir::statystyki {

/// What the report window shows when an export cannot be made (its query failed).
inline const QString kNieMoznaUtworzycRaportu = QStringLiteral("Nie można utworzyć raportu!");

class LiniaCSV {
public:
    /// A stored or typed text.
    LiniaCSV& Tekst(const QString& tekst);
    /// A number, date, header or placeholder the program wrote.
    LiniaCSV& Wartosc(const QString& tekst);
    /// The same for a text of Latin-1 characters, without a copy when it needs no quotes.
    LiniaCSV& Wartosc(QLatin1String tekst);
    /// A whole number in decimal.
    LiniaCSV& Liczba(qint64 liczba);
    /// Starts the next line in the memory of the last one (a long export makes millions).
    LiniaCSV& Nowa();
    /// A cell as Tekst() writes `tekst`, made once for a text that many lines repeat.
    static QString KomorkaTekstu(const QString& tekst);
    /// A cell made by KomorkaTekstu(), as it stands.
    LiniaCSV& Gotowa(const QString& komorka);
    const QString& Linia() const { return linia_; }

private:
    void Separator();
    static void DodajTekst(QString& cel, const QString& tekst);
    void Dodaj(const QString& komorka, bool cytuj);
    QString linia_;
    bool pierwsza_ = true;
};

/// Where the lines of an export go, one text per line without its end.
class OdbiorcaLiniiCSV {
public:
    virtual ~OdbiorcaLiniiCSV() = default;
    /// False when the line could not be kept; the export then stops.
    virtual bool Dodaj(const QString& linia) = 0;
};

/// The lines in a list (the printed road and tests).
class ListaLiniiCSV : public OdbiorcaLiniiCSV {
public:
    bool Dodaj(const QString& linia) override
    {
        Linie << linia;
        return true;
    }
    QStringList Linie;
};

/// The lines into a file as described above. Nothing reaches the target name before Zatwierdz(). The lines are
/// encoded and written by a thread of the file's own, a few hundred kilobytes at a time, while the export
/// makes the next ones.
class PlikCSV : public OdbiorcaLiniiCSV {
public:
    explicit PlikCSV(const QString& sciezka);
    ~PlikCSV() override;
    /// False (with Blad()) when the temporary file cannot be made.
    bool Otworz();
    /// False once a write failed (Blad() says why); the export then stops.
    bool Dodaj(const QString& linia) override;
    /// Writes the rest and puts the file in place; false with Blad() on any failure.
    bool Zatwierdz();
    /// The safe write's Polish message, once every line given was written or a write failed.
    QString Blad();

private:
    struct Pisarz;
    /// Hands the lines gathered to the writing thread.
    void Oddaj();
    /// Waits for the writing thread to write everything handed to it, and ends it.
    void Dokoncz();
    mir::ZapisPliku plik_;
    QString bufor_;
    std::unique_ptr<Pisarz> pisarz_;
};

/// Runs `eksport` into the file `sciezka`, which appears only when the export and every write succeeded.
/// False with the message to show: kNieMoznaUtworzycRaportu when the export failed, else the file's
/// message.
bool ZapiszCSV(const QString& sciezka, const std::function<bool(OdbiorcaLiniiCSV&)>& eksport, QString* blad = nullptr);

}  // namespace mir::statystyki
